/*
 * Builds the main window, arranges its panels, carries its settings to and from the ini file,
 * closes it, sizes the log panel's preview panes and keeps track of icon fonts. The constructor
 * works in a fixed order: the options module, the deck list, the engine and the grid-editor hooks,
 * then the actions, then the layout that uses them, then the first deck, the settings, the
 * placement, the recent files and the last work, and finally the start timer. The destructor stops
 * the timers first and writes the settings while the controls still exist. Only after that does it
 * free the grid editor, the engine, the decks and the options module. Action, control and timer
 * handlers go through RunHandler, so an exception a handler lets out ends up in the log. Preview
 * pane widths are stored as percentages of the log panel.
 */
#include "u_frmMain.h"

#include "u_frmDeckCompare.h"
#include "u_frmDirect.h"

#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_ExceptionBoundary.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "script/u_TEngine.h"
#include "u_BusyInputGate.h"
#include "u_DeckWindows.h"
#include "u_ProgramWindows.h"
#include "u_frmScriptList.h"
#include "widgets/u_FormPlacement.h"
#include "widgets/u_SplitterBar.h"
#include "u_frmMain_Panels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "u_Qsci.h"

#include <algorithm>
#include <numeric>

namespace {

// Holder of the window that Instance returns. The constructor sets it, and the destructor clears
// it only while it still points at that window.
TfrmMain*& ProgramMainWindow()
{
    static TfrmMain* window = nullptr;
    return window;
}

// QUARVEX_VERSION is joined to the literal at compile time, so the caption is fixed for the run.
const QString kCaption = QStringLiteral("Quarvex - Ver. " QUARVEX_VERSION);
const QString kMainForm = QStringLiteral("form_main");

// A directive has flag help exactly when it names its flag parameter; a row with one and not the
// other is reported, and start-up goes on.
void ReportFaultyFlagRows()
{
    for (const TKeyword_flags& row : DirectiveFlagTable) {
        // The two tests differ exactly when one side is set without the other. For example, a
        // FlagParam of 2 with empty help is reported, and a FlagParam of 0 with empty help is not.
        const bool noParam = row.FlagParam == 0;
        const bool noHelp = QString::fromLatin1(row.FlagHelp).isEmpty();
        if (noParam != noHelp)
            ShowMessage(QStringLiteral("Error ") + QString::fromLatin1(row.Name));
    }
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    // Drops reach dragEnterEvent and dropEvent only with this set.
    setAcceptDrops(true);
    // The decks made below ask the registered window for their own windows and deck number.
    SetMainWindow(this);
    // Instance gives this window from here on, including to code that runs inside the rest of this
    // constructor.
    ProgramMainWindow() = this;

    m_ownedBase = std::make_unique<TDMBase>(TDMBase::Settings::Read);
    // m_base is the pointer the rest of the window reads. The destructor still uses it for
    // NoIniSave and WriteLog before m_ownedBase frees the object.
    m_base = m_ownedBase.get();
    setWindowTitle(kCaption);
    setMinimumSize(700, 600);

    m_decks = std::make_unique<TListDeck>();
    // The engine gets m_log, which the class declares before m_engine, so the log is already
    // constructed here.
    m_engine = std::make_unique<TEngine>(m_log);
    // The hooks run later, from the grid editor. They use chkAutoBuild and btnDirectEdit, which
    // CreateLayout makes further down.
    TfrmDirect::MainWindowHooks hooks;
    hooks.AutoBuildOn = [this] { return chkAutoBuild->isChecked(); };
    hooks.AutoBuildAfterEdit = [this] { AutoBuildAfterEdit(); };
    hooks.BuildCard = [this] { actBuildCardExecute(); };
    hooks.DeckFolder = [this] { return CurrentDeck() ? CurrentDeck()->Folder : QString(); };
    hooks.Closed = [this] { btnDirectEdit->setChecked(false); };
    DirectEditor = std::make_unique<TfrmDirect>(std::move(hooks));
    DeckCounter = 1;
    // CreateCardPanel, inside CreateLayout, reads actRangeAll, actGotoCard, actScriptList and
    // actTable, so every action must exist before the layout is built.
    CreateActions();
    CreateCommandActions();
    CreateGotoLineAction();
    CreateLayoutActions();
    CreateLayout();
    ConnectOutputActions();
    CreateAboutActions();
    CreateSetupAction();
    CreateWizardActions();
    CreateInsertActions();
    CreateLinkActions();
    CreateTabMenu();
    // The window becomes the log's view only after CreateLayout, because LogLineAdded and the
    // other view methods write into meLog and labLog.
    m_log.SetLines(this);
    m_log.SetStatusLabel(true);

    QsciScintilla* editor = CreateEditor();
    // The first deck takes the page tsBase that CreateLayout put at tab 0, rather than a new page.
    AddDeck(editor, pcEdit->widget(0));
    SelectDeck(0);

    ReadSettings();
    // ApplySettings sets the check boxes and the current deck's views, so it runs after the first
    // deck exists.
    ApplySettings();
    LoadFormPlacement(*this, kMainForm, 1024, true, 768);
    LoadRecentFiles(IniFile(IniFileName()));
    ReportFaultyFlagRows();
    CreateSnippets();
    // OpenLastWork fills the first tab and adds one tab for each further key it reads.
    if (Settings.LastWork)
        OpenLastWork();
    StartStartTimer();
}

TfrmMain::~TfrmMain()
{
    // Stopping the timers first keeps any tick from running into a window that is being taken
    // apart.
    timStart->stop();
    timLinkAuto->stop();
    // The program's own fonts stay registered for the rest of the process; the icon font the
    // picker chose goes with the window.
    UnloadIconFont();
    // Settings are written while the controls they read, such as the view buttons, meLog and
    // pnRight, are still alive.
    if (!m_base->NoIniSave)
        WriteSettings();
    // The grid editor and the engine go before the decks are cleared, and the log is saved before
    // it is detached and before the options module is freed.
    DirectEditor.reset();
    m_engine.reset();
    m_decks->Clear();
    if (m_base->WriteLog)
        m_log.SaveToFile(SettingsFolder() + FileNameInstanceId() + QStringLiteral("Quarvex.log"));
    m_log.SetLines(nullptr);
    m_ownedBase.reset();
    DeleteTempLinkFiles();
    SetMainWindow(nullptr);
    // The pointer is cleared only if it still points at this window, so that a newer main window
    // stays registered.
    if (ProgramMainWindow() == this)
        ProgramMainWindow() = nullptr;
}

TfrmMain* TfrmMain::Instance()
{
    return ProgramMainWindow();
}

TDeck* TfrmMain::CurrentDeck() const
{
    return m_decks->GetItem(m_deckIndex);
}

QsciScintilla* TfrmMain::CurrentEditor() const
{
    const TDeck* deck = CurrentDeck();
    // qobject_cast gives null when the deck's editor is not a QsciScintilla, so callers get null
    // in that case as well as without a deck.
    return deck ? qobject_cast<QsciScintilla*>(deck->Editor) : nullptr;
}

// ---- Layout -------------------------------------------------------------------------------

void TfrmMain::CreateActions()
{
    // Each action is parented to the window, so Qt frees it along with the window.
    auto make = [this](const QString& caption, const QString& name) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        return action;
    };
    actValidate = make(QStringLiteral("&Validate"), QStringLiteral("actValidate"));
    actBuild = make(QStringLiteral("&Build deck"), QStringLiteral("actBuild"));
    actValBuild = make(QStringLiteral("Validate+B&uild"), QStringLiteral("actValBuild"));
    actBuildCard = make(QStringLiteral("Build card"), QStringLiteral("actBuildCard"));
    actBuildPreVisual = make(QStringLiteral("Build pre visual"), QStringLiteral("actBuildPreVisual"));
    actStop = make(QStringLiteral("Cancel"), QStringLiteral("actStop"));
    actSave = make(QStringLiteral("Save"), QStringLiteral("actSave"));
    actTabAdd = make(QStringLiteral("Add new tab"), QStringLiteral("actTabAdd"));
    actTabVersion = make(QStringLiteral("Add new version"), QStringLiteral("actTabVersion"));
    actTabDel = make(QStringLiteral("Close current tab"), QStringLiteral("actTabDel"));
    actRangeAll = make(QStringLiteral("&All deck"), QStringLiteral("actRangeAll"));
    actExit = make(QStringLiteral("E&xit program"), QStringLiteral("actExit"));
    // Build starts disabled, and Cancel stays hidden until busy mode shows it.
    actBuild->setEnabled(false);
    actStop->setVisible(false);
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actTabAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actTabVersion->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    actTabDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    actBuildCard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actValidate->setShortcut(QKeySequence(Qt::ALT | Qt::Key_V));
    actBuild->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    actRangeAll->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    actExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    ConnectAction(actValidate, [this] { actValidateExecute(); });
    ConnectAction(actBuild, [this] { actBuildExecute(); });
    ConnectAction(actValBuild, [this] { actValBuildExecute(); });
    ConnectAction(actBuildCard, [this] { actBuildCardExecute(); });
    ConnectAction(actBuildPreVisual, [this] { actBuildPreVisualExecute(); });
    ConnectAction(actStop, [this] { actStopExecute(); });
    ConnectAction(actSave, [this] { actSaveExecute(); });
    ConnectAction(actTabAdd, [this] { actTabAddExecute(); });
    ConnectAction(actTabVersion, [this] { actTabVersionExecute(); });
    ConnectAction(actTabDel, [this] { actTabDelExecute(); });
    ConnectAction(actRangeAll, [this] { actRangeAllExecute(); });
    ConnectAction(actExit, [this] { actExitExecute(); });
    // Shortcuts of actions that are in no menu work only once the actions are added to a widget,
    // here the window.
    addActions({ actValidate, actBuild, actValBuild, actBuildCard, actBuildPreVisual, actStop, actSave, actTabAdd, actTabVersion, actTabDel,
        actRangeAll, actExit });

