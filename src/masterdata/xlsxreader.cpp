// .xlsx workbooks: a zip archive (libzip) of XML parts read with
// QXmlStreamReader. Sheets are parsed as the data is inflated, so a large
// sheet is never held in memory as XML, and the limits of the table builder
// stop a runaway file early.
#include "sheetreader.h"
#include "sheettable.h"

#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

#include <cmath>
#include <memory>

namespace {

// Message of every structural failure; corrupt() appends the detail in full-width brackets, or a
// full stop when there is none.
const QString kCorrupt = QStringLiteral("文件已损坏或不完整，无法作为 .xlsx 工作簿读取");
// Text of all shared strings together; a workbook beyond it is refused.
constexpr qint64 kMaxSharedChars = 64LL * 1024 * 1024;

[[noreturn]] void tooLong()
{
    throw SheetError(QStringLiteral("工作簿中有单元格的内容超过 %1 个字符，无法导入。").arg(SheetMaxCellChars));
}

[[noreturn]] void corrupt(const QString &detail = QString())
{
    throw SheetError(kCorrupt + (detail.isEmpty() ? QStringLiteral("。") : QStringLiteral("（%1）。").arg(detail)));
}

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, matching the read-only open.
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ZipPtr openZip(const QByteArray &bytes)
{
    zip_error_t err;
    zip_error_init(&err);
    // The source reads the caller's bytes in place (freep 0), so they must outlive the archive.
    // Both entry points keep them in scope until they return.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        corrupt();
    }
    zip_t *z = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!z) {
        // When the open fails the source still belongs to the caller and is freed here; on success
        // the archive owns it.
        zip_source_free(src);
        zip_error_fini(&err);
        corrupt();
    }
    zip_error_fini(&err);
    return ZipPtr(z);
}

// An XML part of the archive, inflated in chunks as the parser asks for more.
class ZipXml {
public:
    // Null entry() when the part is missing.
    ZipXml(zip_t *z, const QString &part) : m_part(part)
    {
        const QByteArray name = part.toUtf8();
        // Part names are matched without case, so "XL/Workbook.xml" finds "xl/workbook.xml".
        zip_int64_t idx = zip_name_locate(z, name.constData(), ZIP_FL_NOCASE);
        if (idx < 0)
            return;
        m_file.reset(zip_fopen_index(z, zip_uint64_t(idx), 0));
        // A part that is listed but cannot be opened is corrupt, unlike an absent part, which just
        // leaves exists() false.
        if (!m_file)
            corrupt(part);
    }
    bool exists() const { return bool(m_file); }

    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const auto t = m_xml.readNext();
            // A premature end only means the next chunk has not been added yet. Chunks are fed
            // until zip_fread reports the end of the stream.
            if (t == QXmlStreamReader::Invalid && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                && !m_eof) {
                feed();
                continue;
            }
            // Any other parse error, or a premature end after the last chunk, rejects the part.
            if (t == QXmlStreamReader::Invalid)
                corrupt(m_part);
            return t;
        }
    }
    QXmlStreamReader &xml() { return m_xml; }

    // Text of the current element up to its end (child elements' text too).
    QString text(qint64 limit = SheetMaxCellChars)
    {
        QString s;
        // Starts inside the element just read, so depth 1 ends at its matching end tag.
        int depth = 1;
        while (depth > 0) {
            const auto t = next();
            if (t == QXmlStreamReader::StartElement)
                ++depth;
            else if (t == QXmlStreamReader::EndElement)
                --depth;
            else if (t == QXmlStreamReader::Characters) {
                s += m_xml.text();
                // Checked after each text chunk, so an oversize cell throws before all of its text
                // is gathered.
                if (s.size() > limit)
                    tooLong();
            } else if (t == QXmlStreamReader::EndDocument)
                corrupt(m_part);
        }
        return s;
    }

    // Skips the rest of the current element.
    void skip()
    {
        // Like text(), but discards content. An end of document inside the element is corrupt.
        int depth = 1;
        while (depth > 0) {
            const auto t = next();
            if (t == QXmlStreamReader::StartElement)
                ++depth;
            else if (t == QXmlStreamReader::EndElement)
                --depth;
            else if (t == QXmlStreamReader::EndDocument)
                corrupt(m_part);
        }
    }

