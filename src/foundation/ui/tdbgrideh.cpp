/*
 * Implements TDBGridEh, a read-only, row-selecting table over a TGridDataSet with a painted footer
 * row, sorting by title click, width fitting and a find box. setDataSet wires the model's signals:
 * a reset clears the sort markers, applies column visibility again, selects the first row and
 * refits unless the user sized the columns; inserts, removals and data changes invalidate the
 * footer cache, which footerText rebuilds lazily for all columns. The footer is a child widget
 * that layoutFooter places in a bottom viewport margin on every geometry update and column resize.
 * UserWidthWatcher sets the user-sized flag only for resizes made with the mouse on the header.
 */
#include "tdbgrideh.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

// The footer row under the rows, aligned with the columns.
class TGridFooter : public QWidget {
public:
    // Opaque painting fits because paintEvent fills its whole rectangle before drawing.
    explicit TGridFooter(TDBGridEh *grid) : QWidget(grid), m_grid(grid) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette pal = m_grid->palette();
        p.fillRect(rect(), QColor(236, 236, 236));
        p.setPen(QColor(200, 200, 200));
        p.drawLine(0, 0, width(), 0);
        p.setFont(m_grid->font());
        QHeaderView *h = m_grid->horizontalHeader();
        // The footer starts under the vertical header, so x positions add its width when it is
        // shown.
        const int offset = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
        const int count = h->count();
        // Walks visual places so moved columns paint where they show, while texts are still looked
        // up by logical column.
        for (int v = 0; v < count; ++v) {
            const int col = h->logicalIndex(v);
            if (h->isSectionHidden(col))
                continue;
            const int x = h->sectionViewportPosition(col) + offset;
            const int w = h->sectionSize(col);
            // Sections wholly outside the footer are skipped.
            if (x + w < 0 || x > width())
                continue;
            const QRect cell(x, 1, w, height() - 1);
            p.setPen(QColor(200, 200, 200));
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            const QString text = m_grid->footerText(col);
            if (text.isEmpty())
                continue;
            p.setPen(pal.color(QPalette::Text));
            // Columns that are numeric and have a footer kind align right like amounts; the lead
            // text and other texts align left.
            const bool numeric = m_grid->dataSet() && m_grid->dataSet()->isNumericColumn(col)
                                 && m_grid->footerKind(col) != FooterKind::None;
            p.drawText(cell.adjusted(4, 0, -4, 0), (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
        }
    }

private:
    TDBGridEh *m_grid;
};

namespace {
// Marks a grid's widths as the user's when a divider of its titles is
// dragged or double-clicked (programmatic resizing does not count).
class UserWidthWatcher : public QObject {
public:
    explicit UserWidthWatcher(TDBGridEh *grid) : QObject(grid), m_grid(grid)
    {
        QHeaderView *h = grid->horizontalHeader();
        h->viewport()->installEventFilter(this);
        // Resizes that arrive while m_pressed is set mark the grid; nothing here clears the flag
        // again.
        connect(h, &QHeaderView::sectionResized, this, [this] {
            if (m_pressed)
                m_grid->setUserSizedColumns(true);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: m_pressed = true; break;
        case QEvent::MouseButtonRelease:
            // A double click on a divider resizes after the release.
            QMetaObject::invokeMethod(
                this, [this] { m_pressed = false; }, Qt::QueuedConnection);
            break;
        default: break;
        }
        // Events are only watched, never consumed, so the header still handles them.
        return false;
    }

private:
    TDBGridEh *m_grid;
    bool m_pressed = false;
};
} // namespace

TDBGridEh::TDBGridEh(QWidget *parent) : QTableView(parent)
{
    // Cells are never edited in place, and a single whole row is selected at a time.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, alternateColor());
    setPalette(pal);

    QHeaderView *h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setSortIndicatorShown(true);
    // Index -1 shows no sort arrow until a title is clicked.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setHighlightSections(false);
    h->setDefaultSectionSize(100);
    h->setMinimumSectionSize(16);
    h->setTextElideMode(Qt::ElideRight);
    // Title clicks sort only while m_titleSort is set.
    connect(h, &QHeaderView::sectionClicked, this, [this](int col) {
        if (m_titleSort)
            clickTitle(col);
    });
    // A column resize moves the footer's cells, so the footer is laid out and repainted.
    connect(h, &QHeaderView::sectionResized, this, [this] {
        layoutFooter();
        if (m_footer)
            m_footer->update();
    });
    connect(h, &QHeaderView::sectionMoved, this, [this] {
        if (m_footer)
            m_footer->update();
    });

    QHeaderView *vh = verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultAlignment(Qt::AlignCenter);
    // The row header starts hidden; the footer and find box add its width only while it is shown.
    vh->hide();

    // The footer is created before setFontSize, whose updateGeometries lays it out.
    m_footer = new TGridFooter(this);
    // The watcher is parented to the grid and lives as long as it.
    new UserWidthWatcher(this);
    setFontSize(9);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            emit rowActivated(i.row());
    });

