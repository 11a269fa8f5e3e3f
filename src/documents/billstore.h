#pragma once
// Storing, loading and deleting receipt and issue bills (SXCH / SXCH_2), the
// checks before a save, the line amounts and totals, and the prices a line
// takes from a product. Editors and lists pass cell texts and show outcomes.
#include "foundation/money.h"
#include "foundation/tdm.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>


// Grid columns 0–8 of a receipt or issue line, as text.
struct BillRow {
    QString sh, code, name, kg, dw, qty, price, amount, note;
    bool isLine() const { return !code.trimmed().isEmpty(); }
};

struct SxchHeader {
    QString billCode;
    int billType = 2; // 2 receipt, 1 issue
    QDate date;
    QString sxMan;
    QString inOutType;
    QString unitCode;
    QString theUnit;
    QString unitAddr, unitPhone, unitMan;
    int ckId = 0;
    QString sxNote;
};

struct LoadedBill {
    QVariantMap header; // column names in lower case
    QList<BillRow> lines;
};

struct BillTotals {
    Money qty;
    Money money;
};

// Prefix of the bill numbers of a kind: "RK." or "CK.".
QString SxchPrefix(int billType);

// Amount cell of a row: quantity × price (0 for unreadable text) shown with
// the price mask, as the editor writes it.
QString LineAmountText(const QString &qty, const QString &price, const QString &priceMask);
// Fills the amount of every row whose code, quantity and price are given.
void RecalcAmounts(QList<BillRow> &rows, const QString &priceMask);
// Sum of quantity and amount over the rows whose code, quantity, price and
// amount are all given.
BillTotals SumRows(const QList<BillRow> &rows);

// Result of the checks before saving: the first fault's warning and the
// control to focus (objectName), or ok.
struct BillCheck {
    bool ok = true;
    QString message;
    QString focus;
};
// The checks in the order of the kind (receipt: partner before type; issue:
// type before partner). The stock question is asked separately.
BillCheck CheckSxchBill(int billType, const QString &code, const QString &emp, const QString &partnerText,
                        const QString &type, const QString &warehouseText, const QList<BillRow> &rows);
// The line rule: at least one line; every line has name, quantity, price
// and amount.
bool LinesComplete(const QList<BillRow> &rows);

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

class SxchStore {
public:
    explicit SxchStore(Tdm &dm);

    // Stores a new draft with its lines in one transaction and returns the
    // number stored. The number is fetched now; when another workstation took
    // it in the meantime the next free one is used. Throws DbError.
    QString insertBill(const SxchHeader &h, const QList<BillRow> &rows);
    // Rewrites the header of a draft and inserts or updates its lines by
    // line number, in one transaction. Throws DbError.
    void updateBill(const QString &storedCode, const SxchHeader &h, const QList<BillRow> &rows);
    // Header and lines ordered by SH; nullopt when there is no such bill.
    std::optional<LoadedBill> loadBill(const QString &billCode);
    // Deletes header and lines together; refused (DbError) for an approved
    // bill. Throws DbError.
    void deleteBill(const QString &billCode);
    // Deletes one stored line at once, on its own (not part of a later save).
    // For a receipt or issue line the header totals follow, and the line of
    // an approved bill is refused (DbError).
    void deleteLine(const QString &table, const QString &billCode, int sh);

    // Called with each number insertBill fetches, before storing it (tests
    // use it to let another workstation take the number first).
    std::function<void(const QString &number)> onNumberFetched;

private:
    void writeHeader(const SxchHeader &h, const QString &code, bool insert);
    void writeLines(const QString &code, const QList<BillRow> &rows, bool upsert);
    Tdm &m_dm;
};
