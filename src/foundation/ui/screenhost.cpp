/*
 * Stores menu commands under lower-cased names, so lookups ignore case and a later add replaces an
 * earlier one.
 */
#include "screenhost.h"

void ScreenRegistry::add(const QString &menuName, MenuCommand command)
{
    m_commands.insert(menuName.toLower(), std::move(command));
}

MenuCommand ScreenRegistry::find(const QString &menuName) const
{
    return m_commands.value(menuName.toLower());
}
