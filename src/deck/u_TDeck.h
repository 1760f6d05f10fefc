// The deck: the whole state of one script tab, from its settings and registries to the card
// store and windows that show it.
//
// Settings are public fields holding their new-deck values; directives assign them directly
// after the validator has checked the parameters. Operations exist only where storing a value
// does more: mirroring into the main window, derived values, resets and conversions.
// Mirroring happens only while UpdateMainForm is on, and never during construction.
#pragma once

#include "core/u_Function_Bitmaps.h" // Depth24Bit
#include "core/u_Function_Colors.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_LabelList.h"
#include "core/u_Objects.h"
#include "core/u_TAlphaSpec.h"
#include "core/u_THImage.h"
#include "core/u_TTransformQuad.h"

#include <QHash>
#include <QSet>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DeckAttachment;
class DeckWindows;
class QObject;
class TDMData;
class TDisplayData;
class THtmlFontTable;
class TImageCache;
class TListFrame;
class TLog;
class TModulePDF;
class TSvgConversions;
class TTrack;
class TVoroSeed;
enum class DeckView;
struct ImageFileData;
struct PackedFolder;
struct PageDecorations;
struct PngBitmap32;
struct TEdgeStyle;
struct TIconData;
struct TIconRect;
struct TrackLinkShape;

// The longest text key substitution may give, as long as a label's value may be.
inline constexpr qsizetype HtmlKeyTextLimit = 10'000'000;

class TDeck {
public:
    // A deck with every new-deck value: the deck settings as ResetDeckDefaults leaves them and
    // the pixel sizes as UpdatePixelSizes computes them, the options-dependent values from
    // DMBase(), the settings keys "usetemp" and "dpi_low" (false when absent), an empty card
    // store and the deck's windows when the main window makes them. Nothing is mirrored into
    // the main window while it runs; UpdateMainForm is on when it returns.
    TDeck();
    // Frees the windows first (they show the store), then the store and every list.
    ~TDeck();
    TDeck(const TDeck&) = delete;
    TDeck& operator=(const TDeck&) = delete;

    // ---- Resets --------------------------------------------------------------------------

    // The deck settings every validation starts from, in this order: border type and colour,
    // guide and gap-guide colours, guide count, paper colour, border thickness, mark size and
    // gap cross size, guideline and gap-guideline kinds, card 6 x 9 cm, page 21 x 29.7 cm,
    // origin reference size 0 x 0, portrait, FOLD horizontal and no gap adjustment, 300 DPI,
    // card and canvas depth 24 bits, the HTML expression delimiters ("{" "}" with the option
    // HtmlExpSingle, else "{{" "}}"), the RTF delimiters "{{" "}}", zoom 100 x 100, PAGE flags
    // H, V, D, M, U and GAP fill off, no half-page guides, canvas 6 x 9 cm, margins -1, gaps 0,
    // unit cm, odd and even margin offsets 0, FACTORS 1, no page edge colour ("#FFFFFF"), edge
    // widths 0, no PAGEBREAK range. Pixel sizes are left to UpdatePixelSizes.
    void ResetDeckDefaults();

    // Everything a validation resets before its passes: ResetDeckDefaults, then the pixel
    // sizes; Dpi 75 when LowDpi and lowResolutionRun are both on; the settings keys "usetemp"
    // and "dpi_low" read again; Validated, Built and ValidationErrors off; the canvas view
    // hidden (read CanvasShown first to restore it); Cards, ScriptCards, AutoRangeLast 0 and
    // AutoRangeExpr "0"; RENDER range, flag and list, RANGE offset, CANVAS range and flags,
    // CANVASWORK range cleared; BaseRange from the options; ORIGIN offsets 0 and percentages
    // 100, OVERSAMPLE 1, CORRECTION on; PAGE's no-border range, PRINT modes and COMPARE script
    // cleared; COLOR texts, TRANSFORM, the last BEZIER and HasHtmlText back to new; the last
    // drawn rectangle 0 and marked set; every FONT setting, the LAYER settings (but Drawn and
    // LayerTarget), the GRADIENTS settings, the SAVEGIFA settings, THREADS, STORE, TABLE, the
    // form-field font, FRAMEREC (from the options), LINKADO, LINKENCODE and LINKENCCSV back to
    // new; the LINKMULTI copy list, the HTMLIMAGE entries, the DISPLAY items, the output requests
    // and the frames' snapped sections emptied (the frames stay); the counters reset with
    // PlainCounters the opposite of the main window's AutoCounters; the IF and SELECT states
    // and the IF log emptied; the labels emptied and then given the command line's labels;
    // the names of labels not found, the missing fonts, the FONTCHANGE map, the tags, the
    // STORESAVE files, the HTMLKEY keys and the LINKCOLOR, LINKEXEC and LINKFILTER entries
    // emptied. Macros (the MACRO pass), ICON keys (the build), LINKMULDIS and LINKMULTI fields
    // (the LINK pass), TRACK line ends and FOR loops (the build) are left to their owners.
    // The working lines are set apart (SetWorkLines); the script folder is the validator's,
    // and the icon font's FONTCHANGE entry the validator's, which knows that font.
    void ResetForValidation(bool lowResolutionRun);

    // The working lines of a validation: the script's lines with each no-break space (code
    // 160) turned into a blank, and LineOrigins "1" to n.
    void SetWorkLines(const QStringList& scriptLines);

    // The settings that every card of a build starts from: the FONT flags F, C, R, P, O, D, G,
    // Z, A, X, Y, L, the arc kind and circular spacing; the BEZIERS chain and the last BEZIER;
    // HTMLFONTSTEP (its decrement from the option FontMultiStep), the shared HTML font size and
    // the smallest HTMLFONT size; ORIGIN offsets and percentages; the BRUSH flags; the GRADIENTS
    // settings; the layer slot; the card depth; LIMIT and TEXTLIMIT; CMYK, JPEG and PNGCOMP
    // settings; BASERANGE (from the option BaseRangeOn), the RANGE offset and the loop steps.
    void ResetCardStartSettings();

    // The link settings as a new deck has them, which the LINK pass that resets the link
    // options starts from (LINKSTYLES included); also empties LinkMultiFields, LinkMulDisFields
    // and LinkCopies.
    void ResetLinkSettings();

    // Counters A to J and AA to JJ cleared (limit 2147483647), D the standard die, position
    // values, card and frame numbers 0, PlainCounters off.
    void ResetCounters();

    // Card and canvas sizes in pixels at Dpi: cm / 2.54 x Dpi, rounded half to even. A zero or
    // negative size or resolution gives 0 pixels.
    void UpdatePixelSizes();
    // Scales the card size by ZoomX and ZoomY percent (called once after the directive check).
    void ApplyZoomToCardSize();

    // ---- State flags and the main window -------------------------------------------------

    // Stores Modified and CanSave; a modification also clears Validated and Built.
    void SetModified(bool modified);
    void SetValidatedBuilt(bool validated, bool built);
    // Each stores its flag and has the main window refresh the deck's actions.
    void SetCanSave(bool canSave);
    void SetValidated(bool validated);
    void SetBuilt(bool built);

    // Store the shown flag, set the view's speed button to match and show or hide the window
    // when the deck has one.
    void ShowCardPreview(bool show);
    void ShowCanvasView(bool show);
    void ShowLog(bool show);

    // Mirrored: status panel 0 "Open folder" (empty for an empty name), panel 1 the full name,
    // the tab caption the name without its folder.
    void SetFileName(const QString& fileName);
    // Mirrored into status panel 2.
    void SetBuildStatusText(const QString& text);
    // Mirrored into the start and end card fields.
    void SetRangeStart(int32_t card);
    void SetRangeEnd(int32_t card);
    // Mirrored only: the preview panel's height becomes the smaller of the form height - 300
    // and the panel width x CardHeight / CardWidth, rounded, and never below 0; nothing for a
    // card without width.
    void AdjustPreviewPanel();

    // ---- Render list ---------------------------------------------------------------------

    // Appends name|RangeStart|RangeEnd|RenderRange; returns the new entry's index.
    int32_t AddRender(const QString& name);
    // Item 0 of the entry; empty for an index out of range.
    QString GetRenderName(int32_t index) const;
    // Items 1 and 2 as integers (each 0 when not an integer); (0, 0) for an entry with fewer
    // than three items or an index out of range.
    QPoint GetRenderBounds(int32_t index) const;
    // Item 3; empty when missing.
    QString GetRenderRange(int32_t index) const;
    // "name (start, end) range", or "name (start, end)" when the range is empty.
    QString RenderCaption(int32_t index) const;
    void ClearRenderList() { RenderList.clear(); }

    // ---- Computed settings ---------------------------------------------------------------

    // The oversampled bitmap sizes: pixel size x Oversample, rounded half to even.
    int64_t CardWidthPx() const;
    int64_t CardHeightPx() const;
    int64_t CanvasWidthPx() const;
    int64_t CanvasHeightPx() const;
    // EDGE type, tip and join all 0: the ordinary pen serves.
    bool IsPlainPen() const { return EdgeType == 0 && EdgeTip == 0 && EdgeJoin == 0; }
    // "CM", "MM", "INCH" in any case set Units to 0, 1, 2 and give true; other texts give
    // false and leave Units.
    bool ParseUnit(QStringView text);
    // Empties the four FOLD texts.
    void ClearFold();

    // ---- Geometry (u_TDeck_Geometry.cpp) -------------------------------------------------
    // Coordinates are in the script's unit; canvas chooses the canvas (card 0) instead of the
    // card. Conversions apply ORIGIN, ZOOM, the resolution (through the pixel size), the unit
    // and OVERSAMPLE, in that order. A zero or negative card or canvas size, zero pixel size,
    // zero OVERSAMPLE, ZOOM or ORIGIN percentage gives 0 instead of dividing by it. Whole pixels
    // are held within 2^28 either way, beyond any bitmap, so that handlers can add and subtract
    // them whatever a script's items say.

    int32_t UnitsToPixelsX(bool canvas, double x) const;
    int32_t UnitsToPixelsY(bool canvas, double y) const;
    double UnitsToExactPixelsX(bool canvas, double x) const;
    double UnitsToExactPixelsY(bool canvas, double y) const;
    // Lengths take no ORIGIN offset.
    int32_t LengthToPixelsX(bool canvas, double length) const;
    int32_t LengthToPixelsY(bool canvas, double length) const;
    // Card pixels back to a length in script units, zoom divided out.
    double PixelsToUnitsX(int32_t pixels) const;
    double PixelsToUnitsY(int32_t pixels) const;

    // A coordinate text in script units. "%" terms are shares of the reference size: the
    // canvas while DrawTarget is 1 (zoom not divided out), else the ORIGIN size when set, else
    // the card. Counters used in the text advance.
    double CoordTextToUnitsX(QStringView text);
    double CoordTextToUnitsY(QStringView text);
    int32_t CoordTextToPixelsX(QStringView text, bool canvas);
    int32_t CoordTextToPixelsY(QStringView text, bool canvas);
    int32_t LengthTextToPixelsX(QStringView text, bool canvas);
    int32_t LengthTextToPixelsY(QStringView text, bool canvas);

