// FRAMEPER and FRAMEMAZE: the side frames of a group of frames, and a maze carved through a
// grid of them.
#include "u_FrameFunctions.h"

#include "core/u_Const_Functions.h" // FunctionCallSyntax
#include "core/u_Function_Convert.h" // FloatToGeneral, RoundHalfEven, TryStrToFloat, TryStrToInt
#include "core/u_Function_Lines.h" // WrongFunctionMsg
#include "core/u_Function_Numbers.h" // ParseFloatRect, TRectD
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Text.h" // StripAngleBrackets
#include "core/u_TStringListD.h"
#include "deck/u_ScriptLine.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "frames/u_FrameDefinitions.h"
#include "frames/u_TMaze.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// ---- FRAMEPER ----------------------------------------------------------------------------------

constexpr std::array<char16_t, 4> SideSuffixes { u'N', u'E', u'S', u'W' };

// Sides holds the digits of the sides to take, as SideFrame numbers them, and each side is named
// with suffix N, E, S or W in that order. The three flags come from the letters V, N and E.
struct PerimeterFlags {
    QString Sides = QStringLiteral("1234");
    bool ByColumn = false;
    bool Named = false;
    bool DropShared = false;
};

std::optional<PerimeterFlags> ReadPerimeterFlags(ScriptLine& engine, const QStringList& params)
{
    PerimeterFlags flags;
    // With fewer than three parameters, all four sides are taken and no flag is set.
    if (params.size() < 3)
        return flags;
    QString rest = UpperAscii(params[2]);
    flags.ByColumn = rest.contains(u'V');
    flags.Named = rest.contains(u'N');
    flags.DropShared = rest.contains(u'E');
    // V, N and E are read and removed before the check, so the rest may hold only side digits.
    // Example: "2ve" gives ByColumn, DropShared and Sides "2".
    rest.remove(u'V').remove(u'N').remove(u'E');
    if (!PassesFrameFlags(engine, u"FRAMEPER", rest, u"1234VNE", u"1/2/3/4/V/N/E"))
        return std::nullopt;
    // A rest made only of blanks keeps all four sides.
    if (!rest.trimmed().isEmpty())
        flags.Sides = rest;
    return flags;
}

// One side frame waiting for its place: the sort is by the numbers of the centre, so that
// coordinates below 0 or beyond the width of a text key keep their order.
struct SideEntry {
    int64_t Major = 0;
    int64_t Minor = 0;
    QString Text;
    QString Name;
    bool Dropped = false;
};

SideEntry MakeSideEntry(const QString& text, const QString& name, bool byColumn)
{
    const TRectD r = ParseFloatRect(text);
    // Centres are kept as thousandths rounded half to even, so centres that round alike tie and
    // fall back to the text order. Example: rectangle 0,0,5,1 has centre 2.5,0.5, which gives cx
    // 2500 and cy 500.
    const int64_t cy = RoundHalfEven((r.Y + r.Height / 2) * 1000);
    const int64_t cx = RoundHalfEven((r.X + r.Width / 2) * 1000);
    // By row, the centre's Y sorts first and X second; ByColumn swaps the two.
    return byColumn ? SideEntry { cx, cy, text, name } : SideEntry { cy, cx, text, name };
}

bool SideEntryBefore(const SideEntry& a, const SideEntry& b)
{
    if (a.Major != b.Major)
        return a.Major < b.Major;
    if (a.Minor != b.Minor)
        return a.Minor < b.Minor;
    return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
}

std::vector<SideEntry> CollectSides(
    TDeck& deck, const QStringList& frames, const QString& width, double margin, const PerimeterFlags& flags)
{
    std::vector<SideEntry> entries;
    // Where each side text seen so far stands in entries.
    QHash<QString, size_t> seen;
    for (const QString& frame : frames) {
        // The frame's own name is looked up only for named sides; otherwise the stored name is the
        // suffix alone and is never used.
        const QString own = flags.Named ? deck.FrameNameByCoords(frame) : QString();
        for (int32_t side = 1; side <= 4; ++side) {
            if (!flags.Sides.contains(QChar(u'0' + side)))
                continue;
            const QString text = SideFrame(deck, frame, width, side, margin);
            // An empty text comes from a frame text that lacks four parts.
            if (text.isEmpty())
                continue;
            // Without Named, a repeated side text is skipped, and with DropShared its first entry
            // is marked dropped too. Because that record is erased from seen, a third copy of the
            // same text is added anew.
            const auto found = seen.constFind(text);
            if (found == seen.cend()) {
                // Named sides all stay: each belongs to its own frame.
                if (!flags.Named)
                    seen.insert(text, entries.size());
                entries.push_back(MakeSideEntry(text, own + SideSuffixes[size_t(side - 1)], flags.ByColumn));
            } else if (flags.DropShared) {
                entries[found.value()].Dropped = true;
                seen.erase(found);
            }
        }
    }
    // Dropped entries are removed only after every frame is read, so the indices held in seen stay
    // valid while collecting.
    std::erase_if(entries, [](const SideEntry& e) { return e.Dropped; });
    // stable_sort keeps entries that compare equal in the order they were met.
    std::stable_sort(entries.begin(), entries.end(), SideEntryBefore);
    return entries;
}

