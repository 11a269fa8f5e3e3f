#pragma once
// "新建账套": name, password and description of a new account set, created
// as a copy of the demonstration set and added to the registry.
#include <QDialog>

class AccountSetRegistry;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmAddDB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddDB(AccountSetRegistry &registry, QWidget *parent = nullptr);

    // 确定(&Y): checks, creates and registers; closes unless a check failed.
    void Save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AccountSetRegistry &m_registry;
    QLineEdit *edtName;
    QLineEdit *edtPWD;
    QPlainTextEdit *mmNote;
};
