/*
 * Declares the dialog for changing the logged-in operator's own password. It holds the data module
 * by reference, so the module must outlive the dialog.
 */
#pragma once
// "修改当前用户密码": the logged-in operator changes his own password.
#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdm;

class TfrmModPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModPassWord(Tdm &dm, QWidget *parent = nullptr);

private:
    void save();

    Tdm &m_dm;
    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtOldPwd;
    QLineEdit *edtNewPwd;
    QLineEdit *edtNewPwd2;
    QPushButton *btnSave;
    QPushButton *btnClose;
};
