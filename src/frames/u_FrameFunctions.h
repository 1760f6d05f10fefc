// The FRAME functions of label values: finding each call, the checks and group names every
// function shares, the grid naming letters and the grid generators built so far.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

class TDeck;
class ScriptLine;
class TStringListD;
struct TRectD;

// No single FRAME call defines more frames than this; a call that would is refused with a message.
inline constexpr int64_t FrameGenerationLimit = 100000;

// The label value with every FRAME call evaluated and replaced by its result (quoted when it holds
// a blank, "," or ";"), the functions taken in their fixed order and each function's calls from
// the first on. labelName is the label as written ("[box]"); the frames are named after it.
// A call is its name in any letter case, "(" and the parameters up to the ")" that closes that
// "(" (double-quoted parts skipped). Failures are logged with the engine's line origin, clear the
// engine's valid flag and replace the call by its parameters run together:
// - a parameter count the function does not accept: "Wrong function <syntax> : " + the value,
//   not logged when the value holds "*" or "?";
// - flags outside the function's letters: "Invalid NAME flags <flags>, only L/N/... are accepted".
// FRAMEBOX, FRAMEHEX and FRAMECLOCK calls that begin the value with an unresolved frame
// reference ("FRAMEBOX(<f>, ...") are left as they stand. A value whose results keep bringing
// calls back stops after ScriptLine::FunctionExpansionLimit calls, with a message.
QString EvalFrameFunction(ScriptLine& engine, TDeck& deck, const QString& labelName, const QString& value);

// Logs the message as a problem with the engine's line origin and clears the engine's valid flag.
void ReportFrameFailure(ScriptLine& engine, const QString& message);

// The parameters run together without separators or line breaks: the result of a failed call and
// of the functions that only define frames.
QString ParameterTrace(const QStringList& params);

// When the base name holds "/": the frames named as the base name without its "/" are deleted,
// then the frames named exactly as the base name take that short name (their tag keeps the "/").
void ApplySlashGroupName(TDeck& deck, const QString& baseName);

// Whether the upper-cased flags hold only the letters; otherwise logs "Invalid FUNCTION flags
// <flags>, only ALLOWED are accepted" and clears the valid flag. Braced parts pass.
bool PassesFrameFlags(ScriptLine& engine, QStringView function, const QString& flags, QStringView letters,
    QStringView allowedList);

// Whether the first frames of the names all have the same tag; otherwise logs
// "FUNCTION function must use frames from the same group" and clears the valid flag.
bool CheckSameFrameGroup(ScriptLine& engine, TDeck& deck, QStringView function, const QStringList& names);
// The text with its expressions expanded when it is wholly in braces, otherwise as it stands.
QString ExpandedWhenBraced(TDeck& deck, const QString& text);
// Element (n - 1) modulo the count of a zoom sequence, expanded, in percent; 100 when it is not a
// number.
double ZoomPercent(TDeck& deck, const TStringListD& zooms, int64_t n);

// ---- Grid naming letters (FRAMEBOX, FRAMEHEX, FRAMEPATTERN; u_FrameBox.cpp) --------------

// The first of L, N, P, C, E, R found in the flags; None gives every frame the base name alone.
enum class GridNaming { None, Letters, Numbers, Padded, Coordinates, ColumnRow, ColumnRowFromBottom };

struct GridNamingRule {
    GridNaming Mode = GridNaming::None;
    // The first of ".", "-", "_" found in the flags; empty when none.
    QString Separator;
    // "0" as often as the largest running number (Padded) or column or row (Coordinates) has
    // digits.
    QString NumberMask;
    QString CoordinateMask;
    // The mask of the row in Coordinates without a separator; empty: CoordinateMask.
    QString RowMask;
    // Rows counted from the bottom: this - row + 1.
    int32_t BottomRow = 0;
};

