#pragma once
// A bill kind as data. Every kind (receipt, issue, stocktake, transfer) is one
// descriptor: its header and line tables, its number prefix, the columns it
// stores, how its lines move stock and the texts its store and its postings
// show. The one bill store (billstore.h), the one posting body (posting.h)
// and the bill screens read the descriptor instead of asking which kind they
// handle; a new kind is a new descriptor (and its screens).
#include "documents/billline.h"
#include "documents/billsearch.h"
#include "printing/tbilltype.h"
#include "foundation/outcome.h"

#include <QList>
#include <QString>
#include <variant>

// One header column of a kind: the column, the field of BillHeader it holds
// and, for a text a save writes, the caption of its box on the editor (named
// by the width check). Columns that are not written are only read.
struct BillHeaderColumn {
    QString column;
    std::variant<QString BillHeader::*, int BillHeader::*, Money BillHeader::*> field;
    QString caption;     // text columns a save writes: the caption the width check names
    bool written = true; // false: stored by other means, read only (order number, carrier)
};

// One column of a line table beyond the ones every kind has (SH, SpCode,
// SpName, SpKg, SpDw, SpNote, SpColor).
struct BillLineColumn {
    QString column;
    std::variant<Money BillLine::*, int BillLine::*> field;
    QString caption;     // what the save calls an unreadable cell of it
    bool written = true; // false: read only (discount)
};

// How a line moves stock on approval (an unapproval does the reverse).
enum class StockEffect {
    Receive, // into the warehouse at the line's amount: the moving-average cost follows
    Remove,  // out of the warehouse, the cost stays
    Add,     // the line's quantity (a difference, may be negative) is added, the cost stays
};
// One stock row a line changes: the header field naming the warehouse, the
// effect, and the caption of the warehouse box on the editor. A line's moves
// are applied in this order; a bill whose moves name one warehouse twice is
// refused.
struct StockMove {
    int BillHeader::*warehouse;
    StockEffect effect;
    QString caption;
};

// The texts of a kind's postings (list road and editor road).
struct PostingTexts {
    QString noBill;           // list: no current bill of the kind
    QString alreadyApproved;  // approving an approved bill
    QString alreadyDraft;     // list: unapproving a draft
    QString unapproved;       // list: unapproval done
    QString unapproveFailed;  // list: unapproval failed (followed by the reason)
    QString notSaved;         // editor: the bill is not stored yet
    QString editorFailPrefix; // editor: a failure ("提示：" / "错误：", followed by the reason)
    Outcome::Kind editorFailKind = Outcome::Kind::Warning;
};

// The texts of a kind's bill list.
struct BillListTexts {
    QString objectName, title, module; // the page and the menu item of its rights
    QString noRecordEdit, noRecordView, noRecordDelete;
    QString askDelete;    // the question before a deletion
    QString deleteFailed; // a deletion failed (followed by the reason)
};

struct BillKindDesc {
    BillKind kind;
    QString noun;      // 入库单, 出库单, 盘点单, 调拨单
    QString table;     // header table
    QString lineTable; // line table
    QString prefix;    // number prefix ("RK.")
    // Tables holding two kinds tell them apart by a type column (SXCH's
    // BillType holding the BillKind value); empty when the table is the kind's own.
    QString typeColumn;
    QString manColumn; // the handler's column (list search)
    QList<BillHeaderColumn> headerColumns;
    QList<BillLineColumn> lineColumns;
    bool hasTotals = false;        // BillQty and BillMoney: the sums of the lines' SpQty and SpMoney
    bool updateSetsOperMan = true; // a save of a stored draft records its operator again
    QList<StockMove> moves;
    QString approvedNoEdit;   // a save or a line deletion of an approved bill
    QString approvedNoDelete; // deleting an approved bill
    PostingTexts posting;
    BillListTexts list;
    QList<SearchField> searchFields; // the list's search field box
    TBillType printType;             // the template set it prints with
};

// The descriptor of a kind (an unknown value gives the issue's).
const BillKindDesc &BillKindOf(int kind);
// Every kind, receipt first.
QList<const BillKindDesc *> AllBillKinds();
// The kind whose line table is named (any case); nullptr when none is.
const BillKindDesc *BillKindOfLineTable(const QString &lineTable);