    timStart = new QTimer(this);
    // A single one-second shot. StartStartTimer starts it, and its tick runs the command line.
    timStart->setInterval(1000);
    timStart->setSingleShot(true);
    connect(timStart, &QTimer::timeout, this, [this] { timStartTimer(); });
    // Repeats every second while running. Each tick goes through RunHandler under the name
    // LINKAUTO.
    timLinkAuto = new QTimer(this);
    timLinkAuto->setInterval(1000);
    connect(timLinkAuto, &QTimer::timeout, this,
        [this] { RunHandler(QStringLiteral("LINKAUTO"), [this] { timLinkAutoTimer(); }); });
}

void TfrmMain::RunHandler(const QString& what, const std::function<void()>& handler)
{
    // Any exception the handler lets out is passed to the log as a problem, and the call returns
    // normally.
    RunGuarded(what, handler, [this](const QString& message) { m_log.AddProblem(message); });
}

void TfrmMain::ConnectAction(QAction* action, std::function<void()> handler)
{
    connect(action, &QAction::triggered, this,
        [this, action, handler = std::move(handler)] { RunHandler(action->toolTip(), handler); });
}

QAction* TfrmMain::NewAction(
    const QString& caption, const QString& name, const QKeySequence& shortcut, std::function<void()> handler)
{
    // One call does what CreateActions does in steps: names the action, gives it a shortcut,
    // connects it through RunHandler and adds it to the window.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    ConnectAction(action, std::move(handler));
    addAction(action);
    return action;
}

