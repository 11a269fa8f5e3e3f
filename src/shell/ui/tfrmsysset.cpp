/*
 * Three-tab settings dialog: company details through the data module, and decimal places and
 * system parameters through its vars. Each tab is loaded when it becomes current, through
 * currentChanged and loadPage, so switching back to a tab reloads it and replaces unsaved edits
 * there. The save button saves only the tab on screen. m_loaded separates the first load, whose
 * errors propagate out of the constructor, from later loads, whose errors are shown. The tab order
 * must match PageCompany, PageFloat and PageSystem, which loadPageOrThrow and save use as indexes.
 */
#include "tfrmsysset.h"
#include "entermovesfocus.h"

#include "accountsets/accountsetmaintenance.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/showoutcome.h"
#include "shell/systemsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A combo box that refills its list each time it opens.
class TImeComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Run just before the list opens; left empty, the box opens as a plain combo box.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Items run from 0 to MaxDecimals, so an item's index equals its digit count. loadFloat and
// saveFloat depend on that: index 2 is the item "2".
QComboBox *decimalsBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i <= MaxDecimals; ++i)
        c->addItem(QString::number(i));
    return c;
}
} // namespace

// The pages have no parent until addTab reparents them to the tab widget. currentChanged is
// connected only after the tabs exist, so the first load is the explicit loadPage call below. It
// runs before m_loaded is set, so a DbError leaves the constructor.
TfrmSysSet::TfrmSysSet(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmSysSet"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *company = new QWidget;
    company->setObjectName(QStringLiteral("tsCompany"));
    auto *floats = new QWidget;
    floats->setObjectName(QStringLiteral("tsFloat"));
    auto *system = new QWidget;
    system->setObjectName(QStringLiteral("tsSystem"));
    buildCompanyPage(company);
    buildFloatPage(floats);
    buildSystemPage(system);
    PageControl->addTab(company, QStringLiteral("企业信息设置"));
    PageControl->addTab(floats, QStringLiteral("小数点设置"));
    PageControl->addTab(system, QStringLiteral("系统参数"));

    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    EnterMovesFocus::install(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSysSet::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl, &QTabWidget::currentChanged, this, &TfrmSysSet::loadPage);

    resize(560, 460);
    loadPage(PageCompany);
    edtName->setFocus();
}

void TfrmSysSet::buildCompanyPage(QWidget *page)
{
    edtName = lineEdit(page, "edtName");
    edtAddr = lineEdit(page, "edtAddr");
    edtMan = lineEdit(page, "edtMan");
    edtPhone = lineEdit(page, "edtPhone");
    edtFax = lineEdit(page, "edtFax");
    edtEmail = lineEdit(page, "edtEmail");
    edtYB = lineEdit(page, "edtYB");
    edtURL = lineEdit(page, "edtURL");
    edtNote = lineEdit(page, "edtNote");
    // The columns hold at most 255 characters.
    for (QLineEdit *e : {edtName, edtAddr, edtMan, edtPhone, edtFax, edtEmail, edtYB, edtURL, edtNote})
        e->setMaxLength(255);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("企业名称"), edtName);
    form->addRow(QStringLiteral("联系地址"), edtAddr);
    form->addRow(QStringLiteral("联系人"), edtMan);
    form->addRow(QStringLiteral("联系电话"), edtPhone);
    form->addRow(QStringLiteral("传真"), edtFax);
    form->addRow(QStringLiteral("电子邮箱"), edtEmail);
    form->addRow(QStringLiteral("邮政编码"), edtYB);
    form->addRow(QStringLiteral("企业网址"), edtURL);
    form->addRow(QStringLiteral("企业描述"), edtNote);
}

