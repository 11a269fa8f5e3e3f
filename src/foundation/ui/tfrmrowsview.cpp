/*
 * Shows rows passed in by the caller in a modal dialog, read-only in a TDBGridEh, and can export
 * them to a spreadsheet. The constructor turns each title into a column of its own TGridDataSet,
 * loads the rows into that set, hands the set to the grid and sizes the columns. ToExcel works
 * from that set and grid: it refuses when the set is empty, asks for a file name, refuses a file
 * that already exists, writes the grid, and offers to open the result.
 */
#include "tfrmrowsview.h"
#include "foundation/griddataset.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmRowsView::TfrmRowsView(const QString &caption, const QString &summary, const QStringList &titles,
                           const QList<QVariantList> &rows, const QStringList &masks, QWidget *parent)
    : QDialog(parent), m_ds(new TGridDataSet(this))
{
    setObjectName(QStringLiteral("frmRowsView"));
    setWindowTitle(caption);
    lblSummary = new QLabel(summary, this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    DBGridMain = new TDBGridEh(this);
    DBGridMain->setObjectName(QStringLiteral("DBGridMain"));
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    // Fields are named by position (title 0 becomes "f0", title 1 becomes "f1"), so values in each
    // row list are matched to columns by their order, and two equal titles cannot clash.
    QStringList fields;
    QList<TGridColumn> cols;
    for (int i = 0; i < titles.size(); ++i) {
        fields << QStringLiteral("f%1").arg(i);
        TGridColumn c;
        c.field = fields.last();
        c.title = titles[i];
        // masks.value(i) gives an empty string when masks is shorter than titles, so columns
        // without a mask show values as stored.
        c.mask = masks.value(i);
        cols << c;
    }
    // Columns are defined first, then the rows are loaded with the same field list, and only then
    // is the filled set attached to the grid.
    m_ds->setColumns(cols);
    m_ds->loadRows(fields, rows);
    DBGridMain->setDataSet(m_ds);
    DBGridMain->setFooterVisible(false);
    FitColumnsToData(DBGridMain);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblSummary);
    // Stretch factor 1 gives the grid all the spare height when the dialog is resized.
    lay->addWidget(DBGridMain, 1);
    lay->addLayout(buttons);
    resize(900, 480);

    connect(btnExport, &QPushButton::clicked, this, &TfrmRowsView::ToExcel);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmRowsView::~TfrmRowsView() = default;

void TfrmRowsView::ToExcel()
{
    if (m_ds->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可导出。"), CaptionWarning);
        return;
    }
    const QString chosen = Prompter::current().saveFileName(QStringLiteral("禾序软件数据导出程序 ") + VendorWebAddress,
                                                            QString(), QStringLiteral("Excel文件类型 (*.xlsx *.xls)"));
    // A blank or whitespace-only answer is treated as a cancel and ends the export without a
    // message.
    if (chosen.trimmed().isEmpty())
        return;
    const QString file = ExportFileName(chosen);
    // The check uses the name returned by ExportFileName, the same path that is written, so an
    // existing file is refused rather than overwritten and the user has to start again.
    if (QFile::exists(file)) {
        ShowWarning(QStringLiteral("文件已经存在，请输入其它的文件名。"), CaptionWarning);
        return;
    }
    // The grid is exported, not the raw row lists, so masks and the grid's column order apply; the
    // window title (the caption) names the sheet.
    if (!ExportGridToXls(DBGridMain, file, windowTitle())) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。"), CaptionError);
        return;
    }
    if (AskYesNo(QStringLiteral("文件已经成功导出，是否现在打开该文件？"), CaptionQuestion))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