void TfrmMain::CreateLayout()
{
    auto* central = new QWidget(this);
    // From left to right the row holds the button panel, the custom panel, the centre splitter,
    // the tag panel, the splitter bar and the card panel. Only the centre stretches.
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);

    pnLeft = CreateButtonPanel();
    row->addWidget(pnLeft);
    pnCustom = CreateSidePanel(QStringLiteral("pnCustom"));
    row->addWidget(pnCustom);

    auto* centre = new QSplitter(Qt::Vertical, central);
    centre->setObjectName(QStringLiteral("pnCenter"));
    m_centre = centre;
    pcEdit = new QTabWidget(centre);
    pcEdit->setObjectName(QStringLiteral("pcEdit"));
    auto* base = new QWidget(pcEdit);
    base->setObjectName(QStringLiteral("tsBase"));
    base->setLayout(new QVBoxLayout);
    base->layout()->setContentsMargins(0, 0, 0, 0);
    // The base page has no caption here. It is the page of the first deck that the constructor
    // adds.
    pcEdit->addTab(base, QString());
    // The editor tabs sit inside the find bars' column, and the hint bars go above them. The log
    // panel sits inside the hint panel.
    centre->addWidget(AddHintBars(CreateFindBars(pcEdit)));
    centre->addWidget(CreateHintPanel(CreateLogPanel()));
    // A larger window gives its height to the script; the log keeps its own (log_height).
    centre->setStretchFactor(0, 1);
    centre->setStretchFactor(1, 0);
    row->addWidget(centre, 1);
    pnTag = CreateSidePanel(QStringLiteral("pnTag"));
    row->addWidget(pnTag);
    CreateSideLists();
    CreateVersionList(pnTag);
    // The side panel reads tags, versions and the to-do list from the top.
    auto* side = static_cast<QBoxLayout*>(pnTag->layout());
    side->removeWidget(clbVerList);
    // The version list is moved to just before the to-do list, so it stands between the tag list
    // and the to-do list.
    side->insertWidget(side->indexOf(lboTodoList), clbVerList);

    pnRight = CreateCardPanel();
    // The bar resizes pnRight and stops at RightPanelMinimumWidth. Its Moved callback runs
    // splRightMoved through RunHandler.
    splRight = new SplitterBar(*pnRight, RightPanelMinimumWidth, central);
    splRight->setObjectName(QStringLiteral("splRight"));
    splRight->Moved = [this] { RunHandler(QStringLiteral("splRight"), [this] { splRightMoved(); }); };
    row->addWidget(splRight);
    row->addWidget(pnRight);
    setCentralWidget(central);

    // Three status panels. Only panel 1 stretches, and panel 0 later takes the left panel's width
    // in resizeEvent.
    for (size_t i = 0; i < m_statusPanels.size(); ++i) {
        m_statusPanels[i] = new QLabel(this);
        statusBar()->addWidget(m_statusPanels[i], i == 1 ? 1 : 0);
    }
    m_statusPanels[0]->setMinimumWidth(97);
    m_statusPanels[2]->setMinimumWidth(50);
    connect(pcEdit, &QTabWidget::currentChanged, this,
        [this] { RunHandler(QStringLiteral("Tab change"), [this] { pcEditChange(); }); });
}