void TfrmSysSet::buildFloatPage(QWidget *page)
{
    cbbPriceSet = decimalsBox(page, "cbbPriceSet");
    cbbCountSet = decimalsBox(page, "cbbCountSet");
    cbbMoneySet = decimalsBox(page, "cbbMoneySet");
    // The form has no parent; it becomes the page's through the page layout.
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("单价小数位数"), cbbPriceSet);
    form->addRow(QStringLiteral("数量小数位数"), cbbCountSet);
    form->addRow(QStringLiteral("金额小数位数"), cbbMoneySet);
    auto *note = new QLabel(QStringLiteral("提示：建议在系统正式开帐前设置好小数位数，使用过程中设置小数点\n"
                                           "位数会影响已录入单据的小数点位数。"),
                            page);
    note->setObjectName(QStringLiteral("lblFloatNote"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch();
}

void TfrmSysSet::buildSystemPage(QWidget *page)
{
    btnOutTip = checkBox(page, "btnOutTip", QStringLiteral("退出系统时不显示提示信息框"));
    btnIfOut = checkBox(page, "btnIfOut", QStringLiteral("当出库数量大于库存数量时给出信息提示"));
    btnUpUser = checkBox(page, "btnUpUser", QStringLiteral("记住上次登陆的用户名"));
    btnAutoBackup = checkBox(page, "btnAutoBackup", QStringLiteral("退出系统时自动备份当前账套"));
    edtAutoDir = lineEdit(page, "edtAutoDir");
    edtAutoDir->setReadOnly(true);
    btnAutoDir = new QPushButton(QStringLiteral("..."), page);
    btnAutoDir->setObjectName(QStringLiteral("btnAutoDir"));
    btnAutoDir->setFixedWidth(32);
    btnShowZero = checkBox(page, "btnShowZero", QStringLiteral("不显示库存数量为0的货品记录"));
    // Kept in the file as they are, but not offered.
    btnHiColor = checkBox(page, "btnHiColor", QStringLiteral("当库存数量大于库存上限时以蓝色字体显示"));
    btnLowColor = checkBox(page, "btnLowColor", QStringLiteral("当库存数量小于库存下限时以绿色字体显示"));
    // Still loaded and saved, so their stored values are written back unchanged.
    btnHiColor->setVisible(false);
    btnLowColor->setVisible(false);
    cbbFontSize = new QComboBox(page);
    cbbFontSize->setObjectName(QStringLiteral("cbbFontSize"));
    // The box is editable, so any size can be typed. NoInsert keeps typed text out of the list,
    // and saveSystem converts the text with FontSizeFromText.
    cbbFontSize->setEditable(true);
    for (int i = MinGridFontSize; i <= MaxGridFontSize; ++i)
        cbbFontSize->addItem(QString::number(i));
    cbbFontSize->setInsertPolicy(QComboBox::NoInsert);
    btnCosPrice = checkBox(page, "btnCosPrice", QStringLiteral("入库时使用成本均价作为参考价"));
    btnOutPrice = checkBox(page, "btnOutPrice", QStringLiteral("出库时使用成本均价作为参考价"));
    btnSpAutoCode = checkBox(page, "btnSpAutoCode", QStringLiteral("商品资料自动编码"));
    btnCusAutoCode = checkBox(page, "btnCusAutoCode", QStringLiteral("客户供应商自动编码"));
    btnEmpAutoCode = checkBox(page, "btnEmpAutoCode", QStringLiteral("职员档案自动编码"));
    btnSavedPopPrint = checkBox(page, "btnSavedPopPrint", QStringLiteral("单据保存成功后弹出打印窗口"));
    btnSaveAndSh = checkBox(page, "btnSaveAndSh", QStringLiteral("单据保存成功后自动执行审核过程"));
    btnChangeTip = checkBox(page, "btnChangeTip", QStringLiteral("其他工作站更改数据时提示"));
    btnAutoRefresh = checkBox(page, "btnAutoRefresh", QStringLiteral("不在编辑时自动刷新"));
    btnAutoRefresh->setToolTip(QStringLiteral("其他工作站更改数据后，未在编辑的列表、库存表和报表自动重新读取"));
    // Automatic refresh is offered only while change notices are on. loadSystem also sets this
    // state directly, because setChecked emits nothing when the state does not change.
    connect(btnChangeTip, &QCheckBox::toggled, btnAutoRefresh, &QWidget::setEnabled);
    btnMultiDB = checkBox(page, "btnMultiDB", QStringLiteral("启用多账套"));
    btnMultiDB->setToolTip(QStringLiteral("启动时先打开“账套文件管理”，可以选择演示账套 qzSale 或建立新的账套"));
    auto *ime = new TImeComboBox(page);
    // The input-method list is refilled every time the popup opens.
    ime->beforePopup = [this] { fillInputMethods(); };
    cbbIME = ime;
    cbbIME->setObjectName(QStringLiteral("cbbIME"));
    cbbIME->setMinimumWidth(160);

    auto *grid = new QGridLayout(page);
    // row is advanced only after the right-hand column is filled, so each pair shares a row:
    // btnOutTip goes to (0,0), btnIfOut to (0,1), and the next pair starts at row 1.
    int row = 0;
    grid->addWidget(btnOutTip, row, 0);
    grid->addWidget(btnIfOut, row++, 1);
    grid->addWidget(btnUpUser, row, 0);
    grid->addWidget(btnShowZero, row++, 1);
    grid->addWidget(btnAutoBackup, row++, 0, 1, 2);
    auto *dir = new QHBoxLayout;
    dir->addWidget(new QLabel(QStringLiteral("自动备份目录："), page));
    dir->addWidget(edtAutoDir, 1);
    dir->addWidget(btnAutoDir);
    grid->addLayout(dir, row++, 0, 1, 2);
    grid->addWidget(btnHiColor, row, 0);
    grid->addWidget(btnLowColor, row++, 1);
    grid->addWidget(btnCosPrice, row, 0);
    grid->addWidget(btnOutPrice, row++, 1);
    grid->addWidget(btnSpAutoCode, row, 0);
    grid->addWidget(btnCusAutoCode, row++, 1);
    grid->addWidget(btnEmpAutoCode, row, 0);
    grid->addWidget(btnSavedPopPrint, row++, 1);
    grid->addWidget(btnSaveAndSh, row++, 0, 1, 2);
    grid->addWidget(btnChangeTip, row, 0);
    grid->addWidget(btnAutoRefresh, row++, 1);
    auto *multi = new QHBoxLayout;
    multi->addWidget(btnMultiDB);
    // The note differs by mode: in network mode the box is forced on, as loadSystem shows.
    auto *multiNote = new QLabel(m_dm.vars().IsNetworkMode() ? QStringLiteral("（网络版启动时总是先选择账套）")
                                                             : QStringLiteral("（下次启动软件时生效）"),
                                 page);
    multiNote->setObjectName(QStringLiteral("lblMultiDB"));
    multi->addWidget(multiNote);
    multi->addStretch();
    grid->addLayout(multi, row++, 0, 1, 2);
    auto *font = new QHBoxLayout;
    font->addWidget(new QLabel(QStringLiteral("设置表格中的字体为"), page));
    font->addWidget(cbbFontSize);
    font->addWidget(new QLabel(QStringLiteral("号"), page));
    font->addStretch();
    grid->addLayout(font, row++, 0, 1, 2);
    auto *imeRow = new QHBoxLayout;
    imeRow->addWidget(new QLabel(QStringLiteral("设置输入法"), page));
    imeRow->addWidget(cbbIME);
    imeRow->addStretch();
    grid->addLayout(imeRow, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    connect(btnAutoBackup, &QCheckBox::toggled, this, &TfrmSysSet::autoBackupToggled);
    connect(btnAutoDir, &QPushButton::clicked, this, &TfrmSysSet::chooseAutoDir);
}

QStringList TfrmSysSet::InstalledInputMethods()
{
    QStringList list;
    // QT_IM_MODULE comes first when set. Then each of fcitx5, fcitx and ibus is added when its
    // program is found on the path, with ibus probed as ibus-daemon, and names already listed are
    // skipped. With QT_IM_MODULE "ibus" and only fcitx5 installed, the result is ["ibus",
    // "fcitx5"].
    const QString env = qEnvironmentVariable("QT_IM_MODULE").trimmed();
    if (!env.isEmpty())
        list << env;
    for (const char *name : {"fcitx5", "fcitx", "ibus"}) {
        const QString n = QString::fromLatin1(name);
        if (!list.contains(n)
            && !QStandardPaths::findExecutable(n == QLatin1String("ibus") ? QStringLiteral("ibus-daemon") : n)
                    .isEmpty())
            list << n;
    }
    return list;
}

void TfrmSysSet::fillInputMethods()
{
    const QString current = cbbIME->currentText();
    QStringList items = InstalledInputMethods();
    // The current text is kept at the front, even when it was not detected, and it stays selected.
    // With "xim" current and [fcitx5] detected, the list becomes [xim, fcitx5] with xim selected.
    // When nothing is current and nothing is found, one empty item keeps the box from having no
    // entries.
    if (!current.isEmpty() && !items.contains(current))
        items.prepend(current);
    if (items.isEmpty())
        items << QString();
    cbbIME->clear();
    cbbIME->addItems(items);
    cbbIME->setCurrentIndex(0);
}

void TfrmSysSet::loadPage(int index)
{
    // While the dialog is being built a failure escapes to the caller (the
    // menu reports it); afterwards it is shown here.
    if (!m_loaded) {
        // m_loaded is set only after the first load returns, so a throwing first load leaves it
        // false.
        loadPageOrThrow(index);
        m_loaded = true;
        return;
    }
    try {
        loadPageOrThrow(index);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("读取设置失败：") + e.message());
    }
}

void TfrmSysSet::loadPageOrThrow(int index)
{
    // An index that is not one of the three pages loads nothing.
    switch (index) {
    case PageCompany: loadCompany(); break;
    case PageFloat: loadFloat(); break;
    case PageSystem: loadSystem(); break;
    default: break;
    }
}

void TfrmSysSet::loadCompany()
{
    const CompanyInfo c = LoadCompanyInfo(m_dm);
    edtName->setText(c.CompanyName);
    edtAddr->setText(c.CompanyAddr);
    edtMan->setText(c.CompanyMan);
    edtPhone->setText(c.CompanyPhone);
    edtFax->setText(c.CompanyFax);
    edtEmail->setText(c.CompanyEmail);
    edtYB->setText(c.CompanyYB);
    edtURL->setText(c.CompanyUrl);
    edtNote->setText(c.CompanyNote);
}

void TfrmSysSet::loadFloat()
{
    const FloatSettings f = LoadFloatSettings(m_dm.vars());
    // Each stored value is used as an index, which equals its digit count.
    cbbPriceSet->setCurrentIndex(f.price);
    cbbCountSet->setCurrentIndex(f.count);
    cbbMoneySet->setCurrentIndex(f.money);
}

void TfrmSysSet::loadSystem()
{
    const SystemParams p = LoadSystemParams(m_dm.vars());
    btnOutTip->setChecked(p.OutIfTip);
    btnIfOut->setChecked(p.NotOutStock);
    btnUpUser->setChecked(p.IfLogin);
    edtAutoDir->setText(p.AutoDir);
    {
        // Blocking the signal keeps autoBackupToggled from running during the load.
        const QSignalBlocker quiet(btnAutoBackup);
        btnAutoBackup->setChecked(p.AutoBackup);
    }
    // The folder is offered only with the automatic backup; loading does not
    // fill an empty folder.
    edtAutoDir->setEnabled(p.AutoBackup);
    btnAutoDir->setEnabled(p.AutoBackup);
    btnShowZero->setChecked(p.ShowZero);
    btnHiColor->setChecked(p.ShowBlue);
    btnLowColor->setChecked(p.ShowGreen);
    cbbFontSize->setCurrentText(QString::number(p.FontSize));
    btnCosPrice->setChecked(p.IfCosPrice);
    btnOutPrice->setChecked(p.OutPrice);
    btnSpAutoCode->setChecked(p.AutoSpCode);
    btnCusAutoCode->setChecked(p.AutoCusCode);
    btnEmpAutoCode->setChecked(p.AutoEmpCode);
    btnSavedPopPrint->setChecked(p.SavedPopPrint);
    btnSaveAndSh->setChecked(p.SaveAndSh);
    btnChangeTip->setChecked(p.ChangeTip);
    btnAutoRefresh->setChecked(p.AutoRefresh);
    btnAutoRefresh->setEnabled(p.ChangeTip);
    // m_multiDB keeps the stored value. In network mode the box is shown checked and disabled, and
    // saveSystem writes m_multiDB back instead of the box: stored false is shown checked and is
    // saved as false.
    m_multiDB = p.MultiDB;
    btnMultiDB->setChecked(p.MultiDB || m_dm.vars().IsNetworkMode());
    btnMultiDB->setEnabled(!m_dm.vars().IsNetworkMode());
    // Until the popup opens, the box holds only the stored input method.
    cbbIME->clear();
    cbbIME->addItem(p.IME);
    cbbIME->setCurrentIndex(0);
}

void TfrmSysSet::autoBackupToggled(bool on)
{
    // Turning the backup on fills in BackupFolder only when the folder is blank; a folder that is
    // already set is kept. Turning it off keeps the text.
    edtAutoDir->setEnabled(on);
    btnAutoDir->setEnabled(on);
    if (on && edtAutoDir->text().trimmed().isEmpty())
        edtAutoDir->setText(BackupFolder(m_dm.vars()));
}

void TfrmSysSet::chooseAutoDir()
{
    const QString dir =
        Prompter::current().directoryName(QStringLiteral("自动备份目录选择"), edtAutoDir->text().trimmed()).trimmed();
    // An empty answer leaves the folder unchanged.
    if (!dir.isEmpty())
        edtAutoDir->setText(dir);
}

void TfrmSysSet::save()
{
    // Only the tab on screen is saved; edits on other tabs are not written by this click.
    switch (PageControl->currentIndex()) {
    case PageCompany: saveCompany(); break;
    case PageFloat: saveFloat(); break;
    case PageSystem: saveSystem(); break;
    default: break;
    }
}

void TfrmSysSet::saveCompany()
{
    CompanyInfo c;
    c.CompanyName = edtName->text();
    c.CompanyAddr = edtAddr->text();
    c.CompanyMan = edtMan->text();
    c.CompanyPhone = edtPhone->text();
    c.CompanyFax = edtFax->text();
    c.CompanyEmail = edtEmail->text();
    c.CompanyYB = edtYB->text();
    c.CompanyUrl = edtURL->text();
    c.CompanyNote = edtNote->text();
    const Outcome o = SaveCompanyInfo(m_dm, c);
    // The name box gets the focus only when saving is refused with a Warning; other failures are
    // only shown.
    if (!ShowOutcome(o) && o.kind == Outcome::Kind::Warning)
        edtName->setFocus();
}

void TfrmSysSet::saveFloat()
{
    FloatSettings f;
    // The index is stored as the digit count, for example index 3 for three decimal places.
    f.price = cbbPriceSet->currentIndex();
    f.count = cbbCountSet->currentIndex();
    f.money = cbbMoneySet->currentIndex();
    ShowOutcome(SaveFloatSettings(m_dm.vars(), f));
}

void TfrmSysSet::saveSystem()
{
    SystemParams p;
    p.OutIfTip = btnOutTip->isChecked();
    p.NotOutStock = btnIfOut->isChecked();
    p.IfLogin = btnUpUser->isChecked();
    p.AutoBackup = btnAutoBackup->isChecked();
    p.AutoDir = edtAutoDir->text();
    p.ShowZero = btnShowZero->isChecked();
    p.ShowBlue = btnHiColor->isChecked();
    p.ShowGreen = btnLowColor->isChecked();
    p.FontSize = FontSizeFromText(cbbFontSize->currentText());
    p.IfCosPrice = btnCosPrice->isChecked();
    p.OutPrice = btnOutPrice->isChecked();
    p.AutoSpCode = btnSpAutoCode->isChecked();
    p.AutoCusCode = btnCusAutoCode->isChecked();
    p.AutoEmpCode = btnEmpAutoCode->isChecked();
    p.SavedPopPrint = btnSavedPopPrint->isChecked();
    p.SaveAndSh = btnSaveAndSh->isChecked();
    p.ChangeTip = btnChangeTip->isChecked();
    p.AutoRefresh = btnAutoRefresh->isChecked();
    p.IME = cbbIME->currentText();
    // In network mode the disabled box always shows checked, so the stored value kept in m_multiDB
    // is written instead.
    p.MultiDB = m_dm.vars().IsNetworkMode() ? m_multiDB : btnMultiDB->isChecked();
    const Outcome o = SaveSystemParams(m_dm.vars(), p);
    // m_multiDB follows the saved value only after a successful save.
    if (o.ok())
        m_multiDB = p.MultiDB;
    // After a successful save the box shows the number FontSizeFromText produced, so it matches
    // what was stored.
    if (o.ok())
        cbbFontSize->setCurrentText(QString::number(p.FontSize));
    ShowOutcome(o);
}
