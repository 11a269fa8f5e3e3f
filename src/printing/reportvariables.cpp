/*
 * Keeps categories and variables in insertion order and finds names case-insensitively by a linear
 * scan.
 */
#include "reportvariables.h"

void ReportVariables::Clear()
{
    m_categories.clear();
    m_variables.clear();
}

void ReportVariables::AddCategory(const QString &category)
{
    // A category differing only in case is not added again; the first spelling stays.
    if (!m_categories.contains(category, Qt::CaseInsensitive))
        m_categories << category;
}

void ReportVariables::AddVariable(const QString &category, const QString &name, const QVariant &value)
{
    AddCategory(category);
    // An existing variable keeps its place and its original name spelling but takes the new
    // category and value.
    for (auto &v : m_variables) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.category = category;
            v.value = value;
            return;
        }
    }
    m_variables.append({category, name, value});
}

bool ReportVariables::contains(const QString &name) const
{
    for (const auto &v : m_variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant ReportVariables::value(const QString &name, const QVariant &def) const
{
    for (const auto &v : m_variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    return def;
}
