#pragma once
// The report designer: the template's source on the left, a live preview
// of its pages on the right (redrawn shortly after each change, with the
// report's real variables and datasets), and the list of what the template
// can use; a double click inserts it at the cursor. Saving writes the
// template to AppPath/Reports/<name>.html.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TReportEngine;

class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    TfrmReportDesigner(TReportEngine &engine, const QString &appPath, const QString &templateName,
                       QWidget *parent = nullptr);
    ~TfrmReportDesigner() override;

    QPlainTextEdit *edtSource = nullptr;
    QPrintPreviewWidget *pvPreview = nullptr;
    QTreeWidget *tvFields = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnClose = nullptr;

    bool isModified() const { return m_modified; }
    // Renders the source now and redraws the preview; false when the
    // template has an error (shown in lblStatus).
    bool refreshPreview();
    // Writes the source to the template file; false after showing the error.
    bool save();

protected:
    void done(int r) override;

private:
    void fillFields();
    void insertField(QTreeWidgetItem *item);

    TReportEngine &m_engine;
    QString m_appPath;
    QString m_name;
    QPrinter *m_printer = nullptr;
    QTimer *m_timer = nullptr;
    bool m_modified = false;
    bool m_ok = false;
};
