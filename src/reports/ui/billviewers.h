#pragma once
// Opening a bill read-only from a report. Receipts and issues open their
// editors directly; stocktake and transfer editors live with the stock
// screens, which register their openers here at start-up (the report
// screens do not link them).
#include "documents/billline.h"

#include <QString>
#include <functional>

class QWidget;
class Tdm;

// Opens the bill of the number in its editor in view mode, modally.
using BillViewer = std::function<void(Tdm &dm, QWidget *parent, const QString &billCode)>;

void RegisterBillViewer(BillKind kind, BillViewer viewer);
BillViewer FindBillViewer(BillKind kind);

// Opens the bill read-only; when no editor is registered for the kind,
// tells the user so ("该功能正在建设中。"). Errors are shown.
void OpenBillReadOnly(BillKind kind, Tdm &dm, QWidget *parent, const QString &billCode);
