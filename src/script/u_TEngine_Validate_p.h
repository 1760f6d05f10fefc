// One validation of a deck: the state its passes share, the reporters they write through, and
// the passes themselves. Private to the engine's validation units.
#pragma once

#include "core/u_Function_Lines.h" // SplitLine, BlockLine
#include "core/u_TStringListD.h"
#include "script/u_InputDialog.h"
#include "script/u_TEngine.h"
#include "script/u_TEngine_Link_p.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TDeck;
struct TDeckInfo;
class TDisplayData;
class TLog;
struct PageFont;
struct SizedRule;
enum class LinkReadMode;

// The text cut before its first in-line comment while in-line comments are on.
QString CutInlineComment(QStringView text);

// A file a script names: as named (relative names against the current folder, the script's),
// else its file part in the unzipped deck's folder, else in the script's folder; letter case
// ignored where the exact name is missing. Empty when none exists.
QString FindScriptFile(const QString& name, const TDeck& deck);

// The working lines and their origins that a pass builds to replace the deck's.
struct NewWorkLines {
    QStringList Lines;
    QStringList Origins;

    void Append(const QString& line, const QString& origin)
    {
        Lines.append(line);
        Origins.append(origin);
    }
};

// Working lines with, per line, the names it came through (include files, macros), outermost
// first, so that a name met again is a loop.
struct SweepLines {
    QStringList Lines;
    QStringList Origins;
    std::vector<QStringList> Chains;

    void Append(const QString& line, const QString& origin, const QStringList& chain)
    {
        Lines.append(line);
        Origins.append(origin);
        Chains.push_back(chain);
    }
};

// The line of the directive check at hand.
struct DirectiveLine {
    int32_t Index = 0;
    QString Text;
    SplitLine Parts;
    int32_t Code = 0;
    TStringListD Params; // refilled by each check from Parts.Params
};

// ---- Check primitives: types --------------------------------------------------------------
// A directive's accepted parameter counts, 0 to 63, as a bit set.
struct ParamCounts {
    uint64_t Mask = 0;

    constexpr bool Accepts(qsizetype n) const { return n >= 0 && n < 64 && ((Mask >> n) & 1u) != 0; }
};
// The counts listed.
constexpr ParamCounts CountsOf(std::initializer_list<int32_t> counts)
{
    uint64_t mask = 0;
    for (const int32_t n : counts)
        mask |= uint64_t(1) << n;
    return { mask };
}
// Every count from first to last.
constexpr ParamCounts CountsFrom(int32_t first, int32_t last)
{
    uint64_t mask = 0;
    for (int32_t n = first; n <= last; ++n)
        mask |= uint64_t(1) << n;
    return { mask };
}

// What one parameter of a directive must be, with the message its failure gives.
enum class ParamKind : uint8_t {
    Range, // RangeEnd: "Wrong range <v>", else raises the highest card
    NonEmptyRange, // "Invalid empty range" when blank, else as Range
    Expression, // IsExpressionText: "Invalid expression <v>"
    Position, // IsPercentExprSeqText: "Invalid expression <v>"
    PercentExpr, // IsPercentExprText: "Invalid expression <v>"
    Number, // IsNumericExprSeqText: "Invalid expression <v>"
    Integer, // IsNumericExprText: "Invalid integer expression <v>"
    IntegerSeq, // IsNumericExprSeqText: "Invalid integer expression <v>"
    WholeNumber, // written as a whole number: "Invalid integer value <v>"
    Colour, // IsGradientSequenceText: "Invalid color <v>"
    PlainColour, // IsColorText: "Invalid color <v>"
    ColourSeq, // IsColorSequenceText: "Invalid color <v>"
    Fill, // IsFillText: "Invalid color | keyword <v>"
    Counter, // one counter letter: "Invalid counter <v>, valid counters are ABCDEFGHIJ"
    Counter2, // one or two counter letters, the same message
    Flags, // IsFlagsText(Letters, AllowPipe): Head + v + ">, only " + List + " are accepted"
    Keyword, // upper-cased, one of the "/"-joined words of List: Head + upper-cased v + ...
    OnOff, // IsOnOffText: Head + v (as written) + ">, only ON/OFF are accepted"
    Test, // Accepts(v): Head + v + ">", or with a List Head + v + ">, only " + List + " are accepted";
          // with Upper, v is upper-cased before the test and in the message
};

