/*
 * Builds and runs the SQL of the report screens. A table built once on first use describes each
 * report: identifier, command-line name, titles, error prefix and output columns with their
 * formats. BuildReportQuery picks a statement builder by report, and each builder gathers its
 * conditions and bound parameters through Where, which joins them into a WHERE clause using the
 * SqlDialect for dates and booleans. RunReport executes the statement and maps the result onto the
 * table's columns, formatting numbers, and DrillDown turns a row of a statistic into the criteria
 * of the matching detail report.
 */
#include "reportqueries.h"

#include "foundation/money.h"

#include <QSqlRecord>

namespace {

using F = ReportFormat;

// The field is a database column name given as Latin-1 text; format and visibility default to
// plain and shown.
ReportColumn col(const char *field, const QString &title, F format = F::Plain, bool visible = true)
{
    return {QString::fromLatin1(field), title, format, visible};
}

// For columns whose SQL alias is the Chinese title itself, such as 总金额 in the period statistics,
// so the field and the title are the same text.
ReportColumn zh(const QString &fieldAndTitle, F format = F::Plain)
{
    return {fieldAndTitle, fieldAndTitle, format, true};
}

// The first column is the period unit, under the alias periodStatistic gives it: 日期, 月份 or 年份.
QList<ReportColumn> periodColumns(const QString &unit)
{
    return {zh(unit),
            zh(QStringLiteral("总金额"), F::Money),
            zh(QStringLiteral("总数量"), F::Money),
            zh(QStringLiteral("商品编码")),
            zh(QStringLiteral("商品名称")),
            zh(QStringLiteral("规格型号")),
            zh(QStringLiteral("单位"))};
}

// Issue and receipt details share these columns and differ only in the partner and type titles;
// the receipt version adds a hidden BillType column at the end.
QList<ReportColumn> sxchDetailColumns(bool receipt)
{
    return QList<ReportColumn>{col("BillCode", QStringLiteral("单据编号")),
                               col("dDate", QStringLiteral("业务日期")),
                               col("UnitCode", receipt ? QStringLiteral("供货方编码") : QStringLiteral("提货方编码")),
                               col("TheUnit", receipt ? QStringLiteral("供货方名称") : QStringLiteral("提货方名称")),
                               col("SXMan", QStringLiteral("经手人")),
                               col("DBillCode", QStringLiteral("订单号"), F::Plain, false),
                               col("ISSH", QStringLiteral("审核状态"), F::Check),
                               col("SpCode", QStringLiteral("货品编码")),
                               col("SpName", QStringLiteral("货品名称")),
                               col("SpKg", QStringLiteral("规格型号")),
                               col("SpDw", QStringLiteral("单位")),
                               col("SpQty", QStringLiteral("数量"), F::Quantity),
                               col("SpPrice", QStringLiteral("单价"), F::Price),
                               col("SpMoney", QStringLiteral("金额"), F::Money),
                               col("SpNote", QStringLiteral("备注")),
                               col("InOutType", receipt ? QStringLiteral("入库类型") : QStringLiteral("出库类型"))}
           + (receipt ? QList<ReportColumn>{col("BillType", QStringLiteral("BillType"), F::Plain, false)}
                      : QList<ReportColumn>{});
}

// The comma-separated string in each entry lists column titles, for example 总金额,总数量, which matches
// titles in periodColumns.
QList<ReportInfo> buildInfos()
{
    QList<ReportInfo> list;
    list << ReportInfo{ReportId::Daily,
                       QStringLiteral("daily"),
                       QStringLiteral("每日出入库统计报表"),
                       QStringLiteral("TfrmDaySale"),
                       QStringLiteral("生成每日出入库统计报表错误："),
                       periodColumns(QStringLiteral("日期")),
                       QStringLiteral("总金额,总数量"),
                       true,
                       BillStateFilter::All};
    list << ReportInfo{ReportId::Monthly,
                       QStringLiteral("monthly"),
                       QStringLiteral("每月出入库统计报表"),
                       QStringLiteral("TfrmMonthSale"),
                       QStringLiteral("生成每月出入库统计报表错误,请重试："),
                       periodColumns(QStringLiteral("月份")),
                       QStringLiteral("总金额,总数量"),
                       true,
                       BillStateFilter::All};
    list << ReportInfo{ReportId::Yearly,
                       QStringLiteral("yearly"),
                       QStringLiteral("年终出入库统计报表"),
                       QStringLiteral("TfrmYearSale"),
                       QStringLiteral("生成年终出入库统计报表错误："),
                       periodColumns(QStringLiteral("年份")),
                       QStringLiteral("总金额,总数量"),
                       true,
                       BillStateFilter::All};
    list << ReportInfo{ReportId::IssueDetail,
                       QStringLiteral("issue-detail"),
                       QStringLiteral("货品出库明细报表"),
                       QStringLiteral("TfrmSXCHDetail"),
                       QStringLiteral("生成出库单明细报表出错："),
                       sxchDetailColumns(false),
                       QStringLiteral("数量,单价,金额"),
                       false,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::ReceiptDetail,
                       QStringLiteral("receipt-detail"),
                       QStringLiteral("入库明细报表"),
                       QStringLiteral("TfrmSXTHDETAIL"),
                       QStringLiteral("生成入库单明细报表出错："),
                       sxchDetailColumns(true),
                       QStringLiteral("数量,单价,金额"),
                       false,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::StocktakeDetail,
                       QStringLiteral("stocktake-detail"),
                       QStringLiteral("库存盘点明细报表"),
                       QStringLiteral("TfrmKCPDDetail"),
                       QStringLiteral("生成库存盘点明细报表出错,请重试："),
                       {col("BillCode", QStringLiteral("单据编号")), col("dDate", QStringLiteral("业务日期")),
                        col("PDMan", QStringLiteral("经手人")), col("ISSH", QStringLiteral("审核状态"), F::Check),
                        col("SpCode", QStringLiteral("商品编码")), col("SpName", QStringLiteral("商品名称")),
                        col("SpKg", QStringLiteral("规格及型号")), col("SpDw", QStringLiteral("计量单位")),
                        col("SpQty", QStringLiteral("损溢数量"), F::Quantity), col("SpNote", QStringLiteral("描述")),
                        col("SHMan", QStringLiteral("审核人")), col("SpColor", QStringLiteral("颜色")),
                        col("SpPDQty", QStringLiteral("实际库存"), F::Quantity),
                        col("SpSysQty", QStringLiteral("系统库存"), F::Quantity)},
                       QStringLiteral("损溢数量"),
                       false,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::TransferDetail,
                       QStringLiteral("transfer-detail"),
                       QStringLiteral("仓库调拨明细报表"),
                       QStringLiteral("TfrmCKDBDetail"),
                       QStringLiteral("生成调拨明细报表出错,请重试："),
                       {col("BillCode", QStringLiteral("单据编号")), col("dDate", QStringLiteral("业务日期")),
                        col("DBMan", QStringLiteral("经手人")), col("ISSH", QStringLiteral("审核状态"), F::Check),
                        col("SHMan", QStringLiteral("审核人")), col("InCkName", QStringLiteral("调入仓")),
                        col("OutCKName", QStringLiteral("调出仓")), col("SpColor", QStringLiteral("颜色")),
                        col("SpCode", QStringLiteral("商品编码")), col("SpName", QStringLiteral("商品名称")),
                        col("SpKg", QStringLiteral("规格型号")), col("SpDw", QStringLiteral("单位")),
                        col("SpQty", QStringLiteral("调拨数量"), F::Quantity),
                        col("SpPrice", QStringLiteral("单价"), F::Price),
                        col("SpMoney", QStringLiteral("金额"), F::Money), col("SpNote", QStringLiteral("备注"))},
                       QStringLiteral("调拨数量,金额,单价"),
                       false,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::ByPartner,
                       QStringLiteral("by-partner"),
                       QStringLiteral("按提/供货方统计出入报表"),
                       QStringLiteral("TfrmKhSum"),
                       QStringLiteral("按往来单位统计报表出错："),
                       {col("UnitCode", QStringLiteral("往来单位编码")), col("TheUnit", QStringLiteral("往来单位名称")),
                        col("SpQty", QStringLiteral("总数量"), F::Quantity),
                        col("SpMoney", QStringLiteral("总金额"), F::Money),
                        col("InOutType", QStringLiteral("出入库类型"))},
                       QStringLiteral("总数量,总金额"),
                       true,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::ByHandler,
                       QStringLiteral("by-handler"),
                       QStringLiteral("按经手人统计报表"),
                       QStringLiteral("TfrmEmpSum"),
                       QStringLiteral("按经手人统计报表出错："),
                       {col("SXMan", QStringLiteral("经手人")), col("SpQty", QStringLiteral("总数量"), F::Quantity),
                        col("SpMoney", QStringLiteral("总金额"), F::Money),
                        col("InoutType", QStringLiteral("出入库类型"))},
                       QStringLiteral("总数量,总金额"),
                       true,
                       BillStateFilter::All};
    list << ReportInfo{ReportId::ByProduct,
                       QStringLiteral("by-product"),
                       QStringLiteral("按货品统计报表"),
                       QStringLiteral("TfrmSpSum"),
                       QStringLiteral("按货品统计报表出错："),
                       {col("SpCode", QStringLiteral("货品编码")), col("SpName", QStringLiteral("货品名称")),
                        col("SpKg", QStringLiteral("规格型号")), col("SpDW", QStringLiteral("单位")),
                        col("SpQty", QStringLiteral("总数量"), F::Quantity),
                        col("SpMoney", QStringLiteral("总金额"), F::Money)},
                       QStringLiteral("总数量,总金额"),
                       true,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::Receivables,
                       QStringLiteral("receivables"),
                       QStringLiteral("应收客户账款总帐"),
                       QStringLiteral("TfrmYsSum"),
                       QStringLiteral("统计应收客户账款总帐发生错误："),
                       {col("UnitCode", QStringLiteral("客户编码")), col("TheUnit", QStringLiteral("客户名称")),
                        col("BillMoney", QStringLiteral("应收款总金额"), F::Money),
                        col("GetedMoney", QStringLiteral("已收款总金额"), F::Money),
                        col("NoGetMoney", QStringLiteral("本期应收余额"), F::Money)},
                       QStringLiteral("应收款总金额,已收款总金额,本期应收余额"),
                       false,
                       BillStateFilter::Approved};
    list << ReportInfo{ReportId::Statement,
                       QStringLiteral("statement"),
                       QStringLiteral("应收客户账款对账单"),
                       QStringLiteral("TfrmYsGetCount"),
                       QStringLiteral("统计应收账款对账单时发生错误："),
                       {col("BillCode", QStringLiteral("单据编号")), col("dDate", QStringLiteral("业务日期")),
                        col("UnitCode", QStringLiteral("客户编码")), col("TheUnit", QStringLiteral("客户名称")),
                        col("SXMan", QStringLiteral("经手人")), col("BillMoney", QStringLiteral("单据金额"), F::Money),
                        col("YhMoney", QStringLiteral("优惠金额"), F::Money),
                        col("YsMoney", QStringLiteral("本单应收/退金额"), F::Money),
                        col("GetedMoney", QStringLiteral("已收/退金额"), F::Money),
                        col("NoGet", QStringLiteral("应收/退余额"), F::Money), col("SxNote", QStringLiteral("备注")),
                        col("BillType", QStringLiteral("BillType"), F::Plain, false)},
                       QStringLiteral("单据金额,优惠金额,本单应收/退金额,已收/退金额,应收/退余额"),
                       false,
                       BillStateFilter::Approved};
    return list;
}

const QList<ReportInfo> &infos()
{
    // Built once on first use; GetReportInfo hands out references into this list, which stays
    // unchanged afterwards.
    static const QList<ReportInfo> list = buildInfos();
    return list;
}

// Collects the conditions and parameters of one statement.
class Where {
public:
    // Where keeps a reference to the query's params, so parameters are appended in the order
    // conditions are added, and the params must outlive it.
    Where(const SqlDialect &d, SqlParams &params) : m_d(d), m_params(params) {}
    void raw(const QString &cond) { m_conds << cond; }
    void period(const QString &column, const QDate &from, const QDate &to)
    {
        // PeriodCondition appends its own two parameters to the shared list.
        m_conds << PeriodCondition(m_d, column, from, to, m_params);
    }
    // column = :name when the trimmed text is not empty.
    void text(const QString &column, const QString &name, const QString &value)
    {
        // A trimmed-empty value adds no condition; a value is bound trimmed, so " A01 " matches
        // A01.
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        m_conds << column + QStringLiteral(" = ") + name;
        m_params.append({name, v});
    }
    // column = :name also for an empty text when given.
    void textGiven(const QString &column, const QString &name, const QString &value, bool given)
    {
        // With given set, even an empty unit code filters, on UnitCode equal to an empty string;
        // without it this behaves as text.
        if (!given) {
            text(column, name, value);
            return;
        }
        m_conds << column + QStringLiteral(" = ") + name;
        m_params.append({name, value.trimmed()});
    }
    void integer(const QString &column, const QString &name, int value)
    {
        // A negative value means no filter, so -1 lets every value through, while 0 and above
        // filter.
        if (value < 0)
            return;
        m_conds << column + QStringLiteral(" = ") + name;
        m_params.append({name, value});
    }
    void state(const QString &column, BillStateFilter s)
    {
        // Any state other than All binds :bSH to the dialect's true for Approved and false
        // otherwise; the name is fixed, so a statement holds at most one state condition.
        if (s == BillStateFilter::All)
            return;
        m_conds << column + QStringLiteral(" = :bSH");
        m_params.append({QStringLiteral(":bSH"), m_d.boolValue(s == BillStateFilter::Approved)});
    }
    QString sql() const
    {
        // No conditions gives an empty string and no WHERE; otherwise the result is " WHERE "
        // followed by the conditions joined with AND.
        return m_conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_conds.join(QStringLiteral(" AND "));
    }

private:
    const SqlDialect &m_d;
    SqlParams &m_params;
    QStringList m_conds;
};

ReportQuery periodStatistic(const SqlDialect &d, ReportId id, const ReportCriteria &c)
{
    QString unit, alias;
    // The unit expression goes into SELECT and is repeated as %1 in GROUP BY and ORDER BY, rather
    // than referring to its alias.
    switch (id) {
    case ReportId::Daily:
        unit = d.dateText(QStringLiteral("a.dDate"));
        alias = QStringLiteral("日期");
        break;
    case ReportId::Monthly:
        // Year and month, so that one month of two years never merges.
        unit = d.yearMonth(QStringLiteral("a.dDate"));
        alias = QStringLiteral("月份");
        break;
    default:
        unit = d.year(QStringLiteral("a.dDate"));
        alias = QStringLiteral("年份");
        break;
    }
    ReportQuery q;
    Where w(d, q.params);
    // The comma join gets its join condition here, so this condition must stay even when no filter
    // is set.
    w.raw(QStringLiteral("b.BillCode = a.BillCode"));
    w.period(QStringLiteral("a.dDate"), c.from, c.to);
    w.textGiven(QStringLiteral("a.UnitCode"), QStringLiteral(":sUnit"), c.unitCode, c.unitGiven);
    w.text(QStringLiteral("a.SXMan"), QStringLiteral(":sMan"), c.man);
    w.text(QStringLiteral("b.SpCode"), QStringLiteral(":sSpCode"), c.spCode);
    w.text(QStringLiteral("b.SpName"), QStringLiteral(":sSpName"), c.spName);
    w.text(QStringLiteral("b.SpKg"), QStringLiteral(":sSpKg"), c.spKg);
    w.state(QStringLiteral("a.IsSH"), c.state);
    // A billType of -1 adds no condition, so bills with any BillType are summed.
    w.integer(QStringLiteral("a.BillType"), QStringLiteral(":iType"), c.billType);
    q.sql = QStringLiteral("SELECT %1 AS %2, b.SpCode AS 商品编码, b.SpName AS 商品名称, b.SpKg AS 规格型号, "
                           "b.SpDW AS 单位, SUM(b.SpQty) AS 总数量, SUM(b.SpMoney) AS 总金额 "
                           "FROM SXCH a, SXCH_2 b")
                .arg(unit, alias)
            + w.sql()
            + QStringLiteral(
                  " GROUP BY %1, b.SpCode, b.SpName, b.SpKg, b.SpDW ORDER BY %1, b.SpCode, b.SpName, b.SpKg, b.SpDW")
                  .arg(unit);
    return q;
}

ReportQuery sxchDetail(const SqlDialect &d, ReportId id, const ReportCriteria &c)
{
    ReportQuery q;
    Where w(d, q.params);
    // Three-table join of header, lines and the product table c, which supplies SpClass for the
    // class filter.
    w.raw(QStringLiteral("a.BillCode = b.BillCode AND b.SpCode = c.SpCode"));
    w.period(QStringLiteral("a.dDate"), c.from, c.to);
    w.textGiven(QStringLiteral("a.UnitCode"), QStringLiteral(":sUnit"), c.unitCode, c.unitGiven);
    w.text(QStringLiteral("a.SXMan"), QStringLiteral(":sMan"), c.man);
    w.text(QStringLiteral("b.SpCode"), QStringLiteral(":sSpCode"), c.spCode);
    w.text(QStringLiteral("b.SpName"), QStringLiteral(":sSpName"), c.spName);
    w.text(QStringLiteral("b.SpKg"), QStringLiteral(":sSpKg"), c.spKg);
    w.integer(QStringLiteral("c.SpClass"), QStringLiteral(":iClass"), c.classId);
    w.integer(QStringLiteral("a.CKID"), QStringLiteral(":iCK"), c.warehouseId);
    w.text(QStringLiteral("a.InOutType"), QStringLiteral(":sType"), c.inOutType);
    w.state(QStringLiteral("a.IsSH"), c.state);
    // The value is never negative, so this filter always applies: 2 for receipts, 1 for issues.
    // c.billType is not read here.
    w.integer(QStringLiteral("a.BillType"), QStringLiteral(":iType"), id == ReportId::ReceiptDetail ? 2 : 1);
    // Aliases such as IsSH AS ISSH and SpDW AS SpDw make the result names match the fields of
    // sxchDetailColumns, which RunReport looks up by name; b.SH orders the lines within a bill.
    q.sql = QStringLiteral("SELECT a.BillCode, %1 AS dDate, a.InOutType, a.UnitCode, a.TheUnit, a.SXMan, a.CKID, "
                           "c.SpClass, a.DBillCode, a.IsSH AS ISSH, a.BillType, b.SpCode, b.SpName, b.SpKg, b.SpDW "
                           "AS SpDw, b.SpQty, b.SpPrice, b.SpMoney, b.SpNote "
                           "FROM SXCH a, SXCH_2 b, ZlSpInfo c")
                .arg(d.dateText(QStringLiteral("a.dDate")))
            + w.sql() + QStringLiteral(" ORDER BY a.dDate, a.BillCode, b.SH");
    return q;
}

ReportQuery stocktakeDetail(const SqlDialect &d, const ReportCriteria &c)
{
    ReportQuery q;
    Where w(d, q.params);
    w.raw(QStringLiteral("a.BillCode = b.BillCode AND b.SpCode = c.SpCode"));
    w.period(QStringLiteral("a.dDate"), c.from, c.to);
    // Stocktake filters on its own handler column PDMan and has no unit, type or bill-type
    // filters.
    w.text(QStringLiteral("a.PDMan"), QStringLiteral(":sMan"), c.man);
    w.text(QStringLiteral("b.SpCode"), QStringLiteral(":sSpCode"), c.spCode);
    w.text(QStringLiteral("b.SpName"), QStringLiteral(":sSpName"), c.spName);
    w.text(QStringLiteral("b.SpKg"), QStringLiteral(":sSpKg"), c.spKg);
    w.integer(QStringLiteral("c.SpClass"), QStringLiteral(":iClass"), c.classId);
    w.integer(QStringLiteral("a.CKid"), QStringLiteral(":iCK"), c.warehouseId);
    w.state(QStringLiteral("a.IsSH"), c.state);
    q.sql = QStringLiteral("SELECT a.BillCode, a.CKid, c.SpClass, %1 AS dDate, a.PDMan, a.IsSH AS ISSH, a.SHMan, "
                           "b.SpColor, b.SpCode, b.SpName, b.SpKg, b.SpDw, b.SpPDQty, b.SpSysQty, b.SpQty, b.SpNote "
                           "FROM KCPD a, KCPD_2 b, ZlSpInfo c")
                .arg(d.dateText(QStringLiteral("a.dDate")))
            + w.sql() + QStringLiteral(" ORDER BY a.dDate, a.BillCode, b.SH");
    return q;
}

ReportQuery transferDetail(const SqlDialect &d, const ReportCriteria &c)
{
    ReportQuery q;
    Where w(d, q.params);
    // The INNER JOIN carries the join condition, so no raw condition is added, and with no filters
    // the statement has no WHERE at all.
    w.period(QStringLiteral("a.dDate"), c.from, c.to);
    w.text(QStringLiteral("a.DBMan"), QStringLiteral(":sMan"), c.man);
    w.text(QStringLiteral("b.SpCode"), QStringLiteral(":sSpCode"), c.spCode);
    w.text(QStringLiteral("b.SpName"), QStringLiteral(":sSpName"), c.spName);
    w.text(QStringLiteral("b.SpKg"), QStringLiteral(":sSpKg"), c.spKg);
    w.state(QStringLiteral("a.IsSH"), c.state);
    q.sql = QStringLiteral("SELECT a.BillCode, %1 AS dDate, a.DBMan, a.IsSH AS ISSH, a.SHMan, a.InCKName AS InCkName, "
                           "a.OutCKName, b.SpColor, b.SpCode, b.SpName, b.SpKg, b.SpDw, b.SpQty, b.SpPrice, "
                           "b.SpMoney, b.SpNote FROM CKDB a INNER JOIN CKDB_2 b ON a.BillCode = b.BillCode")
                .arg(d.dateText(QStringLiteral("a.dDate")))
            + w.sql() + QStringLiteral(" ORDER BY a.dDate, a.BillCode, b.SH");
    return q;
}

// The filters depend on the grouping: partner, handler, or product for ByProduct and any other id.
ReportQuery groupedStatistic(const SqlDialect &d, ReportId id, const ReportCriteria &c)
{
    ReportQuery q;
    Where w(d, q.params);
    w.raw(QStringLiteral("a.BillCode = b.BillCode"));
    w.period(QStringLiteral("a.dDate"), c.from, c.to);
    QString head, group;
    switch (id) {
    case ReportId::ByPartner:
        w.textGiven(QStringLiteral("a.UnitCode"), QStringLiteral(":sUnit"), c.unitCode, c.unitGiven);
        w.text(QStringLiteral("a.InOutType"), QStringLiteral(":sType"), c.inOutType);
        head = QStringLiteral("a.UnitCode, a.TheUnit, a.InOutType");
        group = QStringLiteral("a.UnitCode, a.TheUnit, a.InOutType");
        break;
    case ReportId::ByHandler:
        w.text(QStringLiteral("a.SXMan"), QStringLiteral(":sMan"), c.man);
        w.text(QStringLiteral("a.InOutType"), QStringLiteral(":sType"), c.inOutType);
        // The alias InoutType keeps the spelling of the ByHandler column field, and DrillDown
        // reads it back under that name.
        head = QStringLiteral("a.SXMan, a.InOutType AS InoutType");
        group = QStringLiteral("a.SXMan, a.InOutType");
        break;
    default:
        w.text(QStringLiteral("b.SpCode"), QStringLiteral(":sSpCode"), c.spCode);
        w.text(QStringLiteral("b.SpName"), QStringLiteral(":sSpName"), c.spName);
        w.text(QStringLiteral("b.SpKg"), QStringLiteral(":sSpKg"), c.spKg);
        head = QStringLiteral("b.SpCode, b.SpName, b.SpKg, b.SpDW");
        group = QStringLiteral("b.SpCode, b.SpName, b.SpKg, b.SpDW");
        break;
    }
    w.state(QStringLiteral("a.IsSH"), c.state);
    w.integer(QStringLiteral("a.BillType"), QStringLiteral(":iType"), c.billType);
    q.sql =
        QStringLiteral("SELECT %1, SUM(b.SpQty) AS SpQty, SUM(b.SpMoney) AS SpMoney FROM SXCH a, SXCH_2 b").arg(head)
        + w.sql() + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(group);
    return q;
}

ReportQuery receivables(const SqlDialect &d, const ReportCriteria &c)
{
    // Issue bills count positive, receipt bills negative; only approved bills
    // whose receivable differs from what was received.
    ReportQuery q;
    // Each subquery binds its own copies of the dates and the approval flag, because every
    // placeholder name appears once. Only from and to are taken from the criteria.
    const QDate next = c.to.addDays(1);
    q.params = {{QStringLiteral(":dDate1"), d.dateValue(c.from)}, {QStringLiteral(":dDate2"), d.dateValue(next)},
                {QStringLiteral(":dDate3"), d.dateValue(c.from)}, {QStringLiteral(":dDate4"), d.dateValue(next)},
                {QStringLiteral(":bSH1"), d.boolValue(true)},     {QStringLiteral(":bSH2"), d.boolValue(true)}};
    // Example for one customer: an issue bill owing 100 with 40 received gives 100, 40, 60; a
    // receipt bill of 30 with 10 returned gives -30, -10, -20; the outer sum reports 70, 30, 40.
    // Bills whose YsMoney equals GetedMoney are left out.
    q.sql =
        QStringLiteral("SELECT UnitCode, TheUnit, SUM(BillMoney) AS BillMoney, SUM(GetedMoney) AS GetedMoney, "
                       "SUM(NoGetMoney) AS NoGetMoney FROM ("
                       "SELECT UnitCode, TheUnit, SUM(YsMoney) AS BillMoney, SUM(GetedMoney) AS GetedMoney, "
                       "SUM(YsMoney - GetedMoney) AS NoGetMoney FROM SXCH WHERE IsSH = :bSH1 AND BillType = 1 "
                       "AND YsMoney <> GetedMoney AND dDate >= :dDate1 AND dDate < :dDate2 GROUP BY UnitCode, TheUnit "
                       "UNION ALL "
                       "SELECT UnitCode, TheUnit, 0 - SUM(YsMoney) AS BillMoney, 0 - SUM(GetedMoney) AS GetedMoney, "
                       "0 - SUM(YsMoney - GetedMoney) AS NoGetMoney FROM SXCH WHERE IsSH = :bSH2 AND BillType = 2 "
                       "AND YsMoney <> GetedMoney AND dDate >= :dDate3 AND dDate < :dDate4 GROUP BY UnitCode, TheUnit"
                       ") MyTable GROUP BY UnitCode, TheUnit ORDER BY UnitCode, TheUnit");
    return q;
}

ReportQuery statement(const SqlDialect &d, const ReportCriteria &c)
{
    ReportQuery q;
    Where w(d, q.params);
    w.period(QStringLiteral("dDate"), c.from, c.to);
    w.textGiven(QStringLiteral("UnitCode"), QStringLiteral(":sUnit"), c.unitCode, c.unitGiven);
    w.text(QStringLiteral("SXMan"), QStringLiteral(":sMan"), c.man);
    // The statement always lists approved bills, whatever state the criteria carry.
    w.state(QStringLiteral("IsSH"), BillStateFilter::Approved);
    w.raw(QStringLiteral("YsMoney <> GetedMoney"));
    q.sql = QStringLiteral("SELECT BillCode, %1 AS dDate, BillType, UnitCode, TheUnit, SXMan, BillMoney, YhMoney, "
                           "YsMoney, GetedMoney, (YsMoney - GetedMoney) AS NoGet, SxNote FROM SXCH")
                .arg(d.dateText(QStringLiteral("dDate")))
            + w.sql() + QStringLiteral(" ORDER BY dDate, BillCode");
    return q;
}

// A four-character text is read as a year and a seven-character text as year and month; anything
// else is read from its first ten characters as a date, so a daily text followed by a time of day
// still parses. *len receives the trimmed length.
QDate parseUnit(const QString &text, int *len)
{
    const QString t = text.trimmed();
    *len = int(t.size());
    // Examples: 2024 gives 2024-01-01, and 2024-03 gives 2024-03-01.
    if (t.size() == 4)
        return QDate(t.toInt(), 1, 1);
    if (t.size() == 7)
        return QDate::fromString(t + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

const ReportInfo &GetReportInfo(ReportId id)
{
    for (const auto &i : infos()) {
        if (i.id == id)
            return i;
    }
    // An unknown id falls back to the first entry, the daily report.
    return infos().first();
}

QList<ReportId> AllReports()
{
    QList<ReportId> ids;
    // Ids come in the order of the table.
    for (const auto &i : infos())
        ids << i.id;
    return ids;
}

bool ReportByCliName(const QString &name, ReportId *id)
{
    for (const auto &i : infos()) {
        // Exact, case-sensitive match on names such as issue-detail; *id is written only on a
        // match.
        if (i.cliName == name) {
            *id = i.id;
            return true;
        }
    }
    return false;
}

QString PeriodCondition(const SqlDialect &d, const QString &column, const QDate &from, const QDate &to,
                        SqlParams &params)
{
    // A half-open range up to the day after the end: the last day counts in
    // full on both engines, also for a value stored with a time of day.
    params.append({QStringLiteral(":dBegin"), d.dateValue(from)});
    // Example: an end of 2024-03-31 binds :dEnd as 2024-04-01, so a row at 2024-03-31 18:00 is
    // included. The names are fixed, so a statement holds at most one period.
    params.append({QStringLiteral(":dEnd"), d.dateValue(to.addDays(1))});
    return column + QStringLiteral(" >= :dBegin AND ") + column + QStringLiteral(" < :dEnd");
}

ReportQuery BuildReportQuery(const SqlDialect &d, ReportId id, const ReportCriteria &c)
{
    switch (id) {
    case ReportId::Daily:
    case ReportId::Monthly:
    // Each builder builds its own statement text and parameter list for the report.
    case ReportId::Yearly: return periodStatistic(d, id, c);
    case ReportId::IssueDetail:
    case ReportId::ReceiptDetail: return sxchDetail(d, id, c);
    case ReportId::StocktakeDetail: return stocktakeDetail(d, c);
    case ReportId::TransferDetail: return transferDetail(d, c);
    case ReportId::ByPartner:
    case ReportId::ByHandler:
    case ReportId::ByProduct: return groupedStatistic(d, id, c);
    case ReportId::Receivables: return receivables(d, c);
    case ReportId::Statement: return statement(d, c);
    }
    // Reached only for a value outside the enum; the query is empty.
    return {};
}

// Returns rows in the statement's order, each with one value per column of the report's table, in
// table order, whatever else the statement selects.
QList<QVariantList> RunReport(Tdm &dm, ReportId id, const ReportCriteria &c)
{
    const ReportInfo &info = GetReportInfo(id);
    const ReportQuery q = BuildReportQuery(dm.dialect(), id, c);
    QSqlQuery query = dm.exec(q.sql, q.params);
    QList<int> idx;
    const QSqlRecord rec = query.record();
    for (const auto &column : info.columns)
        idx << rec.indexOf(column.field);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(info.columns.size());
        for (int i = 0; i < info.columns.size(); ++i) {
            const QVariant v = idx[i] >= 0 ? query.value(idx[i]) : QVariant();
            switch (info.columns[i].format) {
            case ReportFormat::Plain: row << v; break;
            // A null check value shows as false rather than empty.
            case ReportFormat::Check: row << QVariant(v.isNull() ? false : v.toBool()); break;
            default:
                // Four decimals, the same text on both engines.
                row << (v.isNull() ? QVariant() : QVariant(Money::fromVariant(v).toString()));
                break;
            }
        }
        rows << row;
    }
    return rows;
}

// Returns false for reports that are not statistics and for a period row whose unit text cannot be
// read as a date; *detail and *dc are written only on success. The detail is ReceiptDetail when
// the statistic's billType is 2 and IssueDetail otherwise, -1 included.
bool DrillDown(ReportId statistic, const ReportCriteria &sc, const QVariantMap &row, ReportId *detail,
               ReportCriteria *dc)
{
    // The row is looked up by lower-cased field name, so the caller's map keys must be lower case;
    // toLower leaves the Chinese names as they are.
    const auto text = [&row](const char *field) {
        return row.value(QString::fromUtf8(field).toLower()).toString().trimmed();
    };
    // Only the period and state carry over by default; every other filter of the statistic is
    // dropped unless its case copies it.
    ReportCriteria c;
    c.from = sc.from;
    c.to = sc.to;
    c.state = sc.state;
    switch (statistic) {
    case ReportId::Daily:
    case ReportId::Monthly:
    case ReportId::Yearly: {
        const char *unitField = statistic == ReportId::Daily     ? "日期"
                                : statistic == ReportId::Monthly ? "月份"
                                                                 : "年份";
        int len = 0;
        const QDate start = parseUnit(text(unitField), &len);
        if (!start.isValid())
            return false;
        QDate end = start;
        if (statistic == ReportId::Monthly)
            end = start.addMonths(1).addDays(-1);
        else if (statistic == ReportId::Yearly)
            end = QDate(start.year(), 12, 31);
        // Clamped to the statistic's period: a monthly row for 2024-03 under a period starting
        // 2024-03-15 gives 2024-03-15 to 2024-03-31.
        c.from = qMax(start, sc.from);
        c.to = qMin(end, sc.to);
        c.unitCode = sc.unitCode;
        c.unitGiven = sc.unitGiven;
        c.man = sc.man;
        c.spCode = text("商品编码");
        c.spName = text("商品名称");
        c.spKg = text("规格型号");
        break;
    }
    case ReportId::ByPartner:
        c.unitCode = text("UnitCode");
        c.inOutType = text("InOutType");
        break;
    case ReportId::ByHandler:
        c.man = text("SXMan");
        c.inOutType = text("InoutType");
        break;
    case ReportId::ByProduct:
        c.spCode = text("SpCode");
        c.spName = text("SpName");
        c.spKg = text("SpKg");
        break;
    // Detail and account reports have no drill-down.
    default: return false;
    }
    *detail = sc.billType == 2 ? ReportId::ReceiptDetail : ReportId::IssueDetail;
    *dc = c;
    return true;
}

QStringList WarehouseChoices(Tdm &dm)
{
    QStringList list;
    // One entry per warehouse, in the order GetWarehouses returns them.
    for (const WarehouseEntry &w : dm.GetWarehouses())
        list << w.text();
    return list;
}
