/*
 * Builds every SQL fragment, bound value and connection setting that differs between SQLite and
 * PostgreSQL, in two private dialect classes that SqlDialect::create picks from one network flag.
 * Callers hold only the SqlDialect interface, so the same query code gets text dates, 1/0 booleans
 * and REAL money locally, and timestamps, TRUE/FALSE and exact numeric text on the server. Both
 * dialects also sort driver errors by their native codes, so callers can tell a conflict worth
 * retrying and a duplicate key from other failures. The two free functions at the end turn a date
 * or moment read back from either engine into Qt types.
 */
#include "dialect.h"
#include "money.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Locally dates are stored as text, so every date form here is a text comparison or a substring of
// the stored value.
class SqliteDialect : public SqlDialect {
public:
    bool isNetwork() const override { return false; }
    QString driver() const override { return QStringLiteral("QSQLITE"); }
    QString dateBetween(const QString &column, const QDate &start, const QDate &end) const override
    {
        // A plain text comparison, which orders correctly because both bounds are zero-padded
        // yyyy-MM-dd.
        return QStringLiteral("%1 BETWEEN '%2' AND '%3'")
            .arg(column, start.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd")));
    }
    QString dateLiteral(const QDate &d) const override
    {
        return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    }
    QString dateTimeLiteral(const QDateTime &dt) const override
    {
        return QStringLiteral("'%1'").arg(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    // Bound in the same text form as dateLiteral, so a bound value and a literal compare equal.
    QVariant dateValue(const QDate &d) const override { return d.toString(QStringLiteral("yyyy-MM-dd")); }
    QVariant dateTimeValue(const QDateTime &dt) const override
    {
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Takes the first ten characters, e.g. '2026-08-31 10:00:00' gives '2026-08-31'.
    QString dateText(const QString &column) const override { return QStringLiteral("substr(%1,1,10)").arg(column); }
    QString dateFormDiffers(const QString &column) const override
    {
        // date() returns NULL for text it cannot read, so '2026-7-5' matches by the second test,
        // and '2026-08-31T10:00:00' matches by the third because date() gives '2026-08-31', which
        // is not the stored text.
        return QStringLiteral("(typeof(%1) <> 'text' OR date(%1) IS NULL OR date(%1) <> %1)").arg(column);
    }
    QString storedDateText(const QString &column) const override
    {
        return QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    }
    QString boolLiteral(bool b) const override { return b ? QStringLiteral("1") : QStringLiteral("0"); }
    QVariant boolValue(bool b) const override { return b ? 1 : 0; }
    QString yearMonth(const QString &column) const override { return QStringLiteral("substr(%1,1,7)").arg(column); }
    QString year(const QString &column) const override { return QStringLiteral("substr(%1,1,4)").arg(column); }
    QString likeCI() const override { return QStringLiteral("LIKE"); }
    QString checkedCount(const QString &column) const override { return column; }
    QString forUpdate() const override { return QString(); }
    QString codePointOrder(const QString &column) const override { return column; }
    // IMMEDIATE takes the write lock at BEGIN, so a second writer is stopped there rather than
    // partway through a transaction that has already read.
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QStringList beginReadOnlyTransaction() const override
    {
        // query_only is a connection setting, not a transaction one, so it is set before BEGIN and
        // stays set until endReadOnlyTransaction turns it off after the transaction has ended.
        return {QStringLiteral("PRAGMA query_only=1"), QStringLiteral("BEGIN")};
    }
    QString endReadOnlyTransaction() const override { return QStringLiteral("PRAGMA query_only=0"); }
    QVariant moneyValue(const Money &m) const override { return m.toDouble(); }
    void prepareConnection(QSqlDatabase &db) const override
    {
        QSqlQuery q(db);
        // SQLite checks foreign keys only on connections that switch them on, so each new
        // connection must run this.
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // Write-ahead logging: a commit appends to the -wal file instead of
        // rewriting pages through a rollback journal, and readers (reports,
        // kucunctl) keep reading while a bill posts. The mode is stored in
        // the file; a read-only file keeps its mode. An empty file is left
        // as it is (it may be a file the user picked by mistake and is
        // refused unchanged); it switches on the first open after its
        // tables exist.
        if (q.exec(QStringLiteral("PRAGMA page_count")) && q.next() && q.value(0).toLongLong() > 0)
            q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // FULL: every commit is synced to the -wal file before it returns, so
        // a posting reported as done survives a power cut as well as a
        // crash. NORMAL would only survive a crash of the program; in WAL
        // mode the one sync per commit is cheap (bench_approval measures it).
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    bool isRetryable(const QSqlError &err) const override
    {
        const QString code = err.nativeErrorCode();
        // SQLite's result codes for a busy and for a locked database; both clear once the other
        // connection finishes.
        return code == QLatin1String("5") || code == QLatin1String("6");
    }
    bool isUniqueViolation(const QSqlError &err) const override
    {
        const QString code = err.nativeErrorCode();
        // The general constraint code also covers other constraints, such as NOT NULL or foreign
        // keys, so the message must name UNIQUE as well before the error counts as a duplicate.
        return (code == QLatin1String("19") || code == QLatin1String("2067") || code == QLatin1String("1555"))
               && err.text().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
    }
};

class PostgresDialect : public SqlDialect {
public:
    bool isNetwork() const override { return true; }
    QString driver() const override { return QStringLiteral("QPSQL"); }
    QString dateBetween(const QString &column, const QDate &start, const QDate &end) const override
    {
        // The columns are timestamps, so the end bound is pushed to 23:59:59 to keep the whole
        // last day, e.g. 2026-01-31 18:00 still falls in January.
        return QStringLiteral("%1 BETWEEN '%2 00:00:00' AND '%3 23:59:59'")
            .arg(column, start.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd")));
    }
    QString dateLiteral(const QDate &d) const override
    {
        return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    }
    QString dateTimeLiteral(const QDateTime &dt) const override
    {
        return QStringLiteral("'%1'").arg(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    QVariant dateValue(const QDate &d) const override { return d.toString(QStringLiteral("yyyy-MM-dd")); }
    QVariant dateTimeValue(const QDateTime &dt) const override
    {
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    QString dateText(const QString &column) const override
    {
        return QStringLiteral("to_char(%1,'YYYY-MM-DD')").arg(column);
    }
    QString dateFormDiffers(const QString &column) const override
    {
        // True for any value that is not exactly midnight.
        return QStringLiteral("(%1 <> date_trunc('day', %1))").arg(column);
    }
    QString storedDateText(const QString &column) const override
    {
        return QStringLiteral("to_char(%1,'YYYY-MM-DD HH24:MI:SS')").arg(column);
    }
    QString boolLiteral(bool b) const override { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
    QVariant boolValue(bool b) const override { return b; }
    QString yearMonth(const QString &column) const override
    {
        return QStringLiteral("to_char(%1,'YYYY-MM')").arg(column);
    }
    QString year(const QString &column) const override { return QStringLiteral("to_char(%1,'YYYY')").arg(column); }
    QString likeCI() const override { return QStringLiteral("ILIKE"); }
    QString checkedCount(const QString &column) const override { return QStringLiteral("COALESCE(%1,0)").arg(column); }
    // A posting locks the rows it selects, so concurrent postings wait for each other row by row.
    QString forUpdate() const override { return QStringLiteral(" FOR UPDATE"); }
    // The "C" collation orders by bytes, which gives the same order as the program's sort of the
    // same codes.
    QString codePointOrder(const QString &column) const override { return column + QStringLiteral(" COLLATE \"C\""); }
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    // READ ONLY ends with the transaction, so endReadOnlyTransaction has nothing to undo.
    QStringList beginReadOnlyTransaction() const override { return {QStringLiteral("BEGIN READ ONLY")}; }
    QString endReadOnlyTransaction() const override { return QString(); }
    // Bound as exact text so the numeric column receives no binary rounding.
    QVariant moneyValue(const Money &m) const override { return m.toString(); }
    void prepareConnection(QSqlDatabase &db) const override
    {
        QSqlQuery q(db);
        // Keeps the server's informational notices out of the driver's messages.
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
    bool isRetryable(const QSqlError &err) const override
    {
        const QString code = err.nativeErrorCode();
        // SQLSTATE serialization_failure and deadlock_detected: the whole transaction can be run
        // again.
        return code == QLatin1String("40001") || code == QLatin1String("40P01");
    }
    bool isUniqueViolation(const QSqlError &err) const override
    {
        // SQLSTATE unique_violation.
        return err.nativeErrorCode() == QLatin1String("23505");
    }
};

} // namespace

std::unique_ptr<SqlDialect> SqlDialect::create(bool network)
{
    if (network)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

QString SqlDialect::iif(const QString &cond, const QString &a, const QString &b) const
{
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(cond, a, b);
}

QString SqlDialect::moneyLiteral(const Money &m) const
{
    return m.toString();
}

QDate VariantDate(const QVariant &v)
{
    // A text value is cut to its first ten characters, so '2026-08-31 10:00:00' and
    // '2026-08-31T10:00:00' both give 31 August; unreadable text gives an invalid date.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime VariantDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    // Turns an ISO form with T into the space form, so both parse with one pattern.
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // A bare date such as '2026-08-31' fails the 19-character parse and becomes midnight of that
    // day; text that is neither gives an invalid QDateTime.
    if (!dt.isValid())
        dt = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
    return dt;
}
