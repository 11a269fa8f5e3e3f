// The results a spreadsheet program stored with the formula cells of an .xls
// workbook. libfreexl reads every other cell but passes formula cells over,
// so the workbook stream is read a second time here: libgsf opens the
// compound document, and the FORMULA records (with the STRING record that
// follows a formula giving text) of one sheet are read from it.
//
// The glib headers come before any Qt header: Qt's keyword macros would
// change them.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include "sheetreader.h"

#include "foundation/gbk.h"

#include <QFile>
#include <cstring>
#include <mutex>

namespace {

// Record numbers of BIFF5 and BIFF8.
constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecCodePage = 0x0042;
constexpr quint16 RecFormula = 0x0006;
constexpr quint16 RecString = 0x0207;
constexpr quint16 RecContinue = 0x003C;

template <typename T>
struct GObjectPtr {
    T *p = nullptr;
    explicit GObjectPtr(T *ptr = nullptr) : p(ptr) {}
    ~GObjectPtr()
    {
        if (p)
            g_object_unref(p);
    }
    GObjectPtr(const GObjectPtr &) = delete;
    GObjectPtr &operator=(const GObjectPtr &) = delete;
};

// The workbook stream of a compound document; empty when there is none.
QByteArray workbookStream(const QString &path)
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    const QByteArray name = QFile::encodeName(path);
    GError *err = nullptr;
    GObjectPtr<GsfInput> input(gsf_input_stdio_new(name.constData(), &err));
    if (err)
        g_error_free(err);
    if (!input.p)
        return {};
    err = nullptr;
    GObjectPtr<GsfInfile> ole(gsf_infile_msole_new(input.p, &err));
    if (err)
        g_error_free(err);
    if (!ole.p)
        return {};
    GObjectPtr<GsfInput> stream(gsf_infile_child_by_name(ole.p, "Workbook"));
    if (!stream.p)
        stream.p = gsf_infile_child_by_name(ole.p, "Book");
    if (!stream.p)
        return {};
    const gsf_off_t size = gsf_input_size(stream.p);
    if (size <= 0 || size > SheetMaxFileBytes)
        return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!gsf_input_read(stream.p, size_t(size), reinterpret_cast<guint8 *>(bytes.data())))
        return {};
    return bytes;
}

struct Record {
    quint16 id = 0;
    const uchar *data = nullptr;
    int size = 0;
    quint16 u16(int at) const { return at + 2 <= size ? quint16(data[at] | (data[at + 1] << 8)) : 0; }
    quint32 u32(int at) const { return at + 4 <= size ? quint32(u16(at)) | (quint32(u16(at + 2)) << 16) : 0; }
    uchar u8(int at) const { return at < size ? data[at] : 0; }
};

class RecordReader {
public:
    explicit RecordReader(const QByteArray &bytes) : m_bytes(bytes) {}
    void seek(qsizetype pos) { m_pos = pos; }
    bool next(Record &r)
    {
        if (m_pos < 0 || m_pos + 4 > m_bytes.size())
            return false;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData()) + m_pos;
        r.id = quint16(p[0] | (p[1] << 8));
        r.size = p[2] | (p[3] << 8);
        if (m_pos + 4 + r.size > m_bytes.size())
            return false;
        r.data = p + 4;
        m_pos += 4 + r.size;
        return true;
    }
    // The next record without moving on.
    bool peek(Record &r)
    {
        const qsizetype at = m_pos;
        const bool ok = next(r);
        m_pos = at;
        return ok;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// Text of BIFF5, in the workbook's code page.
QString byteText(const uchar *p, int n, int codePage)
{
    const QByteArray bytes(reinterpret_cast<const char *>(p), n);
    if (codePage == 936)
        return FromGbk(bytes);
    return QString::fromLatin1(bytes);
}

// Characters of BIFF8 text: UTF-16LE when highByte, else one byte each.
QString unicodeChars(const uchar *p, int available, int count, bool highByte, int *used)
{
    QString out;
    const int width = highByte ? 2 : 1;
    const int n = std::min(count, available / width);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out += highByte ? QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8))) : QChar(char16_t(p[i]));
    *used = n;
    return out;
}

QString errorText(uchar code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    }
    return QStringLiteral("#ERROR!");
}

} // namespace

namespace sheetformats {

QHash<QPair<int, int>, QVariant> XlsFormulaResults(const QString &path, const QString &sheetName)
{
    QHash<QPair<int, int>, QVariant> results;
    const QByteArray bytes = workbookStream(path);
    if (bytes.isEmpty())
        return results;
    RecordReader reader(bytes);
    Record r;
    if (!reader.next(r) || r.id != RecBof)
        return results;
    const bool biff8 = r.u16(0) == 0x0600;
    if (!biff8 && r.u16(0) != 0x0500)
        return results;

    // The workbook globals: the code page and where each sheet begins.
    int codePage = 1252;
    qint64 sheetStart = -1;
    while (reader.next(r) && r.id != RecEof) {
        if (r.id == RecCodePage) {
            codePage = r.u16(0);
        } else if (r.id == RecBoundSheet && r.size >= 8) {
            const int cch = r.u8(6);
            QString name;
            if (biff8) {
                int used = 0;
                name = unicodeChars(r.data + 8, r.size - 8, cch, r.u8(7) & 1, &used);
            } else {
                name = byteText(r.data + 7, std::min(cch, r.size - 7), codePage);
            }
            if (name == sheetName && sheetStart < 0)
                sheetStart = r.u32(0);
        }
    }
    if (sheetStart < 0)
        return results;

    reader.seek(sheetStart);
    if (!reader.next(r) || r.id != RecBof)
        return results;
    int depth = 1;                      // charts inside a sheet have BOF ... EOF of their own
    QPair<int, int> stringCell{-1, -1}; // a formula giving text waits for its STRING
    while (depth > 0 && reader.next(r)) {
        if (r.id == RecBof) {
            ++depth;
            continue;
        }
        if (r.id == RecEof) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        if (r.id == RecFormula && r.size >= 14) {
            const QPair<int, int> cell(r.u16(0), r.u16(2));
            stringCell = {-1, -1};
            if (r.u8(12) == 0xFF && r.u8(13) == 0xFF) {
                switch (r.u8(6)) {
                case 0: stringCell = cell; break; // the text follows in a STRING record
                case 1: results.insert(cell, r.u8(8) != 0); break;
                case 2: results.insert(cell, QVariant::fromValue(SheetNoValue{errorText(r.u8(8))})); break;
                default: results.insert(cell, QString()); break; // an empty text
                }
            } else {
                double d = 0;
                std::memcpy(&d, r.data + 6, sizeof d);
                results.insert(cell, d);
            }
        } else if (r.id == RecString && stringCell.first >= 0 && r.size >= 2) {
            const int cch = r.u16(0);
            QString text;
            if (biff8) {
                int used = 0;
                text = unicodeChars(r.data + 3, r.size - 3, cch, r.u8(2) & 1, &used);
                // Long texts go on in CONTINUE records, each with its own
                // one-byte flag.
                Record c;
                while (text.size() < cch && reader.peek(c) && c.id == RecContinue && c.size >= 1) {
                    reader.next(c);
                    text += unicodeChars(c.data + 1, c.size - 1, cch - int(text.size()), c.u8(0) & 1, &used);
                }
            } else {
                text = byteText(r.data + 2, std::min(cch, r.size - 2), codePage);
            }
            results.insert(stringCell, text);
            stringCell = {-1, -1};
        }
    }
    return results;
}

} // namespace sheetformats
