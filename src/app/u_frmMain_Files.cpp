// Deck files: loading a script or zipped deck into the current tab, saving, opening files and
// folders of scripts.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Settings.h"
#include "core/u_TextFile.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_DeckFiles.h"
#include "u_frmDirect.h"
#include "u_frmWizLib.h"
#include "u_frmWizNew.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QCollator>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <algorithm>
#include <optional>

#include "u_Qsci.h"

namespace {

// A rebuilt store goes with its table file; any other is emptied.
void EmptyCardStore(TDeck& deck)
{
    TDMData& store = *deck.Store;
    if (store.Rebuild()) {
        store.CloseStore();
        store.DeleteStoreFile();
    } else {
        store.EmptyStore();
    }
}

void ForgetUnpackFolder(TDeck& deck)
{
    if (!deck.ZipFolder.isEmpty())
        DeleteFolder(deck.ZipFolder);
    deck.ZipFolder.clear();
}

QStringList ScriptFilesOfFolder(const QString& folder)
{
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString extension = LowerFileExt(entry.fileName());
        if (extension == u".txt" || extension == u".qvx")
            files.append(entry.absoluteFilePath());
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(files.begin(), files.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    return files;
}

} // namespace

bool TfrmMain::LoadDeckFile(const QString& fileName)
{
    TDeck* deck = CurrentDeck();
    if (!deck || RefusedWhileBusy())
        return false;
    EmptyCardStore(*deck);
    ForgetUnpackFolder(*deck);
    ForgetPlaceholders(*deck);
    // The editors of the linked files of the script the tab held go with it.
    CloseLinkEditors(*deck);
    deck->SetFileName(fileName);
    deck->Folder = QFileInfo(fileName).absolutePath();
    Log().AddSeparator();
    Log().AddLine(QStringLiteral("Loading <") + fileName + QStringLiteral(">..."));
    const DeckFileText read = [&fileName] {
        std::optional<ZipProgressShown> meters;
        if (IsZippedDeckName(fileName))
            meters.emplace();
        return ReadDeckFile(fileName);
    }();
    deck->ZipFolder = read.ZipFolder;
    if (!read.Ok()) {
        Log().AddProblem(read.Error);
        deck->SetValidatedBuilt(false, false);
        return false;
    }
    CurrentEditor()->setText(read.Text);
    deck->ScriptEncoding = uint8_t(read.Encoding);
    deck->SetModified(false);
    deck->SetValidatedBuilt(false, false);
    deck->ClearImageCache();
    deck->ClearAdjustments();
    if (DMBase().StoreAdjust)
        deck->LoadAdjustments();
    ClearBookmarks();
    ClearTagList();
    return true;
}

bool TfrmMain::SaveDeckFile(const QString& initialName)
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return false;
    // A name given in the dialog is the deck's only once the script is written under it: after
    // a failure the tab, the status bar and the next save know the deck as before.
    const QString oldName = deck->FileName;
    const QString oldFolder = deck->Folder;
    const QString oldZipFolder = deck->ZipFolder;
    if (deck->FileName.isEmpty()) {
        // A run without a person has nobody to name the file: the save counts as cancelled.
        if (BatchRun)
            return false;
        const QString name = FileDialogs().SaveScriptDialog(initialName);
        if (name.isEmpty())
            return false;
        deck->SetFileName(name);
        deck->Folder = QFileInfo(name).absolutePath();
    }
    auto encoding = TextEncoding(deck->ScriptEncoding);
    QString error;
    const bool saved = [&] {
        std::optional<ZipProgressShown> meters;
        if (IsZippedDeckName(deck->FileName))
            meters.emplace();
        return WriteDeckFile(*deck, CurrentEditor()->text(), encoding, error);
    }();
    if (!saved && deck->FileName != oldName) {
        deck->SetFileName(oldName);
        deck->Folder = oldFolder;
        deck->ZipFolder = oldZipFolder;
    }
    if (!error.isEmpty())
        ShowMessage(error);
    if (!saved)
        return false;
    deck->ScriptEncoding = uint8_t(encoding);
    PushRecentFile(deck->FileName);
    deck->SetModified(false);
    // The backups hold the linked files as they were at this save.
    deck->DiscardBackups();
    for (const QString& file : deck->BackupEditedFiles())
        Log().AddProblem(QStringLiteral("Unable to back up file <") + file + u'>');
    deck->PruneImageCache();
    return true;
}