// The rule of the flags for a grid with the given running-number and column/row bounds: the masks
// get as many digits as |numbers| and the larger of |columns| and |rows| have.
GridNamingRule ReadGridNaming(
    QStringView flags, int64_t numbers, int64_t columns, int64_t rows, int32_t bottomRow);
// The suffix of the frame with running number n in column c and row r (all from 1):
// Letters A, B, ... AA; Numbers n; Padded n on the number mask; Coordinates c + separator + r,
// or both on the coordinate mask without a separator; ColumnRow the column letters and r;
// ColumnRowFromBottom the column letters and the row counted from the bottom.
QString GridSuffix(const GridNamingRule& rule, int32_t n, int32_t c, int32_t r);

// FRAMEBOX: pos x, pos y, width, height, frame width, frame height{, flags, zoom x, zoom y}, the
// first six expanded when braced. Frames of the frame size fill the area row by row from the top
// left (at least one per row and one row), named by the naming letters and kept on the white (W)
// or black (B) squares of a chessboard, zoomed about their centres by the "|" percentages of the
// zoom sequences (100 for an element that is not a number). Returns their coordinate texts
// joined by "|". A frame width or height that is not above zero, a zoom not above zero, a
// position or size that is not a finite number, or more than FrameGenerationLimit frames is
// refused with a message naming the value, and gives the parameter trace. params holds at least
// the six mandatory parameters (EvalFrameFunction checks the count).
QString GenerateBoxGrid(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// FRAMEHEX: pos x, pos y, width, height, hex size{, flags, zoom x, zoom y, scale x, scale y}, the
// first five expanded when braced. One square frame per hexagon of a grid over the area, row by
// row from the top left: hexagons in columns, in rows (A) or touching only at their corners (X),
// the outer square of side twice the hex side or the inner one (I), named by the naming letters
// or by interlaced coordinates (2), zoomed by the zoom sequences and spaced by the scales in
// percent. Returns their coordinate texts joined by "|". A hex size or scale that is not above
// zero, a position or size that is not a finite number, or more than FrameGenerationLimit frames
// is refused with a message naming the value, and gives the parameter trace.
QString GenerateHexGrid(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// ---- Functions over frames that exist (u_FrameLists.cpp) ---------------------------------------
// Each takes its parameters as the call gives them; base is the label's name without brackets.

// A coordinate text x, y, width, height in script units; nothing unless it has four items.
std::optional<TRectD> CoordTextInUnits(TDeck& deck, const QString& coordText);

// FRAMELIST: the frames of every item ("-+$£%" prefixes for the order, "&N" for every N-th,
// ".." spans of numbered names), defined under the base name (numbered with "+"); their texts
// joined by "|".
QString GenerateFrameList(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMESUB: the frames of the first reference whose texts the second does not select.
QString GenerateFrameSub(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMECOUNT: how many frames the references select, as a decimal number.
QString CountFrames(TDeck& deck, const QStringList& params);
// FRAMEMELD: the rectangle that holds all selected frames, and base_AVG, a square about the mean
// of their centres; a single frame gives no _AVG frame.
QString GenerateFrameMeld(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// ---- Selections by geometry (u_FrameSelections.cpp) ------------------------------------------
// Each checks that its frames share a group, defines the selected texts under the base name and
// gives the parameter trace.

// FRAMELINE: the frames met on the line from the first frame to the second.
QString SelectFramesAlongLine(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEDISK: the frames not farther from the centre frame than the radius frame; H, C and R by
// hex distance (C the ring, R the rays), A for hexagons in rows.
QString SelectFramesInDisk(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMERECT: the frames in the box from the first frame to the second.
QString SelectFramesInRect(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMETRI: the frames inside the triangle (unless I) and on its sides (unless O).
QString SelectFramesInTriangle(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMENET: for each pair of different frames of the two groups within the distances (and the
// quadrants 1 to 4 when named), the line frame between their centres, or the second frame (F).
QString SelectFrameNet(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEPATH: a greedy path of neighbours from start to end; F and L leave out the ends, D, S
// and E delete the path's inner frames, the start and the end (except those of the exclusions),
// T steps by straight distance.
QString SelectFramePath(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// ---- Frames along curves (u_FrameCurves.cpp) ---------------------------------------------------
// Each defines its frames as base + running number, zoomed about their centres by the zoom
// sequence, and returns their coordinate texts joined by "|". A number parameter that is not a
// whole number above 0 (FRAMEBAR: not a whole number) is refused with
// "Invalid FUNCTION number parameter: " + the parameter as written.

// FRAMECLOCK: frames on the ellipse of the area, clockwise from the top and turned by the angle;
// kept only on the arc from start to end, or placed on a spiral (factor, L/R/I) or a spirograph
// (S/P). Sets the label [base_ANG] to the angles of the frames.
QString GenerateClockFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEBAR: frames evenly spaced from the first point to the second.
QString GenerateBarFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEBEZIER: frames evenly spaced along the cubic curve, or, with a schema ("0-50-100",
// "AUTO"), at those percentages of it, setting [base_ANG] to the direction of travel at each.
QString GenerateBezierFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// ---- Side frames and mazes (u_FrameMazes.cpp) --------------------------------------------------

// The coordinate text of one side (1 top, 2 right, 3 bottom, 4 left) of the frame: a strip as
// thick as the width, centred on the side and shortened by the margin (script units) at both
// ends, in the general number format; empty when the frame text is not four items.
QString SideFrame(TDeck& deck, const QString& frameText, const QString& widthText, int32_t side, double margin);
// FRAMEPER: the side frames of every frame of the group, in rows (or columns with V) by their
// centres, named after the base, or after their frame with N; a side two frames share is
// defined once, or not at all with E. More than FrameGenerationLimit sides are refused.
QString GenerateSideFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEMAZE: a maze through the grid of cells whose edge frames (in the order of GridEdgeTable)
// the reference selects: the standing walls as base, the start and end cells (base START, END)
// with their border edges (STARTEDGE, ENDEDGE), the solution path (SOLUTION) and the carving
// order (MAP). Invalid flags are reported and the maze made without them; a grid size that is
// not a whole number above 0 takes the "Wrong function" path, one of more than
// FrameGenerationLimit cells is refused; a start cell outside the maze is replaced by a random
// one with a warning.
QString GenerateMaze(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// ---- Copies and patterns (u_FrameTransforms.cpp) -----------------------------------------------

// FRAMETRANS: every frame of the group copied by TransformFrameText with the offsets, changes,
// flags ("S" when empty; an invalid flag text is reported and still used) and angle, named base,
// or with a root, after its own frame with the first occurrence of the root replaced by base.
QString GenerateTransformedFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEPATTERN: the placements of PatternPlacements, each repeat a group of its own named base +
// the suffix of the naming letters (numbers, columns and rows of the repeats), and the label
// [base_COUNT] set to the number of repeats.
QString GeneratePatternFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);

// ---- Frames on a picture (u_FrameImages.cpp) ---------------------------------------------------

// FRAMEIMAGE: the frames of the reference whose share of pixels within the level (L*a*b*
// distance, 0 by default) of the colour reaches the percentage (50 by default), the picture
// stretched over the frames' extent from 0, 0; defined under the base name. A file that is not
// found gives "Missing image file <name>", one no reader decodes "Image corrupted <name>"; both
// define nothing.
QString GenerateImageFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
// FRAMEMOSAIC: the images of the folder (its file mask, with S its subfolders too) at the zoom,
// packed onto pages of the rectangle's size and mirrored by H and V; each image on the page
// becomes the frame base + its number in the whole packing. [basePAGES] is set to the number of
// pages (0 for a folder without images). The rectangle's four parameters come back.
QString GenerateMosaicFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params);
