#pragma once
// A Prompter for tests: records every message and answers questions, input
// boxes and file dialogs from queues (No / cancel when a queue is empty).
#include "foundation/prompter.h"
#include <QList>
#include <QQueue>

class ScriptedPrompter : public Prompter {
public:
    struct Message {
        Kind kind;
        QString text;
        QString caption;
    };

    ScriptedPrompter() : m_scope(this) {}

    QList<Message> messages;
    QQueue<bool> answers;      // for askYesNo
    QQueue<QString> inputs;    // for inputText; a null QString means cancel
    QQueue<QString> fileNames; // for the file and folder dialogs

    void message(Kind kind, const QString &text, const QString &caption) override;
    bool askYesNo(const QString &text, const QString &caption) override;
    QString inputText(const QString &caption, const QString &label, const QString &initial, bool password,
                      bool *ok) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directoryName(const QString &caption, const QString &dir) override;

    // Text of the last message, or empty.
    QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastCaption() const { return messages.isEmpty() ? QString() : messages.last().caption; }
    QStringList texts() const;
    void clear() { messages.clear(); }

private:
    PrompterScope m_scope;
};
