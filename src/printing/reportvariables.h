#pragma once
// Report variables, grouped in named categories as the designer lists
// them. Values are plain data (text, numbers, date-times); the template
// shows them as text and escapes them, so a value needs no quoting.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ReportVariables {
public:
    struct Variable {
        QString category;
        QString name;
        QVariant value;
    };

    void Clear();
    // Adds an empty category (kept in the order added).
    void AddCategory(const QString &category);
    // Adds or replaces a variable of a category (the category is added
    // when missing). Names compare without regard to case.
    void AddVariable(const QString &category, const QString &name, const QVariant &value);

    bool contains(const QString &name) const;
    QVariant value(const QString &name, const QVariant &def = QVariant()) const;
    const QStringList &categories() const { return m_categories; }
    const QList<Variable> &variables() const { return m_variables; }

private:
    QStringList m_categories;
    QList<Variable> m_variables;
};
