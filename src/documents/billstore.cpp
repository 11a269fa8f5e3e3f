/*
 * Saves, loads, checks and deletes bills through a per-kind description (BillKindDesc), which
 * names the header and line tables, the kind-specific columns as member pointers and the warehouse
 * moves. BillStore runs check first, then writes the header and lines and recomputes the stored
 * totals inside one DbTransaction. Updates and deletes first read IsSH under a row lock so that an
 * approved bill is refused. Free functions read a bill back, find a number's kind, look up
 * products and warehouses, and build the texts the checks throw as DbError. Receipts and issues
 * share one header table, told apart by a type column that reading and listing resolve.
 */
#include "billstore.h"
#include "foundation/columnwidths.h"
#include "foundation/textsearch.h"
#include "foundation/moneyops.h"
#include "foundation/dialect.h"
#include "foundation/helpers.h"
#include "foundation/tdm.h"

#include <QDateTime>
#include <QSqlRecord>

namespace {
// Builds a product from a row map whose keys are lower case. Text is trimmed, and both prices go
// through Money::fromVariant.
ProductInfo productFrom(const QVariantMap &r)
{
    ProductInfo p;
    p.code = r.value(QStringLiteral("spcode")).toString().trimmed();
    p.name = r.value(QStringLiteral("spname")).toString().trimmed();
    p.kg = r.value(QStringLiteral("spkg")).toString().trimmed();
    p.dw = r.value(QStringLiteral("spdw")).toString().trimmed();
    p.note = r.value(QStringLiteral("spnote")).toString().trimmed();
    p.barcode = r.value(QStringLiteral("spsn")).toString().trimmed();
    p.price = Money::fromVariant(r.value(QStringLiteral("spprice")));
    p.outPrice = Money::fromVariant(r.value(QStringLiteral("spoutprice")));
    return p;
}

} // namespace

namespace {
// %1 is the bill number. Thrown when an update finds no header row.
const QString TextMissing = QStringLiteral("单据 %1 不存在或已被删除。");

// A header value to bind, as the dialect stores it.
QVariant headerValue(const SqlDialect &d, const BillHeader &h, const BillHeaderColumn &c)
{
    // c.field holds a pointer to one BillHeader member, and the visit picks the bind form by that
    // member's type: text is trimmed, Money takes the dialect's stored form, and anything else is
    // bound as it is.
    return std::visit(
        [&](auto member) -> QVariant {
            const auto &v = h.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return v.trimmed();
            else if constexpr (std::is_same_v<T, Money>)
                return d.moneyValue(v);
            else
                return v;
        },
        c.field);
}

void readHeaderValue(const QVariant &value, BillHeader &h, const BillHeaderColumn &c)
{
    // The reverse of headerValue: text is trimmed and Money is read from its stored form. Any
    // other member is read as an int, so an empty column gives 0.
    std::visit(
        [&](auto member) {
            auto &v = h.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                v = value.toString().trimmed();
            else if constexpr (std::is_same_v<T, Money>)
                v = Money::fromVariant(value);
            else
                v = value.toInt();
        },
        c.field);
}

QVariant lineValue(const SqlDialect &d, const BillLine &l, const BillLineColumn &c)
{
    // Kind-specific line members are either Money, which is bound in the dialect's form, or bound
    // as they are.
    return std::visit(
        [&](auto member) -> QVariant {
            const auto &v = l.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Money>)
                return d.moneyValue(v);
            else
                return v;
        },
        c.field);
}

void readLineValue(const QVariant &value, BillLine &l, const BillLineColumn &c)
{
    // Money comes from its stored form; every other member type is read with toInt.
    std::visit(
        [&](auto member) {
            auto &v = l.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Money>)
                v = Money::fromVariant(value);
            else
                v = value.toInt();
        },
        c.field);
}

// Binding names of the kind-specific columns.
QString mark(int i)
{
    // i is the column's position in the kind's list, so :k3 binds column 3 even when earlier
    // columns are skipped as not written.
    return QStringLiteral(":k%1").arg(i);
}
} // namespace

