// Excel 97-2003 workbooks (.xls) through libfreexl, which reads the
// compound document, the shared strings and the date formats itself.
#include "sheetreader.h"
#include "sheettable.h"

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <freexl.h>
#include <optional>

namespace {

// libfreexl converts the name of each directory entry of the compound
// document with the length the entry states, from a copy of the 128-byte
// entry on its stack; a length above the 64 bytes the name field holds makes
// it read past that copy. It also parses a directory sector that lies beyond
// the end of the file, or one reached through an allocation-table sector
// beyond it, from a buffer the short read left unfilled, so the name lengths
// it then sees are whatever was on the stack. Such a file is refused before
// libfreexl sees it: the walk follows the directory's sector chain as the
// format defines it and refuses a name longer than its field and a directory
// or table sector the file does not hold. It stops at the chain's end or at a
// sector already read; everything else is left to libfreexl.
bool DirectoryReadable(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true; // libfreexl reports the file itself
    const QByteArray head = f.read(512);
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (head.size() < 512 || !head.startsWith(QByteArray::fromRawData(signature, 8)))
        return true; // not a compound document (an old BIFF stream, or no workbook at all)
    auto u16 = [](const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    auto u32 = [](const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    const int shift = u16(head, 0x1E);
    if (shift != 9 && shift != 12)
        return true;
    const qint64 sectorSize = qint64(1) << shift;
    const qint64 sectorCount = f.size() / sectorSize - 1; // the header fills the first sector's place
    auto sector = [&](quint32 index) -> QByteArray {
        if (qint64(index) >= sectorCount || !f.seek((qint64(index) + 1) * sectorSize))
            return {};
        const QByteArray b = f.read(sectorSize);
        return b.size() == sectorSize ? b : QByteArray();
    };
    constexpr quint32 LastRegular = 0xFFFFFFF9u;
    constexpr quint32 EndOfChain = 0xFFFFFFFEu;

    // The sectors of the allocation table: 109 in the header, the rest in
    // chained extension sectors.
    QList<quint32> fatSectors;
    const quint32 fatCount = u32(head, 0x2C);
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors << u32(head, 0x4C + 4 * i);
    quint32 extension = u32(head, 0x44);
    for (qint64 hops = 0; quint32(fatSectors.size()) < fatCount && extension <= LastRegular && hops < sectorCount;
         ++hops) {
        const QByteArray b = sector(extension);
        if (b.isEmpty())
            break;
        for (qint64 at = 0; at + 4 < sectorSize && quint32(fatSectors.size()) < fatCount; at += 4)
            fatSectors << u32(b, at);
        extension = u32(b, sectorSize - 4);
    }
    // The next sector of a chain; nullopt when the table sector that holds
    // the link is not in the file.
    auto next = [&](quint32 index) -> std::optional<quint32> {
        const qint64 perSector = sectorSize / 4;
        const qint64 which = qint64(index) / perSector;
        if (which >= fatSectors.size())
            return EndOfChain;
        const QByteArray b = sector(fatSectors.at(which));
        if (b.isEmpty())
            return std::nullopt;
        return u32(b, (qint64(index) % perSector) * 4);
    };

    QSet<quint32> seen;
    for (quint32 s = u32(head, 0x30); s <= LastRegular && !seen.contains(s);) {
        seen.insert(s);
        const QByteArray b = sector(s);
        if (b.isEmpty())
            return false;
        for (qint64 entry = 0; entry + 128 <= sectorSize; entry += 128) {
            if (u16(b, entry + 0x40) > 64)
                return false;
        }
        const std::optional<quint32> n = next(s);
        if (!n)
            return false;
        s = *n;
    }
    return true;
}

class XlsHandle {
public:
    explicit XlsHandle(const QString &path)
    {
        if (!DirectoryReadable(path))
            throw SheetError(QStringLiteral("文件已损坏或不是EXCEL 97-2003 工作簿，无法读取。"));
        const QByteArray p = QFile::encodeName(path);
        const int rc = freexl_open(p.constData(), &m_h);
        if (rc == FREEXL_FILE_NOT_FOUND)
            throw SheetError(QStringLiteral("无法打开文件“%1”：文件不存在或没有读取权限。").arg(path));
        if (rc == FREEXL_INSUFFICIENT_MEMORY)
            throw SheetError(QStringLiteral("内存不足，无法读取该工作簿。"));
        if (rc != FREEXL_OK)
            throw SheetError(QStringLiteral("文件已损坏或不是EXCEL 97-2003 工作簿，无法读取。"));
        unsigned int info = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
            throw SheetError(QStringLiteral("工作簿设置了密码保护，请在EXCEL中取消密码后再导入。"));
    }
    ~XlsHandle()
    {
        if (m_h)
            freexl_close(m_h);
    }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;
    const void *get() const { return m_h; }

    QStringList sheetNames() const
    {
        unsigned int count = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            throw SheetError(QStringLiteral("文件已损坏，无法读取工作表。"));
        QStringList names;
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(m_h, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
                throw SheetError(QStringLiteral("文件已损坏，无法读取工作表。"));
            names << QString::fromUtf8(name);
        }
        return names;
    }

private:
    const void *m_h = nullptr;
};

} // namespace

namespace sheetformats {

QStringList XlsSheets(const QString &path)
{
    XlsHandle h(path);
    return h.sheetNames();
}

SheetTable XlsSheet(const QString &path, const QString &name)
{
    XlsHandle h(path);
    const qsizetype index = h.sheetNames().indexOf(name);
    if (index < 0)
        throw SheetError(QStringLiteral("工作簿中没有名为“%1”的工作表。").arg(name));
    if (freexl_select_active_worksheet(h.get(), static_cast<unsigned short>(index)) != FREEXL_OK)
        throw SheetError(QStringLiteral("文件已损坏，无法读取工作表“%1”。").arg(name));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h.get(), &rows, &cols) != FREEXL_OK)
        throw SheetError(QStringLiteral("文件已损坏，无法读取工作表“%1”。").arg(name));

    // Formula cells, which libfreexl reads as empty, get the result stored
    // with them.
    const QHash<QPair<int, int>, QVariant> formulas = XlsFormulaResults(path, name);

    SheetTableBuilder b(name);
    for (unsigned int r = 0; r < rows; ++r) {
        b.beginRow(int(r) + 1);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h.get(), r, c, &cell) != FREEXL_OK)
                throw SheetError(QStringLiteral("文件已损坏，无法读取工作表“%1”。").arg(name));
            QVariant v;
            switch (cell.type) {
            case FREEXL_CELL_INT: v = double(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: v = cell.value.double_value; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value)
                    v = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                if (cell.value.text_value) {
                    const QString t = QString::fromUtf8(cell.value.text_value);
                    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
                    v = d.isValid() ? QVariant(d) : QVariant(t);
                }
                break;
            case FREEXL_CELL_DATETIME:
                if (cell.value.text_value) {
                    const QString t = QString::fromUtf8(cell.value.text_value);
                    const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                    v = dt.isValid() ? QVariant(dt) : QVariant(t);
                }
                break;
            default: break;
            }
            if (cell.type == FREEXL_CELL_NULL && !formulas.isEmpty())
                v = formulas.value(qMakePair(int(r), int(c)));
            b.cell(c, v);
        }
        b.endRow();
    }
    return b.finish();
}

} // namespace sheetformats
