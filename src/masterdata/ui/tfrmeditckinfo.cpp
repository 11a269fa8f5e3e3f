/*
 * Implements the warehouse editor on the base input form. The constructor lays out labelled boxes
 * in a two-column grid, ties each box to its ZlCKInfo column, and wires the keeper and contact
 * buttons to the employee picker. Editing and viewing load a warehouse by its ID through fill,
 * which keeps that ID in m_id for the name check and the update. CheckRecord validates the boxes.
 * InsertRecord and UpdateRecord first apply the default-warehouse tick, then store boxes() and
 * copy the stored row into the list's result set.
 */
#include "tfrmeditckinfo.h"
#include "foundation/ui/formhelpers.h"
#include "pickers.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Puts the label in column 0 and the box in column 1 of row. The box is returned as its own type,
// so callers keep a TButtonEdit pointer for the picker wiring.
template <class W>
W *place(QGridLayout *grid, int row, const QString &label, W *box, const char *name)
{
    auto *lbl = new QLabel(label);
    box->setObjectName(QString::fromLatin1(name));
    lbl->setBuddy(box);
    grid->addWidget(lbl, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}
} // namespace

TfrmEditCKInfo::TfrmEditCKInfo(Tdm &dm, QWidget *parent) : TfrmBaseBaseInfoInput(dm, parent)
{
    setObjectName(QStringLiteral("frmEditCKInfo"));
    setWindowTitle(QStringLiteral("仓库信息编辑"));
    QGridLayout *g = formLayout();
    // The base code box serves as the warehouse name.
    lblCode->setText(QStringLiteral("仓库名称"));
    g->addWidget(lblCode, 0, 0);
    g->addWidget(edtCode, 0, 1);
    edtCKMan = place(g, 1, QStringLiteral("仓 管 员"), new TButtonEdit, "edtCKMan");
    edtLinkman = place(g, 2, QStringLiteral("联 系 人"), new TButtonEdit, "edtLinkman");
    edtPhone = place(g, 3, QStringLiteral("联系电话"), new QLineEdit, "edtPhone");
    edtAddr = place(g, 4, QStringLiteral("所在位置"), new QLineEdit, "edtAddr");
    edtNote = place(g, 5, QStringLiteral("备注"), new QLineEdit, "edtNote");
    btnDefault = new QCheckBox(QStringLiteral("设为默认仓库"));
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    g->addWidget(btnDefault, 6, 1);
    g->setColumnMinimumWidth(1, 260);
    LimitToColumns(QStringLiteral("ZlCKInfo"), {{edtCode, QStringLiteral("CKName")},
                                                {edtCKMan, QStringLiteral("CKMan")},
                                                {edtLinkman, QStringLiteral("CKLinkMan")},
                                                {edtPhone, QStringLiteral("CKPhone")},
                                                {edtAddr, QStringLiteral("CKAddr")},
                                                {edtNote, QStringLiteral("CKNote")}});
    // Each lambda passes its own box, so one handler serves both pickers.
    connect(edtCKMan, &TButtonEdit::buttonClicked, this, [this] { pickEmployee(edtCKMan); });
    connect(edtLinkman, &TButtonEdit::buttonClicked, this, [this] { pickEmployee(edtLinkman); });
}

void TfrmEditCKInfo::pickEmployee(TButtonEdit *box)
{
    // Nothing chosen empties the box.
    box->setText(PickEmployee(dm(), this));
}

void TfrmEditCKInfo::AddRecord()
{
    TfrmBaseBaseInfoInput::AddRecord();
    // m_id 0 marks a new warehouse. boxes() carries it, and the real ID comes back from
    // InsertWarehouse.
    m_id = 0;
    edtCKMan->clear();
    edtLinkman->clear();
    edtCode->setFocus();
    ShowModal();
}

