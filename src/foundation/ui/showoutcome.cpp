#include "showoutcome.h"

bool ShowOutcome(const Outcome &outcome)
{
    if (outcome.hasMessage()) {
        switch (outcome.kind) {
        case Outcome::Kind::Ok:
        case Outcome::Kind::Info: ShowTip(outcome.text(), outcome.shownCaption()); break;
        case Outcome::Kind::Warning: ShowWarning(outcome.text(), outcome.shownCaption()); break;
        case Outcome::Kind::Error: ShowError(outcome.text(), outcome.shownCaption()); break;
        }
    }
    return outcome.ok();
}
