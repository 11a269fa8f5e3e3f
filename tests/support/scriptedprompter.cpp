/*
 * Gives tests a prompter that never waits for a person: each call first appends its kind, caption
 * and text (the label for input boxes, empty for dialogs) to messages, then takes its answer from
 * the matching queue, falling back to No or a null string when that queue is empty.
 */
#include "scriptedprompter.h"

void ScriptedPrompter::message(Kind kind, const QString &text, const QString &caption)
{
    messages.append({kind, text, caption});
}

bool ScriptedPrompter::askYesNo(const QString &text, const QString &caption)
{
    messages.append({Kind::Question, text, caption});
    return answers.isEmpty() ? false : answers.dequeue();
}

QString ScriptedPrompter::inputText(const QString &caption, const QString &label, const QString &, bool, bool *ok)
{
    messages.append({Kind::Input, label, caption});
    // A null string, whether queued or from an empty queue, sets *ok false and so reads as cancel;
    // an empty but non-null string still counts as confirmed.
    QString v = inputs.isEmpty() ? QString() : inputs.dequeue();
    if (ok)
        *ok = !v.isNull();
    return v;
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &, const QString &)
{
    messages.append({Kind::OpenFile, QString(), caption});
    // The open, save and folder dialogs all draw from the one fileNames queue, so names must be
    // queued in the order the dialogs appear.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &, const QString &)
{
    messages.append({Kind::SaveFile, QString(), caption});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompter::directoryName(const QString &caption, const QString &)
{
    messages.append({Kind::Directory, QString(), caption});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}
