// What the engine asks of the main window, so that it runs the same with a window or headless.
#pragma once

#include "u_Objects.h" // TSectData
#include "u_PlayTableRecords.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class TDeck;

// The main window's one-time hints, numbered as its hint table and the setting hints_log.
enum OneTimeHint : int32_t {
    HintDropSpreadsheet = 1,
    HintHtmlInternalOnWindows = 2,
    HintHtmlExplorerTransparency = 3,
    HintHtmlRenderFactor = 4,
    HintIconKeyLength = 5,
    HintLinkSpreadsheetDirectly = 6,
    HintIconFirstCardOnly = 7,
    HintHtmlInternalOnLinux = 8,
    HintChromeMissing = 9,
    HintSeveralBorders = 10,
    HintLinkMultiCopies = 11,
    HintSaveImagesCommand = 12,
    HintSavePdfCommand = 13,
    HintSaveGifaCommand = 14,
    HintHtmlMarginsAlignment = 15,
    HintLinkColumnNames = 16,
    HintThreadsWithRange = 17,
    HintImageAlphaAndKey = 18,
    HintNewScriptTemplate = 19,
    HintPageCentring = 20,
};

// The three windows a deck shows beside the main window.
enum class DeckView {
    CardPreview, // the card preview, which also carries the page report
    Canvas, // the canvas (card 0) view
    Log, // the deck's log window
};

// The windows of one deck, made by the window layer and owned by the deck.
class DeckWindows {
public:
    virtual ~DeckWindows() = default;
    virtual void ShowView(DeckView view, bool show) = 0;

    // ---- Build -----------------------------------------------------------------------------
    // The work bitmaps were made for a new build (the preview's caption follows them).
    virtual void BuildStarted() { }
    // A build ended: the preview takes the deck's OVERSAMPLE and shows the store's card anew.
    virtual void BuildEnded(double /*oversample*/) { }
    // A validation or a build ended: the log window takes the deck's trace texts anew.
    virtual void TracesChanged() { }
    // The build drew a card: a canvas window following the build shows the canvas anew.
    virtual void CardDrawn() { }
};

