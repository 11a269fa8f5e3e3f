/*
 * Builds the product editor on the base info-input form. The constructor lays out a four-column
 * grid, wires the category and lookup side buttons to their choosers and keeps the pinyin box in
 * step with the name. AddRecord, EditRecord and ViewRecord run the base step, fill the boxes from
 * the list's current row where needed and show the dialog modally. CheckRecord validates the boxes
 * and puts 0 into empty prices before InsertRecord or UpdateRecord store a ProductRecord and write
 * the returned row into the data set. Two file-level function slots, set through the chooser
 * scopes, can replace the category dialog and the lookup list.
 */
#include "tfrmeditsp.h"
#include "foundation/ui/formhelpers.h"
#include "tfrmeditspclass.h"
#include "tfrmgroup.h"

#include "masterdata/lookuplists.h"
#include "masterdata/productclasses.h"
#include "masterdata/products.h"

#include "foundation/griddataset.h"
#include "foundation/helpers.h"
#include "foundation/money.h"
#include "foundation/pinyin.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Function-local static slot, empty until a ClassChooserScope sets it; ChooseClass uses it only
// when it holds a function.
std::function<QString(Tdm &, QWidget *)> &classChooser()
{
    static std::function<QString(Tdm &, QWidget *)> f;
    return f;
}

// Same kind of slot for the lookup lists; the int argument is the lookup kind passed by
// ChooseLookup.
std::function<QString(Tdm &, int, QWidget *)> &lookupChooser()
{
    static std::function<QString(Tdm &, int, QWidget *)> f;
    return f;
}

} // namespace

// Hands the chooser to ScopedOverride, which puts it into the static slot for as long as the scope
// object lives.
TfrmEditSp::ClassChooserScope::ClassChooserScope(std::function<QString(Tdm &, QWidget *)> chooser)
    : ScopedOverride(classChooser(), std::move(chooser))
{
}

TfrmEditSp::LookupChooserScope::LookupChooserScope(std::function<QString(Tdm &, int, QWidget *)> chooser)
    : ScopedOverride(lookupChooser(), std::move(chooser))
{
}

