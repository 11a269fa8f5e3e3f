#pragma once
#include <QFrame>
#include <QPoint>

// The barcode panel: a small frame the user can drag over the window.
class TMovablePanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_grab;
    bool m_dragging = false;
};
