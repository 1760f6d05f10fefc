// FRAMEHEX: square frames over the hexagons of a grid laid over an area.
#include "u_FrameFunctions.h"

#include "core/u_Function_Convert.h" // FloatToGeneral, TryStrToFloat
#include "core/u_Function_Expand.h" // ExpandTextExpressions
#include "core/u_Function_Geometry.h" // ScaleRectCentred
#include "core/u_Function_Numbers.h" // TRectD
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Sequences.h" // SplitSequence
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "frames/u_FrameDefinitions.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr double Sqrt3 = 1.7320508075688772935;

enum class HexLayout { Columns, Rows, TriHex };

// Where the hexagons of each layout stand. A shifted column (Columns) stands half a hexagon
// lower, a shifted row (Rows) half a hexagon further right; TriHex rows start alternately one
// side further right.
struct HexPlan {
    HexLayout Layout = HexLayout::Columns;
    double X0 = 0;
    double Y0 = 0;
    double Width = 0;
    double Height = 0;
    double Side = 0;
    double ScaleX = 100;
    double ScaleY = 100;
    // Flag S: the first column (Rows: row; TriHex: row start) is the shifted one.
    bool ShiftFirst = false;

    double Top() const { return Y0 - (Side - Side * Sqrt3 / 2 * ScaleY / 100); }

    bool Shifted(int32_t c, int32_t r) const
    {
        switch (Layout) {
        case HexLayout::Columns:
            return ShiftFirst != (c % 2 == 0);
        case HexLayout::Rows:
            return ShiftFirst != (r % 2 == 0);
        case HexLayout::TriHex:
            return false;
        }
        return false;
    }

    double X(int32_t c, int32_t r, bool withShift) const
    {
        const double sx = Side * ScaleX / 100;
        switch (Layout) {
        case HexLayout::Columns:
            return X0 + (c - 1) * 1.5 * sx;
        case HexLayout::Rows:
            return X0 + (c - 1) * Sqrt3 * sx + (withShift && Shifted(c, r) ? Sqrt3 / 2 * sx : 0);
        case HexLayout::TriHex:
            return X0 + (ShiftFirst == (r % 2 == 1) ? sx : 0) + (c - 1) * 2 * sx;
        }
        return X0;
    }

    double Y(int32_t c, int32_t r, bool withShift) const
    {
        const double sy = Side * ScaleY / 100;
        const double rowStep = Layout == HexLayout::Rows ? 1.5 * sy : Sqrt3 * sy;
        const double shift = Layout == HexLayout::Columns && withShift && Shifted(c, r) ? Sqrt3 / 2 * sy : 0;
        return Top() + (r - 1) * rowStep + shift;
    }

    bool RowGoesOn(int32_t c, int32_t r) const { return X0 + Width >= X(c + 1, r, false) + 2 * Side; }
    bool NextRowFits(int32_t r) const { return Y0 + Height >= Y(1, r + 1, false) + 2 * Side; }
};

struct HexPosition {
    int32_t C = 1;
    int32_t R = 1;
    int32_t N = 1;
};

// Visits the positions row by row, each from the left; false when there would be more than
// FrameGenerationLimit (a scale or size lost in rounding would not advance at all).
bool WalkHexes(const HexPlan& plan, const std::function<void(const HexPosition&)>& visit)
{
    HexPosition at;
    for (;;) {
        if (at.N > FrameGenerationLimit)
            return false;
        visit(at);
        ++at.N;
        if (plan.RowGoesOn(at.C, at.R)) {
            ++at.C;
            continue;
        }
        if (!plan.NextRowFits(at.R))
            return true;
        at.C = 1;
        ++at.R;
    }
}

// The side after M (the size is the distance between opposite sides) and F (a count of hexagons
// across the height, or across the width with hexagons in rows).
double HexSide(double size, const QString& flags, const HexPlan& plan)
{
    if (flags.contains(u'M'))
        size /= Sqrt3;
    if (!flags.contains(u'F'))
        return size;
    if (plan.Layout == HexLayout::Columns && plan.Height != 0)
        return plan.Height / (size + 0.5) / Sqrt3;
    if (plan.Layout == HexLayout::Rows && plan.Width != 0)
        return plan.Width / ((size + 0.5) * Sqrt3);
    return size;
}

double ScalePercent(TDeck& deck, const QString& text, double absent)
{
    if (text.isEmpty())
        return absent;
    return TryStrToFloat(ExpandTextExpressions(text, deck.Counters, &deck.Labels, true)).value_or(100);
}

