#pragma once
// Keyword box of the pickers: shows a grey hint while it is empty, keeps
// Enter for itself (searchRequested with the keyword unless it is blank or
// the hint itself) and hands the focus on with the Down arrow (the hint
// comes back).
#include <QLineEdit>

class TKeywordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TKeywordEdit(const QString &hint, QWidget *parent = nullptr);
    // The keyword, trimmed; empty when the box holds only the hint.
    QString keyword() const;

signals:
    void searchRequested(const QString &keyword);
    void downPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
