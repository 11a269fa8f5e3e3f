// Excel 97-2003 workbooks (.xls) through libfreexl, which reads the
// compound document, the shared strings and the date formats itself.
#include "sheetreader.h"
#include "sheettable.h"

#include <QFile>
#include <freexl.h>

namespace {

class XlsHandle {
public:
    explicit XlsHandle(const QString &path)
    {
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
