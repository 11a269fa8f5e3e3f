#pragma once
#include "foundation/prompter.h"

#include <QString>
class QWidget;

// Message boxes without icons, owned by the active window. A box without a
// caption of its own (ShowPlain) is titled with the program's title.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QString programTitle = QString()) : m_programTitle(std::move(programTitle)) {}
    void message(Kind kind, const QString &text, const QString &caption) override;
    bool askYesNo(const QString &text, const QString &caption) override;
    QString inputText(const QString &caption, const QString &label, const QString &initial, bool password,
                      bool *ok) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directoryName(const QString &caption, const QString &dir) override;

private:
    QString m_programTitle;
};
