// The linked text file's records as the grid editor holds them, read and written whole.
#include "input/u_LinkFileTable.h"

#include "core/u_Function_Html.h"
#include "core/u_TStringListD.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The file's text as lines: a final line end makes no extra line; a line's CR of a CRLF end goes.
struct FileLines {
    // With a final line end, the empty text after it is dropped, so "a\nb\n" gives the two lines
    // "a" and "b", while "\n" alone gives one empty line.
    QStringList Lines;
    // Set when any line ended in CR; one such line is enough for the whole file to be written back
    // with CRLF.
    bool CrLf = false;
    // Whether the text ended in a line feed; empty text leaves this, CrLf and Lines at their
    // defaults.
    bool FinalBreak = false;
};

FileLines SplitFileText(const QString& text)
{
    FileLines file;
    if (text.isEmpty())
        return file;
    file.FinalBreak = text.endsWith(u'\n');
    file.Lines = text.split(u'\n');
    if (file.FinalBreak)
        file.Lines.removeLast();
    for (QString& line : file.Lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
            file.CrLf = true;
        }
    }
    return file;
}

TStringListD LineItems(QChar separator)
{
    TStringListD items;
    items.Delimiter = separator;
    items.QuoteChar = u'"';
    return items;
}

bool HoldsCharToEncode(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'"' || c == u',' || c == u';'; });
}

// Encodes in place, so that the common cell without any of the three characters stays shared.
void EncodeCellsOf(QStringList& record)
{
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QStringView cell = record.at(i);
        if (HoldsCharToEncode(i == 0 && cell.startsWith(u';') ? cell.sliced(1) : cell))
            record[i] = LinkFileTable::EncodeCell(cell, i == 0);
    }
}

// For "abc" and "ABC" the case-blind compare gives 0, and the UTF-16 compare then puts "ABC"
// first, since 'A' is 65 and 'a' is 97.
bool CaseInsensitiveLess(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    // Texts that differ only in case keep one order from run to run.
    return order != 0 ? order < 0 : a < b;
}

} // namespace

QString LinkFileTable::EncodeCell(QStringView text, bool firstCell)
{
    // Only the first cell's leading ';' is kept outside the escaping, and only one of them.
    const qsizetype mark = firstCell && text.startsWith(u';') ? 1 : 0;
    return text.left(mark).toString() + EscapeCharCodes(text.sliced(mark), {}, true, false);
}

void LinkFileTable::Start(QChar separator, const QStringList& fieldNames, const QString& memoField)
{
    m_separator = separator;
    // No field names given means the first line of the file holds them and is written back as a
    // header.
    m_headerInFile = fieldNames.isEmpty();
    m_names = fieldNames;
    m_records.clear();
    m_memo.clear();
    m_memoField = memoField;
}

bool LinkFileTable::ReadLines(const QStringList& lines, int64_t maxCells)
{
    TStringListD items = LineItems(m_separator);
    qsizetype first = 0;
    int64_t cells = 0;
    // The header line is parsed into the names, and its cells count toward maxCells like any
    // record's.
    if (m_headerInFile && !lines.isEmpty()) {
        items.SetDelimitedText(lines.front());
        m_names = items;
        cells = items.size();
        first = 1;
    }
    m_records.reserve(size_t(lines.size() - first));
    for (qsizetype i = first; i < lines.size(); ++i) {
        items.SetDelimitedText(lines[i]);
        cells += items.size();
        // On failure the records read so far stay and UpdateMemoColumns is not run; the caller
        // must reset the table.
        if (cells > maxCells)
            return false;
        // The parsed cells move into the new record, and that record's cells holding '"', ',' or
        // ';' are then encoded.
        QStringList& record = m_records.emplace_back(std::move(static_cast<QStringList&>(items)));
        EncodeCellsOf(record);
    }
    UpdateMemoColumns();
    return true;
}

void LinkFileTable::Load(const QStringList& lines, QChar separator, const QStringList& fieldNames,
    const QString& memoField)
{
    Start(separator, fieldNames, memoField);
    // With no cell limit ReadLines cannot fail, so its result is ignored.
    ReadLines(lines, std::numeric_limits<int64_t>::max());
}

// order holds record indexes, none checked: only the rows it lists are written, in its order, each
// as often as it appears.
QStringList LinkFileTable::SaveLines(const std::vector<qsizetype>& order) const
{
    QStringList lines;
    lines.reserve(qsizetype(order.size()) + 1);
    TStringListD items = LineItems(m_separator);
    if (m_headerInFile) {
        static_cast<QStringList&>(items) = m_names;
        lines.append(items.GetDelimitedText());
    }
    for (const qsizetype row : order) {
        static_cast<QStringList&>(items) = m_records[size_t(row)];
        // SetCell stores text as given, so cells are tested and encoded again here before the line
        // is built.
        EncodeCellsOf(items);
        lines.append(items.GetDelimitedText());
    }
    return lines;
}

// The header flag, separator and memo field are kept; only names and records are replaced.
void LinkFileTable::SetRecords(const QStringList& names, std::vector<QStringList> records)
{
    m_names = names;
    m_records = std::move(records);
    UpdateMemoColumns();
}

QString LinkFileTable::LoadFile(const QString& fileName, QChar separator, const QStringList& fieldNames,
    const QString& memoField)
{
    Start(separator, fieldNames, memoField);
    DecodedText decoded;
    if (!ReadTextFile(fileName, decoded)) {
        // The field names given are dropped as well, so the table is left with no columns.
        m_names.clear();
        return QStringLiteral("Link file <%1> could not be read").arg(fileName);
    }
    const FileLines file = SplitFileText(decoded.text);
    if (!ReadLines(file.Lines, MaxCells)) {
        // Start with no names also marks the header as in the file; encoding and line ends keep
        // their values from the last successful load.
        Start(separator, {}, memoField);
        return QStringLiteral("Link file <%1> has more than %2 cells").arg(fileName, QString::number(MaxCells));
    }
    m_encoding = decoded.encoding;
    m_crlf = file.CrLf;
    m_finalBreak = file.FinalBreak;
    return {};
}

