/*
 * Turns spreadsheet cells into lines of text and picks the reader for a sheet file by its
 * extension. Format readers push cells and row ends into a sink that holds back empty cells and
 * empty rows until a value follows them, and checks the column, row and cell limits on the way.
 * TrimmedCellSink hands the kept cells to its subclass, while SheetRowWriter fills five parallel
 * lists of values, background colours, font colours, font names and font sizes, with one
 * separator-joined line per row. Cell texts go through value conversion, optional HTML marks for
 * styled runs, normalization and replacements. ReadSheet and ReadSheetNames check the file,
 * dispatch on the format and clear their output on any fault.
 */
#include "input/u_DMExcelOEX.h"

#include "input/u_DMExcelOEX_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Numbers.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <utility>

namespace sheetread {

namespace {

// The value plus the four format parts, in the order of the lists that EndRow fills.
constexpr int kPartCount = 5;

bool SameFace(const CellFont& a, const CellFont& b)
{
    // Compares only name, size and colour, so runs that differ only in bold, italic and the like
    // get style tags, not font tags.
    return a.Name == b.Name && a.Size == b.Size && a.Color == b.Color;
}

// The stretches that count as runs: text at the start in the cell's own font belongs to no run,
// neighbours in one font are one run, and empty stretches and those past the text's end are
// dropped.
std::vector<FontRun> EffectiveRuns(const std::vector<FontRun>& stretches, const CellFont& cellFont,
    int32_t textLength)
{
    std::vector<FontRun> runs;
    // Example with text length 12 and stretches at 0 (cell font), 4 (F), 4 (G) and 9 (G): the
    // first is skipped, G replaces F at the same start, and the stretch at 9 merges into G, which
    // leaves one run G from 4.
    for (const FontRun& stretch : stretches) {
        // Stretches are taken as sorted by start, so the first one past the text ends the list.
        if (stretch.Start >= textLength)
            break;
        // A later stretch at the same start wins, which drops the empty stretch before it.
        if (!runs.empty() && runs.back().Start == stretch.Start)
            runs.pop_back();
        if (runs.empty() && stretch.Font == cellFont)
            continue;
        if (!runs.empty() && runs.back().Font == stretch.Font)
            continue;
        runs.push_back(stretch);
    }
    return runs;
}

// Opening tags of the run's styles, then the closing ones in the same order: bold, italic,
// strikeout, underline, then superscript or subscript.
QString StyleTaggedRun(const QString& text, const CellFont& font, const THtmlTags& tags)
{
    QString open;
    QString close;
    auto add = [&](bool on, HtmlStyle style) {
        if (!on)
            return;
        open += tags.Open(style);
        close += tags.Close(style);
    };
    add(font.Bold, HtmlStyle::Bold);
    add(font.Italic, HtmlStyle::Italic);
    add(font.StrikeOut, HtmlStyle::StrikeOut);
    add(font.Underline, HtmlStyle::Underline);
    add(font.Position == VerticalPosition::Superscript, HtmlStyle::Superscript);
    add(font.Position == VerticalPosition::Subscript, HtmlStyle::Subscript);
    return open + text + close;
}

// "<" + the differing font parts + ">" around the run: name, whole points, colour.
QString FontTaggedRun(const QString& text, const CellFont& font, const CellFont& cellFont)
{
    QString face;
    if (font.Name != cellFont.Name)
        face += font.Name;
    if (font.Size != cellFont.Size)
        face += QString::number(font.Size);
    if (font.Color != cellFont.Color)
        face += ColorToHtml(font.Color);
    // Only the differing parts are run together and the closing tag repeats them: a run in another
    // name and size reads as "<" name size ">" text "</" name size ">".
    return u'<' + face + u'>' + text + u"</" + face + u'>';
}

QString Wrapped(const QString& text, const THtmlTags& tags, HtmlStyle style)
{
    return tags.Open(style) + text + tags.Close(style);
}

} // namespace

bool TrimmedCellSink::Fail(const QString& what, int64_t limit)
{
    // Callers return this false at once; the message names the limit, as in "more than N rows in
    // the sheet".
    m_error = QStringLiteral("more than %1 %2 in the sheet").arg(limit).arg(what);
    return false;
}

bool TrimmedCellSink::AddCell(const SheetCell& cell, int64_t repeat)
{
    // A zero or negative repeat adds nothing.
    if (repeat <= 0)
        return true;
    if (cell.Kind == CellKind::Empty) {
        // Held back with a bounded count: only a value after them makes them real.
        const int64_t room = std::max<int64_t>(0, MaxSheetColumns + 1 - ColumnCount());
        // The added count is capped at one past the room left under the column limit, so a long
        // run of empties stays bounded.
        m_pendingCells += std::min(repeat, room);
        return true;
    }
    if (ColumnCount() + repeat > MaxSheetColumns)
        return Fail(QStringLiteral("columns"), MaxSheetColumns);
    // Held-back empties become real with this value, so they count against the cell budget too.
    if (m_cellBudgetUsed + m_pendingCells + repeat > MaxSheetCells)
        return Fail(QStringLiteral("cells"), MaxSheetCells);
    m_cellBudgetUsed += m_pendingCells + repeat;
    // The exchange hands the gap to KeepCells and clears it in one step.
    KeepCells(std::exchange(m_pendingCells, 0), cell, repeat);
    return true;
}

bool TrimmedCellSink::EndRow()
{
    // Empty cells still held back at the row's end are trailing and are dropped.
    m_pendingCells = 0;
    // A row with no kept value is only counted as pending, so empty rows at the end of the sheet
    // are never kept.
    if (KeptCells() == 0)
        return AddEmptyRows(1);
    if (NextRow() + 1 > MaxSheetRows)
        return Fail(QStringLiteral("rows"), MaxSheetRows);
    // With m_rowCostsCell, each kept row and each empty row held back before it costs one cell of
    // the budget.
    if (m_rowCostsCell) {
        if (m_cellBudgetUsed + m_pendingRows + 1 > MaxSheetCells)
            return Fail(QStringLiteral("cells"), MaxSheetCells);
        m_cellBudgetUsed += m_pendingRows + 1;
    }
    KeepRow(std::exchange(m_pendingRows, 0));
    return true;
}

bool TrimmedCellSink::AddEmptyRows(int64_t count)
{
    // Bounded: past the row limit only a later value matters, and it fails then.
    m_pendingRows = std::min(m_pendingRows + std::max<int64_t>(count, 0), MaxSheetRows + 1);
    return true;
}

SheetRowWriter::SheetRowWriter(SheetLists& lists, const SheetReadOptions& options, bool odsFile)
    : m_lists(lists)
    , m_options(options)
    , m_odsFile(odsFile)
{
}

bool SheetRowWriter::Fail(const QString& what, int64_t limit)
{
    m_error = QStringLiteral("more than %1 %2 in the sheet").arg(limit).arg(what);
    return false;
}

int64_t SheetRowWriter::PendingCellCount() const
{
    // The total of the held-back empty cells over all their style groups.
    int64_t count = 0;
    for (const PendingCells& pending : m_pendingCells)
        count += pending.Count;
    return count;
}

bool SheetRowWriter::AddCell(const SheetCell& cell, int64_t repeat)
{
    if (repeat <= 0)
        return true;
    if (cell.Kind == CellKind::Empty) {
        // Held back with a bounded count: only a value after them can make them real.
        const int64_t room = std::max<int64_t>(0, MaxSheetColumns + 1 - ColumnCount());
        const int64_t count = std::min(repeat, room);
        // Consecutive empties with the same font and background share one group; a count capped to
        // 0 is not stored as a new group.
        const bool sameAsLast = !m_pendingCells.empty() && m_pendingCells.back().Style.Font == cell.Style.Font
            && m_pendingCells.back().Style.Background == cell.Style.Background;
        if (sameAsLast)
            m_pendingCells.back().Count += count;
        else if (count > 0)
            m_pendingCells.push_back({ cell.Style, count });
        return true;
    }
    if (ColumnCount() + repeat > MaxSheetColumns)
        return Fail(QStringLiteral("columns"), MaxSheetColumns);
    // Held-back empties are written first with their own styles, so the value lands in its own
    // column.
    if (!FlushPendingCells())
        return false;
    if (m_cellBudgetUsed + repeat > MaxSheetCells)
        return Fail(QStringLiteral("cells"), MaxSheetCells);
    m_cellBudgetUsed += repeat;
    AppendCell(cell, repeat);
    m_rowHasValue = true;
    return true;
}

bool SheetRowWriter::FlushPendingCells()
{
    for (const PendingCells& pending : m_pendingCells) {
        if (m_cellBudgetUsed + pending.Count > MaxSheetCells)
            return Fail(QStringLiteral("cells"), MaxSheetCells);
        m_cellBudgetUsed += pending.Count;
        SheetCell empty;
        empty.Style = pending.Style;
        AppendCell(empty, pending.Count);
    }
    m_pendingCells.clear();
    return true;
}

const std::array<QString, 4>& SheetRowWriter::FormatParts(const CellStyle& style)
{
    // A cell without a font gets four empty parts, shared by all such cells.
    static const std::array<QString, 4> kNone;
    const CellFont* font = style.Font;
    if (!font)
        return kNone;
    // Cached per font and background pair, so each pair is turned into text once; the order is
    // background colour, font colour, font name, font size, as in the lists 1 to 4 of EndRow.
    auto [it, added] = m_formatParts.try_emplace({ font, style.Background });
    if (added)
        it->second = { ColorToHtml(style.Background), ColorToHtml(font->Color), font->Name,
            QString::number(font->Size) };
    return it->second;
}

QString SheetRowWriter::NormalizedText(const QString& text) const
{
    const SheetReadOptions& o = m_options;
    return NormalizeCellText(text, o.LineBreak, o.ExtraEscape, o.DecodeLt, o.DecodeGt);
}

void SheetRowWriter::AppendCell(const SheetCell& cell, int64_t repeat)
{
    // The value is computed once and repeated for every copy.
    const QString value = NormalizedText(CellValueText(cell));
    const std::array<QString, 4>& formats = FormatParts(cell.Style);
    for (int64_t i = 0; i < repeat; ++i) {
        // Every part gets the separator, so all five strings keep the same column count: cells "a"
        // and "b" with ";" give the value line "a;b" and the font name line "N;N".
        if (m_cellsInRow > 0)
            for (QString& part : m_row)
                part += m_options.Separator;
        m_row[0] += value;
        for (int p = 1; p < kPartCount; ++p)
            m_row[p] += formats[size_t(p - 1)];
        ++m_cellsInRow;
    }
}

QString SheetRowWriter::CellValueText(const SheetCell& cell) const
{
    const SheetReadOptions& o = m_options;
    QString text = cell.Text;
    if (o.TypedValues) {
        // A boolean cell keeps its truth in Number: nonzero gives TrueWord.
        if (cell.Kind == CellKind::Boolean)
            text = cell.Number != 0 ? o.TrueWord : o.FalseWord;
        else if (cell.Kind == CellKind::Number)
            text = FloatToGeneral(cell.Number);
        // Only a text cell's own text has runs; the header row is never marked.
        static const std::vector<FontRun> kNoRuns;
        // NextRow() > 0 skips the header row; number and boolean cells get only the cell font's
        // marks, without runs.
        if (NextRow() > 0 && !text.isEmpty() && cell.Style.Font)
            text = MarkedText(text, cell.Kind == CellKind::Text ? cell.Runs : kNoRuns, *cell.Style.Font);
        text = WideToHtmlEntities(text);
    }
    // Number cells of ods files come with the file's display text, "4.00" for a whole number
    // shown with two decimals.
    const QString zeroDecimals = DecimalSeparatorStr() + u"00";
    // Only a decimal separator followed by exactly two zeros is removed: with a point, "4.00"
    // becomes "4" and "4.50" stays as it is.
    if (m_odsFile && cell.Kind == CellKind::Number && text.endsWith(zeroDecimals))
        text.chop(zeroDecimals.size());
    text.replace(u'\t', o.Tab);
    // Replacements are applied in order, each one on the previous result; an empty search text is
    // skipped.
    for (const auto& [from, to] : o.Replacements)
        if (!from.isEmpty())
            text.replace(from, to.Text);
    return text;
}

QString SheetRowWriter::MarkedText(
    const QString& text, const std::vector<FontRun>& stretches, const CellFont& cellFont) const
{
    const THtmlTags& tags = m_options.Tags;
    const int32_t length = int32_t(text.size());
    const std::vector<FontRun> runs = EffectiveRuns(stretches, cellFont, length);
    // Text before the first run is in the cell's own font; with no runs it is the whole text.
    const int32_t prefixEnd = runs.empty() ? length : runs.front().Start;
    // marked begins with the unchanged prefix, which the cell's bold below relies on when it takes
    // the first prefixEnd characters.
    QString marked = text.left(prefixEnd);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int32_t start = runs[i].Start;
        // Each run lasts until the next run starts; the last one lasts to the text's end.
        const int32_t end = i + 1 < runs.size() ? runs[i + 1].Start : length;
        const QString part = text.mid(start, end - start);
        // With FontTags, a run in another face gets a font tag instead of its style tags.
        const bool otherFace = m_options.FontTags && !SameFace(runs[i].Font, cellFont);
        marked += otherFace ? FontTaggedRun(part, runs[i].Font, cellFont)
                            : StyleTaggedRun(part, runs[i].Font, tags);
    }
    // The runs carry their own weight, so the cell's bold covers only the text before them.
    if (cellFont.Bold)
        marked = Wrapped(marked.left(prefixEnd), tags, HtmlStyle::Bold) + marked.mid(prefixEnd);
    // The cell's other styles wrap the whole marked text, runs included.
    if (cellFont.Italic)
        marked = Wrapped(marked, tags, HtmlStyle::Italic);
    if (cellFont.StrikeOut)
        marked = Wrapped(marked, tags, HtmlStyle::StrikeOut);
    if (cellFont.Underline)
        marked = Wrapped(marked, tags, HtmlStyle::Underline);
    if (cellFont.Position == VerticalPosition::Superscript)
        marked = Wrapped(marked, tags, HtmlStyle::Superscript);
    else if (cellFont.Position == VerticalPosition::Subscript)
        marked = Wrapped(marked, tags, HtmlStyle::Subscript);
    return marked;
}