QList<BillLine> ReadBillLines(Tdm &dm, BillKind kind, const QString &billCode)
{
    const BillKindDesc &k = BillKindOf(kind);
    QList<BillLine> out;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode ORDER BY SH ASC").arg(k.lineTable),
                          {{QStringLiteral(":sCode"), billCode.trimmed()}});
    // The columns are found once (by name, whatever their case); a column
    // the table lacks reads as empty.
    const QSqlRecord rec = q.record();
    // A name the result lacks gives -1, which value() below turns into an empty QVariant: 0 for
    // numbers and empty text for strings.
    const auto at = [&](const QString &name) { return rec.indexOf(name); };
    const int sh = at(QStringLiteral("SH")), code = at(QStringLiteral("SpCode")), name = at(QStringLiteral("SpName")),
              kg = at(QStringLiteral("SpKg")), dw = at(QStringLiteral("SpDW")), note = at(QStringLiteral("SpNote")),
              color = at(QStringLiteral("SpColor"));
    QList<int> kindColumns;
    for (const BillLineColumn &c : k.lineColumns)
        kindColumns << at(c.column);
    const auto value = [&](int i) { return i < 0 ? QVariant() : q.value(i); };
    while (q.next()) {
        BillLine b;
        b.sh = value(sh).toInt();
        b.code = value(code).toString().trimmed();
        b.name = value(name).toString().trimmed();
        b.kg = value(kg).toString().trimmed();
        b.dw = value(dw).toString().trimmed();
        b.note = value(note).toString().trimmed();
        b.color = value(color).toString().trimmed();
        // kindColumns is parallel to k.lineColumns, so index i pairs a result position with its
        // member.
        for (qsizetype i = 0; i < k.lineColumns.size(); ++i)
            readLineValue(value(kindColumns[i]), b, k.lineColumns[i]);
        out << b;
    }
    // Releases the result set before the list is returned.
    q.finish();
    return out;
}

std::optional<ProductInfo> FindProduct(Tdm &dm, const QString &code, bool caseInsensitive)
{
    auto r = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpCode=:sCode"),
                     {{QStringLiteral(":sCode"), code.trimmed()}});
    // An exact match wins. Any-case matching runs only when the exact query finds nothing and
    // caseInsensitive is set, and of several any-case matches the lowest code is taken by the
    // ORDER BY.
    if (r.isEmpty() && caseInsensitive)
        r = dm.rows(QStringLiteral("SELECT * FROM ZlSpInfo WHERE UPPER(SpCode)=UPPER(:sCode) ORDER BY SpCode"),
                    {{QStringLiteral(":sCode"), code.trimmed()}});
    if (r.isEmpty())
        return std::nullopt;
    return productFrom(r.first());
}

BillQuery ProductGridSearchQuery(const SqlDialect &d, const QString &text)
{
    const QString t = text.trimmed();
    BillQuery q;
    // Any case and the text taken literally on both engines; the code
    // matches whatever its case.
    q.sql = QStringLiteral("SELECT * FROM ZLSpInfo WHERE ")
            + ContainsCondition(d, QStringLiteral("IMCode"), QStringLiteral(":sKey1")) + QStringLiteral(" OR ")
            + ContainsCondition(d, QStringLiteral("SpName"), QStringLiteral(":sKey2")) + QStringLiteral(" OR ")
            + ContainsCondition(d, QStringLiteral("SpKg"), QStringLiteral(":sKey3"))
            + QStringLiteral(" OR UPPER(SpCode) = UPPER(:sCode)");
    // The same contains pattern is bound three times, under one name per condition; the code is
    // compared whole, in any case.
    const QString pattern = ContainsPattern(t);
    q.params = {{QStringLiteral(":sKey1"), pattern},
                {QStringLiteral(":sKey2"), pattern},
                {QStringLiteral(":sKey3"), pattern},
                {QStringLiteral(":sCode"), t}};
    return q;
}

QList<ProductInfo> FindProductsByBarcode(Tdm &dm, const QString &barcode)
{
    QList<ProductInfo> out;
    const auto r = dm.rows(QStringLiteral("SELECT * FROM ZLSpInfo WHERE SpSn=:sSN"),
                           {{QStringLiteral(":sSN"), barcode.trimmed()}});
    for (const auto &row : r)
        out << productFrom(row);
    return out;
}

std::optional<Money> ModePrice(Tdm &dm, const ProductInfo &p, const QString &mode, int warehouseId)
{
    // The mode is compared in upper case. ST and DB take the warehouse cost price when IfCosPrice
    // is set, else p.price; SX takes it when OutPrice is set, else p.outPrice. Any other mode
    // gives nullopt.
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("ST") || m == QLatin1String("DB"))
        return dm.vars().IfCosPrice ? dm.GetCosPrice(p.code, warehouseId) : p.price;
    if (m == QLatin1String("SX"))
        return dm.vars().OutPrice ? dm.GetCosPrice(p.code, warehouseId) : p.outPrice;
    return std::nullopt;
}

