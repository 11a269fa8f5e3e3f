#pragma once
// "SQL脚本维护工具": runs a query and shows its rows in the list grid (sort by
// a click on a title, export), or runs an update script line by line, on the
// operator's connection.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TDBGridEh;
class TGridDataSet;
class Tdm;

class TfrmSQL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSQL(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmSQL() override;

    TDBGridEh *grid() const { return DBGridMain; }
    TGridDataSet *dataSet() const { return m_ds; }

private:
    void execute();
    void loadFile();
    void clearCommand();
    void exportRows();

    Tdm &m_dm;
    TGridDataSet *m_ds;
    QRadioButton *rbQuery, *rbUpdate;
    QPushButton *btnExec, *btnLoad, *btnClear, *btnExport, *btnExit;
    QPlainTextEdit *mmSQL;
    QSplitter *Splitter1;
    TDBGridEh *DBGridMain;
};
