/*
 * Turns spreadsheet files into SheetTables. Workbook picks the format from the file's leading
 * bytes, keeps what a later sheet() call needs (bytes, a path or a temporary file), and dispatches
 * to the per-format readers. CsvSheet feeds cells into a SheetTableBuilder in the order beginRow,
 * cell..., endRow, then finish. The builder enforces the size limits, takes the first row with a
 * value as the header and drops leading empty columns. SheetCellText and SheetSerialDateTime
 * convert single cell values for callers.
 */
#include "sheetreader.h"
#include "sheettable.h"

#include "foundation/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cmath>

// --- building tables -----------------------------------------------------------

SheetTableBuilder::SheetTableBuilder(const QString &sheetName)
{
    m_table.name = sheetName;
}

QString SheetTableBuilder::columnLetters(int column)
{
    QString s;
    // Bijective base 26 from a 0-based column: 0 gives "A", 25 "Z", 26 "AA" (c=27 yields 'A', then
    // c=1 yields 'A'), 701 "ZZ".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

void SheetTableBuilder::beginRow(int sheetRow)
{
    // Row state resets here, so endRow need not clear the row after taking the header.
    m_rowNumber = sheetRow;
    m_row.clear();
    m_rowHasValue = false;
}

void SheetTableBuilder::cell(int column, const QVariant &value)
{
    // Nulls and empty strings return before any check: they neither mark the row as having a value
    // nor widen it, and an empty cell past the column limit is no error.
    if (value.isNull())
        return;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty())
            return;
        // Only text is length-checked; the message gives the column as letters.
        if (text.size() > SheetMaxCellChars)
            throw SheetError(QStringLiteral("工作表“%1”第%2行%3列的内容超过 %4 个字符，无法导入。")
                                 .arg(m_table.name)
                                 .arg(m_rowNumber)
                                 .arg(columnLetters(column))
                                 .arg(SheetMaxCellChars));
    }
    if (column < 0 || column >= SheetMaxColumns)
        throw SheetError(QStringLiteral("工作表“%1”第%2行在第 %3 列之后还有内容，最多只能导入 %3 列。")
                             .arg(m_table.name)
                             .arg(m_rowNumber)
                             .arg(SheetMaxColumns));
    if (m_row.size() <= column)
        m_row.resize(column + 1);
    m_row[column] = value;
    m_rowHasValue = true;
    // The smallest column with content, across header and records, later decides how many leading
    // columns finish drops.
    m_firstColumn = m_firstColumn < 0 ? column : std::min(m_firstColumn, column);
}

void SheetTableBuilder::endRow()
{
    // Rows without a value are dropped, but the caller's row numbers still advance, so sheetRows
    // keep the sheet's numbering.
    if (!m_rowHasValue)
        return;
    if (!m_haveHeader) {
        // The first row with a value becomes the header and is never a record.
        m_header = m_row;
        m_haveHeader = true;
        m_width = int(m_row.size());
        return;
    }
    // The count is checked before appending, so at most SheetMaxRecords records are kept.
    if (m_table.rows.size() >= SheetMaxRecords)
        throw SheetError(QStringLiteral("工作表“%1”的数据超过 %2 行，请把数据分成几个文件分别导入。")
                             .arg(m_table.name)
                             .arg(SheetMaxRecords));
    // The width grows to the longest row, so a record wider than the header gets generated column
    // names.
    m_width = std::max(m_width, int(m_row.size()));
    m_table.rows.append(m_row);
    m_table.sheetRows.append(m_rowNumber);
    m_row.clear();
}

SheetTable SheetTableBuilder::finish()
{
    // Without a header the table has no columns and no rows, only its name.
    if (!m_haveHeader)
        return m_table;
    // The table starts at the first column that holds anything, as the used
    // range of the sheet does: a sheet laid out from column B has B first.
    if (m_firstColumn > 0) {
        // Content starting in column B gives m_firstColumn 1: index 0 goes from the header and
        // each record, and the width shrinks by one.
        m_header.remove(0, std::min<qsizetype>(m_firstColumn, m_header.size()));
        for (QVariantList &row : m_table.rows)
            row.remove(0, std::min<qsizetype>(m_firstColumn, row.size()));
        m_width -= m_firstColumn;
    }
    QSet<QString> used;
    for (int c = 0; c < m_width; ++c) {
        // A blank or missing header cell becomes "F" plus its 1-based position after the trim.
        QString name = c < m_header.size() ? SheetCellText(m_header[c]).trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        QString unique = name;
        // Duplicates are found case-folded and take the lowest free number: "Name", "name" yields
        // "Name", "name1"; a header "F2" clashing with a generated one is numbered the same way.
        for (int n = 1; used.contains(unique.toCaseFolded()); ++n)
            unique = name + QString::number(n);
        used.insert(unique.toCaseFolded());
        m_table.columns << unique;
    }
    // Padding every record to the final width leaves missing cells as null QVariants.
    for (QVariantList &row : m_table.rows)
        row.resize(m_width);
    return m_table;
}

