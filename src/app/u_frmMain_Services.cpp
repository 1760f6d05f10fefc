// What the engine asks of the main window, answered by its controls.
#include "u_frmMain.h"
#include "u_frmSections.h"

#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"
#include "u_CompanionWindows.h"
#include "u_DeckWindows.h"
#include "u_frmDirect.h"
#include "play/u_frmTable.h"
#include "u_ProgramWindows.h"
#include "visual/u_frmGameIcons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "u_Qsci.h"

// With show_hint off the syntax context shows the panel only while the caret's line has a syntax.
void TfrmMain::ShowHintPanel(bool show)
{
    if (pnHint)
        pnHint->setVisible(show);
}

std::unique_ptr<DeckWindows> TfrmMain::CreateDeckWindows(TDeck& deck)
{
    return std::make_unique<QtDeckWindows>(deck, [this] { return SeedList; });
}

void TfrmMain::SetStatusPanelText(int32_t panel, const QString& text)
{
    if (panel >= 0 && size_t(panel) < m_statusPanels.size())
        m_statusPanels[size_t(panel)]->setText(text);
}

void TfrmMain::SetDeckCaption(const TDeck& deck, const QString& caption)
{
    if (auto* page = qobject_cast<QWidget*>(deck.TabSheet); page && pcEdit->indexOf(page) >= 0)
        pcEdit->setTabText(pcEdit->indexOf(page), caption);
}

void TfrmMain::SetViewButtonDown(DeckView view, bool down)
{
    m_viewButtons[size_t(view)]->setChecked(down);
}

void TfrmMain::RefreshDeckActions(const TDeck& deck)
{
    UpdateDeckActions(deck);
}

int32_t TfrmMain::FormHeight() const
{
    return height();
}

int32_t TfrmMain::PreviewPanelWidth() const
{
    return m_cardPanel->width();
}

void TfrmMain::SetPreviewPanelHeight(int32_t height)
{
    // A fixed height the panel cannot give would lay the card over the controls under it: the
    // card takes at most what they leave.
    const int others = pnRight->layout()->minimumSize().height() - m_cardPanel->minimumHeight();
    m_cardPanel->setFixedHeight(std::max(0, std::min(height, pnRight->height() - others)));
}

void TfrmMain::SetBuildProgress(int32_t position, int32_t maximum)
{
    pbCard->setMaximum(maximum);
    pbCard->setValue(position);
}

bool TfrmMain::SaveScriptForReaders() { return SaveDeckIfNeeded(); }

void TfrmMain::ProcessPendingEvents()
{
    // Busy mode's gate lets Cancel's input through; outside it no input must arrive mid-command.
    QApplication::processEvents(Busy() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void TfrmMain::ShowRenderHost(bool show)
{
    ProgramWindows* windows = Windows();
    if (!windows || !windows->WPTools)
        return;
    QWidget& host = *windows->WPTools;
    if (!show) {
        host.hide();
        return;
    }
    host.setGeometry(QRect(geometry().topLeft(), QSize(200, 0)));
    host.show();
}

QString TfrmMain::EditorText() const
{
    const QsciScintilla* editor = CurrentEditor();
    return editor ? editor->text() : QString();
}

QString TfrmMain::EditorLineText(int32_t line) const
{
    const QsciScintilla* editor = CurrentEditor();
    if (!editor || line < 1 || line > editor->lines())
        return QString();
    QString text = editor->text(line - 1);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

int32_t TfrmMain::EditorCaretLine() const
{
    const QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return 0;
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    return line + 1;
}

void TfrmMain::ReplaceEditorLines(int32_t first, int32_t last, const QString& text)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto lineStart = [editor, length](int32_t line) {
        return line < editor->lines() ? long(editor->positionFromLineIndex(line, 0)) : length;
    };
    const long from = first < 0 ? length : lineStart(first);
    const long to = first < 0 ? length : lineStart(last + 1);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
    // Whichever way the text goes in (paste or straight), it is undone as one step.
    editor->beginUndoAction();
    InsertEditorText(*editor, { text });
    editor->endUndoAction();
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, from);
}

void TfrmMain::FocusEditorLine(int32_t line)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    editor->setFocus();
    if (line >= 0)
        editor->setCursorPosition(line, 0);
}

bool TfrmMain::HintPending(int32_t hint) const
{
    return Settings.HintsEnabled && !Settings.HintSeen(hint);
}

void TfrmMain::LogSeed(uint32_t seed, int32_t card, bool range)
{
    SeedList.append(SeedLine(seed, card, range));
}

void TfrmMain::SetDirectEditLink(const QString& fileName, const QString& sheetName)
{
    DirectEditor->SetFileName(fileName);
    DirectEditor->SetSheetName(sheetName);
}

