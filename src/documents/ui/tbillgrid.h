#pragma once
// The line grid of the bill editors (strGrid): 9 columns and 51 rows of
// text cells. Row 0 holds the column titles (shown as the fixed title strip
// that stays in view while the lines scroll); rows 1–50 hold the lines and
// column 0 their line numbers. Which columns accept typing, and which accept
// only number keys, is set by the bill kind.
#include "documents/billgridtext.h"

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QValidator>

class TBillGrid;

// Keeps a number cell's editor to numbers whatever the input path (keys,
// paste, an input method's commit): full-width digits and signs become
// plain ones, anything that is not a number is refused as it is entered.
class TNumberCellValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

// Draws the cells (alternating light grey and white rows, grey outlines) and
// edits them with a plain line box that writes every keystroke through to
// the cell and turns Enter into the grid's Enter flow.
class TBillGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TBillGridDelegate(TBillGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TBillGrid *m_grid;
};

class TBillGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int ColCount = 9;
    static constexpr int RowCount = 51; // title row + 50 lines

    explicit TBillGrid(QWidget *parent = nullptr);

    // Text of a cell (row 0: the titles); empty for cells outside the grid.
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    // A number cell with the exact value it was filled with (see GridNumber).
    GridNumber number(int row, int col) const;
    void setNumber(int row, int col, const GridNumber &n);
    // Writes a title into row 0 and the title strip.
    void setTitle(int col, const QString &text);
    QString title(int col) const { return cell(0, col); }

    // Columns that accept typing, and those of them that accept only the
    // keys 0–9, "." and "-".
    void setEditableColumns(const QSet<int> &cols);
    void setNumericColumns(const QSet<int> &cols) { m_numeric = cols; }
    bool isNumericColumn(int col) const { return m_numeric.contains(col); }
    // Switches all typing off (view mode) or back to the editable columns.
    void setTypingAllowed(bool on);

    // Empties every line row and numbers rows 1.. with their row index; a
    // grid that lost rows to line deletion gets its 50 lines back.
    void clearLines();
    // Line rows (1 .. rowCount()-1).
    int lastRow() const { return rowCount() - 1; }

    // Whether a key of a number column is accepted (digits, ".", "-", their
    // full-width forms, and the keys without text: Backspace, Tab, Enter,
    // arrows).
    static bool numericKeyAllowed(const QString &text);
    // Whether typing goes into this cell.
    bool isCellEditable(int row, int col) const;

    // Column design widths.
    void setColumnWidths(const QList<int> &widths);
    // Characters a cell of that column takes while typed into (its stored
    // column's width); 0: no limit.
    void setColumnMaxLength(int col, int length) { m_maxLength.insert(col, length); }
    int columnMaxLength(int col) const { return m_maxLength.value(col, 0); }

    // Closes the open cell editor, if any, keeping what was typed: the end
    // of the edit is handled as when the focus leaves the cell.
    void finishEditing();

    // Enter pressed on a cell (also while typing in it); the editor has
    // already written the text into the cell.
    void emitEnter(int row, int col) { emit enterPressed(row, col); }

    // How the edit of a cell ended (an editor property read when it closes).
    enum EditEnd { EndPlain, EndEnter, EndDrop };

signals:
    void enterPressed(int row, int col);
    // The editor of a code cell (column 1) closed, whatever closed it: Enter
    // (byEnter), Tab, a click elsewhere, the focus leaving the grid. before:
    // the cell's text when the editor opened. Not sent when the edit was
    // dropped (a double click that opens the picker, Escape): the cell then
    // holds before again.
    void codeEditEnded(int row, const QString &before, bool byEnter);
    // A cell was changed by typing.
    void cellEdited(int row, int col);
    // Double click on a cell.
    void cellDoubleClicked2(int row, int col);

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void ensureItem(int row, int col);
    // A press on the cell that was already current: its release opens the
    // cell for typing at once.
    bool m_pressOnCurrent = false;
    QSet<int> m_editable;
    QSet<int> m_numeric;
    QHash<int, int> m_maxLength;
    bool m_typing = true;
    friend class TBillGridDelegate;
};