bool SheetRowWriter::EndRow()
{
    // Held-back empties at the row's end are trailing and are dropped.
    m_pendingCells.clear();
    const bool hasValue = m_rowHasValue;
    m_rowHasValue = false;
    m_cellsInRow = 0;
    // A row of only empty cells discards its partial strings and becomes one more pending empty
    // row.
    if (!hasValue) {
        for (QString& part : m_row)
            part.clear();
        return AddEmptyRows(1);
    }
    // The row and the empty rows held back before it are written together, and each costs one cell
    // of the budget.
    const int64_t rows = m_pendingRows + 1;
    if (m_rowsWritten + rows > MaxSheetRows)
        return Fail(QStringLiteral("rows"), MaxSheetRows);
    if (m_cellBudgetUsed + rows > MaxSheetCells)
        return Fail(QStringLiteral("cells"), MaxSheetCells);
    m_cellBudgetUsed += rows;
    QStringList* lists[kPartCount] = { &m_lists.Values, &m_lists.BackgroundColors, &m_lists.FontColors,
        &m_lists.FontNames, &m_lists.FontSizes };
    for (int p = 0; p < kPartCount; ++p) {
        // Each list gets an empty line for every held-back row, so all five stay the same length.
        for (int64_t i = 0; i < m_pendingRows; ++i)
            lists[p]->append(QString());
        lists[p]->append(std::move(m_row[p]));
        // Reset so that the next row starts from an empty string, whatever the move left behind.
        m_row[p] = QString();
    }
    m_rowsWritten += rows;
    m_pendingRows = 0;
    return true;
}

