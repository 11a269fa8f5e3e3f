/*
 * Hosts a template editor with a live preview. The constructor loads the engine's current source,
 * builds a high-resolution printer and preview, fills the field tree from the engine's variables
 * and datasets, and wires a single-shot timer so that edits re-render after a pause.
 * refreshPreview loads the edited text into the engine it was given, prepares it and asks the
 * preview to repaint, and the paint handler prints through the engine only when the last prepare
 * succeeded. save writes the text as a user template, and done offers to save pending edits before
 * the dialog closes.
 */
#include "tfrmreportdesigner.h"

#include "foundation/prompter.h"
#include "printing/reportengine.h"
#include "printing/reporttemplates.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int InsertRole = Qt::UserRole + 1;

QTreeWidgetItem *addItem(QTreeWidgetItem *parent, const QString &label, const QString &insert)
{
    auto *i = new QTreeWidgetItem(parent, {label});
    i->setData(0, InsertRole, insert);
    i->setToolTip(0, insert);
    return i;
}
}

TfrmReportDesigner::TfrmReportDesigner(TReportEngine &engine, const QString &appPath, const QString &templateName,
                                       QWidget *parent)
    : QDialog(parent), m_engine(engine), m_appPath(appPath), m_name(templateName)
{
    setObjectName(QStringLiteral("TfrmReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - ") + templateName);
    resize(1280, 820);

    edtSource = new QPlainTextEdit(this);
    edtSource->setObjectName(QStringLiteral("edtSource"));
    edtSource->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edtSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text is set before textChanged is connected further down, so loading the source does not
    // mark the template as modified.
    edtSource->setPlainText(engine.source());

    m_printer = new QPrinter(QPrinter::HighResolution);
    engine.ApplyPageSetup(m_printer);
    pvPreview = new QPrintPreviewWidget(m_printer, this);
    pvPreview->setObjectName(QStringLiteral("pvPreview"));
    // Repaints draw the engine's prepared report; after a failed prepare nothing is printed, so
    // the preview shows blank pages while lblStatus shows the error.
    connect(pvPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) {
        if (m_ok)
            m_engine.Print(p);
    });

    tvFields = new QTreeWidget(this);
    tvFields->setObjectName(QStringLiteral("tvFields"));
    tvFields->setHeaderLabel(QStringLiteral("变量与字段（双击插入）"));
    fillFields();
    connect(tvFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) { insertField(i); });

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);

    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnRefresh = new QPushButton(QStringLiteral("刷新预览(&R)"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { refreshPreview(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto *left = new QSplitter(Qt::Vertical);
    left->addWidget(edtSource);
    left->addWidget(tvFields);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(pvPreview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *main = new QVBoxLayout(this);
    main->addWidget(split, 1);
    main->addLayout(buttons);

    // Redraw shortly after typing stops.
    m_timer = new QTimer(this);
    // Each textChanged restarts the single-shot timer, so typing three keys quickly gives one
    // redraw, 600 ms after the last key.
    m_timer->setSingleShot(true);
    m_timer->setInterval(600);
    connect(m_timer, &QTimer::timeout, this, [this] { refreshPreview(); });
    connect(edtSource, &QPlainTextEdit::textChanged, this, [this] {
        m_modified = true;
        m_timer->start();
    });

    // Renders once on opening, so the preview and the page count are shown before any edit.
    refreshPreview();
}

TfrmReportDesigner::~TfrmReportDesigner()
{
    // The preview widget was built on m_printer, so it is deleted first, before the printer it
    // draws on.
    delete pvPreview;
    pvPreview = nullptr;
    delete m_printer;
}

void TfrmReportDesigner::fillFields()
{
    // Variables are grouped under one node per category; a variable whose category is not among
    // categories() gets no entry.
    auto *vars = new QTreeWidgetItem(tvFields, {QStringLiteral("报表变量")});
    const auto &rv = m_engine.Variables();
    for (const QString &cat : rv.categories()) {
        auto *c = new QTreeWidgetItem(vars, {cat});
        for (const auto &v : rv.variables())
            if (v.category == cat)
                addItem(c, v.name, QStringLiteral("{{") + v.name + QStringLiteral("}}"));
    }
    // Master columns insert the qualified {{主表.name}}, which reads the current row, while detail
    // columns insert the bare {{name}}, meant for use inside the {{#从表}} loop offered as the first
    // detail item.
    if (const ReportDataset *m = m_engine.dataset(MasterDatasetName)) {
        auto *ds = new QTreeWidgetItem(tvFields, {MasterDatasetName + QStringLiteral("（当前行）")});
        for (const auto &c : m->columns())
            addItem(ds, c.name, QStringLiteral("{{") + MasterDatasetName + QLatin1Char('.') + c.name + QStringLiteral("}}"));
    }
    if (const ReportDataset *d = m_engine.dataset(DetailDatasetName)) {
        auto *ds = new QTreeWidgetItem(tvFields, {DetailDatasetName + QStringLiteral("（每一行）")});
        addItem(ds, QStringLiteral("行循环"), QStringLiteral("{{#从表}}\n<tr><td>{{行号}}</td></tr>\n{{/从表}}"));
        addItem(ds, QStringLiteral("行号"), QStringLiteral("{{行号}}"));
        for (const auto &c : d->columns())
            addItem(ds, c.name, QStringLiteral("{{") + c.name + QStringLiteral("}}"));
        auto *sums = new QTreeWidgetItem(tvFields, {QStringLiteral("从表合计")});
        // Only Decimal and Integer columns get a sum entry, so a text column has none.
        for (const auto &c : d->columns())
            if (c.kind == ReportDataset::Kind::Decimal || c.kind == ReportDataset::Kind::Integer)
                addItem(sums, c.name, QStringLiteral("{{从表合计.") + c.name + QStringLiteral("}}"));
    }
    auto *more = new QTreeWidgetItem(tvFields, {QStringLiteral("其它")});
    addItem(more, QStringLiteral("空行（补足 SumRow 行）"),
            QStringLiteral("{{#空行}}\n<tr><td>{{序号}}</td></tr>\n{{/空行}}"));
    addItem(more, QStringLiteral("打印日期"), QStringLiteral("{{打印日期}}"));
    addItem(more, QStringLiteral("打印时间"), QStringLiteral("{{打印时间}}"));
    auto *fns = new QTreeWidgetItem(tvFields, {QStringLiteral("函数")});
    // The amount-in-words entry is offered only when the engine has SmallToBig.
    if (m_engine.hasFunction(QStringLiteral("SmallToBig")))
        addItem(fns, QStringLiteral("SmallToBig（金额大写）"),
                QStringLiteral("{{#SmallToBig}}{{主表.BillMoney}}{{/SmallToBig}}"));
    // Depth 0 opens only the top-level groups; the category nodes under 报表变量 stay closed.
    tvFields->expandToDepth(0);
}

void TfrmReportDesigner::insertField(QTreeWidgetItem *item)
{
    const QString text = item->data(0, InsertRole).toString();
    // Group nodes carry no insert text, so a double click on them does nothing.
    if (text.isEmpty())
        return;
    // Inserting fires textChanged, which marks the template modified and schedules a redraw.
    edtSource->insertPlainText(text);
    edtSource->setFocus();
}

bool TfrmReportDesigner::refreshPreview()
{
    // Stopping the timer keeps a pending redraw from running again right after this one.
    m_timer->stop();
    // The text is saved under AppPath/Reports, so its shared parts are the
    // ones that will be found there.
    m_engine.SetPartialFolders({ReportsFolder(m_appPath) + PartialFolderName, BuiltinPartialFolder()});
    // The engine passed in now holds the edited text, whether or not it has been saved.
    m_engine.LoadFromText(edtSource->toPlainText());
    m_ok = m_engine.PrepareReport();
    if (m_ok) {
        // Page setup is applied again because the edited template may change it.
        m_engine.ApplyPageSetup(m_printer);
        lblStatus->setStyleSheet(QString());
        lblStatus->setText(QStringLiteral("共 %1 页").arg(m_engine.pageCount()));
    } else {
        lblStatus->setStyleSheet(QStringLiteral("color: #c00000;"));
        lblStatus->setText(m_engine.error());
    }
    // This raises paintRequested, which draws through the engine only when m_ok is set.
    pvPreview->updatePreview();
    return m_ok;
}

bool TfrmReportDesigner::save()
{
    QString error;
    // On failure m_modified stays true, so closing asks again.
    if (!SaveUserTemplate(m_appPath, m_name, edtSource->toPlainText(), &error)) {
        ShowError(QStringLiteral("保存报表模版失败：") + error, CaptionError);
        return false;
    }
    m_modified = false;
    lblStatus->setText(QStringLiteral("已保存到 ") + UserTemplatePath(m_appPath, m_name));
    return true;
}

void TfrmReportDesigner::done(int r)
{
    // No edits, or the answer No, closes the dialog; Yes with a successful save closes it; Yes
    // with a failed save returns and keeps it open. The close button and Escape both end up here.
    if (m_modified && AskYesNo(QStringLiteral("报表模版已修改，是否保存？"), CaptionQuestion) && !save())
        return;
    m_modified = false;
    QDialog::done(r);
}
