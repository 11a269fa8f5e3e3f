/*
 * Routes the free message and question functions to whichever Prompter is installed. When none is
 * installed, a silent one shows nothing, answers No and cancels every input and file dialog.
 * install swaps a plain global pointer and returns the previous one, so PrompterScope can put it
 * back. The installed object must outlive its installation.
 */
#include "prompter.h"

namespace {
class SilentPrompter : public Prompter {
public:
    void message(Kind, const QString &, const QString &) override {}
    bool askYesNo(const QString &, const QString &) override { return false; }
    QString inputText(const QString &, const QString &, const QString &, bool, bool *ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString directoryName(const QString &, const QString &) override { return {}; }
};

SilentPrompter g_silent;
Prompter *g_current = nullptr;
} // namespace

Prompter &Prompter::current()
{
    // g_silent has static storage, so the returned reference stays valid even when nothing is
    // installed.
    return g_current ? *g_current : static_cast<Prompter &>(g_silent);
}

Prompter *Prompter::install(Prompter *p)
{
    Prompter *prev = g_current;
    g_current = p;
    return prev;
}

void ShowTip(const QString &text, const QString &caption)
{
    Prompter::current().message(Prompter::Kind::Tip, text, caption);
}

void ShowWarning(const QString &text, const QString &caption)
{
    Prompter::current().message(Prompter::Kind::Warning, text, caption);
}

void ShowError(const QString &text, const QString &caption)
{
    Prompter::current().message(Prompter::Kind::Error, text, caption);
}

void ShowPlain(const QString &text)
{
    Prompter::current().message(Prompter::Kind::Plain, text, QString());
}

bool AskYesNo(const QString &text, const QString &caption)
{
    return Prompter::current().askYesNo(text, caption);
}
