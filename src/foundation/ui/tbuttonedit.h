#pragma once
// A single-line box with a side button ("..."), as used for choices filled
// from a dialog (category, specification, unit, brand). ClearEditors leaves
// these boxes alone.
#include <QLineEdit>

class QToolButton;

class TButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TButtonEdit(QWidget *parent = nullptr);
    QToolButton *sideButton() const { return m_button; }
    // Clicks the side button (when enabled).
    void clickButton();

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *m_button;
};
