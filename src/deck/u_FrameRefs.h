// Frame references: resolving "name, anchor, sizes" into coordinate texts of the stored frames,
// with the aligned rectangles, bands, columns, points, triangles and edges of each frame, and the
// sections stacked along a frame's sides.
//
// A coordinate text is a list of expression texts in script units joined by "," without blanks:
// x, y, width and height for a rectangle, x and y pairs for points. The texts are built, never
// evaluated, so missing sizes stay empty ("(1+(4-)/2)"): the evaluator reads a missing right
// operand of "-" as 0.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class LabelList;
class TFrame;
class TListFrame;
struct TarCounters;

// Between a coordinate text and its frame's name in lists that carry names ("1,2,3,4¦BOX").
inline constexpr QChar FrameNameSeparator = QChar(166);

// What becomes of the frames that a name part with "!" ("2!CARD*") selects. Only the label pass,
// which replaces a reference in a script line by its coordinates, uses them up; counting or
// listing frames through the same reference leaves the store as it is.
enum class MarkedFrames { Keep, Delete };

// Resolves a reference (the text between the angle brackets) into one coordinate text per
// selected frame, in selection order; with withNames each item is followed by
// FrameNameSeparator and the frame's name. The reference is read like a comma text (commas and
// blanks separate items, double quotes keep an item whole):
// - item 1, the name part, upper-cased: a "|" sequence takes its element for the context's card;
//   a trailing "%" is dropped and appends "%" to every part of every result; then either an
//   inline rectangle "<x", y, w, "h>" (only when more items follow it; it stands for one frame
//   named TEMP, and the anchor and sizes follow it), or a frame name pattern (MatchFrames);
// - item 2, the anchor of FrameAnchorTable (case ignored, blanks trimmed); absent or unknown
//   means the whole frame;
// - items 3 and 4, by the anchor's group: width and height (group 1), a column width (2), a band
//   height (3), a second point anchor (4). Sizes are put in parentheses; "n%%" in a size is n
//   percent of the frame's width or height; a size "0" of TS, BS, SL or SR takes what is left.
// Bands and columns along a side (TW, BW, TS, BS, HL, HR, SL, SR) record what they take in the
// store's snap records of the frame's name (TakeSnap), so that TS, BS, SL and SR stack.
// A reference that selects nothing gives an empty list. With MarkedFrames::Delete and a "!" in the
// name part, the selected stored frames are deleted once the list is made.
QStringList ResolveFrameRef(TListFrame& frames, QStringView reference, bool withNames,
    const LabelList* labels, TarCounters context, MarkedFrames marked);

// The sides of a frame that sections are taken from.
enum class SnapSide { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Records a section of size along one side of the frames named name (snap records are keyed by
// the upper-cased name) and gives its offset: for the top and the left the side's text before the
// section is added, for the right and the bottom the text after it. The side's text then reads
// "(" + old + "+" + size + ")", or size itself when the record is created by this call.
QString TakeSnap(TListFrame& frames, const QString& name, const QString& size, SnapSide side);

// Whether a remaining size runs across (left and right sections) or down (top and bottom).
enum class SnapAxis { Horizontal, Vertical };

// What is left of size after the sections taken: "(" + size + "-(" + right + "+" + left + "))"
// across, "(" + size + "-(" + top + "+" + bottom + "))" down. A name without a snap record gives
// size unchanged and creates no record.
QString RemainingSize(const TListFrame& frames, const QString& name, const QString& size, SnapAxis axis);

// Every run of digits followed by "%%" in sizeText, from the last to the first, turns the whole
// text into "(" + before + "((" + frameSize + ")*" + digits + ")/100" + after + ")": "(50%%)" of
// a frame size 4 gives "((((4)*50)/100))". A text without "%%" is returned unchanged.
QString ScalePercentOfSize(const QString& sizeText, const QString& frameSize);

// text, with "%" appended when flag is set (an empty text too).
QString WithPercent(const QString& text, bool flag);

// The x and y texts, joined by ",", of point 1 to 9 of the frame (PTL, PTC, PTR, PCL, PCC, PCR,
// PBL, PBC, PBR: left, centre and right of the top, middle and bottom), each through WithPercent.
// width and height are the sizes aligned at the centre or the far side ("(X+(W-width)/2)"); empty
// ones give the frame's own centre and far edge. Any other point number gives an empty text.
QString FramePointText(
    int32_t point, const TFrame& frame, const QString& width, const QString& height, bool flag);

// FramePointText of the point named PTL ... PBR (exactly, upper case); empty for any other name.
QString FramePointByName(
    QStringView name, const TFrame& frame, const QString& width, const QString& height, bool flag);

// Whether the reference (blanks removed, upper-cased by the caller) ends in "," and a point
// anchor (PTL ... PBR), or in "," and a triangle anchor (HTL, HTR, HBL, HBR, TTL ... TBR):
// callers that need a text of the right shape for any selection choose their placeholder by it.
bool IsPointAnchorRef(QStringView text);
bool IsTriangleAnchorRef(QStringView text);