QWidget* TfrmMain::CreateLogPanel()
{
    // Index 0 of this splitter is the log column. ApplyPreviewWidths and ReadPreviewWidths rely on
    // that when they treat sizes[0] as the log's share.
    auto* panel = new QSplitter(Qt::Horizontal, this);
    panel->setObjectName(QStringLiteral("pnLog"));
    auto* log = new QWidget(panel);
    auto* column = new QVBoxLayout(log);
    column->setContentsMargins(0, 0, 0, 0);
    labLog = new QLabel(log);
    labLog->setObjectName(QStringLiteral("labLog"));
    meLog = new QPlainTextEdit(log);
    meLog->setObjectName(QStringLiteral("meLog"));
    meLog->setReadOnly(true);
    column->addWidget(labLog);
    column->addWidget(meLog, 1);
    panel->addWidget(log);
    // The label, image and text previews of the caret's line, each beside a splitter.
    auto* labels = new QListWidget(panel);
    labels->setObjectName(QStringLiteral("clbPreview"));
    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("imgPreview"));
    image->setAlignment(Qt::AlignCenter);
    auto* text = new QPlainTextEdit(panel);
    text->setObjectName(QStringLiteral("memPreview"));
    text->setReadOnly(true);
    // The panes are added as list, image, text, but m_previewPanes holds them as text, image, list
    // to match WidMemPreview, WidImgPreview and WidClbPreview. indexOf maps between the two
    // orders.
    m_previewPanes = { text, image, labels };
    for (QWidget* pane : { static_cast<QWidget*>(labels), static_cast<QWidget*>(image), static_cast<QWidget*>(text) })
        panel->addWidget(pane);
    // The log column cannot be dragged down to nothing.
    panel->setCollapsible(0, false);
    m_logPanel = panel;
    return panel;
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The panes' widths are shares of the log panel, which has its width only once shown; the
    // log's height is what is left of the centre's.
    if (!m_previewWidthsApplied) {
        ApplyPreviewWidths();
        ApplyLogHeight();
        ShowHintOnce(HintDropSpreadsheet);
    }
    // From here on, ReadPreviewWidths takes the splitter's sizes as the truth.
    m_previewWidthsApplied = true;
}

void TfrmMain::ApplyLogHeight()
{
    const QList<int> sizes = m_centre->sizes();
    // Example: sizes {500, 200} with meLog 150 high gives total 700 and around 50. A LogHeight of
    // 180 then gives log 230 and sizes {470, 230}.
    const int total = sizes.value(0) + sizes.value(1);
    // The log panel holds the memo and what stands above it (its label, the hint).
    const int around = sizes.value(1) - meLog->height();
    // around counts only the space above the memo, so LogHeight stays the memo's own height. The
    // clamp keeps both parts at least 0.
    const int log = std::clamp(Settings.LogHeight + std::max(0, around), 0, total);
    m_centre->setSizes({ total - log, log });
}

// The splitter keeps the proportions of the sizes it is given, so the percentages themselves
// serve as sizes and hold whatever width the log panel takes later.
void TfrmMain::ApplyPreviewWidths()
{
    const std::array<int32_t, 3> percent { Settings.WidMemPreview, Settings.WidImgPreview, Settings.WidClbPreview };
    QList<int> sizes(m_logPanel->count(), 0);
    int rest = 100;
    for (size_t i = 0; i < m_previewPanes.size(); ++i) {
        const int width = std::clamp(percent[i], 0, 100);
        // Example: 20, 15 and 10 percent, all panes shown, give pane sizes of 2000, 1500 and 1000,
        // and the log rest 55, which becomes 5500.
        sizes[m_logPanel->indexOf(m_previewPanes[i])] = width * 100;
        // The log takes the share of a hidden pane.
        if (!m_previewPanes[i]->isHidden())
            rest -= width;
    }
    // Percentages above 100 in total leave the log at 0 rather than negative.
    sizes[0] = std::max(rest, 0) * 100;
    m_logPanel->setSizes(sizes);
}

void TfrmMain::ReadPreviewWidths()
{
    // Never shown, the panes still have the widths that were read.
    if (!m_previewWidthsApplied)
        return;
    const QList<int> sizes = m_logPanel->sizes();
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // A splitter without size, for instance one never laid out, would divide by zero. The stored
    // widths stay as they are.
    if (total <= 0)
        return;
    const std::array<int32_t*, 3> percent { &Settings.WidMemPreview, &Settings.WidImgPreview, &Settings.WidClbPreview };
    // A hidden pane has no width in the splitter; it keeps the one it had when shown.
    for (size_t i = 0; i < m_previewPanes.size(); ++i)
        if (!m_previewPanes[i]->isHidden())
            *percent[i] = RoundToInt32(double(sizes[m_logPanel->indexOf(m_previewPanes[i])]) * 100.0 / total);
}

