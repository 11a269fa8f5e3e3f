/*
 * Implements Prompter with Qt dialogs: message boxes without icons and with Chinese button
 * captions, a yes/no question, text input, and file and folder choosers. Each dialog is parented
 * to the window active at the moment of the call.
 */
#include "qtprompter.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QWidget *owner()
{
    // Null when no window of the application is active; the dialogs then open as top-level
    // windows.
    return QApplication::activeWindow();
}
} // namespace

void QtPrompter::message(Kind, const QString &text, const QString &caption)
{
    // kind is ignored, so every kind looks the same; only an empty caption is replaced by the
    // program title.
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? m_programTitle : caption, text, QMessageBox::Ok, owner());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool QtPrompter::askYesNo(const QString &text, const QString &caption)
{
    // No fallback here: an empty caption gives an untitled box.
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, owner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    // Yes is the default, so Enter answers yes; closing the box any other way returns false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompter::inputText(const QString &caption, const QString &label, const QString &initial, bool password,
                              bool *ok)
{
    return QInputDialog::getText(owner(), caption, label, password ? QLineEdit::Password : QLineEdit::Normal, initial,
                                 ok);
}

QString QtPrompter::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // Each chooser returns an empty string when cancelled.
    return QFileDialog::getOpenFileName(owner(), caption, dir, filter);
}

QString QtPrompter::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(owner(), caption, dir, filter);
}

QString QtPrompter::directoryName(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(owner(), caption, dir);
}
