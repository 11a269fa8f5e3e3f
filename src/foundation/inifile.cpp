/*
 * Loads an INI file into an ordered list of sections, each an ordered list of key/value entries,
 * edits that list in memory and writes it back whole. Reads and writes both go through findSection
 * and findEntry, which match names without regard to case and stop at the first match. Comment
 * lines and keyless lines stay in place as entries with an empty key, and save writes them back as
 * they were. save refuses to run when the file existed but could not be opened, and replaces the
 * file through a temporary file.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Lines that are neither a section header nor a key (comments, stray text)
// are kept in place as entries with an empty key; lookups skip them.

IniFile::IniFile(const QString &path) : m_path(path)
{
    // A missing file leaves the list empty, so reads return their defaults and save creates the
    // file.
    QFile file(path);
    if (!file.exists())
        return;
    m_existed = true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    // A leading byte-order mark is dropped so that a first line of "[Server]" is still seen as a
    // header.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        // Blank lines are not kept; save instead puts one blank line between sections.
        if (t.isEmpty())
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2).trimmed();
            // A repeated header such as [server] after [Server] reopens the first section, so its
            // keys join that section instead of starting a second one.
            current = findSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        if (!current) {
            // Text before the first section header: kept, never looked up.
            m_sections.append(Section{QString(), {}});
            current = &m_sections.last();
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // With eq <= 0, a line with no '=' or one that starts with '=' has no key. It is kept as
        // the untrimmed line, as are ';' and '#' comments even when they contain '='.
        if (eq <= 0 || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
            current->entries.append(Entry{QString(), line});
            continue;
        }
        // Duplicate keys are both kept, but lookups only ever find the first.
        current->entries.append(Entry{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()});
    }
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

namespace {
// The return type follows the constness of the list, so writeString can change the entry it finds.
// An empty key matches nothing, which keeps the keyless placeholder entries out of reach.
template <typename Entries>
auto findEntry(Entries &entries, const QString &key) -> decltype(&entries[0])
{
    if (key.isEmpty())
        return nullptr;
    for (auto &e : entries) {
        if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}
} // namespace

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    // An empty section name finds nothing, which also hides the unnamed section that holds text
    // before the first header.
    const Section *s = section.isEmpty() ? nullptr : findSection(section);
    return s && findEntry(s->entries, key.trimmed());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = section.isEmpty() ? nullptr : findSection(section);
    if (!s)
        return def;
    const Entry *e = findEntry(s->entries, key.trimmed());
    return e ? e->value : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString text = readString(section, key).trimmed();
    bool ok = false;
    // Base 10: "010" reads as 10, while "0x10", "yes" or an empty value give def.
    const int v = text.toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero number is true, so "2" reads as true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString name = section.trimmed();
    const QString k = key.trimmed();
    // A write with an empty section or key is dropped without notice.
    if (name.isEmpty() || k.isEmpty())
        return;
    // A value is one line; line breaks would split it into foreign keys.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = v.trimmed();

    Section *s = findSection(name);
    if (!s) {
        m_sections.append(Section{name, {}});
        s = &m_sections.last();
    }
    // An existing key keeps its stored spelling, for example "Port" stays "Port" when written as
    // "port"; only its value changes.
    if (Entry *e = findEntry(s->entries, k)) {
        e->value = v;
        return;
    }
    s->entries.append(Entry{k, v});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save()
{
    // Saving what little was read from an unreadable file would wipe it.
    if (m_unreadable)
        return false;
    QString text;
    bool first = true;
    for (const Section &s : m_sections) {
        if (s.name.isEmpty() && s.entries.isEmpty())
            continue;
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        if (!s.name.isEmpty())
            text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Entry &e : s.entries) {
            // Placeholder entries write their original line unchanged.
            if (e.key.isEmpty())
                text += e.value;
            else
                text += e.key + QLatin1Char('=') + e.value;
            text += QLatin1Char('\n');
        }
    }

    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Written to a temporary file beside the target and renamed over it, so
    // an interrupted save leaves the old file intact.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only permissions are set before any data is written.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // If commit fails, the old file stays as it was.
    if (!file.commit())
        return false;
    m_existed = true;
    return true;
}

bool IniFile::writeValue(const QString &path, const QString &section, const QString &key, const QString &value)
{
    // Each call reads and rewrites the whole file, so several settings are better changed through
    // one IniFile and a single save.
    IniFile ini(path);
    ini.writeString(section, key, value);
    return ini.save();
}
