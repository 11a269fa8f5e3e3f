#include "tbillgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor TitleColor(218, 236, 249);
const QColor OddRowColor(245, 245, 245);
const QColor LineColor(215, 215, 215);
const QColor CurrentCellColor(204, 228, 247);

// Item roles of a number cell's exact value (raw Money) and the text it was
// shown as.
constexpr int ExactRole = Qt::UserRole + 1;
constexpr int ShownRole = Qt::UserRole + 2;
// Amount cells: the quantity and price the amount belongs to.
constexpr int BasisQtyRole = Qt::UserRole + 3;
constexpr int BasisPriceRole = Qt::UserRole + 4;

QVariant rawOf(const std::optional<Money> &m)
{
    return m ? QVariant(qlonglong(m->raw())) : QVariant();
}

std::optional<Money> moneyOf(const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    return Money::fromRaw(v.toLongLong());
}

bool isEnterKey(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
           && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

// --- number cells -----------------------------------------------------------

QValidator::State TNumberCellValidator::validate(QString &input, int &pos) const
{
    const QString plain = NormalizeNumberText(input);
    if (!IsNumberEntry(plain))
        return Invalid;
    if (plain != input) {
        pos = int(NormalizeNumberText(input.left(pos)).size());
        input = plain;
    }
    return Acceptable;
}

void TNumberCellValidator::fixup(QString &input) const
{
    input = NormalizeNumberText(input);
}

// --- delegate -------------------------------------------------------------

TBillGridDelegate::TBillGridDelegate(TBillGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void TBillGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    QColor back = index.row() % 2 == 1 ? OddRowColor : QColor(Qt::white);
    if ((option.state & QStyle::State_Selected) && m_grid->isEnabled())
        back = CurrentCellColor;
    painter->fillRect(r, back);
    // Each cell draws its own right and bottom edge, so the lines stay whole
    // whatever part of the grid is repainted.
    painter->setPen(LineColor);
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(m_grid->isEnabled() ? QColor(Qt::black) : QColor(70, 70, 70));
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect textRect = r.adjusted(2, 0, -2, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QWidget *TBillGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *e = new QLineEdit(parent);
    e->setFrame(false);
    e->setProperty("billRow", index.row());
    e->setProperty("billCol", index.column());
    // What the cell held when the edit began: a code that decides no product
    // goes back to it.
    e->setProperty("billBefore", index.data(Qt::EditRole).toString());
    if (const int n = m_grid->columnMaxLength(index.column()); n > 0)
        e->setMaxLength(n);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: white; padding-left: 1px; }"));
    if (m_grid->isNumericColumn(index.column()))
        e->setValidator(new TNumberCellValidator(e));
    // Every keystroke reaches the cell at once, so amounts and totals follow
    // the typing.
    connect(e, &QLineEdit::textEdited, this,
            [this, e]() { emit const_cast<TBillGridDelegate *>(this)->commitData(e); });
    return e;
}

void TBillGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *e = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (e->text() != text)
        e->setText(text);
}

void TBillGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *e = static_cast<QLineEdit *>(editor);
    // A number cell the user typed into stands for what was typed, even when
    // that reads the same as the rounded figure it showed (a stored 2.5
    // shown as "3" and typed as "3" is 3).
    QTableWidgetItem *it = m_grid->item(index.row(), index.column());
    const bool dropExact = e->isModified() && it && it->data(ExactRole).isValid();
    const QString text = e->text();
    if (index.data(Qt::EditRole).toString() == text && !dropExact)
        return;
    // The text first: each change of the item refreshes the open editor
    // from the cell.
    model->setData(index, text, Qt::EditRole);
    if (dropExact) {
        it->setData(ExactRole, QVariant());
        it->setData(ShownRole, QVariant());
    }
    emit m_grid->cellEdited(index.row(), index.column());
}

void TBillGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

