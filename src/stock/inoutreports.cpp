#include "inoutreports.h"

#include <QTime>

namespace {

QString p(const QString &name)
{
    return QLatin1Char(':') + name;
}

// Value of the 审核状态 column of a branch whose header alias is h.
QString stateExpr(const SqlDialect &d, const QString &h)
{
    return d.iif(d.isTrue(h + QStringLiteral(".ISSH")), QStringLiteral("'已审核'"), QStringLiteral("'未审核'"));
}

} // namespace

QVariant PeriodStartValue(const SqlDialect &d, const QDate &day)
{
    return d.dateValue(day);
}

QVariant PeriodEndValue(const SqlDialect &d, const QDate &day)
{
    // Locally 'yyyy-mm-dd 23:59:59' sorts after every text of that day.
    return d.dateTimeValue(QDateTime(day, QTime(23, 59, 59)));
}

QStringList InOutDetailTitles()
{
    return {QStringLiteral("单据编号"), QStringLiteral("业务日期"), QStringLiteral("单据类型"),
            QStringLiteral("审核状态"), QStringLiteral("库存变动"), QStringLiteral("货品编码"),
            QStringLiteral("货品名称"), QStringLiteral("出入类型"), QStringLiteral("规格型号"),
            QStringLiteral("仓库ID")};
}

QStringList InOutSumTitles()
{
    return {QStringLiteral("商品编码"),     QStringLiteral("商品名称"),     QStringLiteral("规格型号"),
            QStringLiteral("单位"),         QStringLiteral("仓库ID"),       QStringLiteral("入库数量"),
            QStringLiteral("入库金额"),     QStringLiteral("出库数量"),     QStringLiteral("出库金额"),
            QStringLiteral("调拨入库数量"), QStringLiteral("调拨入库金额"), QStringLiteral("调拨出库数量"),
            QStringLiteral("调拨出库金额"), QStringLiteral("盘点盈亏"),     QStringLiteral("入库总数量"),
            QStringLiteral("入库总金额"),   QStringLiteral("出库总数量"),   QStringLiteral("出库总金额"),
            QStringLiteral("本期库存量"),   QStringLiteral("现有库存量")};
}

QStringList InOutSumQtyTitles()
{
    return {QStringLiteral("入库数量"),     QStringLiteral("出库数量"),   QStringLiteral("调拨入库数量"),
            QStringLiteral("调拨出库数量"), QStringLiteral("盘点盈亏"),   QStringLiteral("入库总数量"),
            QStringLiteral("出库总数量"),   QStringLiteral("本期库存量"), QStringLiteral("现有库存量")};
}

QStringList InOutSumMoneyTitles()
{
    return {QStringLiteral("入库金额"),     QStringLiteral("出库金额"),   QStringLiteral("调拨入库金额"),
            QStringLiteral("调拨出库金额"), QStringLiteral("入库总金额"), QStringLiteral("出库总金额")};
}

QStringList InOutSumGreenTitles()
{
    return {QStringLiteral("入库数量"),     QStringLiteral("入库金额"), QStringLiteral("调拨入库数量"),
            QStringLiteral("调拨入库金额"), QStringLiteral("盘点盈亏"), QStringLiteral("入库总数量"),
            QStringLiteral("入库总金额")};
}

QStringList InOutSumYellowTitles()
{
    return {QStringLiteral("出库数量"), QStringLiteral("出库金额"), QStringLiteral("出库总数量"),
            QStringLiteral("出库总金额")};
}

