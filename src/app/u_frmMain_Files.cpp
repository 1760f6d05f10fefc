// Deck files: loading a script or zipped deck into the current tab, saving, opening files and
// folders of scripts.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_DeckFiles.h"

#include <QCollator>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

#include <algorithm>

#include "u_Qsci.h"

namespace {

const QString kScriptFilter = QStringLiteral("Scripts (*.txt *.qvx);;Zipped decks (*.zip);;All files (*)");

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
    if (!deck)
        return false;
    EmptyCardStore(*deck);
    ForgetUnpackFolder(*deck);
    deck->SetFileName(fileName);
    deck->Folder = QFileInfo(fileName).absolutePath();
    Log().AddSeparator();
    Log().AddLine(QStringLiteral("Loading <") + fileName + QStringLiteral(">..."));
    const DeckFileText read = ReadDeckFile(fileName);
    deck->ZipFolder = read.ZipFolder;
    if (!read.Ok()) {
        Log().AddLine(read.Error);
        deck->SetValidatedBuilt(false, false);
        return false;
    }
    CurrentEditor()->setText(read.Text);
    deck->ScriptEncoding = uint8_t(read.Encoding);
    deck->SetModified(false);
    deck->SetValidatedBuilt(false, false);
    deck->ImageCache.clear();
    ClearBookmarks();
    return true;
}

bool TfrmMain::SaveDeckFile(const QString& initialName)
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return false;
    if (deck->FileName.isEmpty()) {
        // A run without a person has nobody to name the file: the save counts as cancelled.
        if (BatchRun)
            return false;
        QString selectedFilter;
        QString name = QFileDialog::getSaveFileName(this, QString(), initialName, kScriptFilter, &selectedFilter);
        if (name.isEmpty())
            return false;
        if (QFileInfo(name).suffix().isEmpty())
            name += selectedFilter.contains(u"*.zip") ? QStringLiteral(".zip") : QStringLiteral(".txt");
        deck->SetFileName(name);
        deck->Folder = QFileInfo(name).absolutePath();
    }
    auto encoding = TextEncoding(deck->ScriptEncoding);
    QString error;
    const bool saved = WriteDeckFile(*deck, CurrentEditor()->text(), encoding, error);
    if (!error.isEmpty())
        ShowMessage(error);
    if (!saved)
        return false;
    deck->ScriptEncoding = uint8_t(encoding);
    deck->SetModified(false);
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
    deck->FileName = oldName;
    return false;
}

bool TfrmMain::OpenDeckFile(const QString& fileName)
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return false;
    if (!QFileInfo(fileName).isFile()) {
        Log().AddLine(QStringLiteral("I can't find the deck file <") + fileName + u'>');
        deck->SetValidatedBuilt(false, false);
        return false;
    }
    const bool loaded = LoadDeckFile(fileName);
    if (QsciScintilla* editor = CurrentEditor())
        editor->setFocus();
    return loaded;
}

void TfrmMain::actOpenExecute()
{
    if (!AskSaveChanges(true, false))
        return;
    const TDeck* deck = CurrentDeck();
    const QString name = QFileDialog::getOpenFileName(this, QString(), deck ? deck->Folder : QString(), kScriptFilter);
    if (name.isEmpty())
        return;
    if (Settings.NewTabNewOpen && CurrentEditor() && !CurrentEditor()->text().isEmpty())
        actTabAddExecute();
    OpenDeckFile(name);
}

void TfrmMain::actOpenAllExecute()
{
    if (!CloseOtherTabs())
        return;
    const TDeck* deck = CurrentDeck();
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select a folder"), deck ? deck->Folder : QString());
    if (!folder.isEmpty())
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
}
