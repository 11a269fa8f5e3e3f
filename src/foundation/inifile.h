#pragma once
// INI file whose section and key names match without regard to case. Keeps
// the order and spelling of the sections and keys it finds; new ones are
// appended. Saved as UTF-8, readable by its owner only (it may hold the
// server password).
#include <QString>
#include <QStringList>
#include <QList>

class IniFile {
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    bool existed() const { return m_existed; }

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Text that is not a whole number reads as def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Writes the file (creating its folder); false on failure.
    bool save();

    // Open, write one key, save: what screens that change one setting do.
    static bool writeValue(const QString &path, const QString &section, const QString &key, const QString &value);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QString m_path;
    bool m_existed = false;
    bool m_unreadable = false; // existed but could not be read: never overwrite
    QList<Section> m_sections;
};