StockQuery InOutDetailStatement(const SqlDialect &d, const InOutFilter &f, InOutState state)
{
    StockQuery s;
    struct Branch {
        QString head, line, h, l, ck, inOutType, kind, change, dates, extra;
    };
    const Branch branches[] = {
        {QStringLiteral("SXCH"), QStringLiteral("SXCH_2"), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("CKID"), QStringLiteral("a.InOutType"), QStringLiteral("入库单"), QStringLiteral("b.SpQty"),
         QStringLiteral("CKJHDate"), QStringLiteral(" AND a.BillType=2")},
        {QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QStringLiteral("ww"), QStringLiteral("xx"),
         QStringLiteral("InCK"), QStringLiteral("'调拨单'"), QStringLiteral("仓库调拨单"), QStringLiteral("xx.SpQty"),
         QStringLiteral("CKDBDate"), QString()},
        {QStringLiteral("CKDB"), QStringLiteral("CKDB_2"), QStringLiteral("vv"), QStringLiteral("nn"),
         QStringLiteral("OUTCK"), QStringLiteral("'调拨单'"), QStringLiteral("仓库调拨单"),
         QStringLiteral("(0-nn.SpQty)"), QStringLiteral("CKDBDate1"), QString()},
        {QStringLiteral("KCPD"), QStringLiteral("KCPD_2"), QStringLiteral("m"), QStringLiteral("n"),
         QStringLiteral("CKID"), QStringLiteral("'盘点单'"), QStringLiteral("库存盘点单"), QStringLiteral("n.SpQty"),
         QStringLiteral("KCPDDate"), QString()},
        {QStringLiteral("SXCH"), QStringLiteral("SXCH_2"), QStringLiteral("c"), QStringLiteral("d"),
         QStringLiteral("CKID"), QStringLiteral("c.InOutType"), QStringLiteral("出库单"), QStringLiteral("(0-d.SpQty)"),
         QStringLiteral("CKTHDate"), QStringLiteral(" AND c.BillType=1")},
    };
    QStringList parts;
    int i = 0;
    for (const Branch &b : branches) {
        ++i;
        const QString d1 = b.dates + QStringLiteral("1");
        const QString d2 = b.dates + QStringLiteral("2");
        QString sql =
            QStringLiteral("SELECT %1.%2 AS 仓库ID, %1.BillCode AS 单据编号, %3 AS 出入类型, %1.dDate AS 业务日期, "
                           "'%4' AS 单据类型, %5 AS 审核状态, %6 AS 库存变动, %7.SpCode AS 货品编码, "
                           "%7.SpName AS 货品名称, %7.SpKg AS 规格型号 FROM %8 %1, %9 %7 "
                           "WHERE %1.BillCode=%7.BillCode%10 AND %1.dDate BETWEEN %11 AND %12")
                .arg(b.h, b.ck, b.inOutType, b.kind, stateExpr(d, b.h), b.change, b.l, b.head, b.line)
                .arg(b.extra, p(d1), p(d2));
        s.params << qMakePair(p(d1), PeriodStartValue(d, f.from)) << qMakePair(p(d2), PeriodEndValue(d, f.to));
        // The product and warehouse filters also go into each branch, so
        // that the indexes on the lines' code and the headers are used.
        if (!f.code.trimmed().isEmpty()) {
            const QString n = QStringLiteral("sCode%1").arg(i);
            sql += QStringLiteral(" AND %1.SpCode=%2").arg(b.l, p(n));
            s.params << qMakePair(p(n), QVariant(f.code.trimmed()));
        }
        if (f.warehouse >= 0) {
            const QString n = QStringLiteral("iCK%1").arg(i);
            sql += QStringLiteral(" AND %1.%2=%3").arg(b.h, b.ck, p(n));
            s.params << qMakePair(p(n), QVariant(f.warehouse));
        }
        parts << sql;
    }
    s.sql =
        QStringLiteral(
            "SELECT 单据编号, 业务日期, 单据类型, 审核状态, 库存变动, 货品编码, 货品名称, 出入类型, 规格型号, 仓库ID "
            "FROM (")
        + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") SPINOUT WHERE 1=1");
    if (!f.code.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND 货品编码=:sCode");
        s.params << qMakePair(QStringLiteral(":sCode"), QVariant(f.code.trimmed()));
    }
    if (!f.name.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND 货品名称=:sName");
        s.params << qMakePair(QStringLiteral(":sName"), QVariant(f.name.trimmed()));
    }
    if (!f.kg.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND 规格型号=:sKg");
        s.params << qMakePair(QStringLiteral(":sKg"), QVariant(f.kg.trimmed()));
    }
    if (state != InOutState::All) {
        s.sql += QStringLiteral(" AND 审核状态=:sState");
        s.params << qMakePair(
            QStringLiteral(":sState"),
            QVariant(state == InOutState::Approved ? QStringLiteral("已审核") : QStringLiteral("未审核")));
    }
    s.sql += QStringLiteral(" ORDER BY 业务日期, 单据编号, 仓库ID");
    return s;
}

