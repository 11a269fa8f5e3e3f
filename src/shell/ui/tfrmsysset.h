#pragma once
// "系统设置": the company details of the account set, the decimals of the
// display masks and the system parameters of SysSet.ini, one page each.
// 保存 saves only the page on display; a page is loaded again whenever the
// user turns to it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tdm;

class TfrmSysSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSysSet(Tdm &dm, QWidget *parent = nullptr);

    enum Page { PageCompany = 0, PageFloat = 1, PageSystem = 2 };
    QTabWidget *pages() const { return PageControl; }

    // Input methods offered by cbbIME: the desktop's input method
    // frameworks found on this computer.
    static QStringList InstalledInputMethods();

private:
    void buildCompanyPage(QWidget *page);
    void buildFloatPage(QWidget *page);
    void buildSystemPage(QWidget *page);
    void loadPage(int index);
    void loadPageOrThrow(int index);
    void loadCompany();
    void loadFloat();
    void loadSystem();
    void save();
    void saveCompany();
    void saveFloat();
    void saveSystem();
    void autoBackupToggled(bool on);
    void chooseAutoDir();
    void fillInputMethods();

    Tdm &m_dm;
    bool m_loaded = false;
    QTabWidget *PageControl;
    // company page
    QLineEdit *edtName, *edtAddr, *edtMan, *edtPhone, *edtFax, *edtEmail, *edtYB, *edtURL, *edtNote;
    // decimals page
    QComboBox *cbbPriceSet, *cbbCountSet, *cbbMoneySet;
    // system page
    QCheckBox *btnOutTip, *btnIfOut, *btnUpUser, *btnAutoBackup, *btnShowZero, *btnHiColor, *btnLowColor, *btnCosPrice,
        *btnOutPrice, *btnSpAutoCode, *btnCusAutoCode, *btnEmpAutoCode, *btnSavedPopPrint, *btnSaveAndSh, *btnMultiDB,
        *btnChangeTip, *btnAutoRefresh;
    // MultiDB as the file holds it (kept as it is in network mode, where the
    // chooser always shows).
    bool m_multiDB = false;
    QLineEdit *edtAutoDir;
    QPushButton *btnAutoDir;
    QComboBox *cbbFontSize;
    QComboBox *cbbIME;
    QPushButton *btnSave;
    QPushButton *btnClose;
};
