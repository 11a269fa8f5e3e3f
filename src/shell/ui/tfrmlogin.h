#pragma once
// The login dialog "系统登陆": the operator is chosen by name, the code
// follows the name, and the password is checked against the stored hash.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(Tdm &dm, QWidget *parent = nullptr);

    // Whether the user logged in.
    bool CanLogin() const { return m_canLogin; }
    // The operator code the dialog holds (not shown).
    QString code() const;
    // The name shown.
    QString shownName() const;

private:
    void initUser();
    void reloadNames();
    void nameChosen(int index);
    void login();
    void getPassword();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Tdm &m_dm;
    bool m_canLogin = false;
    QComboBox *cbbName;
    QLineEdit *edtPassWord;
    QLineEdit *edtCode;
    QPushButton *btnLogin;
    QPushButton *btnClose;
    QLabel *lblGetPwd;
};
