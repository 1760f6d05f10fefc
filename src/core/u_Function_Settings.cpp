/*
 * Reads and writes settings kept in an ini text file, and supplies the program's folders,
 * temporary file names and desktop facts. IniFile loads the whole file as lines when constructed.
 * Lookups and edits then work on those lines in memory, matching section and key names without
 * regard to case after trimming, and nothing reaches the disk until Save. The free read and write
 * helpers each build a new IniFile over IniFileName, so every call rereads the file and every
 * write saves at once. Temporary and page files get names made from the instance id, a random draw
 * or a timestamp.
 */
#include "u_Function_Settings.h"

#include "u_DMBase.h"
#include "u_Function_Convert.h"
#include "u_Function_Numbers.h" // PadLeft, TimestampText
#include "u_ProgramNotices.h"
#include "u_Random.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

QString& SettingsFolderOverride()
{
    // Empty means no override; SetSettingsFolder stores a non-empty folder with its trailing slash
    // already added.
    static QString folder;
    return folder;
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool IsSectionHeader(QStringView line) { return line.startsWith(u'[') && line.contains(u']'); }

// Takes the text from after '[' up to the first ']', trimmed, so "[ Main ]x" gives "Main".
QStringView SectionName(QStringView line) { return line.mid(1, line.indexOf(u']') - 1).trimmed(); }

// Key and value of a "key=value" line; false for lines without "=".
bool SplitKeyLine(QStringView line, QStringView& key, QStringView& value)
{
    // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

bool IsQuotePair(QStringView value)
{
    // Either quote kind counts, but both ends must match; "''" is a pair and reads back as the
    // empty text.
    return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
}

// A value reads back unchanged unless the reader would trim it or strip a quote pair from it.
QString ValueForFile(const QString& value)
{
    // The empty text counts as already trimmed. " x" is written as "\" x\"", and "'a'" as
    // "\"'a'\"", so ReadString strips only the added pair and returns them unchanged.
    const bool trimmed = value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace());
    if (trimmed && !IsQuotePair(value))
        return value;
    return u'"' + value + u'"';
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName)
{
    DecodedText decoded;
    // When the read fails, the line list stays empty: every read gives its fallback, and Save
    // writes only the lines added since.
    m_exists = ReadTextFile(fileName, decoded);
    if (!m_exists)
        return;
    m_encoding = decoded.encoding;
    // Splitting at '\n' and chopping a trailing '\r' reads LF and CRLF files alike; Save always
    // joins with '\n'.
    m_lines = decoded.text.split(u'\n');
    for (QString& line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // The file's final newline would leave an empty last line. Dropping it stops Save, which
    // appends one newline, from adding a blank line on each round trip.
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast();
}

qsizetype IniFile::FindSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QStringView line = QStringView(m_lines[i]).trimmed();
        // The first matching header wins, so keys under a later header of the same name are never
        // read or written.
        if (IsSectionHeader(line) && SectionName(line).compare(QStringView(section).trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::FindKey(qsizetype header, const QString& key) const
{
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const QStringView line = QStringView(m_lines[i]).trimmed();
        // The search ends at the next header, so a key is found only inside its own section; lines
        // without '=' are passed over.
        if (IsSectionHeader(line))
            return -1;
        QStringView name, value;
        if (SplitKeyLine(line, name, value) && name.compare(QStringView(key).trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::SectionEnd(qsizetype header) const
{
    // The index after the last non-blank line of the section, so a new key lands before the blank
    // lines that separate it from the next header. A section with no lines gives header + 1.
    qsizetype end = header + 1;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const QStringView line = QStringView(m_lines[i]).trimmed();
        if (IsSectionHeader(line))
            break;
        if (!line.isEmpty())
            end = i + 1;
    }
    return end;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const qsizetype header = FindSection(section);
    const qsizetype index = header < 0 ? -1 : FindKey(header, key);
    if (index < 0)
        return fallback;
    QStringView name, value;
    SplitKeyLine(QStringView(m_lines[index]).trimmed(), name, value);
    // Strips one quote pair, undoing what ValueForFile added.
    if (IsQuotePair(value))
        value = value.mid(1, value.size() - 2);
    return value.toString();
}

int32_t IniFile::ReadInteger(const QString& section, const QString& key, int32_t fallback) const
{
    // The empty fallback means a missing key reaches StrToIntDef as the empty text, leaving the
    // choice of result to its own fallback handling.
    return StrToIntDef(ReadString(section, key, QString()), fallback);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const
{
    // Any non-zero integer reads as true; the fallback passes through as 1 or 0.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double fallback) const
{
    QString text = ReadString(section, key, QString());
    if (const auto value = TryStrToFloat(text))
        return *value;
    // Reached only when the text as written does not parse; "1,5" is then retried as "1.5".
    return StrToFloatDef(text.replace(u',', u'.'), fallback);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks would split the entry; they cannot be stored in an ini value.
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString line = key.trimmed() + u'=' + ValueForFile(flat);
    qsizetype header = FindSection(section);
    if (header < 0) {
        // A new section goes at the end, after one blank line unless the list is empty or already
        // ends in a blank line.
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section.trimmed() + u']');
        m_lines.append(line);
        return;
    }
    const qsizetype index = FindKey(header, key);
    if (index >= 0)
        m_lines[index] = line;
    else
        m_lines.insert(SectionEnd(header), line);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToGeneral(value));
}

void IniFile::EraseSection(const QString& section)
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return;
    // Everything up to the next header goes, blank lines and comment lines included.
    qsizetype next = header + 1;
    while (next < m_lines.size() && !IsSectionHeader(QStringView(m_lines[next]).trimmed()))
        ++next;
    m_lines.remove(header, next - header);
}

bool IniFile::Save()
{
    const bool saved = WriteTextFile(m_fileName, m_lines.join(u'\n') + u'\n', m_encoding);
    // Once a save succeeds, the file counts as existing even if the first read failed.
    m_exists = m_exists || saved;
    return saved;
}

QString SettingsFolder()
{
    if (!SettingsFolderOverride().isEmpty())
        return SettingsFolderOverride();
    const QString program = ProgramFolder();
    // The program's own folder is used only while it is writable; otherwise the user config
    // location gets a program subfolder, created on demand.
    if (QFileInfo(program).isWritable())
        return program;
    const QString config = WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + u"Quarvex/";
    QDir().mkpath(config);
    return config;
}

void SetSettingsFolder(const QString& folder)
{
    SettingsFolderOverride() = folder.isEmpty() ? QString() : WithSlash(folder);
}

QString IniFileName() { return SettingsFolder() + u"Quarvex.ini"; }

bool IniExists() { return QFileInfo::exists(IniFileName()); }

int32_t IniReadInteger(const QString& section, const QString& key, int32_t fallback)
{
    return IniFile(IniFileName()).ReadInteger(section, key, fallback);
}

bool IniReadBool(const QString& section, const QString& key, bool fallback)
{
    return IniFile(IniFileName()).ReadBool(section, key, fallback);
}

QString IniReadString(const QString& section, const QString& key, const QString& fallback)
{
    return IniFile(IniFileName()).ReadString(section, key, fallback);
}

double IniReadFloat(const QString& section, const QString& key, double fallback)
{
    return IniFile(IniFileName()).ReadFloat(section, key, fallback);
}

bool IniWriteString(const QString& section, const QString& key, const QString& value)
{
    IniFile file(IniFileName());
    file.WriteString(section, key, value);
    return file.Save();
}

bool IniWriteInteger(const QString& section, const QString& key, int32_t value)
{
    return IniWriteString(section, key, QString::number(value));
}

bool IniWriteBool(const QString& section, const QString& key, bool value)
{
    return IniWriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniWriteFloat(const QString& section, const QString& key, double value)
{
    return IniWriteString(section, key, FloatToGeneral(value));
}

bool IniEraseSection(const QString& section)
{
    IniFile file(IniFileName());
    if (!file.Exists())
        return true;
    file.EraseSection(section);
    return file.Save();
}

QString IniFileReadString(
    const QString& fileName, const QString& section, const QString& key, const QString& fallback)
{
    return IniFile(fileName).ReadString(section, key, fallback);
}

bool IniFileWriteString(
    const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    IniFile file(fileName);
    file.WriteString(section, key, value);
    return file.Save();
}

QString ProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object this falls back to the /proc link of the running process,
    // which exists only on Linux; elsewhere canonicalFilePath gives the empty text.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ProgramFolder() { return WithSlash(QFileInfo(ProgramPath()).absolutePath()); }

QString ProgramFileName()
{
    return QFileInfo(ProgramPath()).fileName();
}

QString TempFolder()
{
    // Created on the first call and kept for the rest of the run; if it cannot be made, the system
    // temp folder is used directly.
    static QTemporaryDir folder(QDir::tempPath() + u"/quarvex-XXXXXX");
    return WithSlash(folder.isValid() ? folder.path() : QDir::tempPath());
}

QString TempFileName(const QString& name) { return TempFolder() + name; }

bool IsValidInstanceId(QStringView id)
{
    constexpr qsizetype maxLength = 32;
    // Up to 32 ASCII letters or digits. The empty id passes, so file names then simply carry no
    // id.
    return id.size() <= maxLength && std::all_of(id.begin(), id.end(), [](QChar c) {
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
}

QString FileNameInstanceId()
{
    const QString& id = DMBase().RunId;
    if (IsValidInstanceId(id))
        return id;
    static QString refused;
    // Warns once for each new refused id; repeated calls with the same id stay quiet.
    if (refused != id) {
        refused = id;
        qCWarning(ProgramNotices,
            "Instance id <%s> refused in file names: only letters and digits are allowed",
            qUtf8Printable(id));
    }
    return QString();
}

QString UniqueTempFileName(const QString& prefix, const QString& extension)
{
    constexpr int32_t RandomRange = 1000000;
    const int32_t draw = ScriptRandom::Process().Next(RandomRange);
    // For example prefix "temp" and draw 4711 with an empty id give "temp_4711" plus the
    // extension, inside TempFolder.
    return TempFileName(prefix + FileNameInstanceId() + u'_' + QString::number(draw) + extension);
}

QString SaveRtfToTempFile(const QString& rtf, const QString& folder, bool useTemp)
{
    // A named folder, when not overridden by useTemp, gets a fixed name per instance, so each call
    // writes over the last file.
    const QString fileName = (useTemp || folder.isEmpty())
        ? UniqueTempFileName(QStringLiteral("temp"), QStringLiteral(".rtf"))
        : WithSlash(folder) + u"temp" + FileNameInstanceId() + u".rtf";
    // RTF is 8-bit text; a character Windows-1252 lacks makes the writer fall back to UTF-8.
    TextEncoding encoding = TextEncoding::Windows1252;
    return WriteTextFile(fileName, rtf, encoding) ? fileName : QString();
}

QString SaveHtmlToTempFile(
    const QString& html, const QString& folder, bool useTemp, int32_t number, bool alternate)
{
    const QString name = (alternate ? u"tmpa" : u"temp") + FileNameInstanceId() + u'_' + TimestampText()
        + u'_' + PadLeft(QString::number(number), 6, u'0') + u".html";
    QString fileName = (useTemp || folder.isEmpty()) ? TempFileName(name) : WithSlash(folder) + name;
    // Two pages of one card within the same second must not overwrite each other, nor a page
    // the user kept from an earlier build.
    const QString stem = fileName.chopped(5);
    for (int32_t n = 2; QFileInfo::exists(fileName); ++n)
        fileName = stem + u'_' + QString::number(n) + u".html";
    TextEncoding encoding = TextEncoding::Utf8;
    return WriteTextFile(fileName, html, encoding) ? fileName : QString();
}

bool HasDesktop()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal platforms run without a real screen.
    return platform != u"offscreen" && platform != u"minimal";
}

QString DesktopFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return WithSlash(folder);
}

QRect DesktopWorkArea()
{
    const QScreen* screen = HasDesktop() ? QGuiApplication::primaryScreen() : nullptr;
    // With no desktop or no primary screen, a fixed 1920 by 1080 area at the origin stands in.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

int32_t VersionCodeOfText(QStringView versionText)
{
    static constexpr std::pair<QStringView, int32_t> Codes[] = {
        { u"4.0", 1 },
        { u"4.1", 2 },
        { u"4.9", 3 },
        { u"5.0", 4 },
        { u"5.1", 5 },
        { u"5.2", 6 },
        { u"6.0", 7 },
        { u"6.1", 8 },
    };
    // Only the first three characters count. "6.1.7601" gives 8; an unlisted head at or above
    // "6.2" in text order, such as "6.3", gives 9; any other gives 0.
    const QStringView head = versionText.left(3);
    for (const auto& [text, code] : Codes)
        if (head == text)
            return code;
    return head.compare(u"6.2") >= 0 ? 9 : 0;
}

int32_t WindowsVersionCode()
{
    // Kernels other than Windows NT report 9, the highest code.
    if (QSysInfo::kernelType() != u"winnt")
        return 9;
    // "major.minor.build" from the kernel; its first three characters decide.
    return VersionCodeOfText(QSysInfo::kernelVersion());
}

bool IsRunningUnderWine() { return true; }

// Values 1 to 3 are kept, all others become 0; HtmlEngineToInt applies the same check, so a stored
// byte outside 1 to 3 reads as 0.
uint8_t IntToHtmlEngine(int32_t value) { return (value >= 1 && value <= 3) ? static_cast<uint8_t>(value) : 0; }

int32_t HtmlEngineToInt(uint8_t engine) { return IntToHtmlEngine(engine); }
