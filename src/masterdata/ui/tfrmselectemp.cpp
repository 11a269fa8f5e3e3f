/*
 * Employee picker built on TfrmBasePicker: a field list, a keyword box and a search button above a
 * grid of employee columns, with select, add and return buttons. ShowModal clears the last result
 * and runs the picker. LoadActive lists the active employees, and Search replaces the grid with
 * rows whose chosen field matches the keyword, built for the connection's SQL dialect. Choosing a
 * row stores only the employee's name and accepts; done clears the result on every other exit.
 */
#include "tfrmselectemp.h"
#include "tfrmbasebaseinfoleftmanager.h"
#include "tfrmeditemployee.h"

#include "masterdata/pickerqueries.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelectEmp::TfrmSelectEmp(Tdm &dm, QWidget *parent)
    : TfrmBasePicker(dm, QStringLiteral("frmSelectEmp"), QStringLiteral("员工选择"),
                     QStringLiteral("双击可选中经手人信息"), parent)
{
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询字段： "), this));
    cbbField = new TFieldComboBox(this);
    cbbField->setObjectName(QStringLiteral("cbbField"));
    // The list shows field captions; Search maps the chosen caption back to a column through
    // EmployeePickerColumn.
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
    btnSearch = addButton(bar, "btnSearch", QStringLiteral("查询(&F)"), 80);
    outerLayout()->addLayout(bar);
    addGrid();
    QHBoxLayout *buttons = addButtonRow(QStringLiteral("双击可选中经手人信息"));
    btnOK = addButton(buttons, "btnOK", QStringLiteral("选中(&S)"), 80);
    btnAdd = addButton(buttons, "btnAdd", QStringLiteral("增加员工"), 80);
    btnClose = addButton(buttons, "btnClose", QStringLiteral("返回(&C)"), 80);
    outerLayout()->addLayout(buttons);
    resize(760, 460);

    dataSet()->setColumns({{QStringLiteral("EmpCode"), QStringLiteral("工号")},
                           {QStringLiteral("EmpName"), QStringLiteral("姓名")},
                           {QStringLiteral("EmpSex"), QStringLiteral("性别")},
                           {QStringLiteral("EmpPhone"), QStringLiteral("联系电话")},
                           {QStringLiteral("EmpAddr"), QStringLiteral("联系地址")},
                           {QStringLiteral("EmpInDate"), QStringLiteral("入职日期")},
                           {QStringLiteral("EmpNote"), QStringLiteral("描述")}});
    dataSet()->setCommandText(EmployeePickerSql);

    // After a search started with Return, the keyword is selected and keeps focus, so a new
    // keyword can be typed straight over it.
    connect(edtCustom, &QLineEdit::returnPressed, this, [this] {
        Search();
        edtCustom->selectAll();
        edtCustom->setFocus();
    });
    connect(btnSearch, &QPushButton::clicked, this, &TfrmSelectEmp::Search);
    connectChoices();
}

TfrmSelectEmp::~TfrmSelectEmp() = default;

int TfrmSelectEmp::ShowModal()
{
    FstrEmpCode.clear();
    return runPicker(QStringLiteral("mmEmp"));
}

void TfrmSelectEmp::LoadActive()
{
    const PickerQuery q = EmployeePickerActiveQuery();
    openQuery(q.sql, q.params);
}

void TfrmSelectEmp::Search()
{
    const QString column = EmployeePickerColumn(cbbField->currentText());
    // An empty caption, or one that maps to no column, stops the search and drops down the field
    // list for a new choice.
    if (cbbField->currentText().trimmed().isEmpty() || column.isEmpty()) {
        ShowWarning(QStringLiteral("请选择一个查询字段。"), CaptionWarning);
        cbbField->showPopup();
        return;
    }
    const QString keyword = edtCustom->text().trimmed();
    // An empty keyword is refused rather than listing every employee.
    if (keyword.isEmpty()) {
        ShowWarning(QStringLiteral("请输入查询关键字。"), CaptionWarning);
        edtCustom->setFocus();
        return;
    }
    const PickerQuery q = EmployeePickerFieldQuery(dm().dialect(), column, keyword);
    openQuery(q.sql, q.params);
}

void TfrmSelectEmp::Choose()
{
    const int row = chosenRow(QStringLiteral("没有经手人信息。"));
    if (row < 0)
        return;
    // Despite the member's name, the stored value is the trimmed EmpName field, not EmpCode.
    FstrEmpCode = dataSet()->text(row, QStringLiteral("EmpName")).trimmed();
    accept();
}

void TfrmSelectEmp::Cancel()
{
    FstrEmpCode.clear();
    reject();
}

void TfrmSelectEmp::QuickAdd()
{
    quickAddWith([this] {
        // The employee editor is opened with no data set and row -1 and starts a new record,
        // inside quickAddWith.
        TfrmEditEmployee ed(dm(), this);
        ed.setDataSet(nullptr, -1);
        ed.AddRecord();
    });
}

void TfrmSelectEmp::done(int result)
{
    // Clearing on every non-accepted close keeps GetEmpCode empty unless a row was chosen.
    if (result != QDialog::Accepted)
        FstrEmpCode.clear();
    TfrmBasePicker::done(result);
}
