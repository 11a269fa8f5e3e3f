/*
 * Builds the employee editor on the shared code-input form. The constructor places the extra boxes
 * in the base form's grid, caps four text boxes to their ZlEmployee column lengths, and keeps the
 * pinyin box in step with the name. The protected members override the base form's hooks for
 * numbering (autoCode, nextAutoCode), loading by code (fill) and the code change (codeExists,
 * changeCode, codeChangedMessage). CheckRecord guards InsertRecord and UpdateRecord. Both stores
 * first apply the default-handler checkbox, then write through the employee functions and copy the
 * stored row into the attached list's data set, if there is one.
 */
#include "tfrmeditemployee.h"
#include "foundation/ui/formhelpers.h"

#include "foundation/griddataset.h"
#include "foundation/pinyin.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Each grid row holds two label/box pairs: the label goes in column col*2 and the box in col*2+1,
// so col 1 puts the label in column 2 and the box in column 3. The buddy lets the label's shortcut
// focus the box, and returning the box lets the caller assign and place it in one statement.
template <class W>
W *place(QGridLayout *grid, int row, int col, const QString &label, W *box, const char *name)
{
    auto *lbl = new QLabel(label);
    box->setObjectName(QString::fromLatin1(name));
    lbl->setBuddy(box);
    grid->addWidget(lbl, row, col * 2);
    grid->addWidget(box, row, col * 2 + 1);
    return box;
}
} // namespace

TfrmEditEmployee::TfrmEditEmployee(Tdm &dm, QWidget *parent)
    : TfrmBaseCodeInput(dm, QStringLiteral("职员工号"), QStringLiteral("修改工号"), QStringLiteral("职员姓名"), parent)
{
    setObjectName(QStringLiteral("frmEditEmployee"));
    QGridLayout *g = formLayout();
    // The extra boxes start at grid row 1.
    cbbSex = place(g, 1, 0, QStringLiteral("职员性别 "), new QComboBox, "cbbSex");
    cbbSex->addItems({QStringLiteral("男性"), QStringLiteral("女性"), QStringLiteral("未知")});
    // Index 0 makes a new record default to the first sex choice.
    cbbSex->setCurrentIndex(0);
    edtPhone = place(g, 1, 1, QStringLiteral("联系电话"), new QLineEdit, "edtPhone");
    edtAddr = place(g, 2, 0, QStringLiteral("联系地址"), new QLineEdit, "edtAddr");
    dDate = place(g, 2, 1, QStringLiteral("入职日期"), new QDateEdit, "dDate");
    dDate->setCalendarPopup(true);
    dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dDate->setDate(QDate::currentDate());
    cbbState = place(g, 3, 0, QStringLiteral("职员状态"), new QComboBox, "cbbState");
    cbbState->addItems({EmployeeStateActive, EmployeeStateLeft});
    cbbState->setCurrentIndex(0);
    edtIMCode = place(g, 3, 1, QStringLiteral("拼音简码"), new QLineEdit, "edtIMCode");
    // The box is filled only from the name (see the textChanged connection) or from the stored
    // record, so it is read-only and skipped by Tab.
    edtIMCode->setReadOnly(true);
    edtIMCode->setFocusPolicy(Qt::NoFocus);
    mmNote = new QPlainTextEdit;
    mmNote->setObjectName(QStringLiteral("mmNote"));
    mmNote->setFixedHeight(60);
    auto *lblNote = new QLabel(QStringLiteral("备注说明"));
    lblNote->setBuddy(mmNote);
    // The note box is 60 px high, so its label is top-aligned to line up with the box's first
    // line.
    g->addWidget(lblNote, 4, 0, Qt::AlignTop);
    // Spans one row and three columns (1 to 3), taking the width of both pairs.
    g->addWidget(mmNote, 4, 1, 1, 3);
    btnDefault = new QCheckBox(QStringLiteral("设为默认经手人"));
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    g->addWidget(btnDefault, 5, 1, 1, 3);
    // Columns 1 and 3 are the box columns from place(); the label columns keep their natural
    // width.
    g->setColumnMinimumWidth(1, 180);
    g->setColumnMinimumWidth(3, 180);

    // Only code, name, phone and address get a length cap; the combo boxes, date, note and pinyin
    // box are not limited here.
    LimitToColumns(QStringLiteral("ZlEmployee"), {{edtCode, QStringLiteral("EmpCode")},
                                                  {edtName, QStringLiteral("EmpName")},
                                                  {edtPhone, QStringLiteral("EmpPhone")},
                                                  {edtAddr, QStringLiteral("EmpAddr")}});
    setTabOrder(edtCode, edtName);
    // Any change to the name, typed or set by fill, recomputes the pinyin code.
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString &t) { edtIMCode->setText(GetPYCode(t)); });
}

bool TfrmEditEmployee::autoCode() const
{
    return dm().vars().AutoEmpCode;
}

QString TfrmEditEmployee::nextAutoCode() const
{
    return dm().GetAutoCode(QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), QStringLiteral("E"));
}