private:
    void feed()
    {
        // Each call inflates at most 64 KiB into the reader.
        char buf[65536];
        const zip_int64_t n = zip_fread(m_file.get(), buf, sizeof buf);
        if (n < 0)
            corrupt(m_part);
        // A zero-byte read marks the end of the stream, after which next() stops feeding.
        if (n == 0) {
            m_eof = true;
            return;
        }
        m_xml.addData(QByteArray(buf, qsizetype(n)));
    }

    std::unique_ptr<zip_file_t, ZipFileCloser> m_file;
    QXmlStreamReader m_xml;
    QString m_part;
    bool m_eof = false;
};

// Folder of a part ("xl/" for "xl/workbook.xml").
QString folderOf(const QString &part)
{
    // Keeps the trailing slash: "xl/worksheets/sheet1.xml" gives "xl/worksheets/", and a part at
    // the root gives an empty string.
    const qsizetype i = part.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : part.left(i + 1);
}

// Target of a relationship resolved against the folder of its source part.
QString resolvePart(const QString &folder, QString target)
{
    // Example: folder "xl/" and target "../docProps/app.xml" give "docProps/app.xml". A target
    // starting with "/" ignores the folder.
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &seg : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." above the root is dropped rather than failing, and "." segments vanish.
        if (seg == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (seg != QLatin1String("."))
            parts << seg;
    }
    return parts.join(QLatin1Char('/'));
}

