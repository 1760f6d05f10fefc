// The main window: one script editor and deck per tab, the button panel, the card panel with the
// build range, the log panel and the status bar; it is also the engine's view of the windows.
#pragma once

#include "cardbuild/u_CardBoxes.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TLog.h"
#include "u_frmMain_Settings.h"

#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

class BusyInputGate;
class QAction;
class QWheelEvent;
class SplitterBar;
class QKeyEvent;
class QEvent;
class WheelHook;
struct CommandLineRequest;
struct EditLinkHooks;
enum class TCommandAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class IniFile;
class QsciScintilla;
class QsciPrinter;
struct PdfOutputChoice;
struct ChildResult;
struct ChildRun;
class TDMBase;
class TDMData;
class TDeck;
class TEngine;
class TfrmDirect;
class TfrmRenderings;
class TfrmSections;
class TListDeck;
class LinkEditorWindow;
enum class LinkEditorKind;
struct LinkMenuItem;
struct TDeckTGC;

// The first free name of the numbered series of a script: the digits ending its base name are
// the number (none: 1), raised while a file of that name exists. "cards007.txt" gives
// "cards7.txt" when that is free.
QString NextVersionFileName(const QString& fileName);

// The main window's zip meters shown, bound to the zip progress, while it lives; nothing without
// a main window.
class ZipProgressShown {
public:
    ZipProgressShown();
    ~ZipProgressShown();
    ZipProgressShown(const ZipProgressShown&) = delete;
    ZipProgressShown& operator=(const ZipProgressShown&) = delete;
};

class TfrmGameIcons;

class TfrmMain final : public QMainWindow, public MainWindowServices, private LogView {
public:
    // Builds the working state in order: the options module, the log, the engine, the first
    // deck on the first tab, the settings of section "main", the editor look, the button panel,
    // the tabs of the last run (option last_work); then arms the start timer. Registers itself
    // as the engine's main window.
    explicit TfrmMain(QWidget* parent = nullptr);
    // Writes the settings back (not under "/NOINISAVE"), the last work and the log file (option
    // writelog), frees the decks, the engine and the options module, deletes the temporary link
    // files and unregisters itself.
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // The program's main window; null before it is made and after it is gone.
    static TfrmMain* Instance();

    // ---- Working state -------------------------------------------------------------------
    TListDeck& Decks() const { return *m_decks; }
    TEngine& Engine() const { return *m_engine; }
    TLog& Log() { return m_log; }
    // The deck at DeckIndex, or null when the list is empty.
    TDeck* CurrentDeck() const;
    // The editor of the current deck, or null.
    QsciScintilla* CurrentEditor() const;
    // Puts the texts one after the other at the editor's caret, each replacing the selection:
    // pasted through the clipboard, or with the setting paste_mode_alt straight into the editor.
    // The clipboard gets back everything it held before, not only its text.
    void InsertEditorText(QsciScintilla& editor, const QStringList& texts);
    int32_t DeckIndex() const { return m_deckIndex; }

    // The settings of section "main" that the window keeps (read at start, written at exit).
    MainSettings Settings;
    // The seed lines of the validations ("SEED " and the number), for the log window.
    QStringList SeedList;

    // ---- Editor tabs and decks -------------------------------------------------------------
    // Makes the deck at index current: card view, card navigation and the range fields follow.
    void SelectDeck(int32_t index);
    void SetDeckCounter(int32_t counter) { DeckCounter = counter; }
    // The file names of every deck in list order, one per line.
    QString DeckFileNames() const;
    // Whether the current deck may be replaced or closed: asks "Do you want to save changes?"
    // when the deck is modified (and always is set or the option new_tab_new_open is off). Yes
    // saves and gives whether it worked; No restores the linked files backed up and gives
    // resultForNo; Cancel gives false.
    bool AskSaveChanges(bool resultForNo, bool always);
    // Closes every tab but the first, asking to save each; false when one refused.
    bool CloseOtherTabs();
    // The tab's deck index (its Tag); -1 for a page that is no editor tab.
    int32_t TabTag(int32_t page) const;
    int32_t TabCount() const;
    // Add new tab, Add new version, Close current tab.
    void actTabAddExecute();
    void actTabVersionExecute();
    void actTabDelExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    // The active tab's deck becomes current; status bar, actions and deck windows follow.
    void pcEditChange();
    // The "+" button 4 pixels after the last tab, or 4 pixels before the right edge when the
    // tabs reach it; 2 pixels below the tab strip's top. Run whenever the tab strip or the tab
    // control changes its size or place.
    void PlaceTabAddButton();
    // ---- Card view and card navigation (u_frmMain_CardView.cpp) ---------------------------
    // On: the card view and the card number show the current deck's store; off: both blank.
    void AttachCardView(bool attach);
    // AttachCardView as "View 1" says.
    void ApplyPreviewSwitch();
    // The navigation actions from the store's position, the card view, the grid editor on the
    // current card, the log window's card filter and, with refreshPreview, the deck's preview.
    void UpdateCardNavigation(bool refreshPreview = true);
    void EnableCardNavigation(bool enabled);
    // The store's current card; 1 when the store shows none.
    int32_t CurrentCardNumber() const;
    // The caret goes to the next script line after its own (wrapping to the top) whose element
    // covers the card pixel; it stays when none does.
    void FindLineAtPoint(QPoint pixel);
    // The hint for a point of a shown card: its coordinates and the lines drawn under it.
    QString PointHintText(const CardPoint& point);
    // Alt+click: the point's coordinates at the caret, the editor focused.
    void InsertCardPoint(const CardPoint& point);
    // Shows the two zip meters bound to the zip progress, or hides them.
    void ShowZipProgress(bool show);
    // Storage 1 or 2 of the current deck's store becomes the one shown.
    void SelectStorage(int32_t index);
    void actStoreSaveExecute();
    void actStoreLoadExecute();
    // The mouse released on the card view: find a line (Ctrl+left), insert coordinates
    // (Alt+left), empty the store (middle), build the card (right).
    void dbiCardMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    // The card view's hint for the pointer at a point of the image.
    void dbiCardMouseMove(QPoint at, Qt::KeyboardModifiers modifiers);
    void dbiCardKeyUp(int key);
    // A wheel turn over the window while the card view has the focus: down steps on, up back.
    bool FormMouseWheel(QObject* target, const QWheelEvent& event);
    // Right button on "<" or ">": steps over the run of cards equal to the one shown.
    void SkipEqualCards(bool forward);
    // The card number box: shown over the number, and taken when it is left.
    void dbtNumClick();
    void edtNumExit();
    QLabel* dbiCard = nullptr;
    QLabel* dbtNum = nullptr;
    QLineEdit* edtNum = nullptr;
    QProgressBar* metZip1 = nullptr;
    QProgressBar* metZip2 = nullptr;
    QAction* actMoveFirst = nullptr;
    QAction* actMovePrior = nullptr;
    QAction* actMoveNext = nullptr;
    QAction* actMoveLast = nullptr;
    QAction* actSelectStorage1 = nullptr;
    QAction* actSelectStorage2 = nullptr;
    QAction* actStoreSave = nullptr;
    QAction* actStoreLoad = nullptr;
    // "Build pre visual": builds without validating, keeping nothing in the store.
    QAction* actBuildPreVisual = nullptr;
    void actBuildPreVisualExecute();
    // ---- End of card view --------------------------------------------------------------------
    // The editor look from the settings: colours, font size, gutter, tabs.
    void ApplyEditorLook(QsciScintilla& editor) const;

    // ---- Build range fields and commands ---------------------------------------------------
    QString RangeStartText() const override;
    QString RangeEndText() const override;
    void SetRangeStartText(const QString& text) override;
    void SetRangeEndText(const QString& text) override;
    // All deck: the range becomes 1 to the card count and the user range is cleared; a deck
    // without cards is left alone.
    void actRangeAllExecute();
    // 0 shows Validate and Build, 1 the single Validate+Build; any other value changes nothing.
    void SetValidateBuildButtons(int32_t mode);
    bool OneButtonMode() const;
    // Validate when enabled, pending events, then Build when enabled.
    void actValBuildExecute();
    // "Build card": validates without showing the script, then builds only the card shown (its
    // number in both range fields) when the validation allows a build.
    void actBuildCardExecute();
    // After the grid editor changed the linked file, with "Auto build" on and no card build
    // running: validates and builds the card shown, the log quiet meanwhile.
    void AutoBuildAfterEdit();
    // The switch actions made and bound to their check boxes.
    void BindSwitches();
    // Cancel: clears the options' running flag.
    void actStopExecute();
    void actExitExecute();

