/*
 * Builds the control set shared by the two report output dialogs and runs the output the user
 * picks. BuildReportChooser creates every widget with the dialog as parent and hands the pointers
 * back in a TReportChooser, so the dialog owns them. RunReportAction then performs the chosen
 * action on an engine the caller has already prepared, and tells the caller whether to close.
 */
#include "reportchooser.h"

#include "reportoutput.h"
#include "tprinterbox.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TReportChooser BuildReportChooser(QDialog *dialog, Tdm &dm, int listMinHeight, const QString &closeText,
                                  const QList<QPair<const char *, QString>> &extraButtons,
                                  const std::function<void(int)> &output)
{
    TReportChooser c;
    c.lvReport = new QTreeWidget(dialog);
    c.lvReport->setObjectName(QStringLiteral("lvReport"));
    c.lvReport->setHeaderLabel(QStringLiteral("报表名称"));
    c.lvReport->setRootIsDecorated(false);
    c.lvReport->setMinimumSize(260, listMinHeight);

    auto *lblPrinter = new QLabel(QStringLiteral("选择打印机"), dialog);
    c.ComboBox1 = new TPrinterBox(dm.vars().SysSetPath(), dialog);
    c.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    lblPrinter->setBuddy(c.ComboBox1);

    auto button = [dialog](const char *name, const QString &text) {
        auto *b = new QPushButton(text, dialog);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    c.btnYes = button("btnYes", QStringLiteral("打印预览"));
    c.btnPrint = button("btnPrint", QStringLiteral("直接打印"));
    c.btnDes = button("btnDes", QStringLiteral("设计单据"));
    // Extra buttons go after btnDes in the order given; callers find them through c.extra.
    for (const auto &e : extraButtons)
        c.extra.append(button(e.first, e.second));
    c.btnClose = button("btnClose", closeText);

    // Each output button calls the same callback with its action; with the dialog as context,
    // these connections end when the dialog is destroyed.
    QObject::connect(c.btnYes, &QPushButton::clicked, dialog, [output] { output(raPreview); });
    QObject::connect(c.btnPrint, &QPushButton::clicked, dialog, [output] { output(raPrint); });
    QObject::connect(c.btnDes, &QPushButton::clicked, dialog, [output] { output(raDesign); });
    QObject::connect(c.btnClose, &QPushButton::clicked, dialog, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(lblPrinter);
    side->addWidget(c.ComboBox1);
    side->addSpacing(12);
    side->addWidget(c.btnYes);
    side->addWidget(c.btnPrint);
    side->addWidget(c.btnDes);
    for (QPushButton *b : c.extra)
        side->addWidget(b);
    // The stretch pushes btnClose to the bottom of the side column.
    side->addStretch(1);
    side->addWidget(c.btnClose);
    auto *main = new QHBoxLayout(dialog);
    // The list takes all extra width (stretch 1); the side column keeps its natural width.
    main->addWidget(c.lvReport, 1);
    main->addLayout(side);
    return c;
}

bool RunReportAction(QWidget *parent, TReportEngine &engine, TPrinterBox *printer, int action, const QString &appPath,
                     const QString &templateName)
{
    QString error;
    switch (action) {
    case raPreview:
        if (!PreviewReport(parent, engine, &error)) {
            ShowError(PrintFailureText(error), CaptionError);
            return false;
        }
        break;
    case raPrint:
        switch (PrintReportOn(parent, engine, printer, &error)) {
        // Stopped, such as a blank printer choice, keeps the dialog open without an error message.
        case PrintOutcome::Stopped: return false;
        case PrintOutcome::Failed: ShowError(PrintFailureText(error), CaptionError); return false;
        case PrintOutcome::Done: break;
        }
        break;
    // Design always counts as done, so the dialog closes once the designer is closed.
    case raDesign: DesignReport(parent, engine, appPath, templateName); break;
    }
    return true;
}