// When a rule's test runs.
enum class ParamPresence : uint8_t {
    Always, // on an empty or missing item too (a missing item counts as empty)
    IfGiven, // only when the list reaches the item
    IfGivenNotEmpty, // only when the item is there and not empty
};

// One row of a directive's table: the item at Index tested as Kind. Head ("Invalid DICE flags <"),
// List ("+/*/-/#/£/^") and Letters serve Flags, Keyword and OnOff; Head, List, Accepts and Upper
// serve Test.
struct ParamRule {
    int8_t Index = 0;
    ParamKind Kind = ParamKind::Expression;
    ParamPresence When = ParamPresence::Always;
    const char16_t* Head = nullptr;
    const char16_t* List = nullptr;
    const char16_t* Letters = nullptr;
    bool AllowPipe = true;
    bool (*Accepts)(QStringView) = nullptr;
    bool Upper = false;
};

// A directive whose check is regular: accepted counts, then its rules in order.
struct DirectiveRule {
    ParamCounts Counts;
    std::vector<ParamRule> Rules;
};

// The head of the message for an item that must be an expression.
inline constexpr char16_t kInvalidExpression[] = u"Invalid expression <";

// The most cards a deck may have (as many as a range may expand to), and the widest and highest
// card or canvas bitmap in pixels (after resolution, zoom and oversampling).
inline constexpr int32_t MaxCheckCard = 1'000'000;
inline constexpr int32_t MaxBitmapSide = 20000;

class ValidationRun {
public:
    ValidationRun(TEngine& engine, TDeck& deck);
    ~ValidationRun();

    // The whole validation of scriptText.
    void Run(const QString& scriptText);

    // ---- Reporters ------------------------------------------------------------------------
    // Each takes the message and the index of its working line (any integer; an index outside
    // the working lines logs with origin "0" and touches no line), and logs it as a problem.

    // Only the first error of a validation is logged; it clears the valid flag and points the
    // first-error line at the line's origin.
    void ReportError(const QString& message, int32_t line);
    // With the option stop_errors, an error. Otherwise, unless an error came first: logged,
    // the line's text listed in WarningLines, with commentOut the line disabled by a leading
    // "'", and the deck's ValidationErrors flag set.
    void ReportWarning(const QString& message, int32_t line, bool commentOut);
    void ReportWarningOnly(const QString& message, int32_t line) { ReportWarning(message, line, false); }
    void ReportWarningSkipLine(const QString& message, int32_t line) { ReportWarning(message, line, true); }

    bool Valid() const { return m_valid; }
    // 0-based editor line of the first report; -1 when unknown.
    int32_t FirstErrorLine() const { return m_firstErrorLine; }

    // ---- Passes ---------------------------------------------------------------------------
    // Each returns false to stop the chain.

    enum class IncludeMode {
        Lenient, // an INCLUDE whose file is not found stays for the strict run
        Strict, // it is an error
    };

