#pragma once
// Busy notice: a borderless light-yellow strip (512 x 48) centred over the
// main window, captioned "下载数据", shown while a list is requeried.
#include <QFrame>

class QLabel;

class TfrmProcess : public QFrame {
    Q_OBJECT
public:
    explicit TfrmProcess(QWidget *over = nullptr);
    void setText(const QString &text);
    QString text() const;
    // Shows it centred over the window and paints it at once.
    void showNow();

private:
    QWidget *m_over;
    QLabel *m_label;
};

// Wait pointer and busy notice for the life of a scope (also when the work in
// it throws).
class BusyScope {
public:
    explicit BusyScope(QWidget *over, const QString &text = QString());
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TfrmProcess *m_notice;
};
