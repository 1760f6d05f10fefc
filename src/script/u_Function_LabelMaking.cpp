/*
 * Builds label values from number runs, repeated sequences, colour gradients, text files and
 * folder listings, and adds label columns to CSV-style lines. Most workers first estimate the
 * element count and text length of their result and ask ResultFits, giving no value before
 * anything too large is built. Folder listing goes through FolderWalk: ListFiles turns the "|"
 * patterns into masks, Visit walks the tree depth first, and Take hands over the FileListing. Once
 * the listing's Truncated flag is set, the rest of the walk does nothing.
 */
#include "u_Function_LabelMaking.h"

#include "core/u_FileMask.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "u_Function_Bounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace {

bool IsWildcardPattern(QStringView pattern) { return pattern.contains(u'*') || pattern.contains(u'?'); }

// Turns each "|" element into a mask, so "txt" becomes "*.txt" while "a*.txt" stays as it is.
QStringList FilePatterns(QStringView patterns)
{
    QStringList masks;
    for (const QString& pattern : SplitSequence(patterns))
        masks.append(IsWildcardPattern(pattern) ? pattern : QStringLiteral("*.") + pattern);
    return masks;
}

// Gathers matching files of a folder tree into one FileListing; every Visit returns at once after
// Truncated is set, so a bound reached deep in the tree ends the whole walk.
class FolderWalk {
public:
    explicit FolderWalk(QStringList masks) : m_masks(std::move(masks)) { }

    void Visit(const QString& folder, int32_t depth)
    {
        if (m_listing.Truncated)
            return;
        // One name-sorted listing, hidden and system entries included, serves both the descent and
        // the file matching.
        const QDir dir(folder);
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::Name);
        // Subfolders are visited before this folder's files are added, so deeper files come first
        // in the listing.
        for (const QFileInfo& entry : entries) {
            if (!entry.isDir() || entry.isSymLink())
                continue;
            // A subfolder met at depth DirectoryDepthLimit is not entered; the walk is marked
            // truncated and returns before this folder's own files are added.
            if (depth >= DirectoryDepthLimit) {
                m_listing.Truncated = true;
                return;
            }
            Visit(entry.filePath(), depth + 1);
        }
        // Masks form the outer loop, so with "*.a|*.b" all of a folder's .a files come before its
        // .b files; a file matching two masks is added once per mask.
        for (const QString& mask : m_masks)
            for (const QFileInfo& entry : entries)
                if (!entry.isDir() && MatchesFileMask(entry.fileName(), mask) && !Add(entry.filePath()))
                    return;
    }

    FileListing Take() { return std::move(m_listing); }

private:
    // Marks truncation once DirectoryFileLimit files are held; the false result makes Visit stop
    // adding.
    bool Add(const QString& file)
    {
        if (m_listing.Files.size() >= DirectoryFileLimit) {
            m_listing.Truncated = true;
            return false;
        }
        m_listing.Files.append(file);
        return true;
    }

    QStringList m_masks;
    FileListing m_listing;
};

} // namespace

std::optional<QString> AutoLabelValues(int32_t start, int32_t end, int32_t step, const QString& separator, int32_t padding)
{
    // A step of 0 counts as 1; the 64-bit stride keeps start + i * stride from overflowing int32.
    const int64_t stride = step == 0 ? 1 : step;
    // The span is measured in the step's direction: start 10, end 1, step -3 give span 9 and count
    // 9 / 3 + 1 = 4 values, 10, 7, 4 and 1.
    const int64_t span = stride > 0 ? int64_t(end) - start : int64_t(start) - end;
    if (span < 0)
        return QString();
    const int64_t count = span / std::abs(stride) + 1;
    // Each value is costed at no less than 11 characters, the length of any int32 with its sign,
    // plus one separator.
    if (!ResultFits(count, count * (std::max<int64_t>(padding, 11) + separator.size())))
        return std::nullopt;
    QStringList values;
    values.reserve(count);
    for (int64_t i = 0; i < count; ++i) {
        const QString value = QString::number(start + i * stride);
        values.append(padding > 0 ? PadLeft(value, padding, u'0') : value);
    }
    return values.join(separator);
}

