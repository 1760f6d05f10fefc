// The link editor's table: any lines, read with the file's header and with given field names,
// saved and read again give the same records, except for what the line reader drops from a
// cell written without quotes; and the file itself, read and written back, keeps its records.
// The first byte picks the separator (",", ";", tab or "|" by its value modulo 4); the rest is
// the file.
#include "FuzzSupport.h"

#include "core/u_TextFile.h"
#include "input/u_LinkFileTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A cell holding the separator is written in quotes and read back whole. Any other loses the
// blanks and control characters in front (the reader skips them) and the group markers (code 2)
// at its end.
QString ReadBackCell(const QString& cell, QChar separator)
{
    if (cell.contains(separator))
        return cell;
    qsizetype from = 0;
    while (from < cell.size() && cell[from].unicode() <= 32)
        ++from;
    qsizetype to = cell.size();
    while (to > from && cell[to - 1].unicode() == 2)
        --to;
    return cell.mid(from, to - from);
}

QStringList ReadBackRecord(const QStringList& record, QChar separator)
{
    QStringList cells;
    for (const QString& cell : record)
        cells.append(ReadBackCell(cell, separator));
    // A lone cell that reads back empty was written as blanks, not as "", so the line is empty.
    if (record.size() == 1 && !record.front().isEmpty() && cells.front().isEmpty())
        cells.clear();
    return cells;
}

// The writer looks for the separator only up to a NUL, so such a cell may split.
bool HoldsNul(const QStringList& record)
{
    for (const QString& cell : record)
        if (cell.contains(QChar(0)))
            return true;
    return false;
}

void CheckLinesRoundTrip(const QStringList& lines, QChar separator, const QStringList& fieldNames)
{
    LinkFileTable first;
    first.Load(lines, separator, fieldNames);
    LinkFileTable second;
    second.Load(first.SaveLines(first.NaturalOrder()), separator, fieldNames);
    if (second.RecordCount() != first.RecordCount())
        std::abort();
    for (qsizetype row = 0; row < first.RecordCount(); ++row) {
        const QStringList& record = first.Record(row);
        if (!HoldsNul(record) && second.Record(row) != ReadBackRecord(record, separator))
            std::abort();
    }
    first.DistinctTexts();
}

bool IsUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

void CheckFileRoundTrip(QByteArrayView bytes, QChar separator)
{
    const QString fileName = WriteWorkFile(QStringLiteral("link.csv"), bytes);
    LinkFileTable first;
    if (!first.LoadFile(fileName, separator, {}).isEmpty())
        return;
    if (!first.SaveFile(fileName, first.NaturalOrder()).isEmpty())
        std::abort();
    // Windows-1252 text written back may begin with the bytes of a UTF-16 byte-order mark (cells
    // of blanks in front dropped), and is then read back as UTF-16.
    DecodedText saved;
    if (!ReadTextFile(fileName, saved))
        std::abort();
    if (IsUtf16(saved.encoding) && !IsUtf16(DecodeText(bytes.toByteArray()).encoding))
        return;
    LinkFileTable second;
    if (!second.LoadFile(fileName, separator, {}).isEmpty() || second.RecordCount() != first.RecordCount())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::array<char16_t, 4> Separators { u',', u';', u'\t', u'|' };
    const QChar separator = Separators[data[0] % Separators.size()];
    const QByteArrayView file(data + 1, qsizetype(size - 1));
    const QStringList lines = QString::fromUtf8(file).split(u'\n');
    CheckLinesRoundTrip(lines, separator, {});
    CheckLinesRoundTrip(lines, separator, { QStringLiteral("name"), QStringLiteral("text") });
    CheckFileRoundTrip(file, separator);
    return 0;
}
