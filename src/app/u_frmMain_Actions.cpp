// The Validate and Build actions with what frames them (saving first, returning to the card
// shown, the busy state), the mirroring of a deck's flags into the actions, and the comment
// actions of the editor.
#include "u_frmMain.h"
#include "u_frmDirect.h"
#include "u_frmSections.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Messages.h"
#include "core/u_Function_Search.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"
#include "u_BusyInputGate.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

#include "u_Qsci.h"

void TfrmMain::actValidateExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck || !CurrentEditor() || RefusedWhileBusy())
        return;
    SeedList.clear();
    Engine().Validate(*deck, CurrentEditor()->text());
    RefreshTodoList();
    // A failed validation clears the flag without mirroring it.
    UpdateDeckActions(*deck);
    if (SectionsWindow)
        SectionsWindow->Refill();
    if (DMBase().BuildAfterValidate)
        actBuildExecute();
    if (SectionsWindow && SectionsWindow->isVisible() && deck->AutoCycleBuild && !deck->CycleBuildRunning)
        SectionsWindow->CycleBuild();
}

void TfrmMain::actBuildCardExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck || BuildingCard)
        return;
    BuildingCard = true;
    const QString card = QString::number(CurrentCardNumber());
    {
        const QuietCardBuild quiet(*this);
        actValidateExecute();
        if (actBuild->isEnabled()) {
            SetRangeStartText(card);
            SetRangeEndText(card);
            actBuildExecute();
        }
    }
    BuildingCard = false;
}

void TfrmMain::actBuildPreVisualExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QuietCardBuild quiet(*this);
    // The visual editor shows what this build draws; the store keeps the cards it had.
    const bool storeCards = deck->StoreCards;
    deck->StoreCards = false;
    actBuildExecute();
    deck->StoreCards = storeCards;
}

TfrmMain::QuietCardBuild::QuietCardBuild(TfrmMain& main)
    : m_main(main)
    , m_showProgress(main.Engine().ShowProgress())
    , m_noShowScript(DMBase().NoShowScript)
    , m_flags { main.QuickBuild, main.BuildingOneCard, main.KeepStore }
{
    m_main.AttachCardView(false);
    m_main.Engine().SetShowProgress(false);
    DMBase().NoShowScript = true;
    // The other cards stay in the store; the validation asks nothing and keeps the caret.
    m_main.QuickBuild = true;
    m_main.BuildingOneCard = true;
    m_main.KeepStore = true;
}

TfrmMain::QuietCardBuild::~QuietCardBuild()
{
    std::tie(m_main.QuickBuild, m_main.BuildingOneCard, m_main.KeepStore) = m_flags;
    DMBase().NoShowScript = m_noShowScript;
    m_main.Engine().SetShowProgress(m_showProgress);
    m_main.ApplyPreviewSwitch();
}

void TfrmMain::btnDirectEditClick(bool down)
{
    if (!down) {
        DirectEditor->hide();
        DirectEditor->ClearRows();
        return;
    }
    TDeck* deck = CurrentDeck();
    if (!actBuild->isEnabled())
        actValidateExecute();
    const int32_t card = deck ? deck->Store->CurrentCard() : 0;
    if (actBuild->isEnabled() && card != 0 && DirectEditor->LoadSheet()) {
        DirectEditor->SetCard(card);
        DirectEditor->show();
        DirectEditor->ShowCard();
        return;
    }
    btnDirectEdit->setChecked(false);
    ShowMessage(actBuild->isEnabled() && card != 0 ? QStringLiteral("No link file in current script")
                                                   : QStringLiteral("Please build the deck before continue"));
}

void TfrmMain::btnValidateMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::RightButton && button != Qt::MiddleButton)
        return;
    if (button == Qt::RightButton && modifiers.testFlag(Qt::ShiftModifier))
        ValidateUntilBuildable(MaxRepeatedValidations);
    else
        actValidateExecute();
    // A validation that builds by itself has built already.
    if (!actBuild->isEnabled() || DMBase().BuildAfterValidate)
        return;
    if (button == Qt::MiddleButton)
        PrintAfterBuild = true;
    actBuildExecute();
}

