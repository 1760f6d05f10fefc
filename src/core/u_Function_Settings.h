// The settings file Quarvex.ini and the program's folders.
//
// The ini format follows the Windows conventions scripts and users rely on: section and key
// names without regard to case, values trimmed, one pair of matching quotes around a value
// removed on reading. The writer adds such a pair when a value would otherwise not read back
// unchanged, so every value survives a round trip. Files are replaced atomically.
#pragma once

#include "u_TextFile.h"

#include <QRect>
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
    // Removes the section's header and every line up to the next section; nothing when absent.
    void EraseSection(const QString& section);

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

// The section of the program-wide options.
inline const QString kMainSection = QStringLiteral("main");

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
// Removes the section with all its keys from Quarvex.ini; false when the file cannot be written.
bool IniEraseSection(const QString& section);

// One value of the named ini file (a deck's input values), read or written as above.
QString IniFileReadString(
    const QString& fileName, const QString& section, const QString& key, const QString& fallback);
bool IniFileWriteString(
    const QString& fileName, const QString& section, const QString& key, const QString& value);

// The program's full file name, its folder with a trailing "/", and its file name alone.
QString ProgramPath();
QString ProgramFolder();
QString ProgramFileName();

// The run's private temporary folder with a trailing "/", removed at exit.
QString TempFolder();
// TempFolder() + name.
QString TempFileName(const QString& name);

// Whether the text may serve as the instance id of "/ID=": up to 32 ASCII letters and digits
// (empty is the normal, unnamed instance). Anything else could lead a file name out of its folder.
bool IsValidInstanceId(QStringView id);
// The options module's instance id when it is valid, else empty (the refusal is logged): the
// form every file name takes it in.
QString FileNameInstanceId();
// TempFileName(prefix + instance id + "_" + a draw of the shared generator below 1000000 +
// extension). Drawing keeps the order of the run's random numbers reproducible.
QString UniqueTempFileName(const QString& prefix, const QString& extension);
// Writes an RTF text for the renderer: to UniqueTempFileName("temp", ".rtf") with useTemp or
// an empty folder, else to folder + "temp" + instance id + ".rtf". The file name, or empty when
// it could not be written.
QString SaveRtfToTempFile(const QString& rtf, const QString& folder, bool useTemp);
// Writes an HTML page (UTF-8) as prefix + instance id + "_" + TimestampText() + "_" + number
// padded with zeros to 6 digits + ".html", the prefix "tmpa" with alternate and "temp"
// otherwise, in the temporary folder with useTemp or an empty folder, else in folder. The file
// name, or empty when it could not be written.
QString SaveHtmlToTempFile(
    const QString& html, const QString& folder, bool useTemp, int32_t number, bool alternate);

// Whether a desktop session is there to show windows and open files in: a GUI application on a
// platform other than "offscreen" and "minimal". Headless runs answer false.
bool HasDesktop();

// The user's desktop folder (XDG, else the home folder) with a trailing "/".
QString DesktopFolder();
// The available area of the primary screen; without a screen to ask (headless runs) a fixed
// 1920 x 1080 area at 0, 0, so that layouts computed from it stay the same on every machine.
QRect DesktopWorkArea();

// 0 to 9 from a version text "major.minor (build.service pack)" by its first three characters:
// "4.0" 1, "4.1" 2, "4.9" 3, "5.0" 4, "5.1" 5, "5.2" 6, "6.0" 7, "6.1" 8; any other text not
// below "6.2" in character order 9; otherwise 0.
int32_t VersionCodeOfText(QStringView versionText);
// The code of the running Windows version; other systems offer everything the newest version
// code stands for and answer 9.
int32_t WindowsVersionCode();

// Where Windows and Wine behave differently the program takes the Wine branch on Linux, so
// this answers true.
bool IsRunningUnderWine();

// HTML engine numbers: 1, 2 and 3 stand for themselves, anything else is 0.
uint8_t IntToHtmlEngine(int32_t value);
int32_t HtmlEngineToInt(uint8_t engine);
