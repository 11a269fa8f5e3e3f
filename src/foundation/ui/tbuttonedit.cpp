/*
 * Line edit with a "..." tool button drawn inside its right edge; the button's click is forwarded
 * as buttonClicked, and its enabled state follows the edit's.
 */
#include "tbuttonedit.h"

#include <QEvent>
#include <QStyle>
#include <QToolButton>

TButtonEdit::TButtonEdit(QWidget *parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setCursor(Qt::ArrowCursor);
    // NoFocus keeps the focus in the edit when the button is clicked.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px 2px; }"));
    connect(m_button, &QToolButton::clicked, this, &TButtonEdit::buttonClicked);
    // The 22-pixel right margin matches the button's width, so text never runs under it.
    setTextMargins(0, 0, 22, 0);
}

void TButtonEdit::clickButton()
{
    if (isEnabled() && m_button->isEnabled())
        emit buttonClicked();
}

void TButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int h = height() - 2 * frame;
    // The button stays inside the frame at full inner height: an edit 24 pixels high with a
    // 2-pixel frame gives a 22 by 20 button.
    m_button->setGeometry(width() - frame - 22, frame, 22, h);
}

void TButtonEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_button->setEnabled(isEnabled());
}
