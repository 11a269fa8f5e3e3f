#pragma once
// Pieces shared by the list pages (master-data lists and bill lists): the
// toolbar ttBar and its buttons, the grid's popup items that run a toolbar
// button, record navigation on the list grid and the rights gate on show.
#include <QKeySequence>
#include <QStyle>
#include <functional>

class QAction;
class QBoxLayout;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class TDBGridEh;
class TGridDataSet;
class Tdm;

// The toolbar of a list page (objectName "ttBar", fixed, icons over text),
// appended to layout; add() appends one button.
class TListToolBar {
public:
    TListToolBar(QWidget *owner, QBoxLayout *layout);

    QToolBar *bar() const { return m_bar; }
    // A button named name with its caption, tool and status tip, and the
    // style's standard icon.
    QToolButton *add(const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon);

private:
    QWidget *m_owner;
    QToolBar *m_bar;
};

// Appends an item to the popup menu that calls run; a shortcut given is
// active while the focus is inside owner.
QAction *AddPopupItem(QWidget *owner, QMenu *menu, const QString &text, const QKeySequence &key,
                      const std::function<void()> &run);

enum class TGridMove { First, Prior, Next, Last };
// Moves the grid's current row (current: the row now current); nothing on a
// closed or empty list or when the row is already there.
void MoveGridRow(TDBGridEh *grid, const TGridDataSet *dataSet, int current, TGridMove move);

// Applies the rights of the menu item moduleName to the screen (nothing for
// an empty name); a database error is shown.
void GateModuleRights(Tdm &dm, const QString &moduleName, QWidget *screen);

// Runs a list refresh; a database error is shown.
void RunShowingDbError(const std::function<void()> &run);
