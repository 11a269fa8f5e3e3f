/*
 * Implements lists whose records carry a pinyin short code. The constructor turns the print button
 * into the import button and adds btnPY to the search bar. PrintRecord opens the employee import
 * when moduleName() is "mmEmp" and the partner import otherwise, then requeries all rows.
 * GeneratePinyin walks every row, has the concrete list store the short code of each record's
 * name, and writes that code into the row shown.
 */
#include "tfrmbasepinyinlistmanager.h"
#include "tfrmexceltocustom.h"
#include "tfrmexceltoemp.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

TfrmBasePinyinListManager::TfrmBasePinyinListManager(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseBaseInfoLeftManager(dm, host, parent)
{
    btnPrint->setText(QStringLiteral("导入"));
    setPrintButtonVisible(true);
    btnPY = new QPushButton(QStringLiteral("生成拼音简码"), this);
    btnPY->setObjectName(QStringLiteral("btnPY"));
    // count() - 1 puts btnPY just before the search bar's last item.
    searchBar()->insertWidget(searchBar()->count() - 1, btnPY);
    connect(btnPY, &QPushButton::clicked, this, &TfrmBasePinyinListManager::GeneratePinyin);
}

void TfrmBasePinyinListManager::PrintRecord()
{
    // The import dialog of the list's kind; the list is requeried when it
    // closes.
    try {
        if (moduleName() == QLatin1String("mmEmp")) {
            TfrmExceltoEmp dlg(dm(), this);
            dlg.ShowModal();
        } else {
            TfrmExcelToCustom dlg(dm(), this);
            dlg.ShowModal();
        }
    } catch (const std::exception &e) {
        ShowOpenFailure(e);
        // When the dialog cannot open, the requery is skipped.
        return;
    }
    try {
        // Requeries with no condition, so all rows are shown, whatever filter was active.
        RefreshRecord({});
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmBasePinyinListManager::GeneratePinyin()
{
    if (!dataSet()->isOpen() || dataSet()->isEmpty()) {
        ShowWarning(noRecordsMessage(), CaptionWarning);
        return;
    }
    try {
        for (int row = 0; row < dataSet()->recordCount(); ++row) {
            DBGrid->setCurrentRow(row);
            const QString im =
                updateIMCode(dataSet()->text(row, codeColumn()), dataSet()->text(row, nameColumn()));
            dataSet()->setRecord(row, {{QStringLiteral("IMCode"), im}});
        }
    } catch (const DbError &e) {
        // An error stops the loop. Rows already done keep their new code, both stored and shown.
        ShowTip(QStringLiteral("错误:") + e.message(), CaptionTip);
        return;
    }
    // After success the grid goes back to the first row.
    DBGrid->setCurrentRow(0);
    ShowTip(QStringLiteral("生成拼音简码成功。"), CaptionTip);
}
