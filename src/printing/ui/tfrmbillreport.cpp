#include "tfrmbillreport.h"

#include "reportoutput.h"
#include "tprinterbox.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "printing/billreport.h"
#include "printing/reporttemplates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Action { Preview, Print, Design };
}

TfrmBillReport::TfrmBillReport(Tdm &dm, const QString &billCode, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_billCode(billCode.trimmed())
{
    setObjectName(QStringLiteral("TfrmBillReport"));
    setWindowTitle(QStringLiteral("送货单报表管理"));

    lvReport = new QTreeWidget(this);
    lvReport->setObjectName(QStringLiteral("lvReport"));
    lvReport->setHeaderLabel(QStringLiteral("报表名称"));
    lvReport->setRootIsDecorated(false);
    lvReport->setToolTip(QStringLiteral("双击可执行报表输出操作"));
    lvReport->setMinimumSize(260, 200);

    auto *lblPrinter = new QLabel(QStringLiteral("选择打印机"), this);
    ComboBox1 = new TPrinterBox(dm.vars().SysSetPath(), this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    lblPrinter->setBuddy(ComboBox1);

    btnYes = new QPushButton(QStringLiteral("打印预览"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnPrint = new QPushButton(QStringLiteral("直接打印"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnDes = new QPushButton(QStringLiteral("设计单据"), this);
    btnDes->setObjectName(QStringLiteral("btnDes"));
    BitBtn1 = new QPushButton(QStringLiteral("重命名单据"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnClose = new QPushButton(QStringLiteral("关闭(&E)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    connect(btnYes, &QPushButton::clicked, this, [this] { output(Preview); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { output(Print); });
    connect(btnDes, &QPushButton::clicked, this, [this] { output(Design); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { rename(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // A double click previews the template.
    connect(lvReport, &QTreeWidget::itemDoubleClicked, this, [this] { output(Preview); });

    auto *side = new QVBoxLayout;
    side->addWidget(lblPrinter);
    side->addWidget(ComboBox1);
    side->addSpacing(12);
    side->addWidget(btnYes);
    side->addWidget(btnPrint);
    side->addWidget(btnDes);
    side->addWidget(BitBtn1);
    side->addStretch(1);
    side->addWidget(btnClose);
    auto *main = new QHBoxLayout(this);
    main->addWidget(lvReport, 1);
    main->addLayout(side);

    loadTemplates();
}

void TfrmBillReport::loadTemplates(const QString &select)
{
    lvReport->clear();
    QStringList names;
    try {
        names = DeliveryNoteTemplates(m_dm);
    } catch (const DbError &e) {
        ShowError(e.message(), CaptionError);
    }
    QTreeWidgetItem *current = nullptr;
    for (const QString &n : names) {
        auto *item = new QTreeWidgetItem(lvReport, {n});
        if (!current)
            current = item;
        if (!select.isEmpty() && n == select && current->text(0) != select)
            current = item;
    }
    if (current)
        lvReport->setCurrentItem(current);
}

QString TfrmBillReport::selectedName() const
{
    const QTreeWidgetItem *i = lvReport->currentItem();
    return i && i->isSelected() ? i->text(0).trimmed() : QString();
}

void TfrmBillReport::output(int action)
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("请选择列表中的报表。"), CaptionWarning);
        return;
    }
    const QString path = ResolveTemplatePath(m_dm.vars().AppPath, name);
    if (path.isEmpty()) {
        ShowWarning(QStringLiteral("报表文件不存在，请联系软件开发商。"), CaptionWarning);
        return;
    }
    ReportDataset master, detail;
    TReportEngine engine;
    try {
        LoadBillDatasets(m_dm, btSXCH, m_billCode, &master, &detail);
    } catch (const DbError &e) {
        ShowError(PrintFailureText(e.message()), CaptionError);
        return;
    }
    if (!PrepareBillReport(engine, path, m_dm.vars(), ReportVariableSet::DeliveryNote, master, detail)) {
        ShowError(PrintFailureText(engine.error()), CaptionError);
        return;
    }
    QString error;
    switch (action) {
    case Preview:
        if (!PreviewReport(this, engine, &error)) {
            ShowError(PrintFailureText(error), CaptionError);
            return;
        }
        break;
    case Print:
        switch (PrintReportOn(this, engine, ComboBox1, &error)) {
        case PrintOutcome::Stopped:
            return;
        case PrintOutcome::Failed:
            ShowError(PrintFailureText(error), CaptionError);
            return;
        case PrintOutcome::Done:
            break;
        }
        break;
    case Design:
        DesignReport(this, engine, m_dm.vars().AppPath, name);
        break;
    }
    accept();
}

void TfrmBillReport::rename()
{
    const QString old = selectedName();
    if (old.isEmpty()) {
        ShowWarning(QStringLiteral("请选择列表中的报表。"), CaptionWarning);
        return;
    }
    bool ok = false;
    const QString answer = Prompter::current().inputText(
        QStringLiteral("重命名单据名称"), QStringLiteral("旧名：") + old + QStringLiteral("。请输入新的报表名称："), old,
        false, &ok);
    if (!ok)
        return;
    const TemplateRenameOutcome r = RenameDeliveryNoteTemplate(m_dm, old, answer);
    if (!r.message.isEmpty())
        ShowTip(r.message, CaptionTip);
    if (r.renamed)
        loadTemplates(answer.trimmed());
}
