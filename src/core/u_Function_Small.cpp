/*
 * Small text, number and file helpers that share no state except the process-wide ScriptRandom
 * generator, which RandomLetters and RandomPermutation draw from, so each call advances the run's
 * random sequence. Sequence texts are split on "|" with TStringListD, and the secondary-font tags
 * take their names from ResolveSequenceForCard. FindFileIgnoringCase resolves a path from its root
 * downward: FindFolderIgnoringCase recurses to the nearest existing ancestor, and
 * MatchEntryIgnoringCase then matches each missing part by a full listing of its folder.
 */
#include "u_Function_Small.h"

#include "u_Function_Sequences.h"
#include "u_Random.h"
#include "u_TStringListD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {


// Codes 0 to 32 count as blanks, and these include the group markers themselves.
bool IsTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

constexpr std::array<QStringView, 42> kAnchorNames { u"TL", u"TC", u"TR", u"CL", u"CC", u"CR", u"BL", u"BC",
    u"BR", u"TW", u"CW", u"BW", u"HL", u"HC", u"HR", u"PTL", u"PTC", u"PTR", u"PCL", u"PCC", u"PCR", u"PBL",
    u"PBC", u"PBR", u"HTL", u"HTR", u"HBL", u"HBR", u"TTL", u"TTC", u"TTR", u"TCL", u"TCR", u"TBL", u"TBC",
    u"TBR", u"ET", u"EB", u"EL", u"ER", u"ED", u"EG" };

} // namespace

QString TrimKeepMarkers(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // The check comes first because the opener (code 1) is itself a blank and the loop would strip
    // it.
    if (!text.startsWith(GroupOpenMarker))
        while (first < last && IsTrimmed(text[first]))
            ++first;
    if (!text.endsWith(GroupCloseMarker))
        while (last > first && IsTrimmed(text[last - 1]))
            --last;
    return text.mid(first, last - first).toString();
}

QString ShiftChars(QStringView text, int32_t amount)
{
    QString result(text.size(), Qt::Uninitialized);
    // The amount is brought into 0 to 255 first: -1 becomes 255, so "b" (98) gives (98 + 255) %
    // 256 = 97, "a".
    const int32_t shift = ((amount % 256) + 256) % 256;
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(char16_t((text[i].unicode() + shift) % 256));
    return result;
}

QString RandomLetters(int32_t n)
{
    QString result;
    for (int32_t i = 0; i < n; ++i)
        result += QChar(char16_t(u'a' + ScriptRandom::Process().Next(26)));
    return result;
}

QString DuplicateSequenceItems(QStringView text, bool first, bool second)
{
    TStringListD elements;
    elements.Delimiter = u'|';
    elements.TrimLeadingBlanks = false;
    elements.SetDelimitedText(text);
    QStringList doubled;
    for (const QString& element : elements) {
        // Both slots are appended whatever the flags, so the element count always doubles: "a|b"
        // with first only gives "a||b|".
        doubled.append(first ? element : QString());
        doubled.append(second ? element : QString());
    }
    return doubled.join(u'|');
}

QString SecondaryFontTags(QStringView text, QStringView tags, QStringView separator)
{
    const QList<QStringView> pieces
        = separator.isEmpty() ? QList<QStringView> { text } : text.split(separator);
    QString result;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        // The piece's 1-based position picks its tag from the sequence.
        const QString tag = ResolveSequenceForCard(u"", tags, int32_t(k + 1), true) + u"_secondary_font";
        result += u'<' + tag + u'>' + pieces[k] + u"</" + tag + u'>';
    }
    return result;
}

bool IsAnchorName(QStringView text)
{
    // Every "O" goes before the lookup, so "OTL" and "TOL" both match "TL", and a text of only
    // "O"s counts as empty.
    const QString name = text.toString().remove(u'O');
    return name.isEmpty() || std::find(kAnchorNames.begin(), kAnchorNames.end(), name) != kAnchorNames.end();
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one break: "a\r\n\nb" gives "a", "" and "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break forms a final line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

int32_t Gcd(int32_t a, int32_t b)
{
    // Widening to 64 bits lets the absolute value of INT32_MIN fit.
    int64_t x = std::abs(int64_t(a));
    int64_t y = std::abs(int64_t(b));
    if (x > y)
        std::swap(x, y);
    // The smaller divides first; the remainder takes its place until nothing remains.
    while (x != 0) {
        const int64_t r = y % x;
        y = x;
        x = r;
    }
    // Only Gcd(INT32_MIN, 0) or Gcd(INT32_MIN, INT32_MIN) reaches 2^31, which is clamped to
    // INT32_MAX.
    return int32_t(std::min<int64_t>(y, INT32_MAX));
}

std::vector<int32_t> RandomPermutation(int32_t n)
{
    std::vector<int32_t> ordered;
    for (int32_t i = 0; i < n; ++i)
        ordered.push_back(i);
    std::vector<int32_t> result;
    result.reserve(ordered.size());
    while (!ordered.empty()) {
        // The drawn value is erased, so each value appears once; the draws range over n, n - 1,
        // ... down to 1 places.
        const auto at = ordered.begin() + ScriptRandom::Process().Next(int32_t(ordered.size()));
        result.push_back(*at);
        ordered.erase(at);
    }
    return result;
}

int32_t NormalizeOutputMode(int32_t mode)
{
    // For example, 4 and -1 both become 2.
    return (mode == 0 || mode == 1 || mode == 3) ? mode : 2;
}

bool SizeOverflows(QSizeF size, QSizeF box, QSizeF previous, bool widthOnly)
{
    // In width-only mode an unchanged width never overflows, whatever the height.
    if (widthOnly)
        return size.width() != previous.width() && size.width() > box.width();
    // With size 100 x 60, box 90 x 50 and previous 100 x 40, only the height counts, and 60 > 50
    // overflows.
    if (size.width() == previous.width())
        return size.height() > box.height();
    return size.width() > box.width() || size.height() > box.height();
}

bool IsFileLocked(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    // Any failure to open counts as locked; the QFile closes the file when it goes out of scope.
    return !file.open(QIODevice::ReadWrite);
}

namespace {

// The entry of folder whose name equals name without regard to case (the first in name order);
// listed whole, since a name filter would read brackets and asterisks as wildcards.
QString MatchEntryIgnoringCase(const QString& folder, const QString& name, QDir::Filters kind)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The folder as named, else with each missing part matched without regard to case.
QString FindFolderIgnoringCase(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return folder;
    const QFileInfo info(folder);
    const QString parentPath = info.path();
    // The recursion stops at the root, whose path is itself, or at a name that is empty.
    if (parentPath == folder || info.fileName().isEmpty())
        return {};
    // Ancestors resolve top down: with only "/home/u/docs" on disk, "/home/U/Docs" matches "U" to
    // "u", then "Docs" to "docs".
    const QString parent = FindFolderIgnoringCase(parentPath);
    return parent.isEmpty() ? QString() : MatchEntryIgnoringCase(parent, info.fileName(), QDir::Dirs);
}

} // namespace

QString FindFileIgnoringCase(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo info(fileName);
    if (info.isFile())
        return fileName;
    // Only folders are matched for the path, and only files for the final name.
    const QString folder = FindFolderIgnoringCase(info.path());
    return folder.isEmpty() ? QString() : MatchEntryIgnoringCase(folder, info.fileName(), QDir::Files);
}
