#pragma once
// Product editor: add, edit and view one product of the products list, the
// checks of a save, and the change of a product's code (btn1) with its
// cascade into bills, stocktakes, transfers and the stock table.
#include "foundation/scopedoverride.h"
#include "tfrmbasebaseinfoinput.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TButtonEdit;
struct ProductRecord;

class TfrmEditSp : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    explicit TfrmEditSp(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmEditSp() override;

    bool InsertRecord() override;
    bool UpdateRecord() override;
    bool CheckRecord() override;
    void AddRecord() override;
    void EditRecord(const QString &ACode) override;
    void ViewRecord(const QString &ACode) override;
    void PrepareNextRecord() override;

    // btn1: moves the product to a new code everywhere.
    void ChangeCode();
    // Side buttons.
    void ChooseClass();
    void ChooseLookup(TButtonEdit *box, int lookupKind);

    QToolButton *btn1;
    QLineEdit *edtSn, *edtName, *edtIMCode, *edtOutPrice, *edtPrice, *edtRemark;
    TButtonEdit *edtKG, *cbbCls, *cbbPinpai, *edtDW;
    QComboBox *cbbState;

    // While they live, the category dialog and the lookup list are replaced
    // by the given functions (tests).
    class ClassChooserScope : ScopedOverride<std::function<QString(Tdm &, QWidget *)>> {
    public:
        explicit ClassChooserScope(std::function<QString(Tdm &, QWidget *)> chooser);
    };
    class LookupChooserScope : ScopedOverride<std::function<QString(Tdm &, int kind, QWidget *)>> {
    public:
        explicit LookupChooserScope(std::function<QString(Tdm &, int kind, QWidget *)> chooser);
    };

private:
    // Fills the boxes from the current row of the list; false when there is none.
    bool fillFromRow();
    ProductRecord boxes() const;
    void setAutoCodePreview();
};
