/*
 * Turns a SheetTable and a user's mapping into rows of the product, partner or employee table, and
 * writes each kind's template workbook. Fixed target lists give every kind its columns in the
 * order they are checked. CheckImportMapping validates the choices first. prepare then reads every
 * row through the mapping into typed values and collects every problem. RunImport stores the
 * prepared rows with one prepared INSERT inside a transaction, and only when prepare found no
 * problem. DryRunImport runs the same prepare without storing, so it reports the same problems
 * RunImport fails or stops on.
 */
#include "spreadsheetimport.h"

#include "foundation/money.h"
#include "foundation/pinyin.h"
#include "foundation/tdm.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <xlsxwriter.h>

#include <cmath>

namespace {

// Builds a target the user maps to a sheet column. maxLength 0 turns the length check off.
// trim=false keeps surrounding spaces, which the barcode, spec and unit columns use.
ImportTarget col(const char *label, const char *column, const char *choice, const QString &missing, int maxLength,
                 ImportTarget::Type type = ImportTarget::Text, bool trim = true)
{
    ImportTarget t;
    t.label = QString::fromUtf8(label);
    t.column = QString::fromLatin1(column);
    t.choiceName = QString::fromLatin1(choice);
    t.choice = ImportTarget::ColumnChoice;
    t.type = type;
    t.missingMessage = missing;
    t.maxLength = maxLength;
    t.trim = trim;
    return t;
}

// Marks a target whose cell must be non-blank in every row. prepare reports a blank one as
// EmptyCode when the target is first in its list and as EmptyName otherwise, so each list keeps
// its code first and its name second.
ImportTarget required(ImportTarget t)
{
    t.requiredCell = true;
    return t;
}

// Builds a target whose value the user picks from a fixed list instead of a sheet column, and that
// value goes into every imported row. An empty list, as for SpClass, gives no preset, so
// CheckImportMapping reports the choice as missing until one is made.
ImportTarget value(const char *label, const char *column, const char *choice, const QString &missing,
                   const QStringList &values, ImportTarget::Type type = ImportTarget::Text)
{
    ImportTarget t;
    t.label = QString::fromUtf8(label);
    t.column = QString::fromLatin1(column);
    t.choiceName = QString::fromLatin1(choice);
    t.choice = ImportTarget::ValueChoice;
    t.type = type;
    t.missingMessage = missing;
    t.values = values;
    return t;
}

// The first entry is the code column: codeColumn, the duplicate checks in prepare and the
// EmptyCode problem all take position 0 as the code.
const QList<ImportTarget> kProductTargets{
    required(col("货品编码", "SpCode", "cbbSpCode", QStringLiteral("请选择商品编码对应的EXCEL列。"), 50)),
    col("货品条码", "SpSn", "cbbSpSn", QStringLiteral("请选择商品条码对应的EXCEL列。"), 50, ImportTarget::Text, false),
    required(col("货品名称", "SpName", "cbbSpName", QStringLiteral("请选择商品名称对应的EXCEL列。"), 50)),
    col("规格型号", "SpKg", "cbbSpKg", QStringLiteral("请选择商品规格对应的EXCEL列。"), 50, ImportTarget::Text, false),
    value("所属类别", "SpClass", "cbbSpClass", QStringLiteral("请选择商品类别，如果没有商品类别请在商品资料中新增。"),
          {}, ImportTarget::Integer),
    col("计量单位", "SpDw", "cbbSpDw", QStringLiteral("请选择商品单位对应的EXCEL列。"), 255, ImportTarget::Text, false),
    col("出库单价", "SpOutPrice", "cbbSpOutPrice", QStringLiteral("请选择商品送货单价对应的EXCEL列。"), 0,
        ImportTarget::Price),
    col("入库单价", "SpPrice", "cbbPrice", QStringLiteral("请选择商品的入库价对应的EXCEL列。"), 0, ImportTarget::Price),
    col("备注", "SpNote", "cbbSpNote", QStringLiteral("请选择商品备注对应的EXCEL列。"), 255),
    value("使用状态", "SpState", "cbbSpState", QStringLiteral("请选择商品的使用状态。"),
          {QStringLiteral("启用"), QStringLiteral("停用")}),
};

// The optional columns carry an empty missing message, which lets CheckImportMapping accept them
// when no sheet column is chosen.
const QList<ImportTarget> kPartnerTargets{
    required(col("编码", "CusCode", "cbbCode", QStringLiteral("请选择编码对应的EXCEL列。"), 50)),
    required(col("名称", "CusName", "cbbName", QStringLiteral("请选择名称对应的EXCEL列。"), 50)),
    value("使用状态", "CusState", "cbbState", QStringLiteral("请选择使用状态。"),
          {QStringLiteral("启用"), QStringLiteral("停用")}),
    col("联系人", "CusMan", "cbbMan", QString(), 50),
    col("联系电话", "CusPhone", "cbbPhone", QString(), 50),
    col("联系地址", "CusAddr", "cbbAddr", QString(), 50),
    col("电子邮箱", "CusEmail", "cbbEmail", QString(), 50),
    col("传真", "CusFax", "cbbFax", QString(), 50),
    col("网址", "CusUrl", "cbbURL", QString(), 50),
    col("开户行", "CusBank", "cbbBank", QString(), 255),
    col("税号", "CusTaxNo", "cbbTax", QString(), 255),
    col("帐号", "CusAccNo", "cbbBankNo", QString(), 255),
    col("备注", "CusNote", "cbbNote", QString(), 50),
};

// EmpInDate is the only Date target in any list; its cells go through dateOf and have no length
// limit.
const QList<ImportTarget> kEmployeeTargets{
    required(col("工号", "EmpCode", "cbbCode", QStringLiteral("请选择工号对应的EXCEL列。"), 50)),
    required(col("姓名", "EmpName", "cbbName", QStringLiteral("请选择姓名对应的EXCEL列。"), 50)),
    value("姓别", "EmpSex", "cbbSex", QStringLiteral("请选择性别对应的EXCEL列。"),
          {QStringLiteral("男性"), QStringLiteral("女性"), QStringLiteral("未知")}),
    value("使用状态", "EmpState", "cbbState", QStringLiteral("请选择职员的在职状态。"),
          {QStringLiteral("在职"), QStringLiteral("离职")}),
    col("联系电话", "EmpPhone", "cbbPhone", QString(), 50),
    col("联系地址", "EmpAddr", "cbbAddr", QString(), 50),
    col("入职日期", "EmpInDate", "cbbDate", QString(), 0, ImportTarget::Date),
    col("备注", "EmpNote", "cbbNote", QString(), 50),
};

// The fields follow ImportTexts in order: caption, success, failure prefix, empty-code and
// empty-name warnings, help, template file name, and the table that prepare reads codes from and
// RunImport inserts into.
const ImportTexts kProductTexts{
    QStringLiteral("货品资料导入"),
    QStringLiteral("导入商品资料成功。"),
    QStringLiteral("导入商品资料失败："),
    QStringLiteral("EXCEL文件中的商品编码字段为空，不能导入。请填好EXCEL列。"),
    QStringLiteral("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。"),
    QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的商品文件，\r\n格式必须按照模版中的格式设置，请选择“打开导入"
                   "模板”按钮\r\n"
                   "查看模版，其中商品编码，商品名称，所属类别，使用状态为必填项。\r\n"
                   "请检查待导入的商品资料文件是否规范，商品编码具有唯一性，不能重复。"),
    QStringLiteral("商品资料模板.xlsx"),
    QStringLiteral("ZlSpInfo"),
};