    // The standard Find key opens the find box while the focus is in the grid or its children.
    auto *find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &TDBGridEh::showFind);
}

TDBGridEh::~TDBGridEh() = default;

QColor TDBGridEh::alternateColor()
{
    return QColor(245, 245, 245);
}

void TDBGridEh::setDataSet(TGridDataSet *dataSet)
{
    m_ds = dataSet;
    // A new model drops the remembered columns and sort markers, so the reset below applies
    // visibility and footer kinds afresh.
    setModel(dataSet);
    m_appliedColumns.clear();
    m_markers.clear();
    if (dataSet) {
        connect(dataSet, &QAbstractItemModel::modelReset, this, &TDBGridEh::onModelReset);
        connect(dataSet, &QAbstractItemModel::rowsInserted, this, &TDBGridEh::invalidateFooter);
        connect(dataSet, &QAbstractItemModel::rowsRemoved, this, &TDBGridEh::invalidateFooter);
        connect(dataSet, &QAbstractItemModel::dataChanged, this, &TDBGridEh::invalidateFooter);
        // A change of every cell (a new display mask) may widen the texts.
        connect(dataSet, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    // Only a change covering every cell, from (0,0) to the last row and column,
                    // refits, and only while the widths are not the user's.
                    if (!m_userSized && topLeft.row() == 0 && topLeft.column() == 0 && m_ds
                        && bottomRight.row() == m_ds->rowCount() - 1 && bottomRight.column() == m_ds->columnCount() - 1)
                        fitColumns();
                });
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
        // Called once directly, so a data set that already holds rows gets the same setup as after
        // a reset.
        onModelReset();
    }
}

void TDBGridEh::onModelReset()
{
    if (!m_ds)
        return;
    m_markers.clear();
    // Markers and the arrow are cleared, so the next click on any title sorts ascending.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    applyColumnVisibility();
    invalidateFooter();
    // The first row becomes current only when there are rows and nothing is current.
    if (m_ds->recordCount() > 0 && !currentIndex().isValid())
        setCurrentRow(0);
    if (!m_userSized)
        fitColumns();
}

void TDBGridEh::fitColumns()
{
    if (!m_ds)
        return;
    QHeaderView *h = horizontalHeader();
    for (int c = 0; c < m_ds->columnCount(); ++c) {
        // The title in full, the data up to the cap.
        const int title = h->sectionSizeHint(c);
        const int data = std::min(sizeHintForColumn(c), int(MaxFittedWidth));
        // Data wider than MaxFittedWidth is cut to it, but a title wider than the cap is kept in
        // full, and no column goes below the header's minimum size.
        setColumnWidth(c, std::max({title, data, h->minimumSectionSize()}));
    }
}

