#pragma once
// Builds a SheetTable from the cells of a sheet, row by row, for all three
// readers: the first row with a value gives the column names, empty rows
// are dropped, and the limits of the import are enforced while reading.
#include "sheetreader.h"

class SheetTableBuilder {
public:
    explicit SheetTableBuilder(const QString &sheetName);

    // sheetRow: 1-based row number in the sheet.
    void beginRow(int sheetRow);
    // column: 0-based. Empty texts count as empty cells.
    void cell(int column, const QVariant &value);
    void endRow();
    SheetTable finish();

    // "B" for column 1, "AA" for 26.
    static QString columnLetters(int column);

private:
    SheetTable m_table;
    QVariantList m_header;
    QVariantList m_row;
    int m_rowNumber = 0;
    bool m_haveHeader = false;
    bool m_rowHasValue = false;
    int m_width = 0;
    int m_firstColumn = -1; // first column with a value in any row
};
