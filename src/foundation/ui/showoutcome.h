#pragma once
// Shows what an operation tells the user (Outcome, foundation/outcome.h)
// through the installed Prompter: a tip for what was done or not needed, a
// warning for a refusal, an error box for a failure; nothing when there is
// no message.
#include "foundation/outcome.h"

// Returns outcome.ok().
bool ShowOutcome(const Outcome &outcome);