void TDBGridEh::applyColumnVisibility()
{
    const QList<TGridColumn> &cols = m_ds->columns();
    // Columns count as unchanged when count, fields (ignoring case) and titles match in order; the
    // hidden state set by the user or a loaded layout is then kept.
    bool same = cols.size() == m_appliedColumns.size();
    for (int i = 0; same && i < cols.size(); ++i) {
        same = cols[i].field.compare(m_appliedColumns[i].field, Qt::CaseInsensitive) == 0
               && cols[i].title == m_appliedColumns[i].title;
    }
    if (same)
        return;
    m_appliedColumns = cols;
    // A new column set clears every footer kind and footer text, so totals set earlier by
    // DBGridEhSum are lost.
    m_footerKinds.fill(FooterKind::None, cols.size());
    m_footerTexts.fill(QString(), cols.size());
    for (int i = 0; i < cols.size(); ++i)
        setColumnHidden(i, !cols[i].visible);
}

int TDBGridEh::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TDBGridEh::setCurrentRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // Moving rows keeps the current column; when it is hidden the first shown column is used, so
    // the current cell stays visible whenever any column is shown.
    int col = currentIndex().isValid() ? currentIndex().column() : 0;
    const QList<int> visible = visibleColumnsInOrder();
    if (isColumnHidden(col) && !visible.isEmpty())
        col = visible.first();
    const QModelIndex i = model()->index(row, col);
    // ClearAndSelect with Rows leaves exactly the one row selected.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

QList<int> TDBGridEh::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.append(i.row());
    // Sorted ascending, whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TDBGridEh::setFontSize(int pointSize)
{
    // Sizes outside 6..72 points fall back to 9.
    if (pointSize < 6 || pointSize > 72)
        pointSize = 9;
    m_fontSize = pointSize;
    QFont f = font();
    f.setPointSize(pointSize);
    setFont(f);
    horizontalHeader()->setFont(f);
    // Row height is the font height plus 6, at least 20: a 17-pixel font gives 23-pixel rows and a
    // title row at least 25 pixels high.
    const int h = std::max(20, QFontMetrics(f).height() + 6);
    verticalHeader()->setMinimumSectionSize(h);
    verticalHeader()->setDefaultSectionSize(h);
    horizontalHeader()->setMinimumHeight(h + 2);
    updateGeometries();
    // A new font changes text widths, so the columns refit unless the user sized them.
    if (m_ds && !m_userSized)
        fitColumns();
}

// --- columns ------------------------------------------------------------------------

int TDBGridEh::columnByTitle(const QString &title) const
{
    return m_ds ? m_ds->columnOfTitle(title) : -1;
}

QList<int> TDBGridEh::columnsInOrder() const
{
    QList<int> cols;
    const QHeaderView *h = horizontalHeader();
    // logicalIndex(v) is the column at visual place v, so the list runs left to right as shown,
    // hidden columns included.
    for (int v = 0; v < h->count(); ++v)
        cols.append(h->logicalIndex(v));
    return cols;
}

QList<int> TDBGridEh::visibleColumnsInOrder() const
{
    QList<int> cols;
    for (int c : columnsInOrder()) {
        if (!isColumnHidden(c))
            cols.append(c);
    }
    return cols;
}

// --- sorting -------------------------------------------------------------------------