int32_t TfrmMain::ValidateUntilBuildable(int32_t most)
{
    int32_t runs = 0;
    do {
        actValidateExecute();
        ++runs;
    } while (runs < most && !actBuild->isEnabled());
    return runs;
}

void TfrmMain::btnBuildMouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        PrintAfterBuild = true;
        actBuildExecute();
    } else if (button == Qt::MiddleButton) {
        if (QsciScintilla* editor = CurrentEditor())
            MoveCaretToCodeLine(*editor);
        actBuildExecute();
    }
}

void TfrmMain::MoveCaretToCodeLine(QsciScintilla& editor)
{
    int line = 0;
    int index = 0;
    editor.getCursorPosition(&line, &index);
    const auto skipped = [&editor](int at) {
        const QString text = editor.text(at);
        return DMBase().IsCommentLine(text) || text.trimmed().isEmpty();
    };
    while (line < editor.lines() - 1 && skipped(line))
        editor.setCursorPosition(++line, 0);
}

void TfrmMain::AutoBuildAfterEdit()
{
    if (!chkAutoBuild->isChecked() || BuildingCard)
        return;
    TLog& log = Engine().Log();
    const bool logging = log.Enabled();
    log.SetEnabled(false);
    // However the validation ends, the log speaks again.
    const auto restore = qScopeGuard([&log, logging] { log.SetEnabled(logging); });
    actValidateExecute();
    if (actBuild->isEnabled())
        actBuildCardExecute();
}

bool TfrmMain::SaveBeforeBuild()
{
    if (!DMBase().AutoSave)
        return true;
    if (TabCount() <= 1 || !DMBase().AutoSaveTabs)
        return SaveDeckIfNeeded();
    const int32_t active = pcEdit->currentIndex();
    bool saved = true;
    for (int32_t page = 0; page < TabCount(); ++page) {
        pcEdit->setCurrentIndex(page);
        pcEditChange();
        // Once a save failed the later tabs are still visited, not saved.
        saved = saved && SaveDeckIfNeeded();
    }
    pcEdit->setCurrentIndex(active);
    pcEditChange();
    return saved;
}

bool TfrmMain::SaveDeckIfNeeded()
{
    const TDeck* deck = CurrentDeck();
    // An unchanged script is on disk already: rewriting it would only fail on a read-only one.
    if (deck && !deck->Modified && !deck->FileName.isEmpty())
        return true;
    return SaveDeckFile(QString());
}

void TfrmMain::actBuildExecute()
{
    if (!CurrentDeck() || RefusedWhileBusy() || !SaveBeforeBuild())
        return;
    TDeck& deck = *CurrentDeck();
    const int32_t shown = deck.Store->CurrentCardOrFirst();
    EnableBuildOptions(false);
    Engine().Build(deck);
    EnableBuildOptions(true);
    // Back to the card shown, unless the build left it without a picture (a card outside the
    // range just built): the build's own first card stays shown then.
    if (deck.Store->LocateCard(shown) && deck.Store->CurrentCardImage().isNull())
        deck.Store->LocateCard(deck.RangeStart);
    UpdateCardNavigation();
    RefreshTagList();
    if (PrintAfterBuild) {
        if (QAction* print = PrintAction())
            print->trigger();
        PrintAfterBuild = false;
    }
    if (Settings.BeepBuild)
        Beep();
}

void TfrmMain::UpdateDeckActions(const TDeck& deck)
{
    if (SimRunning)
        return;
    actSave->setEnabled(deck.CanSave);
    actBuild->setEnabled(deck.Validated);
    for (QAction* action : { PrintAction(), actGotoCard, actTable })
        if (action)
            action->setEnabled(deck.Built);
    m_viewButtons[size_t(DeckView::CardPreview)]->setChecked(deck.PreviewShown);
    m_viewButtons[size_t(DeckView::Canvas)]->setChecked(deck.CanvasShown);
    m_viewButtons[size_t(DeckView::Log)]->setChecked(deck.LogShown);
    // The editor's line colours follow the deck's last validation and build: it paints them anew
    // now, not when something else happens to repaint it.
    if (auto* editor = qobject_cast<QsciScintilla*>(deck.Editor))
        editor->viewport()->update();
}

