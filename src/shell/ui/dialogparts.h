#pragma once
// Pieces the operator dialogs (password change, recovery question, password
// recovery, operator editor) are built from: the password boxes, the
// recovery-question choice, and the usual arrangement of a small dialog.
#include <QString>
#include <initializer_list>

class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;
class QWidget;

// Password boxes: the text hidden, at most the MaxPasswordLength characters
// the login takes.
void MakePasswordBoxes(std::initializer_list<QLineEdit *> boxes);
// The recovery-question choice: the usual questions, any other typed (not
// added to the list), at most 50 characters; it starts empty.
QComboBox *NewRecoveryQuestionBox(QWidget *parent, const QString &objectName);
// Lays the dialog out top to bottom: what stands above (may be none), the
// form, then the buttons at the right.
void LayOutDialog(QDialog *dialog, std::initializer_list<QWidget *> above, QFormLayout *form,
                  std::initializer_list<QWidget *> buttons);