QString LinkFileTable::SaveFile(const QString& fileName, const std::vector<qsizetype>& order) const
{
    const QString lineEnd = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QStringList lines = SaveLines(order);
    QString text = lines.join(lineEnd);
    // An empty last record is a line only when a line end follows it, whatever the file had.
    if (m_finalBreak ? !lines.isEmpty() : !order.empty() && lines.back().isEmpty())
        text += lineEnd;
    // Windows-1252 that cannot hold a character typed in is written as UTF-8: nothing is dropped.
    TextEncoding encoding = m_encoding;
    if (!WriteTextFile(fileName, text, encoding))
        return QStringLiteral("Link file <%1> could not be written").arg(fileName);
    return {};
}

// The identity order 0..n-1, for SaveLines and SaveFile when no sort is applied.
std::vector<qsizetype> LinkFileTable::NaturalOrder() const
{
    std::vector<qsizetype> order(m_records.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    return order;
}

bool LinkFileTable::IsMemoColumn(qsizetype column) const
{
    // A column outside the named ones is never a memo column.
    return column >= 0 && size_t(column) < m_memo.size() && m_memo[size_t(column)];
}

QString LinkFileTable::Cell(qsizetype row, qsizetype column) const
{
    // A record shorter than column gives an empty string, so short records read as empty cells;
    // row is not checked.
    return m_records[size_t(row)].value(column);
}

void LinkFileTable::SetCell(qsizetype row, qsizetype column, const QString& text)
{
    QStringList& record = m_records[size_t(row)];
    // The record is padded with empty cells up to the column: a 2-cell record set at column 4
    // grows to 5 cells.
    if (record.size() <= column) {
        record.reserve(column + 1);
        while (record.size() <= column)
            record.append(QString());
    }
    record[column] = text;
    // A column only turns into a memo column here; the next column edit or load measures again.
    if (text.size() > StringColumnSize && size_t(column) < m_memo.size())
        m_memo[size_t(column)] = true;
}

void LinkFileTable::InsertRecord(qsizetype row)
{
    // row may be from 0 to the record count; the new record has no cells and reads as empty
    // throughout.
    m_records.insert(m_records.begin() + row, QStringList());
}

void LinkFileTable::RemoveRecord(qsizetype row)
{
    m_records.erase(m_records.begin() + row);
}

void LinkFileTable::SetMemoField(const QString& name)
{
    m_memoField = name;
    UpdateMemoColumns();
}

// Names match case-blind, and the first match wins.
qsizetype LinkFileTable::ColumnIndex(QStringView name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (name.compare(m_names[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LinkFileTable::AddColumn(const QString& name)
{
    QString given = name;
    // Numbers are tried from 1 on, case-blind: with "Price" and "price1" present, "Price" becomes
    // "Price2".
    for (int number = 1; ColumnIndex(given) >= 0; ++number)
        given = name + QString::number(number);
    const qsizetype oldCount = m_names.size();
    m_names.append(given);
    // Cells beyond the old columns keep following the last column.
    for (QStringList& record : m_records)
        if (record.size() > oldCount)
            record.insert(oldCount, QString());
    UpdateMemoColumns();
    return given;
}

bool LinkFileTable::RemoveColumn(const QString& name)
{
    const qsizetype column = ColumnIndex(name);
    if (column < 0)
        return false;
    m_names.removeAt(column);
    for (QStringList& record : m_records)
        if (record.size() > column)
            record.removeAt(column);
    UpdateMemoColumns();
    return true;
}

bool LinkFileTable::RenameColumn(const QString& oldName, const QString& newName)
{
    const qsizetype column = ColumnIndex(oldName);
    if (column < 0)
        return false;
    // newName is taken as given, unchecked against the other names; memo flags are measured again
    // because the memo field is matched by name.
    m_names[column] = newName;
    UpdateMemoColumns();
    return true;
}

std::vector<QStringList> LinkFileTable::DistinctTexts() const
{
    const qsizetype columns = m_names.size();
    std::vector<QSet<QString>> seen(static_cast<size_t>(columns));
    const QString empty;
    // A record too short for a column adds the empty text to that column's set; cells beyond the
    // named columns are ignored.
    for (const QStringList& record : m_records)
        for (qsizetype c = 0; c < columns; ++c)
            seen[size_t(c)].insert(c < record.size() ? record[c] : empty);
    std::vector<QStringList> texts;
    texts.reserve(size_t(columns));
    for (const QSet<QString>& column : seen) {
        QStringList& sorted = texts.emplace_back(column.begin(), column.end());
        std::sort(sorted.begin(), sorted.end(), CaseInsensitiveLess);
    }
    return texts;
}

void LinkFileTable::UpdateMemoColumns()
{
    const qsizetype columns = m_names.size();
    // A column is a memo column when its name matches the memo field case-blind (an empty memo
    // field matches none) or when any record holds a cell longer than StringColumnSize in it.
    m_memo.assign(size_t(columns), false);
    for (qsizetype c = 0; c < columns; ++c)
        m_memo[size_t(c)] = !m_memoField.isEmpty() && m_names[c].compare(m_memoField, Qt::CaseInsensitive) == 0;
    for (const QStringList& record : m_records)
        for (qsizetype c = 0; c < std::min(columns, record.size()); ++c)
            if (record[c].size() > StringColumnSize)
                m_memo[size_t(c)] = true;
}
