/*
 * A non-modal, always-on-top window with one centred line of text, which holds a wait cursor while
 * it exists. The constructor shows it and paints it at once, setText repaints on each change, and
 * the destructor restores the cursor, so callers scope an instance to the span of the slow work.
 */
#include "tfrmprogress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TfrmProgress::TfrmProgress(const QString &text, const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(caption);
    setModal(false);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("lblText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(300);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->addWidget(m_label);
    adjustSize();
    // Without a parent, the window is centred on the primary screen's available area.
    if (!parent) {
        if (QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursor = true;
    show();
    // Events are processed without user input, so the window appears before the caller blocks in
    // its work, while keys and clicks are not acted on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfrmProgress::~TfrmProgress()
{
    // m_cursor pairs this restore with the single override set in the constructor.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

void TfrmProgress::setText(const QString &text)
{
    m_label->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TfrmProgress::text() const
{
    return m_label->text();
}
