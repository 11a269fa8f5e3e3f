#pragma once
// The report output dialogs' common part: the template list lvReport, the
// printer choice ComboBox1 and the buttons btnYes "打印预览", btnPrint
// "直接打印", btnDes "设计单据" (any further buttons of the dialog below
// them) and btnClose, and the run of the chosen output.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QDialog;
class QPushButton;
class QTreeWidget;
class QWidget;
class TPrinterBox;
class TReportEngine;
class Tdm;

enum TReportAction { raPreview, raPrint, raDesign };

struct TReportChooser {
    QTreeWidget *lvReport = nullptr;
    TPrinterBox *ComboBox1 = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnDes = nullptr;
    QPushButton *btnClose = nullptr;
    // The further buttons, in the order asked for.
    QList<QPushButton *> extra;
};

// Builds the controls and the layout into dialog. extraButtons: objectName
// and caption of each further button. The three output buttons call output
// with their TReportAction; btnClose rejects the dialog.
TReportChooser BuildReportChooser(QDialog *dialog, Tdm &dm, int listMinHeight, const QString &closeText,
                                  const QList<QPair<const char *, QString>> &extraButtons,
                                  const std::function<void(int)> &output);

// Previews, prints (on the printer chosen in printer) or designs the
// prepared report; failures are shown. True when the output is done and
// the dialog may close.
bool RunReportAction(QWidget *parent, TReportEngine &engine, TPrinterBox *printer, int action, const QString &appPath,
                     const QString &templateName);
