/*
 * A dialog that runs SQL from its upper editor on the data module's connection. In query mode the
 * rows fill the grid through a grid data set; in update mode the text runs as a script and only
 * the outcome is shown. Each button is wired to one private slot, and these share the editor, the
 * data set and the grid. Export works only on rows that an earlier query left open in the data
 * set.
 */
#include "tfrmsql.h"

#include "accountsets/sqlconsole.h"
#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/showoutcome.h"
#include "foundation/ui/tdbgrideh.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

TfrmSQL::TfrmSQL(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("SQL脚本维护工具"));
    // Removes the context-help button from the title bar and adds a maximize button, keeping the
    // dialog's other flags.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

    rbQuery = new QRadioButton(QStringLiteral("查询命令"), this);
    rbQuery->setObjectName(QStringLiteral("rbQuery"));
    rbUpdate = new QRadioButton(QStringLiteral("更新命令"), this);
    rbUpdate->setObjectName(QStringLiteral("rbUpdate"));
    // The group makes the two modes exclusive. The constructor checks neither button, so execute
    // does nothing until one is chosen.
    auto *modes = new QButtonGroup(this);
    modes->addButton(rbQuery);
    modes->addButton(rbUpdate);
    btnExec = new QPushButton(QStringLiteral("执行"), this);
    btnExec->setObjectName(QStringLiteral("btnExec"));
    btnLoad = new QPushButton(QStringLiteral("载入SQL文件"), this);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    btnClear = new QPushButton(QStringLiteral("清空命令"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));

    mmSQL = new QPlainTextEdit(this);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    // Tab moves focus to the next widget instead of inserting a tab character into the SQL.
    mmSQL->setTabChangesFocus(true);
    m_ds = new TGridDataSet(this);
    DBGridMain = new TDBGridEh(this);
    DBGridMain->setObjectName(QStringLiteral("DBGridMain"));
    DBGridMain->setDataSet(m_ds);
    DBGridMain->setFooterVisible(false);
    DBGridMain->setFontSize(dm.vars().FontSize);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(mmSQL);
    Splitter1->addWidget(DBGridMain);
    // Extra height is shared 1 to 3, so the grid gets most of any growth.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 3);

    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(rbQuery);
    toolbar->addWidget(rbUpdate);
    toolbar->addSpacing(16);
    toolbar->addWidget(btnExec);
    toolbar->addWidget(btnLoad);
    toolbar->addWidget(btnClear);
    toolbar->addWidget(btnExport);
    toolbar->addWidget(btnExit);
    toolbar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(Splitter1, 1);

    connect(btnExec, &QPushButton::clicked, this, &TfrmSQL::execute);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmSQL::loadFile);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSQL::clearCommand);
    connect(btnExport, &QPushButton::clicked, this, &TfrmSQL::exportRows);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    resize(820, 560);
    mmSQL->setFocus();
}

TfrmSQL::~TfrmSQL()
{
    // The grid is detached first so that it no longer refers to the data set while that is closed.
    DBGridMain->setDataSet(nullptr);
    m_ds->close();
}

void TfrmSQL::execute()
{
    // With no mode chosen, nothing runs and no message is shown.
    if (!rbQuery->isChecked() && !rbUpdate->isChecked())
        return;
    const QString text = mmSQL->toPlainText();
    // Text that is only whitespace counts as empty, and the warning returns focus to the editor.
    if (text.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("SQL命令不能为空。"));
        mmSQL->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (rbQuery->isChecked()) {
        // The callback drops the previous columns, loads the rows, then adds one column per field.
        // Each column is titled titles[i], or the field name where titles is shorter: fields
        // SpCode, SpName with one title 编码 give columns 编码 and SpName.
        const Outcome r = RunSqlQuery(m_dm, text, [this](QSqlQuery &q, const QStringList &titles) {
            m_ds->setColumns({});
            m_ds->load(q);
            const QStringList fields = m_ds->fieldNames();
            QList<TGridColumn> columns;
            for (int i = 0; i < fields.size(); ++i)
                columns << TGridColumn{fields[i], titles.value(i, fields[i])};
            m_ds->setColumns(columns);
        });
        // The wait cursor is restored before any message box. A failed query shows its outcome; a
        // successful one has its columns fitted to the loaded data.
        QApplication::restoreOverrideCursor();
        if (!r.ok())
            ShowOutcome(r);
        else
            FitColumnsToData(DBGridMain);
        return;
    }
    // The outcome of an update is shown on success too, since no rows are displayed.
    const Outcome r = RunSqlScript(m_dm, text);
    QApplication::restoreOverrideCursor();
    ShowOutcome(r);
}

void TfrmSQL::loadFile()
{
    const QString file = Prompter::current().openFileName(QStringLiteral("载入SQL文件"), QString(),
                                                          QStringLiteral("*.txt (*.txt);;*.sql (*.sql)"));
    // An empty name means no file was chosen, and the editor keeps its text.
    if (file.isEmpty())
        return;
    bool ok = false;
    const QString text = ReadSqlFile(file, &ok);
    // On a read failure the editor is left unchanged and the path appears in the error.
    if (!ok) {
        ShowError(QStringLiteral("读取文件失败：") + file);
        return;
    }
    mmSQL->setPlainText(text);
}

void TfrmSQL::clearCommand()
{
    mmSQL->clear();
    mmSQL->setFocus();
}

void TfrmSQL::exportRows()
{
    // Export needs rows from an earlier query still open in the data set.
    if (!m_ds->isOpen() || m_ds->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可导出。"));
        return;
    }
    const QString chosen = Prompter::current().saveFileName(QStringLiteral("禾序软件数据导出程序 ") + VendorWebAddress,
                                                            QString(), QStringLiteral("Excel文件类型 (*.xlsx *.xls)"));
    if (chosen.trimmed().isEmpty())
        return;
    // The name produced by ExportFileName, not the typed one, is the one checked and written.
    const QString file = ExportFileName(chosen.trimmed());
    // An existing file is never overwritten; the user must choose another name.
    if (QFile::exists(file)) {
        ShowWarning(QStringLiteral("文件已经存在，请输入其它的文件名。"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = ExportGridToXls(DBGridMain, file, QStringLiteral("查询结果"));
    QApplication::restoreOverrideCursor();
    if (!written) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。"));
        return;
    }
    if (AskYesNo(QStringLiteral("文件已经成功导出，是否现在打开该文件？")))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