QString IsoDateTimeText(const QString& value)
{
    // The text must start with a yyyy-MM-dd date; otherwise it comes back unchanged.
    const QDate date = QDate::fromString(value.left(10), u"yyyy-MM-dd");
    if (!date.isValid())
        return value;
    // The time is read from index 11 as hh:mm:ss. The character at index 10 is not checked and
    // anything after the seconds is dropped, and a text of 11 to 18 characters gives an invalid
    // time and comes back unchanged.
    const QTime time = value.size() > 10 ? QTime::fromString(value.mid(11, 8), u"hh:mm:ss") : QTime(0, 0);
    if (!time.isValid())
        return value;
    const QString day = date.toString(u"yyyy-MM-dd");
    // Midnight, whether given or absent, gives the date alone.
    return time == QTime(0, 0) ? day : day + u' ' + time.toString(u"hh:mm:ss");
}

bool SheetRowWriter::AddEmptyRows(int64_t count)
{
    // Bounded: past the row limit only a later value matters, and it fails then.
    m_pendingRows = std::min(m_pendingRows + std::max<int64_t>(count, 0), MaxSheetRows + 1);
    return true;
}

} // namespace sheetread

namespace {

enum class SheetFormat { Csv, Xlsx, Ods, Xls, Unknown };

SheetFormat FormatOfFile(const QString& fileName)
{
    const QString ext = LowerFileExt(fileName);
    // LowerFileExt is compared with a leading dot, and .xlsm is read like .xlsx.
    if (ext == u".xlsx" || ext == u".xlsm")
        return SheetFormat::Xlsx;
    if (ext == u".ods")
        return SheetFormat::Ods;
    if (ext == u".xls")
        return SheetFormat::Xls;
    // .txt files are read as CSV too.
    if (ext == u".csv" || ext == u".txt")
        return SheetFormat::Csv;
    return SheetFormat::Unknown;
}

QString ReadInFormat(SheetFormat format, const SheetReadOptions& options, sheetread::SheetRowWriter& out)
{
    using namespace sheetread;
    const QString& file = options.FileName;
    switch (format) {
    case SheetFormat::Csv:
        // A file picked only by its extension is read with a comma and encoding 0.
        if (!options.CsvMode)
            return ReadCsvSheet(file, u',', 0, out);
        // The code must fit in one UTF-16 unit to become a QChar.
        if (options.CsvSeparator < 1 || options.CsvSeparator > 0xFFFF)
            return QStringLiteral("no CSV separator of code <%1>").arg(options.CsvSeparator);
        return ReadCsvSheet(file, QChar(char16_t(options.CsvSeparator)), options.CsvEncoding, out);
    case SheetFormat::Xlsx:
        return ReadXlsxSheet(file, options.SheetName, out);
    case SheetFormat::Ods:
        return ReadOdsSheet(file, options.SheetName, out);
    case SheetFormat::Xls:
        return ReadXlsSheet(file, options.SheetName, out);
    case SheetFormat::Unknown:
        break;
    }
    // An unknown format ends here, and the message carries the lower-cased extension.
    return QStringLiteral("not a spreadsheet type <%1>").arg(LowerFileExt(file));
}

} // namespace

