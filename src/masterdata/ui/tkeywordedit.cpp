/*
 * Line edit where Enter emits searchRequested with the trimmed keyword and Down clears the box and
 * emits downPressed. Every other key goes to QLineEdit.
 */
#include "tkeywordedit.h"
#include "screens/ui/tfrmbase.h"

#include <QKeyEvent>

TKeywordEdit::TKeywordEdit(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    TfrmBaseKeepEnter(this);
}

QString TKeywordEdit::keyword() const
{
    const QString k = text().trimmed();
    // Text equal to the hint counts as no keyword, so Enter on it emits nothing.
    return k == placeholderText().trimmed() ? QString() : k;
}

void TKeywordEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (!keyword().isEmpty())
            emit searchRequested(keyword());
        return;
    case Qt::Key_Down:
        event->accept();
        clear();
        emit downPressed();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}
