#pragma once
#include "foundation/prompter.h"
class QWidget;

// Message boxes without icons, owned by the active window.
class QtPrompter : public Prompter {
public:
    void message(Kind kind, const QString &text, const QString &caption) override;
    bool askYesNo(const QString &text, const QString &caption) override;
    QString inputText(const QString &caption, const QString &label, const QString &initial, bool password,
                      bool *ok) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directoryName(const QString &caption, const QString &dir) override;
};
