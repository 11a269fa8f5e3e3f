#pragma once
// The statements of the report centre: period statistics, detail reports,
// grouped statistics and the two receivables reports. Every value a user
// chose (dates, partner, handler, product, category, warehouse, state) is a
// bound parameter; the forms that differ between the engines (date text,
// year and month, booleans) come from the dialect. The screens, kucunctl
// and the benchmarks all run these same statements.
#include "foundation/tdm.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

enum class ReportId {
    Daily,
    Monthly,
    Yearly,
    IssueDetail,
    ReceiptDetail,
    StocktakeDetail,
    TransferDetail,
    ByPartner,
    ByHandler,
    ByProduct,
    Receivables,
    Statement,
};

// How a column's values are shown: the masks of FloatSet (CountSet,
// PriceSet, MoneySet), a check mark for the approval flag.
enum class ReportFormat { Plain, Quantity, Price, Money, Check };

struct ReportColumn {
    QString field;
    QString title;
    ReportFormat format = ReportFormat::Plain;
    bool visible = true;
};

enum class BillStateFilter { All, Approved, Draft };

// The filters of every report; a report uses the ones its screen offers
// and ignores the others. Empty texts and negative ids add no condition.
struct ReportCriteria {
    QDate from;
    QDate to;
    int billType = 1; // statistics: 1 issue bills, 2 receipt bills
    QString unitCode; // partner code (the part before ")")
    // The partner box was filled: compare even an empty code (a text
    // without ")" then finds no bill of a partner).
    bool unitGiven = false;
    QString man; // handler name
    QString spCode;
    QString spName;
    QString spKg;
    QString inOutType;
    int classId = -1; // product category (that category only)
    int warehouseId = -1;
    BillStateFilter state = BillStateFilter::All;
};

struct ReportQuery {
    QString sql;
    SqlParams params;
};

struct ReportInfo {
    ReportId id;
    QString cliName;             // kucunctl report NAME
    QString caption;             // the screen's caption
    QString className;           // the screen's class, also its layout name
    QString errorText;           // shown before the database's text when a build fails
    QList<ReportColumn> columns; // grid columns in grid order
    QString footer;              // titles of the columns summed in the footer
    bool hasKind;                // counts issue or receipt bills (BillType)
    BillStateFilter defaultState;
};

const ReportInfo &GetReportInfo(ReportId id);
QList<ReportId> AllReports();
// The report of a kucunctl name; false when there is none.
bool ReportByCliName(const QString &name, ReportId *id);

// The statement of a report for the criteria.
ReportQuery BuildReportQuery(const SqlDialect &d, ReportId id, const ReportCriteria &c);

// Runs the report and returns its rows as the grid shows them: one list
// per row with the values of the report's columns in grid order (hidden
// ones included). Throws DbError.
QList<QVariantList> RunReport(Tdm &dm, ReportId id, const ReportCriteria &c);

// The condition "column >= :dBegin AND column < :dEnd" for the days from..to,
// with the parameters appended. A whole last day is included whether the
// engine stores the date alone or a date and time.
QString PeriodCondition(const SqlDialect &d, const QString &column, const QDate &from, const QDate &to,
                        SqlParams &params);

// --- drill-down ---------------------------------------------------------------------------------
// The detail report that lists the lines behind a row of a statistic, and
// its criteria: the statistic's period narrowed to the row's day, month or
// year, the statistic's filters and the row's group. row: the row's values
// keyed by field name in lower case. False for a report without drill-down.
bool DrillDown(ReportId statistic, const ReportCriteria &statCriteria, const QVariantMap &row, ReportId *detail,
               ReportCriteria *detailCriteria);

// Every warehouse as "ID)CKName", for the warehouse filters.
QStringList WarehouseChoices(Tdm &dm);
