#pragma once
// Helpers of the shell's GUI tests: scripted handling of modal dialogs by
// objectName, and a main-window stand-in for pages.
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/screenhost.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QQueue>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

// Each modal dialog opened through ExecDialog is handed to the next script
// queued for its objectName; a dialog without a script is cancelled.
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

template <class T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Stands in for the main window: one page per kind, closePage recorded.
class FakeHost : public ScreenHost {
public:
    explicit FakeHost(Tdm &dm) : m_dm(dm) { m_window.resize(900, 600); }
    ~FakeHost() override { qDeleteAll(pages); }
    Tdm &dm() override { return m_dm; }
    QWidget *showPage(const QString &kind, const std::function<QWidget *()> &create) override
    {
        if (!pages.contains(kind))
            pages.insert(kind, create());
        return pages.value(kind);
    }
    void closePage(QWidget *page) override { closed << page; }
    QWidget *window() override { return &m_window; }

    QHash<QString, QWidget *> pages;
    QList<QWidget *> closed;

private:
    Tdm &m_dm;
    QWidget m_window;
};
