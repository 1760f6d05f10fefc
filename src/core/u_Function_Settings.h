// The settings file Quarvex.ini and the program's folders.
//
// The ini format follows the Windows conventions scripts and users rely on: section and key
// names without regard to case, values trimmed, one pair of matching quotes around a value
// removed on reading. The writer adds such a pair when a value would otherwise not read back
// unchanged, so every value survives a round trip. Files are replaced atomically.
#pragma once

#include "u_TextFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// One ini file held in memory: read at construction (an absent file is empty), changed in
// memory, written by Save.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    bool Exists() const { return m_exists; }

    // Default when the section or key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    // Default also when the value is not an integer.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t fallback) const;
    // Stored as 0 and 1; any other integer counts as true, a non-integer gives the default.
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    // "." is the separator; a value written with "," (a Windows desktop's locale) reads too.
    double ReadFloat(const QString& section, const QString& key, double fallback) const;

    // Sets the key, adding it to the end of its section, or the section to the end of the file.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);

    // Writes the file atomically, in the encoding it was read in; false when it cannot be written.
    bool Save();

private:
    // Index of the section's header line, -1 when absent.
    qsizetype FindSection(const QString& section) const;
    // Index of the key's line within the section starting at header, -1 when absent.
    qsizetype FindKey(qsizetype header, const QString& key) const;
    // Index after the last key line of the section starting at header.
    qsizetype SectionEnd(qsizetype header) const;

    QString m_fileName;
    QStringList m_lines;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_exists = false;
};

// The settings file's folder, with a trailing "/": the program folder when it is writable
// (portable use), else $XDG_CONFIG_HOME/Quarvex/ (created on first use).
QString SettingsFolder();
// Points the settings at another folder for the rest of the run (child instances, tests);
// an empty text restores the default.
void SetSettingsFolder(const QString& folder);
// SettingsFolder() + "Quarvex.ini".
QString IniFileName();
bool IniExists();

// One value of Quarvex.ini; the file is read for each call.
int32_t IniReadInteger(const QString& section, const QString& key, int32_t fallback);
bool IniReadBool(const QString& section, const QString& key, bool fallback);
QString IniReadString(const QString& section, const QString& key, const QString& fallback);
double IniReadFloat(const QString& section, const QString& key, double fallback);

// One value written to Quarvex.ini (file and section created when missing); false when the
// file cannot be written.
bool IniWriteInteger(const QString& section, const QString& key, int32_t value);
bool IniWriteBool(const QString& section, const QString& key, bool value);
bool IniWriteString(const QString& section, const QString& key, const QString& value);
bool IniWriteFloat(const QString& section, const QString& key, double value);

// The program's full file name, and its folder with a trailing "/".
QString ProgramPath();
QString ProgramFolder();

// The run's private temporary folder with a trailing "/", removed at exit.
QString TempFolder();
// TempFolder() + name.
QString TempFileName(const QString& name);

// Where Windows and Wine behave differently the program takes the Wine branch on Linux, so
// this answers true.
bool IsRunningUnderWine();

// HTML engine numbers: 1, 2 and 3 stand for themselves, anything else is 0.
uint8_t IntToHtmlEngine(int32_t value);
int32_t HtmlEngineToInt(uint8_t engine);
