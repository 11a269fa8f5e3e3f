/*
 * Opens the modal master-data pickers for other screens and turns each picker's final state into a
 * plain result: product codes, a partner text or an employee name. Both product pickers end in
 * productResult. PickProductsFrom fills the picker's grid from the caller's statement before
 * showing it.
 */
#include "pickers.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "tfrmselectsp.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"

namespace {
// An empty current code counts as a cancel, so even in multi mode the selection list is not read
// and the result is empty.
QStringList productResult(const TfrmSelectSp &picker, bool multi)
{
    if (picker.GetSpCode().isEmpty())
        return {};
    return multi ? picker.GetSelectedCodes() : QStringList{picker.GetSpCode()};
}
} // namespace

QStringList PickProducts(Tdm &dm, QWidget *parent, int warehouseId, bool multi)
{
    TfrmSelectSp picker(dm, parent);
    picker.FCKID = warehouseId;
    picker.ShowSpInfo();
    return productResult(picker, multi);
}

QStringList PickProductsFrom(Tdm &dm, QWidget *parent, const QString &sql, const SqlParams &params, int warehouseId,
                             bool multi)
{
    TfrmSelectSp picker(dm, parent);
    picker.FCKID = warehouseId;
    try {
        picker.dataSet()->open(dm, sql, params);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return {};
    }
    picker.bIsSnScan = true;
    picker.ShowSpInfo();
    return productResult(picker, multi);
}

QString PickPartner(Tdm &dm, QWidget *parent)
{
    TfrmSelectCustom picker(dm, parent);
    picker.ShowModal();
    return picker.GetCusCode();
}

QString PickEmployee(Tdm &dm, QWidget *parent)
{
    TfrmSelectEmp picker(dm, parent);
    picker.ShowModal();
    return picker.GetEmpCode();
}