TfrmEditSp::TfrmEditSp(Tdm &dm, QWidget *parent) : TfrmBaseBaseInfoInput(dm, parent)
{
    setObjectName(QStringLiteral("TfrmEditSp"));
    setWindowTitle(QStringLiteral("货品资料"));
    QGridLayout *g = formLayout();
    lblCode->setText(QStringLiteral("货品编码"));

    // Helper for right-aligned labels whose shortcut focuses the given box.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Plain text boxes and button edits share the 190 px minimum width so both box columns line
    // up.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(190);
        return e;
    };
    auto buttonEdit = [this](const char *name) {
        auto *e = new TButtonEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(190);
        return e;
    };

    // Code box with the code-change button beside it.
    auto *codeRow = new QWidget(this);
    // Zero margins and 2 px spacing keep the code box and its button looking like one field in
    // grid cell (0, 1).
    auto *codeLay = new QHBoxLayout(codeRow);
    codeLay->setContentsMargins(0, 0, 0, 0);
    codeLay->setSpacing(2);
    // edtCode comes from the base form and is re-parented into the row widget so it can share the
    // cell with btn1.
    edtCode->setParent(codeRow);
    codeLay->addWidget(edtCode, 1);
    btn1 = new QToolButton(codeRow);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setText(QStringLiteral("..."));
    btn1->setToolTip(QStringLiteral("修改货品编码"));
    // Hidden until EditRecord shows it, so adding and viewing never offer a code change.
    btn1->setVisible(false);
    codeLay->addWidget(btn1);
    lblCode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    edtSn = edit("edtSn");
    edtName = edit("edtName");
    edtIMCode = edit("edtIMCode");
    edtIMCode->setReadOnly(true);
    edtIMCode->setStyleSheet(QStringLiteral("QLineEdit { background: #ececec; color: #444; }"));
    edtIMCode->setFocusPolicy(Qt::NoFocus);
    edtKG = buttonEdit("edtKG");
    cbbCls = buttonEdit("cbbCls");
    // The category can only be set through ChooseClass, which keeps the text in the id-and-name
    // form that boxes() parses.
    cbbCls->setReadOnly(true);
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    // Being editable lets fillFromRow show a stored state even if it matches neither item, because
    // setCurrentText on an editable combo box sets the edit text.
    cbbState->setEditable(true);
    cbbState->addItems({ProductStateInactive, ProductStateActive});
    cbbState->setCurrentText(ProductStateActive);
    cbbPinpai = buttonEdit("cbbPinpai");
    edtDW = buttonEdit("edtDW");
    edtOutPrice = edit("edtOutPrice");
    edtPrice = edit("edtPrice");
    // Digits and the point only (Backspace and Enter work as always).
    for (QLineEdit *e : {edtOutPrice, edtPrice}) {
        // The pattern allows digits and points only: no minus sign and no other characters can be
        // typed, though several points such as "1.2.3" still pass.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
        e->setAlignment(Qt::AlignRight);
    }
    edtRemark = edit("edtRemark");

    // r moves to the next row after each column-3 box: seven rows, 0 for code and barcode down to
    // 6 for the remark, which spans columns 1 to 3.
    int r = 0;
    g->addWidget(lblCode, r, 0);
    g->addWidget(codeRow, r, 1);
    g->addWidget(label(QStringLiteral("货品条码"), edtSn), r, 2);
    g->addWidget(edtSn, r++, 3);
    g->addWidget(label(QStringLiteral("货品名称"), edtName), r, 0);
    g->addWidget(edtName, r, 1);
    g->addWidget(label(QStringLiteral("拼音简码"), edtIMCode), r, 2);
    g->addWidget(edtIMCode, r++, 3);
    g->addWidget(label(QStringLiteral("商品规格"), edtKG), r, 0);
    g->addWidget(edtKG, r, 1);
    g->addWidget(label(QStringLiteral("所属类别"), cbbCls), r, 2);
    g->addWidget(cbbCls, r++, 3);
    g->addWidget(label(QStringLiteral("货品状态 "), cbbState), r, 0);
    g->addWidget(cbbState, r, 1);
    g->addWidget(label(QStringLiteral("货品品牌"), cbbPinpai), r, 2);
    g->addWidget(cbbPinpai, r++, 3);
    g->addWidget(label(QStringLiteral("计量单位"), edtDW), r, 0);
    g->addWidget(edtDW, r, 1);
    g->addWidget(label(QStringLiteral("预设出价"), edtOutPrice), r, 2);
    g->addWidget(edtOutPrice, r++, 3);
    g->addWidget(label(QStringLiteral("预设进价"), edtPrice), r, 0);
    g->addWidget(edtPrice, r++, 1);
    g->addWidget(label(QStringLiteral("备注"), edtRemark), r, 0);
    g->addWidget(edtRemark, r++, 1, 1, 3);
    // Only the box columns 1 and 3 grow with the dialog; column 2 holds the right-hand labels and
    // keeps at least 70 px.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(2, 70);

    // The category, prices and pinyin box get no length cap here; the prices are checked by
    // CheckProductPrices instead.
    LimitToColumns(QStringLiteral("ZlSpInfo"), {{edtCode, QStringLiteral("SpCode")},
                                                {edtSn, QStringLiteral("SpSn")},
                                                {edtName, QStringLiteral("SpName")},
                                                {edtKG, QStringLiteral("SpKg")},
                                                {cbbPinpai, QStringLiteral("SpPinPai")},
                                                {edtDW, QStringLiteral("SpDw")},
                                                {edtRemark, QStringLiteral("SpNote")},
                                                {cbbState, QStringLiteral("SpState")}});
    // The explicit chain skips the pinyin box, which takes no focus, and ends on Save then Close.
    setTabOrder(edtCode, edtSn);
    setTabOrder(edtSn, edtName);
    setTabOrder(edtName, edtKG);
    setTabOrder(edtKG, cbbCls);
    setTabOrder(cbbCls, cbbState);
    setTabOrder(cbbState, cbbPinpai);
    setTabOrder(cbbPinpai, edtDW);
    setTabOrder(edtDW, edtOutPrice);
    setTabOrder(edtOutPrice, edtPrice);
    setTabOrder(edtPrice, edtRemark);
    setTabOrder(edtRemark, btnSave);
    setTabOrder(btnSave, btnClose);

    connect(edtName, &QLineEdit::textChanged, this, [this](const QString &t) { edtIMCode->setText(GetPYCode(t)); });
    // The category opens the category dialog; the other three side buttons open the lookup list
    // for their own kind.
    connect(cbbCls, &TButtonEdit::buttonClicked, this, &TfrmEditSp::ChooseClass);
    connect(edtKG, &TButtonEdit::buttonClicked, this, [this] { ChooseLookup(edtKG, LookupSpecs); });
    connect(cbbPinpai, &TButtonEdit::buttonClicked, this, [this] { ChooseLookup(cbbPinpai, LookupBrands); });
    connect(edtDW, &TButtonEdit::buttonClicked, this, [this] { ChooseLookup(edtDW, LookupUnits); });
    connect(btn1, &QToolButton::clicked, this, &TfrmEditSp::ChangeCode);
}

