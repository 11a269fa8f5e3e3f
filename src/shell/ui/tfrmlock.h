#pragma once
// The lock screen "系统锁定": stays until the logged-in operator's password
// is typed, or until the user chooses to quit the program.
#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdm;

class TfrmLock : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLock(Tdm &dm, QWidget *parent = nullptr);

    bool unlocked() const { return m_unlocked; }
    bool quitChosen() const { return m_quit; }

    // Any attempt to close it other than by the two buttons.
    void reject() override;

private:
    void unlock();
    void quit();

    Tdm &m_dm;
    bool m_unlocked = false;
    bool m_quit = false;
    QLineEdit *edtPassWord;
    QPushButton *btnUnLock;
    QPushButton *btnExit;
};
