#pragma once
// Shows the messages of an operation's outcome in order and puts the focus
// on the control it names (selecting its text).
#include "shell/operators.h"

class QWidget;

// Returns outcome.ok.
bool ShowOutcome(const ShellOutcome &outcome, QWidget *form);
// Focuses the child of form with the objectName and selects its text.
void FocusField(QWidget *form, const QString &objectName);
