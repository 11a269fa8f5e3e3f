/*
 * Sets up a report engine to print bills and reports, and manages the delivery-note templates
 * registered in ZlReport. PrepareBillReport fills a TReportEngine in a fixed order: the template
 * file, the SmallToBig function, the variables from SetReportVariables, the number masks and the
 * two datasets, with PrepareReport last, since it renders with all of them.
 * RenameDeliveryNoteTemplate keeps a template file and its ZlReport row in step, and renames the
 * file back when the row update fails. PrintBillToPdf picks a bill's template, runs the same
 * preparation and writes the PDF.
 */
#include "billreport.h"
#include "tbilltype.h"

#include "reporttemplates.h"

#include "foundation/settings.h"
#include "foundation/tdm.h"

#include <QSqlQuery>

void SetReportVariables(ReportVariables &vars, const RuntimeVars &rt, ReportVariableSet set, int recordCount,
                        const ReportPeriod &period)
{
    // The report output set uses the report-system and report-company categories and adds the
    // period variables. The delivery-note set uses the user and company categories and has no
    // period variables.
    const bool output = set == ReportVariableSet::ReportOutput;
    const QString first = output ? CategoryReportSystem : CategoryUser;
    const QString second = output ? CategoryReportCompany : CategoryCompany;
    vars.Clear();
    vars.AddCategory(first);
    // The engine pads the line area with numbered empty rows from RecordCount+1 to SumRow-1. For
    // example, 3 lines with SumRow 10 get rows 4 to 9.
    vars.AddVariable(first, QStringLiteral("SumRow"), BillSumRow);
    vars.AddVariable(first, QStringLiteral("RecordCount"), recordCount);
    if (output) {
        vars.AddVariable(first, QStringLiteral("qzBeginDate"), period.beginDate);
        vars.AddVariable(first, QStringLiteral("qzEndDate"), period.endDate);
        vars.AddVariable(first, QStringLiteral("qzInOutType"), period.inOutType);
    }
    vars.AddCategory(second);
    vars.AddVariable(second, QStringLiteral("CompanyName"), rt.CompanyName);
    vars.AddVariable(second, QStringLiteral("CompanyPhone"), rt.CompanyPhone);
    vars.AddVariable(second, QStringLiteral("CompanyFax"), rt.CompanyFax);
    vars.AddVariable(second, QStringLiteral("CompanyMan"), rt.CompanyMan);
    vars.AddVariable(second, QStringLiteral("CompanyEmail"), rt.CompanyEmail);
    vars.AddVariable(second, QStringLiteral("CompanyAddress"), rt.CompanyAddr);
}

bool PrepareBillReport(TReportEngine &engine, const QString &templatePath, const RuntimeVars &rt, ReportVariableSet set,
                       const ReportDataset &master, const ReportDataset &detail, const ReportPeriod &period)
{
    if (!engine.LoadFromFile(templatePath))
        return false;
    engine.AddSmallToBig();
    SetReportVariables(engine.Variables(), rt, set, detail.rowCount(), period);
    engine.SetNumberMasks(rt.PriceSet, rt.CountSet, rt.MoneySet);
    engine.SetDataset(MasterDatasetName, master);
    engine.SetDataset(DetailDatasetName, detail);
    // PrepareReport renders with everything set above, so it must come last. The {{#SmallToBig}}
    // sections in templates need the function registered before this call.
    return engine.PrepareReport();
}

QStringList DeliveryNoteTemplates(Tdm &dm)
{
    QStringList names;
    // In the order they were registered, on both engines (the server
    // returns an updated row last without an order).
    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM ZlReport ORDER BY ID"));
    while (q.next())
        names << q.value(QStringLiteral("ReportName")).toString().trimmed();
    return names;
}

