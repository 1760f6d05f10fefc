// The text of a VISUAL block: reading its lines into the visual editor's frames and objects and
// writing them back, with the coordinate, range and item helpers both directions share.
#pragma once

#include "deck/u_TFrameCoo.h"
#include "deck/u_TVisualObject.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TDeck;
class TStringListD;

// Where the card stands in the editor's layer coordinates, and its grid.
struct VisualCardView {
    double Left = 0;
    double Top = 0;
    // The card layer's size in pixels.
    double Width = 0;
    double Height = 0;
    int32_t HSteps = 1;
    int32_t VSteps = 1;
    // The cards the editor shows, which the card masks of a block read span; 0 takes the
    // deck's.
    int32_t CardCount = 0;
};

// A frame of the block: its name (upper-case as read), its rectangle and the object that shows it.
struct VisualBlockFrame {
    QString Name;
    TFrameCoo Coo;
    std::unique_ptr<TVisualObject> Object;
    // Deleted in the editor: the entry stays so that the frame indexes of the objects keep their
    // meaning, but it has no object and its line is not written back.
    bool Deleted = false;
};

// What a window does once a block is read and how its objects get their pictures. The defaults
// serve batch work and tests: headless layers, nothing shown.
class VisualBlockView {
public:
    virtual ~VisualBlockView() = default;
    virtual std::unique_ptr<VisualLayer> NewLayer() { return std::make_unique<HeadlessVisualLayer>(); }
    // Called once after the whole block is read: card visibility, previews, selection and the
    // group list are the window's.
    virtual void BlockRead() { }
    // The window's selection, which a redrawn object may take.
    virtual void ClearSelection() { }
    virtual void SelectLayer(TVisualObject& /*object*/) { }
};

// Lines kept as written and the object whose line they stood above.
struct KeptLines {
    const TVisualObject* Before = nullptr;
    QStringList Lines;
};

// The editor's lists as a block fills them.
struct VisualBlock {
    // Command-list order.
    std::vector<std::unique_ptr<TVisualObject>> Objects;
    // Definition order; FrameIndexByName maps each upper-case name to its position.
    std::vector<VisualBlockFrame> Frames;
    QHash<QString, int32_t> FrameIndexByName;
    // The comment lines after the last other line, each without its prefix, joined by
    // TVisualObject::CommentBreak.
    QString TrailingComments;
    // Lines that make no object, frame or comment block (comments above a frame line or after
    // an empty line, frame lines without four items, directives that are not visual kinds),
    // kept as written before the object line they preceded; KeptAtEnd holds those after the last
    // object and those whose object is gone.
    std::vector<KeptLines> KeptBefore; // in reading order
    QStringList KeptAtEnd;
};

// Fills an empty block from the lines between VISUAL and ENDVISUAL. Never reports: any text,
// including the empty one, gives some block. Uses the deck's labels, card count, card size and
// comment style; view.BlockRead runs last.
void LoadVisualBlock(const QString& text, TDeck& deck, const VisualCardView& card, VisualBlock& block,
    VisualBlockView& view);

// The object at the index taken out of the block and given to the caller; the lines kept above it
// move to the end of the block, so that no later object takes them.
std::unique_ptr<TVisualObject> TakeVisualObject(VisualBlock& block, size_t index);

// A frame named name from the four items of a frame line, appended to the block's frames: its
// object (kind RECTANGLE, green, the frame's index as frame and list index) has a layer of the
// view at the frame's place on the card, hidden and without mouse events. Returns the frame.
VisualBlockFrame& AddFrame(const QString& name, const QStringList& items, TDeck& deck,
    const VisualCardView& card, VisualBlock& block, VisualBlockView& view);

// The frame groups for the editor's group list: the distinct non-empty parts before the first
// "/" of the names of the frames not deleted, in frame order, compared without regard to case.
QStringList FramePrefixes(const VisualBlock& block);

// The whole block text, every line ended by a line break: the lines of the frames not deleted,
// then each object with
// its kept lines and comment lines, then the lines kept at the end and the trailing comments.
QString BuildVisualBlock(const VisualBlock& block, TDeck& deck, const VisualCardView& card);

struct VisualLineOptions {
    bool WithName = true;
    bool WithInlineComment = true;
    bool NumericCoordinates = false;
    bool OmitFullRange = false;
    bool WithRangeValue = true;
    bool Preview = false;
};

