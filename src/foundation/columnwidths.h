#pragma once
// Widths of the text columns of an account set, read from the one place
// that defines them: the table definitions new account sets are created
// with. The network engine refuses text longer than its column while the
// local one would store it, so every edit box takes at most its column's
// width and every store checks the width first, with a message that names
// the field; both engines then give the same answer.
#include <QList>
#include <QString>

// Width in characters of a text column (varchar(n)); 0 when the column
// has no width, is not text or is unknown. Names in any case.
int ColumnWidth(const QString &table, const QString &column);

struct TextFieldValue {
    QString column;  // column of the table
    QString value;   // the text to be stored
    QString caption; // the field as the screen labels it
};

// "“<caption>”最多只能输入<n>个字符（现有<m>个），请修改。" for the first value
// longer than its column; empty when all fit.
QString TooLongFieldMessage(const QString &table, const QList<TextFieldValue> &fields);
// Throws DbError with that message when a value does not fit.
void CheckFieldWidths(const QString &table, const QList<TextFieldValue> &fields);