    // The reset, the pass chain, then the directive check when the chain completed; whether it
    // completed.
    bool ResetAndCheck(const QString& scriptText);
    bool RunPassChain();
    bool PreScanPass();
    bool CheckVisualBlocks();
    bool SectionPass();
    bool IncludePass(IncludeMode mode);
    // FRAME ... ENDFRAME character grids become frame definition lines.
    bool FrameBlockPass();
    // MACRO ... END definitions go into the deck's macro store; calls become the macro's body.
    bool MacroPass();
    // INPUT lines become label definitions holding the values confirmed in the input dialog, or
    // without one the stored values, else the defaults.
    bool InputPass();
    // The input values of a validation that starts again: they are taken without asking.
    std::optional<InputDialogRows> ConfirmedInput;
    // Set when a preview validated the deck anew while the input dialog was open, which leaves
    // this run's lines and state behind: the run stops without a word and starts again with the
    // values confirmed.
    std::optional<InputDialogRows> RestartInput;
    // The passes not written yet let the chain go on.
    // Linked data, their option lines and the SEQUENCE and IMAGEENC blocks into script lines.
    // step 1 leaves what is not final yet (label references, LINKPOST) for step 2;
    // resetSettings starts the deck's link settings afresh. rowCount: the call's linked rows.
    // False only when a linked file is missing in step 2.
    bool LinkPass(int32_t step, bool resetSettings, int32_t& rowCount);
    // One run of the label pass: step 1 silent, step 2 reporting; false only when step 2 fails.
    bool ValidateLabels(int32_t step);

    // ---- Linked data ----------------------------------------------------------------------
    // Reads one file element of the LINK line at index line; for an inline block (an empty
    // element) the data are the working lines after it up to ENDLINK.
    LinkSource ReadLinkSource(const QString& fileElement, const LinkCallState& call, int32_t line);
    // Appends the label lines (and LINKEXEC lines) that the source's rows give for the LINK line's
    // field items; the number of output rows.
    int32_t LinkRowsToLabels(const LinkSource& source, const QStringList& fieldItems, const LinkCallState& call,
        int32_t line, NewWorkLines& out);
    // Linked files with an extension that were not found in the first step, for the validation
    // to offer creating them: CSV files, and spreadsheets with their sheet names.
    QStringList MissingCsvFiles;
    std::vector<std::pair<QString, QString>> MissingSheets;
    // Asks, for each missing file in turn, whether to create it, and writes a template of the
    // linked field names for each Yes; a file that exists by then is never replaced.
    void OfferMissingLinkFiles();

    // ---- Directive check ------------------------------------------------------------------

    void CheckDirectives();
    // The larger of highest and the range's last card plus offset; a bad range is reported as
    // "Wrong range <range>" (the line disabled) and leaves highest.
    int32_t RangeEnd(QStringView range, int32_t line, int32_t highest, int32_t offset);
    // RangeEnd over every element of a "|" sequence of ranges; 0 for no element.
    int32_t MaxCardOfRanges(QStringView ranges, int32_t line, int32_t highest, int32_t offset);

    // ---- Check primitives (shared by every directive check) -------------------------------
    // Messages go through ReportWarningSkipLine at the line's index. "Expanded" means
    // ExpandTextExpressions with the deck's counters and labels, character codes decoded.

    // Fills line.Params from the parameter text; a count outside counts is reported as "Wrong
    // directive <" + the directive's syntax line + "> : " + the line, and gives false.
    bool AcceptParamCount(DirectiveLine& line, ParamCounts counts);
    void ReportWrongCount(const DirectiveLine& line);
    // The regular check: the count, then every rule in order (a failed rule does not stop the
    // others). False only for a wrong count.
    bool CheckByRule(DirectiveLine& line, const DirectiveRule& rule);
    // CheckByRule with the table's rule for the line's directive name; a name the table lacks is
    // accepted untested.
    bool CheckByTable(DirectiveLine& line, const QHash<QString, DirectiveRule>& table);
    // One rule on the item of line.Params it names; true when it passed or did not run.
    bool CheckParam(const DirectiveLine& line, const ParamRule& rule);
    // One value tested as kind; reports and gives false when it fails.
    bool TestValue(const DirectiveLine& line, QStringView value, const ParamRule& rule);
    // Raises the highest card to card, remembering the line for a message about the count.
    void RaiseHighestCard(int32_t card, int32_t line);
    // RangeEnd with the check's highest card and RANGE offset.
    void CheckRange(const DirectiveLine& line, QStringView range);
    int32_t HighestCard() const { return m_highestCard; }
    int32_t RangeOffset() const { return m_rangeOffset; }
    void SetRangeOffset(int32_t offset) { m_rangeOffset = offset; }
    // A RENDER line gave a whole first and last card: the build range after the loop is its own.
    void SetRenderRangeGiven() { m_renderRangeGiven = true; }

