#pragma once
// The small progress window: a caption and one line of text, shown while
// the program connects, copies an account set or rewrites it. It does not
// block; each setText lets the screen repaint.
#include <QDialog>

class QLabel;

class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(const QString &text, const QString &caption = QStringLiteral("下载数据"),
                          QWidget *parent = nullptr);
    ~TfrmProgress() override;
    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_label;
    bool m_cursor = false;
};
