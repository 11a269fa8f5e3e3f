#pragma once
// Storing, loading and deleting bills of every kind as typed bills, driven by
// the kind's descriptor (billkind.h), and the products and prices a line
// takes. Editors and lists pass typed headers and lines and show the
// outcomes.
#include "documents/billkind.h"
#include "documents/billline.h"
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// The lines of a stored bill of the kind, ordered by SH, with their stored
// values. The one place line rows become typed lines (storage, posting and
// the editors read them here). Throws DbError.
QList<BillLine> ReadBillLines(Tdm &dm, BillKind kind, const QString &billCode);

// Product data a line copies.
struct ProductInfo {
    QString code, name, kg, dw, note, barcode;
    Money price;    // SpPrice
    Money outPrice; // SpOutPrice
};
// The product of a code; with caseInsensitive a code differing only in the
// case of its letters is found too (the exact one first).
std::optional<ProductInfo> FindProduct(Tdm &dm, const QString &code, bool caseInsensitive = false);
QList<ProductInfo> FindProductsByBarcode(Tdm &dm, const QString &barcode);
// Price a line takes: mode "ST"/"DB" purchase price, "SX" selling price,
// anything else none (nullopt). Purchase = average cost in the warehouse when
// IfCosPrice is on, else SpPrice; selling = average cost when OutPrice is on,
// else SpOutPrice.
std::optional<Money> ModePrice(Tdm &dm, const ProductInfo &p, const QString &mode, int warehouseId);

// A statement with its bound values.
struct BillQuery {
    QString sql;
    SqlParams params;
};

// The in-grid product search of the bill editors: products whose pinyin
// code, name or specification contains the text, or whose code equals it.
// The text is bound, never put into the statement.
BillQuery ProductGridSearchQuery(const SqlDialect &d, const QString &text);
// The products that carry a barcode, for the picker when several do.
BillQuery ProductsByBarcodeQuery(const QString &barcode);

// Whether a receipt or issue of that number is stored with a warehouse that
// still exists (what printing needs). Throws DbError.
bool SxchBillPrintable(Tdm &dm, const QString &billCode);

// A stored bill of the kind (a receipt or issue for either of them, as SXCH
// holds both): header and lines ordered by SH, with their stored values;
// nullopt when there is no such bill. The one place header rows become typed
// bills. Throws DbError.
std::optional<TypedBill> ReadBill(Tdm &dm, BillKind kind, const QString &billCode);
// A stored bill of any kind by its number: receipts and issues, then
// stocktakes, then transfers; nullopt when there is none. Throws DbError.
std::optional<TypedBill> ReadStoredBill(Tdm &dm, const QString &billCode);

// The kind of the stored bill of that number; when none is stored, the kind
// whose number prefix it carries (any case), else a receipt. Throws DbError.
BillKind BillKindOfNumber(Tdm &dm, const QString &billCode);

// --- what a stored bill may name ----------------------------------------------------------

// Refusal of a line (number sh) whose code names no product.
QString NotAProductText(const QString &sh, const QString &code);
// Refusal of a bill whose warehouse box (labelled field) names no warehouse.
QString NotAWarehouseText(const QString &field, const QString &shown);
// The codes of the list (trimmed) that name no product. Throws DbError.
QSet<QString> CodesWithoutProduct(Tdm &dm, const QStringList &codes);
// Whether a warehouse of that ID exists. Throws DbError.
bool WarehouseExists(Tdm &dm, int id);
// The label of a kind's warehouse on its editor: 收货仓, 发货仓, 盘点仓库;
// a transfer's target (调入仓库) unless source is set (调出仓库).
QString WarehouseFieldName(BillKind kind, bool source = false);
// Refuses (DbError with the text above) a bill whose warehouse is not a
// warehouse or one of whose lines names no product: what a save stores is
// always goods of the product master on a real warehouse.
void CheckBillMasters(Tdm &dm, const BillHeader &h, const QList<BillLine> &lines);
// Refuses (DbError naming the field as the editor labels it, and the line)
// a header or line text longer than its column: both engines then give the
// same answer instead of the server's raw error or a text stored whole.
void CheckBillTextWidths(const BillHeader &h, const QList<BillLine> &lines);

// Refusal of a transfer whose two warehouses are the same.
QString SameWarehouseText();

// The one store of the bills of every kind.
class BillStore {
public:
    // A store of the kind's bills: saves store the kind, or the header's
    // kind when it shares the table (a store of receipts saves an issue
    // header as an issue); loads and deletes find the bills of its table.
    BillStore(Tdm &dm, BillKind kind);

    // Stores a new draft with its lines in one transaction and returns the
    // number stored. The number is fetched now; when another workstation took
    // it in the meantime the next free one is used. A kind with totals has
    // them summed from the lines. Throws DbError.
    QString insertBill(const BillHeader &h, const QList<BillLine> &lines);
    // Rewrites the header of a draft and inserts or updates its lines by
    // line number (stored lines not given stay), in one transaction; the
    // header row is locked first, so an approval elsewhere cannot slip in
    // between the check and the write. Throws DbError (also for an approved
    // or missing bill).
    void updateBill(const QString &storedCode, const BillHeader &h, const QList<BillLine> &lines);
    // Header and lines ordered by SH, as stored; nullopt when there is no
    // such bill.
    std::optional<TypedBill> loadBill(const QString &billCode);
    // Deletes header and lines together; refused (DbError) for an approved
    // bill. Throws DbError.
    void deleteBill(const QString &billCode);
    // Whether a header of the number is stored.
    bool billExists(const QString &billCode);
    // The stored header row as the list shows it (columns in lower case);
    // nullopt when no bill of the kind has that number.
    std::optional<QVariantMap> listRow(const QString &billCode);

    // Called with each number insertBill fetches, before storing it (tests
    // use it to let another workstation take the number first).
    std::function<void(const QString &number)> onNumberFetched;

private:
    // The kind a save of the header stores.
    const BillKindDesc &kindOf(const BillHeader &h) const;
    void check(const BillHeader &h, const QList<BillLine> &lines) const;
    void writeHeader(const BillHeader &h, const QString &code, bool insert);
    void writeLines(const QString &code, const QList<BillLine> &lines, bool upsert);
    // IsSH of a header read under the same row lock posting takes; nullopt
    // when the bill is not there.
    std::optional<bool> lockedApproved(const QString &code);
    Tdm &m_dm;
    const BillKindDesc &m_kind;
};

// Deletes one stored line at once, on its own (not part of a later save),
// from the line table named (SXCH_2, KCPD_2 or CKDB_2, any case): the line
// of an approved bill is refused (DbError), and the totals of a kind that
// has them follow.
void DeleteBillLine(Tdm &dm, const QString &lineTable, const QString &billCode, int sh);
