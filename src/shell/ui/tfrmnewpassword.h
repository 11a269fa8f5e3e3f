#pragma once
// Setting a new password after a successful password recovery: the new
// password twice.
#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdm;

class TfrmNewPassWord : public QDialog {
    Q_OBJECT
public:
    // The recovery entries are checked again when saving.
    TfrmNewPassWord(Tdm &dm, const QString &code, const QString &question, const QString &answer,
                    QWidget *parent = nullptr);

private:
    void save();

    Tdm &m_dm;
    QString m_code, m_question, m_answer;
    QLineEdit *edtNewPwd;
    QLineEdit *edtNewPwd2;
    QPushButton *btnSave;
    QPushButton *btnClose;
};
