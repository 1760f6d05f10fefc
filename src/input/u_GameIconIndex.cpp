/*
 * Turns the font package's preview page into HTMLKEY index lines and answers lookups over a loaded
 * index. BuildLines pairs each "point" input line with the "class" input line just before it, and
 * BuildIndex writes the result to a file. Load or SetLines parse index lines into parallel lists
 * of lines, names and codes, plus lower-case names and a map from lower-case name to first
 * position; the lookups read these. DownloadGameIcons ties it together: fetch, unpack in a
 * temporary folder, copy the font and build the index beside it.
 */
#include "u_GameIconIndex.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_TStringListD.h"
#include "core/u_TextFile.h"
#include "input/u_Download.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr QStringView ClassInput = u"<input class=\"class\"";
constexpr QStringView PointInput = u"<input class=\"point\"";
constexpr QStringView NameStart = u"value=\".icon-";
// The value after this marker is only the hex digits of the escaped character reference.
constexpr QStringView CodeStart = u"value=\"&amp;#x";

// The text after the first marker, up to the first of the stop characters (or the line's end);
// the marker must be there.
QStringView ValueAfter(QStringView line, QStringView marker, QStringView stops)
{
    const qsizetype at = line.indexOf(marker);
    const QStringView rest = line.mid(at + marker.size());
    // Starts with the whole rest and shrinks to the nearest stop. Example: rest `sword_x" />` with
    // stops `_"` ends at the "_", giving "sword".
    qsizetype end = rest.size();
    for (const QChar stop : stops)
        if (const qsizetype found = rest.indexOf(stop); found >= 0 && found < end)
            end = found;
    return rest.left(end);
}

// An item of a written index line, quoted when it holds a blank or control character, a comma
// or a double quote.
QString QuotedItem(const QString& item)
{
    const bool quote = std::any_of(
        item.cbegin(), item.cend(), [](QChar c) { return c.unicode() <= u' ' || c == u',' || c == u'"'; });
    if (!quote)
        return item;
    // CSV-style quoting: inner quotes are doubled, so `a"b` becomes `"a""b"`.
    QString doubled = item;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// The last file under folder whose name matches the pattern, in path order.
QString LastMatching(const QString& folder, const QRegularExpression& pattern)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (pattern.match(QFileInfo(file).fileName()).hasMatch())
            found.append(file);
    }
    // Only file names are matched, but the sort is by full path, so with matches in two subfolders
    // the one under the later folder name wins.
    found.sort();
    return found.isEmpty() ? QString() : found.last();
}

} // namespace

QString GameIconIndex::IndexFileName()
{
    return SettingsFolder() + QStringLiteral("gameicons.txt");
}

QStringList GameIconIndex::BuildLines(QStringView page)
{
    QStringList lines;
    QStringView previous;
    for (const QStringView line : page.tokenize(u'\n')) {
        // Only the previous line is kept, so a name line must sit directly above its code line;
        // any line between them drops that icon.
        if (line.contains(PointInput) && line.contains(CodeStart) && previous.contains(ClassInput)
            && previous.contains(NameStart))
            lines.append(IndexLine(ValueAfter(previous, NameStart, u"_\"").toString(),
                ValueAfter(line, CodeStart, u";").toString()));
        previous = line;
    }
    return lines;
}

QString GameIconIndex::IndexLine(const QString& name, const QString& code)
{
    // Example: name "sword" and code "e001" give HTMLKEY=,(sword),"&#xe001;",gameicons.
    return QStringLiteral("HTMLKEY=,(") + name + QStringLiteral("),\"&#x") + code
        + QStringLiteral(";\",gameicons");
}