void TDBGridEh::clickTitle(int column)
{
    if (!m_ds || column < 0 || column >= m_ds->columnCount())
        return;
    // Markers are keyed by lower-case field plus column number, joined by a unit separator, so two
    // columns that share a field keep their own directions.
    const QString key = m_ds->columnField(column).toLower() + QLatin1Char('\x1f') + QString::number(column);
    Qt::SortOrder order = Qt::AscendingOrder;
    auto it = m_markers.find(key);
    if (it != m_markers.end())
        order = it.value() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const int row = currentRow();
    Q_UNUSED(row);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_ds->sort(column, order);
    QApplication::restoreOverrideCursor();
    m_markers.insert(key, order);
    horizontalHeader()->setSortIndicator(column, order);
    // The view scrolls to whatever index is current once the sort is done.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

// --- footer --------------------------------------------------------------------------

void TDBGridEh::setFooterVisible(bool on)
{
    m_footerVisible = on;
    m_footer->setVisible(on);
    // updateGeometries reserves or releases the bottom margin the footer takes.
    updateGeometries();
}

void TDBGridEh::setFooterKind(int column, FooterKind kind)
{
    if (column < 0)
        return;
    // Columns past the end are added as None, so a kind can be set for any column index.
    if (column >= m_footerKinds.size())
        m_footerKinds.resize(column + 1, FooterKind::None);
    m_footerKinds[column] = kind;
    // A new kind needs its total computed again.
    invalidateFooter();
}

FooterKind TDBGridEh::footerKind(int column) const
{
    return column >= 0 && column < m_footerKinds.size() ? m_footerKinds[column] : FooterKind::None;
}

void TDBGridEh::setFooterText(int column, const QString &text)
{
    if (column < 0)
        return;
    if (column >= m_footerTexts.size())
        m_footerTexts.resize(column + 1);
    m_footerTexts[column] = text;
    // Explicit texts bypass the cache, so a repaint is enough.
    m_footer->update();
}

void TDBGridEh::setLeadFooterText(const QString &text)
{
    m_leadFooterText = text;
    m_footer->update();
}

void TDBGridEh::invalidateFooter()
{
    m_footerCacheValid = false;
    if (m_footer)
        m_footer->update();
}

QString TDBGridEh::footerText(int column) const
{
    if (!m_ds || column < 0 || column >= m_ds->columnCount())
        return {};
    // The first request after an invalidation computes every column's total at once; later calls
    // in the same paint read the cache.
    if (!m_footerCacheValid) {
        m_footerCache.fill(QString(), m_ds->columnCount());
        for (int c = 0; c < m_ds->columnCount(); ++c) {
            switch (footerKind(c)) {
            case FooterKind::Sum: {
                const Money sum = m_ds->columnSum(c);
                const QString mask = m_ds->columns().value(c).mask;
                // A sum uses the column's mask when it has one, otherwise Money's plain text.
                m_footerCache[c] = mask.isEmpty() ? sum.toPlainString() : sum.format(mask);
                break;
            }
            case FooterKind::Count: m_footerCache[c] = QString::number(m_ds->recordCount()); break;
            default: break;
            }
        }
        m_footerCacheValid = true;
    }
    // Precedence is an explicit text, then the cached Sum or Count, then the lead text in the
    // first shown column; after DBGridEhSum the first shown column shows "合计" unless it is summed
    // itself.
    if (column < m_footerTexts.size() && !m_footerTexts[column].isEmpty())
        return m_footerTexts[column];
    // Kinds other than Sum and Count cache an empty text, so such columns show nothing and never
    // the lead text.
    if (footerKind(column) != FooterKind::None && column < m_footerCache.size())
        return m_footerCache[column];
    if (!m_leadFooterText.isEmpty()) {
        const QList<int> visible = visibleColumnsInOrder();
        if (!visible.isEmpty() && visible.first() == column)
            return m_leadFooterText;
    }
    return {};
}

void TDBGridEh::updateGeometries()
{
    // Runs on every geometry change, so the footer follows resizes of the grid.
    QTableView::updateGeometries();
    layoutFooter();
}

void TDBGridEh::layoutFooter()
{
    if (!m_footer)
        return;
    const QMargins m = viewportMargins();
    // The footer is one row high plus a line: 23-pixel rows reserve 24 pixels under the viewport.
    const int fh = m_footerVisible ? verticalHeader()->defaultSectionSize() + 1 : 0;
    // Only the bottom margin changes, and only when it differs; the other margins are kept.
    if (m.bottom() != fh)
        setViewportMargins(m.left(), m.top(), m.right(), fh);
    if (m_footerVisible) {
        const QRect vg = viewport()->geometry();
        // The footer also spans the row header, so its column positions line up with the title
        // row.
        m_footer->setGeometry(vg.left() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                              vg.bottom() + 1,
                              vg.width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0), fh);
        // Raised above the other children of the scroll area so nothing covers it.
        m_footer->raise();
        m_footer->update();
    }
    placeFind();
}

