// Constant tables of the script functions, the visual editor's object kinds, the frame anchors and
// the editor's word lists and hints, with their lookups.
//
// Like the tables of u_Const.h, every string here is a UTF-8 literal: turn it into text with
// ConstText(). Several function syntaxes hold the character of code 133 (U+0085) where a list
// goes on ("param1, param2, \u0085paramN").
#pragma once

#include <QStringView>

#include <cstdint>

QT_BEGIN_NAMESPACE
class QString;
QT_END_NAMESPACE

inline constexpr int FunctionSyntaxCount = 81;
inline constexpr int ScriptFunctionCount = 60;
inline constexpr int FrameFunctionCount = FunctionSyntaxCount - ScriptFunctionCount;
inline constexpr int VisualKindCount = 41;
inline constexpr int FrameAnchorCount = 46;
inline constexpr int HtmlStyleTagCount = 12;
inline constexpr int PlaceholderPairCount = 28;
inline constexpr int PlaceholderColorCount = 2 * PlaceholderPairCount;
inline constexpr int QuoteTriggerCharCount = 3;
inline constexpr int BlockKeywordCount = 15;
inline constexpr int BlockOpenerCount = 10;
inline constexpr int BlockMiddleCount = 3;
inline constexpr int BlockCloserCount = 10;
inline constexpr int HintTextCount = 20;

// One script function: its name in capitals and its syntax line, "[label]=" + the name + "(" +
// the arguments, optional ones between "{" and "}", + ")".
struct TFunction {
    const char* Name;
    const char* Syntax;
};

// One kind of object of the visual editor.
struct TVisualTools {
    const char* Caption;
    // The directive the object is written as.
    const char* Directive;
    // Transparency of the preview: 0 opaque, 1 the key colour $FEFEFE, 2 the key colour while the
    // deck's text transparency is on, 3 the key colour when the object's flags hold T or B.
    uint8_t DrawMode;
    // 1 when the preview is rendered through the directive's own handler.
    uint8_t EngineRender;
    // 0 no rectangle, 1 a box, 2 two points (a line), 3 a line rectangle.
    uint8_t Geometry;
    // 1 when the directive's first parameter is a card range.
    uint8_t HasRange;
    // Image index in the editor's image list; -1 none.
    int32_t Icon;
    // Caption of the content field; "" when the kind has none.
    const char* ContentLabel;
};

// One frame anchor and its group (1 to 6).
struct TFrameInfo {
    const char* Anchor;
    int32_t Group;
};

// The 60 evaluated functions and the 21 FRAME functions, the names in ordinal byte order.
extern const TFunction FunctionSyntaxTable[FunctionSyntaxCount];
// The call prefixes ("NAME(") of the evaluated functions in ordinal order: entry i is the
// function whose code is i + 1. No FRAME function is here, and no prefix ends another.
extern const char* const ScriptFunctionNames[ScriptFunctionCount];
// Rows 0 to 40; rows 0 and 1 are the editor's own objects (COMMENT, no caption).
extern const TVisualTools VisualKinds[VisualKindCount];
// The rows of VisualKinds by directive.
namespace VisualKind {
enum : uint8_t {
    Brush = 2, Button, Circle, Edge, Ellipse, EndLayer, Font, FontRange, Grid, HexGrid, HtmlBorder, HtmlFile,
    HtmlFont, HtmlImage, HtmlKey, HtmlMargins, HtmlText, Icon, Icons, Image, ImageFilter, Layer, Line, LineRect,
    Pie, Polygon, QrCode, Rectangle, Rhombus, RoundRect, RtfFile, RtfText, Star, Symbol, Text, TextFont, Track,
    TrackRect, Vector
};
}
// Table order: TL first; not sorted by name.
extern const TFrameInfo FrameAnchorTable[FrameAnchorCount];
// "<b>" "</b>" "<i>" "</i>" "<u>" "</u>" "<s>" "</s>" "<sup>" "</sup>" "<sub>" "</sub>".
extern const char* const HtmlStyleTags[HtmlStyleTagCount];
// 28 pairs: background colour, then text colour, as "#RRGGBB".
extern const char* const PlaceholderColors[PlaceholderColorCount];
// Double quote, comma and semicolon: the characters that break a parameter list.
extern const char QuoteTriggerChars[QuoteTriggerCharCount];
// The editor's block words: coloured words, and the line beginnings that open, divide and close
// an indented block.
extern const char* const BlockKeywords[BlockKeywordCount];
extern const char* const BlockOpeners[BlockOpenerCount];
extern const char* const BlockMiddles[BlockMiddleCount];
extern const char* const BlockClosers[BlockCloserCount];
// The main window's hints in HTML; hint n (1 to 20) is entry n - 1.
extern const char* const HintTexts[HintTextCount];

// The row (1 to FunctionSyntaxCount) of the function named exactly `name` (case-sensitive, no
// trimming, no "("); 0 for anything else. FRAME functions have rows too.
int FindFunction(QStringView name);

// The row of a function; nullptr outside 1..FunctionSyntaxCount.
const TFunction* FunctionByRow(int row);

// The function code (1 to ScriptFunctionCount) of a call prefix, the name followed by "(" as in
// ScriptFunctionNames ("TRIMSTRING(" gives 60); 0 for a bare name, a FRAME function or anything
// else.
int FunctionCode(QStringView callPrefix);

// The table row of the evaluated function with this code; nullptr outside 1..ScriptFunctionCount.
const TFunction* FunctionByCode(int code);

// The syntax line of the function named exactly `name`; empty when there is none.
QString FunctionSyntax(QStringView name);

// The same without its leading "[label]=", as the function's own error messages show it
// ("LENGTH(sequence)"); empty when there is none.
QString FunctionCallSyntax(QStringView name);

// A visual-editor kind; nullptr outside 0..VisualKindCount-1.
const TVisualTools* VisualKindByRow(int row);

// The group (1 to 6) of the anchor equal to `anchor` (exact, case-sensitive); 0 when none.
int FrameAnchorGroup(QStringView anchor);

// The colours of the n-th placeholder image, counted from 0: pair n modulo 28, so the 29th
// placeholder (n = 28) takes pair 0 again. A negative n counts back from pair 27.
struct PlaceholderColorPair {
    const char* Background;
    const char* Text;
};
PlaceholderColorPair PlaceholderColorsOf(int n);

// Hint n (1 to HintTextCount); nullptr for any other n, which ConstText turns into "".
const char* HintText(int n);