bool GameIconIndex::BuildIndex(const QString& pageFile, const QString& indexFile)
{
    DecodedText page;
    if (!ReadTextFile(pageFile, page))
        return false;
    const QStringList lines = BuildLines(page.text);
    TextEncoding encoding = TextEncoding::Utf8;
    // A page with no icons writes an empty file rather than a lone newline.
    return WriteTextFile(indexFile, lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n', encoding);
}

bool GameIconIndex::Load(const QString& indexFile)
{
    DecodedText file;
    const bool read = ReadTextFile(indexFile, file);
    QStringList lines;
    // Blank lines are skipped, and a trailing "\r" is cut so files with CRLF endings give the same
    // lines.
    for (const QStringView line : QStringView(file.text).tokenize(u'\n', Qt::SkipEmptyParts))
        lines.append(line.endsWith(u'\r') ? line.chopped(1).toString() : line.toString());
    SetLines(lines);
    return read;
}

void GameIconIndex::SetLines(const QStringList& lines)
{
    m_lines.clear();
    m_names.clear();
    m_codes.clear();
    m_lowerNames.clear();
    m_positions.clear();
    TStringListD items;
    for (const QString& line : lines) {
        items.SetCommaText(line);
        if (items.size() < 4)
            continue;
        // Item 1 is the name, with IndexLine's parentheses stripped below; item 2 is kept as the
        // code.
        QStringView name = items[1];
        if (name.startsWith(u'(') && name.endsWith(u')'))
            name = name.mid(1, name.size() - 2);
        // All five lists grow together for each kept line, so one position indexes every list.
        m_lines.append(line);
        m_names.append(name.toString());
        m_codes.append(items[2]);
        m_lowerNames.append(name.toString().toLower());
        // A repeated name, in any letter case, keeps its first position, so IndexOfName and
        // CodeForKey find the earliest line.
        if (!m_positions.contains(m_lowerNames.last()))
            m_positions.insert(m_lowerNames.last(), int32_t(m_names.size() - 1));
    }
}

QString GameIconIndex::CodeForKey(QStringView key) const
{
    if (key.size() < 2)
        return {};
    // Example: key "(sword)" looks up "sword". The size check keeps mid in range; a two-character
    // key looks up an empty name.
    const int32_t at = IndexOfName(key.mid(1, key.size() - 2));
    return at < 0 ? QString() : m_codes[at];
}

int32_t GameIconIndex::IndexOfName(QStringView name) const
{
    return m_positions.value(name.toString().toLower(), -1);
}

std::vector<int32_t> GameIconIndex::Filter(QStringView text) const
{
    std::vector<int32_t> kept;
    kept.reserve(size_t(m_names.size()));
    // An empty text is contained in every name, which gives every position.
    const QString lower = text.toString().toLower();
    for (qsizetype i = 0; i < m_lowerNames.size(); ++i)
        if (m_lowerNames[i].contains(lower))
            kept.push_back(int32_t(i));
    return kept;
}

QString GameIconIndex::AutoCodeLine(int32_t index) const
{
    if (index < 0 || index >= Count())
        return {};
    TStringListD items;
    items.SetCommaText(m_lines[index]);
    // Item 2 holds the character reference in IndexLine's layout.
    items[2] = QStringLiteral("gameicons_auto");
    QStringList quoted;
    // Each item is quoted again only where QuotedItem asks for it. Example: "(sword)" stays bare,
    // but a name with a blank gets quotes.
    for (const QString& item : items)
        quoted.append(QuotedItem(item));
    return quoted.join(u',');
}

QString DownloadGameIcons(const QString& address, const QString& folder)
{
    // QTemporaryDir removes the work folder, with the zip and the unpacked files, when work leaves
    // scope on any return.
    QTemporaryDir work(TempFileName(QStringLiteral("gameicons-XXXXXX")));
    if (!work.isValid())
        return {};
    const QString zip = work.filePath(QStringLiteral("game-icons-net-font-latest.zip"));
    const QString unpacked = work.filePath(QStringLiteral("unpacked"));
    QString error;
    if (!DownloadUrlToFile(address, zip) || !TDMBase::UnzipAll(zip, unpacked, error))
        return {};
    static const QRegularExpression fontName(QStringLiteral("^game-icons-net-.*\\.ttf$"));
    static const QRegularExpression pageName(QStringLiteral("^game-icons-net-.*-preview\\.html$"));
    const QString font = LastMatching(unpacked, fontName);
    const QString page = LastMatching(unpacked, pageName);
    if (font.isEmpty() || page.isEmpty())
        return {};
    const QString target = QDir(folder).filePath(QFileInfo(font).fileName());
    // QFile::copy does not overwrite, so the older font is removed first.
    QFile::remove(target);
    if (!QFile::copy(font, target))
        return {};
    // When building the index fails, the font has already been copied, yet the result is still
    // empty.
    if (!GameIconIndex::BuildIndex(page, QDir(folder).filePath(QStringLiteral("gameicons.txt"))))
        return {};
    return target;
}
