/*
 * Warehouse list screen built on TfrmBaseBaseInfoNotLeftManager. The constructor sets the query
 * and columns, RefreshRecord requeries in warehouse order, and the record actions open
 * TfrmEditCKInfo or delete through DeleteRecordAt. Edit, view and delete key on the integer ID of
 * the current row, read through currentId.
 */
#include "tfrmzlckinfo.h"
#include "tfrmeditckinfo.h"

#include "masterdata/warehouses.h"

#include "foundation/griddataset.h"
#include "foundation/tdm.h"
#include "foundation/ui/tdbgrideh.h"

TfrmZlCKInfo::TfrmZlCKInfo(Tdm &dm, ScreenHost *host, QWidget *parent)
    : TfrmBaseBaseInfoNotLeftManager(dm, host, parent)
{
    setObjectName(QStringLiteral("frmZlCKInfo"));
    setWindowTitle(QStringLiteral("仓库位置管理"));
    dataSet()->setCommandText(WarehouseListSql);
    // IfDefault is shown as a check column.
    TGridColumn ifDefault{QStringLiteral("IfDefault"), QStringLiteral("是否默认")};
    ifDefault.check = true;
    dataSet()->setColumns({{QStringLiteral("ID"), QStringLiteral("仓库存ID")},
                           {QStringLiteral("CKName"), QStringLiteral("仓库名称")},
                           {QStringLiteral("CKMan"), QStringLiteral("仓库管理员")},
                           {QStringLiteral("CKLinkMan"), QStringLiteral("联系人")},
                           {QStringLiteral("CKPhone"), QStringLiteral("联系电话")},
                           {QStringLiteral("CKAddr"), QStringLiteral("所在地址")},
                           {QStringLiteral("CKNote"), QStringLiteral("备注")},
                           {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
                           {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
                           {QStringLiteral("OperMan"), QStringLiteral("操作员")},
                           ifDefault});
}

void TfrmZlCKInfo::RefreshRecord(const SqlCondition &where)
{
    Requery(where, QString(), WarehouseListOrder);
}

// HasCurrentRecord shows the message itself when there is no row, and 0 is returned. toInt also
// yields 0 for a non-numeric ID, which callers likewise treat as no record.
int TfrmZlCKInfo::currentId()
{
    if (!HasCurrentRecord(QStringLiteral("当前没有仓库位置管理记录。")))
        return 0;
    return dataSet()->value(currentRow(), QStringLiteral("ID")).toInt();
}

void TfrmZlCKInfo::AddRecord()
{
    // Adding needs no ID; only the current row is passed.
    OpenEditor<TfrmEditCKInfo>(otAdd, currentRow());
}

void TfrmZlCKInfo::EditRecord()
{
    const int id = currentId();
    // The ID is passed to the editor as text.
    if (id != 0)
        OpenEditor<TfrmEditCKInfo>(otEdit, currentRow(), QString::number(id));
}

void TfrmZlCKInfo::ViewRecord()
{
    const int id = currentId();
    if (id != 0)
        OpenEditor<TfrmEditCKInfo>(otView, currentRow(), QString::number(id));
}

void TfrmZlCKInfo::DelRecord()
{
    const int id = currentId();
    if (id == 0)
        return;
    // DeleteRecordAt receives the in-use check with its refusal message, the confirmation prompt,
    // and the delete action, both keyed by id.
    DeleteRecordAt(
        currentRow(), [&] { return WarehouseInUse(dm(), id); },
        QStringLiteral("该仓库已经开始在使用，不能删除，如不使用请修改为停用状态。"),
        QStringLiteral("是否真的要删除当前选中的仓库位置管理记录。"), [&] { DeleteWarehouse(dm(), id); });
}
