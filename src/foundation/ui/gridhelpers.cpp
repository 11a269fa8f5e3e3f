/*
 * Keeps the grid helpers that sit on top of TDBGridEh and its TGridDataSet: footer totals chosen
 * by column title, column layouts written to and read back from an ini file per list name,
 * streaming export of the shown rows to an .xlsx workbook through libxlsxwriter, and fitting
 * widths to GbkLength lengths. Saving and loading a layout share the UserSizedColumns flag. When a
 * layout says its widths were not chosen by the user, loading restores order and visibility but
 * refits the widths. Both need the grid's data set to be open, because columns are matched by
 * field name.
 */
#include "gridhelpers.h"

#include "foundation/gbk.h"
#include "foundation/helpers.h"
#include "foundation/inifile.h"
#include "foundation/tdm.h"

#include <QFile>
#include <QEvent>
#include <QHeaderView>
#include <QMap>
#include <cmath>
#include <xlsxwriter.h>

namespace {
// Section name that every layout entry is written under and read from.
const QString kSection = QStringLiteral("DBGridParams");
} // namespace

bool UserSizedColumns(const TDBGridEh *grid)
{
    // A null grid counts as not user-sized, so callers fall back to fitting.
    return grid && grid->userSizedColumns();
}

void SetUserSizedColumns(TDBGridEh *grid, bool on)
{
    if (grid)
        grid->setUserSizedColumns(on);
}

void DBGridEhSum(TDBGridEh *grid, const QString &titles, FooterKind kind)
{
    if (!grid)
        return;
    try {
        // Matching below ignores case, so the upper-casing does not narrow it; empty pieces, as
        // from ",," or a trailing comma, are skipped.
        const QStringList pieces = SplitToUpperList(titles, QStringLiteral(","));
        grid->setFooterVisible(true);
        // The footer and its lead text are switched on even when the grid has no data set yet.
        grid->setLeadFooterText(QStringLiteral("合计"));
        TGridDataSet *ds = grid->dataSet();
        if (!ds)
            return;
        // Every column whose title matches any piece gets the kind; the inner break stops at the
        // first matching piece, so a title repeated in the list changes nothing.
        for (int c = 0; c < ds->columnCount(); ++c) {
            const QString title = ds->columnTitle(c);
            for (const QString &p : pieces) {
                if (!p.isEmpty() && title.compare(p, Qt::CaseInsensitive) == 0) {
                    grid->setFooterKind(c, kind);
                    break;
                }
            }
        }
    } catch (...) {
        // The footer keeps what it had.
    }
}

// --- layouts ------------------------------------------------------------------------

QString GridLayoutFile(const QString &appPath, const QString &name)
{
    // appPath is joined with no separator added, so it has to end with one for the file to land in
    // its GridDB folder.
    return appPath + QStringLiteral("GridDB/") + name + QStringLiteral(".db");
}

void SaveDBGridCol(Tdm &dm, const QString &name, TDBGridEh *grid)
{
    SaveDBGridCol(dm.vars().AppPath, name, grid);
}

void GetDBGridCol(Tdm &dm, const QString &name, TDBGridEh *grid)
{
    GetDBGridCol(dm.vars().AppPath, name, grid);
}

void SaveDBGridCol(const QString &appPath, const QString &name, TDBGridEh *grid)
{
    // A closed data set or a blank name saves nothing, and any older file is left as it was.
    if (!grid || !grid->dataSet() || !grid->dataSet()->isOpen() || name.trimmed().isEmpty())
        return;
    try {
        TGridDataSet *ds = grid->dataSet();
        QHeaderView *h = grid->horizontalHeader();
        IniFile ini(GridLayoutFile(appPath, name));
        ini.writeInteger(kSection, QStringLiteral("ColumnCount"), ds->columnCount());
        // Widths the user set are kept; otherwise the next open fits them
        // to the data again.
        ini.writeInteger(kSection, QStringLiteral("UserWidths"), UserSizedColumns(grid) ? 1 : 0);
        for (int c = 0; c < ds->columnCount(); ++c) {
            // Each column is stored as "field;visual index;width;visible flag", e.g. "Code;2;80;1"
            // for a shown column in the third place and 80 pixels wide; GetDBGridCol splits on ';'
            // and needs all four parts.
            const QString entry = QStringLiteral("%1;%2;%3;%4")
                                      .arg(ds->columnField(c))
                                      .arg(h->visualIndex(c))
                                      .arg(h->sectionSize(c) > 0 ? h->sectionSize(c) : grid->columnWidth(c))
                                      .arg(grid->isColumnHidden(c) ? 0 : 1);
            ini.writeString(kSection, QStringLiteral("Column%1").arg(c), entry);
        }
        ini.save();
    } catch (...) {
        // A layout that cannot be saved is not worth an error.
    }
}

