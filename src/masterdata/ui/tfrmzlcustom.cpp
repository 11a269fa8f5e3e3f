/*
 * Partner list screen built on TfrmBasePinyinListManager. The constructor sets the query and
 * columns, and asks for a refresh whenever a TfrmEditCustom adds records. The overrides supply
 * search fields, sort order, the code and name columns and the pinyin code update. Add, edit and
 * view go to TfrmEditCustom, and delete goes through DeleteRecordAt, keyed by CusCode.
 */
#include "tfrmzlcustom.h"
#include "tfrmeditcustom.h"

#include "masterdata/partners.h"

#include "foundation/griddataset.h"
#include "foundation/tdm.h"
#include "masterdata/searchcondition.h"

namespace {
// CusCode keys edit, view and delete, and is what codeColumn reports to the base class.
const QString CodeColumn = QStringLiteral("CusCode");
}

TfrmZlCustom::TfrmZlCustom(Tdm &dm, ScreenHost *host, QWidget *parent) : TfrmBasePinyinListManager(dm, host, parent)
{
    setObjectName(QStringLiteral("frmZlCustom"));
    // The class name of the editor identifies whose added records trigger a refresh of this list.
    refreshOnRecordsAddedBy(TfrmEditCustom::staticMetaObject.className());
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
}

void TfrmZlCustom::FillComboBoxField()
{
    // Each pair from PartnerSearchFields is passed reversed, second then first, to AddFieldChoice.
    for (const auto &f : PartnerSearchFields())
        AddFieldChoice(f.second, f.first);
}

void TfrmZlCustom::RefreshRecord(const SqlCondition &where)
{
    // The caller's condition is combined by Requery with AllRowsCondition and sorted by
    // PartnerListOrder.
    Requery(where, AllRowsCondition, PartnerListOrder);
}

void TfrmZlCustom::AddRecord()
{
    OpenEditor<TfrmEditCustom>(otAdd, currentRow());
}

void TfrmZlCustom::EditRecord()
{
    // OpenCurrentEditor takes the code from the current row's CusCode, or shows the given message
    // when there is no row.
    OpenCurrentEditor<TfrmEditCustom>(otEdit, CodeColumn, QStringLiteral("当前没有资料记录。"));
}

void TfrmZlCustom::ViewRecord()
{
    OpenCurrentEditor<TfrmEditCustom>(otView, CodeColumn, QStringLiteral("当前没有记录。"));
}

void TfrmZlCustom::DelRecord()
{
    if (!HasCurrentRecord(QStringLiteral("当前没有记录。")))
        return;
    const int row = currentRow();
    // The trimmed code feeds both the in-use check and the delete.
    const QString code = dataSet()->text(row, CodeColumn).trimmed();
    DeleteRecordAt(
        row, [&] { return PartnerInUse(dm(), code); },
        QStringLiteral("该信息已经开始使用，不能删除，如不使用请修改为停用状态。"),
        QStringLiteral("是否真的要删除当前选中的信息。"), [&] { DeletePartner(dm(), code); });
}

QString TfrmZlCustom::codeColumn() const
{
    return CodeColumn;
}

QString TfrmZlCustom::nameColumn() const
{
    return QStringLiteral("CusName");
}

// Returns whatever UpdatePartnerIMCode returns for this code and name.
QString TfrmZlCustom::updateIMCode(const QString &code, const QString &name)
{
    return UpdatePartnerIMCode(dm(), code, name);
}

QString TfrmZlCustom::noRecordsMessage() const
{
    return QStringLiteral("当前没有往来单位记录。");
}
