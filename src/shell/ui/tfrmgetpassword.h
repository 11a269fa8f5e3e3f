#pragma once
// Password recovery "找回密码": the operator's code, recovery question and
// answer; with the right answer the operator sets a new password (the old
// one is stored only as a hash and cannot be shown).
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

class TfrmGetPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetPassWord(Tdm &dm, QWidget *parent = nullptr);

private:
    void fillQuestion();
    void submit();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Tdm &m_dm;
    QLineEdit *edtUserCode;
    QComboBox *edtWen;
    QLineEdit *edtTi;
    QPushButton *btnOK;
    QPushButton *btnClose;
};