    // ---- Busy mode and the handlers' exception boundary ------------------------------------
    // Busy mode is on: the engine works on a deck (a build, or an output) and lets events run.
    bool Busy() const { return m_inputGate != nullptr; }
    // True while busy, with the reason in the log: whatever would free or replace a deck, or
    // start the engine again, is refused until the work has ended or Cancel stopped it.
    bool RefusedWhileBusy();
    // Every handler of the window's actions, controls and timers runs through here: an exception
    // it lets out becomes "<what> failed: <reason>" in the log, and the window goes on.
    void RunHandler(const QString& what, const std::function<void()>& handler);
    // The action's triggers run handler inside RunHandler, named by the action's tool tip (its
    // caption unless it has its own).
    void ConnectAction(QAction* action, std::function<void()> handler);
    // A new action of the window, named, with its shortcut, connected through ConnectAction.
    QAction* NewAction(const QString& caption, const QString& name, const QKeySequence& shortcut,
        std::function<void()> handler);

    // ---- Timers and the state the engine keeps here ----------------------------------------
    // Starts the start timer: one interval for a person to see the window first, none when the
    // command line asks for a batch run.
    void StartStartTimer();
    // Runs the command line once (the start timer's tick).
    void timStartTimer();
    // The LINKAUTO tick: validate and build again when a linked file of the current deck changed.
    void timLinkAutoTimer();
    void SetLinkAutoTimer(bool on) override;
    bool LinkAutoTimerOn() const;
    // Remembers an existing temporary copy of a linked file; all are deleted at exit.
    void AddTempLinkFile(const QString& file);
    void DeleteTempLinkFiles();
    // The whole log text.
    QString LogText() const;

    // ---- Controls (tests and the windows of other parts reach them here) -----------------
    QTabWidget* pcEdit = nullptr;
    QLineEdit* edStart = nullptr;
    QLineEdit* edEnd = nullptr;
    QProgressBar* pbCard = nullptr;
    QProgressBar* pbCard2 = nullptr;
    QPlainTextEdit* meLog = nullptr;
    QLabel* labLog = nullptr;
    QCheckBox* chkTestLink = nullptr;
    QCheckBox* chkTestLinkDis = nullptr;
    QCheckBox* chkPreview = nullptr;
    QCheckBox* chkAutoBuild = nullptr;
    QCheckBox* chkHighlight_all = nullptr;
    QCheckBox* chkPartial = nullptr;
    QWidget* pnLeft = nullptr;
    QWidget* pnRight = nullptr;
    // The bar at the card panel's left that sets its width (panright_width).
    SplitterBar* splRight = nullptr;
    QTimer* timStart = nullptr;
    QTimer* timLinkAuto = nullptr;
    QAction* actValidate = nullptr;
    QAction* actBuild = nullptr;
    QAction* actValBuild = nullptr;
    QAction* actBuildCard = nullptr;
    // The live-build switches, bound to their check boxes (F5, F10, Ctrl+F7).
    QAction* actAutoBuild = nullptr;
    QAction* actPartial = nullptr;
    QAction* actHighlight_all = nullptr;
    QAction* actStop = nullptr;
    QAction* actSave = nullptr;
    QAction* actTabAdd = nullptr;
    QAction* actTabVersion = nullptr;
    QAction* actTabDel = nullptr;
    QAction* actRangeAll = nullptr;
    QAction* actExit = nullptr;
    // The left panel's buttons that busy mode places the Cancel button by.
    QPushButton* btnExit = nullptr;
    QPushButton* btnValidate = nullptr;
    QPushButton* btnValBuild = nullptr;
    QPushButton* btnBuild = nullptr;
    QPushButton* btnCancel = nullptr;
    // "Add new tab", just after the last tab (PlaceTabAddButton).
    QPushButton* btnTabAdd = nullptr;

    // ---- Linked-data menu and the export modules (u_frmMain_Links.cpp) ---------------------
    // "Linked data": the files the current script's LINK lines name (LinkMenuItems) in popLinks
    // at the top right corner of the button "btnLink"; "No link file in current script" when
    // there is none.
    void actLinksExecute();
    // The item's file of the current deck (a bare name in the deck's folder) opened: a missing
    // file is reported ("Link file <name> not found"); a text file goes to its link editor, an
    // Excel workbook to its sheet editor with LINKADO on, any other file to its own program; an
    // online sheet opens its sharing page in the browser when its id is a valid key. Without an
    // installed editor factory a file opens in its own program.
    void OpenLinkItem(const LinkMenuItem& item);
    // "Tabletop Simulator": the module window, modal, the current folder kept.
    void actModTTSExecute();
    // "The Game Crafter": the module window, modal, in the program folder, offered TgcDecks.
    void actModTGCExecute();
    // One deck per DECK definition of the play-test records; without any, "Default" covering
    // cards 1 to the current deck's last card with a white border and no back.
    std::vector<TDeckTGC> TgcDecks() const;
    // "Link first" and "Link dis.", which the LINK pass reads as LinkFirstOnly and
    // LinkFieldNamesOnly.
    void SetLinkFirstOnly(bool on);
    void SetLinksDisabled(bool on);
    // Saves the deck's CSV link editors with unsaved changes and, with the deck's LINKADO on,
    // its spreadsheet link editors.
    void SaveModifiedLinkEditors(TDeck& deck) override;
    // What a link editor of the deck runs on this window: the three build actions, the deck's
    // tab, its card view and range, its changed mark, the RTF editor setting.
    EditLinkHooks LinkEditorHooks(TDeck& deck);
    // The deck's link editors read their files again, unchanged (after the backups went back).
    void ReloadLinkEditors(TDeck& deck);
    // The deck's link editors are closed and freed, its lists emptied and the backups of their
    // files discarded (its tab closes, or it takes another script).
    void CloseLinkEditors(TDeck& deck);
    QAction* actLinks = nullptr;
    QAction* actModTTS = nullptr;
    QAction* actModTGC = nullptr;
    QMenu* popLinks = nullptr;

private:
    void CreateLinkActions();
    // The editor of the deck's list for the file, or a new one joined to that list; null when
    // no factory makes one.
    LinkEditorWindow* LinkEditorFor(TDeck& deck, LinkEditorKind kind, const QString& file, const QString& hint);
    // Shared so that this header needs no complete editor type.
    std::vector<std::shared_ptr<LinkEditorWindow>> m_linkEditors;

public:
    // ---- End of linked-data menu and export modules ----------------------------------------