QString NotAProductText(const QString &sh, const QString &code)
{
    return QStringLiteral("第%1行的货品编码“%2”在货品资料中不存在，不能保存。请重新选择该行的货品。")
        .arg(sh.trimmed(), code.trimmed());
}

QString NotAWarehouseText(const QString &field, const QString &shown)
{
    return QStringLiteral("“%1”中的仓库“%2”在仓库资料中不存在，不能保存。请重新选择仓库。")
        .arg(field.trimmed(), shown.trimmed());
}

QSet<QString> CodesWithoutProduct(Tdm &dm, const QStringList &codes)
{
    QSet<QString> missing;
    QSet<QString> seen;
    for (const QString &c : codes) {
        const QString code = c.trimmed();
        // Codes are trimmed, and blanks and repeats are skipped, so each distinct code costs one
        // existence query.
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        if (!dm.exists(QStringLiteral("SELECT SpCode FROM ZlSpInfo WHERE SpCode=:sCode"),
                       {{QStringLiteral(":sCode"), code}}))
            missing.insert(code);
    }
    return missing;
}

bool WarehouseExists(Tdm &dm, int id)
{
    return dm.exists(QStringLiteral("SELECT ID FROM ZlCKInfo WHERE ID=:iID"), {{QStringLiteral(":iID"), id}});
}

QString WarehouseFieldName(BillKind kind, bool source)
{
    const QList<StockMove> &moves = BillKindOf(kind).moves;
    // Index 0 gives the first move's caption and index 1 the second's; a kind with a single move
    // gives its first caption for both. The kind must have at least one move.
    return moves.value(source ? 1 : 0, moves.first()).caption;
}

QString SameWarehouseText()
{
    return QStringLiteral("调出与调入仓库相同，不能执行操作，请重新选择。");
}

void CheckBillMasters(Tdm &dm, const BillHeader &h, const QList<BillLine> &lines)
{
    // Every warehouse that the kind's moves name must exist. The first missing one fails with its
    // caption and its id as text.
    for (const StockMove &m : BillKindOf(h.kind).moves) {
        if (!WarehouseExists(dm, h.*m.warehouse))
            throw DbError(NotAWarehouseText(m.caption, QString::number(h.*m.warehouse)));
    }
    QStringList codes;
    for (const BillLine &l : lines)
        if (l.isLine())
            codes << l.code;
    // Codes are looked up once for all lines. The first line, in list order, whose code is missing
    // then fails with its SH.
    const QSet<QString> missing = CodesWithoutProduct(dm, codes);
    for (const BillLine &l : lines) {
        if (l.isLine() && missing.contains(l.code.trimmed()))
            throw DbError(NotAProductText(QString::number(l.sh), l.code));
    }
}

void CheckBillTextWidths(const BillHeader &h, const QList<BillLine> &lines)
{
    const BillKindDesc &k = BillKindOf(h.kind);
    // The bill number is checked together with every written text header column that has a
    // caption. Columns of other types are not width-checked.
    QList<TextFieldValue> head{{QStringLiteral("BillCode"), h.billCode.trimmed(), QStringLiteral("单据编号")}};
    for (const BillHeaderColumn &c : k.headerColumns) {
        const auto text = std::get_if<QString BillHeader::*>(&c.field);
        if (c.written && text && !c.caption.isEmpty())
            head << TextFieldValue{c.column, (h.**text).trimmed(), c.caption};
    }
    CheckFieldWidths(k.table, head);
    for (const BillLine &l : lines) {
        if (!l.isLine())
            continue;
        // Each line is checked separately, and the first field that is too long fails with the
        // line number placed before the message.
        const QString message =
            TooLongFieldMessage(k.lineTable, {{QStringLiteral("SpCode"), l.code.trimmed(), QStringLiteral("货品编码")},
                                              {QStringLiteral("SpName"), l.name.trimmed(), QStringLiteral("货品名称")},
                                              {QStringLiteral("SpKg"), l.kg.trimmed(), QStringLiteral("规格型号")},
                                              {QStringLiteral("SpDw"), l.dw.trimmed(), QStringLiteral("单位")},
                                              {QStringLiteral("SpNote"), l.note.trimmed(), QStringLiteral("备注")}});
        if (!message.isEmpty())
            throw DbError(QStringLiteral("第%1行").arg(l.sh) + message);
    }
}