bool TfrmEditEmployee::fill(const QString &code)
{
    // An empty optional from loadRecord makes fill return false, and no box has been touched yet.
    const std::optional<EmployeeRecord> rec = loadRecord<EmployeeRecord>([&] { return LoadEmployee(dm(), code); });
    if (!rec)
        return false;
    edtCode->setText(rec->EmpCode);
    // Setting the name fires textChanged and recomputes the pinyin box; the stored IMCode set
    // further down overwrites that value, so the order of these two lines matters.
    edtName->setText(rec->EmpName);
    // A stored sex not in the list gives findText -1, which leaves the combo box blank;
    // CheckRecord then refuses to save until a sex is chosen.
    cbbSex->setCurrentIndex(cbbSex->findText(rec->EmpSex));
    edtPhone->setText(rec->EmpPhone);
    edtAddr->setText(rec->EmpAddr);
    // An invalid stored date keeps whatever date the box already shows, either today from the
    // constructor or the previous record's date.
    if (rec->EmpInDate.isValid())
        dDate->setDate(rec->EmpInDate);
    cbbState->setCurrentIndex(cbbState->findText(rec->EmpState));
    mmNote->setPlainText(rec->EmpNote);
    edtIMCode->setText(rec->IMCode);
    // The box is checked only when the name is not empty and equals the trimmed default handler
    // exactly; an empty name never matches.
    btnDefault->setChecked(!rec->EmpName.isEmpty() && dm().vars().DefaultEmp.trimmed() == rec->EmpName);
    return true;
}

bool TfrmEditEmployee::CheckRecord()
{
    // The checks run in this order and stop at the first failure, moving focus to the box at fault
    // (or opening the combo list) so the user lands on it.
    if (edtCode->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("工号不能为空。"), CaptionWarning);
        edtCode->setFocus();
        return false;
    }
    if (edtName->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("姓名不能为空。"), CaptionWarning);
        edtName->setFocus();
        return false;
    }
    if (cbbSex->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择性别。"), CaptionWarning);
        cbbSex->showPopup();
        return false;
    }
    if (cbbState->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择职员状态。"), CaptionWarning);
        cbbState->showPopup();
        return false;
    }
    // An automatic code is issued afresh when the record is stored.
    if (FOpt == otAdd && !autoCode() && EmployeeCodeExists(dm(), edtCode->text())) {
        ShowWarning(QStringLiteral("系统已存在相同的工号。"), CaptionWarning);
        edtCode->setFocus();
        edtCode->selectAll();
        return false;
    }
    return true;
}

EmployeeRecord TfrmEditEmployee::boxes() const
{
    // Every text is trimmed before storing. The date is taken as shown, since the box always holds
    // a date.
    EmployeeRecord r;
    r.EmpCode = edtCode->text().trimmed();
    r.EmpName = edtName->text().trimmed();
    r.EmpSex = cbbSex->currentText().trimmed();
    r.EmpPhone = edtPhone->text().trimmed();
    r.EmpAddr = edtAddr->text().trimmed();
    r.EmpInDate = dDate->date();
    r.EmpState = cbbState->currentText().trimmed();
    r.EmpNote = mmNote->toPlainText().trimmed();
    r.IMCode = edtIMCode->text().trimmed();
    return r;
}

void TfrmEditEmployee::applyDefault()
{
    // Checking the box makes this employee the default handler at once;
    // unchecking it never clears the setting.
    if (!btnDefault->isChecked())
        return;
    // The name is passed as typed, without the trimming that boxes() applies.
    SetDefaultEmp(dm(), edtName->text());
    // The box is cleared after use, so a later save of the same form does not set the default
    // again.
    btnDefault->setChecked(false);
}

bool TfrmEditEmployee::InsertRecord()
{
    // The default handler is set before the store runs.
    applyDefault();
    try {
        // InsertEmployee returns the code it actually stored, which with automatic codes is issued
        // at this point. That code, not the box text, is used to fetch the row values for the
        // list.
        const QString code = InsertEmployee(dm(), boxes(), autoCode());
        if (dataSet())
            dataSet()->appendRecord(EmployeeRowValues(dm(), code));
        return true;
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
}

bool TfrmEditEmployee::UpdateRecord()
{
    applyDefault();
    try {
        UpdateEmployee(dm(), boxes());
        // The list row is replaced only when the form was opened on a valid row (currentRow() >=
        // 0).
        if (dataSet() && currentRow() >= 0)
            dataSet()->setRecord(currentRow(), EmployeeRowValues(dm(), edtCode->text()));
        return true;
    } catch (const DbError &e) {
        ShowStoreFailure(e.message());
        return false;
    }
}

bool TfrmEditEmployee::codeExists(const QString &code) const
{
    return EmployeeCodeExists(dm(), code);
}

void TfrmEditEmployee::changeCode(const QString &oldCode, const QString &newCode)
{
    // Moves the employee from oldCode to newCode in the database through ChangeEmployeeCode.
    ChangeEmployeeCode(dm(), oldCode, newCode);
}

QString TfrmEditEmployee::codeChangedMessage() const
{
    // The message tells the user the window will close after the change.
    return QStringLiteral("更新成功。将关闭该窗口。");
}