std::optional<HexPlan> ReadHexPlan(
    ScriptLine& engine, TDeck& deck, const QStringList& texts, const QString& flags)
{
    HexPlan plan;
    plan.Layout = flags.contains(u'X') ? HexLayout::TriHex
        : flags.contains(u'A')         ? HexLayout::Rows
                                       : HexLayout::Columns;
    plan.X0 = deck.CoordTextToUnitsX(texts[0]);
    plan.Y0 = deck.CoordTextToUnitsY(texts[1]);
    plan.Width = deck.CoordTextToUnitsX(texts[2]);
    plan.Height = deck.CoordTextToUnitsY(texts[3]);
    plan.ShiftFirst = flags.contains(u'S');
    const std::pair<const char16_t*, double> positions[] = { { u"pos x", plan.X0 }, { u"pos y", plan.Y0 },
        { u"width", plan.Width }, { u"height", plan.Height } };
    for (qsizetype i = 0; i < 4; ++i) {
        if (!std::isfinite(positions[i].second)) {
            ReportFrameFailure(engine,
                u"FRAMEHEX " + QString::fromUtf16(positions[i].first) + u" is not a number: " + texts[i]);
            return std::nullopt;
        }
    }
    // A side of zero or less would never leave the first position.
    plan.Side = HexSide(deck.CoordTextToUnitsX(texts[4]), flags, plan);
    if (!(plan.Side > 0) || !std::isfinite(plan.Side)) {
        ReportFrameFailure(engine, QStringLiteral("The hex size must be greater than zero"));
        return std::nullopt;
    }
    plan.ScaleX = ScalePercent(deck, texts.value(8), 100);
    plan.ScaleY = ScalePercent(deck, texts.value(9), plan.ScaleX);
    for (const double scale : { plan.ScaleX, plan.ScaleY }) {
        if (!(scale > 0)) {
            ReportFrameFailure(engine, u"Invalid FRAMEHEX scale " + FloatToGeneral(scale));
            return std::nullopt;
        }
    }
    return plan;
}

// How the frames are named: by the naming letters, or by interlaced coordinates, in which one
// of column and row is counted in half steps so that neighbouring hexagons differ.
struct HexNaming {
    GridNamingRule Rule;
    GridNamingRule Pairs;
    bool Interlaced = false;

    QString Suffix(const HexPlan& plan, const HexPosition& at) const
    {
        if (!Interlaced)
            return GridSuffix(Rule, at.N, at.C, at.R);
        switch (plan.Layout) {
        case HexLayout::Columns:
            return GridSuffix(Pairs, at.N, at.C, 2 * at.R + (plan.ShiftFirst == (at.C % 2 == 1) ? 1 : 0));
        case HexLayout::Rows:
            return GridSuffix(Pairs, at.N, 2 * at.C + (plan.ShiftFirst != (at.R % 2 == 0) ? 1 : 0), at.R);
        case HexLayout::TriHex:
            return GridSuffix(Pairs, at.N, 2 * at.C + (at.R % 2 == 0 ? 1 : 0), at.R);
        }
        return QString();
    }
};

HexNaming ReadHexNaming(const QString& flags, int64_t columns, int64_t rows)
{
    HexNaming naming;
    naming.Rule = ReadGridNaming(flags, columns * rows, columns, rows, 0);
    naming.Interlaced = flags.contains(u'2')
        && (naming.Rule.Mode == GridNaming::None || naming.Rule.Mode == GridNaming::ColumnRow);
    naming.Pairs = naming.Rule;
    naming.Pairs.Mode = GridNaming::Coordinates;
    return naming;
}

// T leaves out the shifted hexagon at the end of the last row (Rows: of the last column).
bool LeftOut(const HexPlan& plan, const QString& flags, const HexPosition& at, int32_t columns, int32_t rows)
{
    if (!flags.contains(u'T') || !plan.Shifted(at.C, at.R))
        return false;
    return plan.Layout == HexLayout::Columns ? at.R == rows : at.C == columns;
}

} // namespace

QString GenerateHexGrid(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    Q_ASSERT_X(params.size() >= 5, "GenerateHexGrid", "five mandatory parameters");
    if (params.size() < 5)
        return ParameterTrace(params);
    QStringList texts = params;
    for (qsizetype i = 0; i < 5; ++i)
        texts[i] = ExpandedWhenBraced(deck, texts[i]);
    const QString flags = UpperAscii(texts.value(5));
    const std::optional<HexPlan> read = ReadHexPlan(engine, deck, texts, flags);
    if (!read)
        return ParameterTrace(texts);
    const HexPlan& plan = *read;

    int32_t columns = 1;
    int32_t rows = 1;
    if (!WalkHexes(plan, [&](const HexPosition& at) {
            columns = std::max(columns, at.C);
            rows = at.R;
        })) {
        ReportFrameFailure(
            engine, QStringLiteral("FRAMEHEX would generate more than %1 frames").arg(FrameGenerationLimit));
        return ParameterTrace(texts);
    }
    const HexNaming naming = ReadHexNaming(flags, columns, rows);
    const bool append = naming.Rule.Mode == GridNaming::None && !naming.Interlaced;
    const QString zoomX = texts.size() > 6 ? texts[6].trimmed() : QStringLiteral("100");
    const TStringListD zoomsX = SplitSequence(zoomX);
    const TStringListD zoomsY = SplitSequence(texts.size() > 7 ? texts[7].trimmed() : zoomX);
    const bool inner = flags.contains(u'I') && !flags.contains(u'O');
    const double inset = inner ? plan.Side - plan.Side * Sqrt3 / 2 : 0;

    QStringList coords;
    WalkHexes(plan, [&](const HexPosition& at) {
        if (LeftOut(plan, flags, at, columns, rows))
            return;
        const TRectD square { plan.X(at.C, at.R, true) + inset, plan.Y(at.C, at.R, true) + inset,
            2 * plan.Side - 2 * inset, 2 * plan.Side - 2 * inset };
        const TRectD zoomed
            = ScaleRectCentred(square, ZoomPercent(deck, zoomsX, at.N), ZoomPercent(deck, zoomsY, at.N));
        const QString coord = ScriptRectText(zoomed);
        DefineFrame(engine, deck, u'<' + baseName + naming.Suffix(plan, at) + u'>', coord, append, baseName);
        coords.append(coord);
    });
    return coords.join(u'|');
}
