/*
 * Small helpers the dialogs share: password boxes, the recovery-question box, and a stacked layout
 * with a right-aligned button row.
 */
#include "dialogparts.h"

#include "shell/operators.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

void MakePasswordBoxes(std::initializer_list<QLineEdit *> boxes)
{
    for (QLineEdit *e : boxes) {
        e->setMaxLength(MaxPasswordLength);
        e->setEchoMode(QLineEdit::Password);
    }
}

QComboBox *NewRecoveryQuestionBox(QWidget *parent, const QString &objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setEditable(true);
    // The box is editable so any question can be typed. NoInsert keeps typed text out of the list,
    // and index -1 with empty text leaves nothing preselected.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(RecoveryQuestions());
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->lineEdit()->setMaxLength(50);
    return box;
}

void LayOutDialog(QDialog *dialog, std::initializer_list<QWidget *> above, QFormLayout *form,
                  std::initializer_list<QWidget *> buttons)
{
    // The stretch pushes the buttons to the right. Passing dialog to QVBoxLayout installs the
    // layout on it.
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    auto *layout = new QVBoxLayout(dialog);
    for (QWidget *w : above)
        layout->addWidget(w);
    layout->addLayout(form);
    layout->addLayout(row);
}