    // A length: IsExpressionText (or test), evaluated for no card and converted from the deck's
    // unit to centimetres. Failing the test reports "Invalid expression <v>" and gives nothing.
    std::optional<double> LengthParam(
        const DirectiveLine& line, QStringView value, ParamKind test = ParamKind::Expression);
    // "ON" or "OFF" in any case; otherwise head + upper-cased value + ">, only ON/OFF are accepted"
    // and nothing.
    std::optional<bool> OnOffParam(const DirectiveLine& line, QStringView value, QStringView head);
    // The position of the upper-cased value among the "/"-joined words of list; otherwise
    // head + upper-cased value + ">, only " + list + " are accepted" and nothing.
    std::optional<int32_t> KeywordParam(
        const DirectiveLine& line, QStringView value, QStringView head, QStringView list);
    // IsFlagsText(value, letters, allowPipe); otherwise head + value + ">, only " + list + " are
    // accepted". With an empty list the letters joined by "/" are the list.
    bool FlagsParam(const DirectiveLine& line, QStringView value, QStringView letters, bool allowPipe,
        QStringView head, QStringView list = {});
    // A number written with "." (no expression): the value, or nothing and no message.
    static std::optional<double> ScriptNumber(QStringView value);
    // Sizes, resolutions and factors that work scales with must be above 0: otherwise "Invalid " +
    // what + " <" + shown + ">, only values above 0 are accepted" and false.
    bool RequirePositive(const DirectiveLine& line, double value, QStringView shown, QStringView what);
    // The text expanded for no card.
    QString ExpandForCheck(QStringView text);
    // The expression evaluated against the deck's counters.
    double EvalForCheck(QStringView text);
    // ---- End of check primitives ----------------------------------------------------------

    // After the line loop: the zoomed card, FOLD pairs and direction, the gaps FOLD's flag A
    // widens, the card count with DUPLEX and FOLD copies, the build range, the DISPLAY sheets on
    // the canvas; too many cards or too large a card or canvas bitmap is an error.
    void SettleCardLayout();

    // IF, ELSE, ELSEIF, ENDIF, SELECT, CASE, CASEELSE and ENDSELECT (name upper-cased) move the
    // deck's conditional state, their conditions evaluated for no card; true for those words.
    bool ApplyBlockWord(const QString& name, const QString& params);

    // ---- Label pass (u_TEngine_Labels.cpp) -------------------------------------------------
    // The silent run keeps what a reporting run would have logged: with FRAMEREC 1 no reporting
    // run follows, and the kept messages are logged instead. A multi-line construct without end
    // is told by the first reporting run, since the silent run has already joined its lines.
    struct HeldMessage {
        QString Text;
        QString Origin; // empty for a message without origin
    };
    std::vector<HeldMessage> HeldLabelMessages;
    bool HeldLabelFailure = false;
    bool HeldMultiLineFailure = false;
    // Logs the held messages; false, after "Invalid labels, validation aborted", when the
    // silent run failed.
    bool ReportHeldLabelMessages();