bool TfrmEditCKInfo::fill(const QString &id)
{
    // A closed or empty list means there is nothing to show. An editor without a list still loads.
    if (dataSet() && (!dataSet()->isOpen() || dataSet()->isEmpty()))
        return false;
    std::optional<WarehouseRecord> rec;
    try {
        // ACode is the ID as text. Text that is not a number becomes 0 through toInt.
        rec = LoadWarehouse(dm(), id.toInt());
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return false;
    }
    if (!rec)
        return false;
    m_id = rec->ID;
    edtCode->setText(rec->CKName);
    edtCKMan->setText(rec->CKMan);
    edtLinkman->setText(rec->CKLinkMan);
    edtPhone->setText(rec->CKPhone);
    edtAddr->setText(rec->CKAddr);
    edtNote->setText(rec->CKNote);
    // Ticked only when the name is non-blank and equals the trimmed default, e.g. a default of
    // "Main " and a name of "Main" ticks it.
    btnDefault->setChecked(!rec->CKName.isEmpty() && dm().vars().DefaultCK.trimmed() == rec->CKName);
    return true;
}

void TfrmEditCKInfo::EditRecord(const QString &ACode)
{
    TfrmBaseBaseInfoInput::EditRecord(ACode);
    if (!fill(ACode))
        return;
    // A warehouse's name can be changed.
    edtCode->setEnabled(true);
    edtCode->setFocus();
    ShowModal();
}

void TfrmEditCKInfo::ViewRecord(const QString &ACode)
{
    TfrmBaseBaseInfoInput::ViewRecord(ACode);
    if (!fill(ACode))
        return;
    ShowModal();
}

bool TfrmEditCKInfo::CheckRecord()
{
    // The required boxes are checked in order: name, keeper, contact. Only the first blank one is
    // reported and focused.
    if (edtCode->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("仓库名称不能为空。"), CaptionWarning);
        edtCode->setFocus();
        return false;
    }
    if (edtCKMan->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("仓库管理员不能为空。"), CaptionWarning);
        edtCKMan->setFocus();
        return false;
    }
    if (edtLinkman->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("联系人不能为空。"), CaptionWarning);
        edtLinkman->setFocus();
        return false;
    }
    // Warehouses are known by name (the default warehouse, the bills' copies
    // of it), so no two may share one: a new warehouse, and a renamed one.
    if ((FOpt == otAdd || FOpt == otEdit) && WarehouseNameExists(dm(), edtCode->text(), FOpt == otEdit ? m_id : 0)) {
        ShowWarning(QStringLiteral("系统已存在相同的仓库名称，请重新录入一个。"), CaptionWarning);
        edtCode->setFocus();
        edtCode->selectAll();
        return false;
    }
    return true;
}

WarehouseRecord TfrmEditCKInfo::boxes() const
{
    WarehouseRecord r;
    r.ID = m_id;
    // Every text field is stored trimmed.
    r.CKName = edtCode->text().trimmed();
    r.CKMan = edtCKMan->text().trimmed();
    r.CKLinkMan = edtLinkman->text().trimmed();
    r.CKPhone = edtPhone->text().trimmed();
    r.CKAddr = edtAddr->text().trimmed();
    r.CKNote = edtNote->text().trimmed();
    return r;
}

void TfrmEditCKInfo::applyDefault()
{
    if (!btnDefault->isChecked())
        return;
    // Runs before the insert or update, outside its try, using the name as typed.
    SetDefaultCK(dm(), edtCode->text());
    // The tick is cleared once applied, so it is not applied twice.
    btnDefault->setChecked(false);
}

bool TfrmEditCKInfo::InsertRecord()
{
    applyDefault();
    try {
        // InsertWarehouse returns the new ID, which then fetches the row to add to the list.
        const int id = InsertWarehouse(dm(), boxes());
        if (dataSet())
            dataSet()->appendRecord(WarehouseRowValues(dm(), id));
        return true;
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
}

bool TfrmEditCKInfo::UpdateRecord()
{
    applyDefault();
    try {
        UpdateWarehouse(dm(), boxes());
        // The list row is refreshed only when there is a current row, from values read back by
        // m_id.
        if (dataSet() && currentRow() >= 0)
            dataSet()->setRecord(currentRow(), WarehouseRowValues(dm(), m_id));
        return true;
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
}