namespace {

const char *const SumHead =
    "SELECT T.商品编码,T.商品名称,T.规格型号,T.单位,T.仓库ID,SUM(T.入库数量) AS 入库数量,SUM(T.入库金额) AS 入库金额,"
    "SUM(T.出库数量) AS 出库数量,SUM(T.出库金额) AS 出库金额,SUM(T.调拨入库数量) AS 调拨入库数量,"
    "SUM(T.调拨入库金额) AS 调拨入库金额,SUM(T.调拨出库数量) AS 调拨出库数量,SUM(T.调拨出库金额) AS 调拨出库金额,"
    "SUM(T.盘点盈亏) AS 盘点盈亏,SUM(T.调拨入库数量+T.入库数量+T.盘点盈亏) AS 入库总数量,"
    "SUM(T.调拨入库金额+T.入库金额) AS 入库总金额,SUM(T.调拨出库数量+T.出库数量) AS 出库总数量,"
    "SUM(T.调拨出库金额+T.出库金额) AS 出库总金额,"
    "SUM(T.调拨入库数量+T.入库数量+T.盘点盈亏)-SUM(T.调拨出库数量+T.出库数量) AS 本期库存量,"
    "max(S.SpCount) AS 现有库存量  FROM (";

// The same columns over sums already grouped per product and warehouse.
const char *const FastSumHead =
    "SELECT T.商品编码,T.商品名称,T.规格型号,T.单位,T.仓库ID,T.入库数量,T.入库金额,T.出库数量,T.出库金额,"
    "T.调拨入库数量,T.调拨入库金额,T.调拨出库数量,T.调拨出库金额,T.盘点盈亏,"
    "T.调拨入库数量+T.入库数量+T.盘点盈亏 AS 入库总数量,T.调拨入库金额+T.入库金额 AS 入库总金额,"
    "T.调拨出库数量+T.出库数量 AS 出库总数量,T.调拨出库金额+T.出库金额 AS 出库总金额,"
    "(T.调拨入库数量+T.入库数量+T.盘点盈亏)-(T.调拨出库数量+T.出库数量) AS 本期库存量,"
    "S.SpCount AS 现有库存量 FROM (";

// Sums the rows of the branches per product and warehouse.
const char *const BranchSumHead =
    "SELECT 商品编码,商品名称,规格型号,单位,仓库ID,SUM(入库数量) AS 入库数量,"
    "SUM(入库金额) AS 入库金额,SUM(出库数量) AS 出库数量,SUM(出库金额) AS 出库金额,SUM(调拨入库数量) AS 调拨入库数量,"
    "SUM(调拨入库金额) AS 调拨入库金额,SUM(调拨出库数量) AS 调拨出库数量,SUM(调拨出库金额) AS 调拨出库金额,"
    "SUM(盘点盈亏) AS 盘点盈亏 FROM (";

const char *const SumGroup = " GROUP BY T.商品编码,T.商品名称,T.规格型号,T.单位,T.仓库ID ";

// The condition after the union: the join to the stock rows and the filters.
void appendSumCondition(StockQuery &s, const InOutFilter &f)
{
    s.sql += QStringLiteral(" WHERE T.仓库ID=S.STOCKID AND T.商品编码=S.SpCode ");
    if (!f.code.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND T.商品编码=:sCode");
        s.params << qMakePair(QStringLiteral(":sCode"), QVariant(f.code.trimmed()));
    }
    if (!f.name.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND T.商品名称=:sName");
        s.params << qMakePair(QStringLiteral(":sName"), QVariant(f.name.trimmed()));
    }
    if (!f.kg.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND T.规格型号=:sKg");
        s.params << qMakePair(QStringLiteral(":sKg"), QVariant(f.kg.trimmed()));
    }
    if (f.warehouse >= 0) {
        s.sql += QStringLiteral(" AND T.仓库ID=:iCK");
        s.params << qMakePair(QStringLiteral(":iCK"), QVariant(f.warehouse));
    }
}

QDate lastDayOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

} // namespace