    TEngine& Engine;
    TDeck& Deck;
    TLog& Log;

private:
    // CARDSIZE's values as the provisional card size; false after a reported error.
    bool PreScanCardSize(const QString& params, int32_t line);
    // A SECTION line into the sections window; "Y" or "N" for the section state, nothing after
    // a reported error.
    std::optional<QChar> ApplySection(const QString& params, int32_t line);
    void CheckLineBalance(const DirectiveLine& line);
    void ReducedCheck(DirectiveLine& line);
    void FullCheck(DirectiveLine& line);
    using DirectiveCheck = void (ValidationRun::*)(DirectiveLine&);
    // The check of a directive that has a check of its own (name upper-cased).
    static DirectiveCheck OwnCheckOf(const QString& name);
    // The check of a directive that has none written yet: the line is accepted.
    void AcceptUnchecked(DirectiveLine&) { }
    // Remembers the script line of working line `line` as the line to show and records its
    // text in the deck's ErrorLines; a line without a script line of its own is passed over.
    void ReportErrorLine(int32_t line);

    // ---- Checks of shapes, fills, page files and DISPLAY ----------------------------------
    // The count, the plain-zero size warning, then every rule in order
    // (u_TEngine_CheckShapes.cpp).
    void CheckSizedRule(DirectiveLine& line, const SizedRule& rule);
    void CheckShape(DirectiveLine& line);
    // u_TEngine_CheckPens.cpp
    void CheckFillDirective(DirectiveLine& line);
    void CheckEdge(DirectiveLine& line);
    void CheckBrush(DirectiveLine& line);
    // u_TEngine_CheckImages.cpp
    // Unless a SAVE line may write it first: CheckImageFiles, failing with "Invalid image <item>"
    // as a warning that keeps the line.
    void CheckImageFile(const DirectiveLine& line, QStringView item);
    void CheckImage(DirectiveLine& line);
    void CheckIcon(DirectiveLine& line);
    void CheckIcons(DirectiveLine& line);
    void CheckPattern(DirectiveLine& line);
    // u_TEngine_CheckEffects.cpp: CORRECTION, LAYER, LAYERDRAW, TRANSFORM, COLORCHANGE and
    // CONTOUR by their rule tables, the others by hand.
    void CheckEffectDirective(DirectiveLine& line);
    void CheckCopy(DirectiveLine& line);
    void CheckLoadPdf(DirectiveLine& line);
    void CheckMosaic(DirectiveLine& line);
    void CheckVector(DirectiveLine& line);
    void CheckChromaKey(DirectiveLine& line);
    void CheckImageSize(DirectiveLine& line);
    void CheckImageLimit(DirectiveLine& line);
    void CheckImageFilter(DirectiveLine& line);
    // u_TEngine_CheckPrint.cpp
    void CheckPrint(DirectiveLine& line);
    void CheckRender(DirectiveLine& line);
    void CheckSavePdf(DirectiveLine& line);
    void CheckSavePages(DirectiveLine& line);
    void CheckSaveGifA(DirectiveLine& line);
    void CheckMergePdf(DirectiveLine& line);
    void CheckBookmark(DirectiveLine& line);
    // Page decorations and PDF form fields (u_TEngine_CheckPageDecor.cpp).
    void CheckPageFont(DirectiveLine& line);
    void CheckPageLabel(DirectiveLine& line); // HEADER and FOOTER
    void CheckPageText(DirectiveLine& line);
    void CheckPageShape(DirectiveLine& line);
    void CheckPageImage(DirectiveLine& line);
    void CheckModulePdf(DirectiveLine& line);
    // The four position items of PAGETEXT and PAGESHAPE: each tested, all reported.
    bool CheckPagePositions(const DirectiveLine& line);
    // Those items in cm; "%" terms are shares of the page side they run along.
    std::array<double, 4> PagePositionsCm(const DirectiveLine& line);
    // u_TEngine_CheckDisplay.cpp: one sheet per element of the file-name item (1-based).
    void CheckDisplay(DirectiveLine& line);
    void CheckDisplaySheet(const DirectiveLine& line, int32_t sheet);
    // "columns", "columnsxrows", either with "/extra cards".
    void ReadDisplaySize(QStringView text, TDisplayData& item);
    // Items 8 to 11: the card area a sheet saves, in card pixels and cm.
    void ReadDisplayArea(const DirectiveLine& line, TDisplayData& item);
    // ---- End of checks of shapes, fills, page files and DISPLAY ---------------------------
    // ---- Checks of the font and plain-text directives (u_TEngine_CheckFonts.cpp) ----------
    // FONT, FONTALIAS, FONTRANGE, TEXT, TEXTFONT and TEXTLIMIT; FONT also stores the form-field
    // font of the items that passed.
    void CheckFontDirective(DirectiveLine& line);
    // The pair stored when the new font is installed; else "Unknown font <new>", remembered.
    void CheckFontChange(DirectiveLine& line);
    // The count, the zero-size warning, the range and every item test of the line's directive;
    // per item whether it passed (a test that did not run passes), empty after a wrong count.
    std::vector<bool> CheckFontItems(DirectiveLine& line);
    // The name (a braced one passes unless sequence) through FONTCHANGE, installed; with
    // sequence every "|" element. Otherwise "Unknown font <name>" and the name remembered in the
    // deck's missing fonts.
    bool FontNameInstalled(const DirectiveLine& line, const QString& name, bool sequence);
    // ---- Checks of the HTML and RTF directives (u_TEngine_CheckHtml.cpp) -------------------
    // HTMLTEXT, HTMLFILE, RTFTEXT and RTFFILE; a line of an accepted count marks the deck as
    // drawing rich text.
    void CheckRichText(DirectiveLine& line);
    // The font installed, then the size, style, colour, alignment and look items.
    void CheckHtmlFont(DirectiveLine& line);
    // A blank key is refused; a missing image file is reported without disabling the line, and
    // not looked for when the script writes files with SAVE.
    void CheckHtmlImage(DirectiveLine& line);
    // HTMLFONTSTEP, HTMLKEY, HTMLMARGINS and HTMLBORDER.
    void CheckHtmlRule(DirectiveLine& line);
    // The unquoted language for hyphenation; the last line wins.
    void CheckHtmlLang(DirectiveLine& line);
    // ---- Checks of the play-table directives (u_TEngine_CheckPlayTable.cpp) ----------------
    // While the table is on screen they add no records and TABLE changes nothing; their tests
    // and messages stay the same.
    // DECK: one deck per element of the longest of its first eight items, each element of every
    // item taken for its deck (shorter sequences start again); each deck that passes is added.
    void CheckPlayDeck(DirectiveLine& line);
    // One deck's items tested, and info filled when they all passed; whether they did.
    bool CheckDeckElement(const DirectiveLine& line, const QStringList& items, TDeckInfo& info);
    // DRAW: with flag K one record per card (at most 10,000), else one for them all.
    void CheckPlayDraw(DirectiveLine& line);
    // TOKEN: bad flags are told and the token added without them; a number that is no whole
    // number adds no token and says nothing; more than 10,000 tokens are refused.
    void CheckPlayToken(DirectiveLine& line);
    // TABLE: the table opens after the build, with the draw count and options the line sets.
    void CheckPlayTable(DirectiveLine& line);
    // TAG raises the highest card by its range; TAGF and TAGS store the simulator's filters and
    // hand rules in the deck.
    void CheckTag(DirectiveLine& line);
    void CheckTagFilter(DirectiveLine& line);
    void CheckTagSchema(DirectiveLine& line);
    // A LINK line the LINK pass left: bookmark 3 at its script line unless set.
    void CheckLeftLink(DirectiveLine& line);
    // TestValue on item i (empty when the list is shorter).
    bool TestItem(const DirectiveLine& line, const QStringList& items, qsizetype i, const ParamRule& rule);
    // ---- End of checks of the play-table directives ----------------------------------------
    void FinishValidation(bool chainCompleted, bool canvasShown);
    // The file an INCLUDE line names: braces and script functions expanded, path normalised.
    QString IncludeFileName(const QString& params, int32_t line);
    // Reports the message as an error, logs "Validation aborted" and gives false.
    bool IncludeFailed(const QString& message, int32_t line);