QString TDMExcelOEX::ReadSheet(SheetLists& lists, const SheetReadOptions& options)
{
    // Cleared here and again after a fault, since a reader may have written rows before it failed.
    lists = SheetLists();
    const QString& file = options.FileName;
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("Sheet file not found <%1>").arg(file);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("Unable to read sheet file <%1>").arg(file);
    // CsvMode reads the file as CSV whatever its extension.
    const SheetFormat format = options.CsvMode ? SheetFormat::Csv : FormatOfFile(file);
    // Only ods files get the removal of "00" decimals.
    sheetread::SheetRowWriter out(lists, options, format == SheetFormat::Ods);
    const QString fault = ReadInFormat(format, options, out);
    if (fault.isEmpty())
        return {};
    lists = SheetLists();
    return QStringLiteral("Unable to read sheet file <%1>: %2").arg(file, fault);
}

QString TDMExcelOEX::ReadSheetNames(const QString& fileName, QStringList& names)
{
    names.clear();
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("Sheet file not found <%1>").arg(fileName);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("Unable to read sheet file <%1>").arg(fileName);
    QString fault;
    switch (FormatOfFile(fileName)) {
    case SheetFormat::Xlsx:
        fault = sheetread::ReadXlsxSheetNames(fileName, names);
        break;
    case SheetFormat::Ods:
        fault = sheetread::ReadOdsSheetNames(fileName, names);
        break;
    case SheetFormat::Xls:
        fault = sheetread::ReadXlsSheetNames(fileName, names);
        break;
    case SheetFormat::Csv:
    case SheetFormat::Unknown:
        // CSV and unknown files have no sheet names, and this is not a fault.
        break;
    }
    if (fault.isEmpty())
        return {};
    names.clear();
    return QStringLiteral("Unable to read sheet file <%1>: %2").arg(fileName, fault);
}

int32_t TDMExcelOEX::FindSheet(const QStringList& sheetNames, QStringView name)
{
    if (name.isEmpty())
        return sheetNames.isEmpty() ? -1 : 0;
    const QString wanted = name.toString().toUpper();
    // Case-insensitive and searched from the end, so with duplicate names the last one wins.
    for (qsizetype i = sheetNames.size() - 1; i >= 0; --i)
        if (sheetNames[i].toUpper() == wanted)
            return int32_t(i);
    return -1;
}

QString SheetNamesText(const QString& fileName)
{
    QStringList names;
    // A failure is ignored: ReadSheetNames leaves names empty, so the result is an empty text.
    TDMExcelOEX::ReadSheetNames(fileName, names);
    for (QString& name : names)
        name = fileName + u'!' + name;
    // Example: sheets One and Two of f.xls give "f.xls!One|f.xls!Two".
    return names.join(u'|');
}