TemplateRenameOutcome RenameDeliveryNoteTemplate(Tdm &dm, const QString &oldName, const QString &newName)
{
    TemplateRenameOutcome r;
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    // A blank new name, or one equal to the old name, returns with renamed false and an empty
    // message, so the caller shows nothing.
    if (to.isEmpty() || to == from)
        return r;
    const QString appPath = dm.vars().AppPath;
    // A built-in delivery note's name is free again once no registered
    // template carries it (renaming back to the name it came with); the
    // templates of the bill and report kinds are never taken over.
    bool builtinNameFree = false;
    // The database is asked only when the new name is a built-in template's. The name is free when
    // it is no bill kind's template (compared without regard to case) and no trimmed ZlReport name
    // equals it. A database error here ends the rename before any file is touched.
    if (BuiltinTemplateExists(to)) {
        bool kindTemplate = false;
        for (int t = 0; t < BillTypeCount; ++t)
            kindTemplate = kindTemplate || ReportTemplateName(TBillType(t)).compare(to, Qt::CaseInsensitive) == 0;
        try {
            builtinNameFree =
                !kindTemplate
                && !dm.exists(QStringLiteral("SELECT ReportName FROM ZlReport WHERE TRIM(ReportName)=:sName"),
                              {{QStringLiteral(":sName"), to}});
        } catch (const DbError &e) {
            r.message = QStringLiteral("错误：") + e.message();
            return r;
        }
    }
    // The file is renamed before the row. The returned mode is handed to UndoTemplateRename so
    // that exactly this rename can be reversed.
    const TemplateRename how = RenameTemplateFile(appPath, from, to, builtinNameFree);
    if (how == TemplateRename::None) {
        r.message = QStringLiteral("错误：请确认是否有重命名权限或文件是否存在。");
        return r;
    }
    try {
        DbTransaction t(dm);
        const int n = dm.execCount(QStringLiteral("UPDATE ZlReport SET ReportName=:sNew WHERE TRIM(ReportName)=:sName"),
                                   {{QStringLiteral(":sNew"), to}, {QStringLiteral(":sName"), from}});
        // If the trimmed old name matches no row, the code throws a DbError. The commit is then
        // skipped and the file rename is undone in the handler, as for any database failure.
        if (n < 1)
            throw DbError(QStringLiteral("报表记录不存在：") + from);
        t.commit();
    } catch (const DbError &e) {
        UndoTemplateRename(appPath, from, to, how);
        r.message = QStringLiteral("错误：") + e.message();
        return r;
    }
    r.renamed = true;
    return r;
}

BillPdfResult PrintBillToPdf(Tdm &dm, const BillPrintData &bill, const QString &pdfFile, const QString &templateName)
{
    BillPdfResult r;
    const TBillType type = bill.type;
    if (!IsBillKind(type)) {
        r.error = QStringLiteral("该报表类型不是单据：") + BillTypeName(type);
        return r;
    }
    ReportVariableSet set = ReportVariableSet::ReportOutput;
    QString name = templateName.trimmed();
    // An issue prints with the delivery-note variables. With no template given, it takes the first
    // registered delivery note, in ZlReport ID order, whose file resolves under the application
    // path.
    if (type == btSXCH) {
        set = ReportVariableSet::DeliveryNote;
        if (name.isEmpty()) {
            const QStringList notes = DeliveryNoteTemplates(dm);
            for (const QString &n : notes) {
                if (!ResolveTemplatePath(dm.vars().AppPath, n).isEmpty()) {
                    name = n;
                    break;
                }
            }
        }
    }
    // Every other kind, and an issue with no resolvable delivery note, falls back to the template
    // of its bill kind.
    if (name.isEmpty())
        name = ReportTemplateName(type);
    // The name is recorded before the path check, so the caller sees which template was tried even
    // when its file is missing.
    r.templateName = name;
    const QString path = ResolveTemplatePath(dm.vars().AppPath, name);
    if (path.isEmpty()) {
        r.error =
            QStringLiteral("报表文件不存在，请联系软件开发商。") + QStringLiteral("（") + name + QStringLiteral("）");
        return r;
    }
    // A bill with no master row is refused before an engine is built, because its header would
    // print from an empty object.
    if (bill.master.rowCount() == 0) {
        r.error = QStringLiteral("单据的仓库不存在，无法打印：") + bill.billCode;
        return r;
    }
    TReportEngine engine;
    // The short-circuit skips ExportPdf when preparation fails. Either failure leaves its text in
    // engine.error().
    if (!PrepareBillReport(engine, path, dm.vars(), set, bill.master, bill.detail) || !engine.ExportPdf(pdfFile)) {
        r.error = engine.error();
        return r;
    }
    r.pages = engine.pageCount();
    r.ok = true;
    return r;
}
