// Editor tabs and their decks: creating, numbering, selecting, versions and closing.
#include "u_frmMain.h"

#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "play/u_frmSimulator.h"
#include "play/u_frmTable.h"
#include "u_CompanionWindows.h"
#include "u_ProgramWindows.h"
#include "u_frmDeckCompare.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QTabWidget>

#include "u_Qsci.h"

namespace {

const char* const kTagProperty = "Tag";

// The page's deck index, -1 when the page carries none.
int32_t PageTag(const QWidget* page)
{
    const QVariant tag = page ? page->property(kTagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : -1;
}

} // namespace

QString NextVersionFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = fileName.left(fileName.size() - extension.size());
    qsizetype digits = stem.size();
    while (digits > 0 && stem.at(digits - 1).isDigit() && stem.at(digits - 1).unicode() < 128)
        --digits;
    const QString base = stem.left(digits);
    bool ok = false;
    qint64 number = stem.mid(digits).toLongLong(&ok);
    if (!ok)
        number = 1;
    // Each candidate is a file that exists; the folder holds finitely many.
    QString candidate = base + QString::number(number) + extension;
    while (QFileInfo::exists(candidate))
        candidate = base + QString::number(++number) + extension;
    return candidate;
}

int32_t TfrmMain::TabTag(int32_t page) const
{
    return PageTag(pcEdit->widget(page));
}

int32_t TfrmMain::TabCount() const
{
    return pcEdit->count();
}

QsciScintilla* TfrmMain::CreateEditor()
{
    auto* editor = new QsciScintilla;
    ApplyEditorLook(*editor);
    SetUpEditorColouring(*editor);
    SetUpEditorCommands(*editor);
    SetUpEditorContext(*editor);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    connect(editor, &QsciScintilla::textChanged, this, [this, editor] { OnEditorChanged(editor); });
    return editor;
}

int32_t TfrmMain::AddDeck(QsciScintilla* editor, QWidget* page)
{
    page->layout()->addWidget(editor);
    auto deck = std::make_unique<TDeck>();
    deck->ResetDeckDefaults();
    deck->UpdatePixelSizes();
    deck->Editor = editor;
    deck->TabSheet = page;
    const int32_t index = m_decks->Add(std::move(deck));
    page->setProperty(kTagProperty, index);
    return index;
}

void TfrmMain::SelectDeck(int32_t index)
{
    m_deckIndex = index;
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    UpdateCardNavigation();
    SetRangeStartText(QString::number(deck->RangeStart));
    SetRangeEndText(QString::number(deck->RangeEnd));
}

void TfrmMain::pcEditChange()
{
    const int32_t tag = PageTag(pcEdit->currentWidget());
    if (tag < 0 || tag >= m_decks->Count())
        return;
    SelectDeck(tag);
    TDeck& deck = *CurrentDeck();
    SetStatusPanelText(0, deck.FileName.isEmpty() ? QString() : QStringLiteral("Open folder"));
    SetStatusPanelText(1, deck.FileName);
    SetStatusPanelText(2, deck.BuildStatusText);
    UpdateDeckActions(deck);
    deck.AdjustPreviewPanel();
    ShowDeckWindows();
    if (Windows() && Windows()->Placeholders)
        Windows()->Placeholders->CurrentDeckChanged(&deck);
    chkPreview->setText(QStringLiteral("View ") + QString::number(deck.Store ? deck.Store->StorageIndex() : 1));
    RefreshTodoList();
    RefreshTagList();
    FillVersionList(false);
    // The hint, the previews and the flag list are those of this tab's caret line: a tick in a
    // flag list left from the other tab would rewrite this tab's line with that tab's flags.
    UpdateSyntaxContext();
}

void TfrmMain::ShowDeckWindows()
{
    for (int32_t index = 0; index < m_decks->Count(); ++index) {
        TDeck& deck = *m_decks->GetItem(index);
        if (!deck.Windows)
            continue;
        const bool current = index == m_deckIndex;
        deck.Windows->ShowView(DeckView::CardPreview, current && deck.PreviewShown);
        deck.Windows->ShowView(DeckView::Canvas, current && deck.CanvasShown);
        deck.Windows->ShowView(DeckView::Log, current && deck.LogShown);
    }
}

void TfrmMain::actTabAddExecute()
{
    ++DeckCounter;
    auto* page = new QWidget;
    page->setLayout(new QVBoxLayout);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    const int32_t index = AddDeck(CreateEditor(), page);
    // The page carries its Tag before it shows, so the tab change finds its deck.
    pcEdit->setCurrentIndex(pcEdit->addTab(page, QString()));
    Q_UNUSED(index);
    pcEditChange();
}

