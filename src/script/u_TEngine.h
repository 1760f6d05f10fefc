// The engine: validation, script functions and the build work on a deck handed in on every call;
// the engine itself keeps only the origin of the line at hand, the valid flag and the log.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

class QImage;
class TDeck;
class TLog;

// One script-function call in a text: 1-based positions of its "(" and ")" and its code.
struct CallSpan {
    int32_t Open = 0;
    int32_t Close = 0;
    int32_t Code = 0;

    bool Complete() const { return Open != 0 && Close != 0 && Code != 0; }
    friend bool operator==(const CallSpan&, const CallSpan&) = default;
};

class TEngine {
public:
    // A chain of results that keep creating calls stops after this many calls, with a message.
    static constexpr int32_t FunctionExpansionLimit = 100000;

    explicit TEngine(TLog& log);

    TLog& Log() const { return m_log; }

    // The origin of the script line at hand (its number, or the included file and line);
    // every message of a script function starts with it.
    const QString& LineText() const { return m_lineText; }
    void SetLineText(const QString& text) { m_lineText = text; }
    // True after construction; a failing script function clears it.
    bool Valid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }

    // The text with every complete call replaced by its result, innermost first.
    QString ExpandFunctions(TDeck& deck, const QString& text);
    // Runs the call at span and returns the text with the call replaced by its result.
    QString CallScriptFunction(TDeck& deck, const QString& text, const CallSpan& span);

    // Reports "Wrong function <syntax> : arguments" for the function of code, clears the valid
    // flag, and returns the prepared items run together and quoted when needed: the result of a
    // call whose arguments do not fit.
    QString WrongFunction(int32_t code, const QString& arguments, const QStringList& items);

    // A function's result as it goes back into the text: quoted when it holds a blank, "," or ";".
    static QString FunctionResult(const QString& result);

    // Reports "Function NAME is not available yet: NAME(arguments)", notes it in the deck and
    // clears the valid flag: a function this version cannot run must not vanish silently.
    void ReportNotAvailable(TDeck& deck, const QString& name, const QString& arguments);

    // The arguments of a call split at commas (quoted items kept whole, leading blanks skipped),
    // each item's brace expressions expanded for the deck's card unless the item waits for the
    // build; charCodes also decodes "\n\" character codes.
    QStringList PrepareArguments(TDeck& deck, const QString& arguments, bool charCodes = false) const;

    // Cutting functions: the text between a call's parentheses in, the result text out.
    QString FuncLabelString(TDeck& deck, const QString& arguments);
    QString FuncLabelSub(TDeck& deck, const QString& arguments);
    QString FuncLength(TDeck& deck, const QString& arguments);
    QString FuncStringLabel(TDeck& deck, const QString& arguments);
    QString FuncStringSub(TDeck& deck, const QString& arguments);
    QString FuncTokenize(TDeck& deck, const QString& arguments);
    QString FuncTokenizeSeq(TDeck& deck, const QString& arguments);

    // ---- Validation ------------------------------------------------------------------------
    // Turns scriptText (the current editor's text) into the deck's working lines with their
    // origins, runs the passes and, when they all succeed, the directive check, and leaves the
    // deck validated or not. Every message goes to the log, prefixed by the origin of its line.
    // A deck that does not mirror into the main window is validated the same way but never
    // marked validated.
    void Validate(TDeck& deck, const QString& scriptText);

    // Size texts of a shape, area or output that are a plain zero: "Warning - element's width
    // equal to zero" when width is digits and "." only and worth 0, then the same for the
    // height, each logged with the origin. Nothing when either text is " 000 " (the size marker
    // of a frame reference with several frames). A log line only: the line stays valid.
    void WarnZeroSize(QStringView width, QStringView height, const QString& origin) const;
    // ---- Shape handlers: pens, fills, box shapes and fill settings (src/build) ---------------
    // Each takes the parameter text of its line, the card (0 the canvas), force (run whatever
    // the range) and the working line's index (for message origins and the sequence mode), and
    // returns true when it ran for the card. Bad values are logged, never thrown.

    // The box shapes draw into bitmap (Format_RGB32) with the EDGE pen, the BRUSH fill and
    // gradient placeholders repainted afterwards, and record the drawn box in the deck.
    bool DoRectangle(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoRoundRect(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoRhombus(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoEllipse(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoCircle(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // Settings of later shapes: EDGE the pen, CORRECTION the extra right and bottom pixel, BRUSH
    // the fill style or picture, GRADIENTS the gradient settings and added colour stops.
    bool DoEdge(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoCorrection(TDeck& deck, const QString& params, int32_t card, bool force);
    bool DoBrush(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoGradients(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Text handlers (src/build) ----------------------------------------------------------
    // TEXT and TEXTFONT draw their text into a box of bitmap with the font in force (TEXTFONT
    // sets that font first, as FONT would, and it stays in force), and store the text's pixel
    // bounds in TDeck.TextRect; with the automatic limit on, TL TT TR TB follow. TEXTLIMIT copies
    // the bounds into TL TT TR TB and switches the automatic limits of TEXT and HTMLTEXT. Each
    // returns false when the range does not hold the card (unless force).
    bool DoText(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoTextFont(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoTextLimit(TDeck& deck, const QString& params, int32_t card, bool force);

    // DashPattern from O (one pixel of dash), D (2 x width of dash) and S (2 x width of gap)
    // letters: runs of dash letters make one dash, runs of S one gap, starting with a dash (a
    // leading S is moved to the end); an empty pattern is "OS". A pattern of S letters alone
    // leaves no dash: DashPattern is empty and the pen draws nothing.
    void BuildDashPattern(const QString& pattern, int32_t width);
    // Dash and gap lengths of the CUSTOM pen, rebuilt before each shape that uses it.
    std::vector<uint32_t> DashPattern;
    // ---- Font handlers: FONT, FONTRANGE and FONTALIAS (src/build/u_TEngine_Fonts.cpp) --------
    // FONT and FONTRANGE set the font of the deck's draw-target bitmap (TDeck::DrawFont: name
    // through FONTCHANGE, size, style) and the deck's Font fields that TEXT reads (colours, flags,
    // outline, steps, char space). FONT runs for every card, canvas included, with sequences of
    // its colours paired with cards 1 to the card count; FONTRANGE runs for the cards of its range
    // (unless force) and takes each of name, size, style and colours per card from its sequences.
    // Line 0 (a call from outside a build) without a background colour sets white. Nothing is
    // reported: an unknown font name is kept and drawn with the font database's substitute.
    void DoFont(TDeck& deck, const QString& params, int32_t card, int32_t line);
    bool DoFontRange(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // FONTALIAS: "ON" or "OFF" (any case) switches smoothed text on or off (SetFontSmoothing);
    // any other value changes nothing. True when the range holds the card (or force).
    bool DoFontAlias(TDeck& deck, const QString& params, int32_t card, bool force);
    // ---- Build (src/build) -------------------------------------------------------------------
    // Builds the deck as its last validation left it, never validating again: the canvas and
    // every card of the range drawn line by line into the deck's work bitmaps and each card
    // stored under its number in the deck's card store. Handlers report bad values to the log
    // and the build goes on; only Stop (the options' running flag cleared) ends it early. The
    // deck is left validated and built either way; the options' BuildOK tells a complete build.
    void Build(TDeck& deck);

    // BASERANGE: "ON" pairs sequence element n with card n of the deck, "OFF" with the n-th
    // card of the line's range; any other text changes nothing. False when the range does not
    // hold the card (unless force).
    bool DoBaseRange(TDeck& deck, const QString& params, int32_t card, bool force);

    // ---- SAVE (src/build/u_TEngine_Save.cpp) --------------------------------------------------
    // SAVE: the bitmap (the card, or the canvas for card 0), or an area of it, written as BMP,
    // JPEG, PNG, GIF or TIFF by the file name's extension (any other becomes ".bmp"), with the
    // deck's resolution; cropped, scaled, turned, reduced in depth, made transparent or masked as
    // its parameters ask; remembered for a zip archive or for deletion at the end of the build.
    // A folder that cannot be created, a picture too large, or a writer's failure is logged with
    // the file name and nothing is written or remembered. False only when the range does not
    // hold the card (unless force).
    bool DoSave(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

private:
    QString RunFunction(TDeck& deck, int32_t code, const QString& arguments);

    TLog& m_log;
    QString m_lineText;
    bool m_valid = true;
};

// The first call, scanning from the left, whose closing parenthesis is reached; all 0 when none.
CallSpan FindInnermostCall(QStringView text);

// The code of the function whose call prefix ("NAME(", any letter case, no word boundary) ends
// at the 1-based position of a "("; 0 when none does.
int32_t FunctionCodeEndingAt(QStringView text, int32_t position);

// Whether a script line holds a call prefix anywhere (quotes not considered); comment lines give
// false, and "LABELRANGE(" counts only with countLabelRange.
bool HasFunctionCall(QStringView text, bool countLabelRange);

// Whether the upper-cased text holds the call prefix anywhere.
bool HasAutoRangeCall(QStringView text);
bool HasRangeAddCall(QStringView text);
bool HasRangeMergeCall(QStringView text);
bool HasRangeMulCall(QStringView text);
bool HasRangeRemCall(QStringView text);
bool HasRangeRepCall(QStringView text);
bool HasRangeSubCall(QStringView text);
bool HasRangeTransCall(QStringView text);
bool HasLabelRangeCall(QStringView text);
bool HasInfoCall(QStringView text);