// Relationships of a part: id -> (type, resolved target).
QHash<QString, QPair<QString, QString>> readRels(zip_t *z, const QString &part)
{
    QHash<QString, QPair<QString, QString>> rels;
    const QString folder = folderOf(part);
    // For "xl/workbook.xml" this reads "xl/_rels/workbook.xml.rels".
    const QString relsPart = folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
    ZipXml x(z, relsPart);
    if (!x.exists())
        return rels;
    for (auto t = x.next(); t != QXmlStreamReader::EndDocument; t = x.next()) {
        if (t == QXmlStreamReader::StartElement && x.xml().name() == QLatin1String("Relationship")) {
            const auto a = x.xml().attributes();
            // External targets point outside the archive and have no part to read.
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         resolvePart(folder, a.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

QString workbookPart(zip_t *z)
{
    // The package relationships name the main workbook part; "xl/workbook.xml" is the fallback.
    ZipXml x(z, QStringLiteral("_rels/.rels"));
    if (x.exists()) {
        for (auto t = x.next(); t != QXmlStreamReader::EndDocument; t = x.next()) {
            if (t == QXmlStreamReader::StartElement && x.xml().name() == QLatin1String("Relationship")) {
                const auto a = x.xml().attributes();
                // Matched on the end of the type URI, so the namespace before it does not matter.
                if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                    return resolvePart(QString(), a.value(QLatin1String("Target")).toString());
            }
        }
    }
    return QStringLiteral("xl/workbook.xml");
}

QString relationId(const QXmlStreamAttributes &attrs)
{
    for (const auto &a : attrs) {
        // The sheet's r:id: an attribute with local name id that carries a namespace, whatever its
        // prefix. A plain id attribute is ignored.
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return QString();
}

// Whether a number format shows a date or time: the built-in date formats,
// and format codes with day, month, year, hour or second letters outside
// quotes, brackets and escapes.
bool isDateFormat(int id, const QString &formatCode)
{
    // Built-in format IDs in these ranges count as dates or times whatever their formatCode.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    QString code = formatCode;
    // Removing General in any case makes a General-only code empty, which is not a date.
    code.remove(QStringLiteral("General"), Qt::CaseInsensitive);
    if (code.isEmpty())
        return false;
    bool inQuote = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (inQuote) {
            if (c == QLatin1Char('"'))
                inQuote = false;
            continue;
        }
        switch (c.unicode()) {
        case u'"': inQuote = true; break;
        case u'\\':
        case u'_':
        // Backslash escapes the next character, and _ and * take the next character as padding, so
        // that character is skipped unread.
        case u'*': ++i; break;
        case u'[': {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time; anything else (colours, locales) is not.
            if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's'))
                return true;
            // An unclosed bracket that is not elapsed time ends the scan with no date found.
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case u';': return false; // only the first section decides
        // Example: "0.00" has no such letter and is a number, while "yyyy-mm-dd" returns true at
        // its first y.
        case u'd':
        case u'D':
        case u'm':
        case u'M':
        case u'y':
        case u'Y':
        case u'h':
        case u'H':
        case u's':
        case u'S': return true;
        default: break;
        }
    }
    return false;
}

QList<bool> readDateStyles(zip_t *z, const QString &part)
{
    // One entry per cellXfs xf in document order, so a cell's s attribute indexes it directly.
    QList<bool> styles;
    if (part.isEmpty())
        return styles;
    ZipXml x(z, part);
    if (!x.exists())
        return styles;
    QHash<int, QString> formats;
    bool inCellXfs = false;
    for (auto t = x.next(); t != QXmlStreamReader::EndDocument; t = x.next()) {
        if (t == QXmlStreamReader::StartElement) {
            const auto n = x.xml().name();
            const auto a = x.xml().attributes();
            if (n == QLatin1String("numFmt")) {
                // The map holds only numFmt elements seen before each xf, so a format declared
                // later is not found.
                formats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                               a.value(QLatin1String("formatCode")).toString());
            } else if (n == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (n == QLatin1String("xf") && inCellXfs) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // An ID missing from the map gets an empty code, so only the built-in ranges can
                // make it a date.
                styles << isDateFormat(id, formats.value(id));
                // More than a million styles is treated as corrupt.
                if (styles.size() > 1000000)
                    corrupt(part);
            }
        } else if (t == QXmlStreamReader::EndElement && x.xml().name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return styles;
}

// Text of a string item (<si> or <is>): the <t> elements, without the
// phonetic runs (<rPh>).
QString stringItem(ZipXml &x, const QString &part)
{
    QString s;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0) {
        const auto t = x.next();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            // phonetic remembers the depth of the rPh element, so every t inside it is ignored
            // until that depth closes.
            if (x.xml().name() == QLatin1String("rPh"))
                phonetic = depth;
            else if (x.xml().name() == QLatin1String("t") && !phonetic) {
                s += x.text();
                // x.text() consumed the </t>, so the depth taken for it is given back here.
                --depth;
                if (s.size() > SheetMaxCellChars)
                    tooLong();
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (depth == phonetic)
                phonetic = 0;
            --depth;
        } else if (t == QXmlStreamReader::EndDocument) {
            corrupt(part);
        }
    }
    return s;
}

QStringList readSharedStrings(zip_t *z, const QString &part)
{
    QStringList strings;
    if (part.isEmpty())
        return strings;
    ZipXml x(z, part);
    if (!x.exists())
        return strings;
    qint64 total = 0;
    for (auto t = x.next(); t != QXmlStreamReader::EndDocument; t = x.next()) {
        if (t == QXmlStreamReader::StartElement && x.xml().name() == QLatin1String("si")) {
            // stringItem leaves the reader after </si>. The string's position in the list is the
            // index a cell of type s refers to.
            QString s = stringItem(x, part);
            total += s.size();
            // The running total caps all shared text together, beside the per-cell cap inside
            // stringItem.
            if (total > kMaxSharedChars)
                throw SheetError(QStringLiteral("工作簿中的文字太多，无法导入。"));
            strings << s;
        }
    }
    return strings;
}

// "B12" -> column 1 (0-based); -1 when the reference has no letters.
int columnOfRef(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    // Example: "AB7" gives 1*26+2 = 28, returned as 27; the digits end the letters.
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        // A letter outside A-Z, or a column beyond 16384, returns -2, which the sheet reader
        // treats as corrupt.
        if (c < u'A' || c > u'Z')
            return -2;
        col = col * 26 + (c - u'A' + 1);
        if (col > 16384)
            return -2;
    }
    // No letters returns -1, so the caller places the cell after the previous one.
    return i == 0 ? -1 : col - 1;
}

QVariant numberCell(const QString &v, bool isDate, bool date1904, const QString &part)
{
    bool ok = false;
    // A number cell whose text does not parse rejects the part.
    const double d = v.trimmed().toDouble(&ok);
    if (!ok)
        corrupt(part);
    if (isDate) {
        const QDateTime dt = SheetSerialDateTime(d, date1904);
        if (dt.isValid()) {
            // Values below one day are returned as time text in hh:mm:ss form.
            if (d < 1)
                return dt.time().toString(QStringLiteral("hh:mm:ss"));
            // Whole-day values become a QDate and others a QDateTime; an invalid conversion falls
            // through to the plain number.
            if (dt.time() == QTime(0, 0))
                return dt.date();
            return dt;
        }
    }
    return d;
}

} // namespace

namespace sheetformats {

void XlsxSheets(const QByteArray &bytes, QStringList *names, QStringList *parts, bool *date1904)
{
    // Sheet elements give names in workbook order, and each r:id is looked up in the workbook
    // relationships to find the part path. Names and parts are appended in step, so entry i of one
    // matches entry i of the other.
    ZipPtr z = openZip(bytes);
    const QString wbPart = workbookPart(z.get());
    const auto rels = readRels(z.get(), wbPart);
    ZipXml x(z.get(), wbPart);
    if (!x.exists())
        throw SheetError(QStringLiteral("文件不是EXCEL工作簿（缺少工作簿内容），无法读取。"));
    *date1904 = false;
    // date1904 stays false when workbookPr is absent or lacks the attribute.
    for (auto t = x.next(); t != QXmlStreamReader::EndDocument; t = x.next()) {
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto a = x.xml().attributes();
        if (x.xml().name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            *date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.xml().name() == QLatin1String("sheet")) {
            // A sheet whose r:id is absent from the relationships gets an empty type and is
            // skipped like chart and dialog sheets.
            const auto rel = rels.value(relationId(a));
            // Chart sheets and dialog sheets hold no table.
            if (!rel.first.endsWith(QLatin1String("/worksheet")))
                continue;
            names->append(a.value(QLatin1String("name")).toString());
            parts->append(rel.second);
        }
    }
}

SheetTable XlsxSheet(const QByteArray &bytes, const QString &part, bool date1904)
{
    // Each call reopens the archive and rereads the shared strings and styles that the sheet's
    // cells index.
    ZipPtr z = openZip(bytes);
    const QString wbPart = workbookPart(z.get());
    QString sharedPart, stylesPart;
    for (const auto &rel : readRels(z.get(), wbPart)) {
        if (rel.first.endsWith(QLatin1String("/sharedStrings")))
            sharedPart = rel.second;
        else if (rel.first.endsWith(QLatin1String("/styles")))
            stylesPart = rel.second;
    }
    // Absent parts give empty lists. A type-s cell then fails the index check and rejects the
    // part.
    const QStringList shared = readSharedStrings(z.get(), sharedPart);
    const QList<bool> dateStyles = readDateStyles(z.get(), stylesPart);

    ZipXml x(z.get(), part);
    if (!x.exists())
        corrupt(part);
    SheetTableBuilder b(part);
    int rowNumber = 0;
    bool inData = false;
    // Only sheetData is read, and the loop stops at its end, so later elements of the sheet are
    // not parsed.
    for (auto t = x.next(); t != QXmlStreamReader::EndDocument; t = x.next()) {
        if (t == QXmlStreamReader::EndElement && x.xml().name() == QLatin1String("sheetData"))
            break;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto name = x.xml().name();
        if (name == QLatin1String("sheetData")) {
            inData = true;
            continue;
        }
        if (!inData || name != QLatin1String("row")) {
            // Inside sheetData, elements other than row are skipped whole. Before sheetData, start
            // tags are passed over one by one.
            if (inData)
                x.skip();
            continue;
        }
        const auto ra = x.xml().attributes();
        const auto rAttr = ra.value(QLatin1String("r"));
        if (!rAttr.isEmpty()) {
            bool ok = false;
            const int r = rAttr.toInt(&ok);
            // Row numbers are 1-based up to 1048576. A row without r follows the previous one.
            if (!ok || r <= 0 || r > 1048576)
                corrupt(part);
            rowNumber = r;
        } else {
            ++rowNumber;
        }
        b.beginRow(rowNumber);
        // col holds the previous cell's column, so a cell without r takes the next one.
        int col = -1;
        // The cells of the row.
        for (auto ct = x.next();; ct = x.next()) {
            // Any end element here is </row>, since each child's end is consumed by skip() or the
            // cell loop.
            if (ct == QXmlStreamReader::EndElement)
                break; // </row>
            if (ct == QXmlStreamReader::EndDocument)
                corrupt(part);
            if (ct != QXmlStreamReader::StartElement)
                continue;
            if (x.xml().name() != QLatin1String("c")) {
                x.skip();
                continue;
            }
            const auto ca = x.xml().attributes();
            const int refCol = columnOfRef(ca.value(QLatin1String("r")));
            if (refCol == -2)
                corrupt(part);
            col = refCol >= 0 ? refCol : col + 1;
            const QString type = ca.value(QLatin1String("t")).toString();
            const int style = ca.value(QLatin1String("s")).toInt();
            QString v;
            QString inlineText;
            bool haveV = false, haveInline = false, formula = false;
            // Depth 1 is the open <c>. The v, is and other children are each read whole, so only
            // </c> lowers it.
            int depth = 1;
            while (depth > 0) {
                const auto et = x.next();
                if (et == QXmlStreamReader::StartElement) {
                    if (x.xml().name() == QLatin1String("v")) {
                        v = x.text();
                        haveV = true;
                    } else if (x.xml().name() == QLatin1String("is")) {
                        inlineText = stringItem(x, part);
                        haveInline = true;
                    } else {
                        // <f> and extensions: the stored result is in <v>
                        formula = formula || x.xml().name() == QLatin1String("f");
                        x.skip();
                    }
                } else if (et == QXmlStreamReader::EndElement) {
                    --depth;
                } else if (et == QXmlStreamReader::EndDocument) {
                    corrupt(part);
                }
            }
            QVariant value;
            // A formula saved without its result (an empty or missing <v>;
            // only a text result may be empty) is one cell without a value.
            if (formula && (!haveV || (v.isEmpty() && type != QLatin1String("str")))) {
                // Example: <c t="str"><f/><v></v></c> is an empty text result, while
                // <c><f/><v></v></c> is a cell without a value.
                b.cell(col, QVariant::fromValue(SheetNoValue{}));
                continue;
            }
            if (type == QLatin1String("s")) {
                if (haveV) {
                    bool ok = false;
                    const int i = v.trimmed().toInt(&ok);
                    // An index outside the shared strings rejects the part.
                    if (!ok || i < 0 || i >= shared.size())
                        corrupt(part);
                    value = shared.at(i);
                }
            } else if (type == QLatin1String("inlineStr")) {
                // An inline string without <is> falls back to its <v> text.
                if (haveInline)
                    value = inlineText;
                else if (haveV)
                    value = v;
            } else if (type == QLatin1String("str")) {
                if (haveV)
                    value = v;
            } else if (type == QLatin1String("e")) {
                // Error cells keep their text, such as #DIV/0!, wrapped in SheetNoValue.
                if (haveV)
                    value = QVariant::fromValue(SheetNoValue{v.trimmed()});
            } else if (type == QLatin1String("b")) {
                if (haveV)
                    value = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true");
            } else if (type == QLatin1String("d")) {
                if (haveV) {
                    // A time of midnight is reduced to a date, a date-only string takes the QDate
                    // path, and anything else stays text.
                    QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODate);
                    if (dt.isValid())
                        value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                    else if (QDate d = QDate::fromString(v.trimmed(), Qt::ISODate); d.isValid())
                        value = d;
                    else
                        value = v;
                }
            } else if (haveV) {
                // Cells without a known type are numbers. A style index outside the list counts as
                // not a date.
                value = numberCell(v, style >= 0 && style < dateStyles.size() && dateStyles.at(style), date1904, part);
            }
            // A cell with no value still reaches the builder, as an empty QVariant.
            b.cell(col, value);
        }
        b.endRow();
    }
    return b.finish();
}

} // namespace sheetformats
