#pragma once
// Enter in a form moves the focus to the next control in tab order instead
// of reaching the control, also on a focused button (Space presses it).
// Controls that give
// Enter an action of their own are left out.
#include <QList>
#include <QObject>

class QWidget;

class EnterMovesFocus : public QObject {
public:
    // Watches every descendant of form except those in own (and their
    // children). Buttons of the form stop acting as dialog defaults, so
    // Enter never closes the form by itself.
    static void install(QWidget *form, const QList<QWidget *> &own = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterMovesFocus(QObject *parent) : QObject(parent) {}
};