// --- cell values -------------------------------------------------------------------

bool IsSheetNoValue(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<SheetNoValue>();
}

QString SheetCellText(const QVariant &v)
{
    // A formula cell without a value shows its stored error, or a fixed text when none was stored.
    if (IsSheetNoValue(v)) {
        const QString error = v.value<SheetNoValue>().error;
        return error.isEmpty() ? QStringLiteral("（公式无结果）") : error;
    }
    switch (v.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and infinities give empty text.
        if (!std::isfinite(d))
            return QString();
        // Whole numbers below 1e15 print as integers, 42.0 as "42"; the rest use the shortest
        // decimal form, 0.1 staying "0.1".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default: return v.toString();
    }
}

QDateTime SheetSerialDateTime(double serial, bool date1904)
{
    // Non-finite, negative or too-large serials give an invalid QDateTime.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    double days = std::floor(serial);
    // The day fraction becomes whole seconds: 0.5 gives 43200, 12:00:00; a fraction rounding to
    // 86400 moves to the next midnight.
    qint64 secs = qint64(std::llround((serial - days) * 86400.0));
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    QDate base;
    // In the 1900 system serials below 61 count from 1899-12-31 and the rest from 1899-12-30:
    // serial 1 is 1900-01-01 and serial 61 is 1900-03-01.
    if (date1904)
        base = QDate(1904, 1, 1);
    else if (days < 61)
        base = QDate(1899, 12, 31); // serial 60 is the 29 February 1900 that never was
    else
        base = QDate(1899, 12, 30);
    const QDate d = base.addDays(qint64(days));
    // Serial 0 in the 1900 system lands on 1899-12-31 and is refused by the year check.
    if (!d.isValid() || d.year() < 1900 || d.year() > 9999)
        return {};
    return QDateTime(d, QTime(0, 0).addSecs(int(secs)));
}

// --- text files ---------------------------------------------------------------------

namespace sheetformats {

QString CsvText(const QByteArray &bytes)
{
    // A UTF-8 byte-order mark is stripped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // UTF-16 is recognised only by its byte-order mark; a decoding error or any NUL character
    // rejects the file.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = dec(bytes.mid(2));
        if (dec.hasError())
            throw SheetError(QStringLiteral("文本文件的编码有误，无法读取。"));
        if (text.contains(QChar(0)))
            throw SheetError(QStringLiteral("文件中含有空字符（NUL），不是有效的文本文件，无法导入。"));
        return text;
    }
    // Without a BOM, a NUL byte rejects the file before any decoding.
    if (bytes.contains('\0'))
        throw SheetError(QStringLiteral("文件中含有空字符（NUL），不是有效的文本文件，无法导入。"));
    // Strict UTF-8 is tried first; only bytes that are not valid UTF-8 fall back to GBK.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return FromGbk(bytes);
}

SheetTable CsvSheet(const QString &text, const QString &name)
{
    // Separator: comma, unless the first line has none but has tabs or
    // semicolons (text saved as "tab separated" or by European settings).
    const qsizetype eol = text.indexOf(QLatin1Char('\n'));
    // Only the first line decides the separator: "a;b;c" gives ';', while "a,b;c" keeps ','.
    const QStringView first = QStringView(text).left(eol < 0 ? text.size() : eol);
    QChar sep = QLatin1Char(',');
    if (!first.contains(QLatin1Char(','))) {
        if (first.contains(QLatin1Char('\t')))
            sep = QLatin1Char('\t');
        else if (first.contains(QLatin1Char(';')))
            sep = QLatin1Char(';');
    }

    SheetTableBuilder b(name);
    // record counts records, not text lines, so a quoted field spanning lines keeps one row number
    // for its whole record.
    int record = 1;
    int column = 0;
    QString field;
    bool quoted = false; // inside quotes
    bool wasQuoted = false;
    bool any = false; // the record has begun
    const qsizetype n = text.size();
    b.beginRow(record);
    // endField hands the field to the builder, with unquoted empty text as null, and moves to the
    // next column.
    auto endField = [&] {
        b.cell(column, wasQuoted || !field.isEmpty() ? QVariant(field) : QVariant());
        field.clear();
        wasQuoted = false;
        ++column;
    };
    // endRecord closes the last field and opens the next row, so one row is always left open at
    // the end; it gets no endRow and adds nothing.
    auto endRecord = [&] {
        endField();
        b.endRow();
        ++record;
        column = 0;
        any = false;
        b.beginRow(record);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Inside quotes, separators and line breaks are kept as text; a doubled quote is one
        // literal quote, and a single one ends quoting.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            // Passing the overlong field to cell makes it throw the length error now, instead of
            // letting the field grow through the rest of the text.
            if (field.size() > SheetMaxCellChars + 1)
                b.cell(column, QVariant(field)); // reports the overlong cell
            continue;
        }
        // A quote opens quoting only at the very start of a field; anywhere else it is an ordinary
        // character.
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = any = true;
        } else if (c == sep) {
            endField();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one line break; a lone CR or LF also ends the record.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
        } else {
            field += c;
            any = true;
            if (field.size() > SheetMaxCellChars + 1)
                b.cell(column, QVariant(field));
        }
    }
    // Text without a final line break still yields its last record; after a trailing break, any is
    // false and nothing more is added.
    if (any || !field.isEmpty())
        endRecord();
    return b.finish();
}

} // namespace sheetformats