    // ---- Validate, build, files, outputs and the command line (their own units) ----------
    // Validate the current deck; Build follows when the input dialog asked for it.
    void actValidateExecute();
    // Saves first when autosave asks for it (every tab with autosavetabs; an unchanged script
    // that has a name is not rewritten), builds the current deck and goes back to the card
    // shown. A failed or cancelled save builds nothing.
    void actBuildExecute();
    // Mirrors the deck's flags into the actions and toggle buttons; nothing while the
    // simulator runs a script.
    void UpdateDeckActions(const TDeck& deck);
    // Busy mode: the left panel's buttons (Cancel aside) and the range fields disabled, Cancel
    // shown when asked, the running flag set from showCancel. While busy, the user's input to
    // the window reaches only Cancel (BusyInputGate).
    void SetBusy(bool busy, bool showCancel) override;
    // Loads a script or zipped deck into the current deck and its editor; false, with the
    // reason in the log, when it cannot be read.
    bool LoadDeckFile(const QString& fileName);
    // Saves the current deck (asking for a name when it has none, except in a batch run) in the
    // encoding it was read in; true when saved.
    bool SaveDeckFile(const QString& initialName);
    // Save under a new name; when that fails the deck keeps its old name.
    bool SaveDeckFileAs();
    // An existing file loaded (false and "I can't find the deck file <name>" in the log when
    // it is missing).
    bool OpenDeckFile(const QString& fileName);
    void actOpenExecute();
    void actOpenAllExecute();
    // The ".txt" and ".qvx" files of the folder by name, the first in the current tab and each
    // further one in a new tab.
    void OpenFolder(const QString& folder);
    // One image file per stored card of the build range (kind 0 BMP .. 5 TIFF CMYK); false,
    // with the reason shown, when the store is empty or a file cannot be written.
    bool SaveImages(TDeck& deck, const QString& target, const QString& transparency, const QString& nameLabel,
        bool countNumbering, int32_t kind, const QString& outputFolder);
    // The stored cards of the deck's build range as one endlessly looping animated GIF, each
    // frame shown delayMs; transColor ("#RRGGBB", else white) is the transparent colour when
    // transparent is set. False, with the reason shown, when the file cannot be written.
    bool SaveAnimatedGif(const QString& fileName, const QString& transColor, bool transparent, bool packPalette,
        bool singlePalette, int32_t delayMs);
    // Comment actions Add, Rem and Com on the selection's line starts or the caret's line.
    void actCommentAddExecute();
    void actCommentRemExecute();
    void actCommentToggleExecute();
    // The comment text rules: the line starts of a selection are its first character and each
    // one after a line feed, the selection's last character never looked at; a line counts as
    // commented when it starts with "'", ";" or the custom comment character.
    static QString CommentLines(const QString& text, const QString& prefix);
    static QString UncommentLines(const QString& text);
    static bool AllLinesCommented(const QString& text);
    // Runs the command line of the program's start. With output switches it is a batch run:
    // messages go to stderr, questions take their safe answers, and the program ends with 0
    // when every output was written from a complete build, else non-zero with the reason on
    // stderr. Either way every problem the log received (a file, a value or a line that could
    // not be used) follows on stderr, once, with its line origin.
    void ProcessCommandLine();
    // The batch run of a request with output switches, as ProcessCommandLine makes it once it
    // has set up the messages; the exit code.
    int RunBatch(const CommandLineRequest& request);
    // The command line of a start without output switches: its script opened in the current tab;
    // each name that is no file is logged ("I can't find the deck file <name>") and the work
    // reopened at start stays.
    void OpenCommandLineScript(const CommandLineRequest& request);
    // A run of the command line without a person: no dialog is shown.
    bool BatchRun = false;
    // ---- End of validate, build, files and the command line ------------------------------

    // ---- Output actions (their own unit) ---------------------------------------------------
    // Each action asks with its dialog, then hands the answers to its write part, which the
    // tests drive without a dialog. The PDF, GIF, TIFF and save-images actions stop with "No
    // cards were created with this script." on an empty store; otherwise they run in busy mode
    // without Cancel. No dialog opens in a batch run.
    // Connects the left panel's output buttons to their actions; called once at start.
    void ConnectOutputActions();
    // The deck's pages in the print preview (a card larger than the page is refused there).
    void PrintDeck(TDeck& deck);
    // The print dialog, then PrintScriptTo.
    void PrintScript(TDeck& deck);
    // The deck's script text on the printer, with the deck's file name as the document title;
    // false when the deck has no editor or the printer cannot be painted on.
    bool PrintScriptTo(TDeck& deck, QsciPrinter& printer);
    void actCreatePDFExecute();
    void actConvertPDFExecute();
    void actCreateGIFExecute();
    void actCreateTIFFExecute();
    void actSaveImgExecute();
    // "Save as BMP": page images named after the choice's file name at the deck's DPI.
    // Otherwise the PDF options are stored in the options module and the PDF is written (the
    // name with ".pdf", titled with the script's base name); with CmykCopy and the PDF written,
    // its CMYK copy is made with Ghostscript from gscript_cmd and pdf_convert_exe. False, with
    // the reason shown, when a file was not written.
    bool WriteDeckPdf(TDeck& deck, const PdfOutputChoice& choice);
    // The PDF's pages as images through Ghostscript, then "Operation complete"; the reason
    // instead when the conversion failed.
    bool ConvertPdfToImages(const QString& ghostscript, const QString& pdf, const QString& pattern, int32_t dpi);
    // Every stored card of the deck's build range as one page of a TIFF file at the deck's DPI.
    bool SaveDeckTiff(TDeck& deck, const QString& fileName, bool rgb);
    // SaveImages with the dialog's answers; the store goes back to the card it showed and the
    // card view follows when the deck is still the current one.
    bool SaveImagesOfDialog(TDeck& deck, const QString& path, bool countNumbering, int32_t kind);
    // The PostScript/PDF interpreter's path (setting pdf_convert_exe).
    void SetGhostscriptPath(const QString& path) { Settings.PdfConvertExe = PdfConvertExe = path; }
    // "Save images - multi threaded": after the export dialog, one batch instance of the program
    // per card range (SplitCardRange over the dialog's instance count), each writing its range of
    // the saved script into the output folder (also its working folder); they start one every
    // 500 ms and are not waited for. An empty store stops with "No cards were created with this
    // script."; an empty folder (Cancel) starts none.
    void actSaveImgMTExecute();
    // Starts one instance of the export; empty: RunChildInstance. Tests record the runs here.
    std::function<ChildResult(const ChildRun&)> StartExportInstance;
    // ---- End of output actions ------------------------------------------------------------
    // ---- New deck, recent files and the commands of the panels ---------------------------
    // New deck: after the save question, a fresh script in the current tab (or a new one with
    // new_tab_new_open) from "newScriptTemplate.txt" when that exists, marked not modified.
    void actNewExecute();
    // The new-deck wizard and the script library: a finished one's script replaces the current
    // one (or opens in a new tab) as New does, marked modified; the wizard may open the visual
    // editor next. Cancelled, the deck stays as it is; the card navigation is refreshed always.
    void actNewWizardExecute();
    void actNewLibraryExecute();
    QAction* actNewWizard = nullptr;
    QAction* actNewLibrary = nullptr;
    // Shows the recent-files menu beside the Reopen button.
    void actReopenExecute();
    // Puts the name on top of the recent list (a name listed already moves up); "&" is shown
    // literally.
    void PushRecentFile(const QString& name);
    // Position of the name in the recent list; -1 when absent.
    int32_t RecentItemIndex(const QString& name) const;
    // The recent list from section "MRU" (keys "1" to "20"), and back: only the first twenty.
    void LoadRecentFiles(const IniFile& file);
    void SaveRecentFiles(IniFile& file) const;
    // A recent item chosen: a folder opens its scripts in tabs, a missing file is reported
    // ("File <name> not found") and dropped, any other file is loaded after the save question.
    void RecentItemClick(QAction* item);
    // The names of the recent list, most recent first.
    QStringList RecentFiles() const;
    // Shows the script list window after the save question.
    void actScriptListExecute();
    // Shows the play-test table window.
    void actTableExecute();
    // The go-to-card dialog over the card range; the card shown before comes back unless the
    // dialog was confirmed.
    void actGotoCardExecute();
    // "Highlight", "Link first", "Link dis.", "View 1", "Auto build" and "Partial" together.
    void EnableBuildOptions(bool enabled);
    // Shows or hides the current deck's card preview, canvas view or log from its toggle button.
    void ToggleDeckView(DeckView view);
    // Docks the custom button panel or the tag panel left or right of the editors, or hides it.
    void SetCustomPanel(int32_t dock);
    void SetTagPanel(int32_t dock);
    // Registers the icon font for the run and gives its alias (the file name without folder and
    // extension); empty when that file was loaded already.
    QString LoadIconFont(const QString& fileName);
    // Unregisters the icon font and forgets its alias and file.
    void UnloadIconFont();
    // The font files registered for the run by the program (font_autoload) and as icon font.
    void AddLoadedFonts(const QStringList& files, const QString& iconFontName, const QString& iconFontFile);
    QStringList LoadedFonts;
    // The icon font's file; its name is IconFontName.
    QString IconFontFile;
    // Where the open dialog starts; empty: the current deck's folder.
    QString OpenInitialDir;
    // A finished Build prints the deck, then clears this.
    bool PrintAfterBuild = false;
    // The grid editor of linked data, made at start, and its "Edit" button.
    std::unique_ptr<TfrmDirect> DirectEditor;
    QPushButton* btnDirectEdit = nullptr;
    // The "Edit" button pressed (down) or released: the grid editor on the card shown, or the
    // reason it cannot be.
    void btnDirectEditClick(bool down);
    // The Validate and Build buttons' right and middle buttons: validate and build, repeat a
    // validation until it succeeds (Shift), build and print, or build from the next line that
    // is no comment.
    void btnValidateMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void btnBuildMouseUp(Qt::MouseButton button);
    // The caret moves down line by line until it is on a line that is neither a comment nor
    // blank, or on the last line.
    void MoveCaretToCodeLine(QsciScintilla& editor);
    // The most validations one Shift and right click runs.
    static constexpr int32_t MaxRepeatedValidations = 10001;
    // Validates until Build is enabled, at most most times; the validations run.
    int32_t ValidateUntilBuildable(int32_t most);
    QMenu* popMRU = nullptr;
    QMenu* popTab = nullptr;
    QAction* actNew = nullptr;
    QAction* actOpen = nullptr;
    QAction* actOpenAll = nullptr;
    QAction* actReopen = nullptr;
    QAction* actSaveAs = nullptr;
    QAction* actCommentAdd = nullptr;
    QAction* actCommentRem = nullptr;
    QAction* actCommentToggle = nullptr;
    QAction* actScriptList = nullptr;
    QAction* actTable = nullptr;
    QAction* actGotoCard = nullptr;
    QWidget* pnCustom = nullptr;
    QWidget* pnTag = nullptr;
    QPushButton* btnReopen = nullptr;
    // Indent.: the whole script indented by its blocks; No ind.: every line trimmed.
    void actAutoIndAddExecute();
    void actAutoIndRemExecute();
    // Every line trimmed at both ends.
    static QString RemoveIndentation(const QString& script);
    // Trimmed lines, each indented by spaces blanks per open block (IF, FOR, MACRO ...); the
    // middles (ELSE, CASE ...) and closers stand one level out.
    static QString IndentScript(const QString& script, int32_t spaces);
    QAction* actAutoIndAdd = nullptr;
    QAction* actAutoIndRem = nullptr;
    // ---- End of new deck, recent files and commands ---------------------------------------

