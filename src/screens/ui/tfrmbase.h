#pragma once
// Root of every screen: Enter moves the focus to the next control and the key
// is swallowed, except in boxes and grids that give Enter a meaning of their
// own. Mark those with TfrmBaseKeepEnter(widget); multi-line boxes keep
// Enter by themselves. Enter on a focused button presses it.
//
// Usage: class TfrmX : public TfrmBase<QWidget> (pages) or
// TfrmBase<QDialog> (dialogs).
#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

// Lets the widget handle Enter itself (the screen does not move the focus).
inline void TfrmBaseKeepEnter(QWidget *w, bool keep = true)
{
    w->setProperty("kucunKeepEnter", keep);
}

// Whether Enter typed into w belongs to w (or to a parent of it below screen).
inline bool TfrmBaseKeepsEnter(const QWidget *w, const QWidget *screen)
{
    for (const QWidget *p = w; p && p != screen; p = p->parentWidget()) {
        if (p->property("kucunKeepEnter").toBool())
            return true;
    }
    return false;
}

template <class W>
class TfrmBase : public W {
public:
    using W::W;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QWidget *focus = this->focusWidget();
            if (focus && TfrmBaseKeepsEnter(focus, this)) {
                event->accept();
                return;
            }
            if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
                event->accept();
                button->click();
                return;
            }
            event->accept();
            this->focusNextChild();
            return;
        }
        if (key == Qt::Key_Escape && !this->isWindow()) {
            // A page hosted in the main window does not close on Escape.
            event->accept();
            return;
        }
        W::keyPressEvent(event);
    }
};
