#pragma once
// The list grid of every list, query and picker: a read-only table over a
// TGridDataSet with whole-row selection, alternating row colours, sorting by
// a click on a column title (in memory, with a marker), movable and
// resizable columns, one footer row (totals, "合计"), a find box (Ctrl+F) and
// fixed row heights, so that lists of 100 000 rows stay smooth.
#include "foundation/griddataset.h"

#include <QTableView>
#include <QHash>
#include <QVector>

class QLineEdit;
class QFrame;
class QLabel;
class TGridFooter;

enum class FooterKind { None, Sum, Count };

class TDBGridEh : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget *parent = nullptr);
    ~TDBGridEh() override;

    // The grid shows this set (not owned). Column visibility follows the
    // set's column definitions each time the set is reloaded with new columns.
    void setDataSet(TGridDataSet *dataSet);
    TGridDataSet *dataSet() const { return m_ds; }

    // Current row (as shown) or -1; setting it selects the row and scrolls
    // to it.
    int currentRow() const;
    void setCurrentRow(int row);
    // Shown rows that are selected, in ascending order (multiple selection).
    QList<int> selectedRows() const;

    // Point size of the grid's font (setting FontSize); row height follows.
    void setFontSize(int pointSize);
    int fontSize() const { return m_fontSize; }

    // --- columns --------------------------------------------------------------
    int columnByTitle(const QString &title) const;
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    void setColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
    // Column widths fit the titles and the data (the first 1000 rows, a
    // long text up to MaxFittedWidth) each time the set loads or the font
    // changes, until the user sets a width himself: dragging or
    // double-clicking a divider of the titles, or a layout restored with his
    // widths. From then on widths stay as they are.
    void fitColumns();
    bool userSizedColumns() const { return m_userSized; }
    void setUserSizedColumns(bool on) { m_userSized = on; }
    static constexpr int MaxFittedWidth = 360;
    // Logical columns in their shown order (hidden ones included).
    QList<int> columnsInOrder() const;
    // Shown columns only, in their shown order.
    QList<int> visibleColumnsInOrder() const;

    // --- title sort -------------------------------------------------------------
    // On by default: a click on a title sorts ascending, a further click on the
    // same title toggles the order.
    void setTitleSort(bool on) { m_titleSort = on; }
    bool titleSort() const { return m_titleSort; }
    // What a click on the title does (also for tests).
    void clickTitle(int column);

    // --- footer -----------------------------------------------------------------
    void setFooterVisible(bool on);
    bool footerVisible() const { return m_footerVisible; }
    void setFooterKind(int column, FooterKind kind);
    FooterKind footerKind(int column) const;
    // Fixed text of a column's footer (the first column carries "合计").
    void setFooterText(int column, const QString &text);
    // Text under the first shown column, wherever the columns are moved
    // ("合计" once totals are on).
    void setLeadFooterText(const QString &text);
    // What the footer shows under a column.
    QString footerText(int column) const;

    // --- find --------------------------------------------------------------------
    // Shows the find box (Ctrl+F).
    void showFind();
    // Moves to the next row after the current one (wrapping) whose shown text
    // in any visible column contains the text (without regard to case).
    bool findNext(const QString &text);

    // Background of alternate rows.
    static QColor alternateColor();

signals:
    void currentRowChanged(int row);
    // Double click on a row.
    void rowActivated(int row);
    // Enter on a row, when the grid keeps Enter (property "kucunKeepEnter");
    // otherwise Enter goes on to the screen.
    void enterPressed(int row);

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onModelReset();
    void applyColumnVisibility();
    void layoutFooter();
    void placeFind();
    void invalidateFooter();

    TGridDataSet *m_ds = nullptr;
    TGridFooter *m_footer = nullptr;
    QFrame *m_findBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_findInfo = nullptr;
    QVector<FooterKind> m_footerKinds;
    QVector<QString> m_footerTexts;
    QString m_leadFooterText;
    mutable QVector<QString> m_footerCache;
    mutable bool m_footerCacheValid = false;
    QHash<QString, Qt::SortOrder> m_markers; // field -> last order
    QList<TGridColumn> m_appliedColumns;
    bool m_footerVisible = true;
    bool m_titleSort = true;
    bool m_userSized = false;
    int m_fontSize = 9;
    friend class TGridFooter;
};