void TDBGridEh::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Horizontal scrolling shifts the columns the footer paints; vertical scrolling leaves it as
    // it is.
    if (dx != 0 && m_footer)
        m_footer->update();
}

// --- keys and find ----------------------------------------------------------------------

void TDBGridEh::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter becomes enterPressed only while the grid's kucunKeepEnter property is true;
        // otherwise the key is ignored and passes to the parent widget.
        if (property("kucunKeepEnter").toBool()) {
            emit enterPressed(currentRow());
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGridEh::showFind()
{
    // The box is built on first use and kept; later calls only place and show it.
    if (!m_findBox) {
        m_findBox = new QFrame(this);
        m_findBox->setObjectName(QStringLiteral("gridFindBox"));
        m_findBox->setFrameShape(QFrame::StyledPanel);
        m_findBox->setAutoFillBackground(true);
        auto *lay = new QHBoxLayout(m_findBox);
        lay->setContentsMargins(6, 3, 3, 3);
        lay->setSpacing(4);
        lay->addWidget(new QLabel(QStringLiteral("查找:"), m_findBox));
        m_findEdit = new QLineEdit(m_findBox);
        m_findEdit->setObjectName(QStringLiteral("edtGridFind"));
        m_findEdit->setProperty("kucunKeepEnter", true);
        m_findEdit->setMinimumWidth(160);
        lay->addWidget(m_findEdit);
        auto *next = new QToolButton(m_findBox);
        next->setText(QStringLiteral("下一个"));
        lay->addWidget(next);
        m_findInfo = new QLabel(m_findBox);
        lay->addWidget(m_findInfo);
        auto *close = new QToolButton(m_findBox);
        close->setText(QStringLiteral("×"));
        close->setAutoRaise(true);
        lay->addWidget(close);
        auto run = [this] {
            const bool found = findNext(m_findEdit->text());
            // "未找到" appears only for a non-empty search with no match.
            m_findInfo->setText(found || m_findEdit->text().isEmpty() ? QString() : QStringLiteral("未找到"));
        };
        connect(m_findEdit, &QLineEdit::returnPressed, this, run);
        connect(next, &QToolButton::clicked, this, run);
        connect(close, &QToolButton::clicked, this, [this] {
            m_findBox->hide();
            setFocus();
        });
        // Escape closes the box only while the focus is inside it, and gives the focus back to the
        // grid as the × button does.
        auto *esc =
            new QShortcut(QKeySequence(Qt::Key_Escape), m_findBox, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(esc, &QShortcut::activated, this, [this] {
            m_findBox->hide();
            setFocus();
        });
    }
    m_findBox->adjustSize();
    placeFind();
    m_findBox->show();
    m_findBox->raise();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

void TDBGridEh::placeFind()
{
    if (!m_findBox)
        return;
    const QRect vg = viewport()->geometry();
    const QSize s = m_findBox->sizeHint();
    // The box sits 4 pixels from the top right of the viewport and is pinned to its left edge when
    // the viewport is narrower than the box.
    m_findBox->setGeometry(std::max(vg.left(), vg.right() - s.width() - 4), vg.top() + 4, s.width(), s.height());
}

bool TDBGridEh::findNext(const QString &text)
{
    if (!m_ds || text.isEmpty() || m_ds->recordCount() == 0)
        return false;
    const QList<int> cols = visibleColumnsInOrder();
    const int n = m_ds->recordCount();
    const int start = currentRow();
    // Search starts at the row after the current one and wraps: with 5 rows and row 3 current it
    // tries rows 4, 0, 1, 2, 3, so the current row comes last; with none current (-1) it starts at
    // row 0.
    for (int k = 1; k <= n; ++k) {
        const int row = (start + k + n) % n;
        for (int c : cols) {
            // A match is a case-insensitive substring of the shown text, tried in the shown
            // columns from left to right.
            if (m_ds->displayText(row, c).contains(text, Qt::CaseInsensitive)) {
                setCurrentRow(row);
                return true;
            }
        }
    }
    return false;
}