    // ---- Script export as forum markup and mail (u_frmMain_ScriptExport.cpp) ---------------
    // "Copy script" and "Copy to..." at the right of the hint panel.
    QWidget* CreateCopyButtons(QWidget* parent);
    // The current editor's script on the clipboard.
    void actCopyAllExecute();
    // The "Copy to..." menu below its button.
    void actCopyToExecute();
    // The selection, or else the whole script, in a forum's markup on the clipboard.
    void actCopyToBGGExecute();
    void actCopyToRedditExecute();
    void actCopyToBGDFExecute();
    void actCopyToDiscordExecute();
    // A new mail message holding the script, through the desktop's mail program.
    void actCopyToEmailExecute();
    QAction* actCopyAll = nullptr;
    QAction* actCopyTo = nullptr;
    QMenu* popCopyTo = nullptr;
    // ---- End of script export -----------------------------------------------------------------

    // ---- Automatic layout and TEXT to HTMLTEXT (u_frmMain_AutoLayout.cpp) ------------------
    // The six layout actions (Ctrl+F1 .. Ctrl+F3, with Shift at random) and "Convert TEXT in
    // HTMLTEXT"; made before the first editor, so that it leaves their keys to them.
    void CreateLayoutActions();
    // Saves, validates, appends the deck's automatic layout to the script and validates again;
    // false, with nothing appended, when the script is not saved or does not validate.
    bool AutoLayout(bool colour, bool randomOrder, bool inverted);
    // The current script's FONT and TEXT lines as HTML lines, one step to undo.
    void actConvertTEXTExecute();
    QAction* actAutoLayoutMono = nullptr;
    QAction* actAutoLayoutColor = nullptr;
    QAction* actAutoLayoutMonoInv = nullptr;
    QAction* actAutoLayoutMonoRandom = nullptr;
    QAction* actAutoLayoutColorRandom = nullptr;
    QAction* actAutoLayoutMonoInvRandom = nullptr;
    QAction* actConvertTEXT = nullptr;
    // ---- End of automatic layout ------------------------------------------------------------

    // ---- Script editors: what colouring, commands and the syntax context share -----------
    // Set by every key press in an editor; cleared by the keys and insertions that must not
    // start the line completion of the key release.
    bool CompletionArmed = false;
    // The directive-table row (1..190) of the caret's line as the syntax context last found
    // it; 0 for none.
    int32_t ContextDirective = 0;
    void SetContextDirective(int32_t row) { ContextDirective = row; }
    // The directive-table row whose flag letters the flag list shows; 0 while it is hidden.
    int32_t FlagDirective = 0;

    // ---- Script editor colouring, brackets and indentation (u_frmMain_Colouring.cpp) -------
    // A new editor's lexer, line colours and bracket matching.
    void SetUpEditorColouring(QsciScintilla& editor);
    // A typed character, before the editor inserts it; true when it was used up. With
    // auto_closing "(", "[" and "{" insert their pair around the selection, the caret before
    // the closing bracket.
    bool EditorKeyPress(QsciScintilla& editor, QKeyEvent& event);
    // Marks the bracket at the caret and its partner in the bracket colours, or only clears the
    // marks: with a selection, beside no bracket, or at a bracket inside a string or comment.
    void UpdateBracketPair(QsciScintilla& editor);
    // A pane in the editor's colours: color_front on color_back.
    void SetEditorColours(QWidget& pane) const;
    // The log memo, the list preview and the tag list in the editor's colours, and the text
    // preview while it holds text (a colour preview keeps its colour).
    void ApplyPaneColours();
    // The deck whose script the editor holds; null for none.
    TDeck* DeckOfEditor(const QsciScintilla& editor) const;
    // "Highlight current" (F7): validates when the deck cannot be built yet, toggles the
    // current highlight of the caret's line and builds the current card.
    void actHighlight_currentExecute();
    QAction* actHighlight_current = nullptr;
    // ---- End of colouring --------------------------------------------------------------------

    // ---- Script editor commands (u_frmMain_EditCommands.cpp) ---------------------------------
    // A new editor's key bindings and command actions.
    void SetUpEditorCommands(QsciScintilla& editor);
    // A key down in an editor, before the editor sees it; true when it was used up.
    bool EditorKeyDown(QsciScintilla& editor, QKeyEvent& event);
    // The mouse on an editor's text area (release, wheel); true when it was used up.
    bool EditorMouseEvent(QsciScintilla& editor, QEvent& event);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous parameter of the caret's line selected,
    // the caret at its start; past the line's end the next line's name, before its start the
    // previous line's last parameter.
    void JumpToParam(QsciScintilla& editor, bool forward);
    // Shift+Alt+Down and Up: the selection, or else the caret's line, one line down or up; the
    // clipboard is not used.
    void MoveLines(QsciScintilla& editor, bool down);
    // Shift+Ctrl+D: a copy of the selection, or of the caret's line, put above it.
    void actDuplicateLineExecute();
    // Ctrl+Y: the selected whole lines, or the caret's line, removed.
    void actDeleteLineExecute();
    // Shift+F3: the selection in upper case, or in lower case when it is all upper case.
    void actCaseChangeExecute();
    // Ctrl+Space: the labels (or frames after "<") that begin with the text typed, in popAuto.
    void actAutocompleteExecute();
    // F11 and Ctrl+F11: the installed font named by the caret's parameter becomes the next or
    // the previous installed font; any other text stays.
    void actFontNextExecute();
    void actFontPreviousExecute();
    // Ctrl+F12 and Shift+Ctrl+F12: the next or every missing parameter of the caret's line
    // appended with its default (ContextDirective's directive); the first parameter never is.
    void actAutoParaExecute();
    void actAutoParaFullExecute();
    void actEditorUndoExecute();
    void actEditorRedoExecute();
    // The right button released on "Add" or "Rem": every line of the caret line's directive
    // commented out, or every commented one back.
    void btnComAddMouseUp();
    void btnComRemMouseUp();
    // The caret to the script line that log line logLine (0-based) names ("12: ... <text>"),
    // with text found from there on selected; false when the line names no script line or text
    // is not found. Nothing moves for a line number outside the script.
    bool GoToLogLine(int32_t logLine);
    // The ten bookmarks of the current editor as markers in its margin.
    void ClearBookmarks() override;
    bool IsBookmarkSet(int32_t n) const override;
    void SetBookmark(int32_t n, int32_t column, int32_t line) override;
    QAction* actDuplicateLine = nullptr;
    QAction* actDeleteLine = nullptr;
    QAction* actCaseChange = nullptr;
    QAction* actAutocomplete = nullptr;
    QAction* actFontNext = nullptr;
    QAction* actFontPrevious = nullptr;
    QAction* actAutoPara = nullptr;
    QAction* actAutoParaFull = nullptr;
    QAction* actEditorUndo = nullptr;
    QAction* actEditorRedo = nullptr;
    // Undo, Redo, Cut, Copy, Paste, Delete and Select All of the editor menus, with separators.
    QList<QAction*> EditActions;
    // The right button's directive and function menus, and the completion menu.
    QMenu* popEditDir = nullptr;
    QMenu* popEditFun = nullptr;
    QMenu* popAuto = nullptr;
    // ---- End of editor commands --------------------------------------------------------------