void GetDBGridCol(const QString &appPath, const QString &name, TDBGridEh *grid)
{
    if (!grid || !grid->dataSet() || !grid->dataSet()->isOpen())
        return;
    TGridDataSet *ds = grid->dataSet();
    const QString file = GridLayoutFile(appPath, name);
    QHeaderView *h = grid->horizontalHeader();
    // With no file the widths fit the data and count as not user-chosen, so a later save records
    // UserWidths=0.
    if (!QFile::exists(file)) {
        SetUserSizedColumns(grid, false);
        grid->fitColumns();
        return;
    }
    const IniFile ini(file);
    const int saved = ini.readInteger(kSection, QStringLiteral("ColumnCount"), 0);
    // Layouts saved before the flag existed hold widths someone chose.
    const bool userWidths = ini.readInteger(kSection, QStringLiteral("UserWidths"), 1) == 1;
    SetUserSizedColumns(grid, userWidths);
    // Saved entries matched to the columns by field name (then by position).
    QMap<int, int> visualOf; // saved visual index -> column
    // used lets each grid column take at most one saved entry: two entries with the same field
    // fill two columns of that field, or the second is dropped when there is only one.
    QVector<bool> used(ds->columnCount(), false);
    for (int i = 0; i < saved; ++i) {
        const QStringList parts = ini.readString(kSection, QStringLiteral("Column%1").arg(i)).split(QLatin1Char(';'));
        // Malformed entries with fewer than four parts are skipped.
        if (parts.size() < 4)
            continue;
        int col = -1;
        // The column at the saved position is tried first, so an unchanged layout matches in
        // place; otherwise the first unused column with that field is taken, and an entry whose
        // field no longer exists is dropped.
        if (i < ds->columnCount() && !used[i] && ds->columnField(i).compare(parts[0], Qt::CaseInsensitive) == 0)
            col = i;
        for (int c = 0; col < 0 && c < ds->columnCount(); ++c) {
            if (!used[c] && ds->columnField(c).compare(parts[0], Qt::CaseInsensitive) == 0)
                col = c;
        }
        if (col < 0)
            continue;
        used[col] = true;
        bool ok = false;
        const int width = parts[2].toInt(&ok);
        // Widths are applied only for user-chosen layouts and only when the saved width is a
        // positive number; otherwise the fit at the end decides.
        if (userWidths && ok && width > 0)
            grid->setColumnWidth(col, width);
        // Any value other than "0" leaves the column shown.
        grid->setColumnHidden(col, parts[3].trimmed() == QLatin1String("0"));
        const int visual = parts[1].toInt(&ok);
        // QMap keeps its keys sorted, so the loop below walks the saved places from left to right;
        // a saved index that repeats keeps only the last column given it.
        if (ok)
            visualOf.insert(visual, col);
    }
    // Move the columns into the saved order, left to right.
    int target = 0;
    // Targets count up from 0 whatever gaps the saved indexes have: saved places {0: B, 2: A, 5:
    // C} move B to 0, A to 1 and C to 2, and columns without an entry end up to their right.
    for (auto it = visualOf.begin(); it != visualOf.end(); ++it, ++target) {
        // The current visual place is read again for each column, because every move shifts the
        // others.
        const int from = h->visualIndex(it.value());
        if (from != target && from >= 0 && target < h->count())
            h->moveSection(from, target);
    }
    // The fit runs after the order is restored, so widths of a layout without user widths follow
    // the data.
    if (!userWidths)
        grid->fitColumns();
}

