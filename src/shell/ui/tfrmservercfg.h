#pragma once
// "服务器配置程序": the server connection settings of network mode (section
// Servercfg of SysSet.ini). 测试连接 tries the typed values before anything
// is saved; saved values take effect at the next start. The passwords stay
// in their password boxes: they are never shown in clear or put into a
// message.
#include "foundation/settings.h"
#include "shell/serverconnection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TfrmServerCfg : public QDialog {
    Q_OBJECT
public:
    // vars: the home (SysSet.ini) and the account set that 测试连接 opens.
    explicit TfrmServerCfg(const RuntimeVars &vars, QWidget *parent = nullptr);

    bool isLong() const;

private:
    void load();
    void linkChanged();
    void toggleMore();
    void save();
    void testConnection();
    ServerDialogValues collect() const;
    // Shows a refused check and focuses its box.
    // Puts the focus on the box a refusal is about (opening the longer
    // window when the box sits there).
    void focusBox(const QString &field);

    RuntimeVars m_vars;
    QRadioButton *btnLan, *btnWan;
    QLineEdit *edtIP, *edtWanUser, *edtWanPSW, *edtPort, *edtName, *edtPwd;
    QWidget *pnlLan, *pnlWan, *pnlMore;
    QPushButton *btnSave, *btnCancel, *btnMore, *btnTest;
};
