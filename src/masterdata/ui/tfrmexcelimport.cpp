/*
 * Imports a spreadsheet for one import kind. The user opens a workbook, picks a sheet and sees its
 * rows in a preview grid. Choice boxes map each target field to a sheet column or to a fixed
 * value. OpenExcel leads to OpenWorkbook, then LoadSheet, then presetColumns. The current sheet
 * lives in m_table and the boxes in m_choices, keyed by target column. DryRun and StartImport both
 * build the mapping from the boxes, show any problems per sheet row in a lower panel, and the user
 * can export that panel.
 */
#include "tfrmexcelimport.h"
#include "screens/ui/tfrmbasemanager.h"
#include "screens/ui/tfrmprocess.h"

#include "masterdata/productclasses.h"

#include "foundation/griddataset.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/desktopopen.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// --- choice boxes ---------------------------------------------------------------

void TImportChoiceBox::refill()
{
    // Boxes without a fill function keep their fixed items. Otherwise the list is rebuilt with a
    // leading empty item, and the old text is selected again by its text; if the text is gone, the
    // box falls back to index 0, the empty choice.
    if (!fill)
        return;
    const QString current = currentText();
    const QVariant data = currentData();
    // Signals stay blocked so the rebuild does not report index changes while it clears and
    // refills the box.
    blockSignals(true);
    clear();
    addItem(QString());
    for (const QString &s : fill())
        addItem(s);
    int i = findText(current);
    setCurrentIndex(i < 0 ? 0 : i);
    blockSignals(false);
    Q_UNUSED(data);
}

void TImportChoiceBox::showPopup()
{
    // Refilling on every open keeps the list in step with the loaded sheet's columns or the
    // current categories.
    refill();
    QComboBox::showPopup();
}

// --- the dialog ------------------------------------------------------------------