    // The coordinate text evaluated with a percentage scale (100 = none), a zoom and the
    // reference size in cm: each "%" term becomes that share of the reference in script units
    // (only the first scaled, each divided by zoom / 100); when no term was scaled, the result
    // is. A "%" in first position has an empty operand (0).
    double EvalCoordinateText(QStringView text, double percent, double zoom, double reference);

    // The font size for the bitmap's font: a point size at Dpi on the fixed screen, or with a
    // trailing "%" that share of the card's (canvas's while DrawTarget is 1) pixel height,
    // divided by OriginPercentX / 100; then times ZoomX / 100 and Oversample.
    double EvalFontSize(QStringView text);
    // Pixels at Dpi as pixels on the screen.
    double ScaleToScreen(double pixels) const;

    // ---- Colour texts, COLORS variables and alpha (u_TDeck_Colors.cpp) --------------------
    // Characters 2 to 7 of a colour text may be placeholders, each resolved on its own: "L" the
    // character at that position of LastColor, "I" its hexadecimal complement (either case;
    // any other character gives "0"), "Z", "Y", "X", "W", "V" the character of that COLORS
    // variable; a placeholder whose source is shorter than its position stays. Then an "H"
    // standing there (also one a placeholder brought) becomes a random hexadecimal digit.

    // The colour of the resolved text, read as HtmlToColor reads it (a pair that is not
    // hexadecimal gives 0). The whole resolved text, characters past the seventh included,
    // becomes LastColor. A text shorter than 7 characters gives 0 and changes nothing.
    TColor ParseColor(QStringView text);
    // The text with its placeholders resolved, LastColor left alone; a text shorter than 7
    // characters comes back unchanged.
    QString ResolveColorText(QStringView text) const;
    // Every "#" of the text, left to right, with the 7 characters from it resolved as by
    // ResolveColorText; fewer than 7 left at the end stay. The length never changes.
    QString ResolveColorsInText(QStringView text) const;
    // "Z", "Y", "X", "W" or "V" (exact case) stores the colour text in that variable; any other
    // letter does nothing.
    void SetColorVar(QStringView letter, const QString& color);
    // COLORS adjustments of ParseColor of the text (LastColor changes), as "#RRGGBB":
    // saturation and brightness end clamped to 0..100, the hue brought into 0..360 by whole
    // turns (360 stays 360, which is red). Shift adds the values; Scale adds the given percent
    // of each value; Set replaces each value that is not -1.
    QString ShiftHsb(QStringView color, int32_t saturation, int32_t brightness, int32_t hue);
    QString ScaleHsb(QStringView color, int32_t saturation, int32_t brightness, int32_t hue);
    QString SetHsb(QStringView color, int32_t saturation, int32_t brightness, int32_t hue);
    // "A>B<C$Mn": B as written when measure M of ParseColor(A) is at least n, else C. M is R, G
    // or B (that component as a percentage of 255), H (the hue in degrees as a percentage of
    // 255), S (saturation) or anything else brightness; n is 50 when it is no integer. A
    // separator sends the characters after it to its part, appended to what that part already
    // holds ("#FFF>#1<#2>#3" has B "#1#3"). "#000000" when A, B or C is empty.
    QString ChooseColorByLevel(QStringView selection);
    // COLORS "#XçY[çX2çY2[çMinçMax]][+-modifiers]": "#" starts the first value, each "ç" (code 231)
    // moves on to the next (up to six), "+" or "-" starts the modifiers, kept as written. With
    // four values the most used colour of the bitmap from (X, Y) to (X2, Y2) (ends excluded)
    // among colours whose brightness lies from Min (0 when no number) to Max (100 when no number)
    // percent; with two the colour of the pixel at (X, Y), a point outside the bitmap reading the
    // nearest pixel inside it. Coordinates are coordinate texts, converted for the canvas when
    // canvas is set. "#000000" when the first or second value is missing or the bitmap is empty;
    // the colour text is followed by the modifiers.
    QString PickCardColor(const QImage& bitmap, QStringView text, bool canvas);
    // The solid key colour a shape part is drawn in before its gradient repaints exactly those
    // pixels, from the first 7 characters of the painted part's text and of the other part's:
    // a random distinct colour when the painted part has fewer; else, when the two differ as
    // texts, the parsed colour value minus 1 ("#000001" for black), when they are equal, plus 1
    // ("#FFFFFE" for white). A key that would equal the other part's plain colour takes the
    // other neighbour instead, so the gradient never spills onto that part.
    QString MakeGradientPlaceholder(QStringView painted, QStringView other);
    // An alpha parameter into a record the caller has set to the defaults: the flags "!", "$"
    // and "%" (then removed), the GRADIENTS centre, rotation, factor, twist and scatter, the
    // amount after the first "&" (100 when no integer). A level is the expression evaluated
    // with Counters, rounded, at least 0, x 255 div 100 (not clamped above: 200 gives 510; at
    // most the int32 range). Without "@": Alpha the level of the text, StartAlpha 0, angle 9999.
    // With "@", of the part before it: empty gives Alpha 255 and keeps StartAlpha; under 6
    // characters gives Alpha its level and StartAlpha 0; longer gives StartAlpha the level of
    // its first 3 characters and Alpha of the rest. The angle is the expression after the "@"
    // (0 when empty or not finite).
    void ParseAlpha(QStringView text, TAlphaSpec& spec);

    // ---- Labels, icons, tags, keys and other registries (u_TDeck_Registries.cpp) ----------
    // Look-ups by name ignore letter case unless said otherwise; an index out of range gives an
    // empty text, 0 or nullptr.

    // The label of name ("[NAME]", brackets added where missing) takes the value: a known label
    // (letter case ignored) has its value replaced, a new one is appended.
    void SetLabel(const QString& name, const QString& value);
    void ClearLabels() { Labels.Clear(); }
    // Appends the labels of the command line ("/[NAME]=value", kept upper-cased by the options
    // module) in their order, without testing for names already there.
    void AddCommandLineLabels();
    const QStringList& LabelNames() const { return Labels.Names(); }
    const QStringList& LabelValues() const { return Labels.Values(); }
    // The text with every label name (brackets included, any letter case) replaced by its
    // value, label by label in list order.
    QString ReplaceLabelNames(const QString& text) const;

    // COPY: a region of one card carried to the cards of a range, pasted when each is built
    // (u_TDeck_Build.h).
    struct CopyRegion;
    // The source rectangle of bitmap, stretched to the target's size, kept for the range.
    void AddCopyRegion(const QImage& bitmap, const QString& range, const QRect& target, const QRect& source);
    // Draws every region whose range holds the card into bitmap, in the order they were added.
    void PasteCopyRegions(QImage& bitmap, int32_t card) const;
    void ClearCopyRegions();
    std::vector<CopyRegion> CopyRegions;

    // SEQUENCE: a label not yet known (brackets added where missing) gets the element as its
    // value; a known one gets "|" and the element appended.
    void AddSequenceElement(const QString& label, const QString& element);

    // Names of labels not found, offered as the header of a linked file the user may create.
    void ClearLinkFields() { LinkFields.clear(); }
    // Appended unless present.
    void AddLinkField(const QString& name);
    // The parameter text split at "," (quoted items kept whole); every item after the first is
    // added as by AddLinkField.
    void AddLinkFieldsFromLine(QStringView parameters);
    // The names joined by ","; "Field1,Field2,Field3" when there are none.
    QString GetLinkFieldsText() const;

    void ClearMissingFonts() { MissingFonts.clear(); }
    // Appended unless present.
    void AddMissingFont(const QString& name);
    void ClearMissingLabels() { MissingLabels.clear(); }
    // Appended unless present.
    void AddMissingLabel(const QString& name);

    // FONTCHANGE: the new name of a font already mapped is replaced, else the pair is appended.
    void SetFontChange(const QString& oldName, const QString& newName);
    // The name FONTCHANGE maps name to, or name itself.
    QString ChangedFontName(const QString& name) const;
    void ClearFontChanges() { FontChanges.Clear(); }

    // Empties the three macro lists and the macro ranges.
    void ClearMacros();

    // ICON: a new key gets the data and the file; a known key has both replaced (its key keeps
    // the letter case it was first written in).
    void SetIcon(const QString& key, const QString& file, const TIconData& data);
    // With length 0, the file of the key (letter case ignored). With a length n > 0, the key and
    // every stored key are padded on the right with the character of code 255 to n characters
    // and compared exactly; the first stored key that matches wins, so "A" with n = 3 finds "A"
    // and not "AB" or "a". Empty when nothing matches.
    QString GetIconFile(const QString& key, int32_t length) const;
    // The data of the key; for a key that is not registered the new-record values: factors 100,
    // offsets 0, no alpha given, the default alpha record, angle 0.
    TIconData GetIconData(const QString& key) const;
    // The shortest and longest key length; 0 when there are no keys.
    int32_t MinIconKeyLength() const { return m_minIconKeyLength; }
    int32_t MaxIconKeyLength() const { return m_maxIconKeyLength; }
    const QStringList& IconKeys() const { return m_iconFiles.Names(); }
    const QStringList& IconFiles() const { return m_iconFiles.Values(); }
    void ClearIcons();
    // ICONS's drawn icons on the card being built, for COOICON (u_IconSections.cpp). A key
    // made only of "<", only of ">" or only of "_" is not recorded; a rectangle's Index is its
    // 1-based occurrence among the rectangles recorded under the same trimmed key.
    void AddIconRect(const QString& key, const EdgeRect& rect);
    // The rectangles whose key equals the upper-cased trimmed key.
    int32_t CountIconRects(const QString& key) const;
    void ClearIconRects();
    const std::vector<TIconRect>& GetIconRects() const { return m_iconRects; }

    // TAG: the value of an upper-cased tag on a card, under the key of the card number padded
    // with "0" to 8 characters and the tag; a new tag name also goes into TagNames.
    void SetTagValue(int32_t card, const QString& tag, double value);
    // 0.0 when the card has no such tag.
    double GetTagValue(int32_t card, const QString& tag) const;
    int32_t TagNameCount() const { return int32_t(TagNames.size()); }
    QString GetTagName(int32_t i) const { return TagNames.value(i); }
    // TAGS: appends the upper-cased tag list with its schema and schema name.
    void AddTagSchema(const QString& tags, const QString& schema, const QString& schemaName);
    int32_t TagSchemaCount() const { return int32_t(TagSchemas.size()); }
    // The tag list (part 1), the schema (2) or the schema name (3) of entry i; empty for any
    // other part.
    QString GetTagSchema(int32_t i, int32_t part) const;
    // TAGF: appended when the card position is a whole number and the value a number ("."
    // decimal separator); otherwise nothing.
    void AddTagFilter(const QString& tag, QStringView value, QStringView position);
    // The main window's tag list: one line per tag value in key order, the tag name, " (" value
    // ") " for a value other than 0 or else one blank, and the card number padded with "0" to
    // the longest card number among the entries; values are padded with "0" to the most integer
    // digits among them and keep their decimals. Without tag values, "CARD 1" to "CARD <Cards>"
    // (at most RangeExpansionLimit lines).
    QString TagListText() const;
    // Empties the four tag lists.
    void ClearTags();