bool TBillGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(object);
    if (e && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int row = e->property("billRow").toInt();
        const int col = e->property("billCol").toInt();
        if (isEnterKey(k)) {
            emit commitData(e);
            // The code column takes its Enter when the editor closes (the
            // one place a typed code is decided).
            e->setProperty("billEnd", int(TBillGrid::EndEnter));
            emit closeEditor(e, QAbstractItemDelegate::NoHint);
            if (col != 1)
                m_grid->emitEnter(row, col);
            return true;
        }
        if (m_grid->isNumericColumn(col) && !TBillGrid::numericKeyAllowed(k->text()))
            return true;
    }
    if (e && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a code cell that is open for typing still opens
        // the product picker.
        const int row = e->property("billRow").toInt();
        const int col = e->property("billCol").toInt();
        if (col == 1) {
            emit commitData(e);
            e->setProperty("billEnd", int(TBillGrid::EndDrop));
            emit closeEditor(e, QAbstractItemDelegate::NoHint);
            emit m_grid->cellDoubleClicked2(row, col);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- grid -----------------------------------------------------------------

TBillGrid::TBillGrid(QWidget *parent) : QTableWidget(RowCount, ColCount, parent)
{
    setObjectName(QStringLiteral("strGrid"));
    setItemDelegate(new TBillGridDelegate(this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click on the current cell opens it at once (mouseReleaseEvent), not
    // through the view's delayed trigger: keys typed while that trigger
    // waited were lost, and the editor it opened later threw away what had
    // been typed meanwhile (a barcode scanner types that fast every time).
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(25);
    verticalHeader()->setMinimumSectionSize(18);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(30);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStyleSheet(
        QStringLiteral(
            "QHeaderView::section { background-color: rgb(%1,%2,%3); color: black; padding-left: 5px;"
            " border: none; border-right: 1px solid rgb(%4,%4,%4); border-bottom: 1px solid rgb(%4,%4,%4); }")
            .arg(TitleColor.red())
            .arg(TitleColor.green())
            .arg(TitleColor.blue())
            .arg(LineColor.red()));
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(215,215,215); }"));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    for (int c = 0; c < ColCount; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem());
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            ensureItem(r, c);
    // The title row is shown by the title strip above the lines.
    setRowHidden(0, true);
    clearLines();
    setCurrentCell(1, 1);
}

void TBillGrid::ensureItem(int row, int col)
{
    QTableWidgetItem *it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(row, col, it);
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (row > 0 && m_typing && m_editable.contains(col))
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
}

QString TBillGrid::cell(int row, int col) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void TBillGrid::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return;
    ensureItem(row, col);
    QTableWidgetItem *it = item(row, col);
    if (it->text() != text)
        it->setText(text);
}

GridNumber TBillGrid::number(int row, int col) const
{
    GridNumber n;
    const QTableWidgetItem *it = item(row, col);
    if (!it)
        return n;
    n.text = it->text();
    n.exact = moneyOf(it->data(ExactRole));
    if (n.exact)
        n.shown = it->data(ShownRole).toString();
    n.basisQty = moneyOf(it->data(BasisQtyRole));
    n.basisPrice = moneyOf(it->data(BasisPriceRole));
    return n;
}

void TBillGrid::setNumber(int row, int col, const GridNumber &n)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return;
    ensureItem(row, col);
    QTableWidgetItem *it = item(row, col);
    // The exact value first, so that whoever watches the text change sees
    // the cell complete.
    it->setData(ExactRole, rawOf(n.exact));
    it->setData(ShownRole, n.exact ? QVariant(n.shown) : QVariant());
    it->setData(BasisQtyRole, rawOf(n.basisQty));
    it->setData(BasisPriceRole, rawOf(n.basisPrice));
    if (it->text() != n.text)
        it->setText(n.text);
}

bool TBillGrid::isCellEditable(int row, int col) const
{
    const QTableWidgetItem *it = item(row, col);
    return it && (it->flags() & Qt::ItemIsEditable);
}

void TBillGrid::setTitle(int col, const QString &text)
{
    setCell(0, col, text);
    horizontalHeaderItem(col)->setText(text);
}

void TBillGrid::setEditableColumns(const QSet<int> &cols)
{
    m_editable = cols;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            ensureItem(r, c);
}

void TBillGrid::setTypingAllowed(bool on)
{
    m_typing = on;
    setEditableColumns(m_editable);
}

void TBillGrid::clearLines()
{
    // Lines deleted from the previous bill took their rows with them.
    if (rowCount() != RowCount) {
        const int from = rowCount();
        setRowCount(RowCount);
        for (int r = from; r < RowCount; ++r)
            for (int c = 0; c < ColCount; ++c)
                ensureItem(r, c);
    }
    const bool blocked = blockSignals(true);
    for (int r = 1; r < rowCount(); ++r) {
        setCell(r, 0, QString::number(r));
        for (int c = 1; c < columnCount(); ++c)
            setNumber(r, c, GridNumber());
    }
    blockSignals(blocked);
    viewport()->update();
}

bool TBillGrid::numericKeyAllowed(const QString &text)
{
    if (text.isEmpty())
        return true;
    for (const QChar ch : text) {
        // Backspace, Tab, Enter and other control characters.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            continue;
        const QString plain = NormalizeNumberText(QString(ch));
        for (const QChar p : plain) {
            if (!((p >= QLatin1Char('0') && p <= QLatin1Char('9')) || p == QLatin1Char('.') || p == QLatin1Char('-')))
                return false;
        }
    }
    return true;
}

void TBillGrid::setColumnWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size() && c < columnCount(); ++c)
        setColumnWidth(c, widths[c]);
}