    // ---- Linked data sources ----
    LinkSource ReadInlineLinkBlock(int32_t line);
    // The element with its brace expressions expanded until nothing changes.
    QString ExpandLinkFileElement(const QString& element);
    // Downloads (or finds cached) the online sheet; the local file, empty when there is none.
    QString FetchOnlineSheet(const QString& key, const LinkCallState& call, LinkSource& source);
    void NoteMissingLinkFile(
        const QString& name, const QString& sheet, const LinkCallState& call, int32_t line);
    void ReadLinkFile(const QString& file, const LinkCallState& call, int32_t line, LinkSource& source);
    // The file's rows by the reader the mode names; false after reporting a failure.
    bool ReadLinkRows(
        const QString& file, LinkReadMode mode, const LinkCallState& call, int32_t line, LinkSource& source);
    bool ReadLinkCsvDirectly(const QString& file, int32_t line, LinkSource& source);
    bool ReadLinkSheet(
        const QString& file, bool csvMode, const LinkCallState& call, int32_t line, LinkSource& source);
    // A workbook as a table under LINKADO: field names first, no formats, no LINKREP replacements.
    bool ReadLinkAdoSheet(const QString& file, const LinkCallState& call, int32_t line, LinkSource& source);
    // LINKFILL, LINKTRIM and LINKRANDOM on the rows read.
    void PrepareLinkRows(LinkSource& source);
    // ---- Linked rows to labels ----
    struct LinkRowsRun;
    static QString LinkSourceName(const LinkSource& source);
    // Logs a row of a plain text source whose cell count differs from the fields' or whose
    // quote is never closed (the first few per source; the rest are counted).
    void LogOddLinkRow(LinkRowsRun& run, int32_t row, const QString& text, qsizetype cells, int32_t line);
    // The number of output rows a row gives; a LINKMULTI split request rewrites its cells.
    int32_t LinkCopiesOfRow(LinkRowsRun& run, int32_t row, QStringList& cells);
    void AppendLinkCopies(
        LinkRowsRun& run, int32_t row, const QStringList& cells, int32_t copies, bool copyList);
    void AppendLinkLabelLines(LinkRowsRun& run, int32_t line, NewWorkLines& out);
    void AppendLinkExecLines(const LinkRowsRun& run, int32_t line, NewWorkLines& out);