    // DISPLAY: appends a sheet under its image file name and returns it.
    TDisplayData& AddDisplayItem(const QString& fileName, const TDisplayData& values);
    int32_t DisplayCount() const { return int32_t(DisplayItems.size()); }
    TDisplayData* GetDisplayData(int32_t i) const;
    QString GetDisplayName(int32_t i) const;
    // The range of the last sheet whose file name, without folder and extension, equals name
    // (both lower-cased); empty when none.
    QString DisplayRangeOf(const QString& name) const;
    void ClearDisplay();

    void ClearStoreSaveFiles() { StoreSaveFiles.clear(); }

    // ---- Store files (u_TDeck_Store.cpp) ---------------------------------------------------
    // A store file is the card store's own file or a zip holding it as its one member
    // "store.qvs"; the first four bytes tell which. Each call answers an empty text on success,
    // else the message for the log; a failure leaves the card store and the target as they were.
    // Both need the in-memory store (dbtype 1).
    // The card store written to target, zipped or not; a target that exists is replaced whole.
    QString SaveStore(const QString& target, bool zipped) const;
    // The card store replaced by the file's cards: the card count becomes their number and is
    // fixed, the deck counts as built and its store as loaded. A missing file does nothing.
    QString LoadStore(const QString& fileName);
    // True when the card store holds no card.
    bool IsStoreEmpty() const;
    // A store file for the end of the build (name trimmed); StoreSaveFiles keeps them.
    void AddStoreSaveFile(const QString& fileName);
    // Writes the card store, zipped, to every STORESAVE file (a relative name under Folder),
    // logging each failure; false when any failed.
    bool SaveStoreFiles(TLog& log) const;

    // FOLDER: the folder (a relative one under the script's folder, never under an earlier
    // FOLDER's) becomes Folder, against which relative file names resolve; false, and Folder
    // unchanged, when it does not exist. The process's current folder, shared by every tab,
    // stays.
    bool SetFolder(const QString& folder);

    // ---- BATCH (u_TDeck_Batch.cpp) --------------------------------------------------------
    struct BatchEntry; // u_TDeck_Build.h
    void AddBatch(const QString& file, const QString& flags);
    void ClearBatches();
    // Runs the shell script with /bin/sh, its arguments the card, the card count and the
    // script's file name, in the script's folder, and waits (time-out and Stop end it). An empty
    // text when it ended well, else the message for the log.
    QString RunBatch(const QString& file, int32_t card) const;
    // Every batch whose flags hold the letter, in the order they were added; failures logged.
    void RunBatchesWithFlag(QChar flag, int32_t card, TLog& log) const;
    std::vector<BatchEntry> Batches;

    // ---- Images made by IMAGECREATE (u_TDeck_Store.cpp) -------------------------------------
    // The image made for the key (script, its time stamp and parameters; any letter case);
    // empty when none was made.
    QString ImageCreateFile(const QString& key) const;
    void AddImageCreateFile(const QString& key, const QString& file);
    // Deletes every image made and its folder, and forgets them (the end of a build, and the
    // deck's end).
    void DeleteImageCreateFiles();

    // HTMLKEY. The key is upper-cased unless caseSensitive (C) or regExpr (R) is set. A new key
    // gets a record of Text the text, Str1 to, Str2 from, Str3 the HTMLFONT name, Str4 the
    // replace character, Str5 empty (the cards where it was replaced), Flag1 fontOnMatch (F),
    // Flag2 noBreak (Z), Flag3 regExpr (R), Flag4 caseSensitive (C) and Number 0 (its use
    // count). A known key (compared exactly) has its text, four texts and flags replaced and
    // keeps its cards and count. A regExpr key is compiled here, once per definition; when it
    // is no valid pattern nothing is stored and the pattern engine's reason is returned (else
    // an empty text).
    QString SetHtmlKey(const QString& key, const QString& text, bool fontOnMatch, bool noBreak, bool regExpr,
        bool caseSensitive, const QString& to, const QString& from, const QString& fontName,
        const QString& replaceChar);
    // Removes the key (upper-cased unless caseSensitive) when present.
    void DeleteHtmlKey(const QString& key, bool caseSensitive);
    int32_t HtmlKeyCount() const { return int32_t(m_htmlKeys.size()); }
    // The keys with their records, in the order of first definition.
    const std::vector<std::pair<QString, TObjStrBool>>& HtmlKeys() const { return m_htmlKeys; }
    void ClearHtmlKeys();
    // The game-icons index could not be loaded (the download was refused or failed): the keys
    // of the rest of this validation and build do not ask again.
    bool GameIconsUnavailable = false;
    // ---- HTML fitting: the adjustment list and the S memo (u_TDeck_Adjustments.cpp) --------
    // Adds the entry (First a reduction, Second a multiplier) unless the key is there; keys
    // compare without regard to case.
    void AddAdjustment(const QString& key, double first, double second);
    // The entry's index, -1 when absent.
    int32_t FindAdjustment(const QString& key) const;
    // Second for kind 2, First for any other kind.
    double AdjustmentValue(int32_t index, int32_t kind) const;
    int32_t AdjustmentCount() const;
    void ClearAdjustments();
    // The script's file name with the extension ".precomp"; empty without a file name.
    QString AdjustmentFileName() const;
    // Writes three lines per entry: the key (its line breaks as \13\ and \10\), First and
    // Second as general number texts with "."; replaced atomically. An empty list or a deck
    // without a file name writes nothing. False when the file could not be written.
    bool SaveAdjustments() const;
    // Replaces the list by the file's entries; a value that is not a number is 0 and an entry
    // without its Second at the end is ignored. Nothing happens without a file name, without
    // the file, or with a file over 64 MB.
    void LoadAdjustments();
    // The S memo of the working line; 0 when it has none.
    double GetLineReduction(int32_t line) const;
    void SetLineReduction(int32_t line, double reduction) { m_lineReductions[line] = reduction; }
    // "<" name ">" text "</" name ">", or the text itself for an empty name.
    static QString WrapInFontTag(const QString& text, const QString& fontName);
    // Every key of the table replaced in the text, in the order of definition, each found key
    // counting the card (u_TDeck_HtmlKeys.cpp). A match that exceeds the pattern engine's
    // limits counts as no match. A result that would grow beyond HtmlKeyTextLimit characters
    // stops the replacement: the log names the key and the text so far is returned.
    QString ApplyHtmlKeys(const QString& text, int32_t card, TLog& log);

    // HTMLIMAGE: the key is upper-cased unless the entry is case-sensitive (C); a known key has
    // every value replaced, a new one is appended.
    void SetHtmlImage(const THImage& image);
    // Removes the entry of the upper-cased key when present.
    void DeleteHtmlImage(const QString& key);
    // Removes the HTMLFONT tag's row (letter case ignored) when present.
    void DeleteHtmlFont(const QString& tag);
    void ClearHtmlImages() { HtmlImages.Clear(); }

    // LINKCOLOR: label and field, upper-cased and joined by ",", appended to the list of kind
    // 0 (font colour), 1 (background), 2 (font name) or 3 (font size); other kinds are ignored.
    void AddLinkColor(const QString& label, const QString& field, int32_t kind);
    // Index of the last entry of the kind whose field is field; -1 when none.
    int32_t FindLinkColor(const QString& field, int32_t kind) const;
    // The label part of entry i of the kind (before its first ",").
    QString GetLinkColorLabel(int32_t i, int32_t kind) const;
    void ClearLinkColors();
    void ClearLinkMulDisFields() { LinkMulDisFields.clear(); }
    void ClearLinkExecFields() { LinkExecFields.clear(); }
    // "CLEAR" in any case empties the filters; any other text is appended unless present.
    void AddLinkFilter(const QString& text);
    void ClearLinkFilters() { LinkFilters.clear(); }
    // Appended unless present.
    void AddLinkMultiField(const QString& name);
    // Position of the upper-cased name; -1 when none.
    int32_t IndexOfLinkMultiField(const QString& name) const;
    void ClearLinkMultiFields() { LinkMultiFields.clear(); }
    // The names, one per line.
    QString LinkMultiFieldsText() const { return LinkMultiFields.join(u'\n'); }

    // ---- Conditional blocks and loops (u_TDeck_Blocks.cpp) --------------------------------
    // The block operations act on the innermost level and do nothing without an open level.
    // counters is the caller's copy of Counters; its card number is -1 while no card is
    // current (validation), and counters used in a condition advance in it.

    void ClearIfState() { IfState.clear(); }
    // Empties the SELECT state and values.
    void ClearSelectState();
    // IF: opens a level, "1" when the condition holds, else "0". A condition holding "|" while
    // no card is current counts as true, so that both branches are checked.
    void PushIf(QStringView condition, TarCounters counters);
    // ELSEIF: a "|" condition while no card is current makes the level "1"; otherwise a true
    // condition turns "0" into "1" and "1" into "2", a false one "1" into "2"; "2" stays.
    void ApplyElseIf(QStringView condition, TarCounters counters);
    // ELSE: "0" becomes "1", anything else "0".
    void ApplyElse();
    // ENDIF.
    void PopIf();
    // Every IF level is "1" (also with none open).
    bool IsIfActive() const;
    // SELECT: opens a level "0" with the value.
    void PushSelect(const QString& value);
    // CASE: the innermost value followed by the case text (with "=" put in front unless it
    // begins with a comparison operator) as a condition: true turns "0" or "1" into "2", false
    // turns "2" into "1". Every matching CASE runs, not only the first.
    void ApplyCase(QStringView caseText, TarCounters counters);
    // CASEELSE: "0" becomes "2", "2" becomes "1", "1" stays; it runs only when no CASE matched.
    void ApplyCaseElse();
    // ENDSELECT.
    void PopSelect();
    // Every SELECT level is "2" (also with none open).
    bool IsSelectActive() const;

    // The condition reduced to a truth value: innermost parentheses first; a braced part is
    // expanded; comparisons (EvalComparison) and the connectives _NOT_, then _AND_, then _OR_
    // (each leftmost first) on _TRUE_ and _FALSE_. A part without an operator loses its
    // parentheses; a part that does not reduce to one truth value (a doubled _NOT_, a
    // connective without operands) leaves the condition false. Parentheses between double
    // quotes do not count (unless the quotes are unbalanced).
    bool EvalCondition(QStringView condition, TarCounters& counters);
    // The comparison at its rightmost operator (outside quotes and braces): both sides
    // expanded, a side holding "|" taken as a sequence for the counters' card, one pair of
    // quotes removed; then compared as integers, else as numbers, else as texts (exactly,
    // character by character); "@" is true when the left text occurs in the right one, "#"
    // when it does not. False without an operator. Each comparison is added to IfLog.
    bool EvalComparison(QStringView comparison, TarCounters& counters);
    // Nothing but _TRUE_, _FALSE_, _NOT_, _AND_, _OR_ and blanks (exact case); true for the
    // empty text.
    static bool IsPureBoolean(QStringView text);
    // Appends "card) condition ==> left op right ==> TRUE" (or FALSE) to IfLog, group markers
    // removed; op is the operator of code 1 to 8 ("=", "<>", ">", "<", ">=", "<=", "@", "#"),
    // empty for another code.
    void AddIfLog(
        QStringView condition, QStringView left, bool result, int32_t card, int32_t code, QStringView right);