const ImportTexts kPartnerTexts{
    QStringLiteral("EXCEL文件导入"),
    QStringLiteral("导入资料成功。"),
    QStringLiteral("导入资料失败："),
    QStringLiteral("EXCEL文件中的编码字段为空，不能导入。请填好EXCEL列。"),
    QStringLiteral("EXCEL文件中的名称字段为空，不能导入。请填好EXCEL列。"),
    QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的信息文件，\r\n格式必须按照模版中的格式设置，请选择“打开导入"
                   "模板”按钮\r\n"
                   "查看模版，其中单位编码，名称，所属类别，使用状态为必选项。\r\n"
                   "请检查待导入的资料文件是否规范，单位编码具有唯一性，不能重复。"),
    QStringLiteral("往来单位模板.xlsx"),
    QStringLiteral("ZlCustom"),
};

const ImportTexts kEmployeeTexts{
    QStringLiteral("职员信息EXCEL文件导入"),
    QStringLiteral("导入职员信息成功。"),
    QStringLiteral("导入职员信息失败："),
    QStringLiteral("EXCEL文件中的工号字段为空，不能导入。请填好EXCEL列。"),
    QStringLiteral("EXCEL文件中的姓名字段为空，不能导入。请填好EXCEL列。"),
    QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的商品文件，\r\n格式必须按照模版中的格式设置，请选择“打开导入"
                   "模板”按钮\r\n"
                   "查看模版，其中工号，姓名，性别，所属类别，使用状态为必填项。\r\n"
                   "请检查待导入的资料文件是否规范，工号具有唯一性，不能重复。"),
    QStringLiteral("职员模板.xlsx"),
    QStringLiteral("ZlEmployee"),
};

