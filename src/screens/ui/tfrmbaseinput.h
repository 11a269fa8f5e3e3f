#pragma once
// Editor base: a modal dialog with a fixed border and only a close box, the
// code box edtCode (labelled "编码") and the buttons btnAdd "新增(&A)"
// (disabled at first), btnSave "保存(&S)" and btnClose "关闭(&C)". Text boxes
// get the input method of the setting IME when the editor is shown.
//
// Layout: formLayout() (a grid) above the button row; concrete editors put
// their labels and boxes (edtCode included, with lblCode) into the grid.
#include "tfrmbase.h"

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// What an editor is opened for: a new record, a change, or only to look.
enum TOpType { otAdd, otEdit, otView };

class TfrmBaseInput : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TfrmBaseInput(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmBaseInput() override;

    Tdm &dm() const { return m_dm; }

    QLabel *lblCode;
    QLineEdit *edtCode;
    QPushButton *btnAdd;
    QPushButton *btnSave;
    QPushButton *btnClose;

    // Shows the editor modally (through ExecDialog).
    int ShowModal();

protected:
    QGridLayout *formLayout() const { return m_form; }
    QHBoxLayout *buttonRow() const { return m_buttons; }
    void showEvent(QShowEvent *event) override;

private:
    Tdm &m_dm;
    QGridLayout *m_form;
    QHBoxLayout *m_buttons;
};