QWidget* TfrmMain::CreateCardPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnRight"));
    auto* column = new QVBoxLayout(panel);
    // The card view and its navigation row come first in the column, above the check boxes.
    CreateCardView(panel);

    auto check = [panel](const QString& caption, const QString& name) {
        auto* box = new QCheckBox(caption, panel);
        box->setObjectName(name);
        return box;
    };
    chkTestLink = check(QStringLiteral("Link first"), QStringLiteral("chkTestLink"));
    chkTestLinkDis = check(QStringLiteral("Link dis."), QStringLiteral("chkTestLinkDis"));
    chkPreview = check(QStringLiteral("View 1"), QStringLiteral("chkPreview"));
    chkAutoBuild = check(QStringLiteral("Auto build"), QStringLiteral("chkAutoBuild"));
    chkHighlight_all = check(QStringLiteral("Highlight"), QStringLiteral("chkHighlight_all"));
    chkPartial = check(QStringLiteral("Partial"), QStringLiteral("chkPartial"));
    for (QCheckBox* box : { chkTestLink, chkTestLinkDis, chkPreview, chkAutoBuild, chkHighlight_all, chkPartial })
        column->addWidget(box);
    // These toggles copy the box state straight into the fields the build reads, without
    // RunHandler.
    connect(chkTestLink, &QCheckBox::toggled, this, [this](bool on) { LinkFirstOnly = on; });
    connect(chkTestLinkDis, &QCheckBox::toggled, this, [this](bool on) { LinkFieldNamesOnly = on; });
    chkPreview->setToolTip(QStringLiteral("The image preview above is shown only if checked"));
    // Checked from the start. ApplySettings does not set this box.
    chkPreview->setChecked(true);
    connect(chkPreview, &QCheckBox::toggled, this, [this] { RunHandler(chkPreview->text(), [this] { ApplyPreviewSwitch(); }); });
    connect(chkHighlight_all, &QCheckBox::toggled, this, [this](bool on) { HighlightAll = on; });
    connect(chkPartial, &QCheckBox::toggled, this, [this](bool on) { PartialBuild = on; });
    // BindSwitches needs chkAutoBuild, chkPartial and chkHighlight_all, so it runs after they are
    // made.
    BindSwitches();

    const QStringList viewCaptions { QStringLiteral("Card preview"), QStringLiteral("Canv"), QStringLiteral("Log") };
    const QStringList viewNames { QStringLiteral("btnCardPre"), QStringLiteral("btnCanvasPre"), QStringLiteral("btnLog") };
    // Button i toggles DeckView(i), and WriteSettings reads the buttons by DeckView index. The
    // caption order must therefore follow CardPreview, Canvas, Log.
    for (size_t i = 0; i < m_viewButtons.size(); ++i) {
        auto* button = new QPushButton(viewCaptions[qsizetype(i)], panel);
        button->setObjectName(viewNames[qsizetype(i)]);
        button->setCheckable(true);
        column->addWidget(button);
        m_viewButtons[i] = button;
        connect(button, &QPushButton::clicked, this,
            [this, i, button] { RunHandler(button->text(), [this, i] { ToggleDeckView(DeckView(i)); }); });
    }
    btnDirectEdit = new QPushButton(QStringLiteral("Edit"), panel);
    btnDirectEdit->setObjectName(QStringLiteral("btnDirectEdit"));
    btnDirectEdit->setCheckable(true);
    column->addWidget(btnDirectEdit);
    column->addWidget(CreateDeckCompare(panel));
    connect(btnDirectEdit, &QPushButton::clicked, this,
        [this](bool down) { RunHandler(btnDirectEdit->text(), [this, down] { btnDirectEditClick(down); }); });
    for (QAction* action : { actGotoCard, actScriptList, actTable }) {
        // The action carries the shortcut; a mnemonic on the button would make it ambiguous.
        auto* button = new QPushButton(QString(action->text()).remove(u'&'), panel);
        // The button's name swaps the action's first three letters for "btn": "actTable" becomes
        // "btnTable".
        button->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
        button->setEnabled(action->isEnabled());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // The button follows every later enable or disable of its action.
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        column->addWidget(button);
    }

    column->addStretch(1);
    edStart = new QLineEdit(panel);
    edStart->setObjectName(QStringLiteral("edStart"));
    edStart->setToolTip(QStringLiteral("Double click to copy to End"));
    edEnd = new QLineEdit(panel);
    edEnd->setObjectName(QStringLiteral("edEnd"));
    edEnd->setToolTip(QStringLiteral("Double click to copy to Start"));
    auto* range = new QHBoxLayout;
    range->addWidget(edStart);
    range->addWidget(edEnd);
    auto* all = new QPushButton(panel);
    all->setObjectName(QStringLiteral("btnRangeAll"));
    all->setText(actRangeAll->text());
    // The button only triggers actRangeAll, so the action's handler and shortcut stay the one
    // place that sets the range.
    connect(all, &QPushButton::clicked, actRangeAll, &QAction::trigger);
    range->addWidget(all);
    column->addLayout(range);
    // eventFilter sees the double clicks on both range fields.
    edStart->installEventFilter(this);
    edEnd->installEventFilter(this);
    // The flag tells OnRangeEdited which of the two fields changed.
    connect(edStart, &QLineEdit::textChanged, this, [this] { OnRangeEdited(edStart, true); });
    connect(edEnd, &QLineEdit::textChanged, this, [this] { OnRangeEdited(edEnd, false); });

    pbCard = new QProgressBar(panel);
    pbCard->setObjectName(QStringLiteral("pbCard"));
    pbCard2 = new QProgressBar(panel);
    pbCard2->setObjectName(QStringLiteral("pbCard2"));
    column->addWidget(pbCard);
    column->addWidget(pbCard2);
    return panel;
}