// --- spreadsheet export ------------------------------------------------------------------

QString ExportFileName(const QString &fileName)
{
    // A substring test that is case-sensitive: "report" becomes "report.xlsx", "a.xlsx" and
    // "a.xls.bak" are kept unchanged, and "A.XLS" becomes "A.XLS.xlsx".
    if (fileName.contains(QLatin1String(".xls")))
        return fileName;
    return fileName + QStringLiteral(".xlsx");
}

QString SanitizeSheetName(const QString &name)
{
    QString s;
    for (QChar ch : name.trimmed()) {
        // Characters spreadsheet programs refuse in sheet names, and control characters, become
        // '_': "a/b" gives "a_b".
        if (QStringLiteral("[]:*?/\\").contains(ch) || ch.unicode() < 0x20)
            s += QLatin1Char('_');
        else
            s += ch;
    }
    // Leading apostrophes go before the cut and trailing ones after it, since cutting at 31 can
    // leave a new apostrophe at the end.
    while (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    // At most 31 characters (counted as the spreadsheet counts them: UTF-16
    // units; a surrogate pair is never split).
    if (s.size() > 31) {
        int cut = 31;
        // When the 31st unit is the first half of a pair, the cut moves to 30 and the whole pair
        // is dropped.
        if (s[cut - 1].isHighSurrogate())
            --cut;
        s.truncate(cut);
    }
    while (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    // A name left empty or blank, e.g. "'''" or "", becomes "Sheet1".
    if (s.trimmed().isEmpty())
        s = QStringLiteral("Sheet1");
    return s;
}

namespace {

// Spreadsheet number format of a display mask ("0." -> "0", "0.00" -> "0.00").
QString numberFormat(const QString &mask)
{
    const int d = MaskDecimals(mask);
    // The mask's decimal count decides the format: three decimals give "0.000".
    return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, QLatin1Char('0'));
}

} // namespace

bool ExportGridToXls(TDBGridEh *grid, const QString &fileName, const QString &sheetName, QString *writtenFile)
{
    if (!grid || !grid->dataSet() || fileName.trimmed().isEmpty())
        return false;
    TGridDataSet *ds = grid->dataSet();
    const QString file = ExportFileName(fileName);
    // The chosen name is reported before anything is written, so it is set even when false is
    // returned.
    if (writtenFile)
        *writtenFile = file;
    // encodeName gives the path in the local 8-bit file-name encoding that the C library opens.
    const QByteArray path = QFile::encodeName(file);
    // Rows are written in order, so the workbook can stream them to disk
    // instead of keeping every cell in memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.constData(), &options);
    if (!wb)
        return false;
    const QByteArray sheet = SanitizeSheetName(sheetName).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.constData());
    // When the library rejects the sanitized name, a sheet with its default name is added instead;
    // if that fails too, the workbook is closed and false returned.
    if (!ws)
        ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) {
        workbook_close(wb);
        return false;
    }
    lxw_format *titleFmt = workbook_add_format(wb);
    format_set_bold(titleFmt);
    format_set_align(titleFmt, LXW_ALIGN_CENTER);

    // Only shown columns are exported, in their on-screen order; spreadsheet column i is the i-th
    // of them.
    const QList<int> cols = grid->visibleColumnsInOrder();
    struct Out {
        int column;
        int field;
        bool number;
        bool masked; // shown with a display mask: written with its number format
        lxw_format *format;
    };
    QVector<Out> outs;
    bool ok = true;
    for (int i = 0; i < cols.size(); ++i) {
        const int c = cols[i];
        const TGridColumn col = ds->columns().value(c);
        // Check-box columns are written as text even when numeric; numbers are read by the data
        // set's field index, texts by grid column through displayText.
        Out o{c, ds->fieldIndex(col.field), ds->isNumericColumn(c) && !col.check, false, nullptr};
        // Numeric columns without a mask get no format and show in the spreadsheet's default
        // number display.
        if (o.number && !col.mask.isEmpty()) {
            o.format = workbook_add_format(wb);
            const QByteArray nf = numberFormat(col.mask).toUtf8();
            format_set_num_format(o.format, nf.constData());
            o.masked = true;
        }
        outs.append(o);
        const QByteArray title = ds->columnTitle(c).toUtf8();
        // ok latches false at the first failed write, and the row loops below stop on it.
        ok = ok && worksheet_write_string(ws, 0, lxw_col_t(i), title.constData(), titleFmt) == LXW_NO_ERROR;
        // Pixel widths become character units at 7 pixels each, clamped to 6..60: a 140-pixel
        // column becomes 20, a 20-pixel one 6.
        const double chars = std::max(6.0, std::min(60.0, grid->columnWidth(c) / 7.0));
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), chars, nullptr);
    }
    const int rows = ds->recordCount();
    // Spreadsheet rows are offset by one, because row 0 holds the titles.
    for (int r = 0; r < rows && ok; ++r) {
        const lxw_row_t xr = lxw_row_t(r + 1);
        for (int i = 0; i < outs.size() && ok; ++i) {
            const Out &o = outs[i];
            const lxw_col_t xc = lxw_col_t(i);
            if (o.number) {
                const QVariant v = ds->value(r, o.field);
                // Null numbers and empty texts leave the cell blank rather than writing 0 or "".
                if (v.isNull())
                    continue;
                // The number as stored (four decimals, as the grid reads it),
                // never rounded here: the column's number format shows it as
                // the screen does (halves away from zero) and the
                // spreadsheet keeps every decimal.
                double d = v.toDouble();
                // Masked values pass through Money's raw units (d times Money::Scale, rounded by
                // llround); magnitudes of 9e10 and more are written as read.
                if (o.masked && std::abs(d) < 9.0e10)
                    d = Money::fromRaw(std::llround(d * double(Money::Scale))).toDouble();
                ok = worksheet_write_number(ws, xr, xc, d, o.format) == LXW_NO_ERROR;
            } else {
                const QString text = ds->displayText(r, o.column);
                if (text.isEmpty())
                    continue;
                const QByteArray utf8 = text.toUtf8();
                ok = worksheet_write_string(ws, xr, xc, utf8.constData(), nullptr) == LXW_NO_ERROR;
            }
        }
    }
    // workbook_close writes and frees the workbook in every case, so it runs before the result is
    // checked.
    const lxw_error err = workbook_close(wb);
    if (!ok || err != LXW_NO_ERROR) {
        // A failed write or close removes the file, so no partial workbook stays under the name.
        QFile::remove(file);
        return false;
    }
    return true;
}