StockQuery InOutSumPlainStatement(const SqlDialect &d, const InOutFilter &f)
{
    StockQuery s;
    s.sql =
        QString::fromUtf8(SumHead)
        + QStringLiteral(
            "SELECT a.SpCode as 商品编码,a.SpName AS 商品名称,a.SpKg AS 规格型号,a.SpDW as 单位,b.CKID AS "
            "仓库ID,SUM(a.SpQty) AS 入库数量,SUM(a.SpMoney) AS 入库金额,SUM(0) AS 出库数量,SUM(0) AS 出库金额,SUM(0) "
            "AS 调拨入库数量,SUM(0) AS 调拨入库金额,SUM(0) AS 调拨出库数量,SUM(0) AS 调拨出库金额,SUM(0) AS 盘点盈亏 "
            "FROM SXCH b, SXCH_2 a WHERE b.BillType=2 and a.billcode=b.billcode and b.issh=:iSH and b.dDate BETWEEN "
            ":CKJHDATE1  AND :CKJHDATE2 GROUP BY a.SpCode,a.spname,a.spkg,a.spdw,b.CKID "
            "UNION ALL SELECT c.SpCode as 商品编码,c.SpName AS 商品名称,c.SpKg AS 规格型号,c.SpDW as 单位,d.CKID AS "
            "仓库ID,SUM(0) AS 入库数量,SUM(0) AS 入库金额,SUM(c.SpQty) AS 出库数量,SUM(c.SpMoney) AS 出库金额,SUM(0) "
            "AS 调拨入库数量,SUM(0) AS 调拨入库金额,SUM(0) AS 调拨出库数量,SUM(0) AS 调拨出库金额,SUM(0) AS 盘点盈亏 "
            "FROM SXCH d, SXCH_2 c WHERE d.billtype=1 and c.billcode=d.billcode and d.issh=:iSH2 and d.dDate BETWEEN "
            ":CKTHDATE1  AND :CKTHDATE2 GROUP BY c.spcode,c.spname,c.spkg,c.spdw,d.CKID "
            "UNION ALL SELECT m.SpCode as 商品编码,m.SpName AS 商品名称,m.SpKg AS 规格型号,m.SpDW as 单位,n.INCK as "
            "仓库ID,SUM(0) AS 入库数量,SUM(0) AS 入库金额,SUM(0) AS 出库数量,SUM(0) AS 出库金额,SUM(m.spqty) AS "
            "调拨入库数量,SUM(m.spmoney) AS 调拨入库金额,SUM(0) AS 调拨出库数量,SUM(0) AS 调拨出库金额,SUM(0) AS "
            "盘点盈亏 FROM CKDB n, CKDB_2 m WHERE m.billcode=n.billcode and n.issh=:iSH7 and n.dDate BETWEEN "
            ":CKDBDATE1  AND :CKDBDATE2 GROUP BY m.spcode,m.spname,m.spkg,m.spdw,m.spcolor,n.INCK "
            "UNION ALL SELECT o.SpCode as 商品编码,o.SpName AS 商品名称,o.SpKg AS 规格型号,o.SpDW as 单位,p.OUTCK as "
            "仓库ID,SUM(0) AS 入库数量,SUM(0) AS 入库金额,SUM(0) AS 出库数量,SUM(0) AS 出库金额,SUM(0) AS "
            "调拨入库数量,SUM(0) AS 调拨入库金额,SUM(o.spqty) AS 调拨出库数量,SUM(o.spmoney) AS 调拨出库金额,SUM(0) AS "
            "盘点盈亏 FROM CKDB p, CKDB_2 o WHERE o.billcode=p.billcode and p.issh=:iSH8 and p.dDate BETWEEN "
            ":CKDB2DATE1  AND :CKDB2DATE2 GROUP BY o.spcode,o.spname,o.spkg,o.spdw,o.spcolor,p.OutCK "
            "UNION ALL SELECT x.SpCode as 商品编码,x.SpName AS 商品名称,x.SpKg AS 规格型号,x.SpDW as 单位,y.CKID AS "
            "仓库ID, SUM(0) AS 入库数量,SUM(0) AS 入库金额,SUM(0) AS 出库数量,SUM(0) AS 出库金额,SUM(0) AS "
            "调拨入库数量,SUM(0) AS 调拨入库金额,SUM(0) AS 调拨出库数量,SUM(0) AS 调拨出库金额,SUM(x.SpQty) AS "
            "盘点盈亏 FROM KCPD y, KCPD_2 x WHERE x.billcode=y.billcode and y.issh=:iSH9 and y.dDate BETWEEN "
            ":KCPDDATE1  AND :KCPDDATE2 GROUP BY x.spcode,x.spname,x.spkg,x.spdw,y.CKID) T, StockInfo S ");
    for (const char *sh : {"iSH", "iSH2", "iSH7", "iSH8", "iSH9"})
        s.params << qMakePair(p(QString::fromLatin1(sh)), d.boolValue(true));
    for (const char *dates : {"CKJHDATE", "CKTHDATE", "CKDBDATE", "CKDB2DATE", "KCPDDATE"}) {
        s.params << qMakePair(p(QString::fromLatin1(dates) + QLatin1Char('1')), PeriodStartValue(d, f.from))
                 << qMakePair(p(QString::fromLatin1(dates) + QLatin1Char('2')), PeriodEndValue(d, f.to));
    }
    appendSumCondition(s, f);
    s.sql += QString::fromUtf8(SumGroup);
    return s;
}