void TfrmMain::SetDirectEditMultiField(const QString& field)
{
    DirectEditor->SetMultiColumn(field);
}

namespace {

TfrmTable* TableWindow()
{
    return Windows() ? Windows()->Table.get() : nullptr;
}

} // namespace

bool TfrmMain::IsTableVisible() const
{
    const TfrmTable* table = TableWindow();
    return table && table->isVisible();
}

void TfrmMain::ResetTableForDeck(TDeck& deck)
{
    MainWindowServices::ResetTableForDeck(deck);
    if (TfrmTable* table = TableWindow())
        table->SetDeck(&deck);
}

TableControls TfrmMain::PlayTableControls() const
{
    const TfrmTable* table = TableWindow();
    return table ? table->Controls : MainWindowServices::PlayTableControls();
}

void TfrmMain::SetPlayTableControls(const TableControls& controls)
{
    MainWindowServices::SetPlayTableControls(controls);
    if (TfrmTable* table = TableWindow())
        table->SetControls(controls);
}

// A batch run has no one to play on the table and must end when its outputs are written.
void TfrmMain::OpenTableAfterBuild()
{
    if (BatchRun)
        return;
    if (const QAction* print = PrintAction(); print && print->isEnabled())
        actTableExecute();
}

void TfrmMain::RefreshTableImages()
{
    if (TfrmTable* table = TableWindow())
        table->CardStoreChanged();
}

void TfrmMain::ShowPlaceholders(TDeck* deck, bool show)
{
    if (!Windows())
        return;
    TfrmPlaceholders& window = *Windows()->Placeholders;
    if (!show || !deck) {
        window.hide();
        return;
    }
    window.Clear();
    window.SetDeck(deck);
    for (const TDeck::MissingImage& missing : deck->MissingImages)
        window.AddPlaceholder(missing.File);
    window.show();
}

void TfrmMain::ForgetPlaceholders(TDeck& deck)
{
    // The placeholders of the script before would stay until a build of the next one, and its
    // validation would list them as that script's missing files.
    deck.DeletePlaceholderImages();
    if (Windows() && Windows()->Placeholders)
        Windows()->Placeholders->DeckScriptGone(deck);
}

void TfrmMain::ShowDirectiveHelp(const QString& name)
{
    if (ProgramWindows* windows = Windows(); windows && windows->Help)
        windows->Help->ShowDirectiveHelp(name);
}

void TfrmMain::WizardLineWritten()
{
    if (CardPreviewOn())
        BuildCurrentCard();
}

bool TfrmMain::CardPreviewOn() const
{
    return chkAutoBuild->isChecked() && !BuildingCard;
}

void TfrmMain::BuildCurrentCard()
{
    actBuildCard->trigger();
}

void TfrmMain::ValidateBeforePick()
{
    if (!actBuild->isEnabled())
        actValidateExecute();
}

QImage TfrmMain::CardViewImage() const
{
    return m_shownCard;
}

void TfrmMain::ShowSections(bool show)
{
    if (!SectionsWindow)
        return;
    SectionsWindow->Refill();
    SectionsWindow->setVisible(show && !BatchRun);
}

void TfrmMain::ClearRenderings()
{
    MainWindowServices::ClearRenderings();
    if (!RenderingsWindow)
        return;
    RenderingsWindow->hide();
    RenderingsWindow->Clear();
}

int32_t TfrmMain::AddRendering(const QString& caption)
{
    const int32_t index = MainWindowServices::AddRendering(caption);
    if (RenderingsWindow) {
        RenderingsWindow->AddRendering(caption);
        RenderingsWindow->show();
    }
    return index;
}

void TfrmMain::SelectRendering(int32_t index)
{
    MainWindowServices::SelectRendering(index);
    if (RenderingsWindow)
        RenderingsWindow->SelectRendering(index);
}

// ---- Game icons ------------------------------------------------------------------------------

namespace {

TfrmGameIcons* GameIconsWindow()
{
    ProgramWindows* windows = Windows();
    return windows ? windows->GameIcons.get() : nullptr;
}

} // namespace

bool TfrmMain::GameIconsLoaded() const
{
    const TfrmGameIcons* icons = GameIconsWindow();
    return icons && icons->Loaded;
}

bool TfrmMain::LoadGameIcons(const QString& fontName, bool ask)
{
    TfrmGameIcons* icons = GameIconsWindow();
    return icons && icons->LoadGameIcons(fontName, ask);
}

QString TfrmMain::IconCodeForKey(const QString& key) const
{
    const TfrmGameIcons* icons = GameIconsWindow();
    return icons ? icons->CodeForKey(key) : QString();
}