// One object as one directive line (without line break). Coordinates: the expression as read,
// else the frame's name (script form), else the text the object keeps while it stands where that
// text put it, else four numbers from its place. The script form writes a content-bound
// full range as "1-{(NAME)}" in double quotes, a mask without a "1" as -1, a tail item holding ","
// or a double quote in double quotes; the preview form writes plain ranges and contents.
QString FormatVisualLine(const TVisualObject& object, const VisualBlock& block, const TDeck& deck,
    const VisualCardView& card, const VisualLineOptions& options);

// A length in layer pixels as a script coordinate in percent of the card: "12.5%" when it has
// fewer than 3 decimal places, else an exact fraction "{n/d}%" of the hundredths of a pixel
// (rounded, so that a single-precision place of a round percentage still comes out plain) over
// the card's width; a reduced fraction with fewer than 3 decimal places is written plain, and one
// whose numerator rounds to 0 is "0%". Snapped: steps of 100 / HSteps, a size never snapping to 0.
QString FormatCoordX(const TDeck& deck, const VisualCardView& card, bool snap, bool isSize, double pixels);
QString FormatCoordY(const TDeck& deck, const VisualCardView& card, bool snap, bool isSize, double pixels);

// The percentage of a coordinate item written as a number and "%" ("12.5%") or as the writer's
// exact fraction ("{100/3}%": two whole numbers, a sign in either, no blanks, the divisor not 0);
// none for any other text.
std::optional<double> CoordPercent(QStringView item);
// The item is the writer's exact fraction, which reads as a number and not as an expression.
bool IsCoordFraction(QStringView item);
// The four coordinate items from first on hold a label reference or an expression other than the
// writer's exact fraction: such an object's place comes from the expression, not from the mouse.
bool HoldsCoordExpression(const QStringList& items, qsizetype first);
// The four coordinate items from first on as the line wrote them, for an object to keep
// (TVisualObject::KeepCoordText); empty when one is missing or HoldsCoordExpression.
QString CoordItemsText(const QStringList& items, qsizetype first);
// The position of the first coordinate item in a parameter line of the kind: after its range and
// its content.
qsizetype FirstCoordItem(const TVisualTools& kind);

// round(side x percent / 100), halves to even.
int32_t PercentToPixel(double side, double percent);

// One character per card 1..cardCount, "1" when the card is in the range (braced expressions
// expanded with the deck's counters and labels first).
QString RangeToCardMask(TDeck& deck, const QString& range, int32_t cardCount);
// The cards marked "1", compacted ("1101" gives 1-2,4); "-1" when none is.
QString CardMaskToRange(QStringView mask);
// The text inside "LABELRANGE(" ... ")" (any case); empty without the call.
QString RangeLabelArgs(const QString& range);
// The parameters with the "LABELRANGE(" call up to its first ")" replaced by newRange; unchanged
// when either is missing.
QString ReplaceLabelRange(const QString& params, const QString& newRange);
// Begins with "1-{(" and ends with ")}".
bool IsLabelCountRange(QStringView range);
// Everything up to and including the first ")}" (and a double quote right after it) replaced by
// newRange; unchanged without ")}".
QString ReplaceLabelCountRange(const QString& params, const QString& newRange);
// HTMLFILE, HTMLTEXT, ICONS, IMAGE, QRCODE, RTFFILE, RTFTEXT, SYMBOL, TEXT, TEXTFONT, VECTOR.
bool IsContentDirective(QStringView name);
// Items index and index + 1 made one: joined by ",", or directly when the second is ")".
void JoinParamItems(QStringList& items, qsizetype index);
// The first item joined with the next ones while it holds "(" without ")", so that a range such
// as a label function keeps its commas.
void JoinRangeItem(QStringList& items);
// The items of a parameter line split at ",", the range item joined up (JoinRangeItem).
QStringList RangeLineItems(const QString& line);
// The label and the value of LABELRANGE's arguments: up to the first "," the label, after it the
// value, both trimmed; without a "," the whole text is the label and the value is empty.
struct RangeLabelParts {
    QString Label;
    QString Value;
};
RangeLabelParts SplitRangeLabelArgs(const QString& args);
// 1 right and down, 2 right only, 3 down only, 4 neither, from the four coordinate items starting
// at first (unreadable as 0, "%" dropped): two points compare the second point with the first, a
// corner and signed size test the signs.
uint8_t LineDirectionOf(const QStringList& items, qsizetype first, bool twoPoints);
// Items from first on joined by ","; an item holding "," or a double quote is quoted (inner quotes
// doubled) so that the list reads back with the same items.
QString JoinItemsQuoted(const QStringList& items, qsizetype first, qsizetype last = -1);
