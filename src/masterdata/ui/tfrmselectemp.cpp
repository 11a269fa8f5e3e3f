#include "tfrmselectemp.h"
#include "tfrmbasebaseinfoleftmanager.h"
#include "tfrmeditemployee.h"

#include "masterdata/pickerqueries.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/gridhelpers.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString LayoutName = QStringLiteral("frmSelectEmp");
}

TfrmSelectEmp::TfrmSelectEmp(Tdm &dm, QWidget *parent)
    : TfrmBase<QDialog>(parent), m_dm(dm), m_ds(new TGridDataSet(this))
{
    setObjectName(QStringLiteral("frmSelectEmp"));
    setWindowTitle(QStringLiteral("员工选择"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setToolTip(QStringLiteral("双击可选中经手人信息"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询字段： "), this));
    cbbField = new TFieldComboBox(this);
    cbbField->setObjectName(QStringLiteral("cbbField"));
    cbbField->addItems(EmployeePickerFields());
    cbbField->setCurrentIndex(0);
    cbbField->setMinimumWidth(100);
    bar->addWidget(cbbField);
    bar->addSpacing(8);
    bar->addWidget(new QLabel(QStringLiteral("关键字"), this));
    edtCustom = new QLineEdit(this);
    edtCustom->setObjectName(QStringLiteral("edtCustom"));
    edtCustom->setMinimumWidth(160);
    TfrmBaseKeepEnter(edtCustom);
    bar->addWidget(edtCustom, 1);
    auto make = [&](QHBoxLayout *row, QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        row->addWidget(b);
    };
    make(bar, btnSearch, "btnSearch", QStringLiteral("查询(&F)"));
    outer->addLayout(bar);
    gdGrid = new TDBGridEh(this);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    gdGrid->setFontSize(dm.vars().FontSize);
    gdGrid->setFooterVisible(false);
    TfrmBaseKeepEnter(gdGrid);
    gdGrid->setDataSet(m_ds);
    outer->addWidget(gdGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("双击可选中经手人信息"), this));
    buttons->addStretch();
    make(buttons, btnOK, "btnOK", QStringLiteral("选中(&S)"));
    make(buttons, btnAdd, "btnAdd", QStringLiteral("增加员工"));
    make(buttons, btnClose, "btnClose", QStringLiteral("返回(&C)"));
    outer->addLayout(buttons);
    resize(760, 460);

    m_ds->setColumns({{QStringLiteral("EmpCode"), QStringLiteral("工号")},
                      {QStringLiteral("EmpName"), QStringLiteral("姓名")},
                      {QStringLiteral("EmpSex"), QStringLiteral("性别")},
                      {QStringLiteral("EmpPhone"), QStringLiteral("联系电话")},
                      {QStringLiteral("EmpAddr"), QStringLiteral("联系地址")},
                      {QStringLiteral("EmpInDate"), QStringLiteral("入职日期")},
                      {QStringLiteral("EmpNote"), QStringLiteral("描述")}});
    m_ds->setCommandText(EmployeePickerSql);

    connect(edtCustom, &QLineEdit::returnPressed, this, [this] {
        Search();
        edtCustom->selectAll();
        edtCustom->setFocus();
    });
    connect(btnSearch, &QPushButton::clicked, this, &TfrmSelectEmp::Search);
    connect(gdGrid, &TDBGridEh::rowActivated, this, [this] { Choose(); });
    connect(gdGrid, &TDBGridEh::enterPressed, this, [this] { Choose(); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelectEmp::Choose);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSelectEmp::Cancel);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectEmp::QuickAdd);
}

TfrmSelectEmp::~TfrmSelectEmp() = default;

int TfrmSelectEmp::ShowModal()
{
    FstrEmpCode.clear();
    if (!m_dm.ADOCon().isOpen()) {
        ShowError(QStringLiteral("连接数据源失败，请重试。") + QStringLiteral("数据库连接未打开。"), CaptionError);
        return QDialog::Rejected;
    }
    try {
        btnAdd->setEnabled(MenuItemGranted(m_dm, QStringLiteral("mmEmp")));
    } catch (const DbError &) {
        btnAdd->setEnabled(false);
    }
    LoadActive();
    if (m_ds->isOpen())
        GetDBGridCol(m_dm, LayoutName, gdGrid);
    gdGrid->setFocus();
    return ExecDialog(this);
}

void TfrmSelectEmp::LoadActive()
{
    const PickerQuery q = EmployeePickerActiveQuery();
    try {
        m_ds->open(m_dm, q.sql, q.params);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    if (!m_ds->isEmpty())
        gdGrid->setCurrentRow(0);
}

void TfrmSelectEmp::Search()
{
    const QString column = EmployeePickerColumn(cbbField->currentText());
    if (cbbField->currentText().trimmed().isEmpty() || column.isEmpty()) {
        ShowWarning(QStringLiteral("请选择一个查询字段。"), CaptionWarning);
        cbbField->showPopup();
        return;
    }
    const QString keyword = edtCustom->text().trimmed();
    if (keyword.isEmpty()) {
        ShowWarning(QStringLiteral("请输入查询关键字。"), CaptionWarning);
        edtCustom->setFocus();
        return;
    }
    const PickerQuery q = EmployeePickerFieldQuery(m_dm.dialect(), column, keyword);
    try {
        m_ds->open(m_dm, q.sql, q.params);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
        return;
    }
    if (!m_ds->isEmpty())
        gdGrid->setCurrentRow(0);
}

void TfrmSelectEmp::Choose()
{
    const int row = gdGrid->currentRow();
    if (!m_ds->isOpen() || m_ds->isEmpty() || row < 0) {
        ShowWarning(QStringLiteral("没有经手人信息。"), CaptionWarning);
        return;
    }
    FstrEmpCode = m_ds->text(row, QStringLiteral("EmpName")).trimmed();
    accept();
}

void TfrmSelectEmp::Cancel()
{
    FstrEmpCode.clear();
    reject();
}

void TfrmSelectEmp::QuickAdd()
{
    try {
        TfrmEditEmployee ed(m_dm, this);
        ed.setDataSet(nullptr, -1);
        ed.AddRecord();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), CaptionError);
    }
    LoadActive();
}

void TfrmSelectEmp::done(int result)
{
    if (result != QDialog::Accepted)
        FstrEmpCode.clear();
    if (m_ds->isOpen())
        SaveDBGridCol(m_dm, LayoutName, gdGrid);
    m_ds->close();
    TfrmBase<QDialog>::done(result);
}
