// Frame definitions: one frame from a "<name> = x, y, width, height{, frame string}" right side,
// frames taken from the edges of a grid of cells, the transformation of one frame's text, and
// small routines of the language core that live beside the frame code.
//
// The definitions report through the engine: a bad definition is logged with the engine's line
// origin and clears its valid flag.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class TDeck;
class ScriptLine;

// The message of every definition that is not four or five items after a name in angle brackets.
inline constexpr const char16_t* InvalidFrameDefinitionMsg
    = u"Invalid frame definition, syntax: <name> = position x, position y, width, height";

struct TRectD;

// The value rounded to 8 decimals (halves to even) in the general number format; never "-0".
QString EightDecimalsText(double value);

// A rectangle as a coordinate text in the script number format: x, y, width, height joined by ",".
QString ScriptRectText(const TRectD& rect);

// Adds (add) or replaces (not add) the frame named between the first "<" and the first ">" of
// nameText, with the four trimmed items of params and the tag; a fifth item becomes the name's
// frame string, untrimmed. A name text without "<" or ">", or params of another item count, is
// reported and defines nothing.
void DefineFrame(ScriptLine& engine, TDeck& deck, const QString& nameText, const QString& params, bool add,
    const QString& tag);

// The 0-based numbers, in a list of edge frames, of the four sides of the cell in column and row
// (1-based) of a grid of the given columns: every row lists its top edges, then its vertical
// edges from left to right, and the last row adds its bottom edges.
struct GridCellEdges {
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
    int64_t Left = 0;
};
GridCellEdges GridEdgeTable(int32_t columns, int32_t column, int32_t row);
// rows * (2 * columns + 1) + columns.
int64_t GridEdgeCount(int32_t columns, int32_t rows);

// Defines the inside of the cell: from the right of its left edge and the bottom of its top edge
// to the left of its right edge and the top of its bottom edge. Nothing, silently, when an edge
// number lies beyond the list (the list's length bounds the rows).
void DefineGridCellFrame(ScriptLine& engine, TDeck& deck, const QStringList& edges, int32_t columns,
    int32_t column, int32_t row, const QString& nameText, bool add, const QString& tag);
// Defines a frame equal to one edge of the cell: side 1 top, 2 right, 3 bottom, 4 left. Nothing,
// silently, for another side or an edge number beyond the list.
void DefineGridEdgeFrame(ScriptLine& engine, TDeck& deck, const QStringList& edges, int32_t columns,
    int32_t column, int32_t row, int32_t side, const QString& nameText, bool add, const QString& tag);

// FRAMETRANS's worker: the frame text x, y, width, height moved by dx and dy (texts ending in "%"
// taken as shares of the card) and then, by mode (exact case): "S" sized by p1 and p2, "C" sized
// about its centre, "H", "V" and "M" mirrored about x = p1, y = p2 or both, "R" rotated by angle
// degrees about (p1, p2); any other mode gives width and height 0. Each value rounded to 8
// decimals. A frame text of other than four items is reported and gives an empty text.
QString TransformFrameText(ScriptLine& engine, TDeck& deck, const QString& frameText, const QString& dx,
    const QString& dy, const QString& mode, const QString& p1, const QString& p2, const QString& angle);

// The column, row and running number of a FRAMEPATTERN placement.
class TObjIntTri {
public:
    TObjIntTri(int32_t v1, int32_t v2, int32_t v3)
        : V1(v1)
        , V2(v2)
        , V3(v3)
    {
    }

    int32_t V1;
    int32_t V2;
    int32_t V3;
};

// ---- Small routines of the language core --------------------------------------------------

// Whether the text begins, in any letter case, with "FRAMEBOX(", "FRAMEHEX(", "FRAMECLOCK(",
// "FRAMEBAR(", "FRAMEBEZIER(" or "FRAMELIST(".
bool IsFrameFunctionCall(QStringView text);
// Whether the file begins with the zip signature "PK" 3 4; false when it cannot be read or is
// shorter.
bool IsZipFile(const QString& fileName);
// The decimal digits of the integer part of |x|; 1 when that part is 0 (or x is not finite).
int32_t IntegerDigitCount(double x);
// The decimals of |x| written with 15 of them, trailing zeros dropped; 0 when none remain.
int32_t FractionDigits(double x);
// The most "|" elements among the values (text after the first "=") of the items holding "=";
// 0 when none does.
int32_t MaxSequenceLength(const QStringList& list);
// Item (n - 1) modulo the count read as a whole number; 1 when it is not one or the list is
// empty.
int32_t CyclicIntItem(const QStringList& list, int32_t n);
// The 1-based element positions at which the "|" values of the new text's "name=value" lines
// differ from the old text's lines of the same name (an old value repeats cyclically; one
// without elements differs everywhere), as a compacted range.
QString VersionDiffPositions(const QString& oldText, const QString& newText);
// Every "name=value" line of the text keeps only the "|" elements at the positions the range
// names, in the range's order (descending spans allowed); other lines stay as they are.
QString FilterSequencesByRange(const QString& text, const QString& range);
