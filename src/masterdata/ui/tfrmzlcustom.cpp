#include "tfrmzlcustom.h"
#include "tfrmeditcustom.h"

#include "masterdata/partners.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

TfrmZlCustom::TfrmZlCustom(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmBaseBaseInfoLeftManager(dm, host, parent)
{
    setObjectName(QStringLiteral("frmZlCustom"));
    setWindowTitle(QStringLiteral("提/供货方资料管理"));
    dataSet()->setCommandText(PartnerListSql);
    dataSet()->setColumns({{QStringLiteral("CusCode"), QStringLiteral("编码")},
                           {QStringLiteral("CusName"), QStringLiteral("名称")},
                           {QStringLiteral("CusMan"), QStringLiteral("联系人")},
                           {QStringLiteral("CusAddr"), QStringLiteral("联系地址")},
                           {QStringLiteral("CusPhone"), QStringLiteral("联系电话")},
                           {QStringLiteral("CusEmail"), QStringLiteral("电子邮箱")},
                           {QStringLiteral("CusUrl"), QStringLiteral("公司网址")},
                           {QStringLiteral("CusFax"), QStringLiteral("传真")},
                           {QStringLiteral("CusNote"), QStringLiteral("备注说明")},
                           {QStringLiteral("CusBank"), QStringLiteral("开户行")},
                           {QStringLiteral("CusAccNo"), QStringLiteral("开户帐号")},
                           {QStringLiteral("CusTaxNo"), QStringLiteral("税号")},
                           {QStringLiteral("CusType"), QStringLiteral("CusType"), false},
                           {QStringLiteral("CusState"), QStringLiteral("使用状态")},
                           {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
                           {QStringLiteral("LastModDate"), QStringLiteral("最后修改时间")},
                           {QStringLiteral("OperMan"), QStringLiteral("操作员")},
                           {QStringLiteral("YsMoney"), QStringLiteral("YsMoney"), false},
                           {QStringLiteral("YfMoney"), QStringLiteral("YfMoney"), false},
                           {QStringLiteral("CusPrice"), QStringLiteral("CusPrice"), false},
                           {QStringLiteral("IMCode"), QStringLiteral("拼音简码")}});
    btnPrint->setText(QStringLiteral("导入"));
    setPrintButtonVisible(true);
    btnPY = new QPushButton(QStringLiteral("生成拼音简码"), this);
    btnPY->setObjectName(QStringLiteral("btnPY"));
    searchBar()->insertWidget(searchBar()->count() - 1, btnPY);
    connect(btnPY, &QPushButton::clicked, this, &TfrmZlCustom::GeneratePinyin);
}

void TfrmZlCustom::FillComboBoxField()
{
    for (const auto &f : PartnerSearchFields())
        AddFieldChoice(f.second, f.first);
}

void TfrmZlCustom::RefreshRecord(const QString &AWhere)
{
    Requery(AWhere, QStringLiteral(" WHERE 1=1"), PartnerListOrder);
}

void TfrmZlCustom::AddRecord()
{
    try {
        TfrmEditCustom ed(dm(), this);
        ed.setDataSet(dataSet(), currentRow());
        ed.AddRecord();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmZlCustom::EditRecord()
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || dataSet()->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("当前没有资料记录。"), CaptionWarning);
        return;
    }
    const QString code = dataSet()->text(row, QStringLiteral("CusCode")).trimmed();
    if (code.isEmpty())
        return;
    try {
        TfrmEditCustom ed(dm(), this);
        ed.setDataSet(dataSet(), row);
        ed.EditRecord(code);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmZlCustom::ViewRecord()
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || dataSet()->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("当前没有记录。"), CaptionWarning);
        return;
    }
    const QString code = dataSet()->text(row, QStringLiteral("CusCode")).trimmed();
    if (code.isEmpty())
        return;
    try {
        TfrmEditCustom ed(dm(), this);
        ed.setDataSet(dataSet(), row);
        ed.ViewRecord(code);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmZlCustom::DelRecord()
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || dataSet()->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("当前没有记录。"), CaptionWarning);
        return;
    }
    const QString code = dataSet()->text(row, QStringLiteral("CusCode")).trimmed();
    try {
        if (PartnerInUse(dm(), code)) {
            ShowWarning(QStringLiteral("该信息已经开始使用，不能删除，如不使用请修改为停用状态。"), CaptionWarning);
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的信息。"), CaptionQuestion))
            return;
        DeletePartner(dm(), code);
        dataSet()->removeRecord(row);
        ShowTip(QStringLiteral("删除成功。"), CaptionTip);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message(), CaptionError);
    }
}

void TfrmZlCustom::PrintRecord()
{
    // The partner import arrives with the spreadsheet import; the list is
    // requeried afterwards as it will be then.
    ShowTip(QStringLiteral("该功能正在建设中。"), CaptionTip);
    try {
        RefreshRecord(QString());
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmZlCustom::GeneratePinyin()
{
    if (!dataSet()->isOpen() || dataSet()->isEmpty()) {
        ShowWarning(QStringLiteral("当前没有往来单位记录。"), CaptionWarning);
        return;
    }
    try {
        for (int row = 0; row < dataSet()->recordCount(); ++row) {
            DBGrid->setCurrentRow(row);
            const QString im = UpdatePartnerIMCode(dm(), dataSet()->text(row, QStringLiteral("CusCode")),
                                                   dataSet()->text(row, QStringLiteral("CusName")));
            dataSet()->setRecord(row, {{QStringLiteral("IMCode"), im}});
        }
    } catch (const DbError &e) {
        ShowTip(QStringLiteral("错误:") + e.message(), CaptionTip);
        return;
    }
    DBGrid->setCurrentRow(0);
    ShowTip(QStringLiteral("生成拼音简码成功。"), CaptionTip);
}