    // The most "|" elements among the non-empty label values, other than the text itself, that
    // occur in the text; 0 when none does.
    int32_t MaxSequenceInText(const QString& text) const;
    // Every non-empty label value other than the text, wherever it occurs in the text, wrapped
    // in the group markers (labels in list order).
    QString MarkSequencesInText(const QString& text) const;

    // NEXT at working line n: the innermost FOR entry (letter|end|step|line) adds its step to
    // its counter A to J and returns its line while the counter has not passed the end (at
    // most the end for a step of 0 or more, at least the end for a negative step); otherwise
    // the entry is removed and n comes back. Both count a step in LoopSteps. An entry that
    // does not read that way, or no entry at all, returns n and changes nothing.
    int32_t NextLoop(int32_t n);

    // ---- Page layout and TRACK links (u_TDeck_Layout.cpp) ---------------------------------

    // Cards across a page: the page width in portrait, the height in landscape, less the side
    // margins (-1 counts as 1 cm; both 0 with PAGE flag H; the right one less GapX, not below
    // 0). Counted exactly between margins, else by division; when the stored margins do not fit
    // what the cards leave, both become the larger one and the count is made once more. 1 when
    // no width is left or the card width (with the gap) is not positive; 0 when not even one
    // card fits between margins.
    int32_t CardsPerRow() const;
    // The same down a page: top and bottom margins, GapY, CardHeight, PAGE flag V, the page
    // height in portrait and the width in landscape.
    int32_t CardsPerColumn() const;

    // A TRACK line end: a new name gets a marked entry; a known one has its values replaced and
    // is marked again.
    void StoreTrackEnd(const QString& name, int32_t x, int32_t y, int32_t dx, int32_t dy);
    // Sets the mark of every stored line end.
    void MarkTracks(uint8_t mark);
    // Removes every stored line end whose mark equals mark.
    void DeleteMarkedTracks(uint8_t mark);
    void ClearTracks();
    void ClearTrackEdgeA() { TrackEdgeA = {}; }
    void ClearTrackEdgeB() { TrackEdgeB = {}; }

    // TRACK flag L from the section's start point to the stored end of the line name, with the
    // lane rungs between it and the side's last link (the left one for names beginning with
    // "L", else the right one): "spaces" subdivisions with every rung, or with alternate twice
    // as many and only the even rungs (parity 1) or the odd ones (parity 0). "C" draws no rungs
    // and becomes both edges; the link becomes its side's edge, and with outer the "R1" link
    // also the left edge. Nothing (no value) when no line end of that name is stored. 0
    // subdivisions, or more than TrackSubdivisionLimit, draw no rungs.
    std::optional<TrackLinkShape> LinkTrackLine(
        const QString& name, int32_t parity, bool alternate, bool outer, int32_t spaces, QPoint start);
    // TRACK flag C: the same with a Bezier curve from the stored end to the start point, whose
    // first control point is the stored end moved by factor x the stored direction (rounded)
    // and whose second control point is the caller's.
    std::optional<TrackLinkShape> LinkTrackCurve(const QString& name, int32_t parity, bool alternate,
        bool outer, double factor, int32_t spaces, QPoint start, QPoint secondControl);

    // ---- Ranges, pages and positions (u_TDeck_Ranges.cpp) ---------------------------------

    // The range expanded for the current card (character codes decoded); with a RANGE offset,
    // every integer card plus the offset, joined by "," (other items dropped).
    QString ExpandRangeParam(QStringView range);
    // The highest card the range names, expanded for no card (a copy of DefaultCounters, so no
    // counter advances): a span's larger end, a#n gives a + n - 1, "$" patterns applied; 0 when
    // it names none.
    int32_t GetRangeMaxCard(QStringView range);
    // Whether the text's expressions may be expanded now: it needs no current card ("?}" or
    // the character of code 167), or a card is being built or tested.
    bool CanExpandNow(QStringView text) const;
    // RANGESUB's start register: the first call for a range text (letter case ignored) registers
    // count and gives 1; each later call gives the registered value + 1 and adds count to it.
    // A value that has left the int32 range starts again at count (and 1 is given).
    int32_t NextRangeSubStart(QStringView rangeText, int32_t count);
    // FOLD and DUPLEX pairs: the "|" lists of front ranges, back ranges and counts; front range
    // i goes with back range i and count i (each wrapping round; a count that is no integer
    // counts 1, one of 0 or less adds nothing). The longer card list is walked, its cards paired
    // with the other list's at the same position, wrapping round, each pair count times. A
    // front or back range without cards pairs nothing; at most RangeExpansionLimit pairs.
    // The fronts and the backs come back as two "," lists of card numbers.
    std::pair<QString, QString> PairFrontBackRanges(
        QStringView fronts, QStringView backs, QStringView counts);
    // The 1-based page of the card, and the number of pages of Cards cards, from CardsPerRow x
    // CardsPerColumn cards per page (at least 1).
    int32_t PageOfCard(int32_t card) const;
    int32_t DeckPageCount() const;
    // The NEXT that closes the FOR at working line index (nested FOR ... NEXT skipped); index
    // itself when there is none.
    int32_t FindMatchingNext(int32_t index) const;
    // The working line exists and holds "LABELRANGE(".
    bool LineHasLabelRange(int32_t index) const;
    // BASERANGE ON gives true, OFF false, else LineHasLabelRange.
    bool LineUsesLabelRange(int32_t index) const;
    // The origin text of the working line; "0" out of range.
    QString GetLineOrigin(int32_t index) const { return LineOrigins.value(index, QStringLiteral("0")); }
    // RenderRange is empty or holds the card.
    bool InRenderRange(int32_t card) const;
    // Canvas pixels by which CANVAS flags H and V centre the whole cards that cover the canvas.
    QPoint CanvasCenterOffsets() const;
    // The canvas piece, in canvas pixels, that the card at its position in CanvasRange receives:
    // card-sized tiles from the top left, row by row, starting over at the top below the canvas.
    EdgeRect CanvasTileRect(int32_t card) const;
    // The card's elements of the sequences read as coordinates and converted to pixels of the
    // card (of the canvas for card 0): left, top, right = x + width, bottom = y + height.
    EdgeRect EvalRectParams(QStringView range, QStringView x, QStringView y, QStringView width,
        QStringView height, int32_t card, bool useCardAsIndex);
    // A point the same way; braced x and y texts are expanded first. The Cm form gives
    // centimetres instead of pixels.
    QPoint EvalPointParams(
        QStringView range, QStringView x, QStringView y, int32_t card, bool useCardAsIndex);
    QPointF EvalPointParamsCm(
        QStringView range, QStringView x, QStringView y, int32_t card, bool useCardAsIndex);
    // "WxH" (either case of "x") as two integers, each part expanded for the card first; a text
    // without "x" gives its integer and 0. A part that is no integer gives 0.
    QSize ParseSizeText(QStringView text);
    // FRAMEMAZE cells taken: the grid (cell across + columns x down) over the bounding box of
    // the first list's rectangles, each of rows x columns cells; a cell is true when the centre
    // of a rectangle of the second list falls in it. Centres outside the grid are ignored; an
    // empty first list or a grid of more than RangeExpansionLimit cells gives no cell taken.
    std::vector<bool> FrameOccupancyMatrix(
        const QStringList& boxes, const QStringList& placed, int32_t rows, int32_t columns) const;
    // TRANSFORM differs from the quadrilateral that projects nothing.
    bool HasTransform() const { return TransformQuad != DefaultTransformQuad; }
    void ResetTransform() { TransformQuad = DefaultTransformQuad; }
    // Length x Dpi / 2.54.
    double CmToPixels(double cm) const;

    // ---- Script, files and main-window binding -------------------------------------------
    QString FileName;
    QString WorkFile; // expanded script copy for a THREADS build; empty with one thread
    QString Folder; // relative file names resolve against it
    QString ZipFolder; // where a zipped script was unpacked
    QString OutputFolder; // "/OUTPUT=" of the command line
    // ---- Deck files ----
    // How the script file was written (a save writes it the same way): 0 UTF-8, 1 UTF-8 with a
    // byte-order mark, 2 UTF-16 LE, 3 UTF-16 BE, 4 Windows-1252, as TextEncoding numbers them.
    uint8_t ScriptEncoding = 0;
    // ---- End of deck files ----
    QString InputIniFile; // INPUT values file; empty: the script's own
    QString BuildStatusText;
    QObject* Editor = nullptr; // the tab's script editor, not owned
    QObject* TabSheet = nullptr; // its tab page, not owned
    QStringList WorkLines; // the working (expanded) script lines
    QStringList LineOrigins; // per working line, its script line number as text
    // Setters mirror into the main window. Off while the constructor runs, on after it.
    bool UpdateMainForm = false;
    bool UseTempFolder = false; // settings key "usetemp": HTML and RTF work files go to the temporary folder
    bool LowDpi = false; // settings key "dpi_low"

    // ---- State flags ---------------------------------------------------------------------
    bool Modified = false;
    bool CanSave = false;
    bool Validated = false;
    bool Built = false;
    bool PreviewShown = false;
    bool CanvasShown = false;
    bool LogShown = false;
    bool ValidationErrors = false;

    // ---- Cards and ranges ----------------------------------------------------------------
    int32_t Cards = 0;
    bool CardsFixed = false; // CARDS gave the number
    int32_t LinkedCards = 0;
    int32_t LastLinkedCards = 0;
    bool StoreLoaded = false;
    bool HasSaveLine = false;
    int32_t LastCard = 0; // open ranges expand against it
    int32_t ScriptCards = 0; // highest card before page-filling cards
    int32_t AutoRangeLast = 0;
    QString AutoRangeExpr;
    int32_t RangeStart = 1;
    int32_t RangeEnd = 1;
    int32_t UserRangeStart = 0; // typed by the user; 0: not set
    int32_t UserRangeEnd = 0;
    QString RenderRange;
    bool RenderUsed = false;
    QStringList RenderList; // name|start|end|range
    int32_t RangeOffset = 0;
    uint8_t BaseRange = 1; // 0 not given, 1 ON, 2 OFF
    QString CanvasRange;
    bool CanvasCenterH = false;
    bool CanvasCenterV = false;
    QString CanvasWorkRange;
    bool HasSaveOrMerge = false; // the pre-scan met SAVE or LABELMERGE
    bool AutoCycleBuild = false; // SECTION flag A
    bool CycleBuildRunning = false;

    // ---- Geometry: sizes in cm whatever the unit -----------------------------------------
    double CardWidth = 6.0;
    double CardHeight = 9.0;
    int32_t CardPixelWidth = 709; // at Dpi, without oversampling
    int32_t CardPixelHeight = 1063;
    double CanvasWidth = 6.0;
    double CanvasHeight = 9.0;
    int32_t CanvasPixelWidth = 709;
    int32_t CanvasPixelHeight = 1063;
    double OriginX = 0; // script units
    double OriginY = 0;
    double OriginWidth = 0; // cm; 0: the card's
    double OriginHeight = 0;
    double OriginPercentX = 100;
    double OriginPercentY = 100;
    int32_t Dpi = 300;
    double ZoomX = 100;
    double ZoomY = 100;
    double Oversample = 1.0;
    uint8_t Units = 0; // 0 cm, 1 mm, 2 inch
    int32_t DrawTarget = 0; // 1: the canvas or work bitmap
    bool Correction = true;