namespace {

// Appends a day range, joined to the last one when they touch.
void appendRange(QList<QPair<QDate, QDate>> &ranges, const QDate &first, const QDate &last)
{
    if (!ranges.isEmpty() && ranges.last().second.addDays(1) == first)
        ranges.last().second = last;
    else
        ranges.append({first, last});
}

// The days first..last of one year: whole months as keys, the rest as day
// ranges.
void addDirect(InOutPeriodSplit &split, const QDate &first, const QDate &last)
{
    QDate day = first;
    while (day <= last) {
        if (day.day() == 1 && lastDayOfMonth(day) <= last) {
            split.keys << day.toString(QStringLiteral("yyyy-MM"));
            day = lastDayOfMonth(day).addDays(1);
            continue;
        }
        const QDate end = std::min(last, lastDayOfMonth(day));
        appendRange(split.lineRanges, day, end);
        day = end.addDays(1);
    }
}

// The days of the year outside first..last that a year's totals would need
// taken off: whole months as keys, the rest as day ranges.
void addComplement(InOutPeriodSplit &split, const QDate &first, const QDate &last)
{
    const QDate yearStart(first.year(), 1, 1), yearEnd(first.year(), 12, 31);
    InOutPeriodSplit outside;
    if (first > yearStart)
        addDirect(outside, yearStart, first.addDays(-1));
    if (last < yearEnd)
        addDirect(outside, last.addDays(1), yearEnd);
    split.keys << QString::number(first.year());
    split.minusKeys << outside.keys;
    for (const auto &r : outside.lineRanges)
        appendRange(split.minusRanges, r.first, r.second);
}

// What reading a part costs, roughly: a key of totals holds at most the rows
// of its lines, a day of lines about a thirtieth of a month's, and the lines
// are grouped besides.
double partCost(const InOutPeriodSplit &s)
{
    double days = 0;
    for (const auto &r : s.lineRanges)
        days += r.first.daysTo(r.second) + 1;
    return s.keys.size() + days / 10.0;
}

} // namespace

