/*
 * Builds the shared frame of the record editors: a form grid, a rule and a right-aligned button
 * row, plus the code label and box that concrete editors place themselves. The size is fixed only
 * when the dialog is shown, after subclasses have filled the grid, and the input method is applied
 * at that moment so it reaches every text box they added.
 */
#include "tfrmbaseinput.h"

#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/formhelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBaseInput::TfrmBaseInput(Tdm &dm, QWidget *parent) : TfrmBase<QDialog>(parent), m_dm(dm)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(12);
    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(8);
    m_form->setVerticalSpacing(8);
    outer->addLayout(m_form);
    outer->addStretch();

    lblCode = new QLabel(QStringLiteral("编码"), this);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    // Created here but not placed: each concrete editor puts lblCode and edtCode into formLayout()
    // where it wants them.
    lblCode->setBuddy(edtCode);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    btnAdd = new QPushButton(QStringLiteral("新增(&A)"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnAdd, btnSave, btnClose}) {
        // Without auto default no button takes Enter for itself, so TfrmBase decides: a focused
        // button is clicked, elsewhere the focus moves on.
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
        m_buttons->addWidget(b);
    }
    outer->addLayout(m_buttons);
    btnAdd->setEnabled(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBaseInput::~TfrmBaseInput() = default;

int TfrmBaseInput::ShowModal()
{
    return ExecDialog(this);
}

void TfrmBaseInput::showEvent(QShowEvent *event)
{
    TfrmBase<QDialog>::showEvent(event);
    ApplyIME(this, GetIME(m_dm));
    // The size is fixed to the hint, never below the minimum, so the fixed-border dialog fits
    // whatever the subclass added to the grid.
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}
