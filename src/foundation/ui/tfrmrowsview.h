#pragma once
// A read-only list of rows made in code, in a modal window: a line of text
// above the grid, and the buttons "导出" (spreadsheet export of every row as
// shown) and "关闭". Used for the ledger check's findings and for a stock
// row's cost history.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QLabel;
class QPushButton;
class TDBGridEh;
class TGridDataSet;

class TfrmRowsView : public QDialog {
    Q_OBJECT
public:
    // masks: display mask per column (empty: shown as stored); the sheet of
    // an export is named after the caption.
    TfrmRowsView(const QString &caption, const QString &summary, const QStringList &titles,
                 const QList<QVariantList> &rows, const QStringList &masks = {}, QWidget *parent = nullptr);
    ~TfrmRowsView() override;

    // "导出": asks for a file and writes the rows ("没有数据可导出。" when
    // there are none).
    void ToExcel();

    TDBGridEh *DBGridMain;
    QLabel *lblSummary;
    QPushButton *btnExport;
    QPushButton *btnClose;

private:
    TGridDataSet *m_ds;
};
