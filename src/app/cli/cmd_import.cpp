// kucunctl import products|partners|employees FILE: the spreadsheet import of
// the three list pages, for scripts. Without --map each target takes the
// sheet column titled like its label in the import dialog; value choices
// take the dialog's presets unless given.
#include "cli.h"

#include "masterdata/spreadsheetimport.h"

namespace {

// Printed for a missing file argument, an unknown kind, and any extra argument that is not a
// target=column pair.
const char *kUsage = "用法: kucunctl import products|partners|employees FILE [--sheet NAME] [--map 目标=列名 ...] "
                     "[--class ID] [--state 状态] [--sex 性别] [--dry-run]\n";

// The operator's name for OperMan (the built-in admin matches without
// regard to case); empty when there is none.
QString operatorName(Tdm &dm, const QString &code)
{
    const QString c = code.trimmed();
    QList<QVariantMap> r = dm.rows(QStringLiteral("SELECT UserName FROM ZlUserInfo WHERE UserCode=:sCode"),
                                   {{QStringLiteral(":sCode"), c}});
    // The lowercase lookup runs only when the exact code matched nobody and the code is "admin" in
    // some case.
    if (r.isEmpty() && c.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0)
        r = dm.rows(QStringLiteral("SELECT UserName FROM ZlUserInfo WHERE lower(UserCode)='admin'"));
    return r.isEmpty() ? QString() : r.first().value(QStringLiteral("username")).toString().trimmed();
}

// The target a --map names: its label in the dialog or its column.
const ImportTarget *targetNamed(ImportKind kind, const QString &name)
{
    // Only ColumnChoice targets can be named. The label must match exactly after trimming, while
    // the column name may differ in case.
    for (const ImportTarget &t : ImportTargets(kind)) {
        if (t.choice == ImportTarget::ColumnChoice
            && (t.label == name.trimmed() || t.column.compare(name.trimmed(), Qt::CaseInsensitive) == 0))
            return &t;
    }
    return nullptr;
}

// What to type instead of a choice box.
QString optionHint(const QString &choiceName)
{
    if (choiceName == QLatin1String("cbbSpClass"))
        return QStringLiteral("（用 --class 指定类别的ID）");
    if (choiceName == QLatin1String("cbbSex"))
        return QStringLiteral("（用 --sex 指定）");
    // Any choice box whose name ends in "State" is set through --state, matching the option chosen
    // for value targets in cmdImport.
    if (choiceName.endsWith(QLatin1String("State")))
        return QStringLiteral("（用 --state 指定）");
    return QStringLiteral("（用 --map 目标=列名 指定）");
}

int cmdImport(const CliContext &ctx)
{
    if (ctx.args.size() < 2) {
        err() << kUsage;
        return 2;
    }
    ImportKind kind;
    // The kind is matched after trimming and lowercasing, so "Products" is accepted.
    const QString what = ctx.args.at(0).trimmed().toLower();
    if (what == QLatin1String("products"))
        kind = ImportKind::Products;
    else if (what == QLatin1String("partners"))
        kind = ImportKind::Partners;
    else if (what == QLatin1String("employees"))
        kind = ImportKind::Employees;
    else {
        err() << kUsage;
        return 2;
    }
    // "--map a=b c=d": the pairs after the first arrive as arguments.
    QStringList maps = ctx.optionAll(QStringLiteral("map"));
    // With "--map 编码=A 名称=B", optionAll gives ["编码=A"] and "名称=B" arrives as argument 2. Every
    // argument from index 2 on must therefore contain '=', or the command stops with 2.
    for (int i = 2; i < ctx.args.size(); ++i) {
        if (!ctx.args.at(i).contains(QLatin1Char('='))) {
            err() << kUsage;
            return 2;
        }
        maps << ctx.args.at(i);
    }
    // These option checks run before the file is opened, so a misused option never reads the
    // workbook.
    if (ctx.has(QStringLiteral("class")) && kind != ImportKind::Products) {
        err() << "--class 只用于导入货品。\n";
        return 2;
    }
    if (ctx.has(QStringLiteral("sex")) && kind != ImportKind::Employees) {
        err() << "--sex 只用于导入职员。\n";
        return 2;
    }

    SheetTable table;
    try {
        const Workbook wb = Workbook::open(ctx.args.at(1));
        QString sheet = ctx.option(QStringLiteral("sheet"));
        // Without --sheet, the first sheet of the workbook is used.
        if (sheet.isEmpty())
            sheet = wb.sheetNames().first();
        table = wb.sheet(sheet);
    } catch (const SheetError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    if (table.columns.isEmpty()) {
        err() << QStringLiteral("工作表“%1”中没有数据，无法导入。").arg(table.name) << "\n";
        return 1;
    }

    // The default mapping comes from the sheet's column titles. Each --map then replaces the sheet
    // column of one target, and a later pair for the same target wins.
    ImportMapping mapping = DefaultImportMapping(kind, table.columns);
    for (const QString &m : maps) {
        const qsizetype eq = m.indexOf(QLatin1Char('='));
        // eq > 0 turns away a pair with an empty target name, such as "=A". Only the first '='
        // splits the pair, so a sheet column title may itself contain '='.
        const ImportTarget *t = eq > 0 ? targetNamed(kind, m.left(eq)) : nullptr;
        if (!t) {
            err() << QStringLiteral("--map %1：没有这个目标，目标写作对话框中的名称，如“%2=列名”。")
                         .arg(m, ImportTargets(kind).first().label)
                  << "\n";
            return 2;
        }
        mapping.columns.insert(t->column, m.mid(eq + 1).trimmed());
    }
    // SpClass takes --class, EmpSex takes --sex, and every other value-choice target takes
    // --state. A target whose option is absent keeps the value of the default mapping.
    for (const ImportTarget &t : ImportTargets(kind)) {
        if (t.choice != ImportTarget::ValueChoice)
            continue;
        QString option;
        if (t.column == QLatin1String("SpClass"))
            option = QStringLiteral("class");
        else if (t.column == QLatin1String("EmpSex"))
            option = QStringLiteral("sex");
        else
            option = QStringLiteral("state");
        if (ctx.has(option))
            mapping.values.insert(t.column, ctx.option(option).trimmed());
    }

    // The account set is opened only after the file and the mapping options have passed their
    // checks.
    auto dm = CliOpen(ctx);
    const QString name = operatorName(*dm, ctx.user);
    if (name.isEmpty()) {
        err() << "操作员不存在：" << ctx.user << "\n";
        return 1;
    }
    // CheckImportMapping, DryRunImport and RunImport all run with this operator set as the current
    // user.
    dm->vars().CurUserCode = ctx.user.trimmed();
    dm->vars().CurUserName = name;

    const ImportTexts &texts = ImportTextsOf(kind);
    QString choice;
    // When something is missing, it returns the message and fills choice with the name of the
    // choice box, which picks the hint shown after the message.
    const QString missing = CheckImportMapping(kind, table, mapping, dm.get(), &choice);
    if (!missing.isEmpty()) {
        err() << missing << optionHint(choice) << "\n";
        return 1;
    }

    if (ctx.has(QStringLiteral("dry-run"))) {
        const QList<ImportProblem> problems = DryRunImport(*dm, kind, table, mapping);
        out() << "行号\t值\t原因\n";
        for (const ImportProblem &p : problems)
            out() << p.sheetRow << "\t" << p.value << "\t" << p.label << p.reason << "\n";
        // Any problem found in the dry run gives exit code 1.
        return problems.isEmpty() ? 0 : 1;
    }

    const ImportResult r = RunImport(*dm, kind, table, mapping);
    switch (r.status) {
    case ImportResult::Done: out() << "导入行数\n" << r.stored << "\n"; return 0;
    case ImportResult::MissingChoice: err() << r.message << optionHint(r.choiceName) << "\n"; return 1;
    case ImportResult::Stopped: err() << r.message << "\n"; return 1;
    case ImportResult::Failed: break;
    }
    // Only Failed reaches this line; its message gets the kind's failure prefix.
    err() << texts.failurePrefix << r.message << "\n";
    return 1;
}

} // namespace

KUCUN_CLI_COMMAND_OPTS(import, "import", cmdImport,
                       "import KIND FILE     从EXCEL/CSV文件导入货品(products)、往来单位(partners)或职员(employees)",
                       "sheet map class state sex dry-run");
