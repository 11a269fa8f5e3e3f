#pragma once
// Shows what an operation tells the user (Outcome, foundation/outcome.h)
// through the installed Prompter: a tip for what was done or not needed, a
// warning for a refusal, an error box for a failure; nothing when there is
// no message. The boxes that follow it come after, in order.
#include "foundation/outcome.h"

class QWidget;

// Returns outcome.ok(). With a form, the focus then goes to the form's
// control the outcome names (its text selected).
bool ShowOutcome(const Outcome &outcome, QWidget *form = nullptr);
// Focuses the child of form with the objectName and selects its text.
void FocusField(QWidget *form, const QString &objectName);