namespace {
// Header totals from the stored lines, summed exactly; a sum beyond the
// range of the money type fails the save instead of storing a wrapped value.
void refreshTotals(Tdm &dm, const BillKindDesc &k, const QString &code)
{
    if (!k.hasTotals)
        return;
    Money qty, money;
    try {
        // The totals are summed from the lines as now stored for this number, not from the list
        // just passed in. MoneyAdd throws MoneyOverflow past the type's range.
        for (const BillLine &l : ReadBillLines(dm, k.kind, code)) {
            qty = MoneyAdd(qty, l.qty);
            money = MoneyAdd(money, l.amount);
        }
    } catch (const MoneyOverflow &) {
        // The overflow is turned into a DbError, so callers catch it as any other save failure.
        throw DbError(QStringLiteral("单据的合计数量或合计金额超出了系统能保存的范围。"));
    }
    const SqlDialect &d = dm.dialect();
    dm.exec(QStringLiteral("UPDATE %1 SET BillQty=:nQty, BillMoney=:nMoney WHERE BillCode=:sCode").arg(k.table),
            {{QStringLiteral(":nQty"), d.moneyValue(qty)},
             {QStringLiteral(":nMoney"), d.moneyValue(money)},
             {QStringLiteral(":sCode"), code}});
}

// IsSH of a header, read under the same row lock posting takes: an approval
// on another workstation waits for this transaction, or this one for it.
std::optional<bool> lockedIsSH(Tdm &dm, const BillKindDesc &k, const QString &code)
{
    // The dialect's forUpdate suffix locks the header row. nullopt means that no header has this
    // number.
    const auto r =
        dm.rows(QStringLiteral("SELECT IsSH FROM %1 WHERE BillCode=:sCode").arg(k.table) + dm.dialect().forUpdate(),
                {{QStringLiteral(":sCode"), code}});
    if (r.isEmpty())
        return std::nullopt;
    return r.first().value(QStringLiteral("issh")).toBool();
}
} // namespace

BillStore::BillStore(Tdm &dm, BillKind kind) : m_dm(dm), m_kind(BillKindOf(kind)) {}

const BillKindDesc &BillStore::kindOf(const BillHeader &h) const
{
    const BillKindDesc &named = BillKindOf(h.kind);
    // A header that names another kind sharing this store's table, such as an issue in the receipt
    // table, keeps its own kind. Any other kind is replaced by the store's.
    return named.table == m_kind.table ? named : m_kind;
}

void BillStore::check(const BillHeader &h, const QList<BillLine> &lines) const
{
    const BillKindDesc &k = kindOf(h);
    // The checks run on a copy that carries the resolved kind, so they use that kind's moves and
    // columns.
    BillHeader typed = h;
    typed.kind = k.kind;
    // A bill moving stock between two warehouses needs two of them.
    for (int i = 1; i < k.moves.size(); ++i) {
        // Each later move's warehouse is compared with the first. Equal ids fail before any
        // database read.
        if (h.*k.moves[i].warehouse == h.*k.moves[0].warehouse)
            throw DbError(SameWarehouseText());
    }
    CheckBillTextWidths(typed, lines);
    CheckBillMasters(m_dm, typed, lines);
}

