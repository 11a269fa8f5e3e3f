/*
 * ShowOutcome shows each message of an outcome in order with the prompter call for its kind, then,
 * when given a form and a field name, moves the focus there through FocusField.
 */
#include "showoutcome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

bool ShowOutcome(const ShellOutcome &outcome, QWidget *form)
{
    for (const ShellMessage &m : outcome.messages) {
        switch (m.kind) {
        case Prompter::Kind::Tip: ShowTip(m.text, m.caption); break;
        case Prompter::Kind::Error: ShowError(m.text, m.caption); break;
        case Prompter::Kind::Plain: ShowPlain(m.text); break;
        // Any kind other than the three above is shown as a warning.
        default: ShowWarning(m.text, m.caption); break;
        }
    }
    // A null form or empty field skips the focus step; ok is returned either way.
    if (form && !outcome.field.isEmpty())
        FocusField(form, outcome.field);
    return outcome.ok;
}

void FocusField(QWidget *form, const QString &objectName)
{
    // The search covers all descendants; an unknown name leaves the focus unchanged.
    QWidget *w = form->findChild<QWidget *>(objectName);
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
}