// --- fitting ------------------------------------------------------------------------------

void FitColumnsToData(TDBGridEh *grid)
{
    if (!grid || !grid->dataSet())
        return;
    TGridDataSet *ds = grid->dataSet();
    // The current row is remembered here and made current again at the end.
    const int cur = grid->currentRow();
    grid->setUpdatesEnabled(false);
    // Widths are counted in widths of the digit '0', at least one pixel.
    const int charWidth = std::max(1, grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    for (int c = 0; c < ds->columnCount(); ++c) {
        const QString field = ds->columnField(c);
        // When there is no current row, or its value in this column is null, the starting length
        // is 10 instead of the title's GbkLength.
        const bool curNull = cur < 0 || ds->value(cur, field).isNull();
        int longest = curNull ? 10 : GbkLength(ds->columnTitle(c));
        for (int r = 0; r < ds->recordCount(); ++r) {
            const QVariant v = ds->value(r, field);
            if (v.isNull())
                continue;
            // Null values are skipped; the rest count by the GbkLength of their trimmed display
            // text.
            longest = std::max(longest, GbkLength(ds->displayText(r, c).trimmed()));
        }
        // Two characters of padding: a longest length of 8 with a 7-pixel '0' gives (8 + 2) * 7 =
        // 70 pixels.
        grid->setColumnWidth(c, (longest + 2) * charWidth);
    }
    // Painting was off during the loop, so the grid repaints once.
    grid->setUpdatesEnabled(true);
    if (cur >= 0)
        grid->setCurrentRow(cur);
}
