#pragma once
// The kinds of printed output: every bill kind and report kind that asks
// for a printout names one of these, and the kind picks the template.
#include <QString>

enum TBillType {
    btSXCH,
    btNotGet,
    btSXDetail,
    btDayReport,
    btMonthReport,
    btYearReport,
    btYsSum,
    btYfSum,
    btKhSum,
    btEmpSum,
    btSpSum,
    btSXTH,
    btSTDetail,
    btSXSK,
    btViewStock,
    btInOutReport,
    btKCPD,
    btCKDB,
    btCKDBDetail,
    btPDDetail,
};

inline constexpr int BillTypeCount = int(btPDDetail) + 1;

// Template name of a kind (file Reports/<name>.html); every kind has one.
QString ReportTemplateName(TBillType type);

// Kinds that print one stored bill, its header and lines (issues,
// receipts, stocktakes, transfers); the others print a dataset the calling
// report screen has filled.
bool IsBillKind(TBillType type);

// "btSXCH" and so on, for messages and the command line.
QString BillTypeName(TBillType type);
