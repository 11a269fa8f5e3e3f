/*
 * A topmost, frameless busy strip, and BusyScope pairing it with the wait cursor: its constructor
 * sets the cursor and shows the strip, its destructor hides and deletes the strip and restores the
 * cursor.
 */
#include "tfrmprocess.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

TfrmProcess::TfrmProcess(QWidget *over)
    : QFrame(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), m_over(over)
{
    setObjectName(QStringLiteral("frmProcess"));
    setWindowTitle(QStringLiteral("下载数据"));
    // Shown without activation, so the focus stays with the window doing the work.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(512, 48);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(pal);
    auto *lay = new QHBoxLayout(this);
    m_label = new QLabel(QStringLiteral("正在获取数据，请稍后....."), this);
    m_label->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_label);
}

void TfrmProcess::setText(const QString &text)
{
    m_label->setText(text);
}

QString TfrmProcess::text() const
{
    return m_label->text();
}

void TfrmProcess::showNow()
{
    // Centres over the window of over, else the active window, else a 1024 x 768 area at the
    // origin.
    QWidget *w = m_over ? m_over->window() : QApplication::activeWindow();
    QRect area = w ? w->frameGeometry() : QRect(0, 0, 1024, 768);
    move(area.center() - QPoint(width() / 2, height() / 2));
    // Pending paints run without user input, then repaint paints at once, because the work that
    // follows blocks the event loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    show();
    repaint();
}

BusyScope::BusyScope(QWidget *over, const QString &text) : m_notice(new TfrmProcess(over))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!text.isEmpty())
        m_notice->setText(text);
    m_notice->showNow();
}

BusyScope::~BusyScope()
{
    m_notice->hide();
    delete m_notice;
    QApplication::restoreOverrideCursor();
}
