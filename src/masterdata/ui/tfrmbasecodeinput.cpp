/*
 * Implements the editor base for records named by a changeable code. The constructor puts the code
 * box, its hidden "..." button and the name box on the first row of the form grid. AddRecord,
 * EditRecord and ViewRecord each run the base mode setup first, then let the concrete editor reset
 * or fill the boxes, and only then show the dialog modally. ChangeCode checks a typed code through
 * the concrete hooks, moves the record, reopens the list with its own statement and closes the
 * dialog.
 */
#include "tfrmbasecodeinput.h"

#include "foundation/griddataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmBaseCodeInput::TfrmBaseCodeInput(Tdm &dm, const QString &codeCaption, const QString &changeHint,
                                     const QString &nameCaption, QWidget *parent)
    : TfrmBaseBaseInfoInput(dm, parent)
{
    QGridLayout *g = formLayout();
    lblCode->setText(codeCaption);
    btn1 = new QPushButton(QStringLiteral("..."));
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFixedWidth(28);
    btn1->setToolTip(changeHint);
    // Only EditRecord makes btn1 visible, so the code can be changed only for a record being
    // edited, never while adding or viewing.
    btn1->setVisible(false);
    auto *codeRow = new QHBoxLayout;
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->addWidget(edtCode);
    codeRow->addWidget(btn1);
    g->addWidget(lblCode, 0, 0);
    g->addLayout(codeRow, 0, 1);
    auto *lblName = new QLabel(nameCaption);
    edtName = new QLineEdit;
    edtName->setObjectName(QStringLiteral("edtName"));
    lblName->setBuddy(edtName);
    g->addWidget(lblName, 0, 2);
    g->addWidget(edtName, 0, 3);
    connect(btn1, &QPushButton::clicked, this, &TfrmBaseCodeInput::ChangeCode);
}

bool TfrmBaseCodeInput::listHasRecords() const
{
    // Used by loadRecord, and only when the editor has a list.
    return dataSet()->isOpen() && !dataSet()->isEmpty();
}

void TfrmBaseCodeInput::showAutoCode()
{
    // Without automatic codes the code box stays as AddRecord left it: enabled and focused for
    // typing.
    if (!autoCode())
        return;
    // The box is disabled before the fetch. If the fetch fails, the error is shown, the box stays
    // disabled, and focus still moves to the name box.
    edtCode->setEnabled(false);
    try {
        edtCode->setText(nextAutoCode());
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
    edtName->setFocus();
}

void TfrmBaseCodeInput::AddRecord()
{
    TfrmBaseBaseInfoInput::AddRecord();
    // Runs after the base AddRecord, so the concrete editor's starting values are not overwritten.
    resetNewRecord();
    // Enabled again because showAutoCode disables the box whenever codes are automatic.
    edtCode->setEnabled(true);
    edtCode->setFocus();
    showAutoCode();
    ShowModal();
}

void TfrmBaseCodeInput::PrepareNextRecord()
{
    TfrmBaseBaseInfoInput::PrepareNextRecord();
    // Each following record added in the same dialog fetches its own new automatic code.
    showAutoCode();
}

void TfrmBaseCodeInput::EditRecord(const QString &ACode)
{
    TfrmBaseBaseInfoInput::EditRecord(ACode);
    // When fill finds nothing, the list is closed or empty, or loading fails, the dialog is not
    // shown at all.
    if (!fill(ACode))
        return;
    btn1->setVisible(true);
    edtName->setFocus();
    ShowModal();
}

void TfrmBaseCodeInput::ViewRecord(const QString &ACode)
{
    TfrmBaseBaseInfoInput::ViewRecord(ACode);
    if (!fill(ACode))
        return;
    ShowModal();
}

void TfrmBaseCodeInput::ChangeCode()
{
    bool ok = false;
    const QString typed =
        Prompter::current().inputText(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"), QString(), false, &ok);
    // A cancelled prompt, or blank input, ends silently.
    if (!ok || typed.trimmed().isEmpty())
        return;
    const QString newCode = typed.trimmed();
    try {
        if (codeExists(newCode)) {
            ShowWarning(QStringLiteral("系统已存在该编码，请输入另一个。"), CaptionWarning);
            return;
        }
        if (!confirmCodeChange())
            return;
        // The old code is taken from the code box as it stands.
        changeCode(edtCode->text(), newCode);
        edtCode->setText(newCode);
        // The list is reopened with its own statement and parameters, so the moved record shows
        // its new code. A closed result set is left closed.
        if (dataSet() && dataSet()->isOpen())
            dataSet()->open(dm(), dataSet()->commandText(), dataSet()->commandParams());
    } catch (const DbError &e) {
        // A database error from the existence check, the move or the reopen shows a tip and keeps
        // the dialog open.
        ShowTip(QStringLiteral("错误：") + e.message(), CaptionTip);
        return;
    }
    ShowTip(codeChangedMessage(), CaptionTip);
    // The dialog closes only after a successful change.
    accept();
}
