// The main window's "Linked data" menu, the link check boxes and the two export modules.
#include "u_frmMain.h"

#include "app/u_Qsci.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Small.h"
#include "core/u_LinkMenu.h"
#include "core/u_Messages.h" // ShowMessage
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "input/u_Download.h"
#include "play/u_frmModTTS.h"
#include "u_TgcUpload.h"
#include "u_frmEditLink.h"
#include "u_frmModTGC.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_LinkEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace {

// The current folder as it was, back when the guard goes.
class CurrentFolderKept {
public:
    CurrentFolderKept()
        : m_folder(QDir::currentPath())
    {
    }
    ~CurrentFolderKept() { QDir::setCurrent(m_folder); }
    CurrentFolderKept(const CurrentFolderKept&) = delete;
    CurrentFolderKept& operator=(const CurrentFolderKept&) = delete;

private:
    QString m_folder;
};

// The linked file of the deck: a bare name lies in the deck's folder; letter case is ignored
// where the exact name is missing. Empty when it does not exist.
QString ExistingLinkFile(const TDeck& deck, QString name)
{
    name.replace(u'\\', u'/');
    if (!name.contains(u'/'))
        return FindFileIgnoringCase(QDir(deck.Folder).filePath(name));
    return deck.FindDeckFile(name);
}

LinkEditorWindow* OwnedEditor(
    const std::vector<std::shared_ptr<LinkEditorWindow>>& owned, const TDeck::LinkFileEditor* listed)
{
    const auto found = std::find_if(owned.begin(), owned.end(),
        [listed](const std::shared_ptr<LinkEditorWindow>& editor) { return editor.get() == listed; });
    return found == owned.end() ? nullptr : found->get();
}

std::vector<const TDeck::LinkFileEditor*>& EditorList(TDeck& deck, LinkEditorKind kind)
{
    return kind == LinkEditorKind::Csv ? deck.CsvLinkEditors : deck.SheetLinkEditors;
}

TDeckTGC TgcDeckOf(const TDeckInfo& info)
{
    return { info.Name, info.Range, info.BackRange, info.BackCard, info.Color };
}

} // namespace

void TfrmMain::CreateLinkActions()
{
    // The left panel made the button's action; it takes the command's own name.
    actLinks = findChild<QAction*>(QStringLiteral("actLink"), Qt::FindDirectChildrenOnly);
    if (actLinks) {
        actLinks->setObjectName(QStringLiteral("actLinks"));
        actLinks->setProperty("category", QStringLiteral("Main"));
        ConnectAction(actLinks, [this] { actLinksExecute(); });
    }
    actModTTS = NewAction(QStringLiteral("Tabletop Simulator"), QStringLiteral("actModTTS"), {},
        [this] { actModTTSExecute(); });
    actModTGC = NewAction(
        QStringLiteral("The Game Crafter"), QStringLiteral("actModTGC"), {}, [this] { actModTGCExecute(); });
    for (QAction* action : { actModTTS, actModTGC })
        action->setProperty("category", QStringLiteral("Options"));
    popLinks = new QMenu(this);
    popLinks->setObjectName(QStringLiteral("popLinks"));
    popLinks->setToolTipsVisible(true);

    chkTestLink->setToolTip(
        QStringLiteral("If checked, all linked file are evaluated for only the first line"));
    chkTestLinkDis->setToolTip(QStringLiteral("If checked, all linked file aren't evaluated"));
    // A validation made under the other link mode no longer stands for the next build.
    for (QCheckBox* box : { chkTestLink, chkTestLinkDis })
        connect(box, &QCheckBox::clicked, this, [this] {
            if (TDeck* deck = CurrentDeck())
                deck->SetValidatedBuilt(false, false);
        });
}

void TfrmMain::actLinksExecute()
{
    popLinks->clear();
    const QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QStringList lines = editor->text().remove(u'\r').split(u'\n');
    const TDMBase& base = DMBase();
    for (const LinkMenuItem& item :
        LinkMenuItems(lines, [&base](QStringView line) { return base.IsCommentLine(line); })) {
        QString caption = item.Caption;
        QAction* action = popLinks->addAction(caption.replace(u'&', QStringLiteral("&&")));
        action->setToolTip(item.Hint);
        connect(action, &QAction::triggered, this,
            [this, item] { RunHandler(item.Caption, [this, &item] { OpenLinkItem(item); }); });
    }
    if (popLinks->isEmpty()) {
        ShowMessage(QStringLiteral("No link file in current script"));
        return;
    }
    const auto* button = pnLeft->findChild<QPushButton*>(QStringLiteral("btnLink"));
    popLinks->popup(button ? button->mapToGlobal(button->rect().topRight()) : QCursor::pos());
}

