/*
 * Lets the user drag a frame with the left button inside its parent widget, always keeping the
 * whole frame within the parent's area.
 */
#include "tmovablepanel.h"

#include <QMouseEvent>

void TMovablePanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The grab point is kept in panel coordinates, so the panel holds the same offset under
        // the cursor while it is dragged.
        m_grab = event->position().toPoint();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TMovablePanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && parentWidget()) {
        QPoint p = mapToParent(event->position().toPoint() - m_grab);
        const QRect area = parentWidget()->rect();
        // The position is clamped so the panel stays inside the parent. A parent 500 wide and a
        // panel 200 wide give x between 0 and 300; a panel wider than its parent is held at 0.
        p.setX(qBound(0, p.x(), qMax(0, area.width() - width())));
        p.setY(qBound(0, p.y(), qMax(0, area.height() - height())));
        move(p);
        setProperty("kucunMoved", true);
        event->accept();
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void TMovablePanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button release ends the drag.
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}
