#pragma once
// The first start of the program on a home that holds no account sets yet
// (no registry and no default account set under data/): the program makes
// the folder data/, the registry and the account set "默认账套" itself, so
// that it starts straight into the login instead of stopping.
#include "foundation/settings.h"

// True when vars.AppPath is such a fresh home in local mode.
bool IsFreshHome(const RuntimeVars &vars);
// On a fresh home creates data/, the registry and the account set
// defaultName (seeded like every new account set, registered without
// password); true when it did. Does nothing elsewhere or in network mode.
// Throws DbError with the message to show; leaves no half-made set.
bool PrepareFirstStart(const RuntimeVars &vars, const QString &defaultName);