// ---- Log view -----------------------------------------------------------------------------

void TfrmMain::LogLineAdded(const QString& memoText)
{
    meLog->appendPlainText(memoText);
}

void TfrmMain::LogCleared()
{
    meLog->clear();
    labLog->clear();
    labLog->setToolTip(QString());
}

void TfrmMain::LogStatusChanged(const QString& text, const QString& hint)
{
    labLog->setText(text);
    labLog->setToolTip(hint);
}

QString TfrmMain::LogText() const
{
    return m_log.GetText();
}

// ---- Closing ------------------------------------------------------------------------------

void TfrmMain::actExitExecute()
{
    // All of the exit logic lives in closeEvent, which close calls.
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Starting false means that busy mode, a refused question or an exception caught by RunHandler
    // all keep the window open.
    bool allowed = false;
    // Every question comes first, so that Cancel leaves every window as it was.
    if (!RefusedWhileBusy())
        RunHandler(QStringLiteral("Closing"),
            [this, &allowed] { allowed = AskSaveEveryTab() && AskSaveScriptList() && CloseOtherWindows(); });
    event->setAccepted(allowed);
}

bool TfrmMain::AskSaveScriptList()
{
    ProgramWindows* windows = Windows();
    TfrmScriptList* list = windows ? windows->ScriptList.get() : nullptr;
    if (!list || !list->isVisible())
        return true;
    if (!list->AskSaveChanges())
        return false;
    // Answered: its own close would ask again.
    list->hide();
    return true;
}

bool TfrmMain::CloseOtherWindows()
{
    // Hidden, not closed: closing one releases its toggle, which the next start reads.
    for (int32_t index = 0; index < m_decks->Count(); ++index)
        if (DeckWindows* windows = m_decks->GetItem(index)->Windows.get())
            for (const DeckView view : { DeckView::CardPreview, DeckView::Canvas, DeckView::Log })
                windows->ShowView(view, false);
    // Each window's own close finishes its work: a link editor writes its file, the simulator
    // ends its run. Qt ends the program once no window is left open.
    QList<QPointer<QWidget>> open;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            open.append(window);
    for (const QPointer<QWidget>& window : open) {
        // QPointer turns null when closing one window deletes another. The second isVisible check
        // skips a window that an earlier close already hid.
        if (window && window->isVisible() && !window->close()) {
            // The deck windows hidden above come back, so a refused close leaves the screen as it
            // was.
            ShowDeckWindows();
            return false;
        }
    }
    return true;
}

bool TfrmMain::AskSaveEveryTab()
{
    bool allowed = true;
    for (int32_t index = 0; index < m_decks->Count(); ++index) {
        TDeck* deck = m_decks->GetItem(index);
        if (auto* page = qobject_cast<QWidget*>(deck->TabSheet))
            pcEdit->setCurrentWidget(page);
        SelectDeck(index);
        pcEditChange();
        // Every tab is asked, also after one refused.
        if (!AskSaveChanges(true, true))
            allowed = false;
    }
    return allowed;
}

// ---- Settings -----------------------------------------------------------------------------

void TfrmMain::ReadSettings()
{
    Settings.Read(IniFile(IniFileName()));
    // Runs right after reading, so the colours that ApplySettings and ApplyEditorLook use are
    // already adjusted.
    Settings.FixUnreadableColors();
}