bool TfrmMain::SaveDeckFileAs()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return false;
    const QString oldName = deck->FileName;
    deck->FileName.clear();
    if (SaveDeckFile(oldName))
        return true;
    deck->SetFileName(oldName);
    return false;
}

bool TfrmMain::OpenDeckFile(const QString& fileName)
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return false;
    if (!QFileInfo(fileName).isFile()) {
        Log().AddProblem(QStringLiteral("I can't find the deck file <") + fileName + u'>');
        deck->SetValidatedBuilt(false, false);
        return false;
    }
    const bool loaded = LoadDeckFile(fileName);
    if (loaded)
        PushRecentFile(fileName);
    if (QsciScintilla* editor = CurrentEditor())
        editor->setFocus();
    return loaded;
}

void TfrmMain::actOpenExecute()
{
    if (RefusedWhileBusy() || !AskSaveChanges(true, false))
        return;
    const TDeck* deck = CurrentDeck();
    FileDialogs().SetOpenInitialDir(!OpenInitialDir.isEmpty() ? OpenInitialDir : deck ? deck->Folder : QString());
    const QString name = FileDialogs().OpenScriptDialog(true);
    if (name.isEmpty())
        return;
    if (Settings.NewTabNewOpen && CurrentEditor() && !CurrentEditor()->text().isEmpty())
        actTabAddExecute();
    OpenInitialDir = QFileInfo(name).absolutePath();
    OpenDeckFile(name);
}

void TfrmMain::actOpenAllExecute()
{
    if (!CloseOtherTabs())
        return;
    const TDeck* deck = CurrentDeck();
    QString folder = deck ? deck->Folder : QString();
    if (FileDialogs().SelectFolder(QStringLiteral("Select a folder"), folder))
        OpenFolder(folder);
}

void TfrmMain::OpenFolder(const QString& folder)
{
    const QStringList files = ScriptFilesOfFolder(folder);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0)
            actTabAddExecute();
        LoadDeckFile(files.at(i));
    }
    PushRecentFile(folder);
}

void TfrmMain::actNewExecute()
{
    if (RefusedWhileBusy() || !AskSaveChanges(true, false))
        return;
    StartNewScript(nullptr);
}

void TfrmMain::actNewWizardExecute()
{
    if (RefusedWhileBusy() || !AskSaveChanges(true, false))
        return;
    TfrmWizNew wizard(this);
    RunDialog(wizard);
    if (!wizard.Confirmed) {
        UpdateCardNavigation();
        return;
    }
    StartNewScript(&wizard.Script);
    if (wizard.OpenVisual)
        actVisualExecute();
}

void TfrmMain::actNewLibraryExecute()
{
    if (RefusedWhileBusy() || !AskSaveChanges(true, false))
        return;
    TfrmWizLib library(this);
    RunDialog(library);
    if (!library.Confirmed) {
        UpdateCardNavigation();
        return;
    }
    StartNewScript(&library.Script);
}

void TfrmMain::StartNewScript(const QStringList* lines)
{
    if (Settings.NewTabNewOpen)
        actTabAddExecute();
    TDeck& deck = *CurrentDeck();
    EmptyCardStore(deck);
    if (!lines)
        deck.ClearAdjustments();
    deck.SetFileName(QString());
    deck.Folder.clear();
    deck.OutputFolder.clear();
    ForgetUnpackFolder(deck);
    ForgetPlaceholders(deck);
    CloseLinkEditors(deck);
    if (DirectEditor)
    {
        DirectEditor->SetFileName(QString());
        DirectEditor->SetSheetName(QString());
        DirectEditor->SetMultiColumn(QString());
    }
    QsciScintilla& editor = *CurrentEditor();
    editor.clear();
    ClearBookmarks();
    ClearTagList();
    if (lines) {
        editor.setText(lines->join(u'\n'));
    } else {
        DecodedText script;
        if (const QString name = SettingsFolder() + QStringLiteral("newScriptTemplate.txt"); ReadTextFile(name, script)) {
            editor.setText(script.text);
            deck.ScriptEncoding = uint8_t(script.encoding);
        }
    }
    deck.SetModified(lines != nullptr);
    deck.SetValidatedBuilt(false, false);
    deck.ClearImageCache();
    editor.setFocus();
    if (DirectEditor && DirectEditor->isVisible()) {
        DirectEditor->hide();
        if (btnDirectEdit)
            btnDirectEdit->setChecked(false);
    }
    if (!lines && HintPending(19))
        ShowHintBar(19);
    UpdateCardNavigation();
}

