#include "entermovesfocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

void EnterMovesFocus::install(QWidget *form, const QList<QWidget *> &own)
{
    auto *filter = new EnterMovesFocus(form);
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QWidget *w : form->findChildren<QWidget *>()) {
        bool skip = false;
        for (QWidget *o : own)
            if (o == w || o->isAncestorOf(w))
                skip = true;
        if (!skip)
            w->installEventFilter(filter);
    }
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return false;
    if (ke->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    // A focused button is not pressed by Enter either: the focus moves on,
    // so a second Enter typed too quickly never acts by surprise. Space
    // presses it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(w, &tab);
    return true;
}