void BillStore::writeHeader(const BillHeader &h, const QString &code, bool insert)
{
    const SqlDialect &d = m_dm.dialect();
    // LastDate gets this time on every write, and an insert also stores it as InputDate.
    const QVariant now = d.dateTimeValue(QDateTime::currentDateTime());
    SqlParams p = {
        {QStringLiteral(":sCode"), code},
        {QStringLiteral(":dDate"), d.dateValue(h.date)},
        {QStringLiteral(":dLast"), now},
    };
    // columns and values are parallel lists. The update below pairs them by index into SET
    // clauses, so both must grow together.
    QStringList columns{QStringLiteral("dDate")};
    QStringList values{QStringLiteral(":dDate")};
    if (!m_kind.typeColumn.isEmpty()) {
        columns << m_kind.typeColumn;
        values << QStringLiteral(":iType");
        // The stored type is the resolved kind of the header, which need not be the store's own.
        p << qMakePair(QStringLiteral(":iType"), QVariant(int(kindOf(h).kind)));
    }
    for (int i = 0; i < m_kind.headerColumns.size(); ++i) {
        const BillHeaderColumn &c = m_kind.headerColumns[i];
        // Columns that are not marked written are skipped, but mark(i) keeps their index, so the
        // names stay tied to positions.
        if (!c.written)
            continue;
        columns << c.column;
        values << mark(i);
        p << qMakePair(mark(i), headerValue(d, h, c));
    }
    columns << QStringLiteral("LastDate");
    values << QStringLiteral(":dLast");
    // OperMan is set on insert, and on update only for kinds with updateSetsOperMan.
    if (insert || m_kind.updateSetsOperMan) {
        columns << QStringLiteral("OperMan");
        values << QStringLiteral(":sOper");
        p << qMakePair(QStringLiteral(":sOper"), QVariant(m_dm.vars().CurUserName.trimmed()));
    }
    if (insert) {
        columns << QStringLiteral("BillCode") << QStringLiteral("InputDate") << QStringLiteral("IsSH");
        values << QStringLiteral(":sCode") << QStringLiteral(":dInput") << QStringLiteral(":bSH");
        p << qMakePair(QStringLiteral(":dInput"), now) << qMakePair(QStringLiteral(":bSH"), d.boolValue(false));
        // The totals start at zero and are filled by refreshTotals after the lines are written.
        if (m_kind.hasTotals) {
            columns << QStringLiteral("BillMoney") << QStringLiteral("BillQty");
            values << QStringLiteral("0") << QStringLiteral("0");
        }
        m_dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_kind.table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                  p);
        return;
    }
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets << columns[i] + QLatin1Char('=') + values[i];
    // If no header row matches, the bill has been deleted since it was loaded, and the write
    // fails.
    if (m_dm.execCount(
            QStringLiteral("UPDATE %1 SET %2 WHERE BillCode=:sCode").arg(m_kind.table, sets.join(QStringLiteral(", "))),
            p)
        == 0)
        throw DbError(TextMissing.arg(code));
}

