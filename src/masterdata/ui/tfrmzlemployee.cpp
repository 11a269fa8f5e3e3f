#include "tfrmzlemployee.h"
#include "tfrmeditemployee.h"

#include "masterdata/employees.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

TfrmZlEmployee::TfrmZlEmployee(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseBaseInfoLeftManager(dm, host, parent)
{
    setObjectName(QStringLiteral("frmZlEmployee"));
    setWindowTitle(QStringLiteral("员工资料管理"));
    dataSet()->setCommandText(EmployeeListSql);
    TGridColumn ifDefault{QStringLiteral("IfDefault"), QStringLiteral("是否默认")};
    ifDefault.check = true;
    dataSet()->setColumns({{QStringLiteral("EmpCode"), QStringLiteral("工号")},
                           {QStringLiteral("EmpName"), QStringLiteral("职员姓名")},
                           {QStringLiteral("EmpSex"), QStringLiteral("性别")},
                           {QStringLiteral("EmpPhone"), QStringLiteral("电话")},
                           {QStringLiteral("EmpAddr"), QStringLiteral("联系地址")},
                           {QStringLiteral("EmpInDate"), QStringLiteral("入职日期")},
                           {QStringLiteral("EmpNote"), QStringLiteral("职员说明")},
                           {QStringLiteral("EmpState"), QStringLiteral("状态")},
                           {QStringLiteral("OperMan"), QStringLiteral("操作员")},
                           {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
                           {QStringLiteral("LastModDate"), QStringLiteral("最后修改时间")},
                           ifDefault,
                           {QStringLiteral("IMCode"), QStringLiteral("拼音简码")}});
    btnPrint->setText(QStringLiteral("导入"));
    setPrintButtonVisible(true);
    btnPY = new QPushButton(QStringLiteral("生成拼音简码"), this);
    btnPY->setObjectName(QStringLiteral("btnPY"));
    searchBar()->insertWidget(searchBar()->count() - 1, btnPY);
    connect(btnPY, &QPushButton::clicked, this, &TfrmZlEmployee::GeneratePinyin);
}

void TfrmZlEmployee::FillComboBoxField()
{
    for (const auto &f : EmployeeSearchFields())
        AddFieldChoice(f.second, f.first);
}

void TfrmZlEmployee::RefreshRecord(const QString &AWhere)
{
    Requery(AWhere, QStringLiteral(" WHERE 1=1"), EmployeeListOrder);
}

void TfrmZlEmployee::AddRecord()
{
    try {
        TfrmEditEmployee ed(dm(), this);
        ed.setDataSet(dataSet(), currentRow());
        ed.AddRecord();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmZlEmployee::EditRecord()
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || dataSet()->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("当前没有员工记录。"), CaptionWarning);
        return;
    }
    const QString code = dataSet()->text(row, QStringLiteral("EmpCode")).trimmed();
    if (code.isEmpty())
        return;
    try {
        TfrmEditEmployee ed(dm(), this);
        ed.setDataSet(dataSet(), row);
        ed.EditRecord(code);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmZlEmployee::ViewRecord()
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || dataSet()->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("当前没有职员记录。"), CaptionWarning);
        return;
    }
    const QString code = dataSet()->text(row, QStringLiteral("EmpCode")).trimmed();
    if (code.isEmpty())
        return;
    try {
        TfrmEditEmployee ed(dm(), this);
        ed.setDataSet(dataSet(), row);
        ed.ViewRecord(code);
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
}

void TfrmZlEmployee::DelRecord()
{
    const int row = currentRow();
    if (!dataSet()->isOpen() || dataSet()->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("当前没有员工记录。"), CaptionWarning);
        return;
    }
    const QString code = dataSet()->text(row, QStringLiteral("EmpCode")).trimmed();
    const QString name = dataSet()->text(row, QStringLiteral("EmpName")).trimmed();
    try {
        if (EmployeeInUse(dm(), name)) {
            ShowWarning(QStringLiteral("该人事资料已经开始使用，不能删除，如不使用请修改为离职状态。"), CaptionWarning);
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除该人事资料。"), CaptionQuestion))
            return;
        DeleteEmployee(dm(), code);
        dataSet()->removeRecord(row);
        ShowTip(QStringLiteral("删除成功。"), CaptionTip);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message(), CaptionError);
    }
}

void TfrmZlEmployee::PrintRecord()
{
    // The employee import arrives with the spreadsheet import; the list is
    // requeried afterwards as it will be then.
    ShowTip(QStringLiteral("该功能正在建设中。"), CaptionTip);
    try {
        RefreshRecord(QString());
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
}

void TfrmZlEmployee::GeneratePinyin()
{
    if (!dataSet()->isOpen() || dataSet()->isEmpty()) {
        ShowWarning(QStringLiteral("当前没有职员记录。"), CaptionWarning);
        return;
    }
    try {
        for (int row = 0; row < dataSet()->recordCount(); ++row) {
            DBGrid->setCurrentRow(row);
            const QString im = UpdateEmployeeIMCode(dm(), dataSet()->text(row, QStringLiteral("EmpCode")),
                                                    dataSet()->text(row, QStringLiteral("EmpName")));
            dataSet()->setRecord(row, {{QStringLiteral("IMCode"), im}});
        }
    } catch (const DbError &e) {
        ShowTip(QStringLiteral("错误:") + e.message(), CaptionTip);
        return;
    }
    DBGrid->setCurrentRow(0);
    ShowTip(QStringLiteral("生成拼音简码成功。"), CaptionTip);
}
