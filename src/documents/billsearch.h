#pragma once
// Criteria of a bill list (date range, search field, approval state) and the
// WHERE clause they give, shared by every bill list.
#include <QDate>
#include <QList>
#include <QString>

class SqlDialect;

enum TBillState { bsComfir, bsCancel, bsAll, bsOver, bsNotOver };

struct TSearchObj {
    QString FBeginDate; // yyyy-mm-dd
    QString FEndDate;
    QString FFieldName; // column searched, empty for none
    QString FFieldValue;
    bool FLike = false;
    TBillState FBs = bsAll;

    QDate beginDate() const { return QDate::fromString(FBeginDate, QStringLiteral("yyyy-MM-dd")); }
};

// The opening criteria: the month of today, no field, all states.
TSearchObj DefaultSearch(const QDate &today);

// One entry of a list's search field box: the title shown and the column.
struct SearchField {
    QString title;
    QString column;
};

// The fields of the list of a kind (BillKind).
QList<SearchField> BillSearchFields(int kind);

// " WHERE dDate BETWEEN … AND … [AND field …] [AND IsSH=…]" (without the
// bill kind). The field must be one of the list's columns; the value is
// quoted. The date column is dDate.
QString SearchWhere(const SqlDialect &d, const TSearchObj &s);

// The statement of the list of a kind (BillKind): every header of the
// criteria, in bill number order. No row cap.
QString BillListSql(const SqlDialect &d, int kind, const TSearchObj &s);
// The lines of one bill of the kind under a list, in line order (parameter :sCode).
QString BillLinesSql(int kind);

// Year list entries "今年", "去年", "前年", "上一年", "下一年" and month list
// entries "1月份" … "12月份", "全年", "上半年", "下半年": change the range.
// False for an unknown entry.
bool ApplyYearEntry(TSearchObj &s, const QString &entry, const QDate &today);
bool ApplyMonthEntry(TSearchObj &s, const QString &entry);
QStringList YearEntries();
QStringList MonthEntries();