// Column of the code and of the name of a kind.
QString codeColumn(ImportKind kind)
{
    // Takes the first target's column, which in every list is the code.
    return ImportTargets(kind).at(0).column;
}

// Gives the column whose text becomes the pinyin IMCode. Any kind other than products or partners
// falls through to the employee name.
QString nameColumn(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Products: return QStringLiteral("SpName");
    case ImportKind::Partners: return QStringLiteral("CusName");
    case ImportKind::Employees: break;
    }
    return QStringLiteral("EmpName");
}

// Compares the trimmed choice with the sheet's column titles, ignoring case, and returns the first
// matching index. A blank choice or an unknown title gives -1, which prepare reads as "no source
// column".
int sheetColumnIndex(const SheetTable &table, const QString &name)
{
    if (name.trimmed().isEmpty())
        return -1;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (table.columns.at(i).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Only null values and zero-length texts count as empty. A text of spaces is not empty here, so
// callers that want it treated as empty trim it first.
bool isEmptyCell(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// A price: numbers as they are, text read as a decimal number. ok=false
// when the cell holds something else.
Money priceOf(const QVariant &v, bool *ok)
{
    *ok = true;
    // An empty cell is accepted as a zero amount, with ok left true.
    if (isEmptyCell(v))
        return Money();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Infinite values, NaN and magnitudes of 1e14 or more are refused. For example, 123.45 is
        // accepted, while 1e15 sets ok=false.
        if (!std::isfinite(d) || std::fabs(d) >= 1e14) {
            *ok = false;
            return Money();
        }
        return Money::fromDouble(d);
    }
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return Money();
        // Money::fromString sets ok itself; the same 1e14 bound is then applied to the parsed
        // amount.
        Money m = Money::fromString(t, ok);
        if (*ok && std::fabs(m.toDouble()) >= 1e14)
            *ok = false;
        return m;
    }
    // Any other cell type, such as a date or a bool, is refused as a price.
    default: *ok = false; return Money();
    }
}

