// FRAMEBOX, a grid of equal frames over an area, and the naming letters grids share.
#include "u_FrameFunctions.h"

#include "core/u_Function_Convert.h" // RoundHalfEven, TryStrToFloat
#include "core/u_Function_Expand.h" // ExpandTextExpressions
#include "core/u_Function_Geometry.h" // ScaleRectCentred
#include "core/u_Function_Numbers.h" // ColumnLetters, FormatNumberMask
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Sequences.h" // SplitSequence
#include "core/u_Function_Text.h" // IsBraced
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "frames/u_FrameDefinitions.h"
#include "deck/u_ScriptLine.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

// The next frame passes an edge only by more than this, so that sums such as 0.1 + 0.1 + 0.1
// still fit 0.3.
constexpr double EdgeTolerance = 1e-9;

// A run of '0' characters as long as IntegerDigitCount gives for the value, which ReadGridNaming
// hands to FormatNumberMask so that every suffix pads to the width of the largest count.
QString ZeroMask(double value)
{
    return QString(IntegerDigitCount(value), u'0');
}

// detail, when given, says how many frames the call asks for.
void RefuseFrameCount(ScriptLine& engine, const QString& detail)
{
    // An empty detail, as the in-loop guard of GenerateBoxGrid sends, leaves the message bare;
    // otherwise the detail follows a colon, as in ": 12000".
    const QString message
        = QStringLiteral("FRAMEBOX would generate more than %1 frames").arg(FrameGenerationLimit);
    ReportFrameFailure(engine, detail.isEmpty() ? message : message + u": " + detail);
}

// "n%%" of a frame size is n percent of the whole area's size.
QString PercentOfWhole(const QString& size, const QString& whole)
{
    // Only the first "%%" is replaced. The whole area's raw text is wrapped so that
    // CoordTextToUnits evaluates the result: size "25%%" with whole "8" becomes "((8)*25/100)".
    // Text without "%%" comes back unchanged.
    const qsizetype at = size.indexOf(u"%%");
    if (at < 0)
        return size;
    return u"((" + whole + u")*" + QString(size).remove(at, 2) + u"/100)";
}

struct BoxGrid {
    double X0 = 0;
    double Y0 = 0;
    double Width = 0;
    double Height = 0;
    double FrameWidth = 0;
    double FrameHeight = 0;
};

// The grid's numbers in script units, or nothing (reported) when they would not make a finite grid.
std::optional<BoxGrid> ReadBoxGrid(ScriptLine& engine, TDeck& deck, const QStringList& params)
{
    BoxGrid grid;
    grid.X0 = deck.CoordTextToUnitsX(params[0]);
    grid.Y0 = deck.CoordTextToUnitsY(params[1]);
    grid.Width = deck.CoordTextToUnitsX(params[2]);
    grid.Height = deck.CoordTextToUnitsY(params[3]);
    const QString frameWidth = PercentOfWhole(params[4], params[2]);
    const QString frameHeight = PercentOfWhole(params[5], params[3]);
    grid.FrameWidth = deck.CoordTextToUnitsX(frameWidth);
    grid.FrameHeight = deck.CoordTextToUnitsY(frameHeight);

    // Each name sits at the index of its parameter, so entry i reports params[i]. The frame sizes
    // are checked separately below because they must also be positive.
    const std::pair<const char16_t*, double> positions[] = { { u"pos x", grid.X0 }, { u"pos y", grid.Y0 },
        { u"width", grid.Width }, { u"height", grid.Height } };
    for (qsizetype i = 0; i < 4; ++i) {
        if (!std::isfinite(positions[i].second)) {
            ReportFrameFailure(engine,
                u"FRAMEBOX " + QString::fromUtf16(positions[i].first) + u" is not a number: " + params[i]);
            return std::nullopt;
        }
    }
    // A frame size of zero or less would never reach the area's edge.
    if (!(grid.FrameWidth > 0) || !std::isfinite(grid.FrameWidth)) {
        ReportFrameFailure(engine, u"FRAMEBOX frame width must be greater than zero: " + frameWidth);
        return std::nullopt;
    }
    if (!(grid.FrameHeight > 0) || !std::isfinite(grid.FrameHeight)) {
        ReportFrameFailure(engine, u"FRAMEBOX frame height must be greater than zero: " + frameHeight);
        return std::nullopt;
    }
    // These counts mirror the wrap test of GenerateBoxGrid, so the limit is checked before any
    // frame is defined. Width 10 with frame 3 gives floor(3.33) = 3 per row. A frame wider than
    // the area still gives 1, since the loop always places the first frame of a row.
    const double perRow = std::max(1.0, std::floor((grid.Width + EdgeTolerance) / grid.FrameWidth));
    const double rows = std::max(1.0, std::floor((grid.Height + EdgeTolerance) / grid.FrameHeight));
    if (perRow * rows > double(FrameGenerationLimit)) {
        RefuseFrameCount(engine, FloatToGeneral(perRow * rows));
        return std::nullopt;
    }
    return grid;
}

