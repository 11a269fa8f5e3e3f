#pragma once
// Grid helpers shared by every list: footer totals, column layout files
// under GridDB/, spreadsheet export and fitting columns to their data.
#include "foundation/ui/tdbgrideh.h"

#include <QString>

class Tdm;

// Switches the footer on, puts "合计" under the first column and gives the
// footer kind to every column whose title equals one of the comma-separated
// titles (without regard to case). Errors are ignored.
void DBGridEhSum(TDBGridEh *grid, const QString &titles, FooterKind kind = FooterKind::Sum);

// File of a layout: AppPath + "GridDB/" + name + ".db".
QString GridLayoutFile(const QString &appPath, const QString &name);
// Saves order, widths and visibility of the grid's columns (section
// "DBGridParams"), only when its data set is open. Errors are ignored.
void SaveDBGridCol(Tdm &dm, const QString &name, TDBGridEh *grid);
void SaveDBGridCol(const QString &appPath, const QString &name, TDBGridEh *grid);
// Restores the layout when the data set is open: order, visibility and (when
// the user had set them) widths from the file; otherwise the columns fit
// their titles and data (TDBGridEh::fitColumns).
void GetDBGridCol(Tdm &dm, const QString &name, TDBGridEh *grid);
void GetDBGridCol(const QString &appPath, const QString &name, TDBGridEh *grid);
// Column widths: until the user sets widths himself (drags or double-clicks
// a divider of the titles), every load fits the columns to their titles and
// data (TDBGridEh::fitColumns), so names and dates are not cut off; from
// then on the saved widths stay.
bool UserSizedColumns(const TDBGridEh *grid);
void SetUserSizedColumns(TDBGridEh *grid, bool on);

// Writes every row of the grid as it shows them (shown columns in their
// order, titles in the first row, numbers as numbers with their mask) to an
// .xlsx workbook. A name that does not contain ".xls" gets ".xlsx". The
// sheet is named after sheetName (made valid for spreadsheet programs).
// True on success; *writtenFile receives the file written.
bool ExportGridToXls(TDBGridEh *grid, const QString &fileName, const QString &sheetName = QString(),
                     QString *writtenFile = nullptr);
// File name ExportGridToXls writes for a chosen name.
QString ExportFileName(const QString &fileName);
// A worksheet name valid for spreadsheet programs: no []:*?/\, at most 31
// characters, not empty, not starting or ending with an apostrophe.
QString SanitizeSheetName(const QString &name);

// Widens each column to its longest value: from the title's length (10 when
// the current row's value is null), the longest trimmed value of all rows;
// lengths in GBK bytes; width = (largest + 2) characters.
void FitColumnsToData(TDBGridEh *grid);