    bool m_valid = true;
    int32_t m_firstErrorLine = -1;
    // The script as validation received it, by script line: the text the editor shows.
    QStringList m_scriptLines;
    std::array<int32_t, 3> m_linkRows {};
    int32_t m_highestCard = 0;
    int32_t m_rangeOffset = 0;
    bool m_renderRangeGiven = false;
    int32_t m_highestCardLine = -1;

    // ---- Checks of the counter, card, canvas and page directives, and the layout after them
    void CheckCounterLine(DirectiveLine& line);
    void CheckRangeOffset(DirectiveLine& line);
    void CheckExpressionDelimiters(DirectiveLine& line);
    void CheckFactors(DirectiveLine& line);
    void CheckSpecialChars(DirectiveLine& line);

    void CheckCardSize(DirectiveLine& line);
    void CheckCanvasSize(DirectiveLine& line);
    void CheckCanvas(DirectiveLine& line);
    void CheckCanvasWork(DirectiveLine& line);
    void CheckCards(DirectiveLine& line);
    void CheckDpi(DirectiveLine& line);
    void CheckUnit(DirectiveLine& line);
    void CheckZoom(DirectiveLine& line);
    void CheckOversample(DirectiveLine& line);
    // Sets the bookmark at the line (the first line of its directive) unless it is set.
    void MarkFirstLine(const DirectiveLine& line, int32_t bookmark, int32_t column);
    // A length above 0 in centimetres, or nothing after a message; what names it ("card width").
    std::optional<double> SizeParam(const DirectiveLine& line, QStringView value, QStringView what);
    // p0 and p1 as sizes into width and height.
    void StoreSize(const DirectiveLine& line, double& width, double& height, QStringView what);

