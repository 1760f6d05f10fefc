// The engine: validation, script functions and the build work on a deck handed in on every call;
// the engine itself keeps only the origin of the line at hand, the valid flag and the log.
#pragma once

#include "core/u_ChildInstance.h"
#include "deck/u_ScriptLine.h"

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

class TEngine final : public ScriptLine {
public:
    explicit TEngine(TLog& log);

    TLog& Log() const override { return m_log; }

    // The origin of the script line at hand (its number, or the included file and line);
    // every message of a script function starts with it.
    const QString& LineText() const override { return m_lineText; }
    void SetLineText(const QString& text) { m_lineText = text; }
    // True after construction; a failing script function clears it.
    bool Valid() const { return m_valid; }
    void SetValid(bool valid) override { m_valid = valid; }
    // Whether a build moves the progress bars; off while one card is built for a preview.
    bool ShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool show) { m_showProgress = show; }

    // The text with every complete call replaced by its result, innermost first.
    QString ExpandFunctions(TDeck& deck, const QString& text);
    // Runs the call at span and returns the text with the call replaced by its result.
    QString CallScriptFunction(TDeck& deck, const QString& text, const CallSpan& span);

    // Reports "Wrong function <syntax> : arguments" for the function of code, clears the valid
    // flag, and returns the prepared items run together and quoted when needed: the result of a
    // call whose arguments do not fit.
    QString WrongFunction(int32_t code, const QString& arguments, const QStringList& items);

    // Reports that the result of the function of code would pass the bounds on results, clears
    // the valid flag and returns the empty text.
    QString ResultTooLarge(int32_t code);

    // Logs a file-system fault with the line's origin, clears the valid flag and returns the
    // empty text.
    QString FileFault(const QString& message);

    // A function's result as it goes back into the text: quoted when it holds a blank, "," or ";".
    static QString FunctionResult(const QString& result);

    // The arguments of a call split at commas (quoted items kept whole, leading blanks skipped),
    // each item's brace expressions expanded for the deck's card unless the item waits for the
    // build; charCodes also decodes "\n\" character codes.
    QStringList PrepareArguments(TDeck& deck, const QString& arguments, bool charCodes = false) const;
    // The arguments split at commas, each expanded for the current card with character codes
    // decoded, whatever it holds.
    QStringList ExpandEveryArgument(TDeck& deck, const QString& arguments) const;

    // Cutting functions: the text between a call's parentheses in, the result text out.
    QString FuncLabelString(TDeck& deck, const QString& arguments);
    QString FuncLabelSub(TDeck& deck, const QString& arguments);
    QString FuncLength(TDeck& deck, const QString& arguments);
    QString FuncStringLabel(TDeck& deck, const QString& arguments);
    QString FuncStringSub(TDeck& deck, const QString& arguments);
    QString FuncTokenize(TDeck& deck, const QString& arguments);
    QString FuncTokenizeSeq(TDeck& deck, const QString& arguments);

    // FILTER: the elements of a sequence whose keys pass wildcard filters.
    QString FuncFilter(TDeck& deck, const QString& arguments);

    // Label-making functions.
    QString FuncAutoLabel(TDeck& deck, const QString& arguments);
    QString FuncColRgb(TDeck& deck, const QString& arguments);
    QString FuncDirFiles(TDeck& deck, const QString& arguments);
    QString FuncEnvironment(TDeck& deck, const QString& arguments);
    QString FuncEval(TDeck& deck, const QString& arguments);
    QString FuncExpand(TDeck& deck, const QString& arguments);
    QString FuncFileRead(TDeck& deck, const QString& arguments);
    QString FuncGradientSeq(TDeck& deck, const QString& arguments);
    QString FuncSaveLabel(TDeck& deck, const QString& arguments);

    // Sequence functions.
    QString FuncGroup(TDeck& deck, const QString& arguments);
    QString FuncIndex(TDeck& deck, const QString& arguments);
    QString FuncJoin(TDeck& deck, const QString& arguments);
    QString FuncJoinIf(TDeck& deck, const QString& arguments);
    QString FuncLookup(TDeck& deck, const QString& arguments);
    QString FuncProduct(TDeck& deck, const QString& arguments);
    QString FuncRepeat(TDeck& deck, const QString& arguments);
    QString FuncSchema(TDeck& deck, const QString& arguments);

    // Range functions.
    QString FuncAutoRange(TDeck& deck, const QString& arguments);
    QString FuncLabelRange(TDeck& deck, const QString& arguments);
    QString FuncRangeAdd(TDeck& deck, const QString& arguments);
    QString FuncRangeCount(TDeck& deck, const QString& arguments);
    QString FuncRangeIns(TDeck& deck, const QString& arguments);
    QString FuncRangeInt(TDeck& deck, const QString& arguments);
    QString FuncRangeLabel(TDeck& deck, const QString& arguments);
    QString FuncRangeMerge(TDeck& deck, const QString& arguments);
    QString FuncRangeMul(TDeck& deck, const QString& arguments);
    QString FuncRangeRem(TDeck& deck, const QString& arguments);
    QString FuncRangeRep(TDeck& deck, const QString& arguments);
    QString FuncRangeSub(TDeck& deck, const QString& arguments);
    QString FuncRangeTrans(TDeck& deck, const QString& arguments);

    // Information: INFO on the deck, program and clock by flag letters, INFOFILE on files
    // (existence and pixel size), IMAGECREATE card 1 of another script as a PNG made once per
    // script, time stamp and parameters by a child instance.
    QString FuncPdfMerge(TDeck& deck, const QString& arguments);
    QString FuncPdfModule(TDeck& deck, const QString& arguments);
    QString FuncPdfPages(TDeck& deck, const QString& arguments);
    QString FuncInfo(TDeck& deck, const QString& arguments);
    QString FuncInfoFile(TDeck& deck, const QString& arguments);
    // INFOFIELDS the column names of the first row of each linked-data source ("file" or
    // "file!sheet", "|" sequences), each name once in the order met (case ignored); INFOSHEETS
    // "file!sheet" for every worksheet of a spreadsheet.
    QString FuncInfoFields(TDeck& deck, const QString& arguments);
    QString FuncInfoSheets(TDeck& deck, const QString& arguments);
    // Appends the column names of the file's first row (read as LINK reads it) not in names yet;
    // nothing for a file that is missing or cannot be read.
    void ReadSheetColumnNames(TDeck& deck, const QString& fileName, QStringList& names, const QString& sheet);
    QString FuncImageCreate(TDeck& deck, const QString& arguments);

    // Card geometry: COOFRAME and COOFRAMES the coordinate text of the first or n-th frame a
    // reference selects (the placeholder of FrameRefItem when there is none), MEASURE the run of
    // one colour on the bitmap being drawn, from a point up, right, down or left, in script
    // units; TAGFRAME attaches texts to frames and gives the texts of the frames selected. Only
    // TAGFRAME's result is quoted: the others stand for several parameters of a directive.
    QString FuncCooFrame(TDeck& deck, const QString& arguments);
    QString FuncCooFrames(TDeck& deck, const QString& arguments);
    QString FuncMeasure(TDeck& deck, const QString& arguments);
    QString FuncTagFrame(TDeck& deck, const QString& arguments);
    // COOICON: the section of the space of the icons with a key drawn so far on the card (see
    // IconSectionCoords), unquoted. An unknown type is logged and read as the whole space.
    QString FuncCooIcon(TDeck& deck, const QString& arguments);

    // CALC: trigonometry, counts, colours, file names and rotations of sequences by flag letters.
    QString FuncCalc(TDeck& deck, const QString& arguments);

    // String functions.
    QString FuncCaseString(TDeck& deck, const QString& arguments);
    QString FuncConcat(TDeck& deck, const QString& arguments);
    QString FuncConcat1(TDeck& deck, const QString& arguments);
    QString FuncHtmlToAnsi(TDeck& deck, const QString& arguments);
    QString FuncReplace(TDeck& deck, const QString& arguments);
    QString FuncRound(TDeck& deck, const QString& arguments);
    QString FuncTranslate(TDeck& deck, const QString& arguments);
    QString FuncTrimString(TDeck& deck, const QString& arguments);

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
    // ---- Shape handlers: pens, fills, box shapes and fill settings (src/cardbuild) --------------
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
    // Lines and curves with the EDGE pen, no fill: LINE and LINERECT with dash patterns and arrow
    // heads, BEZIER (kept for text along it), the chained curves of BEZIERS, and GRID's outline
    // with its column and row lines.
    bool DoLine(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoLineRect(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoBezier(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoBeziers(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoGrid(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoHexGrid(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // Closed figures that are not boxes: TRIANGLE, POLY (its points collected over several lines
    // until one with a colour closes them), POLYGON and STAR inscribed in a box, PIE.
    bool DoTriangle(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoPoly(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoPolygon(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoStar(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoPie(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // FILL flood-fills from a point up to a border colour, or (flag A) the connected area of one
    // colour, with the brush or a gradient over exactly the filled pixels; BUTTON tints a
    // rectangle of the card into a raised (O) or pressed (I) button, faded with G.
    bool DoFill(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoButton(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // Settings of later shapes: EDGE the pen, CORRECTION the extra right and bottom pixel, BRUSH
    // the fill style or picture, GRADIENTS the gradient settings and added colour stops.
    bool DoEdge(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoCorrection(TDeck& deck, const QString& params, int32_t card, bool force);
    bool DoBrush(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoGradients(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Text handlers (src/cardbuild) ----------------------------------------------------------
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
    // ---- Font handlers: FONT, FONTRANGE and FONTALIAS (src/cardbuild/u_TEngine_Fonts.cpp) -------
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
    // ---- HTML tags (src/cardbuild/u_TEngine_HtmlFonts.cpp) ------------------------------------
    // HTMLFONT: the tag's inline style compiled from the card's elements into the deck's HTML
    // font table. No range: every card. Values that are not numbers count as 0.
    void DoHtmlFont(TDeck& deck, const QString& params, int32_t card, int32_t line);
    // HTMLFONTSTEP: the font step, the smallest width and the adjust steps of HTML text fitting.
    bool DoHtmlFontStep(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // HTMLBORDER and HTMLMARGINS: declarations added to the row of an HTMLFONT tag; a tag without
    // a row logs "Warning - HTMLFONT tag not found <tag>". No range: every card.
    void DoHtmlBorder(TDeck& deck, const QString& params, int32_t card, int32_t line);
    void DoHtmlMargins(TDeck& deck, const QString& params, int32_t card, int32_t line);
    // HTMLKEY: a key word of HTML texts defined, redefined or (with D or without a text) deleted.
    // An empty key, an R key that is no valid pattern and an unknown HTMLFONT tag are logged;
    // the first two define nothing.
    bool DoHtmlKey(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // HTMLIMAGE (src/cardbuild/u_TEngine_HtmlImage.cpp): a key word of HTML texts given a
    // picture, its size a third of the card pixels of its width and height (P: the largest of the
    // picture's proportions within them; an unreadable picture 0 x 0). An empty file name deletes
    // the key; a file that is not found stores nothing. An unknown HTMLFONT tag is logged and
    // dropped. True when the range holds the card (or force).
    bool DoHtmlImage(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // ---- HTML text (src/cardbuild/u_TEngine_HtmlText.cpp) ---------------------------------------
    // HTMLTEXT: the text's HTMLFONT tags built into a page, laid out by the engine of the flags
    // (or the option html_engine) and drawn into the rectangle; TEXTLIMIT's rectangle and the
    // last drawn rectangle recorded. copyIndex numbers the frame copies of the line (-1 the line
    // itself) for the expressions of the text. False only when the range does not hold the card.
    bool DoHtmlText(
        QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t copyIndex, int32_t line);
    // ---- HTML file (src/cardbuild/u_TEngine_HtmlFile.cpp) ---------------------------------------
    // HTMLFILE: an HTML file, found as named or in the script's folder, drawn into the rectangle
    // by engine I, A or E (A when the browser is missing); TEXTLIMIT's rectangle and the last
    // drawn rectangle recorded. A missing file is logged and draws nothing. False only when the
    // range does not hold the card.
    bool DoHtmlFile(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // ---- RTF text (src/cardbuild/u_TEngine_RtfText.cpp) -----------------------------------------
    // RTFTEXT: an RTF source of the script laid out at the deck's resolution by the rich-text
    // engine and drawn into the rectangle over the background colour; copyIndex as for HTMLTEXT.
    // The source goes through a unique file of the private temporary folder. False only when the
    // range does not hold the card.
    bool DoRtfText(
        QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t copyIndex, int32_t line);
    // RTFFILE: the same for a file, found as named or in the script's folder; a missing file is
    // logged and draws nothing. A file named other than ".rtf" is laid out at the HTML zoom.
    bool DoRtfFile(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // ---- Build (src/cardbuild) ------------------------------------------------------------------
    // Builds the deck as its last validation left it, never validating again: the canvas and
    // every card of the range drawn line by line into the deck's work bitmaps and each card
    // stored under its number in the deck's card store. Handlers report bad values to the log
    // and the build goes on; only Stop (the options' running flag cleared) ends it early. The
    // deck is left validated and built either way; the options' BuildOK tells a complete build.
    void Build(TDeck& deck);

    // ---- Setting directives (src/cardbuild/u_TEngine_Settings.cpp, u_TEngine_Colors.cpp) ------
    // They draw nothing: each sets a value in the deck for the later lines of the card (and, for
    // FOLDER, SET, TAG, STORE and SEEDRANGE, of later cards) or writes a log line. Each returns
    // false when the range does not hold the card (unless force; LOG and TAG test their range
    // even then), else true. Bad values are logged with the line's origin; the build goes on.

    // BASERANGE: "ON" pairs sequence element n with card n of the deck, "OFF" with the n-th
    // card of the line's range; any other text changes nothing.
    bool DoBaseRange(TDeck& deck, const QString& params, int32_t card, bool force);
    // CMYK: switch, profile (a JPEG name stands for its embedded profile, extracted beside it as
    // ".icm" and used at once), JPEG colour space and quality of the JPEG files SAVE writes.
    bool DoCmyk(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // COLORS: up to five colours, each read from the card, chosen by brightness or changed in
    // HSB, stored in the colour variables Z, Y, X, W and V; the card's values go to the trace.
    bool DoColors(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // DEPTH: 4, 8, 16 or 24 bits for the stored card; another integer is reported and changes
    // nothing; false also for a value that is no integer.
    bool DoDepth(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // FLAGS: the flag letters a directive's lines get on this card (range braces expanded).
    bool DoFlags(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // FOLDER: the folder, relative to the script's folder, becomes the deck's folder when it
    // exists; the process's current folder does not change. No range: every card.
    void DoFolder(TDeck& deck, const QString& params);
    // LIMIT: PL PT PR PB from the last drawn rectangle; "ON" or "OFF" switches their following
    // every later drawing.
    bool DoLimit(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // LOG: a line appended to a file (its folder made; "Unable to write LOG file <name>" when
    // that fails), the file deleted when no text is given, or with an empty file name the text
    // in the log without origin; "Quarvex.log" stands for the log so far. Nothing at all while
    // the main window keeps the store (a single-card build).
    bool DoLog(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // ORIGIN: offsets, percentages and reference sizes of later coordinates.
    bool DoOrigin(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // PNGCOMP: level (outside 0..9 becomes 6) and filter of the PNG files SAVE writes; nothing
    // for a level that is no integer.
    bool DoPngComp(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // RANGE: the offset added to every card of later ranges. No range: every card.
    void DoRange(TDeck& deck, const QString& params);
    // SEEDRANGE: a seed other than 0 reseeds the shared generator; 0 seeds it from the clock and
    // records "SEEDRANGE (card) seed" in the main window's seed list, or in the log without a
    // window. A seed that is no integer changes nothing.
    bool DoSeedRange(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // SET: the label (upper-cased, bracketed) takes the value with its braces expanded.
    bool DoSet(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // STORE: "ON" or "OFF" whether cards go into the store.
    bool DoStore(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // TAG: a named number for the card (0 when absent or no number), for the play-test table.
    bool DoTag(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Counters and dice (src/cardbuild/u_TEngine_Counters.cpp) -------------------------------
    // COUNTER: a one-letter name sets the integer counter (values rounded), a longer one the
    // decimal counter of its first letter; value, increment and limit (the limit also makes the
    // value the reset value); the setting goes to the COUNTER trace. DICE makes an integer
    // counter a die: its range of faces, number of dice, flags, defaults and rerolls. A letter
    // beyond J changes nothing; both return true whenever the range holds the card.
    bool DoCounter(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoDice(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- MANDALA (src/cardbuild/u_TEngine_Mandala.cpp) ------------------------------------------
    // A random ornament of Bezier glyphs in the rectangle, drawn from the shared generator (one
    // seed, one image) and never outside the rectangle. Counts beyond their bounds are reported
    // and bounded; a rectangle without area draws nothing.
    bool DoMandala(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Computed images: QRCODE, VORONOI (src/cardbuild/u_TEngine_QrCode.cpp, u_TEngine_Voronoi.cpp)
    // QRCODE: the QR code of the text stretched with square modules into the rectangle, as high
    // or as wide as it allows and centred along the other side; code and background colours may
    // be gradients. A text too long for any QR version is logged and draws nothing.
    bool DoQrCode(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // VORONOI: the rectangle painted as a Voronoi diagram around the centres of the frames the
    // pattern selects, each frame giving its seed's colour, own gradient and strength; flags M
    // (Manhattan), R and H (blended colours); a separation leaves bands between the cells. A
    // pattern without matches draws nothing.
    bool DoVoronoi(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Card effects (src/cardbuild/u_TEngine_CardEffects.cpp) --------------------------------
    // BACKGROUND: the rectangle painted with colours flowing out of the frames the pattern
    // selects (each frame's border colours and the colour groups of its frame string), mixed by
    // distance; pixels inside sampling frames keep theirs. Flags M (Manhattan) and S, I, N, O (the
    // rule of the colour shift by the red, green and blue parameters).
    bool DoBackground(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // BLEED: the border pixels of the inner rectangle extended outwards to the outer one (the
    // whole bitmap with five parameters), rows first, so the corners take the extended rows.
    bool DoBleed(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // CONTOUR: the outline of everything drawn on the card so far, within the rectangle, one line
    // per colour from the outermost (the last colour) to the innermost; dashed, jittered and
    // offset as asked. Stores no drawn rectangle.
    bool DoContour(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- SYMBOL (src/cardbuild/u_TEngine_Symbol.cpp) --------------------------------------------
    // Military unit symbols named by three-letter codes strung together in the key text, drawn
    // over each other in the box by calls of the shape handlers (RECTANGLE, ELLIPSE, LINE,
    // BEZIER, BEZIERS, PIE, TRIANGLE) whose parameter texts land exactly on the computed pixels;
    // an unknown code draws the plain box. The box is stored as the last drawn rectangle.
    bool DoSymbol(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- TRACK and TRACKRECT (src/cardbuild/u_TEngine_Track.cpp) ------------------------------
    // One straight section of a racetrack from the first point to the second (TRACKRECT: a
    // rectangle's diagonal): lane boundaries as pattern lines, cross lines between the outer ones;
    // with flag L or C each boundary is joined to the same line of the card's previous section
    // by a straight or curved link with cross lines of its own. The section's lines are stored
    // for the next one; logs nothing.
    bool DoTrack(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    bool DoTrackRect(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- SAVE (src/cardbuild/u_TEngine_Save.cpp) ------------------------------------------------
    // SAVE: the bitmap (the card, or the canvas for card 0), or an area of it, written as BMP,
    // JPEG, PNG, GIF or TIFF by the file name's extension (any other becomes ".bmp"), with the
    // deck's resolution; cropped, scaled, turned, reduced in depth, made transparent or masked as
    // its parameters ask; remembered for a zip archive or for deletion at the end of the build.
    // A folder that cannot be created, a picture too large, or a writer's failure is logged with
    // the file name and nothing is written or remembered. False only when the range does not
    // hold the card (unless force).
    bool DoSave(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- COPY (src/cardbuild/u_TEngine_Copy.cpp) ------------------------------------------------
    // COPY: the source area (items 1 to 4) at its pixel size, turned by item 9 within that size
    // and mirrored by flags H and V, stretched onto the destination (items 5 to 8, else the
    // source area) of the same card, or with "source|destination" ranges kept for the
    // destination cards. Every card then receives the pieces kept for it. A piece larger than a
    // work bitmap may be is refused and logged. False when the source range lacks the card.
    bool DoCopy(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- COLOR, CHROMAKEY and COLORCHANGE (src/cardbuild/u_TEngine_ColorChange.cpp) -----------
    // COLOR: the tint and bri-con-sat texts later images are drawn with.
    bool DoColor(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // CHROMAKEY (no range): a corner word sets its mode; anything else the explicit colours
    // ("|"-joined); the levels ("|"-joined, "0" when absent; not an integer gives 0).
    void DoChromaKey(TDeck& deck, const QString& params);
    // COLORCHANGE: blur, invert, scatter, pixelate or brightness sort of the area by its flags
    // (blur and scatter above 1000 passes are refused and logged; an unreadable mask is logged
    // and the effect applies fully); without an effect flag the area's colours are replaced.
    bool DoColorChange(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Image settings and sizes (src/cardbuild/u_TEngine_Images.cpp) -------------------------
    // IMAGEFILTER (no range): the resampler and the blend by name (others ignored), and with a
    // third item the mask: empty removes it, an existing PNG file becomes it.
    void DoImageFilter(TDeck& deck, const QString& params);
    // IMAGELIMIT: the bounds of what differs from the colour by more than the threshold in the
    // area of the bitmap, into PL, PT, PR and PB (thousandths of the unit). An empty colour
    // measures nothing.
    bool DoImageLimit(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // IMAGESIZE: the pixel size of the image file into IW and IH. A missing or unreadable file is
    // logged and leaves both as they were. False only when the range does not hold the card.
    bool DoImageSize(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Keyed and repeated images (src/cardbuild/u_TEngine_Icons.cpp, _Patterns.cpp, _Mosaic.cpp)
    // ICON: binds a key to an image file with its size factors, offsets, alpha and angle; draws
    // nothing. An SVG file without the vector editor is logged and not bound.
    bool DoIcon(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // ICONS: the icons of a text of keys laid out in an area or one per frame, each recorded
    // under its key for COOICON.
    bool DoIcons(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // MOSAIC: the images of a folder packed onto pages of the area (once per build for every card
    // that shares the folder and page size), the chosen page's images drawn through IMAGE with
    // their proportions and alpha. A zoom below 1 is logged and draws nothing.
    bool DoMosaic(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // PATTERN: one image repeated a number of times laid out in an area.
    bool DoPattern(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- Pictures (src/cardbuild/u_TEngine_Image.cpp, u_TEngine_Layers.cpp, u_TEngine_Vector.cpp)
    // IMAGE: an image file drawn into a rectangle, turned, fitted, cropped, keyed, tinted and
    // projected by its flags and the deck's settings. recordFinal records the drawn rectangle as
    // the last one (the build, VECTOR, MOSAIC), else the rectangle as written (the visual
    // editor). A missing or unreadable file is logged and still gives true.
    bool DoImage(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line,
        bool recordFinal = true);
    // TRANSFORM: the quadrilateral that projects the following pictures of the card; the range
    // alone restores the one that projects nothing. Corners that no projection reaches (three on
    // a line) are logged and project nothing.
    bool DoTransform(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // LAYER opens a layer the next lines draw into; ENDLAYER composites it onto the card (or
    // keeps it under its name), LAYERDRAW composites kept layers.
    void DoLayer(TDeck& deck, const QString& params, int32_t card, int32_t line);
    void DoEndLayer(TDeck& deck, const QString& params, int32_t card, int32_t line);
    bool DoLayerDraw(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);
    // LOADPDF: one page of a PDF file, rendered by poppler or Ghostscript, drawn into a rectangle.
    bool DoLoadPdf(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line,
        bool recordFinal = true);
    // VECTOR: an SVG file drawn by Qt's SVG renderer, or converted by Inkscape and drawn by IMAGE.
    bool DoVector(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line);

    // ---- QUARVEX (src/cardbuild/u_TEngine_Quarvex.cpp) -----------------------------------------
    // Builds another script in a child instance while a card of the line's range (the canvas
    // alone by default) is drawn, waiting for it unless the name starts with "*". A script never
    // starts itself; a child that fails, or one refused for nesting too deep, is logged.
    void DoQuarvex(TDeck& deck, const QString& params, int32_t card, int32_t line);

private:
    QString RunFunction(TDeck& deck, int32_t code, const QString& arguments);

    TLog& m_log;
    QString m_lineText;
    bool m_valid = true;
    bool m_showProgress = true;
};

// A QUARVEX line read for a card: the child's script and switches, and the line's own range.
struct QuarvexCall {
    ChildRun Run;
    QString Range;
    bool StartsItself = false;
};
QuarvexCall BuildQuarvexCall(TDeck& deck, const QString& params);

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
