#include "tfrmselectcustom.h"
#include "tfrmeditcustom.h"
#include "tkeywordedit.h"

#include "masterdata/pickerqueries.h"

#include "foundation/griddataset.h"
#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString LayoutName = QStringLiteral("frmSelectCustom");
}

TfrmSelectCustom::TfrmSelectCustom(Tdm &dm, QWidget *parent)
    : TfrmBase<QDialog>(parent), m_dm(dm), m_ds(new TGridDataSet(this))
{
    setObjectName(QStringLiteral("frmSelectCustom"));
    setWindowTitle(QStringLiteral("往来单位选择"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setToolTip(QStringLiteral("双击可选中往来单位信息"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    edtCustom = new TKeywordEdit(QStringLiteral("输入编码、名称、联系人、电话等关键字按回车键搜索"), this);
    edtCustom->setObjectName(QStringLiteral("edtCustom"));
    outer->addWidget(edtCustom);
    gdGrid = new TDBGridEh(this);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    gdGrid->setFontSize(dm.vars().FontSize);
    gdGrid->setFooterVisible(false);
    TfrmBaseKeepEnter(gdGrid);
    gdGrid->setDataSet(m_ds);
    outer->addWidget(gdGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("双击可选中往来单位信息"), this));
    buttons->addStretch();
    auto make = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    };
    make(btnOK, "btnOK", QStringLiteral("确定(&Y)"));
    make(btnAdd, "btnAdd", QStringLiteral("新增(&A)"));
    make(btnClose, "btnClose", QStringLiteral("取消(&C)"));
    outer->addLayout(buttons);
    resize(860, 500);

    m_ds->setColumns({{QStringLiteral("CusCode"), QStringLiteral("客户编码")},
                      {QStringLiteral("CusName"), QStringLiteral("客户名称")},
                      {QStringLiteral("CusMan"), QStringLiteral("联系人")},
                      {QStringLiteral("CusAddr"), QStringLiteral("联系地址")},
                      {QStringLiteral("CusPhone"), QStringLiteral("联系电话")},
                      {QStringLiteral("CusEmail"), QStringLiteral("电子邮箱")},
                      {QStringLiteral("CusUrl"), QStringLiteral("企业网址")},
                      {QStringLiteral("CusFax"), QStringLiteral("传真号码")}});
    m_ds->setCommandText(PartnerPickerSql);

    connect(edtCustom, &TKeywordEdit::searchRequested, this, &TfrmSelectCustom::SearchKeyword);
    connect(edtCustom, &TKeywordEdit::downPressed, this, [this] { gdGrid->setFocus(); });
    connect(gdGrid, &TDBGridEh::rowActivated, this, [this] { Choose(); });
    connect(gdGrid, &TDBGridEh::enterPressed, this, [this] { Choose(); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelectCustom::Choose);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSelectCustom::Cancel);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectCustom::QuickAdd);
}

TfrmSelectCustom::~TfrmSelectCustom() = default;

int TfrmSelectCustom::ShowModal()
{
    FstrCusCode.clear();
    if (!m_dm.ADOCon().isOpen()) {
        ShowError(QStringLiteral("连接数据源失败，请重试。") + QStringLiteral("数据库连接未打开。"), CaptionError);
        return QDialog::Rejected;
    }
    try {
        btnAdd->setEnabled(MenuItemGranted(m_dm, QStringLiteral("mmCustom")));
    } catch (const DbError &) {
        btnAdd->setEnabled(false);
    }
    LoadActive();
    if (m_ds->isOpen())
        GetDBGridCol(m_dm, LayoutName, gdGrid);
    gdGrid->setFocus();
    return ExecDialog(this);
}

void TfrmSelectCustom::LoadActive()
{
    const PickerQuery q = PartnerPickerActiveQuery();
    try {
        m_ds->open(m_dm, q.sql, q.params);
    } catch (const DbError &e) {
        ShowError(QStringLiteral("获取往来单位资料失败，请重试。") + e.message(), CaptionError);
        return;
    }
    if (!m_ds->isEmpty())
        gdGrid->setCurrentRow(0);
}

void TfrmSelectCustom::SearchKeyword(const QString &keyword)
{
    if (keyword.trimmed().isEmpty() || keyword.trimmed() == edtCustom->placeholderText())
        return;
    const PickerQuery q = PartnerPickerKeywordQuery(m_dm.dialect(), keyword);
    try {
        m_ds->open(m_dm, q.sql, q.params);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    if (!m_ds->isEmpty())
        gdGrid->setCurrentRow(0);
}

void TfrmSelectCustom::Choose()
{
    const int row = gdGrid->currentRow();
    if (!m_ds->isOpen() || m_ds->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("没有往来单位信息。"), CaptionWarning);
        return;
    }
    FstrCusCode = m_ds->text(row, QStringLiteral("CusCode")).trimmed() + QStringLiteral(")")
                  + m_ds->text(row, QStringLiteral("CusName")).trimmed();
    accept();
}

void TfrmSelectCustom::Cancel()
{
    FstrCusCode.clear();
    reject();
}

void TfrmSelectCustom::QuickAdd()
{
    try {
        TfrmEditCustom ed(m_dm, this);
        ed.setDataSet(nullptr, -1);
        ed.AddRecord();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
    LoadActive();
}

void TfrmSelectCustom::mouseDoubleClickEvent(QMouseEvent *event)
{
    TfrmBase<QDialog>::mouseDoubleClickEvent(event);
    Choose();
}

void TfrmSelectCustom::done(int result)
{
    if (result != QDialog::Accepted)
        FstrCusCode.clear();
    if (m_ds->isOpen())
        SaveDBGridCol(m_dm, LayoutName, gdGrid);
    m_ds->close();
    TfrmBase<QDialog>::done(result);
}