TfrmEditSp::~TfrmEditSp() = default;

// --- modes ---------------------------------------------------------------------------

void TfrmEditSp::setAutoCodePreview()
{
    // With automatic product codes, the code box is disabled and shows the next code only as a
    // preview. Focus moves to the name because the code cannot be typed. Without automatic codes
    // nothing changes and the code box stays editable.
    if (!dm().vars().AutoSpCode)
        return;
    edtCode->setEnabled(false);
    edtCode->setText(dm().GetAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S")));
    edtName->setFocus();
}

void TfrmEditSp::AddRecord()
{
    // The base step runs first, and the state is then reset to active for each new product.
    TfrmBaseBaseInfoInput::AddRecord();
    cbbState->setCurrentText(ProductStateActive);
    // Focus goes to the code box first; the auto-code preview may then move it to the name.
    edtCode->setFocus();
    setAutoCodePreview();
    // ShowModal comes last so all setup is done before the dialog runs.
    ShowModal();
}

void TfrmEditSp::PrepareNextRecord()
{
    TfrmBaseBaseInfoInput::PrepareNextRecord();
    // The preview is taken again for the next record, asking GetAutoCode afresh each time.
    setAutoCodePreview();
}

bool TfrmEditSp::fillFromRow()
{
    TGridDataSet *ds = dataSet();
    const int row = currentRow();
    // Without a data set, with an empty list or with a row out of range, nothing is filled and the
    // callers return without showing the dialog.
    if (!ds || ds->isEmpty() || row < 0 || row >= ds->recordCount())
        return false;
    try {
        auto text = [&](const char *field) { return ds->text(row, QString::fromLatin1(field)).trimmed(); };
        edtCode->setText(text("SpCode"));
        edtSn->setText(text("SpSn"));
        edtName->setText(text("SpName"));
        // Set after the name, whose textChanged recomputes the pinyin box, so the stored code is
        // what stays shown.
        edtIMCode->setText(text("IMCode"));
        edtKG->setText(text("SpKg"));
        const QString cls = text("SpClass");
        // The list holds the category as a number; ProductClassText turns it into the box text,
        // and an empty value leaves the box blank. A non-numeric value becomes 0 through toInt.
        cbbCls->setText(cls.isEmpty() ? QString() : ProductClassText(dm(), cls.toInt()));
        cbbState->setCurrentText(text("SpState"));
        cbbPinpai->setText(text("SpPinPai"));
        edtDW->setText(text("SpDw"));
        // Prices are read as raw values and shown in plain number form through Money.
        edtOutPrice->setText(Money::fromVariant(ds->value(row, QStringLiteral("SpOutPrice"))).toPlainString());
        edtPrice->setText(Money::fromVariant(ds->value(row, QStringLiteral("SpPrice"))).toPlainString());
        edtRemark->setText(text("SpNote"));
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
    return true;
}

void TfrmEditSp::EditRecord(const QString &ACode)
{
    // The base step runs before the boxes are filled from the current row.
    TfrmBaseBaseInfoInput::EditRecord(ACode);
    if (!fillFromRow())
        return;
    // The name box shows its own pinyin code; keep the stored one on show.
    btn1->setVisible(true);
    edtName->setFocus();
    ShowModal();
}

void TfrmEditSp::ViewRecord(const QString &ACode)
{
    TfrmBaseBaseInfoInput::ViewRecord(ACode);
    if (!fillFromRow())
        return;
    ShowModal();
}

// --- checks and storing ------------------------------------------------------------------

bool TfrmEditSp::CheckRecord()
{
    // The checks stop at the first failure and move focus to the box at fault. An empty category
    // often means no categories were created yet, as the message says.
    if (edtCode->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("货品编码不能为空。"), CaptionWarning);
        edtCode->setFocus();
        return false;
    }
    if (edtName->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("货品名称不能为空。"), CaptionWarning);
        edtName->setFocus();
        return false;
    }
    if (cbbCls->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("该货品所属类别不能为空，请检查是否添加了货品分类信息。"), CaptionWarning);
        cbbCls->setFocus();
        return false;
    }
    if (cbbState->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("使用状态不能为空。"), CaptionWarning);
        cbbState->showPopup();
        return false;
    }
    // Empty prices become "0" in the boxes themselves, so boxes() and CheckProductPrices see a
    // number; the text stays changed even if a later check refuses the save.
    if (edtOutPrice->text().trimmed().isEmpty())
        edtOutPrice->setText(QStringLiteral("0"));
    if (edtPrice->text().trimmed().isEmpty())
        edtPrice->setText(QStringLiteral("0"));
    // An automatic code is issued afresh when the record is stored, so only a
    // typed code can collide (the previewed one may be taken meanwhile).
    if (FOpt == otAdd && !dm().vars().AutoSpCode && ProductCodeExists(dm(), edtCode->text().trimmed())) {
        ShowWarning(QStringLiteral("注：货品编号具有唯一性，不能重复。系统已存在了相同的货品资料编号，重新录入。"),
                    CaptionWarning);
        edtCode->setFocus();
        edtCode->selectAll();
        return false;
    }
    // Choosing the inactive state asks for confirmation on every save, whether adding or editing;
    // answering No keeps the form open.
    if (cbbState->currentText().trimmed() == ProductStateInactive
        && !AskYesNo(QStringLiteral("是否真的要停用该货品资料？停用后将不能在业务单据中使用本货品资料，继续吗？"),
                     CaptionQuestion))
        return false;
    return true;
}