void TBillGrid::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget *e = indexWidget(currentIndex());
    if (!e)
        return;
    emit itemDelegate()->commitData(e);
    emit itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
}

void TBillGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    const int row = e ? e->property("billRow").toInt() : -1;
    const int col = e ? e->property("billCol").toInt() : -1;
    const QString before = e ? e->property("billBefore").toString() : QString();
    int end = e ? e->property("billEnd").toInt() : int(EndPlain);
    if (hint == QAbstractItemDelegate::RevertModelCache)
        end = EndDrop; // Escape
    // The editor may hold the window's focus without the window being
    // active (right after a modal picker closed): the grid takes it back,
    // else the keys typed next reach nothing.
    const bool owned = editor && (editor->hasFocus() || editor->window()->focusWidget() == editor);
    QTableWidget::closeEditor(editor, hint);
    if (owned && isVisible() && !hasFocus())
        setFocus();
    if (col != 1 || row < 1 || row >= rowCount())
        return;
    if (end == EndDrop) {
        setCell(row, 1, before);
        return;
    }
    emit codeEditEnded(row, before, end == EndEnter);
}

void TBillGrid::keyPressEvent(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        event->accept();
        if (currentRow() >= 1)
            emit enterPressed(currentRow(), currentColumn());
        return;
    }
    if (isNumericColumn(currentColumn()) && !numericKeyAllowed(event->text())) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TBillGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    m_pressOnCurrent = event->button() == Qt::LeftButton && idx.isValid() && idx == currentIndex()
                       && state() != QAbstractItemView::EditingState;
    QTableWidget::mousePressEvent(event);
}

void TBillGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const bool open = m_pressOnCurrent;
    m_pressOnCurrent = false;
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (open && event->button() == Qt::LeftButton && idx.isValid() && idx == currentIndex()
        && state() != QAbstractItemView::EditingState && isCellEditable(idx.row(), idx.column()))
        edit(idx, QAbstractItemView::EditKeyPressed, nullptr);
}

void TBillGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (idx.isValid()) {
        emit cellDoubleClicked2(idx.row(), idx.column());
        // A double click on the code column opens the product picker instead
        // of typing into the cell.
        if (idx.column() == 1) {
            event->accept();
            return;
        }
    }
    QTableWidget::mouseDoubleClickEvent(event);
}