// --- workbooks -----------------------------------------------------------------------

namespace {

bool isZip(const QByteArray &b)
{
    return b.startsWith("PK\x03\x04") || b.startsWith("PK\x05\x06");
}

bool isCompoundDocument(const QByteArray &b)
{
    return b.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

} // namespace

Workbook Workbook::open(const QString &path)
{
    QFile f(path);
    // The size is checked on the open file before reading, so an oversized file is refused without
    // loading it.
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("无法打开文件“%1”：文件不存在或没有读取权限。").arg(path));
    if (f.size() > SheetMaxFileBytes)
        throw SheetError(QStringLiteral("文件“%1”太大（超过 %2 MB），无法导入。")
                             .arg(QFileInfo(path).fileName())
                             .arg(SheetMaxFileBytes / (1024 * 1024)));
    // peek leaves the read position at the start for readAll.
    const QByteArray head = f.peek(8);
    if (isCompoundDocument(head)) {
        // libfreexl reads the file itself.
        Workbook wb;
        // An .xls on disk is handed over by path, so its bytes are never held in memory.
        wb.m_format = SheetFormat::Xls;
        wb.m_path = path;
        wb.m_sheets = sheetformats::XlsSheets(path);
        return wb;
    }
    // Read errors name the path; a good read goes through fromBytes with the path as the name
    // hint.
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw SheetError(QStringLiteral("读取文件“%1”失败：%2").arg(path, f.errorString()));
    return fromBytes(bytes, path);
}

Workbook Workbook::fromBytes(const QByteArray &bytes, const QString &fileName)
{
    // Empty input is refused before any format test.
    if (bytes.isEmpty())
        throw SheetError(QStringLiteral("文件是空的（0 字节），没有可导入的数据。"));
    Workbook wb;
    if (isZip(bytes)) {
        wb.m_format = SheetFormat::Xlsx;
        wb.m_bytes = bytes;
        sheetformats::XlsxSheets(bytes, &wb.m_sheets, &wb.m_sheetParts, &wb.m_date1904);
    } else if (isCompoundDocument(bytes)) {
        wb.m_format = SheetFormat::Xls;
        // The .xls reader takes a path, so the bytes go to a temporary file; the shared_ptr keeps
        // that file, and m_path, alive while any copy of the Workbook exists.
        wb.m_temp = std::make_shared<QTemporaryFile>();
        if (!wb.m_temp->open() || wb.m_temp->write(bytes) != bytes.size() || !wb.m_temp->flush())
            throw SheetError(QStringLiteral("无法写入临时文件，不能读取该工作簿。"));
        wb.m_path = wb.m_temp->fileName();
        wb.m_sheets = sheetformats::XlsSheets(wb.m_path);
    } else {
        const QString suffix = QFileInfo(fileName).suffix().toLower();
        // A workbook suffix without a workbook signature means a damaged file, not text.
        if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
            throw SheetError(QStringLiteral("文件已损坏或不是EXCEL工作簿，无法读取。"));
        wb.m_format = SheetFormat::Csv;
        wb.m_bytes = bytes;
        // A text file has one sheet, named after the file name without its last suffix, or
        // "Sheet1".
        QString name = QFileInfo(fileName).completeBaseName();
        if (name.isEmpty())
            name = QStringLiteral("Sheet1");
        wb.m_sheets << name;
    }
    // A workbook whose reader found no sheet names is refused here.
    if (wb.m_sheets.isEmpty())
        throw SheetError(QStringLiteral("工作簿中没有工作表，没有可导入的数据。"));
    return wb;
}

SheetTable Workbook::sheet(const QString &name) const
{
    // An unknown name throws before any reading.
    const qsizetype i = m_sheets.indexOf(name);
    if (i < 0)
        throw SheetError(QStringLiteral("工作簿中没有名为“%1”的工作表。").arg(name));
    switch (m_format) {
    case SheetFormat::Xlsx: {
        // m_sheetParts is indexed by the sheet's position in m_sheets; the table is renamed to the
        // requested name.
        SheetTable t = sheetformats::XlsxSheet(m_bytes, m_sheetParts.at(i), m_date1904);
        t.name = name;
        return t;
    }
    case SheetFormat::Xls: return sheetformats::XlsSheet(m_path, name);
    // The kept bytes are decoded again on each call.
    case SheetFormat::Csv: return sheetformats::CsvSheet(sheetformats::CsvText(m_bytes), name);
    }
    return {};
}