TfrmExcelImport::TfrmExcelImport(Tdm &dm, ImportKind kind, QWidget *parent)
    : TfrmBase<QDialog>(parent), m_dm(dm), m_kind(kind)
{
    const ImportTexts &texts = ImportTextsOf(kind);
    setWindowTitle(texts.caption);
    resize(900, 640);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    btnOpen = new QPushButton(QStringLiteral("打开要导入的EXCEL文件"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    lblSheet = new QLabel(QStringLiteral("EXCEL数据表格"), this);
    cbbSheet = new QComboBox(this);
    cbbSheet->setObjectName(QStringLiteral("cbbSheet"));
    cbbSheet->setMinimumWidth(200);
    lblSheet->setBuddy(cbbSheet);
    top->addWidget(btnOpen);
    top->addSpacing(16);
    top->addWidget(lblSheet);
    top->addWidget(cbbSheet);
    top->addStretch(1);
    layout->addLayout(top);

    m_preview = new TGridDataSet(this);
    DBGrid = new TDBGridEh(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSet(m_preview);
    layout->addWidget(DBGrid, 3);

    gbMap = new QGroupBox(QStringLiteral("请选择与系统商品表对应的字段"), this);
    gbMap->setObjectName(QStringLiteral("gbMap"));
    auto *grid = new QGridLayout(gbMap);
    int n = 0;
    // One box per target, three per grid row: the fifth target (n = 4) goes in row 1, label in
    // column 2 and box in column 3.
    for (const ImportTarget &t : ImportTargets(kind)) {
        auto *box = new TImportChoiceBox(gbMap);
        box->setObjectName(t.choiceName);
        box->setEditable(false);
        box->setMinimumWidth(140);
        if (t.choice == ImportTarget::ColumnChoice) {
            // Column choices list the titles of whatever sheet is loaded when the list is rebuilt.
            box->fill = [this] { return m_table.columns; };
        } else if (t.column == QLatin1String("SpClass")) {
            // The category choice lists every category in id-and-name form. A database error is
            // shown and gives an empty list, which leaves only the empty item.
            box->fill = [this] {
                QStringList items;
                try {
                    for (const ClassRow &r : LoadClassRows(m_dm, QStringLiteral("ZlSpClass")))
                        items << IdNameText(r.MainID, r.ClsName);
                } catch (const DbError &e) {
                    ShowError(e.message(), CaptionError);
                }
                return items;
            };
        } else {
            box->addItems(t.values);
            box->setCurrentIndex(0);
        }
        // At construction no sheet is loaded yet, so column choices hold just the empty item.
        if (box->fill)
            box->refill();
        auto *label = new QLabel(t.label, gbMap);
        label->setBuddy(box);
        grid->addWidget(label, n / 3, (n % 3) * 2, Qt::AlignRight);
        grid->addWidget(box, n / 3, (n % 3) * 2 + 1);
        // mapping() and choiceFor look boxes up by target column, while dropDown finds them by
        // their object name.
        m_choices.insert(t.column, box);
        ++n;
    }
    layout->addWidget(gbMap);

    m_problemPanel = new QWidget(this);
    auto *pl = new QVBoxLayout(m_problemPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    auto *ph = new QHBoxLayout;
    ph->addWidget(new QLabel(QStringLiteral("预检发现的问题（修改EXCEL文件后再导入）："), m_problemPanel));
    ph->addStretch(1);
    btnExportProblems = new QPushButton(QStringLiteral("导出预检结果"), m_problemPanel);
    btnExportProblems->setObjectName(QStringLiteral("btnExportProblems"));
    ph->addWidget(btnExportProblems);
    pl->addLayout(ph);
    m_problems = new TGridDataSet(this);
    m_problems->setColumns({{QStringLiteral("sheetRow"), QStringLiteral("行号")},
                            {QStringLiteral("label"), QStringLiteral("列")},
                            {QStringLiteral("reason"), QStringLiteral("原因")},
                            {QStringLiteral("value"), QStringLiteral("值")}});
    DBGridProblems = new TDBGridEh(m_problemPanel);
    DBGridProblems->setObjectName(QStringLiteral("DBGridProblems"));
    DBGridProblems->setDataSet(m_problems);
    pl->addWidget(DBGridProblems);
    // The panel appears only when showProblems gets a non-empty list.
    m_problemPanel->hide();
    layout->addWidget(m_problemPanel, 2);

    auto *buttons = new QHBoxLayout;
    auto button = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(btnTemplate, "btnTemplate", QStringLiteral("打开导入模板"));
    button(btnHelp, "btnHelp", QStringLiteral("导入帮助"));
    buttons->addStretch(1);
    button(btnDryRun, "btnDryRun", QStringLiteral("预检"));
    button(btnImport, "btnImport", QStringLiteral("开始导入"));
    button(btnClose, "btnClose", QStringLiteral("退出"));
    btnDryRun->setToolTip(QStringLiteral("检查每一行能否导入，不保存任何数据"));
    layout->addLayout(buttons);

    connect(btnOpen, &QPushButton::clicked, this, &TfrmExcelImport::OpenExcel);
    connect(cbbSheet, &QComboBox::currentIndexChanged, this, [this] {
        // OpenWorkbook fills the sheet list with signals blocked and calls LoadSheet itself, so a
        // new workbook loads its first sheet only once.
        if (m_workbook)
            LoadSheet();
    });
    connect(btnTemplate, &QPushButton::clicked, this, &TfrmExcelImport::OpenTemplate);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmExcelImport::ShowHelp);
    connect(btnDryRun, &QPushButton::clicked, this, &TfrmExcelImport::DryRun);
    connect(btnImport, &QPushButton::clicked, this, &TfrmExcelImport::StartImport);
    connect(btnExportProblems, &QPushButton::clicked, this, &TfrmExcelImport::ExportProblems);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmExcelImport::~TfrmExcelImport() = default;

int TfrmExcelImport::ShowModal()
{
    return ExecDialog(this);
}

QComboBox *TfrmExcelImport::choiceFor(const QString &column) const
{
    return m_choices.value(column);
}

ImportMapping TfrmExcelImport::mapping() const
{
    ImportMapping m;
    for (const ImportTarget &t : ImportTargets(m_kind)) {
        // Every target of this kind got a box in the constructor, so the lookup always finds one.
        const QString text = m_choices.value(t.column)->currentText().trimmed();
        // A blank choice leaves that target out of the mapping entirely.
        if (text.isEmpty())
            continue;
        if (t.choice == ImportTarget::ColumnChoice)
            m.columns.insert(t.column, text);
        else if (t.column == QLatin1String("SpClass"))
            m.values.insert(t.column, ParseIdName(text).key);
        else
            m.values.insert(t.column, text);
    }
    return m;
}

void TfrmExcelImport::OpenExcel()
{
    const QString file =
        Prompter::current().openFileName(QStringLiteral("打开要导入的EXCEL文件"), QString(),
                                         QStringLiteral("EXCEL文件 (*.xls *.xlsx *.csv);;所有文件 (*)"));
    // A cancelled dialog returns an empty name and nothing changes.
    if (file.trimmed().isEmpty())
        return;
    OpenWorkbook(file.trimmed());
}

bool TfrmExcelImport::OpenWorkbook(const QString &path)
{
    // The workbook is read into a local first, so a failed open keeps the previous workbook, sheet
    // and preview as they were.
    std::unique_ptr<Workbook> wb;
    try {
        // The busy notice lasts until the end of the try block, that is, while the file is read.
        BusyScope busy(this, QStringLiteral("正在读取EXCEL文件，请稍后....."));
        wb = std::make_unique<Workbook>(Workbook::open(path));
    } catch (const SheetError &e) {
        ShowError(QStringLiteral("错误，是否安装excel2003:") + e.message(), CaptionError);
        return false;
    }
    strExcel = path;
    m_workbook = std::move(wb);
    // The old sheet's data and preview are dropped before the new sheet list is filled.
    m_table = SheetTable();
    m_preview->close();
    m_problemPanel->hide();
    cbbSheet->blockSignals(true);
    cbbSheet->clear();
    cbbSheet->addItems(m_workbook->sheetNames());
    cbbSheet->setCurrentIndex(0);
    cbbSheet->blockSignals(false);
    LoadSheet();
    return true;
}

void TfrmExcelImport::LoadSheet()
{
    // Does nothing until a workbook is open and a sheet is selected.
    if (!m_workbook || cbbSheet->currentIndex() < 0)
        return;
    const QString name = cbbSheet->currentText();
    try {
        BusyScope busy(this, QStringLiteral("正在读取EXCEL文件，请稍后....."));
        m_table = m_workbook->sheet(name);
        QStringList fields;
        QList<TGridColumn> cols;
        for (int c = 0; c < m_table.columns.size(); ++c) {
            // Preview fields are named by position, so sheet titles become column captions only:
            // titles "编码" and "名称" give fields c0 and c1.
            const QString field = QStringLiteral("c%1").arg(c);
            fields << field;
            cols.append({field, m_table.columns.at(c)});
        }
        QList<QVariantList> rows;
        rows.reserve(m_table.rows.size());
        for (const QVariantList &r : m_table.rows) {
            QVariantList shown;
            shown.reserve(r.size());
            for (const QVariant &v : r)
                shown << (v.isNull() ? QVariant() : QVariant(SheetCellText(v)));
            rows << shown;
        }
        m_preview->close();
        m_preview->setColumns(cols);
        m_preview->loadRows(fields, rows);
        // The first row is selected only when the sheet has rows.
        if (!rows.isEmpty())
            DBGrid->setCurrentRow(0);
        FitColumnsToData(DBGrid);
    } catch (const SheetError &e) {
        // A sheet read error leaves an empty table and an empty preview, so the column choices are
        // reset to blank below.
        m_table = SheetTable();
        m_preview->close();
        ShowError(QStringLiteral("错误，是否安装excel2003:") + e.message(), CaptionError);
        return;
    }
    m_problemPanel->hide();
    presetColumns();
    // A sheet with no column titles gets a tip naming the sheet.
    if (m_table.columns.isEmpty())
        ShowTip(QStringLiteral("工作表“%1”中没有数据。").arg(name), CaptionTip);
}

// A column choice not yet made takes the sheet column titled like its label,
// as the templates are laid out; choices already made stay when the new sheet
// has their column.
void TfrmExcelImport::presetColumns()
{
    // The default mapping is built from the new sheet's column titles.
    const ImportMapping preset = DefaultImportMapping(m_kind, m_table.columns);
    for (const ImportTarget &t : ImportTargets(m_kind)) {
        if (t.choice != ImportTarget::ColumnChoice)
            continue;
        auto *box = static_cast<TImportChoiceBox *>(m_choices.value(t.column));
        const QString keep = box->currentText();
        box->refill();
        // findText must be above 0 because index 0 is the empty item; a kept choice is restored
        // only when the new sheet has that column.
        if (!keep.isEmpty() && box->findText(keep) > 0)
            box->setCurrentIndex(box->findText(keep));
        else if (preset.columns.contains(t.column))
            box->setCurrentIndex(box->findText(preset.columns.value(t.column)));
    }
}

bool TfrmExcelImport::DryRun()
{
    QString choice;
    const ImportMapping m = mapping();
    QString missing;
    try {
        // CheckImportMapping returns a message for a missing required choice and sets choice to
        // that box's object name, so dropDown can open it.
        missing = CheckImportMapping(m_kind, m_table, m, &m_dm, &choice);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return false;
    }
    if (!missing.isEmpty()) {
        ShowWarning(missing, CaptionWarning);
        dropDown(choice);
        return false;
    }
    QList<ImportProblem> problems;
    try {
        BusyScope busy(this, QStringLiteral("正在检查数据，请稍后....."));
        // DryRunImport lists the problems per sheet row; as the button tip says, nothing is
        // stored.
        problems = DryRunImport(m_dm, m_kind, m_table, m);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return false;
    }
    showProblems(problems);
    if (problems.isEmpty()) {
        int skipped = 0;
        for (const QVariantList &r : m_table.rows)
            skipped += r.isEmpty() || r.first().isNull();
        const int rows = int(m_table.rows.size()) - skipped;
        if (rows == 0) {
            ShowWarning(QStringLiteral("工作表中没有可导入的数据行。"), CaptionWarning);
            return false;
        }
        ShowTip(skipped
                    ? QStringLiteral("预检通过：共有 %1 行可以导入，%2 行因第一列为空将被跳过。").arg(rows).arg(skipped)
                    : QStringLiteral("预检通过：共有 %1 行可以导入。").arg(rows),
                CaptionTip);
        // True only when there are no problems and at least one row can be imported.
        return true;
    }
    ShowWarning(
        QStringLiteral("预检发现 %1 处问题，未导入任何数据。请按列表修改EXCEL文件后再导入。").arg(problems.size()),
        CaptionWarning);
    return false;
}

void TfrmExcelImport::StartImport()
{
    const ImportTexts &texts = ImportTextsOf(m_kind);
    ImportResult r;
    {
        BusyScope busy(this, QStringLiteral("正在导入数据，请稍后....."));
        // The busy notice ends with the inner block, before any message is shown.
        r = RunImport(m_dm, m_kind, m_table, mapping());
    }
    switch (r.status) {
    case ImportResult::Done:
        // A finished import clears the problem list before the dialog closes with accept.
        showProblems({});
        ShowTip(texts.success, CaptionTip);
        accept();
        return;
    case ImportResult::MissingChoice:
        ShowWarning(r.message, CaptionWarning);
        // The box for the missing choice is focused and opened.
        dropDown(r.choiceName);
        return;
    case ImportResult::Stopped:
        // A stopped or failed import shows the rows it reported in the problem panel.
        showProblems(r.problems);
        ShowWarning(r.message, CaptionWarning);
        return;
    case ImportResult::Failed:
        showProblems(r.problems);
        ShowError(texts.failurePrefix + r.message, CaptionError);
        return;
    }
}

void TfrmExcelImport::dropDown(const QString &choiceName)
{
    for (auto *box : std::as_const(m_choices)) {
        // Every box whose object name matches is focused and opened.
        if (box->objectName() == choiceName) {
            box->setFocus();
            box->showPopup();
        }
    }
}

void TfrmExcelImport::showProblems(const QList<ImportProblem> &problems)
{
    QList<QVariantList> rows;
    for (const ImportProblem &p : problems)
        rows.append({p.sheetRow, p.label, p.value, p.reason});
    m_problems->close();
    m_problems->loadRows(
        {QStringLiteral("sheetRow"), QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("reason")}, rows);
    // An empty list hides the panel, which is how a new sheet or a clean run clears old problems.
    m_problemPanel->setVisible(!problems.isEmpty());
    if (!problems.isEmpty())
        FitColumnsToData(DBGridProblems);
}

void TfrmExcelImport::ExportProblems()
{
    // The export works on the problem grid, so there must be at least one problem row.
    if (m_problems->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可导出。"), CaptionWarning);
        return;
    }
    const QString chosen = Prompter::current().saveFileName(QStringLiteral("导出预检结果"), QString(),
                                                            QStringLiteral("Excel文件类型 (*.xlsx *.xls)"));
    if (chosen.trimmed().isEmpty())
        return;
    const QString file = ExportFileName(chosen.trimmed());
    // An existing file is refused rather than overwritten; the user must choose another name.
    if (QFile::exists(file)) {
        ShowWarning(QStringLiteral("文件已经存在，请输入其它的文件名。"), CaptionWarning);
        return;
    }
    if (!ExportGridToXls(DBGridProblems, file, QStringLiteral("预检结果"))) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。"), CaptionError);
        return;
    }
    // The file is opened only when the user asks for it.
    if (AskYesNo(QStringLiteral("文件已经成功导出，是否现在打开该文件？"), CaptionQuestion))
        TfrmBaseManager::openFileOrTell(file);
}

void TfrmExcelImport::OpenTemplate()
{
    QString path;
    try {
        // EnsureImportTemplate gives the template's path for this kind under the application path;
        // a sheet error is shown and nothing opens.
        path = EnsureImportTemplate(m_dm.vars().AppPath, m_kind);
    } catch (const SheetError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    // When the template opens in a spreadsheet program, nothing more is needed.
    if (TfrmBaseManager::openFile(path))
        return;
    // Without a spreadsheet program the user still gets the template: where
    // it is, and its folder on request.
    const QString folder = QFileInfo(path).absolutePath();
    if (AskYesNo(QStringLiteral("没有找到可以打开电子表格的程序。导入模板保存在：\n") + QDir::toNativeSeparators(path)
                     + QStringLiteral("\n可以用 WPS 表格、LibreOffice 或 Excel 打开并填写。是否打开模板所在的文件夹？"),
                 CaptionQuestion)
        && !OpenFolderWithDesktop(folder))
        ShowTip(QStringLiteral("无法打开文件夹，请在文件管理器中打开：\n") + QDir::toNativeSeparators(folder),
                CaptionTip);
}

void TfrmExcelImport::ShowHelp()
{
    // The help text comes from the texts for this import kind.
    ShowTip(ImportTextsOf(m_kind).help, CaptionTip);
}
