/*
 * Implements the partner editor over the code-named editor base. The constructor lays ten text
 * boxes in two label-and-box column pairs and adds the state combo and a read-only pinyin-code
 * box. It ties the boxes to ZlCustom columns and makes the pinyin box follow the name as it is
 * typed. The base's hooks are filled in here: automatic codes when the setting allows them,
 * loading a partner into the boxes, and the existence check, confirmation and move behind
 * ChangeCode. CheckRecord validates the boxes before InsertRecord or UpdateRecord store boxes()
 * and copy the stored row into the list.
 */
#include "tfrmeditcustom.h"
#include "foundation/ui/formhelpers.h"

#include "foundation/griddataset.h"
#include "foundation/pinyin.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// col picks a column pair: pair 0 uses grid columns 0 and 1, pair 1 uses 2 and 3. For example, row
// 3 with col 1 puts the label at (3,2) and the box at (3,3).
QLineEdit *addBox(QGridLayout *grid, int row, int col, const QString &label, const char *name)
{
    auto *lbl = new QLabel(label);
    auto *box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    lbl->setBuddy(box);
    grid->addWidget(lbl, row, col * 2);
    grid->addWidget(box, row, col * 2 + 1);
    return box;
}
} // namespace

TfrmEditCustom::TfrmEditCustom(Tdm &dm, QWidget *parent)
    : TfrmBaseCodeInput(dm, QStringLiteral("编码"), QStringLiteral("修改编码"), QStringLiteral("名称"), parent)
{
    setObjectName(QStringLiteral("frmEditCustom"));
    QGridLayout *g = formLayout();
    edtMan = addBox(g, 1, 0, QStringLiteral("联系人"), "edtMan");
    edtPhone = addBox(g, 1, 1, QStringLiteral("电话"), "edtPhone");
    edtAddr = addBox(g, 2, 0, QStringLiteral("联系地址"), "edtAddr");
    edtFax = addBox(g, 2, 1, QStringLiteral("传真"), "edtFax");
    edtEmail = addBox(g, 3, 0, QStringLiteral("电子邮箱"), "edtEmail");
    edtUrl = addBox(g, 3, 1, QStringLiteral("企业网址"), "edtUrl");
    edtBank = addBox(g, 4, 0, QStringLiteral("开户行"), "edtBank");
    edtAcc = addBox(g, 4, 1, QStringLiteral("帐号"), "edtAcc");
    edtTax = addBox(g, 5, 0, QStringLiteral("税号"), "edtTax");
    edtRemark = addBox(g, 5, 1, QStringLiteral("备注"), "edtRemark");

    auto *lblState = new QLabel(QStringLiteral("使用状态 "));
    cbbState = new QComboBox;
    cbbState->setObjectName(QStringLiteral("cbbState"));
    // The active state comes first, so index 0 is the default here and in resetNewRecord.
    cbbState->addItems({PartnerStateActive, PartnerStateInactive});
    cbbState->setCurrentIndex(0);
    lblState->setBuddy(cbbState);
    g->addWidget(lblState, 6, 0);
    g->addWidget(cbbState, 6, 1);
    // Pair 1 of row 6 places the pinyin box beside the state combo, which sits in columns 0 and 1.
    edtIMCode = addBox(g, 6, 1, QStringLiteral("拼音码"), "edtIMCode");
    // Read-only and unfocusable, so only the name's text changes and fill write to this box.
    edtIMCode->setReadOnly(true);
    edtIMCode->setFocusPolicy(Qt::NoFocus);
    g->setColumnMinimumWidth(1, 200);
    g->setColumnMinimumWidth(3, 200);

    LimitToColumns(QStringLiteral("ZlCustom"), {{edtCode, QStringLiteral("CusCode")},
                                                {edtName, QStringLiteral("CusName")},
                                                {edtMan, QStringLiteral("CusMan")},
                                                {edtPhone, QStringLiteral("CusPhone")},
                                                {edtAddr, QStringLiteral("CusAddr")},
                                                {edtFax, QStringLiteral("CusFax")},
                                                {edtEmail, QStringLiteral("CusEmail")},
                                                {edtUrl, QStringLiteral("CusUrl")},
                                                {edtBank, QStringLiteral("CusBank")},
                                                {edtAcc, QStringLiteral("CusAccNo")},
                                                {edtTax, QStringLiteral("CusTaxNo")},
                                                {edtRemark, QStringLiteral("CusNote")}});
    // The name comes straight after the code in tab order.
    setTabOrder(edtCode, edtName);
    // fill's setText on the name fires this too. The computed code is then overwritten by the
    // stored one.
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString &t) { edtIMCode->setText(GetPYCode(t)); });
}

bool TfrmEditCustom::autoCode() const
{
    // Read from the shared settings on each call, so AddRecord, PrepareNextRecord, CheckRecord and
    // InsertRecord all use the current value.
    return dm().vars().AutoCusCode;
}

QString TfrmEditCustom::nextAutoCode() const
{
    // The next code is drawn from ZlCustom's CusCode column, with "K" passed to GetAutoCode.
    return dm().GetAutoCode(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("K"));
}