    // ---- Syntax lines, flag list, previews, find and syntax context (u_frmMain_Syntax*.cpp) --
    // A new editor's context: the syntax hint follows its caret.
    void SetUpEditorContext(QsciScintilla& editor);
    // A key released in an editor: the syntax context follows the caret; caret keys build the
    // card up to the caret (Partial and Auto build on, no card build running); other keys
    // complete the line from the nearest line above that starts the same way (auto_complete
    // on and completion armed by the key press), the completion selected.
    void EditorKeyUp(QsciScintilla& editor, QKeyEvent& event);
    // The syntax text in the label: directive parameters firstBold to lastBold bold (firstBold
    // -1: none, the part in braces italic as for functions), optional ones italic.
    void ShowSyntaxLine(QLabel& control, const QString& syntax, int32_t lastBold, int32_t firstBold);
    // The flag list: one item per "|" part of the help; items whose letter occurs in the
    // parameter text ticked and sorted first; the ticked letters in list order.
    void FillFlagList(const QString& flagHelp);
    void CheckFlagLetters(const QString& flags);
    QString CheckedFlagLetters() const;
    // The preview panes of the log panel shown or hidden; ResetPreviewWidths gives each 15%.
    void ShowTextPreview(bool show);
    void ShowImagePreview(bool show);
    void ShowFlagList(bool show);
    void ResetPreviewWidths();
    // A tick changed: the ticked letters become the caret's line's flag parameter. A double
    // click toggles the selected item first. The right button writes them to every line of the
    // caret's line's directive. A click on the image copies it to the clipboard.
    void clbPreviewClickCheck();
    void clbPreviewDblClick();
    void clbPreviewMouseDown(Qt::MouseButton button);
    void imgPreviewClick();
    // The directive row of an upper-cased line (0 for comments and unknown names); the function
    // row of a label line such as [x]=CONCAT(a,b) (0 for none).
    int32_t DirectiveRowOfLine(const QString& upperLine) const;
    int32_t FunctionIndexOfLine(const QString& line) const;
    // The hint, the previews and the flag list for the caret's line of the current editor.
    void UpdateSyntaxContext();
    // Select the next (previous) occurrence of text in the current editor, letter case ignored,
    // wrapping round ("wrapped"); false, with "not found" and the selection reduced to the
    // caret, when there is none. An empty text is found and clears the state. showState
    // false leaves the search state label alone.
    bool FindForward(const QString& text, bool showState);
    bool FindBackward(const QString& text, bool showState);
    // The next occurrence after the selection start, wrapping silently.
    bool FindInEditor(const QString& text) override;
    void actSearchExecute();
    void actSearch_NextExecute();
    void actSearch_PrevExecute();
    void actSearch_CloseExecute();
    void actReplaceExecute();
    void actReplace_NextExecute();
    // Every occurrence in the whole text (in the selection) replaced as one undo step, then
    // "Replaced N occurrence(s) in all the text" ("in the selected text"); nothing is changed,
    // nor the deck marked modified, when there is none.
    void actReplace_AllExecute();
    void actReplace_AllSelExecute();
    QWidget* pnHint = nullptr;
    QLabel* rieHint = nullptr;
    QWidget* pnSearch = nullptr;
    QLineEdit* edtSearch = nullptr;
    QLabel* labSearch = nullptr;
    QWidget* pnReplace = nullptr;
    QLineEdit* edtReplace = nullptr;
    QPlainTextEdit* memPreview = nullptr;
    QLabel* imgPreview = nullptr;
    class QListWidget* clbPreview = nullptr;
    QAction* actSearch = nullptr;
    QAction* actSearch_Next = nullptr;
    QAction* actSearch_Prev = nullptr;
    QAction* actSearch_Close = nullptr;
    // "Label error": the caret to the first log line that names a script line and its text.
    QAction* actSearch_labellErr = nullptr;
    void actSearch_labellErrExecute();
    void SetLabelErrorSearchEnabled(bool enabled) override;
    QAction* actReplace = nullptr;
    QAction* actReplace_Next = nullptr;
    QAction* actReplace_All = nullptr;
    QAction* actReplace_AllSel = nullptr;
    // The image file and the label the panes show, so that an unchanged preview is not loaded
    // again.
    QString PreviewImageName;
    QString PreviewLabelName;

private:
    // The editors' column with the search and replace bars under it; the log panel with the
    // hint panel above it. Made once by CreateLayout.
    QWidget* CreateFindBars(QWidget* editors);
    QWidget* CreateHintPanel(QWidget* logPanel);
    void CreateFindActions();
    void SetPreviewPaneShown(QWidget& pane, bool show);
    void UpdateSyntaxHint(const QString& line, int32_t column, int32_t row);
    void UpdateValuePreview(const QString& line, int32_t column);
    bool PreviewImageFile(const QString& fileName);
    void UpdateFlagList(const QString& line, int32_t row);
    // Writes the ticked letters into the editor line; whether it changed.
    bool WriteFlagLetters(QsciScintilla& editor, int32_t line);
    void CompleteLine(QsciScintilla& editor);
    bool FindFrom(QsciScintilla& editor, const QString& text, qsizetype from, bool forward, bool showState);
    void SetSearchState(const QString& state);
    void ReplaceAllIn(bool selection);

public:
    // ---- End of syntax context ---------------------------------------------------------------

    // ---- Hint bars, to-do list, tag list and seed list (u_frmMain_Hints.cpp) ---------------
    // Shows the bar of hint n (1 to 20) above the editor tabs: "<b>Hint:</b> " and the hint's
    // text beside a "Dismiss" button. A hint already on screen is not shown twice; other numbers
    // do nothing. Raisers ask HintPending first.
    void ShowHintBar(int32_t hint) override;
    // "Dismiss": hint n (1 to 20) is seen for good (hints_log keeps it) and its bar goes.
    void DismissHint(int32_t hint);
    // The right button released on "Dismiss": every bar goes and the hints stay unseen.
    void DismissAllHints();
    // Removes every bar without marking a hint seen.
    void CloseHintBars();
    // All twenty hints unseen again (the settings dialog's "Reset").
    void ResetHints();
    // The hint numbers whose bars are on screen, top to bottom.
    QList<int32_t> ShownHints() const;
    // The deck's to-do texts, one item each; empty without a deck.
    void RefreshTodoList();
    // While the tag panel is shown: the deck's tag list text, one item per line, sorted when
    // the list was switched to sorted order.
    void RefreshTagList();
    void ClearTagList();
    // The script's next "TODO" comment with the item's text (letter case ignored, wrapping)
    // selected in the editor, which takes the focus; nothing moves when there is none.
    void lboTodoListClick(int32_t row);
    // An item ending in a blank and a card number moves the card view to that card; any other
    // item does nothing.
    void lboTagListClick(int32_t row);
    // Sorted and unsorted order swap, and the list is filled anew.
    void lboTagListDblClick();
    // "To-do line": the comment prefix and "TODO" at the caret, the editor focused.
    void actTodoLineExecute();
    // The tag list in color_front on color_back.
    void ColourTagList();
    class QListView* lboTagList = nullptr;
    class QListView* lboTodoList = nullptr;
    QAction* actTodoLine = nullptr;
    // The column the hint bars stack in, above the editor tabs.
    QWidget* pnHintBars = nullptr;

private:
    struct HintBar {
        int32_t Hint;
        QWidget* Panel;
    };
    // Puts the hint bars' column above the editor tabs of the column CreateFindBars made; gives
    // that column.
    QWidget* AddHintBars(QWidget* editorColumn);
    // The tag list, the to-do list and the "To-do line" action, in the tag panel.
    void CreateSideLists();
    void RemoveHintBar(size_t index);
    std::vector<HintBar> m_hintBars;
    bool m_tagListSorted = false;

public:
    // ---- End of hint bars and side lists ----------------------------------------------------

