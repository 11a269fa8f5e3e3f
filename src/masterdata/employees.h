#pragma once
// Employees (职员, table ZlEmployee): the handlers named on bills. List
// statement, in-use probe, storing, code change, default handler and batch
// pinyin codes. No widgets.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <optional>

class Tdm;

inline const QString EmployeeStateActive = QStringLiteral("在职");
inline const QString EmployeeStateLeft = QStringLiteral("离职");

inline const QString EmployeeListSql = QStringLiteral("SELECT * FROM ZlEmployee");
inline const QString EmployeeListOrder = QStringLiteral(" ORDER BY EmpCode ASC");

struct EmployeeRecord {
    QString EmpCode, EmpName, EmpSex, EmpPhone, EmpAddr, EmpState, EmpNote, IMCode;
    QDate EmpInDate;
};

QList<QPair<QString, QString>> EmployeeSearchFields();

std::optional<EmployeeRecord> LoadEmployee(Tdm &dm, const QString &code);
bool EmployeeCodeExists(Tdm &dm, const QString &code);
// An employee is in use when a receipt or issue bill names him as handler
// (bills keep the name, not the code).
bool EmployeeInUse(Tdm &dm, const QString &name);

// Stores a new employee; with autoCode the "E" code is issued afresh.
// Returns the stored code. Throws DbError.
QString InsertEmployee(Tdm &dm, const EmployeeRecord &rec, bool autoCode);
void UpdateEmployee(Tdm &dm, const EmployeeRecord &rec);
void DeleteEmployee(Tdm &dm, const QString &code);
// One statement: bills name employees, so nothing else changes.
void ChangeEmployeeCode(Tdm &dm, const QString &oldCode, const QString &newCode);
// Sets the employee's IMCode from the name; returns the code written.
QString UpdateEmployeeIMCode(Tdm &dm, const QString &code, const QString &name);
// The stored row, keyed by column name; empty when there is none.
QVariantMap EmployeeRowValues(Tdm &dm, const QString &code);

// Makes the name the default handler: DefaultEmp in SysSet.ini and in the
// runtime values. Returns false when the file could not be written.
bool SetDefaultEmp(Tdm &dm, const QString &name);
