/*
 * Turns frame definitions into frames of the deck. DefineFrame parses a name in angle brackets and
 * four or five comma items and passes them to the deck. The grid routines build such a definition
 * from the edge frames of one cell, using the edge numbering of GridEdgeTable. TransformFrameText
 * evaluates a frame's four coordinates with the deck's counters, moves them, then resizes, mirrors
 * or rotates them, and writes each value to 8 decimals. Both report bad input through
 * ReportInvalidDefinition. The remaining routines are separate helpers for "name=value" lines with
 * "|" elements, digit counts and a zip signature test.
 */
#include "u_FrameDefinitions.h"

#include "core/u_Function_Convert.h" // FloatToGeneral
#include "core/u_Function_Expressions.h" // EvalExpression
#include "core/u_Function_Numbers.h" // FloatToScriptText, ParseFloatRect
#include "core/u_Function_Ranges.h" // CompactRange, RangeToList
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Sequences.h" // SequenceLength
#include "core/u_Function_Small.h" // SplitTextLines
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_ScriptLine.h"

#include <QFile>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Shared by DefineFrame and TransformFrameText: it logs the fixed syntax message against the
// current line and marks the line invalid, so callers only have to return afterwards.
void ReportInvalidDefinition(ScriptLine& engine)
{
    engine.Log().AddProblem(QString::fromUtf16(InvalidFrameDefinitionMsg), engine.LineText());
    engine.SetValid(false);
}

// The edge number of one side (1 top, 2 right, 3 bottom, 4 left); -1 for another side.
int64_t EdgeOfSide(const GridCellEdges& edges, int32_t side)
{
    switch (side) {
    case 1:
        return edges.Top;
    case 2:
        return edges.Right;
    case 3:
        return edges.Bottom;
    case 4:
        return edges.Left;
    default:
        return -1;
    }
}

// Edge numbers come from GridEdgeTable or EdgeOfSide. A negative number (a side outside 1 to 4, or
// a column or row below 1) fails, and so does one at or past the list's end, which lets callers
// index the list afterwards without another bound check.
bool IsEdgeInList(int64_t edge, const QStringList& edges)
{
    return edge >= 0 && edge < edges.size();
}

// An offset as it is appended to a text: "+" in front unless it begins with "-".
QString Signed(const QString& offset)
{
    return offset.startsWith(u'-') ? offset : u'+' + offset;
}

enum class Axis { Horizontal, Vertical };

// A trimmed text ending in "%" as its length in script units, written with "."; others as they are.
QString PercentInUnits(TDeck& deck, const QString& text, Axis axis)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.endsWith(u'%'))
        return trimmed;
    return FloatToGeneral(
        axis == Axis::Horizontal ? deck.CoordTextToUnitsX(trimmed) : deck.CoordTextToUnitsY(trimmed));
}

// base, or base with the offset added, evaluated.
double EvalOffset(TDeck& deck, const QString& base, const QString& offset)
{
    // An offset of exactly "0" evaluates the base alone; otherwise both are evaluated as one
    // expression, e.g. base "10" with offset "-2" gives "10-2", and with offset "3" gives "10+3".
    return EvalExpression(offset == u"0" ? base : base + Signed(offset), deck.Counters);
}

TStringListD PipeElements(QStringView value)
{
    TStringListD elements;
    // The delimiter is set before SetDelimitedText so that the split is made on "|".
    elements.Delimiter = u'|';
    elements.SetDelimitedText(value);
    return elements;
}

// The 1-based positions of newValue's elements that differ from oldValue's at the same place,
// the old elements repeating cyclically.
void CollectDifferences(QStringView oldValue, QStringView newValue, QStringList& positions)
{
    const TStringListD olds = PipeElements(oldValue);
    const TStringListD news = PipeElements(newValue);
    // Worked example: old "a|b" and new "a|c|a|b" compare c with b at position 2 and then a, b
    // with a, b again, so only "2" is appended. The isEmpty test also keeps the modulo from
    // dividing by zero.
    for (qsizetype k = 0; k < news.size(); ++k)
        if (olds.isEmpty() || news[k] != olds[k % olds.size()])
            positions.append(QString::number(k + 1));
}

} // namespace