std::optional<QString> ExpandElements(const QString& sequence, int32_t times, const std::optional<QString>& counts)
{
    const int64_t copies = std::max(times, 1);
    // Each copy costs its own text plus one "|", and the check comes before the copies are built.
    if (!ResultFits(copies * SequenceLength(sequence), copies * (sequence.size() + 1)))
        return std::nullopt;
    QStringList whole(copies, sequence);
    const QString repeated = whole.join(u'|');
    if (!counts)
        return repeated;
    const TStringListD elements = SplitSequence(repeated);
    const TStringListD countList = SplitSequence(*counts);
    QStringList out;
    qsizetype length = 0;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // Counts cycle: elements a|b|c with counts 2|0 write a twice, b not at all and c twice; a
        // negative count writes nothing.
        const int32_t n = TryStrToInt(countList[i % countList.size()]).value_or(0);
        length += (elements[i].size() + 1) * qsizetype(std::max(n, 0));
        // The bound is checked with each element's copies before they are appended.
        if (!ResultFits(out.size() + std::max(n, 0), length))
            return std::nullopt;
        for (int32_t c = 0; c < n; ++c)
            out.append(elements[i]);
    }
    return out.join(u'|');
}

std::optional<QString> SplitGradient(QStringView gradient, int32_t count, std::optional<int32_t> element)
{
    QStringList colors;
    QStringView rest = gradient;
    // Colours are read as 7-character "#RRGGBB" chunks while the text starts with "#"; whatever
    // follows is the suffix put on every section.
    while (rest.startsWith(u'#')) {
        colors.append(rest.left(7).toString());
        rest = rest.mid(std::min<qsizetype>(7, rest.size()));
    }
    if (colors.size() < 2 || count < 2)
        return QString();
    // Each section is costed at two colours of 7 characters and a separator, plus the suffix.
    if (!ResultFits(count, int64_t(count) * (15 + rest.size())))
        return std::nullopt;
    const qsizetype gaps = colors.size() - 1;
    QStringList stops;
    stops.reserve(count + 1);
    // count + 1 evenly spaced stops are taken: 3 colours (2 gaps) and count 4 give t = 0, .25, .5,
    // .75, 1, pairs 0, 0, 1, 1, 1 and fractions 0, .5, 0, .5, 1.
    for (int32_t j = 0; j <= count; ++j) {
        const double t = j == count ? 1.0 : double(j) / count;
        // Clamping the pair to gaps - 1 lets t = 1 use the last pair with fraction 1 instead of
        // indexing past the colours.
        const qsizetype pair = std::min<qsizetype>(qsizetype(t * double(gaps)), gaps - 1);
        stops.append(InterpolateColor(colors[pair], colors[pair + 1], t * double(gaps) - double(pair)));
    }
    // Section m runs from stop count - m to stop count - m + 1, so section 1 is the gradient's
    // last stretch and section count its first.
    const auto section = [&](int32_t m) -> QString { return stops[count - m] + stops[count - m + 1] + rest; };
    if (element)
        return *element >= 1 && *element <= count ? section(*element) : QString();
    QStringList sections;
    sections.reserve(count);
    for (int32_t m = 1; m <= count; ++m)
        sections.append(section(m));
    return sections.join(u'|');
}

std::optional<QString> ReadTextFile(const QString& fileName, const QString& separator)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Latin-1 turns each byte into one character; a final newline leaves an empty last piece,
    // which is dropped.
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = EncodeCharCodes(line, u"\",;");
    }
    return u'"' + lines.join(separator) + u'"';
}

FileListing ListFiles(const QString& folder, QStringView patterns)
{
    FolderWalk walk(FilePatterns(patterns));
    // An empty folder name means the current directory.
    walk.Visit(folder.isEmpty() ? QDir::currentPath() : folder, 0);
    return walk.Take();
}

void AddLabelColumn(const QString& value, QStringList& lines)
{
    QStringList elements;
    for (const QString& element : SplitSequence(value))
        elements.append(QuoteIfNeeded(element));
    if (lines.isEmpty()) {
        lines = elements;
        return;
    }
    // The earlier lines are copied because lines grows while new lines are made from them.
    const QStringList earlier = lines;
    // Lines A, B with elements x, y, z give "A,x", "B,y" and a new "A,z"; lines A, B, C with
    // element x alone give "A,x", "B,x", "C,x".
    const qsizetype rows = std::max(lines.size(), elements.size());
    for (qsizetype i = 0; i < rows; ++i) {
        const QString cell = u',' + elements[i % elements.size()];
        if (i < earlier.size())
            lines[i] += cell;
        else
            lines.append(earlier[(i - earlier.size()) % earlier.size()] + cell);
    }
}