ProductRecord TfrmEditSp::boxes() const
{
    ProductRecord rec;
    // Only the code is trimmed; the other texts are stored exactly as typed.
    rec.SpCode = edtCode->text().trimmed();
    rec.SpSn = edtSn->text();
    rec.SpName = edtName->text();
    rec.SpKg = edtKG->text();
    // The category id comes from the id part of the category text, or 0 when none can be read.
    rec.SpClass = ParseIdName(cbbCls->text()).id().value_or(0);
    rec.SpDw = edtDW->text();
    rec.SpPrice = edtPrice->text();
    rec.SpOutPrice = edtOutPrice->text();
    rec.SpNote = edtRemark->text();
    rec.SpState = cbbState->currentText();
    rec.SpPinPai = cbbPinpai->text();
    rec.IMCode = edtIMCode->text();
    return rec;
}

bool TfrmEditSp::InsertRecord()
{
    const ProductRecord rec = boxes();
    // Prices that are not numbers fail the save before anything is stored.
    CheckProductPrices(rec);
    QVariantMap stored;
    try {
        // InsertProduct returns the stored row as a map, with the code actually issued when codes
        // are automatic.
        stored = InsertProduct(dm(), rec, dm().vars().AutoSpCode);
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
    if (dataSet())
        dataSet()->appendRecord(stored);
    // The issued code replaces the preview, which may differ from it if the previewed code was
    // taken in the meantime.
    edtCode->setText(stored.value(QStringLiteral("SpCode")).toString());
    return true;
}

bool TfrmEditSp::UpdateRecord()
{
    const ProductRecord rec = boxes();
    CheckProductPrices(rec);
    QVariantMap stored;
    try {
        // UpdateProduct returns the row as stored, which then replaces the list row.
        stored = UpdateProduct(dm(), rec);
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
    // The row is replaced only when the form was opened on a valid row.
    if (dataSet() && currentRow() >= 0)
        dataSet()->setRecord(currentRow(), stored);
    return true;
}

// --- side buttons ----------------------------------------------------------------------------

void TfrmEditSp::ChooseClass()
{
    // A set chooser slot replaces the category dialog. A result that is empty, from a cancelled
    // dialog for instance, leaves the box unchanged.
    QString chosen;
    if (classChooser()) {
        chosen = classChooser()(dm(), this);
    } else {
        TfrmEditSpClass dlg(dm(), this);
        chosen = dlg.Execute();
    }
    if (!chosen.isEmpty())
        cbbCls->setText(chosen);
}

void TfrmEditSp::ChooseLookup(TButtonEdit *box, int lookupKind)
{
    QString chosen;
    // The lookup dialog's FClassName holds the pick after ShowME returns. A blank or
    // whitespace-only result leaves the box unchanged, and any other result is stored trimmed.
    if (lookupChooser()) {
        chosen = lookupChooser()(dm(), lookupKind, this);
    } else {
        TfrmGroup dlg(dm(), this);
        dlg.ShowME(lookupKind);
        chosen = dlg.FClassName;
    }
    if (!chosen.trimmed().isEmpty())
        box->setText(chosen.trimmed());
}

// --- code change ---------------------------------------------------------------------------------

void TfrmEditSp::ChangeCode()
{
    // The code change runs in order: prompt, refuse a blank or cancelled input, refuse an existing
    // code, ask for confirmation, rename in the database, then refresh the list.
    bool accepted = false;
    const QString newCode = Prompter::current().inputText(
        QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"), QString(), false, &accepted);
    if (!accepted || newCode.trimmed().isEmpty())
        return;
    try {
        // The uniqueness test uses the trimmed new code.
        if (ProductCodeExists(dm(), newCode.trimmed())) {
            ShowWarning(QStringLiteral("系统已存在该编码，请输入另一个。"), CaptionWarning);
            return;
        }
    } catch (const DbError &e) {
        ShowTip(QStringLiteral("错误：") + e.message(), CaptionTip);
        return;
    }
    if (!AskYesNo(QStringLiteral("将对所有与该资料相关的信息更新，如果使用的是网络版，请其它客户端停止软件的操作\r\n"
                                 "点击“是” 开始执行更新,点击”否“ 取消操作。"),
                  CaptionQuestion))
        return;
    try {
        // The old code is taken from the code box, which fillFromRow set from the current row.
        ChangeProductCode(dm(), edtCode->text(), newCode);
    } catch (const DbError &e) {
        ShowTip(QStringLiteral("错误：") + e.message(), CaptionTip);
        return;
    }
    edtCode->setText(newCode.trimmed());
    if (TGridDataSet *ds = dataSet()) {
        try {
            // The list reopens with its own command and parameters so it shows the new code. An
            // error here is shown, but the change itself has already been stored.
            ds->open(dm(), ds->commandText(), ds->commandParams());
        } catch (const DbError &e) {
            ShowTip(QStringLiteral("错误：") + e.message(), CaptionTip);
        }
    }
    ShowTip(QStringLiteral("编码更新成功。将关闭该窗口"), CaptionTip);
    // The dialog closes with accept after every successful change.
    accept();
}
