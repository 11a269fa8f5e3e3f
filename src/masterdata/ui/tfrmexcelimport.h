#pragma once
// The import dialog shared by products, partners and employees: open a
// workbook, pick a sheet, see its rows, tell which sheet column feeds each
// target (or pick one value for all rows), check the rows with "预检" and
// import them all in one transaction. TfrmExcelToSp, TfrmExcelToCustom and
// TfrmExceltoEmp are this dialog for their kind.
#include "screens/ui/tfrmbase.h"

#include "masterdata/spreadsheetimport.h"

#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TDBGridEh;
class TGridDataSet;
class Tdm;

// A choice box that refills its list each time it drops down (the sheet's
// columns, or the categories) and keeps the chosen entry when it can.
class TImportChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit TImportChoiceBox(QWidget *parent = nullptr) : QComboBox(parent) {}
    std::function<QStringList()> fill;
    void refill();
    void showPopup() override;
};

class TfrmExcelImport : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    TfrmExcelImport(Tdm &dm, ImportKind kind, QWidget *parent = nullptr);
    ~TfrmExcelImport() override;

    // Shows the dialog modally (through ExecDialog).
    int ShowModal();

    // "打开要导入的EXCEL文件": asks for the file, then opens it.
    void OpenExcel();
    // Opens the workbook, fills cbbSheet and shows the first sheet. False
    // (after the message) when it cannot be read.
    bool OpenWorkbook(const QString &path);
    // Shows the sheet chosen in cbbSheet.
    void LoadSheet();
    // "预检": checks every row; true when all can be imported.
    bool DryRun();
    // "开始导入".
    void StartImport();
    void OpenTemplate();
    void ShowHelp();
    void ExportProblems();

    // The choice box of a target column ("SpCode"), or null.
    QComboBox *choiceFor(const QString &column) const;
    // The mapping as the boxes hold it.
    ImportMapping mapping() const;
    ImportKind kind() const { return m_kind; }
    const SheetTable &table() const { return m_table; }

    QPushButton *btnOpen;
    QLabel *lblSheet;
    QComboBox *cbbSheet;
    TDBGridEh *DBGrid;
    QGroupBox *gbMap;
    TDBGridEh *DBGridProblems;
    QPushButton *btnExportProblems;
    QPushButton *btnTemplate;
    QPushButton *btnHelp;
    QPushButton *btnDryRun;
    QPushButton *btnImport;
    QPushButton *btnClose;
    QString strExcel;

private:
    void showProblems(const QList<ImportProblem> &problems);
    void presetColumns();
    // Drops down the choice box of that name.
    void dropDown(const QString &choiceName);

    Tdm &m_dm;
    ImportKind m_kind;
    std::unique_ptr<Workbook> m_workbook;
    SheetTable m_table;
    TGridDataSet *m_preview;
    TGridDataSet *m_problems;
    QHash<QString, QComboBox *> m_choices;
    QWidget *m_problemPanel;
};
