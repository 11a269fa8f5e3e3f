#pragma once
// Every message box, input box and file dialog of the program goes through
// one Prompter. The program installs the Qt one; tests install a scripted one
// that records messages and answers questions from a queue.
#include <QString>
#include <QStringList>

class Prompter {
public:
    enum class Kind { Tip, Warning, Error, Question, Plain, Input, OpenFile, SaveFile, Directory };
    virtual ~Prompter() = default;

    virtual void message(Kind kind, const QString &text, const QString &caption) = 0;
    virtual bool askYesNo(const QString &text, const QString &caption) = 0;
    // ok=false when the user cancels.
    virtual QString inputText(const QString &caption, const QString &label, const QString &initial, bool password,
                              bool *ok) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString directoryName(const QString &caption, const QString &dir) = 0;

    // The installed prompter; a silent default (answers No, cancels) when none.
    static Prompter &current();
    static Prompter *install(Prompter *p); // returns the previous one
};

// Installs a prompter for the life of a scope and restores the previous one.
class PrompterScope {
public:
    explicit PrompterScope(Prompter *p) : m_prev(Prompter::install(p)) {}
    ~PrompterScope() { Prompter::install(m_prev); }
    PrompterScope(const PrompterScope &) = delete;
    PrompterScope &operator=(const PrompterScope &) = delete;

private:
    Prompter *m_prev;
};

inline const QString CaptionTip = QStringLiteral("友情提示");
inline const QString CaptionWarning = QStringLiteral("系统警告");
inline const QString CaptionError = QStringLiteral("错误提示");
inline const QString CaptionQuestion = QStringLiteral("系统询问");

void ShowTip(const QString &text, const QString &caption = CaptionTip);
void ShowWarning(const QString &text, const QString &caption = CaptionWarning);
void ShowError(const QString &text, const QString &caption = CaptionError);
// A box with only the text, no caption of its own.
void ShowPlain(const QString &text);
bool AskYesNo(const QString &text, const QString &caption = CaptionQuestion);
