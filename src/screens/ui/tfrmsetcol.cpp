/*
 * Lists a grid's columns in display order, checked when visible, and after a confirmation applies
 * the checks back to the grid. Rows are matched to columns by trimmed title rather than by index,
 * so the list keeps no column numbers.
 */
#include "tfrmsetcol.h"

#include "foundation/prompter.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmSetCol::TfrmSetCol(TDBGridEh *grid, QWidget *parent) : TfrmBase<QDialog>(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("frmSetCol"));
    setWindowTitle(QStringLiteral("表格列设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    resize(360, 440);
    auto *lay = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvCol"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("是否显示"), QStringLiteral("列名")});
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->header()->resizeSection(0, 80);
    lay->addWidget(m_list);
    // Without a grid or a data set the list stays empty and saving changes nothing.
    if (grid && grid->dataSet()) {
        TGridDataSet *ds = grid->dataSet();
        for (int c : grid->columnsInOrder()) {
            auto *item = new QTreeWidgetItem(m_list);
            item->setText(1, ds->columnTitle(c));
            item->setCheckState(0, grid->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        }
    }
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_btnSave = new QPushButton(QStringLiteral("保存设置(&S)"), this);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnCancel = new QPushButton(QStringLiteral("取消设置(&C)"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(m_btnSave);
    row->addWidget(m_btnCancel);
    lay->addLayout(row);
    connect(m_btnSave, &QPushButton::clicked, this, &TfrmSetCol::saveSettings);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetCol::saveSettings()
{
    // Answering no leaves the dialog open with the checks unchanged.
    if (!AskYesNo(QStringLiteral("确定要设置当前的列参数吗？"), CaptionQuestion))
        return;
    if (m_grid && m_grid->dataSet()) {
        TGridDataSet *ds = m_grid->dataSet();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_list->topLevelItem(i);
            const QString title = item->text(1).trimmed();
            // Every column whose title equals the row's gets its visibility, so columns sharing a
            // title always end up alike.
            for (int c = 0; c < ds->columnCount(); ++c) {
                if (ds->columnTitle(c).trimmed() == title)
                    m_grid->setColumnVisible(c, item->checkState(0) == Qt::Checked);
            }
        }
    }
    ShowTip(QStringLiteral("设置成功。"), CaptionTip);
    // Accept closes the dialog; Execute ignores the result, since the grid is already changed.
    accept();
}

void TfrmSetCol::Execute(TDBGridEh *grid, QWidget *parent)
{
    // The dialog lives on the stack for the modal run only.
    TfrmSetCol dlg(grid, parent);
    ExecDialog(&dlg);
}
