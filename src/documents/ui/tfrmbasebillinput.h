#pragma once
// The bill editor every bill kind is entered in: the modes new / edit / view,
// the 50-line grid with its drawing, typing rules and Enter flow, the
// clipboard copy, products put into the grid from the picker or from a
// scanned barcode, line deletion, the warehouse list, the employee picker,
// window and column-width memory (GridDB/<window>.ini) and the flow of
// saving, approving and printing. The kind supplies the column titles, the
// checks, storing, posting and printing through the virtual operations.
#include "screens/ui/tfrmbaseinput.h"
#include "documents/billgridtext.h"
#include "documents/billstore.h"

#include "tdropdownbox.h"
#include "tmovablepanel.h"

#include <QComboBox>
#include <QFrame>
#include <QStringList>

class QAction;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TBillGrid;
class TButtonEdit;

class TfrmBaseBillInput : public TfrmBaseInput {
    Q_OBJECT
public:
    explicit TfrmBaseBillInput(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmBaseBillInput() override;

    // --- virtual operations of the kind -------------------------------------------
    // Titles into row 0, rows 1–50 numbered.
    virtual void InitGrid() {}
    // Posts the bill this editor stored (its stored lines and warehouses);
    // true when posted. Disables btnSh and btnSave on success; shows the
    // kind's failure text.
    virtual bool ApproveBill();
    // Store a new / the edited bill of the kind in one transaction
    // (BillStore); false after showing the cause. A new bill's number shown
    // becomes the number stored.
    virtual bool InsertBill();
    virtual bool UpdateBill();
    // Prints the stored bill with the kind's templates; warns when the bill
    // is not stored.
    virtual void PrintBill();
    // Validates; on a fault shows a warning, focuses the control, false.
    virtual bool CheckBill() { return true; }
    // Clears the form, fetches a new bill number, fills the defaults.
    virtual bool NewBill() { return true; }

    // --- the framework's own operations -------------------------------------------
    // Mode otAdd (the kind then sets its caption, calls NewBill and shows).
    virtual void AddRecord();
    // Mode otEdit; btnSave enabled (the kind loads the bill and shows).
    virtual void EditRecord(const QString &ABillCode);
    // Mode otView: "..." disabled and hidden; btnSave, btnSh, btnAdd hidden.
    virtual void ViewRecord(const QString &ABillCode);
    // Puts the products marked in the picker into grid rows (marked: their
    // codes in marking order; when empty, AstrSpCode alone counts as marked
    // if it is not blank). strQty and IfSN do not change what it does.
    virtual void FillSpToGrid(const QString &AstrSpCode, const QString &AstrBillType, const QString &strQty,
                              const QStringList &marked, bool IfSN, int iCK);
    // Puts the product with that barcode into the grid (a product already on
    // the bill gets one more).
    virtual void FillSpToGrid_SN(const QString &AstrSpSN, const QString &AstrBillType, int iCK);
    // Deletes one stored line at once and removes the current grid row.
    bool DeleteDetailInfo(const QString &strDetailTableName, const QString &strBillCode, int iSH);
    // Loads the partner's address, phone and contact person.
    void SaveCusInfo(const QString &CusCode);
    // Fills the warehouse box with every warehouse ("3)主仓库").
    void FillCkInfo(QComboBox *box);
    // Window size and column widths from / to GridDB/<window>.ini.
    void GetFormInfo();
    void SaveFormInfo();
    QString formInfoFile() const;

    // --- flows of the buttons and menu entries --------------------------------------
    // btnSave: check, store, then approve / print as the settings say.
    void Save();
    // btnSh.
    void Approve();
    // btnAdd (开单): the next new bill.
    void StartNewBill();
    // mmClean: asks, then empties and renumbers every line.
    void ClearGridData();
    // N2: the title row and every line row onto the clipboard.
    void CopyGridToClipboard();
    // Text CopyGridToClipboard puts on the clipboard.
    QString gridClipboardText() const;
    // mmDel: asks, then deletes the current line (stored and in the grid).
    void DeleteCurrentLine();

    // The kind this editor enters.
    virtual BillKind billKind() const = 0;
    // The grid's line rows (rows 1.. with their cells as text).
    QList<BillRow> gridRows() const;
    // The header as the boxes hold it.
    virtual BillHeader headerFromForm() const = 0;

    // The bill number this editor has stored (after loading a bill or after
    // the first save); empty for a bill not stored yet.
    QString storedBillCode() const { return m_storedCode; }
    // Warehouse ID of the warehouse box (-1 when blank or unreadable).
    int warehouseId() const;
    // Barcode box: what Enter in it does.
    void ScanBarcode();
    // 关闭 / the close box: asks first when lines are not stored yet.
    void reject() override;
    // First line row whose code cell is blank, -1 when the grid is full.
    int firstEmptyRow() const;
    // Lines typed or filled since the bill was opened, saved or started that
    // are not stored yet (closing asks before they are thrown away).
    bool hasUnsavedLines() const;
    // The header boxes are locked after a save, like the grid: what is
    // approved is the header as stored.
    void setHeaderLocked(bool locked);

    // --- controls (objectName = member name) --------------------------------------
    QLabel *lblDate;
    QDateEdit *dDate;
    QLabel *lblEmp;
    TButtonEdit *edtEmp;
    QLabel *lblRemark;
    QLineEdit *edtRemark;
    TBillGrid *strGrid;
    QToolButton *btnSelectSP;
    QCheckBox *btnScan;
    TMovablePanel *pnlSn;
    QLabel *lblSn;
    QLineEdit *edtSn;
    QPushButton *btnSh;
    QPushButton *btnPrint;
    QMenu *pMenu;
    QAction *mmAddSp, *mmPrint, *mmDel, *N2, *mmAddRow, *mmClean;

    TOpType FOpt = otAdd;
    bool FIfsave = false;
    QString FCusAddr, FCusPhone, FCusMan;

    // Decides the product of a line from the text typed into its code cell
    // (the one place, whatever ended the edit): an exact code fills its
    // product at once (not on Enter, which always searches); a barcode fills
    // its product (the picker among several); otherwise the products whose
    // pinyin code, name or specification hold the text, or whose code it is,
    // are offered in the picker. A text that matches no product is refused
    // with a message, and a code not decided goes back to before.
    void DecideLineProduct(int row, const QString &before, bool byEnter);
    // Text of the refusal of a typed code that matches no product.
    static QString NoSuchProductText(const QString &typed);

signals:
    // A bill was stored or approved by this editor (its number), so that the
    // list that opened the editor shows the change at once.
    void billChanged(const QString &billCode);

protected:
    // --- hooks of the kind -----------------------------------------------------------
    // Whether a typed code can be decided now (the warehouse it needs is
    // chosen); otherwise the kind warns and drops the list down.
    virtual bool ProductRoadReady() { return true; }
    // Warehouse whose stock the picker shows.
    virtual int pickerWarehouse() const { return warehouseId(); }
    // Fills the chosen products by the kind's rules: one product into row
    // (replacing what it held), several into the first empty rows; then the
    // kind's amounts and totals.
    virtual void FillChosenProducts(int row, const QStringList &codes)
    {
        Q_UNUSED(row);
        Q_UNUSED(codes);
    }
    // The "..." button and 增加信息.
    virtual void SelectProducts() {}
    // Amounts and totals after a change of the grid.
    virtual void RecalcTotals() {}
    // The detail table of the kind ("SXCH_2").
    virtual QString detailTable() const { return QString(); }
    // Main-menu item whose rights gate this editor ("mmSXTH").
    virtual QString moduleName() const { return QString(); }
    // The warehouse box of the kind (null when it has none).
    virtual QComboBox *warehouseBox() const { return nullptr; }
    // Price mode of the barcode box ("ST" receipt, "SX" issue).
    virtual QString barcodePriceMode() const { return QString(); }

    // Header area: row 0 holds number, date and employee; kinds add rows.
    QGridLayout *headerLayout() const { return m_head; }
    // Row under the grid (barcode check box on the left); kinds add totals.
    QHBoxLayout *footerLayout() const { return m_foot; }

    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Asks, for each line that takes more out of the warehouse than its
    // stock holds, whether to save anyway; false on No or a failed lookup.
    bool askStockQuestions(int warehouseId);
    // The lines a save stores, from the grid; false after showing why a
    // cell cannot be read.
    virtual bool linesFromGrid(QList<BillLine> *lines) = 0;
    // Whether the stored bill of that number can be printed (default: it is
    // stored). Throws DbError.
    virtual bool printable(const QString &billCode);
    // Puts stored lines, as grid rows, into lines 1..; the lines after them
    // are numbered on from the highest stored line number.
    void showRows(const QList<BillRow> &rows);
    // Remembers the number of a stored bill (load or first save).
    // The bill shown is stored under this number (as read now).
    void setStoredBillCode(const QString &code);
    // When another workstation approved, changed or deleted the stored bill
    // since it was opened: says so and returns true (nothing is stored).
    bool refuseChangedElsewhere();
    // Grid updates that must not count as typing.
    bool m_filling = false;
    // Lines changed since the last load, save or new bill.
    bool m_linesDirty = false;
    // Puts products into the grid by the framework's fill: one code into
    // row, several into the first empty rows (the grid-full warning when
    // they run out); price by the mode (nothing filled for a mode without
    // one).
    void fillProducts(int row, const QStringList &codes, const QString &AstrBillType, int iCK);
    // Closes an open cell editor first: with decide, a typed code is decided
    // as when the focus leaves the cell; without, it goes back to what the
    // cell held (a picker opened by a button replaces it anyway).
    void endCellEdit(bool decide);
    // The code and note cells take at most the width of their columns in
    // the kind's line table.
    void limitLineTexts(const QString &lineTable);
    // The kind's checks before a save that every kind shares: each line's
    // code names a product, each warehouse box names a warehouse (field:
    // the box's label). Warns, focuses and returns false on the first fault.
    bool CheckLinesAndWarehouses(const QList<QPair<QComboBox *, QString>> &warehouses);
    // The one product with that barcode, or the one chosen among several;
    // nullopt when none is found or the choice is cancelled (found tells
    // which).
    std::optional<ProductInfo> productOfBarcode(const QString &sn, int iCK, bool *found);

private:
    void placeSelectButton();
    void onEnter(int row, int col);
    void onCellEdited(int row, int col);
    void onCodeEditEnded(int row, const QString &before, bool byEnter);
    void revertCode(int row, const QString &before);
    void chooseEmployee();
    void placeBarcodePanel();
    void fillRow(int row, const ProductInfo &p, const std::optional<Money> &price);

    QGridLayout *m_head;
    QHBoxLayout *m_foot;
    QString m_storedCode;
    // Another workstation committed a change that may concern the bill, and
    // what was stored of the bill when it was read or saved here.
    bool m_changedElsewhere = false;
    QByteArray m_storedDigest;
    QString headerTable() const { return BillKindOf(billKind()).table; }
    void rememberStoredBill();
    bool m_shownOnce = false;
    bool m_closing = false;
    // A typed code is being decided (a picker or a message may be open).
    bool m_deciding = false;
    // An edit ended by a button that replaces the code anyway.
    bool m_dropTypedCode = false;
};
