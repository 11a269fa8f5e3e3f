#include "tfrmreport.h"

#include "reportoutput.h"
#include "tprinterbox.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/dialogs.h"
#include "printing/reporttemplates.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Action { Preview, Print, Design };
}

TfrmReport::TfrmReport(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TfrmReport"));
    setWindowTitle(QStringLiteral("报表输出"));

    lvReport = new QTreeWidget(this);
    lvReport->setObjectName(QStringLiteral("lvReport"));
    lvReport->setHeaderLabel(QStringLiteral("报表名称"));
    lvReport->setRootIsDecorated(false);
    lvReport->setMinimumSize(260, 180);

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
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    connect(btnYes, &QPushButton::clicked, this, [this] { output(Preview); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { output(Print); });
    connect(btnDes, &QPushButton::clicked, this, [this] { output(Design); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(lblPrinter);
    side->addWidget(ComboBox1);
    side->addSpacing(12);
    side->addWidget(btnYes);
    side->addWidget(btnPrint);
    side->addWidget(btnDes);
    side->addStretch(1);
    side->addWidget(btnClose);
    auto *main = new QHBoxLayout(this);
    main->addWidget(lvReport, 1);
    main->addLayout(side);
}

bool TfrmReport::ShowReport(TBillType billType, const QString &sBillCode)
{
    m_type = billType;
    if (IsBillKind(billType)) {
        try {
            LoadBillDatasets(m_dm, billType, sBillCode, &m_master, &m_detail);
        } catch (const DbError &e) {
            ShowError(PrintFailureText(e.message()), CaptionError);
            return false;
        }
    } else {
        m_master = m_reportData;
        m_detail = m_reportData;
    }
    return showFor(billType);
}

bool TfrmReport::ShowReport(TBillType billType, const ReportDataset &ado1, const ReportDataset &ado2)
{
    m_type = billType;
    m_master = ado1;
    m_detail = ado2;
    return showFor(billType);
}

bool TfrmReport::showFor(TBillType billType)
{
    const QString name = ReportTemplateName(billType);
    FstrReportFileName = name.isEmpty() ? QString() : ResolveTemplatePath(m_dm.vars().AppPath, name);
    lvReport->clear();
    auto *entry = new QTreeWidgetItem(lvReport, {QStringLiteral("报表模版")});
    lvReport->setCurrentItem(entry);
    if (FstrReportFileName.isEmpty()) {
        ShowError(QStringLiteral("报表文件不存在，请联系软件开发商。"), CaptionError);
        return false;
    }
    ExecDialog(this);
    return true;
}

void TfrmReport::output(int action)
{
    if (FstrReportFileName.isEmpty() || !QFileInfo::exists(FstrReportFileName)) {
        ShowError(QStringLiteral("报表文件不存在，请与软件开发商联系。"), CaptionError);
        return;
    }
    TReportEngine engine;
    const ReportPeriod period{FBeginDate, FEndDate, FInOutType};
    if (!PrepareBillReport(engine, FstrReportFileName, m_dm.vars(), ReportVariableSet::ReportOutput, m_master,
                           m_detail, period)) {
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
        DesignReport(this, engine, m_dm.vars().AppPath, ReportTemplateName(m_type));
        break;
    }
    accept();
}