void TfrmMain::EnableBuildOptions(bool enabled)
{
    for (QCheckBox* box : { chkHighlight_all, chkTestLink, chkTestLinkDis, chkPreview, chkAutoBuild, chkPartial })
        box->setEnabled(enabled);
}

void TfrmMain::ToggleDeckView(DeckView view)
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const bool show = m_viewButtons[size_t(view)]->isChecked();
    switch (view) {
    case DeckView::CardPreview:
        deck->ShowCardPreview(show);
        break;
    case DeckView::Canvas:
        deck->ShowCanvasView(show);
        break;
    case DeckView::Log:
        deck->ShowLog(show);
        break;
    }
}

void TfrmMain::SetBusy(bool busy, bool showCancel)
{
    // The Cancel button sits on the left panel, so the panel's other buttons are disabled one
    // by one instead of the panel as a whole.
    for (QPushButton* button : pnLeft->findChildren<QPushButton*>())
        if (button != btnCancel)
            button->setEnabled(!busy);
    for (QWidget* control : { static_cast<QWidget*>(edStart), static_cast<QWidget*>(edEnd),
             static_cast<QWidget*>(pbCard), static_cast<QWidget*>(pbCard2) })
        control->setEnabled(!busy);
    actRangeAll->setEnabled(!busy);
    if (!BuildingOneCard) {
        QPushButton* below = OneButtonMode() ? btnValBuild : btnValidate;
        btnCancel->setGeometry(btnExit->x(), (btnExit->y() + below->y()) / 2, btnExit->width(), btnExit->height());
        btnCancel->raise();
        actStop->setVisible(showCancel);
        btnCancel->setVisible(showCancel);
    }
    DMBase().Running = showCancel;
    m_busyBuilding = busy && showCancel;
    if (!busy)
        m_inputGate.reset();
    else if (!m_inputGate)
        m_inputGate
            = std::make_unique<BusyInputGate>(*this, std::vector<const QObject*> { btnCancel, actStop });
}

bool TfrmMain::RefusedWhileBusy()
{
    if (!Busy() || m_simulatorSample)
        return false;
    m_log.AddLine(m_busyBuilding
            ? QStringLiteral("A build is running: press Cancel or wait for it to end, then try again.")
            : QStringLiteral("An output is being written: wait for it to end, then try again."));
    return true;
}

// The busy state disables the panel's buttons and with them their actions, so whether Build may
// run is read from the deck itself.
void TfrmMain::RunSimulatorSample()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QScopedValueRollback sample(m_simulatorSample, true);
    actValidateExecute();
    QCoreApplication::processEvents();
    // With build-after-validate on, the validation has built already.
    if (deck == CurrentDeck() && deck->Validated && !DMBase().BuildAfterValidate)
        actBuildExecute();
}

bool TfrmMain::PreviewOn() const
{
    return chkPreview && chkPreview->isChecked();
}

void TfrmMain::SetPreviewOn(bool on)
{
    if (chkPreview)
        chkPreview->setChecked(on);
}

// ---- Comment actions ------------------------------------------------------------------------

namespace {

std::vector<qsizetype> CommentLineStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    if (text.isEmpty())
        return starts;
    starts.push_back(0);
    // The last character is not looked at: a selection ending with a line break leaves the
    // line after it alone.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == u'\n')
            starts.push_back(i + 1);
    return starts;
}

bool IsCommentCharacter(QChar c)
{
    const QString custom = DMBase().CustomComment;
    return c == u'\'' || c == u';' || (!custom.isEmpty() && c == custom.at(0));
}

} // namespace

QString TfrmMain::CommentLines(const QString& text, const QString& prefix)
{
    QString result = text;
    const std::vector<qsizetype> starts = CommentLineStarts(text);
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        result.insert(*it, prefix);
    return result;
}

QString TfrmMain::UncommentLines(const QString& text)
{
    QString result = text;
    const std::vector<qsizetype> starts = CommentLineStarts(text);
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        if (*it < result.size() && IsCommentCharacter(result.at(*it)))
            result.remove(*it, 1);
    return result;
}

