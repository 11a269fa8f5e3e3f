/*
 * Sets up the header and line columns of a receipt or issue bill list and loads the lines of the
 * selected bill. The constructor defines the columns of both datasets, with titles, masks and
 * order that depend on the kind. It then runs the first search, so the list is filled as soon as
 * it is built. LoadLines reopens the lines dataset for the current bill code and applies the
 * count, price and money masks after each open.
 */
#include "tfrmsxchlistbase.h"

#include "documents/billsearch.h"
#include "foundation/tdm.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

TfrmSxchListBase::TfrmSxchListBase(Tdm &dm, ScreenHost *host, int billType, QWidget *parent)
    : TfrmBillList(dm, host, billType == BillReceipt ? BillReceipt : BillIssue, parent)
{
    const bool receipt = isReceipt();
    const RuntimeVars &v = dm.vars();
    // The money and quantity columns take their display masks from the runtime settings at
    // construction; the titles of the partner and type columns depend on the kind.
    dataSet()->setColumns({
        {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
        {QStringLiteral("dDate"), QStringLiteral("业务日期")},
        {QStringLiteral("SXMan"), QStringLiteral("经手人")},
        {QStringLiteral("UnitCode"), receipt ? QStringLiteral("供货方编码") : QStringLiteral("提货方编码")},
        {QStringLiteral("TheUnit"), receipt ? QStringLiteral("供货方名称") : QStringLiteral("提货方名称")},
        {QStringLiteral("BillMoney"), QStringLiteral("单据金额"), true, v.MoneySet},
        {QStringLiteral("SxNote"), QStringLiteral("摘要说明")},
        {QStringLiteral("IsSH"), QStringLiteral("审核状态"), true, QString(), true},
        {QStringLiteral("OperMan"), QStringLiteral("操作员")},
        {QStringLiteral("InputDate"), QStringLiteral("录入时间")},
        {QStringLiteral("LastDate"), QStringLiteral("最后修改时间")},
        {QStringLiteral("SHMan"), QStringLiteral("审核人")},
        {QStringLiteral("InOutType"), receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型")},
        {QStringLiteral("BillQty"), QStringLiteral("单据数量"), true, v.CountSet},
        {QStringLiteral("UnitAddr"), QStringLiteral("联系地址"), false},
        {QStringLiteral("UnitPhone"), QStringLiteral("联系电话"), false},
        {QStringLiteral("UnitMan"), QStringLiteral("联系人"), false},
        {QStringLiteral("DBillCode"), QStringLiteral("DBillCode"), false},
        {QStringLiteral("YhMoney"), QStringLiteral("YhMoney"), false},
        {QStringLiteral("YsMoney"), QStringLiteral("YsMoney"), false},
        {QStringLiteral("GetedMoney"), QStringLiteral("GetedMoney"), false},
        {QStringLiteral("IsOver"), QStringLiteral("IsOver"), false},
        {QStringLiteral("IsPrint"), QStringLiteral("IsPrint"), false},
        {QStringLiteral("IsFp"), QStringLiteral("IsFp"), false},
        {QStringLiteral("FpCode"), QStringLiteral("FpCode"), false},
        {QStringLiteral("WlUnit"), QStringLiteral("WlUnit"), false},
        {QStringLiteral("WLMan"), QStringLiteral("WLMan"), false},
        {QStringLiteral("WLPhone"), QStringLiteral("WLPhone"), false},
        {QStringLiteral("WLBillCode"), QStringLiteral("WLBillCode"), false},
        {QStringLiteral("WLMoney"), QStringLiteral("WLMoney"), false},
        {QStringLiteral("BillType"), QStringLiteral("单据类型"), false},
    });
    QList<TGridColumn> lines = {
        {QStringLiteral("SpCode"), QStringLiteral("货品编码")},
        {QStringLiteral("SpName"), QStringLiteral("货品名称")},
        {QStringLiteral("SpKg"), QStringLiteral("规格型号")},
        {QStringLiteral("SpDw"), QStringLiteral("单位")},
        {QStringLiteral("SpPrice"), QStringLiteral("单价"), true, v.PriceSet},
        {QStringLiteral("SpQty"), QStringLiteral("数量"), true, v.CountSet},
        {QStringLiteral("SpMoney"), QStringLiteral("金额"), true, v.MoneySet},
    };
    const TGridColumn note{QStringLiteral("SpNote"), QStringLiteral("备注")};
    const TGridColumn sh{QStringLiteral("SH"), QStringLiteral("序号")};
    // The receipt list puts the note before the row number, and the issue list puts the row number
    // before the note.
    if (receipt)
        lines << note << sh;
    else
        lines << sh << note;
    linesDataSet()->setColumns(lines);
    DBGridEh1->setFooterVisible(true);
    // Footer sums for the columns titled 数量 and 金额, which are named by title rather than by field.
    DBGridEhSum(DBGridEh1, QStringLiteral("数量,金额"));

    // The search runs only after both column sets exist.
    RunSearch();
}

TfrmSxchListBase::~TfrmSxchListBase() = default;

void TfrmSxchListBase::LoadLines()
{
    // With no current bill, the lines dataset is closed, so no lines of an earlier bill stay on
    // screen.
    const QString code = currentBillCode();
    if (code.isEmpty()) {
        linesDataSet()->close();
        return;
    }
    // The lines come from the kind's SQL, with the bill code bound to :sCode.
    linesDataSet()->open(dm(), BillLinesSql(kind()), {{QStringLiteral(":sCode"), code}});
    // The masks are set after each open and are read from the settings at that moment.
    linesDataSet()->setFieldMask(QStringLiteral("SpQty"), dm().vars().CountSet);
    linesDataSet()->setFieldMask(QStringLiteral("SpPrice"), dm().vars().PriceSet);
    linesDataSet()->setFieldMask(QStringLiteral("SpMoney"), dm().vars().MoneySet);
}