// Reads a date from a date or date-time cell, a sheet serial number, or a text, and sets ok=false
// when none of these gives a valid date. A null cell falls to the default branch and fails, so
// callers handle empty cells before calling.
QDate dateOf(const QVariant &v, bool *ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::Double: {
        // Numbers are treated as sheet serial day counts. Serials below 1 are refused even when
        // they convert to a valid date-time.
        const QDateTime dt = SheetSerialDateTime(v.toDouble(), false);
        *ok = dt.isValid() && v.toDouble() >= 1;
        return dt.date();
    }
    case QMetaType::QString: {
        QString t = v.toString().trimmed();
        // Slashes and dots become dashes, and anything after the first space, such as a time, is
        // cut off. So "yyyy/M/d hh:mm" and "yyyy.M.d" both reach the yyyy-M-d format.
        t.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
        const qsizetype space = t.indexOf(QLatin1Char(' '));
        if (space > 0)
            t = t.left(space);
        for (const QString &f :
             {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy年M月d日"), QStringLiteral("yyyyMMdd")}) {
            const QDate d = QDate::fromString(t, f);
            // The three formats are tried in order, and a parsed year before 1900 is not accepted.
            // ok turns false only after all three fail.
            if (d.isValid() && d.year() >= 1900)
                return d;
        }
        *ok = false;
        return {};
    }
    default: *ok = false; return {};
    }
}

// A row ready to store: column -> value (texts and numbers; dates as QDate).
struct PreparedRow {
    // The 1-based sheet row, used in problem messages.
    int sheetRow = 0;
    // Keyed by target column. Empty texts and empty dates are null, prices are raw Money values
    // held as qlonglong, and SpClass is an int.
    QVariantMap values;
};

struct Prepared {
    QList<PreparedRow> rows;
    QList<ImportProblem> problems;
    // Counts the rows left out because the table's first cell is empty.
    int skipped = 0;
};