QString EightDecimalsText(double value)
{
    // nearbyint rounds in the current rounding mode, ties to even by default, and adding 0.0 turns
    // a rounded -0 into 0. Example: 0.123456789 becomes 12345678.9, then 12345679, then
    // 0.12345679; -0.000000001 becomes -0.1, then -0, then 0.
    return FloatToGeneral(std::nearbyint(value * 1e8) / 1e8 + 0.0);
}

QString ScriptRectText(const TRectD& rect)
{
    return FloatToScriptText(rect.X) + u',' + FloatToScriptText(rect.Y) + u',' + FloatToScriptText(rect.Width)
        + u',' + FloatToScriptText(rect.Height);
}

void DefineFrame(ScriptLine& engine, TDeck& deck, const QString& nameText, const QString& params, bool add,
    const QString& tag)
{
    // Only the first "<" and the first ">" count. Both must exist here, while their order is dealt
    // with when the name is taken below.
    const qsizetype open = nameText.indexOf(u'<');
    const qsizetype close = nameText.indexOf(u'>');
    if (open < 0 || close < 0) {
        ReportInvalidDefinition(engine);
        return;
    }
    TStringListD items;
    items.SetCommaText(params);
    // Checked after the brackets, so a text that fails both checks is reported only once.
    if (items.size() != 4 && items.size() != 5) {
        ReportInvalidDefinition(engine);
        return;
    }
    // A ">" before the first "<" leaves no name between them, as the name text reads.
    const QString name = close > open ? nameText.mid(open + 1, close - open - 1) : QString();
    deck.AddFrame(
        name, items[0].trimmed(), items[1].trimmed(), items[2].trimmed(), items[3].trimmed(), add, tag);
    if (items.size() == 5)
        deck.SetFrameString(name, items[4]);
}

GridCellEdges GridEdgeTable(int32_t columns, int32_t column, int32_t row)
{
    // Worked example with 3 columns: each row holds 7 edges, 3 top edges numbered 0 to 2 and then
    // 4 vertical edges numbered 3 to 6. Cell (column 2, row 1) gets top 1, left 4, right 5 and
    // bottom 8, which is also the top of cell (2, 2) because row 2 starts at 7. The 64-bit
    // arithmetic keeps large counts from overflowing.
    const int64_t perRow = 2 * int64_t(columns) + 1;
    const int64_t rowStart = (int64_t(row) - 1) * perRow;
    GridCellEdges edges;
    edges.Top = rowStart + column - 1;
    edges.Left = rowStart + columns + column - 1;
    edges.Right = rowStart + columns + column;
    edges.Bottom = int64_t(row) * perRow + column - 1;
    return edges;
}

int64_t GridEdgeCount(int32_t columns, int32_t rows)
{
    // The last row's bottom edges come after all rows: with 3 columns and 2 rows there are 2 * 7 +
    // 3 = 17 edges.
    return int64_t(rows) * (2 * int64_t(columns) + 1) + columns;
}

void DefineGridCellFrame(ScriptLine& engine, TDeck& deck, const QStringList& edges, int32_t columns,
    int32_t column, int32_t row, const QString& nameText, bool add, const QString& tag)
{
    const GridCellEdges cell = GridEdgeTable(columns, column, row);
    // All four numbers are checked before any is used as an index, so a cell that lies partly
    // beyond the list defines nothing.
    for (const int64_t edge : { cell.Top, cell.Right, cell.Bottom, cell.Left })
        if (!IsEdgeInList(edge, edges))
            return;
    const TRectD top = ParseFloatRect(edges[cell.Top]);
    const TRectD right = ParseFloatRect(edges[cell.Right]);
    const TRectD bottom = ParseFloatRect(edges[cell.Bottom]);
    const TRectD left = ParseFloatRect(edges[cell.Left]);
    // The inside starts where the left and top edge rectangles end. E.g. a left edge at X 10 with
    // width 2 and a right edge at X 30 give x 12 and width 18.
    const double x = left.X + left.Width;
    const double y = top.Y + top.Height;
    DefineFrame(engine, deck, nameText, ScriptRectText({ x, y, right.X - x, bottom.Y - y }), add, tag);
}