void TfrmMain::actTabVersionExecute()
{
    QsciScintilla* oldEditor = CurrentEditor();
    const QString text = oldEditor ? oldEditor->text() : QString();
    const QString oldName = CurrentDeck() ? CurrentDeck()->FileName : QString();
    actTabAddExecute();
    ProcessPendingEvents();
    CurrentEditor()->setText(text);
    if (oldName.isEmpty())
        return;
    TDeck& deck = *CurrentDeck();
    deck.SetFileName(NextVersionFileName(oldName));
    deck.Folder = QFileInfo(deck.FileName).absolutePath();
    SaveDeckFile(QString());
}

void TfrmMain::actTabDelExecute()
{
    if (RefusedWhileBusy())
        return;
    if (m_decks->Count() <= 1) {
        ShowMessage(QStringLiteral("You can't close the last tab"));
        return;
    }
    if (!AskSaveChanges(true, true))
        return;
    QWidget* page = pcEdit->currentWidget();
    const int32_t closing = PageTag(page);
    for (int32_t i = 0; i < pcEdit->count(); ++i) {
        QWidget* other = pcEdit->widget(i);
        const int32_t tag = PageTag(other);
        if (tag > closing)
            other->setProperty(kTagProperty, tag - 1);
    }
    // The deck goes first: its windows and store may still point at the editor. The table and the
    // simulator let go of it before, so that nothing on them reads a freed store.
    if (Windows() && Windows()->Table)
        Windows()->Table->DeckClosing(*m_decks->GetItem(closing));
    if (Windows() && Windows()->Simulator)
        Windows()->Simulator->DeckClosing(*m_decks->GetItem(closing));
    if (DeckCompare && m_decks->GetItem(closing)->Store)
        DeckCompare->StoreClosing(*m_decks->GetItem(closing)->Store);
    CloseLinkEditors(*m_decks->GetItem(closing));
    ForgetPlaceholders(*m_decks->GetItem(closing));
    m_decks->Delete(closing);
    m_deckIndex = 0;
    {
        const QSignalBlocker block(pcEdit);
        pcEdit->removeTab(pcEdit->indexOf(page));
    }
    delete page;
    pcEditChange();
}

QString TfrmMain::DeckFileNames() const
{
    QStringList names;
    for (int32_t i = 0; i < m_decks->Count(); ++i)
        names.append(m_decks->GetItem(i)->FileName);
    return names.join(u'\n');
}

bool TfrmMain::AskSaveChanges(bool resultForNo, bool always)
{
    TDeck* deck = CurrentDeck();
    if (!deck || !deck->Modified || (!always && Settings.NewTabNewOpen))
        return true;
    switch (AskQuestion(QStringLiteral("Do you want to save changes?"), QuestionButtons::YesNoCancel,
        MessageAnswer::Cancel)) {
    case MessageAnswer::Yes:
        // The open link editors hold changes of the deck too.
        SaveModifiedLinkEditors(*deck);
        return SaveDeckFile(QString());
    case MessageAnswer::No:
        // The linked files go back to how they were at the last save, like the script.
        deck->RestoreBackups();
        ReloadLinkEditors(*deck);
        return resultForNo;
    case MessageAnswer::Cancel:
        break;
    }
    return false;
}

bool TfrmMain::CloseOtherTabs()
{
    if (RefusedWhileBusy())
        return false;
    while (m_decks->Count() >= 2) {
        TDeck& last = *m_decks->GetItem(m_decks->Count() - 1);
        if (auto* page = qobject_cast<QWidget*>(last.TabSheet))
            pcEdit->setCurrentWidget(page);
        ProcessPendingEvents();
        if (!AskSaveChanges(true, true))
            return false;
        // Asked already: the close itself must not ask again.
        last.Modified = false;
        actTabDelExecute();
    }
    actNewExecute();
    return true;
}

void TfrmMain::actSaveExecute()
{
    if (SaveDeckFile(QString()))
        UpdateDeckFolder();
}

void TfrmMain::actSaveAsExecute()
{
    if (SaveDeckFileAs())
        UpdateDeckFolder();
}

void TfrmMain::UpdateDeckFolder()
{
    if (TDeck* deck = CurrentDeck(); deck && !deck->FileName.isEmpty())
        deck->Folder = QFileInfo(deck->FileName).absolutePath();
}

void TfrmMain::OnEditorChanged(QsciScintilla* editor)
{
    ++m_scriptRevision;
    for (int32_t i = 0; i < m_decks->Count(); ++i) {
        TDeck& deck = *m_decks->GetItem(i);
        // Also when modified already: an edit after a validation makes it stale.
        if (deck.Editor == editor)
            deck.SetModified(true);
    }
    // Auto build: the card shown follows every change of the script.
    if (chkAutoBuild->isChecked() && !BuildingCard && editor == CurrentEditor()) {
        RunHandler(chkAutoBuild->text(), [this] { actBuildCardExecute(); });
        editor->setFocus();
    }
}