// Reads every row through the mapping, collecting the problems of each.
Prepared prepare(Tdm &dm, ImportKind kind, const SheetTable &table, const ImportMapping &mapping)
{
    Prepared p;
    const auto &targets = ImportTargets(kind);
    QList<int> sourceOf;
    // sourceOf runs parallel to targets. It holds the sheet column index of each column choice, or
    // -1 for value choices and for choices the sheet does not have.
    for (const ImportTarget &t : targets)
        sourceOf << (t.choice == ImportTarget::ColumnChoice ? sheetColumnIndex(table, mapping.columns.value(t.column))
                                                            : -1);

    // Codes stored already, without regard to case.
    QHash<QString, QString> existing;
    const QString code = codeColumn(kind);
    const QString tableName = ImportTextsOf(kind).table;
    // Each stored code is trimmed and keyed by its case-folded form, with its stored spelling as
    // the value. A sheet code "ab01" therefore meets a stored "AB01".
    QSqlQuery q = dm.exec(QStringLiteral("SELECT %1 FROM %2").arg(code, tableName));
    while (q.next()) {
        const QString c = q.value(0).toString().trimmed();
        existing.insert(c.toCaseFolded(), c);
    }
    // Ends the query before the row loop starts.
    q.finish();
    QHash<QString, int> seen; // folded code -> sheet row

    p.rows.reserve(table.rows.size());
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList &cells = table.rows.at(r);
        const int sheetRow = table.sheetRows.value(r);
        // The test looks at column 0 of the table, not at the mapped code column. A text counts as
        // empty only when it has no characters at all.
        if (cells.isEmpty() || isEmptyCell(cells.at(0))) {
            ++p.skipped;
            continue;
        }
        PreparedRow row;
        row.sheetRow = sheetRow;
        bool bad = false;
        // Records a problem for the current row and marks the row bad, which keeps it out of
        // p.rows. One row can collect several problems.
        auto problem = [&](ImportProblem::Kind k, const ImportTarget &t, const QString &val, const QString &why) {
            ImportProblem pr;
            pr.kind = k;
            pr.sheetRow = sheetRow;
            pr.label = t.label;
            pr.value = val;
            pr.reason = why;
            p.problems << pr;
            bad = true;
        };
        for (int i = 0; i < targets.size(); ++i) {
            const ImportTarget &t = targets.at(i);
            if (t.choice == ImportTarget::ValueChoice) {
                // Value choices ignore the sheet: the chosen value goes into every row, with
                // SpClass converted to its integer ID.
                const QString v = mapping.values.value(t.column);
                if (t.type == ImportTarget::Integer)
                    row.values.insert(t.column, v.toInt());
                else
                    row.values.insert(t.column, v);
                continue;
            }
            // QList::value gives a null QVariant when a short row has no cell at that index. An
            // unchosen optional column is null as well.
            const QVariant cell = sourceOf.at(i) >= 0 ? cells.value(sourceOf.at(i)) : QVariant();
            if (IsSheetNoValue(cell)) {
                // Never a silent 0 or an empty text for a formula whose
                // result the file does not hold.
                const QString error = cell.value<SheetNoValue>().error;
                // The message names the formula's error value when the file holds one; otherwise
                // it asks the user to resave the file.
                problem(ImportProblem::Other, t, QString(),
                        error.isEmpty()
                            ? QStringLiteral("列是公式，文件中没有保存它的计算结果（请用EXCEL或WPS打开后保存，再导入）")
                            : QStringLiteral("列是公式，计算结果是错误值“%1”").arg(error));
                continue;
            }
            if (t.type == ImportTarget::Price) {
                bool ok = true;
                const Money m = priceOf(cell, &ok);
                // An invalid price still gets a value inserted below, but the row is already
                // marked bad and is never stored.
                if (!ok)
                    problem(ImportProblem::Other, t, SheetCellText(cell), QStringLiteral("不是有效的数值"));
                row.values.insert(t.column, qlonglong(m.raw()));
                continue;
            }
            if (t.type == ImportTarget::Date) {
                // Empty and blank date cells store null, so the row keeps no date instead of
                // failing.
                if (isEmptyCell(cell) || (cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty())) {
                    row.values.insert(t.column, QVariant());
                    continue;
                }
                bool ok = true;
                const QDate d = dateOf(cell, &ok);
                if (!ok)
                    problem(ImportProblem::Other, t, SheetCellText(cell), QStringLiteral("不是有效的日期"));
                row.values.insert(t.column, d);
                continue;
            }
            // The trim flag follows the target, but the required check below trims in any case, so
            // a cell of spaces never passes as a code or a name.
            QString text = SheetCellText(cell);
            if (t.trim)
                text = text.trimmed();
            if (t.requiredCell && text.trimmed().isEmpty()) {
                // Position 0 is the code; any other required target is reported as a missing name.
                const bool isCode = i == 0;
                problem(isCode ? ImportProblem::EmptyCode : ImportProblem::EmptyName, t, text,
                        QStringLiteral("不能为空"));
                continue;
            }
            // Lengths count QString characters (UTF-16 units). The value shown in the problem is
            // cut to 30 characters plus an ellipsis. No continue follows, so a too-long code is
            // still checked for duplicates.
            if (t.maxLength > 0 && text.size() > t.maxLength) {
                problem(ImportProblem::Other, t, text.size() > 30 ? text.left(30) + QStringLiteral("…") : text,
                        QStringLiteral("超过 %1 个字符（有 %2 个）").arg(t.maxLength).arg(text.size()));
            }
            // Only the first row of a code is kept in seen, so every later repeat names that first
            // row. For example, "A1" in row 3 and "a1" in row 7 give row 7 a problem naming row 3.
            if (i == 0) {
                const QString folded = text.toCaseFolded();
                if (const auto it = seen.constFind(folded); it != seen.constEnd())
                    problem(ImportProblem::Other, t, text, QStringLiteral("与第%1行的编码重复").arg(it.value()));
                else
                    seen.insert(folded, sheetRow);
                // This check runs apart from the in-sheet one, so a code that is both repeated and
                // already stored yields two problems. When the stored spelling differs from the
                // sheet's only in case, the message shows the stored spelling.
                if (const auto it = existing.constFind(folded); it != existing.constEnd())
                    problem(ImportProblem::Other, t, text,
                            it.value() == text ? QStringLiteral("已存在")
                                               : QStringLiteral("已存在（已有编码“%1”）").arg(it.value()));
            }
            // Empty texts become null; RunImport later binds them as empty text or null depending
            // on the kind.
            row.values.insert(t.column, text.isEmpty() ? QVariant() : QVariant(text));
        }
        if (!bad)
            p.rows << row;
    }
    return p;
}

