#pragma once
// How a page answers changes that other workstations commit on its account
// set: a quiet strip "数据已被其他工作站更改，点击刷新" at the top of the page,
// or, when the setting AutoRefresh is on and nobody is editing on the page,
// a refresh by itself. Notices are gathered: the page acts at most once a
// second. A refresh keeps the grid's current row (found again by the text of
// its first column) and its scroll position.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QPushButton;
class QTimer;
class QWidget;
class TDBGridEh;
class Tdm;
struct DataChange;

class TChangeWatch : public QObject {
    Q_OBJECT
public:
    // Watches the tables (lower or any case; empty: every table) for the
    // page, whose layout must be a box layout (the strip goes on top).
    // refresh reloads the page; grid, when given, keeps its place.
    TChangeWatch(Tdm &dm, QWidget *page, const QStringList &tables, std::function<void()> refresh,
                 TDBGridEh *grid = nullptr);
    ~TChangeWatch() override;

    // The strip (objectName "btnDataChanged"); hidden until a change comes.
    QPushButton *strip() const { return m_strip; }
    // Reloads now, keeping the grid's place, and hides the strip.
    void refreshNow();
    // How many refreshes the notices caused (by themselves or by the strip).
    int refreshes() const { return m_refreshes; }
    // The shortest time between two actions on one page.
    static constexpr int MinGapMs = 1000;

private:
    void onChange(const DataChange &change);
    void act();
    bool editing() const;

    Tdm &m_dm;
    QPointer<QWidget> m_page;
    QStringList m_tables;
    std::function<void()> m_refresh;
    QPointer<TDBGridEh> m_grid;
    QPushButton *m_strip = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_lastAct;
    int m_refreshes = 0;
};