void BillStore::writeLines(const QString &code, const QList<BillLine> &lines, bool upsert)
{
    const SqlDialect &d = m_dm.dialect();
    QStringList columns{QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpKg"),
                        QStringLiteral("SpDw"), QStringLiteral("SpNote")};
    QStringList values{QStringLiteral(":sSp"), QStringLiteral(":sName"), QStringLiteral(":sKg"), QStringLiteral(":sDw"),
                       QStringLiteral(":sNote")};
    for (int i = 0; i < m_kind.lineColumns.size(); ++i) {
        if (m_kind.lineColumns[i].written) {
            columns << m_kind.lineColumns[i].column;
            values << mark(i);
        }
    }
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets << columns[i] + QLatin1Char('=') + values[i];
    // Both statements are built once and run for each line with that line's parameters.
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE BillCode=:sCode AND SH=:iSH")
                               .arg(m_kind.lineTable, sets.join(QStringLiteral(", ")));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (BillCode, SH, %2) VALUES (:sCode, :iSH, %3)")
            .arg(m_kind.lineTable, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    for (const BillLine &l : lines) {
        // Entries that isLine rejects are not written, and they are not checked either.
        if (!l.isLine())
            continue;
        SqlParams p = {
            {QStringLiteral(":sCode"), code},
            {QStringLiteral(":iSH"), l.sh},
            {QStringLiteral(":sSp"), l.code.trimmed()},
            {QStringLiteral(":sName"), l.name.trimmed()},
            {QStringLiteral(":sKg"), l.kg.trimmed()},
            {QStringLiteral(":sDw"), l.dw.trimmed()},
            {QStringLiteral(":sNote"), l.note.trimmed()},
        };
        for (int i = 0; i < m_kind.lineColumns.size(); ++i)
            if (m_kind.lineColumns[i].written)
                p << qMakePair(mark(i), lineValue(d, l, m_kind.lineColumns[i]));
        // With upsert, a line is updated by bill number and SH and inserted only when no row
        // matched. Without upsert, every line is inserted.
        if (upsert && m_dm.execCount(update, p) > 0)
            continue;
        m_dm.exec(insert, p);
    }
}

std::optional<bool> BillStore::lockedApproved(const QString &code)
{
    return lockedIsSH(m_dm, m_kind, code);
}

QString BillStore::insertBill(const BillHeader &h, const QList<BillLine> &lines)
{
    check(h, lines);
    // Each attempt fetches a fresh number and redoes the whole transaction. The error is passed on
    // after the failure at attempt 20, that is, after 21 tries.
    for (int attempt = 0;; ++attempt) {
        const QString code = m_dm.GetBillCode(m_kind.table, QStringLiteral("BillCode"), kindOf(h).prefix).trimmed();
        // The callback sees every number fetched, including numbers that a failed attempt then
        // gives up.
        if (onNumberFetched)
            onNumberFetched(code);
        try {
            DbTransaction t(m_dm);
            writeHeader(h, code, true);
            writeLines(code, lines, false);
            refreshTotals(m_dm, m_kind, code);
            t.commit();
            return code;
        } catch (const DbError &e) {
            // Another workstation stored a bill with this number since it was
            // fetched: take the next one.
            if ((!e.uniqueViolation && !e.retryable) || attempt >= 20)
                throw;
        }
    }
}

void BillStore::updateBill(const QString &storedCode, const BillHeader &h, const QList<BillLine> &lines)
{
    const QString code = storedCode.trimmed();
    check(h, lines);
    DbTransaction t(m_dm);
    // The approval is read after the transaction begins, so the row lock lasts until commit.
    const std::optional<bool> approved = lockedApproved(code);
    if (!approved)
        throw DbError(TextMissing.arg(code));
    // An approved bill is refused with the kind's own message before anything is written.
    if (*approved)
        throw DbError(m_kind.approvedNoEdit);
    writeHeader(h, code, false);
    writeLines(code, lines, true);
    refreshTotals(m_dm, m_kind, code);
    t.commit();
}

std::optional<TypedBill> BillStore::loadBill(const QString &billCode)
{
    return ReadBill(m_dm, m_kind.kind, billCode);
}

std::optional<TypedBill> ReadBill(Tdm &dm, BillKind kind, const QString &billCode)
{
    const BillKindDesc *k = &BillKindOf(kind);
    const auto head = dm.rows(QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode").arg(k->table),
                              {{QStringLiteral(":sCode"), billCode.trimmed()}});
    if (head.isEmpty())
        return std::nullopt;
    const QVariantMap &r = head.first();
    // A table of two kinds: the stored type says which.
    if (!k->typeColumn.isEmpty())
        k = &BillKindOf(r.value(k->typeColumn.toLower()).toInt() == BillIssue ? BillIssue : BillReceipt);
    TypedBill b;
    BillHeader &h = b.header;
    h.kind = k->kind;
    h.billCode = r.value(QStringLiteral("billcode")).toString().trimmed();
    h.date = VariantDate(r.value(QStringLiteral("ddate")));
    for (const BillHeaderColumn &c : k->headerColumns)
        readHeaderValue(r.value(c.column.toLower()), h, c);
    if (k->hasTotals) {
        h.billQty = Money::fromVariant(r.value(QStringLiteral("billqty")));
        h.billMoney = Money::fromVariant(r.value(QStringLiteral("billmoney")));
    }
    h.approved = r.value(QStringLiteral("issh")).toBool();
    h.shMan = r.value(QStringLiteral("shman")).toString().trimmed();
    h.operMan = r.value(QStringLiteral("operman")).toString().trimmed();
    // The lines are read with the resolved kind, so their kind-specific columns match the header.
    b.lines = ReadBillLines(dm, k->kind, h.billCode);
    return b;
}

std::optional<TypedBill> ReadStoredBill(Tdm &dm, const QString &billCode)
{
    // Each table is tried once, in AllBillKinds order, and the first bill found is returned.
    for (const BillKindDesc *k : AllBillKinds()) {
        if (k->kind == BillIssue)
            continue; // read with the receipts: one table
        if (auto b = ReadBill(dm, k->kind, billCode))
            return b;
    }
    return std::nullopt;
}

BillKind BillKindOfNumber(Tdm &dm, const QString &billCode)
{
    const QString code = billCode.trimmed();
    for (const BillKindDesc *k : AllBillKinds()) {
        if (k->kind == BillIssue)
            continue; // read with the receipts: one table
        // A kind without a type column selects the constant 0, only to test whether the row
        // exists.
        const QString type = k->typeColumn.isEmpty() ? QStringLiteral("0") : k->typeColumn;
        const auto r = dm.rows(QStringLiteral("SELECT %1 AS kind FROM %2 WHERE BillCode=:sCode").arg(type, k->table),
                               {{QStringLiteral(":sCode"), code}});
        if (r.isEmpty())
            continue;
        if (k->typeColumn.isEmpty())
            return k->kind;
        return r.first().value(QStringLiteral("kind")).toInt() == BillIssue ? BillIssue : BillReceipt;
    }
    // A number that is stored nowhere falls back to the first kind whose prefix it starts with, in
    // any case, and then to BillReceipt.
    for (const BillKindDesc *k : AllBillKinds())
        if (code.startsWith(k->prefix, Qt::CaseInsensitive))
            return k->kind;
    return BillReceipt;
}

void BillStore::deleteBill(const QString &billCode)
{
    const QString code = billCode.trimmed();
    DbTransaction t(m_dm);
    // Checked under the header's lock inside the transaction: the bill may
    // have been approved on another workstation since the list was loaded.
    if (lockedApproved(code).value_or(false))
        throw DbError(m_kind.approvedNoDelete);
    // The lines go first and then the header, in one transaction. A number without a header is not
    // refused here.
    m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode").arg(m_kind.lineTable),
              {{QStringLiteral(":sCode"), code}});
    m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode").arg(m_kind.table),
              {{QStringLiteral(":sCode"), code}});
    t.commit();
}