// Turns a null value into a variant typed as QString, so an unset text column is bound with a text
// type rather than an untyped null.
QVariant textValue(const QVariant &v)
{
    return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : v;
}

} // namespace

// Any kind other than products and partners gets the employee list.
const QList<ImportTarget> &ImportTargets(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Products: return kProductTargets;
    case ImportKind::Partners: return kPartnerTargets;
    case ImportKind::Employees: break;
    }
    return kEmployeeTargets;
}

// Uses the same fallback to employees as ImportTargets.
const ImportTexts &ImportTextsOf(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Products: return kProductTexts;
    case ImportKind::Partners: return kPartnerTexts;
    case ImportKind::Employees: break;
    }
    return kEmployeeTexts;
}

// Leaves the value part out when the problem has no value, as for a formula without a result.
QString ImportProblem::describe() const
{
    if (value.isEmpty())
        return QStringLiteral("第%1行“%2”%3。").arg(sheetRow).arg(label, reason);
    return QStringLiteral("第%1行“%2”列的值“%3”%4。").arg(sheetRow).arg(label, value, reason);
}

// A value choice without fixed values, such as SpClass, gets no preset. For a column choice the
// first matching sheet title wins, and it is stored as the sheet spells it, untrimmed.
ImportMapping DefaultImportMapping(ImportKind kind, const QStringList &sheetColumns)
{
    ImportMapping m;
    for (const ImportTarget &t : ImportTargets(kind)) {
        if (t.choice == ImportTarget::ValueChoice) {
            if (!t.values.isEmpty())
                m.values.insert(t.column, t.values.first());
            continue;
        }
        for (const QString &c : sheetColumns) {
            // Titles are trimmed and compared with the target's label, ignoring case.
            if (c.trimmed().compare(t.label, Qt::CaseInsensitive) == 0) {
                m.columns.insert(t.column, c);
                break;
            }
        }
    }
    return m;
}

// Stops at the first failing target in list order. When choiceName is given, it receives that
// target's box name.
QString CheckImportMapping(ImportKind kind, const SheetTable &table, const ImportMapping &mapping, Tdm *dm,
                           QString *choiceName)
{
    for (const ImportTarget &t : ImportTargets(kind)) {
        QString message;
        if (t.choice == ImportTarget::ColumnChoice) {
            const QString chosen = mapping.columns.value(t.column).trimmed();
            // An empty missing message marks an optional column, and leaving it unchosen is
            // accepted.
            if (chosen.isEmpty()) {
                if (!t.missingMessage.isEmpty())
                    message = t.missingMessage;
            } else if (sheetColumnIndex(table, chosen) < 0) {
                message = QStringLiteral("工作表中没有名为“%1”的列（%2）。").arg(chosen, t.label);
            }
        } else {
            const QString v = mapping.values.value(t.column).trimmed();
            if (v.isEmpty()) {
                message = t.missingMessage;
            } else if (!t.values.isEmpty() && !t.values.contains(v)) {
                message = QStringLiteral("“%1”只能是%2。").arg(t.label, t.values.join(QStringLiteral("、")));
            } else if (t.column == QLatin1String("SpClass")) {
                bool ok = false;
                const int id = v.toInt(&ok);
                if (!ok
                    || (dm
                        && !dm->exists(QStringLiteral("SELECT MainID FROM ZlSpClass WHERE MainID=:iID"),
                                       {{QStringLiteral(":iID"), id}})))
                    message = QStringLiteral("商品类别“%1”不存在，请选择已有的商品类别。").arg(v);
            }
        }
        if (!message.isEmpty()) {
            if (choiceName)
                *choiceName = t.choiceName;
            return message;
        }
    }
    return QString();
}

// Runs prepare outside any transaction and discards the prepared rows. The mapping itself is not
// checked here.
QList<ImportProblem> DryRunImport(Tdm &dm, ImportKind kind, const SheetTable &table, const ImportMapping &mapping)
{
    return prepare(dm, kind, table, mapping).problems;
}

