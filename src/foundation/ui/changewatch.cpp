/*
 * Ties a page to the account set's change listener. onChange filters notices by table and starts a
 * single-shot timer that fires no sooner than MinGapMs after the last action. act then either
 * refreshes or shows the strip, and refreshNow reloads while restoring the grid's row and scroll
 * position. The timer and m_lastAct are the shared state that fold a burst of notices into one
 * action. A resumed listener counts as a change to every watched table, or to "*" when none were
 * given.
 */
#include "changewatch.h"

#include "foundation/datachanges.h"
#include "foundation/tdm.h"
#include "tdbgrideh.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

TChangeWatch::TChangeWatch(Tdm &dm, QWidget *page, const QStringList &tables, std::function<void()> refresh,
                           TDBGridEh *grid)
    : QObject(page), m_dm(dm), m_page(page), m_tables(tables), m_refresh(std::move(refresh)), m_grid(grid)
{
    m_strip = new QPushButton(QStringLiteral("数据已被其他工作站更改，点击刷新"), page);
    m_strip->setObjectName(QStringLiteral("btnDataChanged"));
    m_strip->setFlat(true);
    m_strip->setCursor(Qt::PointingHandCursor);
    m_strip->setFocusPolicy(Qt::NoFocus);
    m_strip->setStyleSheet(QStringLiteral("QPushButton#btnDataChanged { text-align: left; padding: 4px 10px; "
                                          "background: #fff6d5; color: #5c4a00; border: none; "
                                          "border-bottom: 1px solid #e6d592; }"));
    m_strip->hide();
    // With any other layout the strip is still a child of the page, but no layout places it.
    if (auto *box = qobject_cast<QBoxLayout *>(page->layout()))
        box->insertWidget(0, m_strip);
    connect(m_strip, &QPushButton::clicked, this, &TChangeWatch::refreshNow);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TChangeWatch::act);

    // When changes() gives nullptr, no notice ever arrives, and the page reloads only through
    // refreshNow.
    if (ChangeListener *listener = dm.changes()) {
        connect(listener, &ChangeListener::changed, this, &TChangeWatch::onChange);
        // Changes made while the server could not be heard are unknown.
        connect(listener, &ChangeListener::resumed, this, [this] {
            DataChange any;
            for (const QString &t : m_tables)
                any.addTable(t);
            if (any.isEmpty())
                any.addTable(QStringLiteral("*"));
            onChange(any);
        });
    }
}

TChangeWatch::~TChangeWatch() = default;

void TChangeWatch::onChange(const DataChange &change)
{
    // A running timer means an action is already pending, so notices inside the gap fold into it.
    if (!m_dm.vars().ChangeTip || !change.touches(m_tables) || m_timer->isActive())
        return;
    // If the last action was 300 ms ago, the wait is 700 ms. With no earlier action, or one more
    // than 1000 ms ago, the wait is 0 and act runs on the next pass of the event loop.
    const qint64 since = m_lastAct.isValid() ? m_lastAct.elapsed() : MinGapMs;
    m_timer->start(int(qMax<qint64>(0, MinGapMs - since)));
}

bool TChangeWatch::editing() const
{
    // A hidden or destroyed page, or any open modal dialog, counts as editing, so act shows the
    // strip instead of reloading.
    if (!m_page || !m_page->isVisible() || QApplication::activeModalWidget())
        return true;
    // A cell editor is a child of the grid that has the focus.
    QWidget *focus = QApplication::focusWidget();
    // The grid itself holding focus is not editing; only a focused descendant of the grid is.
    return m_grid && focus && focus != m_grid && m_grid->isAncestorOf(focus);
}

void TChangeWatch::act()
{
    // Restarted before the choice, so the gap is measured from this action whether it reloads or
    // only shows the strip.
    m_lastAct.restart();
    if (m_dm.vars().AutoRefresh && !editing())
        refreshNow();
    else
        m_strip->show();
}

void TChangeWatch::refreshNow()
{
    m_strip->hide();
    ++m_refreshes;
    m_lastAct.restart();
    // Where the user was: the current row by its first column, the scroll
    // position.
    QVariant key;
    int row = -1, column = 0, vScroll = 0, hScroll = 0;
    if (m_grid && m_grid->model()) {
        const QModelIndex cur = m_grid->currentIndex();
        if (cur.isValid()) {
            row = cur.row();
            column = cur.column();
            // The key is the value of column 0 in the current row, compared with == against the
            // reloaded rows.
            key = m_grid->model()->index(row, 0).data();
        }
        vScroll = m_grid->verticalScrollBar()->value();
        hScroll = m_grid->horizontalScrollBar()->value();
    }
    if (m_refresh)
        m_refresh();
    if (!m_grid || !m_grid->model())
        return;
    QAbstractItemModel *model = m_grid->model();
    const int rows = model->rowCount();
    if (row >= 0 && rows > 0) {
        int found = -1;
        if (key.isValid()) {
            // The row usually stays where it was; look there first.
            if (row < rows && model->index(row, 0).data() == key)
                found = row;
            // If no row matches, the old index clamped to the new row count is used: row 12 with
            // 10 rows left becomes row 9.
            for (int r = 0; found < 0 && r < rows; ++r)
                if (model->index(r, 0).data() == key)
                    found = r;
        }
        if (found < 0)
            found = qMin(row, rows - 1);
        m_grid->setCurrentIndex(model->index(found, qMin(column, model->columnCount() - 1)));
    }
    // Lays out the reloaded rows first; the saved scroll values are applied after it, and the
    // scroll bars clamp them to their new range.
    m_grid->doItemsLayout();
    m_grid->verticalScrollBar()->setValue(vScroll);
    m_grid->horizontalScrollBar()->setValue(hScroll);
}
