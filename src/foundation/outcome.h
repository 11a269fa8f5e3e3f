#pragma once
// What an operation tells the user when it ends: whether it was carried out,
// and the message to show. The logic libraries return it and show nothing;
// the screens show it with ShowOutcome (foundation/ui/showoutcome.h), the
// command-line tool prints it.
#include "prompter.h"

#include <QString>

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

    bool ok() const { return kind == Kind::Ok; }
    // Message and detail as shown.
    QString text() const { return message + detail; }
    // The caption shown: the given one, else that of the kind.
    QString shownCaption() const;
    // Whether a box is shown at all.
    bool hasMessage() const { return !text().isEmpty(); }

    static Outcome done(const QString &message = QString(), const QString &caption = QString())
    {
        return {Kind::Ok, message, QString(), caption};
    }
    static Outcome info(const QString &message, const QString &caption = QString())
    {
        return {Kind::Info, message, QString(), caption};
    }
    static Outcome warning(const QString &message, const QString &caption = QString())
    {
        return {Kind::Warning, message, QString(), caption};
    }
    static Outcome error(const QString &message, const QString &detail = QString(), const QString &caption = QString())
    {
        return {Kind::Error, message, detail, caption};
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