ImportResult RunImport(Tdm &dm, ImportKind kind, const SheetTable &table, const ImportMapping &mapping,
                       const std::function<void(int, int)> &progress)
{
    ImportResult res;
    const ImportTexts &texts = ImportTextsOf(kind);
    // dm is passed, so the category ID is checked against the database before any row is read.
    res.message = CheckImportMapping(kind, table, mapping, &dm, &res.choiceName);
    if (!res.message.isEmpty()) {
        res.status = ImportResult::MissingChoice;
        return res;
    }
    // The box name matters only for MissingChoice.
    res.choiceName.clear();
    try {
        // prepare runs inside the transaction, so the code lookup and the inserts work within the
        // same transaction. Commit is reached only after every row has been inserted.
        DbTransaction tr(dm);
        const Prepared p = prepare(dm, kind, table, mapping);
        res.problems = p.problems;
        res.skipped = p.skipped;
        if (!p.problems.isEmpty()) {
            const ImportProblem &first = p.problems.first();
            // Only the first problem decides the status. An empty code or name stops the import
            // with the kind's warning, even if other problems follow. Any other first problem
            // fails it with that problem described, plus the total count when there are more.
            if (first.kind == ImportProblem::EmptyCode || first.kind == ImportProblem::EmptyName) {
                res.status = ImportResult::Stopped;
                res.message = first.kind == ImportProblem::EmptyCode ? texts.emptyCode : texts.emptyName;
            } else {
                res.status = ImportResult::Failed;
                res.message = first.describe();
                if (p.problems.size() > 1)
                    res.message += QStringLiteral("（共有 %1 处问题，请先预检。）").arg(p.problems.size());
            }
            return res;
        }
        // Reached when every row was skipped for an empty first cell.
        if (p.rows.isEmpty()) {
            res.status = ImportResult::Failed;
            res.message = QStringLiteral("工作表“%1”中没有可导入的数据行。").arg(table.name);
            return res;
        }

        // Every row of a kind binds the same columns, so one prepared
        // statement serves them all.
        const SqlDialect &d = dm.dialect();
        // Both date columns get this same time, with the current millisecond count taken off.
        const QDateTime now = QDateTime::currentDateTime().addMSecs(-QDateTime::currentDateTime().time().msec());
        // QVariantMap is sorted by key, so keys() below and the bind loop over cbegin()..cend()
        // walk the constants in the same order, and each constant lines up with its mark.
        QVariantMap constants;
        constants.insert(QStringLiteral("InputDate"), d.dateTimeValue(now));
        constants.insert(QStringLiteral("LastModDate"), d.dateTimeValue(now));
        constants.insert(QStringLiteral("OperMan"), dm.vars().CurUserName);
        if (kind == ImportKind::Partners) {
            constants.insert(QStringLiteral("CusType"), QStringLiteral("我的客户"));
            constants.insert(QStringLiteral("YsMoney"), d.moneyValue(Money()));
            constants.insert(QStringLiteral("YfMoney"), d.moneyValue(Money()));
        }
        if (kind == ImportKind::Products)
            constants.insert(QStringLiteral("SpCount"), d.moneyValue(Money()));
        QStringList columns;
        for (const ImportTarget &t : ImportTargets(kind))
            columns << t.column;
        // The pinyin code of the name, as the editors fill it, so that a
        // pinyin search finds imported records at once.
        columns << QStringLiteral("IMCode");
        // The column order is targets, then IMCode, then constants. The bind loop follows exactly
        // this order, so a column added here needs its bind at the same position.
        columns << constants.keys();
        QStringList marks;
        // Marks are numbered :p0 upward, one per column. For example, the ten product targets take
        // :p0 to :p9, IMCode takes :p10, and the four sorted constants take :p11 to :p14.
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral(":p%1").arg(i);
        SqlStatement ins =
            dm.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(texts.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        const int total = int(p.rows.size());
        // Partners and employees store an empty text for what the sheet
        // leaves empty; products leave optional columns unset.
        const bool emptyAsText = kind != ImportKind::Products;
        for (int r = 0; r < total; ++r) {
            const PreparedRow &row = p.rows.at(r);
            int i = 0;
            for (const ImportTarget &t : ImportTargets(kind)) {
                const QVariant v = row.values.value(t.column);
                QVariant bound;
                switch (t.type) {
                // Prices are rebuilt from their raw form and bound in the dialect's money form.
                case ImportTarget::Price: bound = d.moneyValue(Money::fromRaw(v.toLongLong())); break;
                case ImportTarget::Date:
                    // An empty date is bound as a null of the type the dialect uses for dates, so
                    // the bound value still carries the column's type.
                    bound = v.isNull() ? QVariant(d.dateValue(QDate()).metaType()) : d.dateValue(v.toDate());
                    break;
                case ImportTarget::Integer: bound = v.toInt(); break;
                case ImportTarget::Text:
                    // For partners and employees a null text becomes an empty string; for products
                    // it is bound as a null QString.
                    bound = v.isNull() && emptyAsText ? QVariant(QString(QLatin1String(""))) : textValue(v);
                    break;
                }
                ins.bind(marks.at(i++), bound);
            }
            // IMCode is computed from the trimmed name of the row.
            ins.bind(marks.at(i++), GetPYCode(row.values.value(nameColumn(kind)).toString().trimmed()));
            for (auto it = constants.cbegin(); it != constants.cend(); ++it)
                ins.bind(marks.at(i++), it.value());
            ins.run();
            // Reports after the first row, after every 500th row and after the last. For 1200
            // rows, progress gets 1, 501, 1001 and 1200.
            if (progress && (r % 500 == 0 || r + 1 == total))
                progress(r + 1, total);
        }
        ins.finish();
        tr.commit();
        res.status = ImportResult::Done;
        res.stored = total;
        res.message.clear();
    } catch (const DbError &e) {
        res.status = ImportResult::Failed;
        res.message = e.message();
    }
    return res;
}

// An existing template is returned as it is, even if its columns differ from the current targets.
// A new one is written only when the file is missing.
QString EnsureImportTemplate(const QString &appPath, ImportKind kind)
{
    const QString dir = QDir(appPath).filePath(QStringLiteral("Excel"));
    const QString path = QDir(dir).filePath(ImportTextsOf(kind).templateName);
    if (QFile::exists(path))
        return path;
    if (!QDir().mkpath(dir))
        throw SheetError(QStringLiteral("无法建立模板文件夹“%1”。").arg(dir));
    // The path is encoded for the file system because libxlsxwriter takes a narrow file name.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb)
        throw SheetError(QStringLiteral("无法写入导入模板“%1”。").arg(path));
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *head = workbook_add_format(wb);
    format_set_bold(head);
    // Codes, barcodes and phone numbers are text: typed into the template
    // they keep their leading zeros.
    lxw_format *text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    // Only column choices get a title, since value choices have no sheet column. c counts the
    // titles written, so the columns stay adjacent.
    int c = 0;
    for (const ImportTarget &t : ImportTargets(kind)) {
        if (t.choice != ImportTarget::ColumnChoice)
            continue;
        const QByteArray label = t.label.toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), label.constData(), head);
        // Date columns use yyyy-mm-dd, price columns keep the default format, and every other
        // column is text. Text columns are 16 wide and the rest 12.
        lxw_format *f = t.type == ImportTarget::Date ? date : t.type == ImportTarget::Price ? nullptr : text;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), t.type == ImportTarget::Text ? 16 : 12, f);
        ++c;
    }
    // libxlsxwriter writes the file on close; if the close fails, whatever may have been left on
    // disk is removed before throwing.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        QFile::remove(path);
        throw SheetError(QStringLiteral("无法写入导入模板“%1”。").arg(path));
    }
    return path;
}