void TfrmMain::ApplySettings()
{
    SetValidateBuildButtons(Settings.ValBuildButtons);
    chkTestLink->setChecked(Settings.TestLink);
    chkTestLinkDis->setChecked(Settings.TestLinkDis);
    chkAutoBuild->setChecked(Settings.AutoBuild);
    chkPartial->setChecked(Settings.Partial);
    chkHighlight_all->setChecked(Settings.Highlight);
    // This run's count starts at 0, while BuildsEver continues from RunGlobal and is written back
    // at exit.
    BuildsThisRun = 0;
    BuildsEver = Settings.RunGlobal;
    SectionLoop = 1;
    BuildingOneCard = false;
    ApplyToolSettings();
    meLog->setMinimumHeight(0);
    pnRight->setFixedWidth(Settings.PanRightWidth);
    // Only the current deck's views follow the settings here. Every deck's editor gets the look.
    if (TDeck* deck = CurrentDeck()) {
        deck->ShowCardPreview(Settings.ShowPreview);
        deck->ShowCanvasView(Settings.ShowCanvas);
        deck->ShowLog(Settings.LogVisible);
    }
    for (int32_t i = 0; i < m_decks->Count(); ++i)
        if (auto* editor = qobject_cast<QsciScintilla*>(m_decks->GetItem(i)->Editor))
            ApplyEditorLook(*editor);
    SetCustomPanel(Settings.CustomPanel);
    SetTagPanel(Settings.TagPanel);
    ApplyPaneColours();
    // The button text is resized only when the size differs from a default MainSettings.
    if (Settings.ButtonSize != MainSettings().ButtonSize)
        ApplyButtonTextSize();
}

void TfrmMain::WriteSettings()
{
    SaveFormPlacement(*this, kMainForm);
    // The views are saved from the toggle buttons, not from the deck, so they reflect what the
    // buttons show at exit.
    Settings.ShowPreview = m_viewButtons[size_t(DeckView::CardPreview)]->isChecked();
    Settings.ShowCanvas = m_viewButtons[size_t(DeckView::Canvas)]->isChecked();
    Settings.LogVisible = m_viewButtons[size_t(DeckView::Log)]->isChecked();
    Settings.LogHeight = meLog->height();
    Settings.PanRightWidth = pnRight->width();
    ReadPreviewWidths();
    Settings.AutoBuild = chkAutoBuild->isChecked();
    Settings.TestLink = chkTestLink->isChecked();
    Settings.TestLinkDis = chkTestLinkDis->isChecked();
    Settings.RunGlobal = BuildsEver;
    Settings.AutoCounters = AutoCounters;
    // One IniFile carries the settings, the recent list and the last work, and it is saved once at
    // the end.
    IniFile file(IniFileName());
    Settings.Write(file);
    SaveRecentFiles(file);
    SaveLastWork(file);
    file.Save();
}

void TfrmMain::ApplyEditorLook(QsciScintilla& editor) const
{
    editor.setFrameShape(QFrame::NoFrame);
    editor.setCaretLineVisible(true);
    editor.setCaretLineBackgroundColor(QColor(ColorToQRgb(Settings.Color(EditorColor::High))));
    editor.setPaper(QColor(ColorToQRgb(Settings.Color(EditorColor::Back))));
    editor.setColor(QColor(ColorToQRgb(Settings.Color(EditorColor::Front))));
    QFont font = editor.font();
    font.setPointSize(Settings.FontSize);
    editor.setFont(font);
    editor.setMarginType(0, QsciScintilla::NumberMargin);
    editor.setMarginLineNumbers(0, true);
    // The margin is as wide as four digits.
    editor.setMarginWidth(0, QStringLiteral("0000"));
    editor.setMarginsForegroundColor(QColor(ColorToQRgb(Settings.Color(EditorColor::GutterText))));
    // The editor paints its margins in one colour, not a gradient: the gutter takes the
    // gradient's start colour.
    editor.setMarginsBackgroundColor(QColor(ColorToQRgb(Settings.Color(EditorColor::GutterStart))));
    editor.setAutoIndent(true);
    editor.setIndentationsUseTabs(Settings.EditorTab);
    editor.setTabWidth(Settings.SpacesTab);
    editor.setUtf8(true);
}

// ---- Last work ----------------------------------------------------------------------------

void TfrmMain::OpenLastWork()
{
    // The sentinel tells a missing key, which ends the loop, from a key with an empty value, which
    // still makes a tab. For example, keys 1 = "a.txt" and 2 = "" with no key 3 give two tabs, the
    // second one empty.
    static const QString kSentinel = QStringLiteral("S_C_R_I_P_T_N_U_L_L");
    const IniFile file(IniFileName());
    // Every key read costs a tab; the count is bounded by the keys the file holds.
    for (int n = 1;; ++n) {
        const QString value = file.ReadString(QStringLiteral("LW"), QString::number(n), kSentinel);
        if (value == kSentinel)
            break;
        // Key 1 uses the tab that already exists. Each later key first adds a tab, which becomes
        // the current deck.
        if (n > 1)
            actTabAddExecute();
        // Only existing files are loaded and pushed to the recent list. Missing ones leave an
        // empty tab.
        if (!value.isEmpty() && QFileInfo::exists(value) && LoadDeckFile(value))
            PushRecentFile(value);
    }
    // The first tab becomes current again after the loop, however many tabs it added.
    pcEdit->setCurrentIndex(0);
    pcEditChange();
}