bool BillStore::billExists(const QString &billCode)
{
    const QString code = billCode.trimmed();
    // An empty or blank number is reported as absent without a query.
    return !code.isEmpty()
           && m_dm.exists(QStringLiteral("SELECT BillCode FROM %1 WHERE BillCode=:sCode").arg(m_kind.table),
                          {{QStringLiteral(":sCode"), code}});
}

std::optional<QVariantMap> BillStore::listRow(const QString &billCode)
{
    SqlParams p{{QStringLiteral(":sCode"), billCode.trimmed()}};
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode").arg(m_kind.table);
    // For the shared table, only a header of this store's own type is returned, so an issue number
    // finds nothing in the receipt list.
    if (!m_kind.typeColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1=:iType").arg(m_kind.typeColumn);
        p << qMakePair(QStringLiteral(":iType"), QVariant(int(m_kind.kind)));
    }
    const auto rows = m_dm.rows(sql, p);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void DeleteBillLine(Tdm &dm, const QString &lineTable, const QString &billCode, int sh)
{
    // The line table picks the kind. An unknown name fails before any transaction is opened.
    const BillKindDesc *k = BillKindOfLineTable(lineTable);
    if (!k)
        throw DbError(QStringLiteral("未知的明细表：") + lineTable);
    const QString code = billCode.trimmed();
    // The lines of an approved bill (posted to stock) stay as they are; the
    // approval state is read under the header's lock. A stored bill with
    // totals keeps them equal to its lines.
    DbTransaction tr(dm);
    const std::optional<bool> approved = lockedIsSH(dm, *k, code);
    if (approved.value_or(false))
        throw DbError(QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
    dm.exec(QStringLiteral("DELETE FROM %1 WHERE BillCode=:sCode AND SH=:iSH").arg(k->lineTable),
            {{QStringLiteral(":sCode"), code}, {QStringLiteral(":iSH"), sh}});
    // The totals are recomputed only when the header exists; a number without a header just loses
    // the line.
    if (approved)
        refreshTotals(dm, *k, code);
    tr.commit();
}

BillQuery ProductsByBarcodeQuery(const QString &barcode)
{
    // Returned unexecuted, for the caller to run; the barcode is bound as given.
    return {QStringLiteral("SELECT * FROM ZLSpInfo WHERE SpSn=:sSN"), {{QStringLiteral(":sSN"), barcode}}};
}

bool SxchBillPrintable(Tdm &dm, const QString &billCode)
{
    // The inner join needs the issue's CKID to name an existing warehouse. The result is also
    // false when no issue has this number.
    return !dm.rows(QStringLiteral("SELECT a.BillCode FROM SXCH a, ZLCkInfo b WHERE a.CKID=b.ID AND a.BillCode=:sCode"),
                    {{QStringLiteral(":sCode"), billCode.trimmed()}})
                .isEmpty();
}