InOutPeriodSplit SplitInOutPeriod(const QDate &from, const QDate &to)
{
    InOutPeriodSplit split;
    if (!from.isValid() || !to.isValid() || from > to)
        return split;
    for (int year = from.year(); year <= to.year(); ++year) {
        const QDate first = std::max(from, QDate(year, 1, 1));
        const QDate last = std::min(to, QDate(year, 12, 31));
        InOutPeriodSplit direct;
        addDirect(direct, first, last);
        InOutPeriodSplit complement;
        addComplement(complement, first, last);
        InOutPeriodSplit cost = complement;
        cost.keys << complement.minusKeys;
        cost.lineRanges = complement.minusRanges;
        const InOutPeriodSplit &chosen = partCost(cost) < partCost(direct) ? complement : direct;
        split.keys << chosen.keys;
        split.minusKeys << chosen.minusKeys;
        for (const auto &r : chosen.lineRanges)
            appendRange(split.lineRanges, r.first, r.second);
        for (const auto &r : chosen.minusRanges)
            appendRange(split.minusRanges, r.first, r.second);
    }
    return split;
}

StockQuery InOutSumStatement(const SqlDialect &d, const InOutFilter &f)
{
    StockQuery s;
    const InOutPeriodSplit split = SplitInOutPeriod(f.from, f.to);
    const QString code = f.code.trimmed();
    int n = 0;
    // Code and warehouse filters inside each branch, so that the indexes on
    // the totals' code and the lines' code are used.
    auto branchFilter = [&](const QString &codeCol, const QString &ckCol) {
        QString c;
        if (!code.isEmpty()) {
            const QString name = QStringLiteral(":sCodeB%1").arg(++n);
            c += QStringLiteral(" AND %1=%2").arg(codeCol, name);
            s.params << qMakePair(name, QVariant(code));
        }
        if (f.warehouse >= 0) {
            const QString name = QStringLiteral(":iCKB%1").arg(++n);
            c += QStringLiteral(" AND %1=%2").arg(ckCol, name);
            s.params << qMakePair(name, QVariant(f.warehouse));
        }
        return c;
    };
    // With parts taken off a year, every branch also counts its movements
    // (less those taken off), and a product and warehouse whose count comes
    // to nothing had no movement in the period: it is left out, as the
    // lines themselves would leave it out.
    const bool minus = !split.minusKeys.isEmpty() || !split.minusRanges.isEmpty();
    QStringList parts;
    // One branch per period key: each is an equality on the key's index,
    // which both engines read straight, where an IN list or OR may be read
    // as a scan.
    const auto addKey = [&](const QString &key, bool taken) {
        const QString name = QStringLiteral(":sPeriod%1").arg(++n);
        s.params << qMakePair(name, QVariant(key));
        const QString sign = taken ? QStringLiteral("-") : QString();
        parts << QStringLiteral(
                     "SELECT m.SpCode AS 商品编码, CASE WHEN (m.KeyNulls & 1)=1 THEN NULL ELSE m.SpName END AS "
                     "商品名称, CASE WHEN (m.KeyNulls & 2)=2 THEN NULL ELSE m.SpKg END AS 规格型号, "
                     "CASE WHEN (m.KeyNulls & 4)=4 THEN NULL ELSE m.SpDW END AS 单位, m.CKID AS 仓库ID, "
                     "%1m.InQty AS 入库数量, %1m.InMoney AS 入库金额, %1m.OutQty AS 出库数量, "
                     "%1m.OutMoney AS 出库金额, %1m.DbInQty AS 调拨入库数量, %1m.DbInMoney AS 调拨入库金额, "
                     "%1m.DbOutQty AS 调拨出库数量, %1m.DbOutMoney AS 调拨出库金额, %1m.PdQty AS 盘点盈亏%2 "
                     "FROM StockMoveTotals m WHERE m.PeriodKey=%3")
                         .arg(sign, minus ? QStringLiteral(", %1m.LineCnt AS 行数").arg(sign) : QString(), name)
                     + branchFilter(QStringLiteral("m.SpCode"), QStringLiteral("m.CKID"));
    };
    for (const QString &key : split.keys)
        addKey(key, false);
    for (const QString &key : split.minusKeys)
        addKey(key, true);
    if (!split.lineRanges.isEmpty() || !split.minusRanges.isEmpty() || split.keys.isEmpty()) {
        // The days outside whole months, from the approved movements of the
        // bills (an empty or reversed period finds nothing here): one branch
        // per view with every day range, summed inside the branch, so that
        // the lines are read once and only their sums go on.
        QList<QPair<QDate, QDate>> ranges = split.lineRanges;
        if (ranges.isEmpty() && split.keys.isEmpty())
            ranges.append({f.from, f.to});
        for (const char *view : {"StockMoveSXCH", "StockMoveCKDB", "StockMoveKCPD"}) {
            const auto rangeCondition = [&](const QList<QPair<QDate, QDate>> &list) {
                QStringList c;
                for (const auto &r : list) {
                    const QString a = QStringLiteral(":dFrom%1").arg(++n);
                    const QString b = QStringLiteral(":dTo%1").arg(++n);
                    s.params << qMakePair(a, PeriodStartValue(d, r.first)) << qMakePair(b, PeriodEndValue(d, r.second));
                    c << QStringLiteral("v.dDate BETWEEN %1 AND %2").arg(a, b);
                }
                return c.join(QStringLiteral(" OR "));
            };
            QString value = QStringLiteral("SUM(v.%1)");
            QString count;
            QString where = rangeCondition(ranges);
            if (minus) {
                const QString taken = rangeCondition(split.minusRanges);
                value = QStringLiteral("SUM(CASE WHEN %1 THEN -v.%2 ELSE v.%2 END)").arg(taken, QStringLiteral("%1"));
                count = QStringLiteral(", SUM(CASE WHEN %1 THEN -1 ELSE 1 END) AS 行数").arg(taken);
                where = where.isEmpty() ? taken : where + QStringLiteral(" OR ") + taken;
            }
            QStringList sums;
            const char *const columns[][2] = {
                {"InQty", "入库数量"},        {"InMoney", "入库金额"},        {"OutQty", "出库数量"},
                {"OutMoney", "出库金额"},     {"DbInQty", "调拨入库数量"},    {"DbInMoney", "调拨入库金额"},
                {"DbOutQty", "调拨出库数量"}, {"DbOutMoney", "调拨出库金额"}, {"PdQty", "盘点盈亏"}};
            for (const auto &c : columns)
                sums << value.arg(QString::fromLatin1(c[0])) + QStringLiteral(" AS ") + QString::fromUtf8(c[1]);
            parts << QStringLiteral(
                         "SELECT v.SpCode AS 商品编码, v.SpName AS 商品名称, v.SpKg AS 规格型号, v.SpDW AS 单位, "
                         "v.CKID AS 仓库ID, %1%2 FROM %3 v WHERE (%4)")
                             .arg(sums.join(QStringLiteral(", ")), count, QString::fromLatin1(view), where)
                         + branchFilter(QStringLiteral("v.SpCode"), QStringLiteral("v.CKID"))
                         + QStringLiteral(" GROUP BY v.SpCode, v.SpName, v.SpKg, v.SpDW, v.CKID");
        }
    }
    // The branches are summed per product and warehouse first and only the
    // sums are joined to the stock rows: a period of many months hands the
    // grouping a few hundred thousand rows, and joining each of them before
    // grouping cost more than reading the lines themselves. The stock row of
    // a warehouse and product is unique, so the rows are the same.
    // A single whole year or month needs no sums at all: its totals hold one
    // row per product and warehouse already (unique key of the table).
    const bool oneKey = split.keys.size() == 1 && split.lineRanges.isEmpty() && !minus;
    const QString rows = oneKey ? parts.constFirst()
                                : QString::fromUtf8(BranchSumHead) + parts.join(QStringLiteral(" UNION ALL "))
                                      + QStringLiteral(") U GROUP BY 商品编码,商品名称,规格型号,单位,仓库ID")
                                      + (minus ? QStringLiteral(" HAVING SUM(行数)>0") : QString());
    s.sql = QString::fromUtf8(FastSumHead) + rows + QStringLiteral(") T, StockInfo S ");
    appendSumCondition(s, f);
    s.sql += QStringLiteral(" ORDER BY T.商品编码,T.商品名称,T.规格型号,T.单位,T.仓库ID");
    return s;
}