void TfrmMain::SaveLastWork(IniFile& file) const
{
    const QString section = QStringLiteral("LW");
    // The section is emptied first, so keys left over from a run with more tabs do not come back.
    file.EraseSection(section);
    int n = 0;
    for (int32_t page = 0; page < pcEdit->count(); ++page) {
        const TDeck* deck = m_decks->GetItem(TabTag(page));
        if (!deck)
            continue;
        const QString name = QFileInfo::exists(deck->FileName) ? deck->FileName : QString();
        // Keys are numbered from 1 in tab order without gaps, skipping pages that hold no deck. A
        // deck without an existing file writes an empty value, which OpenLastWork turns back into
        // an empty tab.
        file.WriteString(section, QString::number(++n), name);
    }
}

// ---- Fonts ----------------------------------------------------------------------------------

void TfrmMain::AddLoadedFonts(const QStringList& files, const QString& iconFontName, const QString& iconFontFile)
{
    LoadedFonts.append(files);
    // An empty icon font name keeps the icon font already known.
    if (!iconFontName.isEmpty()) {
        IconFontName = iconFontName;
        IconFontFile = iconFontFile;
    }
}

QString TfrmMain::LoadIconFont(const QString& fileName)
{
    // A file already registered returns empty and is not registered a second time.
    if (LoadedFonts.contains(fileName))
        return QString();
    LoadedFonts.append(fileName);
    // A failed registration is stored as id -1, which UnloadIconFont skips.
    m_iconFontIds.insert(fileName, QFontDatabase::addApplicationFont(fileName));
    // The alias is the file name without its folder and last extension: "icons.v2.ttf" gives
    // "icons.v2".
    IconFontName = QFileInfo(fileName).completeBaseName();
    IconFontFile = fileName;
    return IconFontName;
}

void TfrmMain::UnloadIconFont()
{
    if (IconFontFile.isEmpty())
        return;
    LoadedFonts.removeAll(IconFontFile);
    // A font registered at start has no id here and stays in the font database.
    if (const int id = m_iconFontIds.value(IconFontFile, -1); id >= 0)
        QFontDatabase::removeApplicationFont(id);
    // The file and its alias are forgotten whether or not a font database id was removed.
    m_iconFontIds.remove(IconFontFile);
    IconFontName.clear();
    IconFontFile.clear();
}

// ---- Resizing -------------------------------------------------------------------------------

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The file name panel stretches over the rest, which is the centre panel's width and more.
    m_statusPanels[0]->setFixedWidth(pnLeft->width());
    // The log memo keeps at least a quarter of the log panel's width.
    meLog->setMinimumWidth(m_logPanel->width() / 4);
    if (TDeck* deck = CurrentDeck())
        deck->AdjustPreviewPanel();
}

void TfrmMain::BindSwitches()
{
    struct Switch {
        // A reference to the member pointer, so that the loop below assigns actAutoBuild,
        // actPartial and actHighlight_all themselves.
        QAction*& Action;
        QCheckBox* Box;
        const char* Caption;
        const char* Name;
        const char* Hint;
        QKeySequence Shortcut;
    };
    const Switch switches[] = {
        { actAutoBuild, chkAutoBuild, "Auto build", "actAutoBuild", "See in real time the changes in the source script",
            QKeySequence(Qt::Key_F5) },
        { actPartial, chkPartial, "Partial", "actPartial", "Render the card until the position of the caret in the editor",
            QKeySequence(Qt::Key_F10) },
        { actHighlight_all, chkHighlight_all, "Highlight", "actHighlight_all",
            "Highlight the lines and the corresponding elements in the card", QKeySequence(Qt::CTRL | Qt::Key_F7) },
    };
    for (const Switch& item : switches) {
        item.Action = new QAction(QString::fromLatin1(item.Caption), this);
        item.Action->setObjectName(QString::fromLatin1(item.Name));
        item.Action->setCheckable(true);
        item.Action->setShortcut(item.Shortcut);
        item.Box->setToolTip(QString::fromLatin1(item.Hint));
        addAction(item.Action);
        // The action and its box show one state, whichever of them changes it.
        connect(item.Action, &QAction::toggled, item.Box, &QCheckBox::setChecked);
        connect(item.Box, &QCheckBox::toggled, item.Action, &QAction::setChecked);
    }
    // Highlighting shows at once on the card when cards are built live.
    connect(actHighlight_all, &QAction::triggered, this, [this] {
        if (chkAutoBuild->isChecked())
            actBuildCardExecute();
    });
}
