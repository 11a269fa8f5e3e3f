#pragma once
// Every SQL form that differs between the local engine (SQLite) and the
// network engine (PostgreSQL) comes from here; no other code tests the mode
// to build SQL.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;

class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    static std::unique_ptr<SqlDialect> create(bool network);

    virtual bool isNetwork() const = 0;
    // Qt SQL driver name.
    virtual QString driver() const = 0;

    // "col BETWEEN '2026-01-01' AND '2026-01-31'" (local) or with the times
    // 00:00:00 and 23:59:59 (network).
    virtual QString dateBetween(const QString &column, const QDate &start, const QDate &end) const = 0;
    // Literal of a business date, for comparisons and inserts.
    virtual QString dateLiteral(const QDate &d) const = 0;
    virtual QString dateTimeLiteral(const QDateTime &dt) const = 0;
    // Value to bind for a business date / a moment (text locally, QDate/QDateTime on the server).
    virtual QVariant dateValue(const QDate &d) const = 0;
    virtual QVariant dateTimeValue(const QDateTime &dt) const = 0;
    // Text "yyyy-mm-dd" of a date column, for selecting it.
    virtual QString dateText(const QString &column) const = 0;
    // Condition: a business date column holds a value in another form than
    // the one the program writes ('yyyy-mm-dd' locally, midnight on the
    // server), e.g. '2026-7-5' or '2026-08-31T10:00:00' written by hand.
    virtual QString dateFormDiffers(const QString &column) const = 0;
    // The value of a date column as stored, as text.
    virtual QString storedDateText(const QString &column) const = 0;
    // 1/0 locally, TRUE/FALSE on the server.
    virtual QString boolLiteral(bool b) const = 0;
    // Value to bind for a Bool column.
    virtual QVariant boolValue(bool b) const = 0;
    // "col=1" / "col=TRUE" and the negation.
    QString isTrue(const QString &column) const { return column + QStringLiteral("=") + boolLiteral(true); }
    QString isFalse(const QString &column) const { return column + QStringLiteral("=") + boolLiteral(false); }
    // The stock quantity compared by the shortage check: as stored locally,
    // a missing value counting as 0 on the server.
    virtual QString checkedCount(const QString &column) const = 0;
    // CASE WHEN cond THEN a ELSE b END (same form on both engines).
    QString iif(const QString &cond, const QString &a, const QString &b) const;
    // Year and month "yyyy-mm" / year "yyyy" of a date column, as text.
    virtual QString yearMonth(const QString &column) const = 0;
    virtual QString year(const QString &column) const = 0;
    // LIKE locally (already case-insensitive for ASCII), ILIKE on the server.
    virtual QString likeCI() const = 0;
    // " FOR UPDATE" on the server; nothing locally (the whole file is locked
    // by the write transaction).
    virtual QString forUpdate() const = 0;
    // A text column ordered by its characters' code points, the order a
    // posting takes its locks in (the server's own collation could differ
    // from the program's sort of the same codes).
    virtual QString codePointOrder(const QString &column) const = 0;
    // Statement that opens a write transaction: BEGIN IMMEDIATE / BEGIN.
    virtual QString beginTransaction() const = 0;
    // Statements that open a transaction in which nothing can be written,
    // and the one that lifts that again after it ended (empty when none).
    virtual QStringList beginReadOnlyTransaction() const = 0;
    virtual QString endReadOnlyTransaction() const = 0;
    // Text of a Money value written into SQL (exact four decimals).
    QString moneyLiteral(const class Money &m) const;
    // Value to bind for a Money column: exact text on the server (numeric),
    // a double locally (the column is REAL).
    virtual QVariant moneyValue(const class Money &m) const = 0;
    // " LIMIT n"
    QString limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }
    // Sets engine options on a freshly opened connection (busy timeout,
    // foreign keys, ...).
    virtual void prepareConnection(QSqlDatabase &db) const = 0;
    // Whether an error text/code is a transient conflict worth retrying
    // (serialization failure, deadlock, busy file).
    virtual bool isRetryable(const class QSqlError &err) const = 0;
    // Whether an error is the violation of a unique index.
    virtual bool isUniqueViolation(const class QSqlError &err) const = 0;
};

// A date or moment read back from either engine (text locally, a date-time
// on the server).
QDate VariantDate(const QVariant &v);
QDateTime VariantDateTime(const QVariant &v);
