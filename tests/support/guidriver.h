#pragma once
// Drivers for the screen tests: find a control by objectName, type into it,
// click it, fill a grid cell through its editor, answer the modal dialogs by
// objectName, and a stand-in for the main window that hosts pages. Screens
// are driven the way a user drives them (key events, clicks), so what a test
// checks is what the user sees.
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QQueue>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <functional>

// The child of that objectName and type; a warning names a missing one.
template <class T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Types text as key events into a widget (a Chinese character as one key
// carrying it); a line edit is cleared first.
inline void typeInto(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->clear();
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void typeInto(QObject *parent, const char *name, const QString &text)
{
    QWidget *w = child<QWidget>(parent, name);
    QVERIFY2(w, name);
    typeInto(w, text);
}

// Clicks the button of that objectName with the mouse, or triggers the
// action of that name (menu items, tool-bar entries).
inline void click(QObject *parent, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (auto *b = parent->findChild<QAbstractButton *>(n)) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
    }
    if (auto *a = parent->findChild<QAction *>(n)) {
        a->trigger();
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no button or action ") + n));
}

// Types into a grid cell through its editor, as the user does: the cell is
// opened, its text replaced (Chinese text arrives from the input method, not
// as key presses) and the editor closed, with Enter when enter is set.
inline void typeCell(QTableWidget *g, int row, int col, const QString &text, bool enter = false)
{
    g->setCurrentCell(row, col);
    g->editItem(g->item(row, col));
    auto *e = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(row, col)));
    QVERIFY2(e, "no cell editor");
    e->selectAll();
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            QInputMethodEvent im;
            im.setCommitString(QString(ch));
            QCoreApplication::sendEvent(e, &im);
        }
    }
    if (enter)
        QTest::keyClick(e, Qt::Key_Return);
    else
        emit g->itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
}

// Chooses an entry of a drop-down list the way the user does: the list drops
// down (lists that fill themselves then are refilled), then the entry with
// that text is taken.
inline void chooseItem(QComboBox *box, const QString &text)
{
    box->showPopup();
    box->hidePopup();
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(QStringLiteral("no entry ") + text));
    box->setCurrentIndex(i);
}

// Answers the modal dialogs opened through ExecDialog while it lives: each
// is handed to the next step queued for its objectName; a dialog without a
// step is cancelled. Messages go to the ScriptedPrompter as usual.
class DialogScript {
public:
    using Step = std::function<int(QDialog *)>;
    DialogScript() : m_scope([this](QDialog *d) { return run(d); }) {}
    void on(const QString &objectName, Step step) { m_steps[objectName].enqueue(std::move(step)); }
    QStringList opened; // objectNames in the order the dialogs opened

private:
    int run(QDialog *d)
    {
        opened << d->objectName();
        // A dialog opened from another one's script is not activated by the
        // offscreen platform on its own; focus tests need it active.
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d, 300))
            QApplication::setActiveWindow(d);
        auto &q = m_steps[d->objectName()];
        if (q.isEmpty())
            return QDialog::Rejected;
        Step step = q.dequeue();
        return step(d);
    }
    QHash<QString, QQueue<Step>> m_steps;
    DialogScope m_scope;
};

// Stands in for the main window: one page per kind, shown when asked for
// (kinds records every request in order); a page that closes is recorded in
// closed, leaves pages and is deleted later. Pages still open go with the host.
class FakeHost : public ScreenHost {
public:
    explicit FakeHost(Tdm &dm) : m_dm(dm) { m_window.resize(900, 600); }
    ~FakeHost() override { qDeleteAll(pages); }
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    Tdm &dm() override { return m_dm; }
    QWidget *showPage(const QString &kind, const std::function<QWidget *()> &create) override
    {
        kinds << kind;
        if (!pages.contains(kind))
            pages.insert(kind, create());
        QWidget *w = pages.value(kind);
        w->show();
        return w;
    }
    void closePage(QWidget *page) override
    {
        closed << page;
        pages.remove(pages.key(page));
        page->deleteLater();
    }
    QWidget *window() override { return &m_window; }

    QHash<QString, QWidget *> pages;
    QStringList kinds;
    QList<QWidget *> closed;

private:
    Tdm &m_dm;
    QWidget m_window;
};