    // ---- Page, border and print layout (cm) ----------------------------------------------
    double PageWidth = 21.0;
    double PageHeight = 29.7;
    bool Portrait = true;
    double MarginLeft = -1; // -1: the standard margin of 1 cm
    double MarginRight = -1;
    double MarginTop = -1;
    double MarginBottom = -1;
    double MarginOddX = 0;
    double MarginOddY = 0;
    double MarginEvenX = 0;
    double MarginEvenY = 0;
    double GapX = 0;
    double GapY = 0;
    bool GapLine = false;
    bool GapFill = false;
    uint8_t GapGuideType = 0; // a GuideType code
    QString GapGuideColor = QStringLiteral("#000000");
    QString GapCrossSize;
    bool PageCenterH = false;
    bool PageCenterV = false;
    bool PageMirrorMargins = false; // flag M
    bool PageCenterIgnoreEdges = false; // flag D
    bool PageEdgesOverGuides = false; // flag U
    bool PageNoGuidesEven = false;
    bool PageNoGuidesOdd = false;
    uint8_t PageGuideHalf = 0; // 0 none, 1 top, 2 bottom, 3 left, 4 right
    QString PageColor = QStringLiteral("#FFFFFF"); // or one per page, "|"-separated
    QString NoBorderRange;
    bool PageEdgeSet = false;
    QString PageEdgeColor = QStringLiteral("#FFFFFF");
    double PageEdgeLeft = 0;
    double PageEdgeRight = 0;
    double PageEdgeTop = 0;
    double PageEdgeBottom = 0;
    QString PageBreakRange;
    uint8_t BorderType = 0; // 0 RECTANGLE, 1 ROUNDED, 2 MARK, 3 NONE
    TColor BorderColor = 0x000000;
    QString BorderThickness; // expressions
    QString MarkSize;
    // 0 NONE, 1 SOLID, 2 DOTTED, 3 DASHED, 4 MARK, 5 MARKDOT, 6 MARKDASH, 7 CROSS, 8 CROSSDOT,
    // 9 CROSSDASH, 10 LINE, 11 LINEDOT, 12 LINEDASH
    uint8_t GuideType = 0;
    QString GuideColor = QStringLiteral("#000000");
    double GuideOffsetX = 0;
    double GuideOffsetY = 0;
    double GuideGapX = 0;
    double GuideGapY = 0;
    double GuideThickness = 0;
    int32_t GuideCount = 0;
    QString FoldFront; // "|"-joined over the FOLD lines
    QString FoldBack;
    QString FoldCounts;
    QString FoldFlags;
    bool FoldHorizontal = true;
    bool FoldAdjustGap = false;
    bool PrintDuplex = false;
    bool PrintFold = false;
    bool PrintCompare = false;
    QString CompareScript;

    // ---- Drawing state -------------------------------------------------------------------
    // 0 explicit colour, 1 TOPLEFT, 2 TOPRIGHT, 3 BOTTOMLEFT, 4 BOTTOMRIGHT, 5 CENTER, 6 NULL
    uint8_t ChromaKeyMode = 1;
    std::vector<TColor> ChromaColors { 0xFFFFFF };
    std::vector<int32_t> ChromaLevels { 0 };
    std::vector<TColor> TextKeyColors { 0xFFFFFF };
    std::vector<int32_t> TextKeyLevels { 0 };
    uint8_t EdgeType = 0; // 0 SOLID, 1 DASH, 2 DOT, 3 DASHDOT, 4 DASHDOTDOT, 5 CUSTOM, 6 INSIDE
    uint8_t EdgeTip = 0; // 0 ROUND, 1 SQUARE, 2 FLAT
    uint8_t EdgeJoin = 0; // 0 ROUND, 1 BEVEL, 2 MITER
    QString EdgePattern;
    bool EdgeNull = false;
    uint8_t BrushStyle = 0; // 0 SOLID/CUSTOM, 2 HORIZONTAL ... 7 CROSS
    QImage BrushBitmap; // BRUSH CUSTOM image; null when none
    bool BrushRelative = false;
    bool BrushTransparent = false;
    bool BrushProportional = false;
    uint8_t ImageFilter = 2; // 2 LINEAR
    uint8_t ImageBlend = 0; // 0 SOLID
    QString ImageMask;
    QString ImageColor;
    QString ImageBriConSat;
    EdgeRect TextRect;
    EdgeRect LastDrawnRect;
    bool LastDrawnRectSet = false;
    TTransformQuad TransformQuad = DefaultTransformQuad;
    // The TRANSFORM lines whose corners no projection reaches, reported once per build.
    QSet<int32_t> UnmappedTransformLines;
    std::vector<QPoint> PolyPoints;
    bool BezierFirst = true;
    int32_t BezierX = 0;
    int32_t BezierY = 0;
    int32_t BezierHandleX = 0;
    int32_t BezierHandleY = 0;
    std::array<int32_t, 8> LastBezier {}; // start, two handles, end
    bool HasHtmlText = false;
    // POLYGON's and STAR's schema letters, EdgeStyleCount entries (u_EdgeStyles.h).
    std::vector<TEdgeStyle> EdgeStyles;

    // ---- Font state ----------------------------------------------------------------------
    QString FontColor = QStringLiteral("#000000");
    QString FontBackColor = QStringLiteral("#FFFFFF");
    int32_t FontOutlineX = 0;
    int32_t FontOutlineY = 0;
    int32_t FontStepX = 3;
    int32_t FontStepY = 3;
    double FontCharSpace = 0.0; // pixels between characters of circular text
    uint8_t FontArc = 0; // 0 circle, 1 three quarters, 2 half, 3 quarter
    bool FontCircleJustify = true;
    bool FontTransparent = false;
    bool FontTransparentText = false;
    bool FontNoClip = false;
    bool FontNoClipArea = false;
    bool FontVertical = false;
    bool FontCircular = false;
    bool FontCircularReversed = false;
    bool FontOnBezier = false;
    bool FontFit = false;
    bool FontDiagonalDown = false;
    bool FontDiagonalUp = false;
    bool FontGradientOnText = false;
    bool FontShrink = false;
    bool FontStretch = false;
    bool FontFlagL = false;

    // ---- Bitmap fonts (FONT, FONTRANGE, TEXTFONT; u_TDeck_Build.cpp) ----------------------
    // The font of each work bitmap, by DrawTarget: kept from card to card, made anew with the
    // bitmaps at a build's start (SetupWorkBitmaps).
    std::array<BitmapFont, 4> WorkFonts {};
    // The font of the DrawTarget bitmap; the card's for a target out of range.
    BitmapFont& DrawFont();

    // ---- Layer state ---------------------------------------------------------------------
    int32_t LayerOffsetX = 0; // pixels
    int32_t LayerOffsetY = 0;
    double LayerAngle = 0.0;
    QString LayerName;
    double LayerWidth = 100.0; // percent
    double LayerHeight = 100.0;
    TAlphaSpec LayerAlpha;
    bool Drawn = false;
    int32_t LayerTarget = 2; // 2 card layer, 3 canvas layer
    std::map<QString, TObjLayer, NameLessNoCase> Layers;

    // ---- GRADIENTS and COLORS ------------------------------------------------------------
    QString GradientMap;
    double GradientCompression = 1.0;
    double GradientRotation = 0.0;
    uint8_t GradientMode = 0; // 0 N, 1 F, 2 M, 3 A, 4 P
    QPoint GradientPoint; // pixels
    double GradientFactor = 1.0;
    double GradientTwist = 0.0;
    double GradientScatter = 0.0;
    double GradientPointX = 0.5; // fractions of the width and height
    double GradientPointY = 0.5;
    // Axes added by GRADIENTS, each under its colour text (a run of colours), in the order added.
    std::vector<std::pair<QString, TObjBand>> GradientBands;
    QString LastColor = QStringLiteral("#000000");
    QString ColorVarZ = QStringLiteral("#000000");
    QString ColorVarY = QStringLiteral("#000000");
    QString ColorVarX = QStringLiteral("#000000");
    QString ColorVarW = QStringLiteral("#000000");
    QString ColorVarV = QStringLiteral("#000000");

    // ---- HTML and RTF --------------------------------------------------------------------
    double HtmlBackFactor = 1.0;
    double HtmlFontFactor = 1.0;
    double HtmlSpaceFactor = 1.0;
    double HtmlFontStep = 1.0;
    int32_t HtmlAdjustMulti = 1;
    int32_t HtmlWidthMin = 0;
    QString HtmlLanguage;
    double HtmlFixedSize = 0.0; // 0: not yet known
    int32_t MinHtmlFontSize = 2147483647;
    QString HtmlExprStart = QStringLiteral("{");
    QString HtmlExprEnd = QStringLiteral("}");
    QString RtfExprStart = QStringLiteral("{{");
    QString RtfExprEnd = QStringLiteral("}}");
    QString HtmlMarginUnitH = QStringLiteral("%");
    QString HtmlMarginUnitV = QStringLiteral("%");
    TListHImage HtmlImages;
    // HTMLFONT tags, emptied when the drawing state is reset (u_HtmlFonts.h); never null.
    std::unique_ptr<THtmlFontTable> HtmlFonts;

    // ---- Output --------------------------------------------------------------------------
    QString GifFile;
    int32_t GifDelay = 1000;
    bool GifOnePalette = false;
    bool GifPacked = false;
    bool GifTransparent = false;
    QString GifTransColor = QStringLiteral("#FFFFFF");
    bool Cmyk = false;
    QString CmykProfile;
    uint8_t JpegColorSpace = 0; // 0 AUTO, 1 GRAY, 2 RGB, 3 CMYK, 4 YCBCR, 5 YCBCRK, 6 YCCK
    int32_t JpegQuality = 80;
    bool PngCompressionSet = false;
    int32_t PngCompression = 7;
    uint8_t PngFilter = 1; // 0 NONE, 1 SUB, 2 UP, 3 AVERAGE, 4 PAETH
    uint8_t CardDepth = Depth24Bit;
    uint8_t CanvasDepth = Depth24Bit;
    int32_t Threads = 1;
    bool StoreCards = true;
    bool OpenTable = false;
    bool AutoLimit = false;
    bool AutoTextLimit = false;
    bool AutoHtmlTextLimit = false;
    QString FieldFontName = QStringLiteral("Arial");
    int32_t FieldFontSize = 10;
    TColor FieldFontColor = 0x000000;
    TColor FieldBackColor = 0xFFFFFF;
    int32_t FrameRecursion = 2;
    bool LabelMerge = false;
    QStringList TempFiles; // deleted after the build
    // Decoded image files, used by IMAGE with the option cache_img (u_TDeck_ImageCache.cpp).
    // Held apart, as are the build's other caches below, so that the deck does not bring their
    // headers to every unit; none is ever null.
    std::unique_ptr<TImageCache> ImageCache;
    // The file (any name; its full path is the key) as a 24-bit picture (Format_RGB32), decoded
    // on a miss by DecodeImage24 with the two JPEG settings; a hit shares the cached pixels and
    // opens no file. A failed decoding is returned and not cached.
    ImageFileData GetCachedBitmap(const QString& fileName, bool alternateJpeg, uint8_t jpegColorSpace);
    // The same for a PNG as a 32-bit picture with the reader's two flags, which a hit reports too.
    PngBitmap32 GetCachedBitmap32(const QString& fileName);
    // A picture of the file as a drawing prepared it (variant says how), kept whatever cache_img
    // says: a file drawn alike on many cards is decoded and resampled once for as long as it does
    // not change. Null when none is kept; KeepPreparedPicture keeps one under the image cache's
    // bound, dropping the least recently used entries.
    QImage PreparedPicture(const QString& fileName, const QString& variant);
    void KeepPreparedPicture(const QString& fileName, const QString& variant, const QImage& picture);
    // Drops the cached pictures whose file changed since or is gone.
    void PruneImageCache();
    // Prunes, then the cache's TCacheImg::ByteSize sum as whole MiB with thousands separators
    // and " MBytes".
    QString ImageCacheSizeText();
    void ClearImageCache();
    // The PNG files the vector editor made from SVG files in this build.
    std::unique_ptr<TSvgConversions> SvgConversions;
    // MOSAIC's folders packed in this build, by folder, mask, subfolders, resolution, page size
    // and mirroring: every card of a mosaic shares one scan.
    std::unique_ptr<std::map<QString, PackedFolder>> MosaicPackings;

