// The FRAME functions of label values: finding each call, the checks and group names every
// function shares, the grid naming letters and the grid generators built so far.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class TDeck;
class ScriptLine;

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
// - flags outside the function's letters: "Invalid NAME flags <flags>, only L/N/... are accepted";
// - a function not built yet: "Function NAME is not available yet: " + the call.
// FRAMEBOX, FRAMEHEX and FRAMECLOCK calls that begin the value with an unresolved frame
// reference ("FRAMEBOX(<f>, ...") are left as they stand. A value whose results keep bringing
// calls back stops after ScriptLine::FunctionExpansionLimit calls, with a message.
QString EvalFrameFunction(ScriptLine& engine, TDeck& deck, const QString& labelName, const QString& value);

// The parameters run together without separators or line breaks: the result of a failed call and
// of the functions that only define frames.
QString ParameterTrace(const QStringList& params);

// When the base name holds "/": the frames named as the base name without its "/" are deleted,
// then the frames named exactly as the base name take that short name (their tag keeps the "/").
void ApplySlashGroupName(TDeck& deck, const QString& baseName);

// Whether the first frames of the names all have the same tag; otherwise logs
// "FUNCTION function must use frames from the same group" and clears the valid flag.
bool CheckSameFrameGroup(ScriptLine& engine, TDeck& deck, QStringView function, const QStringList& names);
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
