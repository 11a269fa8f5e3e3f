#pragma once
// Import of products, partners and employees from a sheet: the targets and
// their choices, the dry run ("预检") that lists every row that would fail,
// and the import itself, which stores every row in one transaction or none.
// No widgets: the three import dialogs and `kucunctl import` call these.
#include "sheetreader.h"

#include <QHash>
#include <functional>
#include <QList>
#include <QString>

class Tdm;

enum class ImportKind { Products, Partners, Employees };

// One target of the mapping.
struct ImportTarget {
    enum Choice { ColumnChoice, ValueChoice };
    enum Type { Text, Price, Date, Integer };
    QString label;      // "货品编码"
    QString column;     // "SpCode"
    QString choiceName; // "cbbSpCode"
    Choice choice = ColumnChoice;
    Type type = Text;
    QString missingMessage;    // shown when the choice is not made; empty: optional
    bool requiredCell = false; // every imported row must have a value (code, name)
    bool trim = true;
    int maxLength = 0;  // characters the column holds; 0: no limit
    QStringList values; // a value choice's fixed values (the first is the preset)
};

// Texts of a kind.
struct ImportTexts {
    QString caption; // of the dialog
    QString success;
    QString failurePrefix;
    QString emptyCode; // the code cell of a row is empty
    QString emptyName;
    QString help;
    QString templateName; // file name under AppPath/Excel/
    QString table;
};

// Targets in the order the choices are checked.
const QList<ImportTarget> &ImportTargets(ImportKind kind);
const ImportTexts &ImportTextsOf(ImportKind kind);

struct ImportMapping {
    // target column ("SpCode") -> sheet column name; absent or empty: no choice
    QHash<QString, QString> columns;
    // target column of a value choice ("SpState") -> the value ("启用"; for
    // SpClass the category ID as text)
    QHash<QString, QString> values;
};

// The mapping a sheet gives without choices: each column target takes the
// sheet column titled like its label, each value choice its preset.
ImportMapping DefaultImportMapping(ImportKind kind, const QStringList &sheetColumns);

// The first choice that is missing or holds something else than it offers:
// its message, and (in *choiceName) the name of its box. Empty when all are
// made. Categories are checked against the account set when dm is given.
QString CheckImportMapping(ImportKind kind, const SheetTable &table, const ImportMapping &mapping, Tdm *dm = nullptr,
                           QString *choiceName = nullptr);

struct ImportProblem {
    enum Kind { EmptyCode, EmptyName, Other };
    Kind kind = Other;
    int sheetRow = 0;
    QString label;  // the target's label
    QString value;  // the offending cell's text
    QString reason; // e.g. "不是有效的数值"
    // "第5行“出库单价”列的值“abc”不是有效的数值。"
    QString describe() const;
};

// Every row that would fail, in sheet order: missing code or name, a code
// repeated within the sheet or already in the table (whatever its case), a
// value that is not a number or date, text longer than its column. The
// mapping must be complete (CheckImportMapping). Throws DbError.
QList<ImportProblem> DryRunImport(Tdm &dm, ImportKind kind, const SheetTable &table, const ImportMapping &mapping);

struct ImportResult {
    enum Status { Done, MissingChoice, Stopped, Failed };
    Status status = Failed;
    // MissingChoice and Stopped: the message to warn with; Failed: the text
    // after the kind's failure prefix.
    QString message;
    QString choiceName; // MissingChoice: the box to drop down
    int stored = 0;     // Done: rows stored
    int skipped = 0;    // rows left out because their first column is empty
    QList<ImportProblem> problems;
};

// Checks the choices, runs the dry run and, when it is clean, stores every
// row in one transaction. A row with an empty code or name stops the import
// (its message), any other problem or a database failure fails it; in both
// cases nothing is stored. progress (may be empty) gets rows done / total.
ImportResult RunImport(Tdm &dm, ImportKind kind, const SheetTable &table, const ImportMapping &mapping,
                       const std::function<void(int, int)> &progress = {});

// The template workbook of a kind: AppPath + "Excel/" + its name (.xlsx). It
// is written (titles of the targets in the first row) when missing. Returns
// the path; throws SheetError when it cannot be written.
QString EnsureImportTemplate(const QString &appPath, ImportKind kind);
