#pragma once
// Data initialization: emptying chosen tables of the current account set to
// start it afresh. Each entry of the list empties its table together with
// the tables whose rows must not outlive it (bill lines with their headers,
// records derived from the stock table with it), in one transaction per
// entry; entries stand alone, so a failing one leaves the others done.
#include "foundation/outcome.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Tdm;
struct RuntimeVars;

struct InitEntry {
    QString table;       // the table the entry names
    QString description; // what the list shows ("清空职员资料")
    // Emptied in the same transaction, before the table itself.
    QStringList alsoEmptied;
    // Run in the same transaction before anything is emptied, and after
    // everything is (the posting journal records what initialization did).
    std::function<void(Tdm &)> before = {};
    std::function<void(Tdm &)> after = {};
};

// The list in the order it is shown and run. Tables added to the account
// set later that depend on one of these belong in its alsoEmptied.
const QList<InitEntry> &InitSysEntries();

inline const QString InitDoneText = QStringLiteral("已清除");
inline const QString InitFailedText = QStringLiteral("已失败");

// Empties one entry's tables in one transaction. Done with InitDoneText, or
// an error with InitFailedText and the engine's text as its detail (what the
// list shows in the entry's state column and its tip).
Outcome EmptyInitEntry(Tdm &dm, const InitEntry &entry);

// Runs the checked entries in list order; before each entry (checked or not)
// `before` is called with its index, after each checked one `after` with its
// outcome. Unchecked entries are skipped.
void RunInitSys(Tdm &dm, const QList<bool> &checked, const std::function<void(int)> &before,
                const std::function<void(int, const Outcome &)> &after);

// The backup made before initializing a local account set: the backup
// folder (created when missing), named "yyyy-mm-dd hh_mm_ss" with the
// account-set extension; a name already taken gets "-2", "-3", ... .
QString InitBackupFile(const RuntimeVars &vars, const QDateTime &now);