void DefineGridEdgeFrame(ScriptLine& engine, TDeck& deck, const QStringList& edges, int32_t columns,
    int32_t column, int32_t row, int32_t side, const QString& nameText, bool add, const QString& tag)
{
    const int64_t edge = EdgeOfSide(GridEdgeTable(columns, column, row), side);
    if (!IsEdgeInList(edge, edges))
        return;
    // The edge's text is parsed and written again, so the definition is in the script number
    // format rather than the stored text.
    DefineFrame(engine, deck, nameText, ScriptRectText(ParseFloatRect(edges[edge])), add, tag);
}

QString TransformFrameText(ScriptLine& engine, TDeck& deck, const QString& frameText, const QString& dx,
    const QString& dy, const QString& mode, const QString& p1, const QString& p2, const QString& angle)
{
    TStringListD items;
    items.SetCommaText(frameText);
    if (items.size() != 4) {
        ReportInvalidDefinition(engine);
        return QString();
    }
    const QString x = items[0].trimmed();
    const QString y = items[1].trimmed();
    const QString w = items[2].trimmed();
    const QString h = items[3].trimmed();
    const QString offsetX = PercentInUnits(deck, dx, Axis::Horizontal);
    const QString offsetY = PercentInUnits(deck, dy, Axis::Vertical);
    const QString changeX = PercentInUnits(deck, p1, Axis::Horizontal);
    const QString changeY = PercentInUnits(deck, p2, Axis::Vertical);

    // dx and dy are applied before any mode acts, so mirroring and rotating work on the moved
    // frame.
    double left = EvalOffset(deck, x, offsetX);
    double top = EvalOffset(deck, y, offsetY);
    double width = 0;
    double height = 0;
    const auto value = [&](const QString& text) { return EvalExpression(text, deck.Counters); };
    // S adds p1 and p2 to width and height. C also moves left and top back by half of each change,
    // which keeps the centre: x 10, width 20 and p1 4 give width 24 and left 8, with the centre
    // still at 20.
    if (mode == u"S" || mode == u"C") {
        width = EvalOffset(deck, w, changeX);
        height = EvalOffset(deck, h, changeY);
        if (mode == u"C" && changeX != u"0")
            left -= value(changeX) / 2;
        if (mode == u"C" && changeY != u"0")
            top -= value(changeY) / 2;
    } else if (mode == u"H" || mode == u"V" || mode == u"M" || mode == u"R") {
        width = value(w);
        height = value(h);
        // In these modes p1 and p2 are a point, not a change, and the size stays as written.
        const double centreX = value(changeX);
        const double centreY = value(changeY);
        if (mode == u"R") {
            // R turns only the frame's centre about (centreX, centreY), with degrees converted to
            // radians. The unchanged rectangle is then placed around the new centre; the rectangle
            // itself is not turned.
            const double a = value(angle.trimmed()) * std::numbers::pi / 180;
            const double fromX = left + width / 2 - centreX;
            const double fromY = top + height / 2 - centreY;
            left = centreX + (fromX * std::cos(a) - fromY * std::sin(a)) - width / 2;
            top = centreY + (fromX * std::sin(a) + fromY * std::cos(a)) - height / 2;
        } else {
            // Mirroring swaps the far and near sides: left 10 and width 20 mirrored about x 50
            // give 100 - 10 - 20 = 70, so the span 10 to 30 becomes 70 to 90. H and M change left,
            // V and M change top.
            if (mode != u"V")
                left = 2 * centreX - left - width;
            if (mode != u"H")
                top = 2 * centreY - top - height;
        }
    }
    // Any other mode reaches this point with width and height still 0, but left and top are
    // already moved.
    return EightDecimalsText(left) + u',' + EightDecimalsText(top) + u',' + EightDecimalsText(width) + u','
        + EightDecimalsText(height);
}