    // ---- Linked data ---------------------------------------------------------------------
    QChar LinkSeparator = u',';
    QString LinkNewLine = QStringLiteral("\\13\\");
    QString LinkTab;
    QString LinkTrue = QStringLiteral("True");
    QString LinkFalse = QStringLiteral("False");
    QStringList LinkMultiFields;
    bool LinkMultiOff = true;
    bool LinkRandom = false;
    bool LinkAdo = false;
    QString LinkEncode = QStringLiteral("\",;[]{}");
    QString LinkEncodeCsv;
    QStringList LinkCopies; // per card "-1" or the number of an identical card
    bool LinkUni = true;
    bool LinkFont = false;
    bool LinkAuto = false;
    bool LinkTrim = true;
    bool LinkMulCopy = true;
    bool LinkFill = false; // LINKFILL
    uint8_t LinkCsvEncoding = 0; // 0 ANSI, 1 UTF7, 2 UTF8, 3 UTF16, 4 UTF16BE

    // ---- LINK options read by the linked-data readers --------------------------------------
    // LINKFILL's column count; 0 when none is given.
    int32_t LinkFillColumns = 0;
    // LINKSTYLES: the texts written for bold, italic, underline, strike-out, superscript and
    // subscript runs of linked cells, each as an opening and a closing text.
    std::array<QString, 12> LinkStyleTags { QStringLiteral("<b>"), QStringLiteral("</b>"),
        QStringLiteral("<i>"), QStringLiteral("</i>"), QStringLiteral("<u>"), QStringLiteral("</u>"),
        QStringLiteral("<s>"), QStringLiteral("</s>"), QStringLiteral("<sup>"), QStringLiteral("</sup>"),
        QStringLiteral("<sub>"), QStringLiteral("</sub>") };

    // ---- Embedded files ----------------------------------------------------------------------
    // IMAGEENC blocks of the last validation: the file name as the script writes it (path
    // normalised, letter case ignored) and the file in the private temporary folder that holds
    // the decoded bytes. Image lookups are to try it before the disk: an embedded image is never
    // written over a file of the user's.
    LabelList EmbeddedFiles;

    // ---- Registries -----------------------------------------------------------------------
    LabelList Labels; // "[NAME]" and value, the command line's first
    QStringList LinkFields; // names of labels not found, without brackets
    QStringList MissingFonts;
    QStringList MissingLabels; // labels used but never defined, as written, without brackets
    LabelList FontChanges; // FONTCHANGE: old font name and new font name
    QStringList MacroNames; // upper-cased, in order of definition
    // Per macro, the index in MacroLines of its header and of its last body line.
    std::vector<std::pair<int32_t, int32_t>> MacroRanges;
    QStringList MacroLines; // per macro its header (the MACRO parameters), then its body lines
    QStringList MacroOrigins; // parallel to MacroLines
    // TAG values under the card number padded with "0" to 8 characters and the upper-cased tag.
    std::map<QString, TObjFloat, NameLessNoCase> TagValues;
    QStringList TagNames; // upper-cased, sorted without regard to case, each once
    std::vector<std::pair<QString, TObjStringDuo>> TagSchemas; // tag list, (schema, schema name)
    std::vector<std::pair<QString, TObjIntFloat>> TagFilters; // tag, (card position, value)
    QStringList StoreSaveFiles; // the card store is written to each after a build
    QHash<QString, QString> ImageCreateCache; // lower-cased key to image file
    // LINKCOLOR entries "LABEL,FIELD" of kind 0 font colour, 1 background, 2 font name, 3 size.
    std::array<QStringList, 4> LinkColors;
    QStringList LinkMulDisFields;
    QStringList LinkExecFields;
    QStringList LinkFilters;

    // ---- Conditional blocks and loops ----------------------------------------------------
    QString IfState; // one character per open IF level, innermost last
    QString SelectState; // one character per open SELECT level
    QStringList SelectValues; // the value of each open SELECT level
    QStringList LoopList; // open FOR loops, innermost last: letter|end|step|line
    int32_t LoopSteps = 0;
    QStringList IfLog; // one line per comparison of a condition since the validation began
    // COUNTER's trace, one line per setting: "card) counter ==> value".
    QStringList CounterLog;
    void AddCounterLog(int32_t card, const QString& counter, const QString& value);
    // COLORS' trace, one five-line item per card run: "card) #ZZZZZZ = #RRGGBB" for Z, Y, X, W and V.
    QStringList ColorsLog;
    void AddColorsLog(int32_t card);
    QStringList LabelRangeLog; // one line per LABELRANGE expansion since the validation began
    // Appends text to LabelRangeLog without its group markers.
    void AddLabelRangeLog(QStringView text);

    // ---- TRACK links ----------------------------------------------------------------------
    std::vector<TTrack> Tracks; // the line ends of the last section
    // The last link on the left (A) and the right (B) side of the track: start, two control
    // points (0 for a straight link), end. Empty while its start and first control point are 0.
    std::array<QPoint, 4> TrackEdgeA {};
    std::array<QPoint, 4> TrackEdgeB {};

    // ---- Counters and owned objects ------------------------------------------------------
    TarCounters Counters;
    // The card store, then the windows bound to it: declared in this order so that the
    // windows go first.
    std::unique_ptr<TDMData> Store;
    std::unique_ptr<DeckWindows> Windows; // null without a window layer
    // The frame store, for the deck's whole life.
    std::unique_ptr<TListFrame> Frames;

    // ---- Page report ----------------------------------------------------------------------
    // The deck's page layout and page output, made by the output layer on first use
    // (PageReportOf).
    std::unique_ptr<DeckAttachment> PageReport;
    // RANGESUB start values by upper-cased range text.
    QHash<QString, int64_t> RangeSubStarts;
    // DISPLAY sheets under their image file names, in script order; emptied at each validation.
    std::vector<std::pair<QString, std::unique_ptr<TDisplayData>>> DisplayItems;

    // Discards the space snapped sections took from frames (at each validation and build).
    void ClearFrameSnaps();

    // ---- Drawn objects, FLAGS overrides and gradient stops (u_TDeck_Drawing.cpp) -----------

    // The pixel bounds of the object just drawn: stored and marked set, the line marked as having
    // drawn (LineDrawn), appended to DrawnRects; with LIMIT on, the counters' PL PT PR PB follow.
    void SetLastDrawnRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // PL, PT, PR, PB from LastDrawnRect, as lengths in thousandths of the script unit.
    void UpdateLimitCounters();
    void ClearDrawnRects()
    {
        DrawnRects.clear();
        ContourSegments.clear();
    }
    std::vector<EdgeRect> DrawnRects; // every object drawn on the card, in drawing order

    // ---- The outline of the drawn objects (u_TDeck_Contour.cpp) ----------------------------
    // The outline's segments: horizontal when y1 = y2 (x1 <= x2), else vertical (x1 = x2,
    // y1 <= y2); no two equal.
    std::vector<QLine> ContourSegments;
    // Appends the segment unless an equal one is present.
    void AddContourSegment(const QLine& segment);
    // The existing segments cut by the rectangle (the parts inside it removed; a segment passing
    // through it split in two), then its four sides added: top, right, bottom, left. The sides
    // are not cut by earlier rectangles.
    void MergeRectIntoContour(const EdgeRect& rect);
    // The segments made again from every drawn rectangle, in drawing order, each grown by offset
    // pixels on every side (a negative offset shrinks it).
    void BuildContourSegments(int32_t offset);
    // One frame line "<objN>=left%,top%,width%,height%" per drawn rectangle (N from 1), in
    // percent of the card's pixel size with one decimal, lines joined by line breaks.
    QString ObjectFramesText() const;
    bool LineDrawn = false; // the line at hand drew an object

    // FLAGS: the flags text of a directive (upper-cased name) for the card, replacing an earlier
    // one.
    void SetDirectiveFlags(const QString& directive, const QString& flags);
    // The line's flags changed by the directive's FLAGS text, read character by character: "-"
    // removes every occurrence of the character after it, any other character is appended. The
    // flags unchanged when the directive has no FLAGS text.
    QString ApplyFlags(const QString& flags, const QString& directive) const;
    void ClearDirectiveFlags() { DirectiveFlags.clear(); }
    QHash<QString, QString> DirectiveFlags;

    // A GRADIENTS colour stop appended to GradientBands.
    void AddGradientBand(
        const QString& colors, QPoint centre, double compression, double rotation, double position);
    void ClearGradients() { GradientBands.clear(); }

    // ---- Colour replacement (u_TDeck_ReplaceColors.cpp) -----------------------------------

    // COLORCHANGE's replacement in columns left .. right - 1 and rows top .. bottom - 1 of a card
    // bitmap (Format_RGB32 or Format_ARGB32; others are left alone), clipped to it. Each pixel's
    // nearest source colour (RGB or HSL distance, the earlier source on a tie) must lie within
    // level in every channel; a pixel outside the rounded corners of radius is kept. The target
    // is the destination paired with the source (destination i modulo their count), moved back
    // toward the source by the alpha of maskFile (a PNG whose colour type carries alpha) scaled
    // over the rectangle. Mode 0 writes the target, 1 keeps the pixel's RGB offset from the
    // source, 2 its HSL offset. The colours are parsed with ParseColor, sources first. Returns
    // "Invalid mask file <name>" when the mask cannot be read as PNG (replaced without it),
    // else empty.
    QString ReplaceColors(QImage& bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level,
        int32_t radius, bool useRgb, const QStringList& sources, const QStringList& destinations, uint8_t mode,
        const QString& maskFile);

    // ---- Records of a validation (u_TDeck_Validation.cpp) ---------------------------------

