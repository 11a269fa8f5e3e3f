/*
 * Builds the shared left panel of the two movement reports (product filters, warehouse filter,
 * current-month period) and turns its state into an InOutFilter; ColumnsOf gives each report its
 * columns.
 */
#include "tfrminoutbase.h"

#include <QDate>

// Each title serves as both field name and column title; a title in qty gets the quantity format,
// otherwise one in money gets the money format, otherwise plain. For example, with qty {库存变动} and
// money empty, only 库存变动 gets a mask.
QList<ReportColumn> TfrmInOutBase::ColumnsOf(const QStringList &titles, const QStringList &qty,
                                             const QStringList &money)
{
    QList<ReportColumn> cols;
    for (const QString &t : titles) {
        ReportColumn c;
        c.field = t;
        c.title = t;
        c.format = qty.contains(t)     ? ReportFormat::Quantity
                   : money.contains(t) ? ReportFormat::Money
                                       : ReportFormat::Plain;
        cols << c;
    }
    return cols;
}

TfrmInOutBase::TfrmInOutBase(Tdm &dm, ScreenHost *host, const QString &productWord, const QString &warehouseLabel,
                             QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, host, parent)
{
    cbbSpCode = addProductFilter(FilterRole::ProductCode, "chkSpCode", productWord + QStringLiteral("编码"),
                                 "cbbSpCode", &chkSpCode);
    cbbSpName = addProductFilter(FilterRole::ProductName, "chkSpName", productWord + QStringLiteral("名称"),
                                 "cbbSpName", &chkSpName);
    cbbSpKg = addProductFilter(FilterRole::ProductSpec, "chkSpKg", QStringLiteral("规格型号"), "cbbSpKg", &chkSpKg);
    cbbCK = addWarehouseFilter(warehouseLabel, &chkCK);
    const QDate today = QDate::currentDate();
    // The default period runs from the first to the last day of the current month; in a 30-day
    // month that is day 1 to day 30.
    setPeriod(QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth()));
}

InOutFilter TfrmInOutBase::Filter() const
{
    const ReportCriteria c = PanelCriteria();
    InOutFilter f;
    f.from = c.from;
    f.to = c.to;
    f.code = c.spCode;
    f.name = c.spName;
    f.kg = c.spKg;
    // A box text without a usable ID finds no warehouse.
    f.warehouse = c.warehouseId == UnusableFilterId ? 0 : c.warehouseId;
    return f;
}