void TfrmEditCustom::resetNewRecord()
{
    // Each new record starts in the first state, the active one.
    cbbState->setCurrentIndex(0);
}

bool TfrmEditCustom::fill(const QString &code)
{
    // loadRecord returns nothing for a closed or empty list or a failed load (after showing the
    // error). It also returns nothing when LoadPartner finds no partner.
    const std::optional<PartnerRecord> rec = loadRecord<PartnerRecord>([&] { return LoadPartner(dm(), code); });
    if (!rec)
        return false;
    edtCode->setText(rec->CusCode);
    edtName->setText(rec->CusName);
    edtMan->setText(rec->CusMan);
    edtPhone->setText(rec->CusPhone);
    edtAddr->setText(rec->CusAddr);
    edtFax->setText(rec->CusFax);
    edtEmail->setText(rec->CusEmail);
    edtUrl->setText(rec->CusUrl);
    edtBank->setText(rec->CusBank);
    edtAcc->setText(rec->CusAccNo);
    edtTax->setText(rec->CusTaxNo);
    edtRemark->setText(rec->CusNote);
    // findText gives -1 for a state not in the combo, which leaves it with no selection.
    // CheckRecord then refuses the blank state.
    cbbState->setCurrentIndex(cbbState->findText(rec->CusState));
    // The stored short code is shown as it stands.
    edtIMCode->setText(rec->IMCode);
    return true;
}

bool TfrmEditCustom::CheckRecord()
{
    if (edtCode->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("编码不能为空。"), CaptionWarning);
        edtCode->setFocus();
        return false;
    }
    if (edtName->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("名称不能为空。"), CaptionWarning);
        edtName->setFocus();
        return false;
    }
    if (cbbState->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("使用状态不能为空。"), CaptionWarning);
        // The combo's list is opened so that a state can be picked.
        cbbState->showPopup();
        return false;
    }
    // An automatic code is issued afresh when the record is stored, so only a
    // typed code can collide.
    if (FOpt == otAdd && !autoCode() && PartnerCodeExists(dm(), edtCode->text())) {
        ShowWarning(QStringLiteral("系统已存在相同的编码，重新录入。"), CaptionWarning);
        edtCode->setFocus();
        edtCode->selectAll();
        return false;
    }
    // Choosing the inactive state needs a Yes. A No keeps the dialog open without storing.
    if (cbbState->currentText() == PartnerStateInactive
        && !AskYesNo(QStringLiteral("是否要停用该信息？停用后在业务单据中将不能使用本信息，继续吗？"), CaptionQuestion))
        return false;
    return true;
}

PartnerRecord TfrmEditCustom::boxes() const
{
    PartnerRecord r;
    r.CusCode = edtCode->text().trimmed();
    r.CusName = edtName->text().trimmed();
    r.CusMan = edtMan->text().trimmed();
    r.CusPhone = edtPhone->text().trimmed();
    r.CusAddr = edtAddr->text().trimmed();
    r.CusFax = edtFax->text().trimmed();
    r.CusEmail = edtEmail->text().trimmed();
    r.CusUrl = edtUrl->text().trimmed();
    r.CusBank = edtBank->text().trimmed();
    r.CusAccNo = edtAcc->text().trimmed();
    r.CusTaxNo = edtTax->text().trimmed();
    r.CusNote = edtRemark->text().trimmed();
    r.CusState = cbbState->currentText().trimmed();
    // The short code is stored as it is shown, whether typed-name generated or loaded.
    r.IMCode = edtIMCode->text().trimmed();
    return r;
}

bool TfrmEditCustom::InsertRecord()
{
    try {
        // The autoCode flag goes to InsertPartner. The code it returns, not the box's text,
        // fetches the row appended to the list.
        const QString code = InsertPartner(dm(), boxes(), autoCode());
        if (dataSet())
            dataSet()->appendRecord(PartnerRowValues(dm(), code));
        return true;
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
}

bool TfrmEditCustom::UpdateRecord()
{
    try {
        UpdatePartner(dm(), boxes());
        if (dataSet() && currentRow() >= 0)
            dataSet()->setRecord(currentRow(), PartnerRowValues(dm(), edtCode->text()));
        return true;
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
}

bool TfrmEditCustom::codeExists(const QString &code) const
{
    // The same lookup that CheckRecord uses for new records.
    return PartnerCodeExists(dm(), code);
}

bool TfrmEditCustom::confirmCodeChange()
{
    // Yes starts the update of every related record. No cancels ChangeCode before anything
    // changes.
    return AskYesNo(QStringLiteral("将对所有与该资料相关的信息更新，如果使用的是网络版，请其它客户端停止软件的操作\r\n"
                                   "点击“是” 开始执行更新,点击”否“ 取消操作。"),
                    CaptionQuestion);
}

void TfrmEditCustom::changeCode(const QString &oldCode, const QString &newCode)
{
    ChangePartnerCode(dm(), oldCode, newCode);
}

QString TfrmEditCustom::codeChangedMessage() const
{
    // Matches ChangeCode, which closes the dialog right after this message.
    return QStringLiteral("编码更新成功，将关闭该窗口。");
}
