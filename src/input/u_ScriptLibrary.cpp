/*
 * Splits the library text into named scripts and serves their lines, and reads and refreshes the
 * library file. FromText stores every non-name line once in m_lines. Each LibraryEntry marks a
 * range of those lines, and m_sortedNames is built last from the entries. UpdateLibraryFile turns
 * the current file into the backup before downloading, so that a failed download can put it back.
 */
#include "u_ScriptLibrary.h"

#include "core/u_Function_Settings.h"
#include "core/u_TextFile.h"
#include "u_Download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView NameLineStart = u"###LIBRARY=";

// Calls line for every line of the text; "\r\n", "\n" and "\r" end a line, and a break at the
// very end starts no further line.
template <typename LineFunction> void ForEachLine(QStringView text, LineFunction line)
{
    // Example: "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b".
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        line(text.sliced(start, end - start));
        // A "\r" followed by "\n" is one break, so it does not yield an empty line in between.
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

ScriptLibrary ScriptLibrary::FromText(QStringView text)
{
    ScriptLibrary library;
    QString name;
    qsizetype blockStart = 0;
    // The block gets its name only when it holds lines; until then a later name line replaces it.
    const auto closeBlock = [&] {
        // Lines gathered since the last closed block. Before the first name, name is empty, so
        // nothing is pushed and blockStart stays 0; those lines go to the first named script.
        const qsizetype count = library.m_lines.size() - blockStart;
        if (name.isEmpty() || count == 0)
            return;
        library.m_entries.push_back({ name, blockStart, count });
        blockStart = library.m_lines.size();
    };
    // Example: "x / ###LIBRARY=A / y / ###LIBRARY=B / ###LIBRARY=C / z" gives lines x, y, z. At A
    // nothing closes. At B, {A, 0, 2} is pushed and blockStart becomes 2. At C the count is 0, so
    // B is dropped. At the end, {C, 2, 1} is pushed.
    ForEachLine(text, [&](QStringView line) {
        if (!line.startsWith(NameLineStart)) {
            library.m_lines.append(line.toString());
            return;
        }
        closeBlock();
        name = line.sliced(NameLineStart.size()).toString();
    });
    closeBlock();

    std::vector<size_t> order(library.m_entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The sort is stable, so names equal without regard to case keep their file order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return QString::compare(library.m_entries[a].Name, library.m_entries[b].Name, Qt::CaseInsensitive)
            < 0;
    });
    library.m_sortedNames.reserve(qsizetype(order.size()));
    for (const size_t index : order)
        library.m_sortedNames.append(library.m_entries[index].Name);
    return library;
}

QStringList ScriptLibrary::LinesOf(const QString& name) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const LibraryEntry& entry) { return entry.Name.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == m_entries.end())
        return {};
    // The entry's range is always inside m_lines, because closeBlock takes it from m_lines' size.
    return m_lines.mid(found->First, found->Count);
}

bool ReadScriptLibrary(const QString& fileName, ScriptLibrary& library)
{
    DecodedText decoded;
    const bool read = ReadTextFile(fileName, decoded);
    library = ScriptLibrary::FromText(decoded.text);
    return read;
}

QString LibraryAddress()
{
    return IniReadString(u"main"_s, u"library_url"_s, QString());
}

QString LibraryBackupName(const QString& fileName)
{
    const QFileInfo info(fileName);
    // completeBaseName drops only the last extension, so "a.b.txt" gives "a.b.bak".
    return info.dir().filePath(info.completeBaseName() + u".bak"_s);
}

bool UpdateLibraryFile(const QString& fileName, const QString& address)
{
    const QString backup = LibraryBackupName(fileName);
    if (QFile::exists(fileName)) {
        // QFile::rename does not replace an existing target, so the older backup has to go first.
        QFile::remove(backup);
        QFile::rename(fileName, backup);
    }
    if (DownloadUrlToFile(address, fileName))
        return true;
    // The possibly partial download is removed first because QFile::copy does not overwrite an
    // existing file.
    QFile::remove(fileName);
    QFile::copy(backup, fileName);
    return false;
}
