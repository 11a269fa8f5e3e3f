/*
 * Employee list screen built on TfrmBasePinyinListManager, shaped like the partner list. It sets
 * the query and columns and refreshes when a TfrmEditEmployee adds records. It feeds the base
 * class its search fields, columns and pinyin code update, and routes add, edit and view to
 * TfrmEditEmployee keyed by EmpCode. Deletion goes through DeleteRecordAt.
 */
#include "tfrmzlemployee.h"
#include "tfrmeditemployee.h"

#include "masterdata/employees.h"

#include "foundation/griddataset.h"
#include "foundation/tdm.h"
#include "masterdata/searchcondition.h"

namespace {
const QString CodeColumn = QStringLiteral("EmpCode");
const QString NameColumn = QStringLiteral("EmpName");
} // namespace

TfrmZlEmployee::TfrmZlEmployee(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmBasePinyinListManager(dm, host, parent)
{
    setObjectName(QStringLiteral("frmZlEmployee"));
    // Records added by TfrmEditEmployee trigger a refresh of this list.
    refreshOnRecordsAddedBy(TfrmEditEmployee::staticMetaObject.className());
    setWindowTitle(QStringLiteral("员工资料管理"));
    dataSet()->setCommandText(EmployeeListSql);
    // IfDefault is shown as a check column.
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
}

void TfrmZlEmployee::FillComboBoxField()
{
    // Each pair from EmployeeSearchFields is passed reversed, second then first, to
    // AddFieldChoice.
    for (const auto &f : EmployeeSearchFields())
        AddFieldChoice(f.second, f.first);
}

void TfrmZlEmployee::RefreshRecord(const SqlCondition &where)
{
    // Requery combines the caller's condition with AllRowsCondition and sorts by
    // EmployeeListOrder.
    Requery(where, AllRowsCondition, EmployeeListOrder);
}

void TfrmZlEmployee::AddRecord()
{
    OpenEditor<TfrmEditEmployee>(otAdd, currentRow());
}

void TfrmZlEmployee::EditRecord()
{
    OpenCurrentEditor<TfrmEditEmployee>(otEdit, CodeColumn, QStringLiteral("当前没有员工记录。"));
}

void TfrmZlEmployee::ViewRecord()
{
    OpenCurrentEditor<TfrmEditEmployee>(otView, CodeColumn, QStringLiteral("当前没有职员记录。"));
}

void TfrmZlEmployee::DelRecord()
{
    if (!HasCurrentRecord(QStringLiteral("当前没有员工记录。")))
        return;
    const int row = currentRow();
    const QString code = dataSet()->text(row, CodeColumn).trimmed();
    // The in-use check takes the trimmed employee name, while the delete takes the trimmed code;
    // both are read from the current row before DeleteRecordAt runs.
    const QString name = dataSet()->text(row, NameColumn).trimmed();
    DeleteRecordAt(
        row, [&] { return EmployeeInUse(dm(), name); },
        QStringLiteral("该人事资料已经开始使用，不能删除，如不使用请修改为离职状态。"),
        QStringLiteral("是否真的要删除该人事资料。"), [&] { DeleteEmployee(dm(), code); });
}

QString TfrmZlEmployee::codeColumn() const
{
    return CodeColumn;
}

QString TfrmZlEmployee::nameColumn() const
{
    return NameColumn;
}

QString TfrmZlEmployee::updateIMCode(const QString &code, const QString &name)
{
    // Returns whatever UpdateEmployeeIMCode returns for this code and name.
    return UpdateEmployeeIMCode(dm(), code, name);
}

QString TfrmZlEmployee::noRecordsMessage() const
{
    return QStringLiteral("当前没有职员记录。");
}
