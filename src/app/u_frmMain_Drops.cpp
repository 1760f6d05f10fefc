// Files dropped on the main window: data files and images become script lines, an image folder
// a new deck over its images, anything else is opened as a script.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Text.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "u_frmWizNew.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "u_Qsci.h"

namespace {

bool IsDataFileName(const QString& name) { return IsCsvFileName(name) || IsSpreadsheetFileName(name); }

bool CarriesFiles(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// The link to the file at the caret; on request a layout over its fields, validated and built.
void DropDataFile(TfrmMain& main, QsciScintilla& editor, const QString& name)
{
    main.InsertEditorText(editor, { QStringLiteral("LINK=") + QuoteIfNeeded(name) });
    if (AskQuestion(QStringLiteral("Do you want to create a layout based on this file?"), QuestionButtons::YesNo,
            MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    main.AutoLayout(false, false, false);
    if (AskQuestion(QStringLiteral("Do you want to validate and build the deck?"), QuestionButtons::YesNo,
            MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    main.actValidateExecute();
    // With build-after-validate on, the validation has built already.
    if (main.actBuild->isEnabled() && !DMBase().BuildAfterValidate)
        main.actBuildExecute();
}

// The new-deck wizard's script with its current choices, then every file of the folder as one
// card's image.
QStringList FolderDeckLines(TfrmMain& main, QString folder)
{
    TfrmWizNew wizard(&main);
    wizard.Confirm(false);
    QStringList lines = wizard.Script;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    lines.append(QStringLiteral("[img]=DIRFILES(\"") + folder + QStringLiteral("/*.*\")"));
    lines.append(QStringLiteral("IMAGE=1-{(img)},[img],0,0,100%,100%"));
    return lines;
}

} // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls())
        names.append(url.toLocalFile());
    event->acceptProposedAction();
    RunHandler(QStringLiteral("Drop files"), [this, names] { DropFiles(names); });
}

bool TfrmMain::EditorDragEvent(QDropEvent& event)
{
    // The editor would take the files' addresses for text it cannot insert.
    if (!CarriesFiles(*event.mimeData()))
        return false;
    if (event.type() == QEvent::Drop)
        dropEvent(&event);
    else
        event.acceptProposedAction();
    return true;
}

void TfrmMain::DropFiles(const QStringList& names)
{
    const QString name = names.isEmpty() ? QString() : names.last();
    TDeck* deck = CurrentDeck();
    QsciScintilla* editor = CurrentEditor();
    if (name.isEmpty() || !deck || !editor || RefusedWhileBusy())
        return;
    const bool data = IsDataFileName(name);
    if (data || IsImageFileName(name, true)) {
        if (data)
            DropDataFile(*this, *editor, name);
        else
            InsertEditorText(*editor, { QStringLiteral("IMAGE=,") + QuoteIfNeeded(name) + QStringLiteral(",0,0,100%,100%,0,P") });
        editor->setFocus();
        deck->SetModified(true);
        return;
    }
    if (QFileInfo(name).isDir()) {
        AppendScriptLines(*editor, FolderDeckLines(*this, name));
        deck->SetModified(true);
        return;
    }
    if (AskSaveChanges(true, true))
        OpenDeckFile(name);
}
