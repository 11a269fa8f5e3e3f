#pragma once
// "数据一致性检查" of the system menu (mmCheckData): runs the ledger check on
// the current account set with a progress notice, then says that the data
// agree or lists the differences in a window that can export them. The
// restore and compaction commands run it too, on the file they produced.
class ScreenHost;
class Tdm;
class QWidget;

void RunLedgerCheckCommand(ScreenHost &host);
// The same on a data module, with parent as the owner of the windows.
// Returns the number of faults found (-1 when the check itself failed).
int RunLedgerCheckOn(Tdm &dm, QWidget *parent);
