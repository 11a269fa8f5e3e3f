/*
 * Keeps a table of bill openers, keyed by the bill kind's number, that the stock screens fill at
 * start-up. Lookups prefer a registered opener and fall back to the built-in issue and receipt
 * editors. OpenBillReadOnly finds the opener, trims the bill number and turns database and
 * standard exceptions into error messages.
 */
#include "billviewers.h"

#include "documents/ui/tfrmshthbill.h"
#include "documents/ui/tfrmsxchbill.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QHash>

namespace {
QHash<int, BillViewer> &viewers()
{
    // A function-local static is built on its first call, so registrations made from other files'
    // start-up code never find the table unbuilt.
    static QHash<int, BillViewer> map;
    return map;
}

void viewSxch(BillKind kind, Tdm &dm, QWidget *parent, const QString &code)
{
    // Receipts open in TfrmSHTHBill; the other kind that FindBillViewer routes here, issue, opens
    // in TfrmSXCHBill.
    if (kind == BillReceipt) {
        TfrmSHTHBill editor(dm, parent);
        editor.ViewRecord(code);
    } else {
        TfrmSXCHBill editor(dm, parent);
        editor.ViewRecord(code);
    }
}
} // namespace

void RegisterBillViewer(BillKind kind, BillViewer viewer)
{
    viewers().insert(int(kind), std::move(viewer));
}

BillViewer FindBillViewer(BillKind kind)
{
    // value() gives an empty function for an unregistered kind, so a registered opener always wins
    // over the built-in fallback below.
    const BillViewer v = viewers().value(int(kind));
    if (v)
        return v;
    if (kind == BillIssue || kind == BillReceipt)
        return [kind](Tdm &dm, QWidget *parent, const QString &code) { viewSxch(kind, dm, parent, code); };
    return {};
}

void OpenBillReadOnly(BillKind kind, Tdm &dm, QWidget *parent, const QString &billCode)
{
    const BillViewer viewer = FindBillViewer(kind);
    if (!viewer) {
        ShowTip(QStringLiteral("该功能正在建设中。"), CaptionTip);
        return;
    }
    try {
        // The number is trimmed here, so openers never see surrounding blanks.
        viewer(dm, parent, billCode.trimmed());
    } catch (const DbError &e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message(), CaptionError);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}
