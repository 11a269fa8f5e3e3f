#pragma once
// Printing bills and reports through the engine: the datasets of the bill
// kinds read from the account set, the report variables in their two
// categories, and one call that prepares an engine the way both printing
// screens and kucunctl do.
#include "reportengine.h"
#include "tbilltype.h"

#include <QDateTime>
#include <functional>

class Tdm;
struct RuntimeVars;

// Categories of the report output screen and of the delivery-note screen.
inline const QString CategoryReportSystem = QStringLiteral("禾序软件变量");
inline const QString CategoryReportCompany = QStringLiteral("企业信息");
inline const QString CategoryUser = QStringLiteral("用户变量");
inline const QString CategoryCompany = QStringLiteral("公司信息");

// Number of line rows a bill template fills up to (SumRow).
inline constexpr int BillSumRow = 10;

enum class ReportVariableSet { ReportOutput, DeliveryNote };

// What the report output screen passes besides the datasets: the reported
// period (null for bills) and the in/out type chosen on a report screen.
struct ReportPeriod {
    QDateTime beginDate;
    QDateTime endDate;
    QString inOutType;
};

// What a printed bill hands the engine: its header as the one row of "主表"
// and its lines as the rows of "从表", with the column names the bill
// templates use. The printing subsystem only prints it; the bill subsystem
// fills it from the bill as stored.
struct BillPrintData {
    TBillType type = btSXCH; // btSXCH issue, btSXTH receipt, btKCPD stocktake, btCKDB transfer
    QString billCode;
    ReportDataset master;
    ReportDataset detail;
};
// Reads a bill's print data when output is asked for; throws DbError.
using BillPrintSource = std::function<BillPrintData()>;

// Clears the variables and adds the two categories: SumRow, RecordCount
// (and for the report output screen qzBeginDate, qzEndDate, qzInOutType),
// then the company details.
void SetReportVariables(ReportVariables &vars, const RuntimeVars &rt, ReportVariableSet set, int recordCount,
                        const ReportPeriod &period = {});

// Loads the template file, registers SmallToBig, sets the variables, the
// number masks and the datasets, and prepares the report. False with
// engine.error() on failure.
bool PrepareBillReport(TReportEngine &engine, const QString &templatePath, const RuntimeVars &rt, ReportVariableSet set,
                       const ReportDataset &master, const ReportDataset &detail, const ReportPeriod &period = {});

// Names of the delivery-note templates registered in ZlReport, trimmed, in
// query order. Throws DbError.
QStringList DeliveryNoteTemplates(Tdm &dm);

// Renames a delivery-note template: the file under Reports/ first, then its
// ZlReport row; when the row cannot be changed the file is renamed back.
// Returns the message to show (empty on success or when nothing is to be
// done: a blank new name or the old name).
struct TemplateRenameOutcome {
    bool renamed = false;
    QString message; // shown with ShowTip, caption "友情提示"
};
TemplateRenameOutcome RenameDeliveryNoteTemplate(Tdm &dm, const QString &oldName, const QString &newName);

// Prints one bill to a PDF file through the same templates as the screens:
// an issue through the delivery-note template (the given one, else the
// first of ZlReport, else the issue template), a receipt, stocktake or
// transfer through the template of its kind (or the given one).
struct BillPdfResult {
    bool ok = false;
    QString error;
    QString templateName;
    int pages = 0;
};
BillPdfResult PrintBillToPdf(Tdm &dm, const BillPrintData &bill, const QString &pdfFile,
                             const QString &templateName = QString());