bool IsFrameFunctionCall(QStringView text)
{
    static constexpr std::array<const char16_t*, 6> prefixes
        = { u"FRAMEBOX(", u"FRAMEHEX(", u"FRAMECLOCK(", u"FRAMEBAR(", u"FRAMEBEZIER(", u"FRAMELIST(" };
    // Twelve characters hold the longest prefix, "FRAMEBEZIER(", so only that many are
    // upper-cased.
    const QString upper = UpperAscii(text.left(12));
    return std::any_of(
        prefixes.begin(), prefixes.end(), [&](const char16_t* p) { return upper.startsWith(p); });
}

bool IsZipFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file is closed when it leaves scope, on either return.
    return file.read(4) == QByteArray("PK\x03\x04", 4);
}

int32_t IntegerDigitCount(double x)
{
    const double whole = std::trunc(std::fabs(x));
    if (!std::isfinite(whole))
        return 1;
    // Formatting with no decimals gives plain digits without an exponent: 123.9 gives "123", 3
    // digits; 0 gives "0", 1 digit.
    return int32_t(QString::number(whole, 'f', 0).size());
}

int32_t FractionDigits(double x)
{
    const double magnitude = std::fabs(x);
    if (!std::isfinite(magnitude))
        return 0;
    // Only the fraction is formatted: 2.5 gives "0.500000000000000", chopped to "0.5", so 1 digit.
    // 3 gives "0.", where the point is last and the count is 0. The result never exceeds 15.
    QString text = QString::number(magnitude - std::trunc(magnitude), 'f', 15);
    while (text.endsWith(u'0'))
        text.chop(1);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int32_t(text.size() - point - 1);
}

int32_t MaxSequenceLength(const QStringList& list)
{
    int32_t longest = 0;
    for (const QString& item : list) {
        const qsizetype equals = item.indexOf(u'=');
        // Only the first "=" splits an item, so a value may itself contain "=".
        if (equals >= 0)
            longest = std::max(longest, SequenceLength(QStringView(item).mid(equals + 1)));
    }
    return longest;
}

int32_t CyclicIntItem(const QStringList& list, int32_t n)
{
    if (list.isEmpty())
        return 1;
    const qsizetype count = list.size();
    // The % operator in C++ keeps the sign of n - 1, so the count is added and the modulo taken
    // again. With 3 items, n 0 picks index 2 (the last item) and n 5 picks index 1.
    const qsizetype index = ((qsizetype(n) - 1) % count + count) % count;
    return TryStrToInt(list[index]).value_or(1);
}

QString VersionDiffPositions(const QString& oldText, const QString& newText)
{
    const QStringList olds = SplitTextLines(oldText);
    QStringList positions;
    for (const QString& line : SplitTextLines(newText)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView name = QStringView(line).left(equals);
        for (const QString& old : olds) {
            const qsizetype oldEquals = old.indexOf(u'=');
            // An old line matches whenever it begins with this name, so several old lines can add
            // positions for one new line, and all of them are appended before compacting. A new
            // line with no match adds nothing.
            if (oldEquals >= 0 && old.startsWith(name))
                CollectDifferences(
                    QStringView(old).mid(oldEquals + 1), QStringView(line).mid(equals + 1), positions);
        }
    }
    return CompactRange(positions.join(u','));
}

QString FilterSequencesByRange(const QString& text, const QString& range)
{
    // Worked example: "A=x|y|z" with a range listing 3 then 1 becomes "A=z|x". Picks outside 1 to
    // the element count are skipped, and a repeated pick repeats its element.
    const QStringList picks = RangeToList(range, false);
    QStringList lines = SplitTextLines(text);
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const TStringListD elements = PipeElements(QStringView(line).mid(equals + 1));
        QStringList kept;
        for (const QString& pick : picks) {
            const std::optional<int32_t> position = TryStrToInt(pick);
            if (position && *position >= 1 && *position <= elements.size())
                kept.append(elements[*position - 1]);
        }
        // The name and "=" are kept. A line with no valid pick keeps only "name=".
        line = line.left(equals + 1) + kept.join(u'|');
    }
    // Lines are rejoined with "\n" whatever line breaks the text had.
    return lines.join(u'\n');
}