// ---- FRAMEMAZE ---------------------------------------------------------------------------------

int32_t WholeNumber(const QStringList& params, qsizetype i)
{
    // A missing or unreadable parameter gives 0.
    return TryStrToInt(params.value(i).trimmed()).value_or(0);
}

struct MazeFlags {
    bool Solution = false;
    bool Map = false;
    bool Edge = false;
};

// An invalid flag text is reported and the maze made without flags.
MazeFlags ReadMazeFlags(ScriptLine& engine, const QStringList& params)
{
    const QString flags = UpperAscii(params.value(5));
    if (!PassesFrameFlags(engine, u"FRAMEMAZE", flags, u"SME", u"S/M/E"))
        return {};
    return { flags.contains(u'S'), flags.contains(u'M'), flags.contains(u'E') };
}

// Holds references to the engine, the deck and the edge list, so it must not outlive them. Each
// frame it defines is named <Base + kind> and tagged Base + kind, for example <MAZESTART> for base
// MAZE.
struct MazeGrid {
    ScriptLine& Engine;
    TDeck& Deck;
    const QStringList& Edges;
    int32_t Columns;
    QString Base;

    void Cell(const QString& kind, int32_t column, int32_t row) const
    {
        DefineGridCellFrame(Engine, Deck, Edges, Columns, column, row, u'<' + Base + kind + u'>', true, Base + kind);
    }
    void Edge(const QString& kind, int32_t column, int32_t row, int32_t side) const
    {
        DefineGridEdgeFrame(
            Engine, Deck, Edges, Columns, column, row, side, u'<' + Base + kind + u'>', true, Base + kind);
    }
    // The cell and, when it has a side on the border, that side's edge.
    void Terminal(const QString& kind, int32_t column, int32_t row, int32_t side) const
    {
        // Start and exit positions are used as they are, while solution and map positions get 1
        // added. So positions here count from 1, and a zero column or row defines nothing.
        if (column == 0 || row == 0)
            return;
        Cell(kind, column, row);
        if (side != 0)
            Edge(kind + u"EDGE", column, row, side);
    }
};

void DefineMazeFrames(const MazeGrid& grid, const TMaze& maze)
{
    // Frames are defined from the results GenerateMaze leaves in maze, so it must have run first.
    grid.Terminal(QStringLiteral("START"), maze.StartX, maze.StartY, maze.EntranceSide);
    grid.Terminal(QStringLiteral("END"), maze.ExitX, maze.ExitY, maze.ExitSide);
    // The solution is listed from the exit back: defined from the start on.
    for (int32_t i = maze.SolutionCount() - 1; i >= 0; --i)
        grid.Cell(QStringLiteral("SOLUTION"), maze.SolutionX(i) + 1, maze.SolutionY(i) + 1);
    // Map positions with a negative X are skipped.
    for (int32_t i = 0; i < maze.MapCount(); ++i)
        if (maze.MapX(i) >= 0)
            grid.Cell(QStringLiteral("MAP"), maze.MapX(i) + 1, maze.MapY(i) + 1);
    // Each character of MapText pairs with the edge frame at the same index, and every character
    // other than '0' defines that edge as a wall under the base name. Anything beyond the shorter
    // of the two is ignored.
    const QString walls = maze.MapText();
    const qsizetype count = std::min(walls.size(), grid.Edges.size());
    for (qsizetype i = 0; i < count; ++i)
        if (walls[i] != u'0')
            DefineFrame(grid.Engine, grid.Deck, u'<' + grid.Base + u'>', grid.Edges[i], true, grid.Base);
}

} // namespace

