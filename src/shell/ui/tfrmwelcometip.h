#pragma once
// The welcome tip "提示" shown the first time the main window appears, until
// the user ticks "以后不再提示这个窗口".
#include <QDialog>

class QCheckBox;

class TfrmWelcomeTip : public QDialog {
    Q_OBJECT
public:
    // Result codes: the user chose 操作手册 or 关闭(&C).
    enum Choice { ChoseClose = 1, ChoseHelp = 2 };

    explicit TfrmWelcomeTip(QWidget *parent = nullptr);
    bool dontShowAgain() const;

private:
    QCheckBox *chkNoTip;
};
