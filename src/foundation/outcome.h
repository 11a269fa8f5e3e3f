#pragma once
// What an operation tells the user when it ends: whether it was carried out,
// and the message to show. The logic libraries return it and show nothing;
// the screens show it with ShowOutcome (foundation/ui/showoutcome.h), the
// command-line tool prints line().
#include "prompter.h"

#include <QString>
#include <vector>

struct Outcome {
    enum class Kind {
        Ok,      // carried out; the message, if any, is shown as a tip
        Info,    // not carried out, nothing wrong: a tip ("请选择…")
        Warning, // refused: bad input or a state that forbids it
        Error,   // failed: database, file or server
    };
    Kind kind = Kind::Ok;
    // The Chinese text; empty when there is nothing to show.
    QString message;
    // What follows the message as it stands (the engine's text of a failure).
    QString detail;
    // The box's caption; empty for the usual one of the kind.
    QString caption;
    // objectName of the control the user has to mend; the screen puts the
    // focus there (selecting its text) after the messages.
    QString field;
    // Boxes shown after this one, in order (a refusal followed by the
    // operation's own failure message). Their kinds do not change ok().
    std::vector<Outcome> followUps;
    // The whole outcome in one line, for when the boxes in a row would read
    // differently; empty when text() says it.
    QString summary;

    bool ok() const { return kind == Kind::Ok; }
    // Message and detail as the first box shows them.
    QString text() const { return message + detail; }
    // What the command-line tool prints: the summary, else text().
    QString line() const { return summary.isEmpty() ? text() : summary; }
    // The caption shown: the given one, else that of the kind.
    QString shownCaption() const;
    // Whether the first box is shown at all.
    bool hasMessage() const { return !text().isEmpty(); }

    // The same outcome naming the control to focus.
    Outcome focusing(const QString &objectName) const
    {
        Outcome o = *this;
        o.field = objectName;
        return o;
    }
    // The same outcome with one more box after the ones it has.
    Outcome followedBy(const Outcome &next) const
    {
        Outcome o = *this;
        o.followUps.push_back(next);
        return o;
    }

    static Outcome make(Kind kind, const QString &message, const QString &detail, const QString &caption)
    {
        Outcome o;
        o.kind = kind;
        o.message = message;
        o.detail = detail;
        o.caption = caption;
        return o;
    }
    static Outcome done(const QString &message = QString(), const QString &caption = QString())
    {
        return make(Kind::Ok, message, QString(), caption);
    }
    static Outcome info(const QString &message, const QString &caption = QString())
    {
        return make(Kind::Info, message, QString(), caption);
    }
    static Outcome warning(const QString &message, const QString &caption = QString())
    {
        return make(Kind::Warning, message, QString(), caption);
    }
    static Outcome error(const QString &message, const QString &detail = QString(), const QString &caption = QString())
    {
        return make(Kind::Error, message, detail, caption);
    }
};

inline QString Outcome::shownCaption() const
{
    if (!caption.isEmpty())
        return caption;
    switch (kind) {
    case Kind::Warning: return CaptionWarning;
    case Kind::Error: return CaptionError;
    default: return CaptionTip;
    }
}