QString SideFrame(TDeck& deck, const QString& frameText, const QString& widthText, int32_t side, double margin)
{
    const std::optional<TRectD> r = CoordTextInUnits(deck, frameText);
    // A frame text without four parts gives an empty text, which CollectSides skips.
    if (!r)
        return QString();
    const double t = deck.CoordTextToUnitsX(widthText);
    // The margin is used as given, in units, while the thickness is converted with the deck's X
    // rule and used in both directions.
    const double m = margin;
    TRectD s;
    // Each strip is t thick, centred on one edge and shortened by the margin at each end. Side 1
    // runs along Y, 2 along X + Width and 3 along Y + Height, and any other value gives the strip
    // along X. Example: frame 0,0,10,6 with width 2 and margin 1 on side 1 gives 0,-1,10,2.
    switch (side) {
    case 1:
        s = { r->X - t / 2 + m, r->Y - t / 2, r->Width + t - 2 * m, t };
        break;
    case 2:
        s = { r->X + r->Width - t / 2, r->Y - t / 2 + m, t, r->Height + t - 2 * m };
        break;
    case 3:
        s = { r->X - t / 2 + m, r->Y + r->Height - t / 2, r->Width + t - 2 * m, t };
        break;
    default:
        s = { r->X - t / 2, r->Y - t / 2 + m, t, r->Height + t - 2 * m };
        break;
    }
    return FloatToGeneral(s.X) + u',' + FloatToGeneral(s.Y) + u',' + FloatToGeneral(s.Width) + u','
        + FloatToGeneral(s.Height);
}

QString GenerateSideFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    // A flag text that fails PassesFrameFlags defines nothing, and only the parameter trace comes
    // back.
    const std::optional<PerimeterFlags> flags = ReadPerimeterFlags(engine, params);
    if (!flags)
        return ParameterTrace(params);
    const double margin = TryStrToFloat(params.value(3).trimmed()).value_or(0);
    // params[0] and params[1] are indexed directly, so a call needs at least the frames and the
    // strip width.
    const QStringList frames = deck.FrameRefList(StripAngleBrackets(params[0]));
    const std::vector<SideEntry> sides = CollectSides(deck, frames, params[1], margin, *flags);
    // The count is checked before any frame is defined, so a call over the limit defines none.
    if (int64_t(sides.size()) > FrameGenerationLimit) {
        ReportFrameFailure(engine,
            QStringLiteral("FRAMEPER would generate %1 frames, more than %2").arg(sides.size()).arg(FrameGenerationLimit));
        return ParameterTrace(params);
    }
    for (const SideEntry& side : sides) {
        // Named sides each take the frame's own name plus its suffix; otherwise they all share the
        // base name. The tag is the base name either way.
        const QString name = flags->Named ? side.Name : baseName;
        DefineFrame(engine, deck, u'<' + name + u'>', side.Text, true, baseName);
    }
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}

QString GenerateMaze(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const int32_t columns = WholeNumber(params, 1);
    const int32_t rows = WholeNumber(params, 2);
    // Flags are read before the size check, so a bad flag text is reported even when the size is
    // also wrong.
    const MazeFlags flags = ReadMazeFlags(engine, params);
    if (columns <= 0 || rows <= 0) {
        const QString call = u"FRAMEMAZE(" + params.join(u',') + u')';
        // A call whose text holds '*' or '?' gets no problem message but still marks the line
        // invalid.
        if (!call.contains(u'*') && !call.contains(u'?'))
            engine.Log().AddProblem(
                WrongFunctionMsg(FunctionCallSyntax(u"FRAMEMAZE")) + call, engine.LineText());
        engine.SetValid(false);
        return ParameterTrace(params);
    }
    // The product is taken in 64 bits, so large counts cannot overflow before the comparison.
    if (int64_t(columns) * rows > FrameGenerationLimit) {
        ReportFrameFailure(engine,
            QStringLiteral("FRAMEMAZE grid of %1 x %2 cells is more than %3 frames")
                .arg(columns)
                .arg(rows)
                .arg(FrameGenerationLimit));
        return ParameterTrace(params);
    }
    const QStringList edges = deck.FrameRefList(StripAngleBrackets(params[0]));
    // The optional seventh parameter names frames that shape the maze. FrameOccupancyMatrix turns
    // them into a rows by columns mask over the edge frames, and with no shape the mask stays
    // empty.
    const QStringList shape = params.size() > 6 ? deck.FrameRefList(StripAngleBrackets(params[6])) : QStringList();
    const TarMatrixBool mask = shape.isEmpty() ? TarMatrixBool() : deck.FrameOccupancyMatrix(edges, shape, rows, columns);
    const int32_t startX = WholeNumber(params, 3);
    const int32_t startY = WholeNumber(params, 4);
    TMaze maze(columns, rows, startX, startY, flags.Solution, flags.Map, flags.Edge, mask);
    // The message gives the start that was asked for, not the cell TMaze chose.
    if (maze.StartMoved)
        engine.Log().AddProblem(
            QStringLiteral(
                "FRAMEMAZE start cell %1,%2 is not part of the maze, a random cell is used instead")
                .arg(startX)
                .arg(startY),
            engine.LineText());
    maze.GenerateMaze();
    DefineMazeFrames(MazeGrid { engine, deck, edges, columns, baseName }, maze);
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}
