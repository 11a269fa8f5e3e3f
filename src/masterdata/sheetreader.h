#pragma once
// Reading spreadsheet files as tables for the import: .xlsx (zip + XML),
// .xls (Excel 97-2003, through libfreexl) and .csv (UTF-8 with or without
// BOM, UTF-16 with BOM, or GBK). A sheet is read as a table: its first used
// row gives the column names, every further row with a value is a record.
//
// Cell values arrive typed: QString for text, double for numbers, bool for
// booleans, QDate / QDateTime for cells formatted as dates, a null QVariant
// for an empty cell. A formula cell gives the value the spreadsheet program
// stored with it; a formula without a stored value, or whose value is an
// error, gives a SheetNoValue.
//
// Every failure is a SheetError whose message is the Chinese text to show.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

// A cell that holds no value to import: a formula saved without its result
// (programs that write workbooks without computing them, such as openpyxl or
// report generators) or one whose result is an error.
struct SheetNoValue {
    QString error; // the error the spreadsheet shows ("#DIV/0!"); empty: no result stored
    bool operator==(const SheetNoValue &o) const { return error == o.error; }
};
// Whether a cell value is a SheetNoValue.
bool IsSheetNoValue(const QVariant &v);

class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    const QString &message() const { return m_msg; }

private:
    QString m_msg;
};

// Limits of what the import reads. Larger sheets are refused with a message
// instead of filling the memory.
inline constexpr int SheetMaxRecords = 200000;
inline constexpr int SheetMaxColumns = 256;
inline constexpr int SheetMaxCellChars = 32767;
inline constexpr qint64 SheetMaxFileBytes = 256LL * 1024 * 1024;

struct SheetTable {
    QString name;
    // Column names from the first row; unnamed columns are "F1", "F2", ...
    // by position (as Excel's table drivers name them), repeated names get
    // a number so that every name is distinct.
    QStringList columns;
    // One list per record, as long as columns (missing cells null).
    QList<QVariantList> rows;
    // Sheet row number (1 = first row of the sheet) of each record.
    QList<int> sheetRows;
};

enum class SheetFormat { Xlsx, Xls, Csv };

// An opened workbook: its format, its sheets in workbook order, and what is
// needed to read one of them.
class Workbook {
public:
    // Reads the file and the names of its sheets. The format is recognised
    // by the content (zip, compound document), a name ending in .csv or .txt
    // is read as text. Throws SheetError.
    static Workbook open(const QString &path);
    // The same from bytes already in memory; fileName only gives the format
    // hint for text and the sheet name of a text file.
    static Workbook fromBytes(const QByteArray &bytes, const QString &fileName);

    SheetFormat format() const { return m_format; }
    const QStringList &sheetNames() const { return m_sheets; }
    // Reads one sheet (by name, as sheetNames gives it). Throws SheetError.
    SheetTable sheet(const QString &name) const;

private:
    SheetFormat m_format = SheetFormat::Csv;
    QString m_path;     // file of an .xls workbook (libfreexl reads files)
    QByteArray m_bytes; // content of .xlsx and .csv files
    QStringList m_sheets;
    QStringList m_sheetParts; // .xlsx: the part of each sheet
    bool m_date1904 = false;
    // .xls given as bytes: the temporary file they were written to.
    std::shared_ptr<class QTemporaryFile> m_temp;
};

// Text of a cell value as it is written into a text column: numbers without
// a needless ".0" or exponent (1001, 6901234567890, 7.5), dates "yyyy-MM-dd",
// date-times "yyyy-MM-dd hh:mm:ss", booleans "TRUE"/"FALSE"; a cell without
// a value shows its error or "（公式无结果）".
QString SheetCellText(const QVariant &v);
// Date of an Excel serial day number (1900 or 1904 date system); invalid
// outside the years 1900..9999.
QDateTime SheetSerialDateTime(double serial, bool date1904);

// Readers of the single formats (used by Workbook; separate for the fuzz
// tests). Each throws SheetError.
namespace sheetformats {
// .xlsx: sheet names and the parts holding them; the 1904 date system flag.
void XlsxSheets(const QByteArray &zip, QStringList *names, QStringList *parts, bool *date1904);
SheetTable XlsxSheet(const QByteArray &zip, const QString &part, bool date1904);
QStringList XlsSheets(const QString &path);
SheetTable XlsSheet(const QString &path, const QString &name);
// The results stored with the formula cells of one sheet of an .xls workbook
// (libfreexl skips formula cells), by sheet row and column from 0: a double,
// a QString, a bool, or a SheetNoValue for an error. Empty when the workbook
// holds none or cannot be read this way.
QHash<QPair<int, int>, QVariant> XlsFormulaResults(const QString &path, const QString &sheetName);
// Decoded text of a .csv file.
QString CsvText(const QByteArray &bytes);
SheetTable CsvSheet(const QString &text, const QString &name);
} // namespace sheetformats