    void CheckPage(DirectiveLine& line);
    void ApplyPageFlags(DirectiveLine& line);
    void CheckMargins(DirectiveLine& line);
    void CheckGap(DirectiveLine& line);
    void CheckBorder(DirectiveLine& line);
    void CheckPageBreak(DirectiveLine& line);
    static bool ParamGiven(const DirectiveLine& line, qsizetype index);
    // The item as a length into target; a failed test leaves target.
    void StoreLength(
        const DirectiveLine& line, qsizetype index, double& target, ParamKind test = ParamKind::Expression);
    // The items at index and index + 1 as lengths; x is 0 when not given, y takes x when not given.
    void StoreBorderPair(const DirectiveLine& line, qsizetype index, double& x, double& y);

    void CheckThreads(DirectiveLine& line);
    void CheckStoreSave(DirectiveLine& line);
    void CheckStoreLoad(DirectiveLine& line);
    void CheckQuarvex(DirectiveLine& line);
    // COMPARE: the script to compare the built cards with, when it exists.
    void CheckCompare(DirectiveLine& line);
    // VISUAL: bookmark 4 on the line after the first visual block's start.
    void CheckVisual(DirectiveLine& line);
    // SAVE, STORE, CMYK, PNGCOMP, COLORS, COLOR and LOG: tested only.
    void CheckOutputDirective(DirectiveLine& line);
    // DEPTH stores the canvas depth when its range holds card 0.
    void CheckDepth(DirectiveLine& line);
    // FOLDER: the deck's folder, relative to the script's; the process's current folder stays.
    void CheckFolder(DirectiveLine& line);
    void CheckDownload(DirectiveLine& line);
    // Downloads the address into the file (relative to the deck's folder) unless it is there;
    // every failure is reported for the line.
    void DownloadFile(const QString& address, const QString& fileName, int32_t line);
    // BATCH records a shell script for the build and runs it at once with flag V, only where
    // enable_batch permits and never for a preview, a re-validation or an inactive branch.
    void CheckBatch(DirectiveLine& line);

    void CheckDuplex(DirectiveLine& line);
    void CollectFold(DirectiveLine& line);
    // The cards a range names once expressions and "$" patterns are resolved.
    int64_t RangeCardCount(QStringView range);
    // "Invalid empty range" or "Wrong range <r>" for each bad one; true when both are good.
    bool CheckCopyRanges(const DirectiveLine& line, QStringView fronts, QStringView backs);
    void PairFoldRanges();
    void ApplyFoldFlags(const DirectiveLine& line);
    void WidenGapsForFold();
    void SettleCardCount();
    void RefuseTooManyCards(int64_t cards);
    void LayOutDisplaySheets();
    void RefuseHugeBitmaps();

    // What the layout after the loop needs of the lines before it.
    struct LayoutState {
        int64_t DuplexFronts = 0; // card positions of DUPLEX copies
        int64_t DuplexBacks = 0;
        int64_t FoldFronts = 0;
        int64_t FoldBacks = 0;
        bool FoldDirectionGiven = false;
        bool BorderSeen = false;
        int32_t LastFoldLine = -1;
        // The last lines that set what a bitmap size or the card count comes from, for messages.
        int32_t CardSizeLine = -1;
        int32_t CanvasSizeLine = -1;
        int32_t CardsLine = -1;

        bool HasCopies() const
        {
            return DuplexFronts != 0 || DuplexBacks != 0 || FoldFronts != 0 || FoldBacks != 0;
        }
    };
    LayoutState m_layout;
    // PAGEFONT's font, for the lines after it in this validation (u_PageDecorations.h); held
    // apart so that the validation does not bring the page decorations to every unit; never null.
    std::unique_ptr<PageFont> m_pageFont;
};