    // VISUAL ... ENDVISUAL blocks and the files the script uses (u_TDeck_Validation.h).
    struct VisualBlock;
    struct UsedFile;
    std::vector<VisualBlock> VisualBlocks; // always ends with one empty block
    QStringList WarningLines; // the text of every line a warning was given for
    // The script lines validation reported (errors and warnings), each by its ErrorLineKey.
    QSet<QString> ErrorLines;
    QStringList TodoLines; // the text after "TODO" of the script's TODO comments
    std::vector<UsedFile> UsedFiles;

    // Empties the five records above and adds the empty visual block.
    void ResetValidationRecords();
    // The key a line is found by in ErrorLines: leading blanks dropped, upper-cased.
    static QString ErrorLineKey(QStringView line);
    // Records a reported script line; a repeat (same key) changes nothing.
    void AddErrorLine(QStringView line);
    bool IsErrorLine(QStringView line) const { return ErrorLines.contains(ErrorLineKey(line)); }
    void AddVisualBlock();
    // Each ignores a block index out of range.
    void SetVisualBlockStart(int32_t block, int32_t line);
    void SetVisualBlockEnd(int32_t block, int32_t line);
    void SetVisualBlockText(int32_t block, const QString& text);
    // ---- VISUAL blocks in the script editor (u_TDeck_VisualBlocks.cpp) ----------------------
    // The editor is the main window's current one. Reads give -1 or an empty text for a block
    // index out of range.
    void ClearVisualBlocks();
    int32_t VisualBlockCount() const;
    int32_t VisualBlockStart(int32_t block) const;
    int32_t VisualBlockEnd(int32_t block) const;
    QString GetVisualBlockText(int32_t block) const;
    // The editor lines strictly between the block's VISUAL and ENDVISUAL lines, joined with
    // "\n"; empty when either line is not set.
    QString GetVisualBlockLines(int32_t block) const;
    // While UpdateMainForm is on, writes "VISUAL=" and the block's parameter text, the lines and
    // "ENDVISUAL", one per line, into the editor as one step to undo: in place of the block's
    // lines (with the line break after ENDVISUAL), or at the end of the script for a block
    // without lines. Refuses, with a message naming the block's lines and the editor left as it
    // is, when those lines no longer read VISUAL and ENDVISUAL (the script changed since its
    // validation). False when refused or nothing was written (block out of range,
    // UpdateMainForm off).
    bool WriteVisualBlock(int32_t block, const QStringList& lines);
    // The block the visual editor opens for the 1-based caret line: the last block holding the
    // caret, else the nearest one, else the last block. Blocks without lines are passed over.
    int32_t FindVisualBlockAtCaret(int32_t caretLine) const;
    // Whether an editor line before the first located block (before the end of the script when
    // none is located) is a setting the visual editor needs built first: BASERANGE, INCLUDE,
    // ICON, HTMLBORDER, HTMLFONT, HTMLIMAGE, HTMLKEY, HTMLMARGINS or ORIGIN.
    bool HasPreVisualSettings() const;
    void AddTodoLine(const QString& text) { TodoLines.append(text); }
    // Recorded unless the file (letter case ignored) is recorded already.
    void AddUsedFile(const QString& file, const QString& directive, int32_t line);
    // One line per used file, with its full path (a relative name against the current folder),
    // then " (DIRECTIVE - Line n)" when a directive named it.
    QString GetUsedFilesLog() const;
    // One line per HTMLKEY key, made afresh: the key, the cards it was recorded on as a compact
    // range in double quotes, and its count in parentheses.
    QString GetHtmlKeyLog() const;

    // ---- Sizes of the deck's images (u_TDeck_Reports.cpp) ---------------------------------
    // Four bytes for each of the card's pixels at Dpi, the pixel count rounded.
    int64_t CardImageBytes() const;
    int64_t DeckImageBytes() const; // CardImageBytes for every card
    // "Deck size: " and the deck's bytes in whole MiB with thousands separators, " MBytes".
    QString DeckSizeText() const;
    // Bytes in whole MiB with thousands separators, as the size lines write them.
    static QString MiBText(double bytes);
    // "cm", "mm" or "inch" for Units 0, 1, 2; "unknown" otherwise.
    QString UnitName() const;
    // With the option SaveIntermediate on and a script file name, writes WorkLines beside the
    // script as the step in three digits, "_" and the script's file name ("003_deck.txt").
    void SaveIntermediateLines(int32_t step) const;
    // With one THREADS part WorkFile is cleared; otherwise WorkLines are written to a file of
    // the script's name in the temporary folder, which WorkFile then names (empty on failure).
    void SaveWorkFile();

    // ---- Records of linked data (u_TDeck_Links.cpp) ----------------------------------------
    // The files linked data were read from, with their modification times when read, for the
    // LINKAUTO timer (u_TDeck_Links.h).
    struct LinkedFile;
    std::vector<LinkedFile> LinkedFiles;
    // Adds the file with its current modification time, or updates the time of a file listed.
    void AddLinkedFile(const QString& file);
    void ClearLinkedFiles();
    // ---- LINKAUTO (main window) ----
    // Whether some linked file was modified after the time recorded when it was read; a file
    // that is gone counts as unchanged.
    bool LinkedFilesChanged() const;
    // ---- End of LINKAUTO ----
    // ---- Linked-file backups (u_TDeck_Backups.cpp) ----
    // An open grid editor of linked data as the deck sees it (u_TDeck_Links.h).
    class LinkFileEditor;
    // The open grid editors of CSV links and of spreadsheet links; not owned.
    std::vector<const LinkFileEditor*> CsvLinkEditors;
    std::vector<const LinkFileEditor*> SheetLinkEditors;
    // Linked files backed up since the last save, and their copies, parallel.
    QStringList BackupSources;
    QStringList BackupCopies;
    // Copies the file to TempFolder() under its name, a hash of its full path and ".bak", so
    // that files of one name in different folders keep apart; the pair is remembered only when
    // the copy worked, which the result tells.
    bool BackupLinkedFile(const QString& file);
    // Backs up each file open in a CSV editor (and, with LinkAdo, in a spreadsheet editor)
    // that has no backup yet; the files that could not be backed up.
    QStringList BackupEditedFiles();
    // Deletes every copy that exists and forgets all pairs.
    void DiscardBackups();
    // Puts each existing copy back over its linked file (replaced atomically) where an open grid
    // editor wrote that file (LinkFileEditor::WrittenFileDigest); over a later change by
    // another program only when the user agrees. Then discards the backups. A copy that cannot
    // be put back leaves its linked file as it is.
    void RestoreBackups();
    // ---- End of linked-file backups ----
    // The label lines that linked data gave, one text per distinct result, with the time
    // ("hh:mm:ss") each was first made; kept for the whole life of the deck. Add versions only
    // through AddLinkVersion, which keeps the hashes beside them.
    QStringList LinkVersions;
    QStringList LinkVersionCaptions;
    // Appends the text unless it is a version already, and the main window's version list
    // follows (when the deck mirrors into it); a known text is ticked there when select is on.
    // The index of its version.
    int32_t AddLinkVersion(const QString& text, bool select);
    // The index of the version equal to text; -1 when none.
    int32_t FindLinkVersion(const QString& text) const;
    // The text of version index; empty out of range.
    QString GetLinkVersion(int32_t index) const { return LinkVersions.value(index); }
    // Parallel to LinkVersions: whole texts are compared only when their hashes agree.
    std::vector<size_t> LinkVersionHashes;

    // ---- Frame helpers (u_TDeck_Frames.cpp) ----------------------------------------------
    // References are resolved against Frames with the deck's labels and counters. Nothing here
    // reports: an empty selection gives an empty text or list, 0, or FrameRefItem's placeholder.

    // Empties the frame store, the multi-frame register and the frame strings; the marker pad
    // starts again at 2 (the labels pass does this once, before its first step).
    void ClearFrames();
    // The coordinate text that replaces a reference in a working line; empty when it selects
    // nothing. One frame: its coordinate text. Several: a marker (the first frame's text, with
    // its width and height made " 000 " when FrameRefExpr is set, commas padded) that the build
    // finds again, and one register entry per further frame (per frame, the first included,
    // with FrameRefExpr). Frames marked with "!" are used up.
    QString ExpandFrameRef(const QString& reference);
    // The text with each "," widened by FrameMarkerPad blanks on both sides; the pad then grows
    // by one, so that every marker of a validation differs.
    QString PadMarkerCommas(const QString& text);
    // The coordinate texts of the selected frames, without names; the store is left as it is.
    QStringList FrameRefList(const QString& reference);
    int32_t FrameRefCount(const QString& reference);
    // The coordinate text of the n-th (1-based) selected frame; with wrap, n beyond the count
    // starts again at the first. Out of range: a placeholder off the card of the reference's
    // shape, "-10,-10" (point anchors), six times -10 (triangles) or four times -10.
    QString FrameRefItem(int32_t n, const QString& reference, bool wrap);
    // The frame string of a frame name (letter case ignored); empty when none.
    void SetFrameString(const QString& name, const QString& text);
    QString GetFrameString(const QString& name) const;
    // TAGFRAME with a tag: the i-th frame the pattern (angle brackets stripped) selects gets
    // element i modulo the element count of the sequence as its frame string.
    void TagFrames(const QString& pattern, const QString& sequence);
    // TAGFRAME without a tag: the frame strings of the selected frames joined by "|", one
    // element per frame, empty ones included.
    QString FrameStringsText(const QString& pattern);
    // VORONOI's seeds, one per selected frame of four coordinates: the frame's centre in
    // pixels; from its frame string "colours%weight" the colour (the first 7 characters), the
    // seed's own gradient (a string of several 7-character colours) and the weight (the percent
    // after "%", 1 when it is not a whole number); a frame without a string, or with nothing
    // before its "%", gets a random colour.
    std::vector<TVoroSeed> FrameVoronoiSeeds(const QString& reference, bool canvas);
    // BACKGROUND's sampling rectangles, for each selected frame of four coordinates: its pixel
    // rectangle (right and bottom edges included), unless its frame string starts with "!",
    // circular with "@", weight "$n" percent (2 by default); then one generated rectangle per
    // colour group "#RRGGBB%distance$weight@" of the string, the frame grown by distance percent
    // on each side, in the group's colour; frames in selection order.
    std::vector<TObjRect> FrameBackgroundRects(const QString& reference, bool canvas);
    // The name of the last frame whose coordinate text occurs in the text with its blanks
    // removed; empty when none.
    QString FrameNameInText(const QString& text) const;
    // The name of the first frame whose four texts equal the four items of the text exactly;
    // empty for any other item count or no such frame.
    QString FrameNameByCoords(const QString& coordText) const;
    // Every frame of the (upper-cased) name deleted, or given the upper-cased new name.
    void DeleteFrames(const QString& name);
    void RenameFrames(const QString& name, const QString& newName);
    int32_t CountMatchingFrames(const QString& pattern);
    // The tag of the first frame of the name; empty when none.
    QString FrameTag(const QString& name) const;
    // A new frame when the name is new. Otherwise with add, one more frame of that name unless
    // the first one already has exactly these texts and tag; without add, the first one takes
    // the texts and tag.
    void AddFrame(const QString& name, const QString& posX, const QString& posY, const QString& width,
        const QString& height, bool add, const QString& tag);
    QStringList FrameNameList() const;
    QStringList FrameCoordList() const;