void TfrmMain::actReopenExecute()
{
    // Beside the button's right edge, level with its top.
    const QPoint at = btnReopen ? btnReopen->mapToGlobal(QPoint(btnReopen->width(), 0)) : QCursor::pos();
    popMRU->popup(at);
}

// ---- Recent files -----------------------------------------------------------------------------

namespace {

constexpr int kSavedRecentFiles = 20;
const QString kRecentSection = QStringLiteral("MRU");

// Menus read one "&" as the mark of a shortcut letter; doubled, it shows itself.
QString RecentCaption(const QString& name)
{
    QString caption = name;
    return caption.replace(u'&', QStringLiteral("&&"));
}

QString RecentName(const QString& caption)
{
    QString name = caption;
    return name.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

QAction* TfrmMain::AddRecentItem(const QString& caption, int32_t position)
{
    auto* item = new QAction(caption, popMRU);
    ConnectAction(item, [this, item] { RecentItemClick(item); });
    const QList<QAction*> items = popMRU->actions();
    popMRU->insertAction(items.value(position, nullptr), item);
    actReopen->setEnabled(true);
    return item;
}

void TfrmMain::PushRecentFile(const QString& name)
{
    const QString caption = RecentCaption(name);
    const QList<QAction*> items = popMRU->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->text() == caption) {
            popMRU->removeAction(*it);
            (*it)->deleteLater();
            break;
        }
    AddRecentItem(caption, 0);
}

int32_t TfrmMain::RecentItemIndex(const QString& name) const
{
    const QString caption = RecentCaption(name);
    const QList<QAction*> items = popMRU->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i)->text() == caption)
            return int32_t(i);
    return -1;
}

QStringList TfrmMain::RecentFiles() const
{
    QStringList names;
    for (const QAction* item : popMRU->actions())
        names.append(RecentName(item->text()));
    return names;
}

void TfrmMain::LoadRecentFiles(const IniFile& file)
{
    // The menu owns its items: clearing it frees them.
    popMRU->clear();
    for (int n = 1; n <= kSavedRecentFiles; ++n) {
        const QString caption = file.ReadString(kRecentSection, QString::number(n), QString());
        if (!caption.isEmpty())
            AddRecentItem(caption, int32_t(popMRU->actions().size()));
    }
    actReopen->setEnabled(true);
}

void TfrmMain::SaveRecentFiles(IniFile& file) const
{
    file.EraseSection(kRecentSection);
    const QList<QAction*> items = popMRU->actions();
    for (qsizetype i = 0; i < items.size() && i < kSavedRecentFiles; ++i)
        file.WriteString(kRecentSection, QString::number(i + 1), items.at(i)->text());
}

void TfrmMain::RecentItemClick(QAction* item)
{
    if (RefusedWhileBusy())
        return;
    const QString name = RecentName(item->text());
    if (QFileInfo(name).isDir()) {
        if (CloseOtherTabs())
            OpenFolder(name);
        return;
    }
    if (!QFileInfo::exists(name)) {
        ShowMessage(QStringLiteral("File <") + name + QStringLiteral("> not found"));
        popMRU->removeAction(item);
        item->deleteLater();
        return;
    }
    if (!AskSaveChanges(true, true))
        return;
    PushRecentFile(name);
    OpenInitialDir = QFileInfo(name).absolutePath();
    LoadDeckFile(name);
    if (QsciScintilla* editor = CurrentEditor())
        editor->setFocus();
}