// The main window implements this; without one (batch runs, tests) a headless stand-in keeps
// the flags and ignores requests to show things. The deck's operations do nothing by default,
// so a window (or a test double) overrides only what it shows.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Shows or hides the hint panel of syntax and log lines.
    virtual void ShowHintPanel(bool show) = 0;

    // Makes the card preview, canvas view and log window of a new deck, whose card store
    // already exists. nullptr when there is no window layer; the deck then shows nothing.
    virtual std::unique_ptr<DeckWindows> CreateDeckWindows(TDeck& deck);

    // Panel 0 to 2 of the status bar (folder action, file name, build summary).
    virtual void SetStatusPanelText(int32_t panel, const QString& text);
    // The caption of the deck's editor tab.
    virtual void SetDeckCaption(const TDeck& deck, const QString& caption);
    // The start and end card fields of the build range.
    virtual void SetRangeStartText(const QString& text);
    virtual void SetRangeEndText(const QString& text);
    // The speed button of a deck view put down (true) or up.
    virtual void SetViewButtonDown(DeckView view, bool down);
    // Enables the actions that depend on the deck's state (Save, Build, Print ...).
    virtual void RefreshDeckActions(const TDeck& deck);
    // The preview panel at the top right: the form's height, the panel's width, and the height
    // the deck gives it; all in pixels, 0 without a window.
    virtual int32_t FormHeight() const;
    virtual int32_t PreviewPanelWidth() const;
    virtual void SetPreviewPanelHeight(int32_t height);

    // ---- What a validation asks of the windows ------------------------------------------
    // Every request does nothing without a window; the sections list is kept either way, so
    // that a batch run and the tests see the same sections as the window would.

    // The play-test table takes the deck and forgets the decks, tokens and draws it knew: the
    // three record lists are emptied here; a window also lays its table out for the deck.
    virtual void ResetTableForDeck(TDeck& deck);
    // The linked-data editors of the deck that hold unsaved changes save them.
    virtual void SaveModifiedLinkEditors(TDeck& deck);
    // The "Label error" search action.
    virtual void SetLabelErrorSearchEnabled(bool enabled);
    // Adds the line of a seed drawn from the clock (SeedLine) to the seed page of the log window.
    virtual void LogSeed(uint32_t seed, int32_t card, bool range);
    // The LINK pass: the spreadsheet the script links for the grid editor (empty names when the
    // link is no spreadsheet or its file is missing), and the field LINKMULTI names.
    virtual void SetDirectEditLink(const QString& /*fileName*/, const QString& /*sheetName*/) { }
    virtual void SetDirectEditMultiField(const QString& /*field*/) { }
    // Shows the deck's placeholder images, or hides the Placeholders window.
    virtual void ShowPlaceholders(TDeck* deck, bool show);
    // The current editor takes the focus; with line >= 0 its caret goes to the start of that
    // 0-based line.
    virtual void FocusEditorLine(int32_t line);
    // Clears the ten bookmarks of the current editor.
    virtual void ClearBookmarks();
    // ---- Bookmarks and hints the directive check sets -------------------------------------
    // Whether bookmark n (0 to 9) of the current editor is set.
    virtual bool IsBookmarkSet(int32_t n) const;
    // Sets bookmark n at a 1-based column of a 1-based editor line; n outside 0 to 9 is ignored.
    virtual void SetBookmark(int32_t n, int32_t column, int32_t line);
    // Whether hint n of the hint table waits to be shown (it was not dismissed); false without a
    // window.
    virtual bool HintPending(int32_t hint) const;
    // Shows hint n in the hint bar.
    virtual void ShowHintBar(int32_t hint);
    // The bookmarks as the headless stand-in keeps them: (column, line), or nothing when unset.
    std::array<std::optional<QPoint>, 10> Bookmarks;
    // ---- End of bookmarks and hints -------------------------------------------------------
    // Hides the Render window and empties its list.
    virtual void ClearRenderings();
    // The sections list changed (or is to be shown or hidden).
    virtual void ShowSections(bool show);

    // ---- The Render window, filled by the directive check --------------------------------
    // Its list is kept here as well, so that a batch run and the tests see what the window
    // would show.

    // Shows the Render window and appends a caption to its list; the item's position.
    virtual int32_t AddRendering(const QString& caption);
    // Selects the item; ignored for an index out of range.
    virtual void SelectRendering(int32_t index);
    QStringList Renderings;
    int32_t SelectedRendering = -1;

    // ---- The play-test table, filled by the directive check ------------------------------
    // The records are kept here, so that a batch run and the tests see what the table would lay
    // out; the table reads them when it is shown.

    // Whether the play-test table is on screen: a validation then adds no records and TABLE
    // changes nothing. False without a window.
    virtual bool IsTableVisible() const { return false; }
    // Append one record each, in the order of the script's lines.
    virtual void AddDeckInfo(const TDeckInfo& info) { DeckInfos.push_back(info); }
    virtual void AddTokenInfo(const TTokenInfo& info) { TokenInfos.push_back(info); }
    virtual void AddDrawInfo(const TDrawInfo& info) { DrawInfos.push_back(info); }
    std::vector<TDeckInfo> DeckInfos;
    std::vector<TTokenInfo> TokenInfos;
    std::vector<TDrawInfo> DrawInfos;
    // The table's draw count, hand position and option boxes; without a window, what was last set.
    virtual TableControls PlayTableControls() const { return m_tableControls; }
    virtual void SetPlayTableControls(const TableControls& controls) { m_tableControls = controls; }
    // A build ended: a shown table draws its cards from the new card images.
    virtual void RefreshTableImages() { }
    // The table moved the deck's card store to another card: the card view, the navigation
    // and a shown card preview of the deck follow it.
    virtual void StoreCardLocated(TDeck& /*deck*/) { }
    // The deck asked for the table after its build (TABLE): shows it laid out afresh when the
    // build's outputs may be used, as the Table action does.
    virtual void OpenTableAfterBuild() { }
    // ---- End of the play-test table ----------------------------------------------------------

    // One entry of the sections window: a ticked entry is a section switched ON.
    struct SectionEntry {
        QString Name;
        TSectData Data;
        bool Checked = false;
    };
    std::vector<SectionEntry> Sections;
    // Position of the section named name (letter case ignored); -1 when none.
    int32_t IndexOfSection(const QString& name) const;
    // Appends the entry unticked and returns its position.
    int32_t AddSection(const QString& name, bool noCycle, int32_t loops, bool exclusive);
    // Ignored for an index out of range.
    void SetSectionChecked(int32_t index, bool checked);

    // One card is validated and built for a preview (the "Build card" action or the visual
    // editor): validation lowers the resolution when the deck asks for it and leaves the caret.
    bool QuickBuild = false;
    // Set while "Build card" runs and while the visual editor validates: the editor's changes
    // start no other card build, and the INPUT pass asks nothing and takes the stored values.
    bool BuildingCard = false;
    // The LINKAUTO timer validates again because a linked file changed: nothing the script
    // asks to run runs then.
    bool LinkAutoValidating = false;

    // Counters take the numbers written next to them as operands (option auto_counters).
    bool AutoCounters = false;
    // The simulator runs a script: the log adds no lines.
    bool SimRunning = false;
    // One card is being built for a preview: the log shows no status.
    bool BuildingOneCard = false;
    // Builds since the program started, and ever (kept as run_global).
    int32_t BuildsThisRun = 0;
    int32_t BuildsEver = 0;
    // The current SECTION loop number.
    int32_t SectionLoop = 0;

    // The running number each new tab's deck, and so its card store, takes.
    int32_t DeckCounter = 1;

    // ---- Linked data ------------------------------------------------------------------------
    // The test modes of linking: only the first data row ("Link first"), or every field's own
    // name as its value ("Link dis.").
    bool LinkFirstOnly = false;
    bool LinkFieldNamesOnly = false;
    // The ticked entry of the linked-data version list; -1 for none.
    int32_t CheckedLinkVersion = -1;
    // The version list shows the current deck's versions anew; nothing without a window.
    virtual void RefreshVersionList() { }
    // Ticks version index alone when it is in the list; nothing otherwise or without a window.
    virtual void CheckVersion(int32_t /*index*/) { }
    // Online sheets cached beside their scripts, which the window deletes when it closes.
    QStringList CachedSheets;
    // Remembers an existing file once.
    void AddCachedSheet(const QString& file);
    // ---- What a build asks of the main window ---------------------------------------------
    // Requests do nothing without a window, except that busy mode sets and clears the options'
    // running flag, which Stop clears.

    // The texts of the start and end card fields; without a window, what was last set.
    virtual QString RangeStartText() const { return m_rangeStartText; }
    virtual QString RangeEndText() const { return m_rangeEndText; }
    // Busy mode: controls disabled, Cancel shown when asked, the running flag set or cleared.
    virtual void SetBusy(bool busy, bool showCancel);
    // The build's progress bar: position of maximum (maximum 0: no maximum known).
    virtual void SetBuildProgress(int32_t position, int32_t maximum);
    // Lets pending window events run (Stop among them); nothing without a window.
    virtual void ProcessPendingEvents();
    // Writes the current script's changes to its file, for programs that read it from there;
    // false when that failed or was cancelled. Without a window the file is what was opened.
    virtual bool SaveScriptForReaders();
    // Line n (1-based) of the current script editor; empty without one.
    virtual QString EditorLineText(int32_t line) const;
    // The whole text of the current script editor, unsaved changes included; empty without one.
    virtual QString EditorText() const { return {}; }
    // Replaces the 0-based lines first to last of the current script editor, with the line
    // break that ends last, by text as one step to undo, and puts the caret where text begins;
    // with first < 0, text goes at the end of the editor's text. Nothing without an editor.
    virtual void ReplaceEditorLines(int32_t /*first*/, int32_t /*last*/, const QString& /*text*/) { }
    // Selects the next occurrence of text after the selection start in the current script
    // editor, letter case ignored and wrapping round; false when there is none or no editor.
    virtual bool FindInEditor(const QString& /*text*/) { return false; }

    // Build only up to the line of the editor's caret (EditorCaretLine).
    bool PartialBuild = false;
    // The 1-based line of the current script editor's caret; without a window, CaretLine.
    virtual int32_t EditorCaretLine() const { return CaretLine; }
    int32_t CaretLine = 0;
    // Tint the area each line draws.
    bool HighlightAll = false;
    // Keep the card store's records from the previous build (one card built, visual editor).
    bool KeepStore = false;

    // ---- HTML rendering ----------------------------------------------------------------------
    // The headless browser and its command template (settings chrome_exe and chrome_cmd).
    QString ChromeExe;
    QString ChromeCmd;
    // How much larger than its rectangle an HTML text may be before it counts as too large.
    double HtmlSizeFactorX = 1.005;
    double HtmlSizeFactorY = 1.005;
    // A browser render running longer is stopped and draws nothing.
    int32_t HtmlRenderTimeoutMs = 30000;
    // Shows the hidden rendering window before a deck with HTML or RTF texts is built (show) and
    // hides it again after the build.
    virtual void ShowRenderHost(bool /*show*/) { }
    // ---- Fonts -------------------------------------------------------------------------------
    // The name of the game-icons font registered for the run (its file name without folder and
    // extension), which scripts call "game-icons-net"; empty when none was found.
    QString IconFontName;
    // ---- Outside converters ------------------------------------------------------------------
    // The vector editor (settings inkscape_exe and inkscape_old) and the PostScript/PDF
    // interpreter (pdf_convert_exe) with the template of its CMYK copies (gscript_cmd, empty
    // for the default one); an empty path means the program on the search path.
    QString InkscapeExe;
    bool InkscapeOld = false;
    QString PdfConvertExe;
    QString GscriptCmd;
    // Images that other scripts made for IMAGECREATE are kept after the build that made them
    // (setting keep_imagecreate) rather than deleted with it.
    bool KeepImageCreate = false;
    // ---- Timers and lists of the main window ------------------------------------------------
    // The LINKAUTO timer, on after a validation that read LINKAUTO=ON, off after any other.
    virtual void SetLinkAutoTimer(bool on);
    // The PDF files that builds wrote (SAVEPDF), for the cycle build's merge.
    QStringList OutputFiles;
    void AddOutputFile(const QString& file) { OutputFiles.append(file); }
    void ClearOutputFiles() { OutputFiles.clear(); }
    int32_t OutputFileCount() const { return int32_t(OutputFiles.size()); }
    // Empty outside the list.
    QString OutputFile(int32_t index) const { return OutputFiles.value(index); }
    // ---- End of timers and lists ----------------------------------------------------------
    // ---- Script wizards ------------------------------------------------------------------------
    // The directive wizard wrote its line into the current editor: the main window runs Build
    // card when its automatic build box is checked and no build runs. Nothing without a window.
    virtual void WizardLineWritten() { }
    // Opens the help window on the directive named name; nothing without a window.
    virtual void ShowDirectiveHelp(const QString& /*name*/) { }
    // A wizard is about to pick on the card: the main window validates its script first when it
    // is not validated, so that the deck's card size is current. Nothing without a window.
    virtual void ValidateBeforePick() { }
    // The card the main window's card view shows, at full size, for the pickers' "Show card";
    // a null image when it shows none or there is no window.
    virtual QImage CardViewImage() const;
    // ---- End of script wizards ------------------------------------------------------------
    // ---- Input data dialog ----------------------------------------------------------------------
    // Whether an edited input value rebuilds the current card: the "Auto build" box is ticked
    // and no card build runs. False without a window.
    virtual bool CardPreviewOn() const { return false; }
    // Runs "Build card": the current script validated (asking nothing) and its current card
    // built. Nothing without a window.
    virtual void BuildCurrentCard() { }
    // ---- End of input data dialog ---------------------------------------------------------------
    // ---- Game icons ----------------------------------------------------------------------------
    // The game-icons picker holds its icon index; false without a window.
    virtual bool GameIconsLoaded() const { return false; }
    // The picker loads its index with the preview in fontName, offering the download first (with
    // ask) when it is missing; false, with a message, when none could be loaded or there is no
    // window.
    virtual bool LoadGameIcons(const QString& /*fontName*/, bool /*ask*/) { return false; }
    // The code of the icon that a key "(name)" names (its first and last characters dropped,
    // letter case ignored); empty when no icon has that name or there is no window.
    virtual QString IconCodeForKey(const QString& /*key*/) const { return {}; }
    // ---- End of game icons ----------------------------------------------------------------------
    // ---- Window layout ------------------------------------------------------------------------
    // Lays the main window and its companion windows out side by side.
    virtual void TileWindows() { }
    // ---- End of window layout ---------------------------------------------------------------
    // ---- Simulator ----------------------------------------------------------------------------
    // One sample of the simulator's "Run script", which holds the busy state meanwhile: the
    // Validate action when it is enabled, pending events, then the Build action when it is
    // enabled, both although the window is busy. Nothing without a window.
    virtual void RunSimulatorSample() { }
    // The "View 1" box (builds show each card as it is drawn); false without a window.
    virtual bool PreviewOn() const { return false; }
    virtual void SetPreviewOn(bool /*on*/) { }
    // ---- End of simulator ---------------------------------------------------------------------

protected:
    QString m_rangeStartText;
    QString m_rangeEndText;
    TableControls m_tableControls;
};

// The stand-in used when no window is registered.
class HeadlessMainWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
};

// The registered main window, or the headless stand-in.
MainWindowServices& MainWindow();
// Registers the main window (nullptr returns to the stand-in); the caller keeps ownership.
void SetMainWindow(MainWindowServices* window);
// The seed page's line of a seed drawn from the clock: "SEEDRANGE (card) seed" for a SEEDRANGE
// line, else "SEED seed".
QString SeedLine(uint32_t seed, int32_t card, bool range);
// Shows hint n of the main window's hint table in its hint bar while it is pending (hints on and
// the hint not dismissed); nothing without a window.
void ShowHintOnce(int32_t hint);