bool TfrmMain::AllLinesCommented(const QString& text)
{
    const std::vector<qsizetype> starts = CommentLineStarts(text);
    return !starts.empty() && std::all_of(starts.begin(), starts.end(),
        [&text](qsizetype start) { return start < text.size() && IsCommentCharacter(text.at(start)); });
}

void TfrmMain::ReplaceSelectionKeepingIt(const QString& text)
{
    QsciScintilla& editor = *CurrentEditor();
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    editor.replaceSelectedText(text);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), start + long(text.toUtf8().size()));
}

void TfrmMain::actCommentAddExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QString prefix = DMBase().CommentPrefix();
    if (editor->hasSelectedText()) {
        ReplaceSelectionKeepingIt(CommentLines(editor->selectedText(), prefix));
        return;
    }
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    editor->insertAt(prefix, line, 0);
}

void TfrmMain::actCommentRemExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    if (editor->hasSelectedText()) {
        ReplaceSelectionKeepingIt(UncommentLines(editor->selectedText()));
        return;
    }
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    const QString text = editor->text(line);
    if (text.isEmpty() || !IsCommentCharacter(text.at(0)))
        return;
    editor->setSelection(line, 0, line, 1);
    editor->removeSelectedText();
}

void TfrmMain::actCommentToggleExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    QString text = editor->selectedText();
    if (!editor->hasSelectedText()) {
        int line = 0;
        int index = 0;
        editor->getCursorPosition(&line, &index);
        text = editor->text(line);
    }
    if (AllLinesCommented(text))
        actCommentRemExecute();
    else
        actCommentAddExecute();
}

// ---- Indentation -------------------------------------------------------------------------------

namespace {

bool StartsWithAny(const QString& text, const char* const* prefixes, int count)
{
    return std::any_of(prefixes, prefixes + count,
        [&text](const char* prefix) { return text.startsWith(QLatin1StringView(prefix)); });
}

// The script's own line break, so that re-indenting keeps the file's line ends.
QString LineBreakOf(const QString& script)
{
    return script.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QStringList TrimmedLines(const QString& script)
{
    QStringList lines = script.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

QString TfrmMain::RemoveIndentation(const QString& script)
{
    return TrimmedLines(script).join(LineBreakOf(script));
}

QString TfrmMain::IndentScript(const QString& script, int32_t spaces)
{
    enum class Block { None, Opener, Middle, Closer };
    QStringList lines = TrimmedLines(script);
    int64_t level = 0;
    for (QString& line : lines) {
        const QString flat = UpperCaseNoSpaces(line);
        // Later tests win: "ELSEIF=" is a middle, "ENDIF" a closer.
        Block block = Block::None;
        if (StartsWithAny(flat, BlockOpeners, BlockOpenerCount))
            block = Block::Opener;
        if (StartsWithAny(flat, BlockMiddles, BlockMiddleCount))
            block = Block::Middle;
        if (StartsWithAny(flat, BlockClosers, BlockCloserCount))
            block = Block::Closer;
        if (block == Block::Middle || block == Block::Closer)
            --level;
        if (level > 0)
            line.prepend(QString(qsizetype(level) * std::max(spaces, 0), u' '));
        if (block == Block::Opener || block == Block::Middle)
            ++level;
    }
    return lines.join(LineBreakOf(script));
}

void TfrmMain::ReplaceScriptKeepingCaretLine(const QString& text)
{
    QsciScintilla& editor = *CurrentEditor();
    int line = 0;
    int index = 0;
    editor.getCursorPosition(&line, &index);
    // One replacement of the whole text is one step to undo.
    editor.selectAll(true);
    InsertEditorText(editor, { text });
    editor.setFocus();
    editor.setCursorPosition(line, 0);
    UpdateSyntaxContext();
}

void TfrmMain::actAutoIndRemExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        ReplaceScriptKeepingCaretLine(RemoveIndentation(editor->text()));
}

void TfrmMain::actAutoIndAddExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        ReplaceScriptKeepingCaretLine(IndentScript(editor->text(), Settings.SpacesTab));
}