// These values only size the zero masks and the bottom row number, and they are not floored. Width
// 10 and frame width 3 give across 4.33, rounded to 4. Height 6 and frame height 3 give down 3.
// That makes numbers RoundHalfEven(13) = 13 and bottomRow 2.
GridNamingRule BoxNaming(const QString& flags, const BoxGrid& grid)
{
    const double across = grid.Width / grid.FrameWidth + 1;
    const double down = grid.Height / grid.FrameHeight + 1;
    return ReadGridNaming(flags, RoundHalfEven(across * down), RoundHalfEven(across), RoundHalfEven(down),
        int32_t(RoundHalfEven(grid.Height / grid.FrameHeight)));
}

// Square (c, r) is white when c + r is even: the first square is white and colours alternate
// along rows and down columns.
bool KeepsSquare(const QString& flags, int32_t c, int32_t r)
{
    // GenerateBoxGrid upper-cases the flags first, so 'w' acts as 'W'. W wins when both letters
    // appear, and with neither every square is kept. For example, (1, 1) and (2, 2) are white
    // while (2, 1) is black.
    const bool white = (c + r) % 2 == 0;
    if (flags.contains(u'W'))
        return white;
    if (flags.contains(u'B'))
        return !white;
    return true;
}

} // namespace

QString ExpandedWhenBraced(TDeck& deck, const QString& text)
{
    // Only braced text goes through ExpandTextExpressions with the deck's counters and labels; any
    // other text is returned as it is.
    return IsBraced(text) ? ExpandTextExpressions(text, deck.Counters, &deck.Labels, true) : text;
}

double ZoomPercent(TDeck& deck, const TStringListD& zooms, int64_t n)
{
    // The sequence repeats: with two elements, frame 3 reads element 0 again. An element that is
    // not a number after expansion counts as 100.
    const QString element
        = ExpandTextExpressions(zooms[(n - 1) % zooms.size()], deck.Counters, &deck.Labels, true);
    return TryStrToFloat(element).value_or(100);
}

GridNamingRule ReadGridNaming(
    QStringView flags, int64_t numbers, int64_t columns, int64_t rows, int32_t bottomRow)
{
    // The first mode in this table whose letter appears wins, so flags "PN" give Numbers, not
    // Padded; with none present, Mode keeps its default. Separators follow the same rule in the
    // order '.', '-', '_'.
    static constexpr std::pair<char16_t, GridNaming> modes[] = { { u'L', GridNaming::Letters },
        { u'N', GridNaming::Numbers }, { u'P', GridNaming::Padded }, { u'C', GridNaming::Coordinates },
        { u'E', GridNaming::ColumnRow }, { u'R', GridNaming::ColumnRowFromBottom } };
    GridNamingRule rule;
    for (const auto& [letter, mode] : modes) {
        if (flags.contains(QChar(letter))) {
            rule.Mode = mode;
            break;
        }
    }
    for (const char16_t separator : { u'.', u'-', u'_' }) {
        if (flags.contains(QChar(separator))) {
            rule.Separator = QChar(separator);
            break;
        }
    }
    rule.NumberMask = ZeroMask(double(numbers));
    // Columns and rows share one mask, wide enough for the larger of the two. RowMask is not set
    // here, so GridSuffix falls back to this mask.
    rule.CoordinateMask = ZeroMask(double(std::max(std::abs(columns), std::abs(rows))));
    rule.BottomRow = bottomRow;
    return rule;
}

