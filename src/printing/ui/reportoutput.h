#pragma once
// The three outputs of a prepared report that both printing screens offer:
// the preview, printing on the chosen printer (or through the print
// dialog), and the designer.
#include <QString>

class QWidget;
class TReportEngine;
class TPrinterBox;

// "打印失败，调用打印进程出错，错误信息：" + error + "; 请与软件开发商联系。"
QString PrintFailureText(const QString &error);

// Shows the print preview of a prepared report. False with *error when
// painting the pages failed.
bool PreviewReport(QWidget *parent, TReportEngine &engine, QString *error);

enum class PrintOutcome { Stopped, Done, Failed };
// "直接打印": a blank printer box warns ("请选择打印机。") and drops the list
// down (Stopped). Otherwise the list is refilled; a box naming an installed
// printer prints there without a dialog, any other text (such as
// "请选择打印机" on a new installation) opens the print dialog. Done also
// when the dialog is cancelled; Failed with *error when printing failed.
PrintOutcome PrintReportOn(QWidget *parent, TReportEngine &engine, TPrinterBox *box, QString *error);

// Opens the designer on the report's template with its variables and
// datasets; saving writes AppPath/Reports/<templateName>.html.
void DesignReport(QWidget *parent, TReportEngine &engine, const QString &appPath, const QString &templateName);
