/*
 * Gives each TBillType its template name, whether it prints a single bill, and its enumerator name
 * as text.
 */
#include "tbilltype.h"

QString ReportTemplateName(TBillType type)
{
    switch (type) {
    case btSXCH: return QStringLiteral("销售出货");
    case btNotGet: return QStringLiteral("应收账款对单");
    case btSXDetail: return QStringLiteral("销售出货明细");
    case btDayReport: return QStringLiteral("日销售报表");
    case btMonthReport: return QStringLiteral("月度销售报表");
    case btYearReport: return QStringLiteral("年终销售报表");
    case btYsSum: return QStringLiteral("应收总帐");
    case btYfSum: return QStringLiteral("应付总帐");
    case btKhSum: return QStringLiteral("客户统计");
    case btEmpSum: return QStringLiteral("经手人统计");
    case btSpSum: return QStringLiteral("货品统计");
    case btSXTH: return QStringLiteral("退货单");
    case btSTDetail: return QStringLiteral("销售退货明细");
    case btSXSK: return QStringLiteral("收款单");
    case btViewStock: return QStringLiteral("库存报表");
    case btInOutReport: return QStringLiteral("出入库明细");
    case btKCPD: return QStringLiteral("库存盘点");
    case btCKDB: return QStringLiteral("调拨单");
    case btCKDBDetail: return QStringLiteral("调拨明细");
    case btPDDetail: return QStringLiteral("盘点明细");
    }
    // Reached only for a value outside the enum, which yields an empty name.
    return QString();
}

bool IsBillKind(TBillType type)
{
    // The kinds are listed explicitly, so a new bill kind must be added here to print as a bill.
    return type == btSXCH || type == btSXTH || type == btKCPD || type == btCKDB;
}

QString BillTypeName(TBillType type)
{
    // Indexed by the enum's numeric value, so entries must stay in the enum's order and number
    // BillTypeCount.
    static const char *const names[] = {
        "btSXCH",      "btNotGet",      "btSXDetail", "btDayReport", "btMonthReport", "btYearReport", "btYsSum",
        "btYfSum",     "btKhSum",       "btEmpSum",   "btSpSum",     "btSXTH",        "btSTDetail",   "btSXSK",
        "btViewStock", "btInOutReport", "btKCPD",     "btCKDB",      "btCKDBDetail",  "btPDDetail",
    };
    const int i = int(type);
    // The range check makes an integer cast outside 0..BillTypeCount-1 yield an empty string
    // instead of reading past the array.
    return i >= 0 && i < BillTypeCount ? QString::fromLatin1(names[i]) : QString();
}