    // ---- Linked-data versions and go-to dialogs (u_frmMain_Versions.cpp) -----------------
    // The version list at the bottom of the tag panel: one item per version caption of the
    // current deck, at most one ticked. The tick is the active version the LINK pass uses
    // (CheckedLinkVersion follows it).
    class QListWidget* clbVerList = nullptr;
    QMenu* popVersion = nullptr;
    QAction* actVersionDiff = nullptr;
    QAction* actVersionExport = nullptr;
    // "Go to line..." (Ctrl+G).
    QAction* actGotoExecute = nullptr;
    // The item last right-clicked; -1 when none.
    int32_t SelectedVersion = -1;
    // The last ticked item; -1 when none is ticked or the list is empty.
    int32_t ActiveVersion() const;
    // The items become the current deck's captions; a tick stays on its item.
    void RefreshVersionList() override;
    void CheckVersion(int32_t index) override;
    void SetSelectedVersion(int32_t index) { SelectedVersion = index; }
    // A ticked item unticks every other one; unticking leaves no active version.
    void clbVerListClickCheck(class QListWidgetItem* item);
    // The right button: the item under position (list coordinates) becomes the selected version
    // and popVersion opens there; over empty space nothing is selected.
    void clbVerListMouseDown(const QPoint& position);
    // The selected version reduced to the cards that differ from the active one, added as a
    // version (or ticked when it is one); messages when either is missing or both are the same.
    void actVersionDiffExecute();
    // The selected version as the sheet "hh_mm_ss" of the workbook beside the script (script
    // name, "_", sheet name, ".xlsx"; the program folder for an unnamed script), after asking
    // to overwrite an existing file.
    void actVersionExportExecute();
    // The version list takes the flag list's height.
    void splCenterMoved();
    // The go-to-line dialog on the caret's line; confirmed, the caret goes to the start of the
    // chosen line (the first or last line when beyond the script).
    void actGotoExecuteExecute();
    void CreateVersionList(QWidget* tagPanel);
    void CreateGotoLineAction();
    // The list filled from the current deck; the tick kept on its index, or cleared.
    void FillVersionList(bool keepTick);
    // ---- End of linked-data versions ---------------------------------------------------------

    // ---- Symbol dialog, key tester and about box (u_frmMain_About.cpp) ---------------------
    // "Symbol": the symbol dialog; its text replaces the current editor's selection and the
    // editor takes the focus. The font and style of an Insert are remembered (symbol_font,
    // symbol_type), also when it returns no text; Cancel changes nothing.
    QAction* actPickSymbol = nullptr;
    void actPickSymbolExecute();
    // "&Info": the about box, with the cards built ever and the builds of this run and of all.
    void actInfoExecute();
    // Makes the symbol action and gives the Info button's action its command.
    void CreateAboutActions();
    // ---- End of symbol dialog, key tester and about box --------------------------------------

    // ---- Settings dialog (u_frmMain_Setup.cpp) -------------------------------------------
    // "Config": the settings dialog loaded with the current settings; after OK every setting
    // goes back to its holder and takes effect, Cancel applies nothing.
    QAction* actSetup = nullptr;
    void actSetupExecute();
    // Gives the left panel's Config button its command.
    void CreateSetupAction();
    // Every setting into the dialog: the file's keys from section "main", the options from the
    // options module, the window's own from Settings.
    void LoadSetup(class TfrmSetup& dialog) const;
    // Every setting of an accepted dialog to its holder, then applied: the button mode, the
    // comment style, the side panels, the preview panes (hidden when turned off), the hint
    // panel, each editor's look and the buttons' text size.
    void ApplySetup(const class TfrmSetup& dialog);
    // The outside programs' paths and templates and the counters switch from Settings into the
    // fields the engine reads.
    void ApplyToolSettings();
    // Every button of the window at the button text size.
    void ApplyButtonTextSize();
    // ---- End of settings dialog -----------------------------------------------------------

    // ---- Snippets, custom buttons and key bindings (u_frmMain_Snippets.cpp) ----------------
    // At start: LoadSnippets, the custom button panel filled from them, the command-less action
    // actNull, LoadKeys, then LeaveActionKeysToActions.
    void CreateSnippets();
    // Reads shortcuts.txt from the program folder into the snippet lists, after writing the
    // default file when it is missing.
    void LoadSnippets();
    // One button per snippet header of ordinals 1 to 22 on the custom panel, in the row of its
    // ordinal, showing its caption or else its letter. Called once.
    void FillCustomPanel();
    // A custom button's click: the snippet whose caption or letter the caption is (the last
    // match; Ctrl+Alt+Shift entries after Ctrl+Alt ones) goes into the current editor.
    void CustomClick(const QString& caption);
    // Ctrl+Alt+letter and Ctrl+Alt+Shift+letter: the letter's snippet (if any) into the editor,
    // the line completion disarmed, and true; false for every other key.
    bool InsertSnippetOfKey(QsciScintilla& editor, Qt::KeyboardModifiers modifiers, int key);
    // The snippet with its counters replaced at the editor's caret (replacing the selection),
    // the editor focused; an empty snippet inserts nothing. False when nothing was inserted.
    bool InsertSnippet(QsciScintilla& editor, const QString& snippet);
    // The actions of the main action list made so far, in the list's order.
    QList<QAction*> MainActions() const;
    // Applies keys.txt from the program folder when it exists; a shortcut of several actions of
    // the main list then stays with the first of them. The function keys of FunctionKeyActions
    // are read into FunctionKeys.
    void LoadKeys();
    // Writes keys.txt: one line per action of the main list, "name,shortcut", the function keys
    // as the active window has them. When the file exists, asks "Do you want to overwrite the
    // keys' file?" first (No writes nothing); shows "File saved <file>" or the reason it was
    // not. False when nothing was written.
    bool SaveKeys();
    // A button of the window whose caption's key an action of the window has loses that key, so
    // that the action runs instead of neither.
    void LeaveActionKeysToActions();
    // The snippets, index 0 for the letter A: texts, captions and the ordinals of their header
    // lines (0 for a letter without snippet); Ctrl+Alt for small letters, Ctrl+Alt+Shift for
    // capital ones.
    QStringList SnippetsCtrlAlt;
    QStringList SnippetsCtrlAltShift;
    QStringList SnippetCaptionsCtrlAlt;
    QStringList SnippetCaptionsCtrlAltShift;
    QList<int32_t> SnippetOrdinalsCtrlAlt;
    QList<int32_t> SnippetOrdinalsCtrlAltShift;
    // The run counters 1, 2, 3, A, B and C of the snippets' placeholders, shared by all tabs.
    std::array<int32_t, 6> Counters {};
    // ---- End of snippets, custom buttons and key bindings ---------------------------------

