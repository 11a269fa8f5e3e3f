#pragma once
// The operator editor: adds an operator ("新增用户") or changes one
// ("修改用户").
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

class TfrmEditUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditUser(Tdm &dm, QWidget *parent = nullptr);

    // Shows the editor modally in add mode; true when an operator was added.
    bool AddRecord();
    // Shows it in edit mode for the code; false without opening when the
    // operator does not exist, or when nothing was saved.
    bool EditRecord(const QString &code);

    // The code in the editor, trimmed.
    QString code() const;
    bool addMode() const { return m_add; }
    // Whether the last save succeeded.
    bool saved() const { return m_saved; }

private:
    void save();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether text typed into the field is refused; shows the warning.
    bool refuseTyping(QObject *field, const QString &text);

    Tdm &m_dm;
    bool m_add = true;
    bool m_saved = false;
    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtPassWord;
    QLineEdit *edtPassWord2;
    QComboBox *cbbState;
    QComboBox *cbbWenTi;
    QLineEdit *edtDaan;
    QLineEdit *edtNote;
    QPushButton *btnSave;
    QPushButton *btnClose;
};
