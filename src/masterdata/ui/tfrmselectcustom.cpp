/*
 * Partner picker built on TfrmBasePicker: a keyword box above a grid of partner columns, with OK,
 * add and cancel buttons. ShowModal clears the previous result and hands control to runPicker;
 * LoadActive fills the grid with active partners, and SearchKeyword replaces it with keyword
 * matches built for the connection's SQL dialect. Choosing a row stores its code and name joined
 * by ")" and accepts. Any other way of closing clears the result in done.
 */
#include "tfrmselectcustom.h"
#include "tfrmeditcustom.h"
#include "tkeywordedit.h"

#include "masterdata/pickerqueries.h"

#include "foundation/griddataset.h"
#include "foundation/ui/tdbgrideh.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmSelectCustom::TfrmSelectCustom(Tdm &dm, QWidget *parent)
    : TfrmBasePicker(dm, QStringLiteral("frmSelectCustom"), QStringLiteral("往来单位选择"),
                     QStringLiteral("双击可选中往来单位信息"), parent)
{
    edtCustom = new TKeywordEdit(QStringLiteral("输入编码、名称、联系人、电话等关键字按回车键搜索"), this);
    edtCustom->setObjectName(QStringLiteral("edtCustom"));
    outerLayout()->addWidget(edtCustom);
    addGrid();
    QHBoxLayout *buttons = addButtonRow(QStringLiteral("双击可选中往来单位信息"));
    btnOK = addButton(buttons, "btnOK", QStringLiteral("确定(&Y)"), 88);
    btnAdd = addButton(buttons, "btnAdd", QStringLiteral("新增(&A)"), 88);
    btnClose = addButton(buttons, "btnClose", QStringLiteral("取消(&C)"), 88);
    outerLayout()->addLayout(buttons);
    resize(860, 500);

    dataSet()->setColumns({{QStringLiteral("CusCode"), QStringLiteral("客户编码")},
                           {QStringLiteral("CusName"), QStringLiteral("客户名称")},
                           {QStringLiteral("CusMan"), QStringLiteral("联系人")},
                           {QStringLiteral("CusAddr"), QStringLiteral("联系地址")},
                           {QStringLiteral("CusPhone"), QStringLiteral("联系电话")},
                           {QStringLiteral("CusEmail"), QStringLiteral("电子邮箱")},
                           {QStringLiteral("CusUrl"), QStringLiteral("企业网址")},
                           {QStringLiteral("CusFax"), QStringLiteral("传真号码")}});
    dataSet()->setCommandText(PartnerPickerSql);

    connect(edtCustom, &TKeywordEdit::searchRequested, this, &TfrmSelectCustom::SearchKeyword);
    // Pressing Down in the keyword box moves focus into the result grid.
    connect(edtCustom, &TKeywordEdit::downPressed, this, [this] { gdGrid->setFocus(); });
    connectChoices();
}

TfrmSelectCustom::~TfrmSelectCustom() = default;

int TfrmSelectCustom::ShowModal()
{
    FstrCusCode.clear();
    return runPicker(QStringLiteral("mmCustom"));
}

void TfrmSelectCustom::LoadActive()
{
    const PickerQuery q = PartnerPickerActiveQuery();
    // Only this initial load passes its own failure message to openQuery.
    openQuery(q.sql, q.params, QStringLiteral("获取往来单位资料失败，请重试。"));
}

void TfrmSelectCustom::SearchKeyword(const QString &keyword)
{
    // A blank keyword, or one equal to the placeholder prompt, leaves the grid unchanged; for
    // example "   " trims to empty and returns.
    if (keyword.trimmed().isEmpty() || keyword.trimmed() == edtCustom->placeholderText())
        return;
    const PickerQuery q = PartnerPickerKeywordQuery(dm().dialect(), keyword);
    openQuery(q.sql, q.params);
}

void TfrmSelectCustom::Choose()
{
    const int row = chosenRow(QStringLiteral("没有往来单位信息。"));
    if (row < 0)
        return;
    // Both parts are trimmed before joining, so code "C001 " and name "Store" give "C001)Store".
    FstrCusCode = dataSet()->text(row, QStringLiteral("CusCode")).trimmed() + QStringLiteral(")")
                  + dataSet()->text(row, QStringLiteral("CusName")).trimmed();
    accept();
}

void TfrmSelectCustom::Cancel()
{
    FstrCusCode.clear();
    reject();
}

void TfrmSelectCustom::QuickAdd()
{
    quickAddWith([this] {
        TfrmEditCustom ed(dm(), this);
        // The editor is opened with no data set and row -1, and then starts a new record inside
        // quickAddWith.
        ed.setDataSet(nullptr, -1);
        ed.AddRecord();
    });
}

void TfrmSelectCustom::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click anywhere on the dialog chooses the current row; when there is none, chosenRow
    // reports that no partner exists.
    TfrmBasePicker::mouseDoubleClickEvent(event);
    Choose();
}

void TfrmSelectCustom::done(int result)
{
    // Clearing here on every non-accepted close keeps GetCusCode empty unless a row was actually
    // chosen.
    if (result != QDialog::Accepted)
        FstrCusCode.clear();
    TfrmBasePicker::done(result);
}