    // ---- Help, directive wizard and visual editor on the caret's line (u_frmMain_Wizards.cpp) -
    // "Help (F1)", "(F2)", "Visual Editor" (F3) and "Visual &Editor" (F4): the keys are bound only
    // while the window is active (BindFunctionKeys on activation, unbound on deactivation).
    QAction* actHelp = nullptr;
    QAction* actModify = nullptr;
    QAction* actVisualKey = nullptr;
    QAction* actVisual = nullptr;
    // Connects the panel's Help and (F2) buttons and makes the two visual editor actions.
    void CreateWizardActions();
    // The four actions above get their keys of FunctionKeys, or none.
    void BindFunctionKeys(bool bind);
    // actHelp, actModify, actVisualKey and actVisual, and the keys they have while the window is
    // active: F1 to F4 unless keys.txt gives others.
    std::array<QAction*, 4> FunctionKeyActions() const;
    std::array<QKeySequence, 4> FunctionKeys { QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_F2),
        QKeySequence(Qt::Key_F3), QKeySequence(Qt::Key_F4) };
    // The directive's name, "=" and the parameters the directive wizard returns; only the name
    // and "=" for a directive without parameters; empty for an unknown code or a cancelled
    // wizard.
    QString RunDirectiveWizard(int32_t directive, TDeck* deck);
    // A directive menu item: the wizard's line at the caret, the editor focused.
    void InsertDirectiveLine(int32_t directive);
    // The help page of the caret line's directive, MACRO, END, function, or else "editor".
    void actHelpExecute();
    // The directive wizard on the caret's line, which it rewrites itself; autoPick presses its
    // rectangle picker at once. Refused with a message for an unknown directive, a line calling
    // a function and a frame among items 2 to 4. The deck is marked modified.
    void EditLineWithWizard(bool autoPick = false);
    // The visual editor on the VISUAL block at the caret (validating first when needed); an
    // accepted editor's block replaces the old one. The oversampling, BuildingCard and
    // auto_complete come back and the temporary files go however it ends.
    void actVisualExecute();
    // What actVisualExecute does once the script is validated: the refusals, the editor run and
    // the block written back.
    void RunVisualEditor(TDeck& deck, QsciScintilla& editor);
    // The refusals of the visual editor for a block: a line calling a function; a frame
    // reference that a line outside the block also uses. False without such a block.
    bool VisualBlockHasFunctions(int32_t block) const;
    bool VisualBlockUsesOuterFrames(int32_t block) const;
    // ---- End of help, directive wizard and visual editor -----------------------------------

    // ---- Insert pickers and text generators (u_frmMain_Insert.cpp) -------------------------
    // Each puts its text at the caret of the current editor and focuses it; a cancelled dialog,
    // an empty answer or a missing file inserts nothing and keeps the selection.
    QAction* actInsert = nullptr;
    QMenu* popInsert = nullptr;
    // Makes the insert actions and the menu popInsert; called once at start.
    void CreateInsertActions();
    void actInsertExecute();
    void actPickColorExecute();
    void actPickFontExecute();
    void actPickHTMLfontExecute();
    void actPickImageExecute();
    void actPickGradientExecute();
    void actPickIncludeExecute();
    void actPickLinkExecute();
    void actPickLabelExecute();
    void actPickFrameExecute();
    void actPickFolderExecute();
    void actImageEncExecute();
    void actLoremIpsumExecute();
    void actMissingLabelsExecute();
    void actMissingFontsExecute();
    void actReadPDFModExecute(bool withNames);
    void actPickExpressionExecute();
    void actObjectFramesExecute();
    // The game-icons picker, its index loaded first (offering the download), shown modally; its
    // lines inserted.
    void actGameIconsExecute();
    // Shows the game-icons picker until it closes; tests answer in its place.
    std::function<void(TfrmGameIcons& picker)> RunGameIcons;
    // The special characters of the options module (changed by SPECIAL).
    void InsertSpecialChar(QChar TDMBase::*which);
    // The HTML font counter of the run, over all tabs: the next HTMLFONT line's number.
    int32_t HtmlFontCounter = 1;
    // ---- End of insert pickers and text generators -----------------------------------------

    // ---- MainWindowServices --------------------------------------------------------------
    void ShowHintPanel(bool show) override;
    std::unique_ptr<DeckWindows> CreateDeckWindows(TDeck& deck) override;
    void SetStatusPanelText(int32_t panel, const QString& text) override;
    void SetDeckCaption(const TDeck& deck, const QString& caption) override;
    void SetViewButtonDown(DeckView view, bool down) override;
    void RefreshDeckActions(const TDeck& deck) override;
    int32_t FormHeight() const override;
    int32_t PreviewPanelWidth() const override;
    void SetPreviewPanelHeight(int32_t height) override;
    void SetBuildProgress(int32_t position, int32_t maximum) override;
    // Paints, timers and the like run; so does a click on Cancel while busy. Any other input of
    // the user waits for the event loop outside busy mode and is dropped in it.
    void ProcessPendingEvents() override;
    bool SaveScriptForReaders() override;
    // With show, the rendering window at the main window's top-left corner, 200 wide and 0 high,
    // shown without taking the focus; without, hidden.
    void ShowRenderHost(bool show) override;
    QString EditorLineText(int32_t line) const override;
    int32_t EditorCaretLine() const override;
    QString EditorText() const override;
    void ReplaceEditorLines(int32_t first, int32_t last, const QString& text) override;
    void FocusEditorLine(int32_t line) override;
    bool HintPending(int32_t hint) const override;
    void LogSeed(uint32_t seed, int32_t card, bool range) override;
    void SetDirectEditLink(const QString& fileName, const QString& sheetName) override;
    void SetDirectEditMultiField(const QString& field) override;
    void ShowPlaceholders(TDeck* deck, bool show) override;
    // The play-test table window lays itself out from the record lists kept here, so only the
    // deck, the shown state and the builds' ends reach it.
    bool IsTableVisible() const override;
    void ResetTableForDeck(TDeck& deck) override;
    void RefreshTableImages() override;
    void StoreCardLocated(TDeck& deck) override;
    TableControls PlayTableControls() const override;
    void OpenTableAfterBuild() override;
    void RunSimulatorSample() override;
    bool PreviewOn() const override;
    void SetPreviewOn(bool on) override;
    void SetPlayTableControls(const TableControls& controls) override;
    // The help window with the page of the name, captioned "Help: " and the name; nothing before
    // the program's windows exist.
    void ShowDirectiveHelp(const QString& name) override;
    // After the directive wizard wrote a line: Build card when automatic build is on and no
    // card build runs.
    void WizardLineWritten() override;
    // Validate when the Build action is disabled.
    void ValidateBeforePick() override;
    // The card the card view shows (dbiCard), unscaled; null while it shows none.
    QImage CardViewImage() const override;
    // The input dialog's preview: "Auto build" ticked and no card build running; Build card.
    bool CardPreviewOn() const override;
    void BuildCurrentCard() override;
    // The Render window follows the list the validation keeps.
    void ClearRenderings() override;
    // The sections window shown or hidden for the validation that lists sections.
    void ShowSections(bool show) override;
    // The sections window while it exists (it registers itself).
    TfrmSections* SectionsWindow = nullptr;
    int32_t AddRendering(const QString& caption) override;
    void SelectRendering(int32_t index) override;
    // The Render window while it exists (it registers itself).
    TfrmRenderings* RenderingsWindow = nullptr;
    // The game-icons picker of the program's windows keeps the icon index; without those
    // windows no index is loaded.
    bool GameIconsLoaded() const override;
    bool LoadGameIcons(const QString& fontName, bool ask) override;
    QString IconCodeForKey(const QString& key) const override;

    // ---- Tab gestures, window layout and small commands (u_frmMain_Gestures.cpp) -----------
    // Made with the tab menu: the tab bar's mouse (the middle button closes the tab under the
    // pointer; the left button dragged from the active tab and released over another tab moves
    // the active tab there), the commands below ("Rename" and "Create batch" in the tab menu)
    // the rows of buttons under the card view (pnRightClientClient) and the status bar's click.
    void CreateSmallCommands();
    // The tab whose header holds the point (tab bar coordinates, left and top inclusive),
    // searching from the last tab; -1 beside every tab.
    int32_t TabIndexAt(QPoint at) const;
    void pcEditMouseDown(Qt::MouseButton button, QPoint at);
    void pcEditDragDrop(QPoint at);
    // The next (previous) visible tab, wrapping round.
    void actTabNextExecute();
    void actTabPrevExecute();
    // The visible tab step tabs away becomes current, or the current one is shown again.
    void StepTab(int step);
    // Save as; the old file goes once the new one is written, unless both are one file.
    void actRenameExecute();
    // A shell script beside the script (its name with ".sh", mode 755) running the program on
    // it with "/CREATEPDF" and "/NOPDFDIAG"; nothing for a script without a file name.
    void actBatchCreateExecute();
    // The main window over the left half of the desktop's work area and the play-test table
    // over the right half while the table is shown; otherwise the main window over all of it.
    void TileWindows() override;
    // The current deck to the simulator window, shown beside the main window.
    void actSimulatorExecute();
    // A double click under the card view: the right panel a sixth of the window wide (180 at
    // least), the card preview fitted to it.
    void pnRightClientClientDblClick();
    // The card panel took a new width from its splitter: the card view keeps the card's
    // proportions at that width, and the status bar's file name takes the centre's width.
    void splRightMoved();
    // "Open reference" (F12): the program's manual (ManualFileName) with the desktop's viewer,
    // downloaded first when it is missing and the user agrees. The download address is key
    // manual_url of section main: the manual's folder, the file name added, or the whole
    // address of a ".pdf". With none set, a missing manual is reported and nothing fetched.
    void actReferenceExecute();
    // "quarvex-manual_" and the program's version with "_" for ".", ".pdf", beside the settings.
    static QString ManualFileName();
    // A click on the status bar: the script's folder in the desktop's file manager (the
    // program's folder for an unsaved script).
    void sbMainClick();
    // "Export": popExport under its button. The Screentop item: the Screentop JSON window over
    // the current deck, modal.
    void actExportExecute();
    void actModSGGExecute();
    QAction* actExport = nullptr;
    QAction* actModSGG = nullptr;
    QMenu* popExport = nullptr;
    QAction* actReference = nullptr;
    QAction* actTabNext = nullptr;
    QAction* actTabPrev = nullptr;
    QAction* actRename = nullptr;
    QAction* actBatchCreate = nullptr;
    QAction* actTileWindows = nullptr;
    QAction* actSimulator = nullptr;
    // ---- End of tab gestures, window layout and small commands ------------------------------

