/*
 * Works on a whole screen by walking its child widgets, or, for the focus order, its layouts.
 * Inner line edits of combo and spin boxes, and in some helpers the parts of a TButtonEdit, are
 * skipped so that a composite control is handled as one. The focus helpers recurse through layouts
 * rather than the widget tree, so only widgets placed in the given layouts join the tab chain.
 */
#include "formhelpers.h"
#include "tbuttonedit.h"

#include "foundation/columnwidths.h"
#include "foundation/tdm.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLayout>
#include <algorithm>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void ClearEditors(QWidget *screen)
{
    if (!screen)
        return;
    const auto edits = screen->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits) {
        // Boxes with a side button keep their text.
        if (qobject_cast<TButtonEdit *>(e))
            continue;
        // Boxes inside combo boxes and spin boxes belong to those controls.
        if (qobject_cast<QComboBox *>(e->parentWidget()) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QTextEdit *e : screen->findChildren<QTextEdit *>())
        e->clear();
    for (QPlainTextEdit *e : screen->findChildren<QPlainTextEdit *>())
        e->clear();
    // Date boxes are reset to now instead of emptied, since a QDateTimeEdit always holds a value.
    for (QDateTimeEdit *e : screen->findChildren<QDateTimeEdit *>())
        e->setDateTime(QDateTime::currentDateTime());
}

void SetViewOnly(QWidget *screen)
{
    if (!screen)
        return;
    // findChildren is recursive, so controls on nested panels are reached too. Container widgets
    // are not in the control test below and so stay enabled.
    const auto widgets = screen->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const bool control =
            qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QLabel *>(w);
        if (!control)
            continue;
        // Parts of a composite control follow the control itself.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            || qobject_cast<TButtonEdit *>(w->parentWidget()))
            continue;
        const QString name = w->objectName();
        const bool keep = name.compare(QLatin1String("btnClose"), Qt::CaseInsensitive) == 0
                          || name.compare(QLatin1String("btnPrint"), Qt::CaseInsensitive) == 0;
        // setEnabled(keep) also re-enables btnClose and btnPrint if they were disabled before.
        w->setEnabled(keep);
    }
}

QString GetIME(Tdm &dm)
{
    // The desktop's input method framework (IBus, Fcitx) has no list of
    // input methods to choose from; only the configured value applies.
    return dm.vars().IME.trimmed();
}

void ApplyIME(QWidget *screen, const QString &ime)
{
    if (!screen)
        return;
    for (QLineEdit *e : screen->findChildren<QLineEdit *>()) {
        e->setAttribute(Qt::WA_InputMethodEnabled, true);
        // Only line edits get input method support switched on here; every text box just records
        // the value.
        e->setProperty("kucunIME", ime);
    }
    for (QTextEdit *e : screen->findChildren<QTextEdit *>())
        e->setProperty("kucunIME", ime);
    for (QPlainTextEdit *e : screen->findChildren<QPlainTextEdit *>())
        e->setProperty("kucunIME", ime);
}

namespace {
void collectFocusLayout(QLayout *layout, QList<QWidget *> &out);

void collectFocusWidget(QWidget *w, QList<QWidget *> &out)
{
    // A widget that takes Tab focus is added whole and its children are not visited. This keeps a
    // combo box's line and a box's side button out of the chain.
    if (w->focusPolicy() & Qt::TabFocus) {
        out << w;
        return;
    }
    // A widget with a focus proxy stands for that proxy in the chain.
    if (w->focusProxy()) {
        out << w;
        return;
    }
    // A widget that takes no focus is searched only through its own layout; children it holds
    // outside a layout are not reached.
    if (w->layout())
        collectFocusLayout(w->layout(), out);
}

void collectFocusItem(QLayoutItem *item, QList<QWidget *> &out)
{
    if (!item)
        return;
    if (QWidget *w = item->widget())
        collectFocusWidget(w, out);
    else if (QLayout *l = item->layout())
        collectFocusLayout(l, out);
}

void collectFocusLayout(QLayout *layout, QList<QWidget *> &out)
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        // Row by row, left to right; items sharing a cell in the order added.
        struct Placed {
            int row, col, index;
        };
        QList<Placed> placed;
        for (int i = 0; i < grid->count(); ++i) {
            int row, col, rowSpan, colSpan;
            grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
            placed.append({row, col, i});
        }
        // Items added at (1,0), (0,1), (0,0) are visited as (0,0), (0,1), (1,0); the stable sort
        // keeps items sharing a cell in index order.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        for (const Placed &p : placed)
            collectFocusItem(grid->itemAt(p.index), out);
        return;
    }
    // Layouts other than grids are taken in item index order.
    for (int i = 0; i < layout->count(); ++i)
        collectFocusItem(layout->itemAt(i), out);
}
} // namespace

void OrderFocusByLayout(const QList<QLayout *> &layouts)
{
    QList<QWidget *> chain;
    for (QLayout *l : layouts) {
        if (l)
            collectFocusLayout(l, chain);
    }
    for (int i = 1; i < chain.size(); ++i) {
        // Neighbours that are the same widget are skipped, since a widget cannot follow itself.
        if (chain[i - 1] != chain[i])
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void LimitToColumns(const QString &table, const QList<QPair<QWidget *, QString>> &boxes)
{
    for (const auto &b : boxes) {
        const int width = ColumnWidth(table, b.second);
        // A width of zero or less, or a null box, leaves the box without a limit.
        if (width <= 0 || !b.first)
            continue;
        QLineEdit *line = qobject_cast<QLineEdit *>(b.first);
        if (!line) {
            // An editable combo box is limited through its line edit; a non-editable one has no
            // line edit and is skipped.
            if (auto *combo = qobject_cast<QComboBox *>(b.first))
                line = combo->lineEdit();
        }
        if (line)
            line->setMaxLength(width);
    }
}
