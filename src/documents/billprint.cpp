/*
 * Turns a bill into the report datasets the bill templates print. BillPrintDataOf fills one master
 * row from the header (fillMaster, which looks up warehouse names in ZlCkInfo). It then adds one
 * detail row per line (addLine), with barcode and brand read once for all products
 * (productExtras). RowBuilder declares columns only while building the first row, so every row
 * must add its values in the same order. LoadBillPrintData reads the stored bill first.
 * StoredBillPrintSource puts that load off into a callable that throws when the bill is missing.
 * PrintStoredBillToPdf turns a missing bill or a DbError into an error text.
 */
#include "billprint.h"

#include "documents/billstore.h"
#include "foundation/tdm.h"

#include <QHash>
#include <QSet>

namespace {
using Kind = ReportDataset::Kind;

QVariant money(Money m)
{
    // The exact stored value as decimal text: the engine reads it back
    // through Money, so nothing is lost on the way to the display mask.
    return m.toString();
}

// An invalid date gives an empty QVariant, so the template gets no value instead of an invalid
// date.
QVariant date(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A dataset filled one named column at a time.
class RowBuilder {
public:
    // With defineColumns set, each add also declares its column. finish hands over only the
    // values, so their order must match the declared columns on every row.
    explicit RowBuilder(ReportDataset &ds, bool defineColumns) : m_ds(ds), m_define(defineColumns) {}
    RowBuilder &add(const QString &name, Kind kind, const QVariant &value)
    {
        if (m_define)
            m_ds.addColumn(name, kind);
        m_values << value;
        return *this;
    }
    RowBuilder &text(const char16_t *name, const QString &v) { return add(QString::fromUtf16(name), Kind::Text, v); }
    RowBuilder &number(const char16_t *name, Money v) { return add(QString::fromUtf16(name), Kind::Decimal, money(v)); }
    RowBuilder &integer(const char16_t *name, int v) { return add(QString::fromUtf16(name), Kind::Integer, v); }
    // A builder that is never finished adds no row, but any columns it declared stay on the
    // dataset.
    void finish() { m_ds.addRow(m_values); }

private:
    ReportDataset &m_ds;
    bool m_define;
    QVariantList m_values;
};

// Barcode comes from SpSN and brand from SpPinPai in ZlSpInfo.
struct ProductExtra {
    QString barcode, brand;
};

// Barcode and brand of the products of the lines, read once with bound
// codes (in slices, so that a long bill stays under the engines' limits on
// bound values). Products that no longer exist are absent.
QHash<QString, ProductExtra> productExtras(Tdm &dm, const QList<BillLine> &lines)
{
    // Codes are deduplicated in order of first appearance, and lines without a code are skipped.
    QStringList codes;
    QSet<QString> seen;
    for (const BillLine &l : lines)
        if (l.isLine() && !seen.contains(l.code)) {
            seen.insert(l.code);
            codes << l.code;
        }
    QHash<QString, ProductExtra> out;
    // With 450 distinct codes there are three queries, of 200, 200 and 50 codes. The placeholder
    // names restart at :sCode0 in each slice.
    constexpr int Slice = 200;
    for (int from = 0; from < codes.size(); from += Slice) {
        QStringList marks;
        SqlParams params;
        for (int i = from; i < qMin(from + Slice, int(codes.size())); ++i) {
            const QString mark = QStringLiteral(":sCode%1").arg(i - from);
            marks << mark;
            params << qMakePair(mark, QVariant(codes[i]));
        }
        const auto rows = dm.rows(QStringLiteral("SELECT SpCode, SpSN, SpPinPai FROM ZlSpInfo WHERE SpCode IN (")
                                      + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                  params);
        // The row's columns are read under lower-case keys, and the map is keyed by the trimmed
        // SpCode.
        for (const QVariantMap &r : rows)
            out.insert(r.value(QStringLiteral("spcode")).toString().trimmed(),
                       {r.value(QStringLiteral("spsn")).toString(), r.value(QStringLiteral("sppinpai")).toString()});
    }
    return out;
}

// nullopt when the query gives an invalid QVariant; any other value is returned as its string.
std::optional<QString> warehouseName(Tdm &dm, int id)
{
    const QVariant v =
        dm.scalar(QStringLiteral("SELECT CKName FROM ZlCkInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

// Header columns under the stored column names, as the templates print them
// ({{主表.BillCode}} and so on).
void fillMaster(Tdm &dm, const BillHeader &h, ReportDataset &ds)
{
    // Columns are declared here because the master dataset holds only this one row.
    RowBuilder r(ds, true);
    r.text(u"BillCode", h.billCode);
    switch (h.kind) {
    case BillIssue:
    case BillReceipt: {
        // The name is looked up before the row is built, so the row can be left out. The columns
        // are declared either way, so a missing warehouse leaves a master with columns but no row.
        // A stocktake prints an empty CKName instead, and a transfer uses its stored names.
        const std::optional<QString> ck = warehouseName(dm, h.ckId);
        r.integer(u"BillType", int(h.kind))
            .add(QStringLiteral("dDate"), Kind::DateTime, date(h.date))
            .text(u"InOutType", h.inOutType)
            .integer(u"CKID", h.ckId)
            .text(u"SXMan", h.man)
            .text(u"UnitCode", h.unitCode)
            .text(u"TheUnit", h.theUnit)
            .text(u"UnitAddr", h.unitAddr)
            .text(u"UnitPhone", h.unitPhone)
            .text(u"UnitMan", h.unitMan)
            .text(u"SxNote", h.note)
            .number(u"BillMoney", h.billMoney)
            .number(u"BillQty", h.billQty)
            .add(QStringLiteral("IsSH"), Kind::Boolean, h.approved)
            .text(u"SHMan", h.shMan)
            .text(u"OperMan", h.operMan)
            .text(u"DBillCode", h.orderCode)
            .text(u"WlUnit", h.wlUnit)
            .text(u"WLMan", h.wlMan)
            .text(u"WLPhone", h.wlPhone)
            .text(u"WLBillCode", h.wlBillCode)
            .number(u"WLMoney", h.wlMoney)
            .text(u"CKName", ck.value_or(QString()));
        // A receipt or issue is printed only with a warehouse that exists.
        if (ck)
            r.finish();
        return;
    }
    case BillStocktake:
        r.add(QStringLiteral("dDate"), Kind::DateTime, date(h.date))
            .integer(u"CKid", h.ckId)
            .text(u"PDMan", h.man)
            .text(u"PDRemark", h.remark)
            .text(u"PDNote", h.note)
            .add(QStringLiteral("IsSH"), Kind::Boolean, h.approved)
            .text(u"SHMan", h.shMan)
            .text(u"OperMan", h.operMan)
            .text(u"CKName", warehouseName(dm, h.ckId).value_or(QString()))
            .finish();
        return;
    case BillTransfer:
        r.add(QStringLiteral("dDate"), Kind::DateTime, date(h.date))
            .integer(u"OutCK", h.outCk)
            .integer(u"InCK", h.inCk)
            .text(u"OutCKName", h.outCkName)
            .text(u"InCKName", h.inCkName)
            .text(u"DBMan", h.man)
            .text(u"DBNote", h.note)
            .number(u"BillMoney", h.billMoney)
            .number(u"BillQty", h.billQty)
            .add(QStringLiteral("IsSH"), Kind::Boolean, h.approved)
            .text(u"SHMan", h.shMan)
            .text(u"OperMan", h.operMan)
            .finish();
        return;
    }
}

// One line under the column names of the templates, in the order the
// designer lists them.
void addLine(ReportDataset &ds, BillKind kind, const BillLine &l, const ProductExtra &p, bool first)
{
    // first decides whether columns are declared. The column order differs by kind: a transfer
    // adds quantity before price, while a receipt or issue adds price first.
    RowBuilder r(ds, first);
    r.text(u"商品编码", l.code).text(u"商品名称", l.name).text(u"规格型号", l.kg);
    switch (kind) {
    case BillIssue:
    case BillReceipt:
        r.text(u"单位", l.dw)
            .text(u"颜色", l.color)
            .text(u"条码", p.barcode)
            .text(u"品牌", p.brand)
            .number(u"单价", l.price)
            .number(u"数量", l.qty)
            .integer(u"折扣", l.discount)
            .number(u"折后价", l.discountPrice)
            .number(u"金额", l.amount);
        break;
    case BillStocktake:
        r.text(u"颜色", l.color)
            .text(u"条码", p.barcode)
            .text(u"品牌", p.brand)
            .number(u"实际库存", l.countedQty)
            .number(u"系统库存", l.systemQty)
            .text(u"单位", l.dw)
            .number(u"损溢数量", l.qty);
        break;
    case BillTransfer:
        r.text(u"单位", l.dw)
            .text(u"颜色", l.color)
            .text(u"条码", p.barcode)
            .text(u"品牌", p.brand)
            .number(u"数量", l.qty)
            .number(u"单价", l.price)
            .number(u"金额", l.amount);
        break;
    }
    // Note and line number close every row of every kind.
    r.text(u"备注", l.note).integer(u"序号", l.sh).finish();
}
} // namespace

// Gives the same template set as each descriptor's printType. A value that matches no case falls
// back to btSXCH after the switch.
TBillType PrintKindOf(BillKind kind)
{
    switch (kind) {
    case BillIssue: return btSXCH;
    case BillReceipt: return btSXTH;
    case BillStocktake: return btKCPD;
    case BillTransfer: return btCKDB;
    }
    return btSXCH;
}

BillPrintData BillPrintDataOf(Tdm &dm, const TypedBill &bill)
{
    BillPrintData d;
    d.type = PrintKindOf(bill.header.kind);
    d.billCode = bill.header.billCode;
    fillMaster(dm, bill.header, d.master);
    const QHash<QString, ProductExtra> extras = productExtras(dm, bill.lines);
    bool first = true;
    for (const BillLine &l : bill.lines) {
        // A line whose code has no row in ZlSpInfo, including a line without a code, is not
        // printed. first stays true until a line is printed, so the columns come from the first
        // printed line.
        const auto p = extras.constFind(l.code);
        if (p == extras.constEnd())
            continue;
        addLine(d.detail, bill.header.kind, l, *p, first);
        first = false;
    }
    // The columns are there also for a bill without printable lines: the
    // designer lists them and the templates' sums read them.
    if (first) {
        // A default line goes into a throwaway dataset only to copy its column names and kinds.
        // detail gets the columns but no row.
        BillLine none;
        ReportDataset shape;
        addLine(shape, bill.header.kind, none, {}, true);
        for (const auto &c : shape.columns())
            d.detail.addColumn(c.name, c.kind);
    }
    return d;
}

std::optional<BillPrintData> LoadBillPrintData(Tdm &dm, const QString &billCode)
{
    // nullopt when ReadStoredBill finds no bill under the code.
    const std::optional<TypedBill> bill = ReadStoredBill(dm, billCode);
    if (!bill)
        return std::nullopt;
    return BillPrintDataOf(dm, *bill);
}

BillPrintSource StoredBillPrintSource(Tdm &dm, const QString &billCode)
{
    // The code is trimmed once and captured by value, but dm is captured by reference, so the Tdm
    // must outlive the returned source. The bill is read again on each call.
    const QString code = billCode.trimmed();
    return [&dm, code]() {
        std::optional<BillPrintData> d = LoadBillPrintData(dm, code);
        if (!d)
            throw DbError(QStringLiteral("单据不存在：") + code);
        return *d;
    };
}

BillPdfResult PrintStoredBillToPdf(Tdm &dm, const QString &billCode, const QString &pdfFile,
                                   const QString &templateName)
{
    const QString code = billCode.trimmed();
    BillPdfResult r;
    // A DbError thrown while loading or while printing becomes the result's error text.
    try {
        const std::optional<BillPrintData> d = LoadBillPrintData(dm, code);
        if (!d) {
            r.error = QStringLiteral("单据不存在：") + code;
            return r;
        }
        return PrintBillToPdf(dm, *d, pdfFile, templateName);
    } catch (const DbError &e) {
        r.error = e.message();
        return r;
    }
}