    // Frame strings by frame name: BACKGROUND, VORONOI and TAGFRAME read them.
    LabelList FrameStrings;
    // The reference being expanded when it holds a brace expression (set by the label pass).
    QString FrameRefExpr;
    int32_t FrameMarkerPad = 2;
    // The multi-frame register, one entry per line of each list: the marker, the frame's
    // coordinate text, the upper-cased FrameRefExpr, the upper-cased frame name, and the
    // reference's first item whole (coordinate text, FrameNameSeparator, name).
    QStringList MultiMarkers;
    QStringList MultiCoords;
    QStringList MultiExprs;
    QStringList MultiNames;
    QStringList MultiFirsts;
    // The entry of each marker, coordinate text and name, so that none is registered twice.
    QHash<QString, qsizetype> MultiKeys;

    // ---- Output requests and file tests of the directive check (u_TDeck_Outputs.cpp) ------
    // What SAVEPDF, SAVEPAGES and MERGEPDF ask to be written after a successful build, in
    // script order: PDF files of the deck's pages, images of each page and PDF files merged
    // from others (u_TDeck_Outputs.h).
    struct TPDFData;
    struct PageImageOutput;
    struct PdfMerge;
    std::vector<TPDFData> PdfOutputs;
    std::vector<PageImageOutput> PageImageOutputs;
    std::vector<PdfMerge> PdfMerges;
    // MODULEPDF and PDFMODULE fields in the order they came, repeats kept (u_PageDecorations.h).
    std::vector<TModulePDF> PdfFormFields;
    // HEADER, FOOTER, PAGETEXT, PAGESHAPE and PAGEIMAGE as the check last met them; never null.
    std::unique_ptr<PageDecorations> Decorations;

    void AddPdfOutput(const TPDFData& output);
    void AddPageImageOutput(const PageImageOutput& output);
    // Appended unless an entry with the same four texts is there.
    void AddPdfMerge(const PdfMerge& merge);
    void AddPdfFormField(const TModulePDF& field);
    // Empties the lists above, the page decorations and the card store's filter range (PRINT),
    // which every validation starts without.
    void ClearOutputRequests();

    // The file as named, else a relative name under ZipFolder, else under Folder (letter case
    // ignored where the exact name is missing); empty when none exists.
    QString FindDeckFile(const QString& name) const;

    // Whether every image file of the "|" sequence is there. Elements are decoded, trimmed and
    // unquoted; empty ones, braced ones, web addresses and names without a file part pass. A
    // file is looked for as written, then in ZipFolder, then in Folder. Each missing one logs
    // "Missing image file <name>" with the line's origin; all elements are visited. A text
    // holding the sequence-group markers (codes 1 and 2) passes whole.
    // With the option use_placeholders on, a missing file inside the script's folder tree gets a
    // placeholder image (MakePlaceholderImage) instead and passes.
    bool CheckImageFiles(QStringView text, int32_t line, TLog& log);

    // ---- Placeholder images (u_TDeck_Placeholders.cpp) --------------------------------------
    struct MissingImage; // u_TDeck_Build.h
    // The placeholders made since the last build ended.
    std::vector<MissingImage> MissingImages;
    // A placeholder for the missing image name, in the colours of the next pair: only inside
    // the script's folder tree (never elsewhere, never over a file), its folders made as
    // needed. Logs "Create placeholder image for file <name>" and records it; false when none
    // was made.
    bool MakePlaceholderImage(const QString& name, int32_t line, TLog& log);
    // Deletes every placeholder still as it was made (one the user replaced stays) and empties
    // the list.
    void DeletePlaceholderImages();
    // Forgets the placeholder made at file (a full name, as MissingImages holds it), so that the
    // file stays when the build ends; nothing when none was made there.
    void DeleteMissingImage(const QString& file);
    // A 300 x 300 picture in fillColor, covered (when a GUI application runs) with the caption
    // without its extension repeated in textColor; an empty caption leaves it plain. Written by
    // the file's extension (".png", ".bmp", ".jpg", ".jpeg") after its folders are made; false
    // for any other extension, a folder that cannot be made or a failed write.
    static bool CreatePlaceholderImage(const QString& fileName, const QString& caption, QRgb textColor, QRgb fillColor);

    // The DISPLAY area of a card: x, y, width and height texts in card coordinates to a
    // rectangle of card pixels (right and bottom at x + width and y + height), and the width and
    // height in cm.
    QRect DisplayAreaPixels(QStringView x, QStringView y, QStringView width, QStringView height);
    QSizeF DisplayAreaCm(QStringView width, QStringView height);

    // ---- Build: work bitmaps, per-card state and highlights (u_TDeck_Build.cpp) -----------

    // The bitmaps a build draws into, by DrawTarget: 0 the card, 1 the canvas, 2 the card's
    // layer, 3 the canvas's layer. They live with the deck, so that a headless build draws as a
    // windowed one does; the preview only shows them. Between builds 0 keeps the last card.
    std::array<QImage, 4> WorkBitmaps;
    // Work bitmaps above this many pixels are not made: four of them must fit in memory.
    static constexpr int64_t WorkBitmapPixelLimit = 150'000'000;
    // The card and canvas made anew, white, at their oversampled pixel sizes (a size of 0, or
    // one above WorkBitmapPixelLimit, gives a null bitmap); the layers emptied.
    void SetupWorkBitmaps();
    // The bitmap of DrawTarget, a layer made white when first drawn on; the card's out of range.
    QImage& DrawBitmap();
    // Everything a card of a build starts from: ResetCardStartSettings, and besides it the
    // chroma-key mode TOPLEFT, every FONT setting, the COLOR texts, AUTORANGE, the frames'
    // snapped sections, the ORIGIN reference size, IMAGEFILTER (LINEAR, SOLID, no mask), the
    // plain-counter flag from the main window, CORRECTION on, the added GRADIENTS axes,
    // TRANSFORM, the POLY points, the FLAGS texts, the drawn rectangles and icon rectangles and
    // the line highlights.
    void ResetCardBuildState();
    // False when the card's LINKMULTI entry exists and is not "-1": the card is a copy of another.
    bool IsBuiltFromScript(int32_t card) const;
    // The line with each frame-name character replaced by the frame name of the first
    // multi-frame entry whose marker the line holds; unchanged when none does.
    QString ResolveFrameNameChar(const QString& line) const;
    // IF, ELSE, ELSEIF, ENDIF, SELECT, CASE, CASEELSE and ENDSELECT (name upper-cased) move the
    // conditional state, conditions evaluated on a copy of counters; false for any other name.
    bool ApplyBlockWord(const QString& name, const QString& params, const TarCounters& counters);

    // The highlighted lines of the current card (u_TDeck_Build.h), and for each line key the
    // index of its last highlight, so that an editor repaint finds a line's colours at once.
    struct LineHighlight;
    std::vector<LineHighlight> Highlights;
    QHash<QString, int32_t> HighlightIndex;
    // Appends a highlight; a later one of the same key takes its place in the index.
    void AddHighlight(LineHighlight highlight);
    // The last highlight whose Text is key; nullptr for none.
    const LineHighlight* HighlightOfKey(const QString& key) const;
    // The log lines of the files the last build was asked to write after its cards and could
    // not: a batch run must not end as if they were there.
    QStringList UnsavedOutputs;
    // The main window's highlight action: the line text (upper-cased without blanks) whose
    // drawn area is tinted toward HighlightColor; empty for none.
    QString HighlightText;
    TColor HighlightColor = 0x00FFFF;
    // The editor colours of the line of HighlightText: white on red.
    TColor CurrentHighlightColor = 0xFFFFFF;
    TColor CurrentHighlightBackColor = 0x0000FF;
    // Raised by every change of the highlights, the current highlight and ErrorLines: an editor
    // showing this deck restyles its lines when the number moved since its last paint.
    uint64_t LineColoursVersion = 0;
    // Stores HighlightText: key empty for none.
    void SetHighlightText(const QString& key);

    // ---- Files SAVE leaves for the end of a build (u_TDeck_SaveFiles.cpp) -------------------
    // Written images with the zip archives they are to be added to (u_TDeck_Build.h).
    struct ZipEntry;
    std::vector<ZipEntry> ZipEntries;
    void AddZipEntry(const QString& file, const QString& zipName);
    // Emptied when a build starts.
    void ClearZipEntries();
    // Adds every listed file that still exists to its archive, in list order: a zip name without
    // a "/" lies in Folder; the entry is the file's bare name, replacing an entry of that
    // name. Each archive is written once, to a temporary file renamed into place (AddFilesToZip).
    // Every failure is logged naming the file or archive; false when any occurred.
    bool ZipSavedFiles(TLog& log) const;
    // With all, deletes every listed file that exists and empties TempFiles (after a build);
    // without, deletes only the listed ".html" work files that exist and keeps the list (after
    // each card).
    void DeleteTempFiles(bool all);
    // The drawing state every build starts from: no files to zip, no SVG conversions or mosaic
    // packings, no reported TRANSFORM lines, CHROMAKEY TOPLEFT with one white level-0 key colour
    // for shapes and for text, EDGE SOLID with ROUND tip and join, no pattern, not NULL, BRUSH
    // SOLID, no CUSTOM brush picture (its R, T and P flags cleared) and no HTMLFONT tags.
    void ResetDrawState();
    // EDGE and BRUSH as a build starts them (part of ResetDrawState).
    void ResetPenAndBrush();
    // FONT's state as a build starts it: the drawing bitmap's font the default one, and the
    // text settings FONT sets (colours, outline, steps, spacing, the flag letters) their first
    // values.
    void ResetFontState();
    // ---- End of SAVE's files ---------------------------------------------------------------

private:
    struct ValuesOnly { };
    // Initialisers only: no store, windows, settings or options.
    explicit TDeck(ValuesOnly);
    // A deck holding every initialiser's value, which the resets copy from.
    static const TDeck& NewValues();

    void ShowView(DeckView view, bool& shown, bool show);
    // Entry index split at "|"; empty for an index out of range.
    QStringList RenderItems(int32_t index) const;
    void ReadSettingsKeys();
    // The registries a validation starts without (see ResetForValidation).
    void ResetRegistries();
    // The card's point in script units: braced texts expanded, then each sequence's element read
    // as a coordinate.
    QPointF PointParamsInUnits(
        QStringView range, QStringView x, QStringView y, int32_t card, bool useCardAsIndex);

    // ICON keys with their files, and their data in the same order.
    LabelList m_iconFiles;
    std::vector<TIconData> m_iconData;
    int32_t m_minIconKeyLength = 0;
    int32_t m_maxIconKeyLength = 0;
    std::vector<TIconRect> m_iconRects; // by drawing order
    // HTMLKEY keys with their records in the order of first definition, and each key's place.
    std::vector<std::pair<QString, TObjStrBool>> m_htmlKeys;
    struct Adjustment; // u_TDeck_p.h
    std::vector<Adjustment> m_adjustments;
    QHash<QString, int32_t> m_adjustmentIndex; // case-folded key to its first entry
    QHash<int32_t, double> m_lineReductions;
    QHash<QString, qsizetype> m_htmlKeyIndex;
    // The compiled pattern of each regExpr key, with the options its replacement uses.
    QHash<QString, QRegularExpression> m_htmlKeyPatterns;
};