void TfrmMain::OpenLinkItem(const LinkMenuItem& item)
{
    if (item.Target == LinkMenuTarget::OnlineSheet) {
        // The id comes from the script: only a valid key on an https page is opened.
        const QUrl page = OnlineSheetSharingUrl(item.Caption);
        if (page.isEmpty())
            Log().AddProblem(QStringLiteral("Online sheet <") + item.Caption + QStringLiteral("> not valid"));
        else
            QDesktopServices::openUrl(page);
        return;
    }
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QString file = ExistingLinkFile(*deck, item.Caption);
    if (file.isEmpty()) {
        ShowMessage(QStringLiteral("Link file <") + item.Caption + QStringLiteral("> not found"));
        return;
    }
    // The sheet editor reads what LINKADO reads: Excel workbooks.
    const bool ownProgram
        = item.Target == LinkMenuTarget::SheetEditor && (!deck->LinkAdo || !IsExcelFileName(file));
    const LinkEditorKind kind
        = item.Target == LinkMenuTarget::CsvEditor ? LinkEditorKind::Csv : LinkEditorKind::Sheet;
    LinkEditorWindow* editor = ownProgram ? nullptr : LinkEditorFor(*deck, kind, file, item.Hint);
    if (editor)
        editor->ShowEditor();
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

LinkEditorWindow* TfrmMain::LinkEditorFor(
    TDeck& deck, LinkEditorKind kind, const QString& file, const QString& hint)
{
    std::vector<const TDeck::LinkFileEditor*>& list = EditorList(deck, kind);
    for (const TDeck::LinkFileEditor* listed : list)
        if (listed->EditedFileName() == file)
            if (LinkEditorWindow* editor = OwnedEditor(m_linkEditors, listed))
                return editor;
    std::shared_ptr<LinkEditorWindow> editor = MakeLinkEditor(kind, deck);
    if (!editor)
        return nullptr;
    editor->SetFileName(file);
    // A second backup would take the place of the state at the last save.
    if (!deck.BackupSources.contains(file) && !deck.BackupLinkedFile(file))
        Log().AddProblem(QStringLiteral("Link file <") + file + QStringLiteral("> could not be backed up"));
    const LinkHint read = ReadLinkHint(hint);
    editor->SetSeparator(read.Separator);
    for (const QString& name : read.FieldNames)
        editor->AddFieldName(name);
    editor->LoadFile();
    editor->SetModified(false);
    list.push_back(editor.get());
    m_linkEditors.push_back(editor);
    return editor.get();
}

void TfrmMain::SaveModifiedLinkEditors(TDeck& deck)
{
    auto save = [this](const std::vector<const TDeck::LinkFileEditor*>& list) {
        for (const TDeck::LinkFileEditor* listed : list) {
            LinkEditorWindow* editor = OwnedEditor(m_linkEditors, listed);
            if (editor && editor->Modified())
                editor->Save();
        }
    };
    save(deck.CsvLinkEditors);
    if (deck.LinkAdo)
        save(deck.SheetLinkEditors);
}

EditLinkHooks TfrmMain::LinkEditorHooks(TDeck& deck)
{
    EditLinkHooks hooks;
    hooks.Validate = actValidate;
    hooks.Build = actBuild;
    hooks.ValidateBuild = actValBuild;
    // The editors of a deck go with its tab, so the deck outlives every hook.
    hooks.SelectDeck = [this, &deck] {
        for (int32_t page = 0; page < TabCount(); ++page)
            if (m_decks->GetItem(TabTag(page)) == &deck)
                pcEdit->setCurrentIndex(page);
    };
    hooks.SetRangeCard = [this, &deck](int32_t card) {
        if (deck.Store)
            deck.Store->LocateCard(card);
        deck.SetRangeStart(card);
        deck.SetRangeEnd(card);
        if (&deck == CurrentDeck())
            UpdateCardNavigation();
    };
    hooks.DeckChanged = [&deck] {
        if (!deck.Modified)
            deck.SetModified(true);
    };
    hooks.RtfEditor = [this] { return Settings.EditorRtf; };
    hooks.LogLine = [this](const QString& line) { Log().AddLine(line); };
    hooks.MinimiseProgram = [this](bool minimised) {
        if (minimised)
            showMinimized();
        else
            showNormal();
    };
    return hooks;
}

void TfrmMain::ReloadLinkEditors(TDeck& deck)
{
    for (const auto* list : { &deck.CsvLinkEditors, &deck.SheetLinkEditors })
        for (const TDeck::LinkFileEditor* listed : *list)
            if (LinkEditorWindow* editor = OwnedEditor(m_linkEditors, listed)) {
                editor->LoadFile();
                editor->SetModified(false);
            }
}

void TfrmMain::CloseLinkEditors(TDeck& deck)
{
    std::erase_if(m_linkEditors, [&deck](const std::shared_ptr<LinkEditorWindow>& editor) {
        const auto listed = [&editor](const std::vector<const TDeck::LinkFileEditor*>& list) {
            return std::find(list.begin(), list.end(), editor.get()) != list.end();
        };
        return listed(deck.CsvLinkEditors) || listed(deck.SheetLinkEditors);
    });
    deck.CsvLinkEditors.clear();
    deck.SheetLinkEditors.clear();
    // The backups were of the files of these editors.
    deck.DiscardBackups();
}

void TfrmMain::SetLinkFirstOnly(bool on)
{
    chkTestLink->setChecked(on);
}

void TfrmMain::SetLinksDisabled(bool on)
{
    chkTestLinkDis->setChecked(on);
}

void TfrmMain::actModTTSExecute()
{
    const CurrentFolderKept kept;
    TfrmModTTS window(this);
    RunDialog(window);
}

std::vector<TDeckTGC> TfrmMain::TgcDecks() const
{
    std::vector<TDeckTGC> decks;
    std::transform(DeckInfos.begin(), DeckInfos.end(), std::back_inserter(decks), TgcDeckOf);
    if (!decks.empty())
        return decks;
    const TDeck* deck = CurrentDeck();
    const int32_t cards = deck ? deck->Cards : 0;
    decks.push_back({ QStringLiteral("Default"), QStringLiteral("1-") + QString::number(cards), QString(), -1,
        0xFFFFFF });
    return decks;
}

void TfrmMain::actModTGCExecute()
{
    // The browser emulation question of other systems has no place here: the module's pages
    // need no emulation on this one.
    const CurrentFolderKept kept;
    QDir::setCurrent(ProgramFolder());
    TfrmModTGC window(CurrentDeck(), this);
    window.SetDecks(TgcDecks());
    RunDialog(window);
}