protected:
    void closeEvent(QCloseEvent* event) override;
    // A double click on a range field copies its text into the other one.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The status bar's first panel follows the left panel; the log keeps a quarter of its
    // panel; the card view keeps the card's proportions.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

public:
    // ---- Deck comparison, update check and dropped files -----------------------------------
    // (u_frmMain_Compare.cpp, u_frmMain_Update.cpp, u_frmMain_Drops.cpp)
    // The comparison window, made at start, and the "Comp" button that shows it.
    std::unique_ptr<class TfrmDeckCompare> DeckCompare;
    QPushButton* btnDeckComp = nullptr;
    bool DeckCompareShown = false;
    // Makes the comparison window and gives the button that shows it.
    QPushButton* CreateDeckCompare(QWidget* panel);
    // On: one column per open deck in tab order, then the window shown; off: hidden and emptied.
    // The button follows the flag.
    void SetDeckCompareShown(bool shown);
    // The deck's columns in the shown comparison window follow its store (a build, a move).
    void RefreshDeckCompare(const TDeck& deck);
    // The maker's version file fetched from address into "Quarvex.ver" beside the settings; a
    // newer version than ownVersion (compared part by part as numbers) asks to open the web
    // site (WebSiteAddress; Yes opens nothing when it is not set). Up to date, or the file
    // unreadable, the caption says so; nothing is shown then. An empty address fetches nothing
    // and counts as unreadable.
    void CheckNewVersion(const QString& address, const QString& ownVersion);
    // The check against the address of key version_url of section main (empty by default), once
    // per run, with the option checkver on.
    void CheckNewVersionOnce();
    // The program's web site: key website_url of section main, empty by default.
    static QString WebSiteAddress();
    bool NewVersionChecked = false;
    // Files dropped on the window: only the last name counts. Data files give a LINK line,
    // images an IMAGE line, a folder the new-deck wizard's script with its images; anything
    // else is opened as a script after the save question.
    void DropFiles(const QStringList& names);
    // The lines after the editor's last line, in its line ends.
    void AppendScriptLines(QsciScintilla& editor, const QStringList& lines);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A drag over a script editor's text (entering, moving or dropped): files are taken as on
    // the window, and true; anything else, text above all, is left to the editor.
    bool EditorDragEvent(QDropEvent& event);
    // ---- End of deck comparison, update check and dropped files ----------------------------

private:
    // ---- Validate, build and the batch run (their own units) ----
    bool SaveBeforeBuild();
    bool SaveDeckIfNeeded();
    void ReplaceSelectionKeepingIt(const QString& text);
    void ReplaceScriptKeepingCaretLine(const QString& text);
    bool OpenBuildAndWrite(const CommandLineRequest& request);
    bool BuildForBatch(const CommandLineRequest& request);
    void CycleBuildForBatch();
    bool RunBatchAction(TCommandAction action, const CommandLineRequest& request, const QString& outputFolder);
    // ---- End of validate, build and the batch run ----

    // LogView
    void LogLineAdded(const QString& memoText) override;
    void LogCleared() override;
    void LogStatusChanged(const QString& text, const QString& hint) override;

    // ---- New deck, recent files and commands ----
    void CreateCommandActions();
    void CreateTabMenu();
    QWidget* CreateSidePanel(const QString& name);
    void DockSidePanel(QWidget* panel, int32_t dock);
    QAction* AddRecentItem(const QString& caption, int32_t position);
    // The Print action of the left panel (its command lives with the outputs); null when absent.
    QAction* PrintAction() const;
    // The reset the three new-script commands share, then the template (lines null) or the lines.
    void StartNewScript(const QStringList* lines);
    // ---- End of new deck, recent files and commands ----
    // The save question for every tab, also after one refused; whether all may close.
    bool AskSaveEveryTab();
    // The script list's own question about its unsaved list when it is shown; whether it may close.
    bool AskSaveScriptList();
    // The program ends with this window: the decks' windows are hidden as they are and every
    // other window closes by its own close; false when one refuses.
    bool CloseOtherWindows();
    void CreateLayout();
    QWidget* CreateButtonPanel();
    void CreateActions();
    QWidget* CreateCardPanel();
    QWidget* CreateLogPanel();
    // A new editor configured from the settings, on a new page; the page's index.
    QsciScintilla* CreateEditor();
    // A new deck bound to the editor and page, appended to the list; its index.
    int32_t AddDeck(QsciScintilla* editor, QWidget* page);
    void ReadSettings();
    void WriteSettings();
    void ApplySettings();
    void OpenLastWork();
    void SaveLastWork(IniFile& file) const;
    void OnEditorChanged(QsciScintilla* editor);
    void ShowDeckWindows();
    // A new script in the deck, or the deck closes: the placeholder pictures its validation made
    // go (as at the end of a build), and the Placeholders window lets go of its list.
    void ForgetPlaceholders(TDeck& deck);
    void UpdateDeckFolder();
    void OnRangeEdited(QLineEdit* edit, bool start);

    TDMBase* m_base = nullptr;
    std::unique_ptr<TDMBase> m_ownedBase;
    TLog m_log;
    std::unique_ptr<TEngine> m_engine;
    std::unique_ptr<TListDeck> m_decks;
    int32_t m_deckIndex = 0;
    bool m_linkAutoOn = false;
    std::unique_ptr<BusyInputGate> m_inputGate;
    // Busy mode shows Cancel: a build runs, rather than an output.
    bool m_busyBuilding = false;
    // A sample of the simulator's "Run script" validates and builds although the window is busy.
    bool m_simulatorSample = false;
    std::array<QLabel*, 3> m_statusPanels {};
    std::array<QPushButton*, 3> m_viewButtons {};
    QWidget* m_cardPanel = nullptr;
    // ---- Preview panes of the log panel ----
    void ApplyPreviewWidths();
    // The log memo at the height of the setting log_height, the script above taking the rest.
    void ApplyLogHeight();
    QSplitter* m_centre = nullptr;
    void ReadPreviewWidths();
    QSplitter* m_logPanel = nullptr;
    // memPreview, imgPreview and clbPreview, in the order of their width keys.
    std::array<QWidget*, 3> m_previewPanes {};
    bool m_previewWidthsApplied = false;
    // ---- End of preview panes ----
    // The font files registered by LoadIconFont, with their ids in the font database.
    QHash<QString, int> m_iconFontIds;
    // A build of cards for a look (Build card, Build pre visual): the card view unbound, the
    // progress bars still and the script not shown after validation while it lives.
    class QuietCardBuild {
    public:
        explicit QuietCardBuild(TfrmMain& main);
        ~QuietCardBuild();
        QuietCardBuild(const QuietCardBuild&) = delete;
        QuietCardBuild& operator=(const QuietCardBuild&) = delete;

    private:
        TfrmMain& m_main;
        bool m_showProgress;
        bool m_noShowScript;
        // QuickBuild, BuildingOneCard, KeepStore
        std::tuple<bool, bool, bool> m_flags;
    };
    // ---- Card view ----
    // The card view and its navigation row, appended to the panel's column.
    void CreateCardView(QWidget* panel);
    void MoveCard(void (TDMData::*move)());
    // The card view shows the store's card (attached), else stays blank.
    void ShowCardView();
    // The card shown, scaled to the view's size.
    void ScaleCardView();
    QImage m_shownCard;
    WheelHook* m_cardWheel = nullptr;
    // The mouse, keys and wheel on the card view, its number and the step buttons; true when
    // the event was used up.
    bool CardViewEvent(QObject* watched, QEvent* event);
    // Keys and mouse of a script editor (or its text area) to the editor's handlers; true when
    // the event was used up.
    bool ScriptEditorEvent(QObject* watched, QEvent* event);
    const std::vector<CardBox>& CurrentCardBoxes();
    bool m_cardViewAttached = true;
    // Raised by every change of a script, so that the boxes under the pointer follow it.
    uint64_t m_scriptRevision = 0;
    CardBoxIndex m_cardBoxes;
    // ---- End of card view ----
};
