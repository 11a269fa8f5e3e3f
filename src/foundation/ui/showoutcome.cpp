/*
 * Shows an Outcome's message and then its follow-up boxes through ShowTip, ShowWarning and
 * ShowError, then puts the focus on the field it names.
 */
#include "showoutcome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {
void showBox(const Outcome &outcome)
{
    if (!outcome.hasMessage())
        return;
    switch (outcome.kind) {
    case Outcome::Kind::Ok:
    // Ok and Info both show as a tip.
    case Outcome::Kind::Info: ShowTip(outcome.text(), outcome.shownCaption()); break;
    case Outcome::Kind::Warning: ShowWarning(outcome.text(), outcome.shownCaption()); break;
    case Outcome::Kind::Error: ShowError(outcome.text(), outcome.shownCaption()); break;
    }
}
} // namespace

bool ShowOutcome(const Outcome &outcome, QWidget *form)
{
    showBox(outcome);
    // One level of follow-ups is shown; showBox ignores the followUps of each follow-up.
    for (const Outcome &next : outcome.followUps)
        showBox(next);
    if (form && !outcome.field.isEmpty())
        FocusField(form, outcome.field);
    return outcome.ok();
}

void FocusField(QWidget *form, const QString &objectName)
{
    QWidget *w = form->findChild<QWidget *>(objectName);
    if (!w)
        return;
    // The focus moves only when the form has a child of that name.
    w->setFocus(Qt::OtherFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
}
