#pragma once
// "修改当前操作员的密码提示问题": the logged-in operator changes his
// recovery question and answer.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

class TfrmModWenTi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModWenTi(Tdm &dm, QWidget *parent = nullptr);

private:
    void save();

    Tdm &m_dm;
    QLineEdit *edtUser;
    QLineEdit *edtPassWord;
    QLineEdit *edtOldWenTi;
    QLineEdit *edtOldDaan;
    QComboBox *cbbNewWenTi;
    QLineEdit *edtNewDaan;
    QPushButton *btnOK;
    QPushButton *btnClose;
};