QString GridSuffix(const GridNamingRule& rule, int32_t n, int32_t c, int32_t r)
{
    // n is the running position in the grid; c and r are the 1-based column and row.
    switch (rule.Mode) {
    case GridNaming::None:
        return QString();
    case GridNaming::Letters:
        return ColumnLetters(n);
    case GridNaming::Numbers:
        return QString::number(n);
    case GridNaming::Padded:
        return FormatNumberMask(rule.NumberMask, n);
    case GridNaming::Coordinates:
        // Without a separator both numbers are padded, so their widths keep them apart. With a
        // separator they stay plain, as "3-7" for column 3, row 7 with '-'.
        if (rule.Separator.isEmpty())
            return FormatNumberMask(rule.CoordinateMask, c)
                + FormatNumberMask(rule.RowMask.isEmpty() ? rule.CoordinateMask : rule.RowMask, r);
        return QString::number(c) + rule.Separator + QString::number(r);
    case GridNaming::ColumnRow:
        return ColumnLetters(c) + QString::number(r);
    case GridNaming::ColumnRowFromBottom:
        // Rows count from the bottom: with BottomRow 2, row 1 is named 2 and row 2 is named 1. The
        // int64_t sum avoids int32 overflow.
        return ColumnLetters(c) + QString::number(int64_t(rule.BottomRow) - r + 1);
    }
    return QString();
}

QString GenerateBoxGrid(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    // The first six parameters hold the area and the frame size; with fewer, the call only returns
    // the ParameterTrace of what it got.
    Q_ASSERT_X(params.size() >= 6, "GenerateBoxGrid", "six mandatory parameters");
    if (params.size() < 6)
        return ParameterTrace(params);
    QStringList texts = params;
    // Only these six are brace-expanded here. Zoom elements are expanded one by one in
    // ZoomPercent, and the flags are used only after UpperAscii.
    for (qsizetype i = 0; i < 6; ++i)
        texts[i] = ExpandedWhenBraced(deck, texts[i]);
    const std::optional<BoxGrid> read = ReadBoxGrid(engine, deck, texts);
    if (!read)
        return ParameterTrace(texts);
    const BoxGrid& grid = *read;
    const QString flags = UpperAscii(texts.value(6));
    const GridNamingRule naming = BoxNaming(flags, grid);
    const QString zoomX = texts.size() > 7 ? texts[7].trimmed() : QStringLiteral("100");
    const TStringListD zoomsX = SplitSequence(zoomX);
    // The vertical sequence falls back to the horizontal text, so a single zoom parameter scales
    // both axes.
    const TStringListD zoomsY = SplitSequence(texts.size() > 8 ? texts[8].trimmed() : zoomX);

    QStringList coords;
    double x = grid.X0;
    double y = grid.Y0;
    int32_t c = 1;
    int32_t r = 1;
    // n counts every grid position, skipped squares included. With W or B, the numbers in names
    // and the zoom element index therefore jump over the skipped squares.
    for (int32_t n = 1;; ++n) {
        // Far from the origin a frame size can vanish in rounding, so that x stops moving.
        if (n > FrameGenerationLimit) {
            RefuseFrameCount(engine, QString());
            return ParameterTrace(texts);
        }
        const double zoomWidth = ZoomPercent(deck, zoomsX, n);
        const double zoomHeight = ZoomPercent(deck, zoomsY, n);
        if (!(zoomWidth > 0 && zoomHeight > 0) || !std::isfinite(zoomWidth) || !std::isfinite(zoomHeight)) {
            ReportFrameFailure(engine,
                u"FRAMEBOX zoom must be greater than zero: " + FloatToGeneral(zoomWidth) + u", "
                    + FloatToGeneral(zoomHeight));
            return ParameterTrace(texts);
        }
        if (KeepsSquare(flags, c, r)) {
            const QString coord = ScriptRectText(
                ScaleRectCentred({ x, y, grid.FrameWidth, grid.FrameHeight }, zoomWidth, zoomHeight));
            // With GridNaming::None the suffix is empty, so every frame gets the same name
            // "<baseName>".
            DefineFrame(engine, deck, u'<' + baseName + GridSuffix(naming, n, c, r) + u'>', coord,
                naming.Mode == GridNaming::None, baseName);
            coords.append(coord);
        }
        x += grid.FrameWidth;
        ++c;
        // The row wraps when the next frame's right edge would pass the area's right edge by more
        // than EdgeTolerance. For an area 0..10 with frame 3, frames go at 0, 3 and 6; then x = 9
        // gives 9 + 3 = 12 > 10 and the row ends. The same test on y ends the grid.
        if (grid.X0 + grid.Width + EdgeTolerance < x + grid.FrameWidth) {
            x = grid.X0;
            y += grid.FrameHeight;
            c = 1;
            ++r;
            if (grid.Y0 + grid.Height + EdgeTolerance < y + grid.FrameHeight)
                break;
        }
    }
    // Only kept squares appear here, in the order they were defined.
    return coords.join(u'|');
}
