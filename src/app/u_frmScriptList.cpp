/*
 * Implements the script-list window: a list widget of script paths, an output choice, a numbering
 * choice, and buttons that edit, save, open or run the list. Every button runs its work through
 * the main window's RunHandler under its caption. The list's name and unsaved state are kept in
 * m_fileName and m_modified, and actions that replace the list go through AskSaveChanges first.
 * Run loads each script into the current tab, validates and builds it, then WriteOutput writes it
 * in the selected Output; RunList drives the same run from the command line.
 */
#include "u_frmScriptList.h"

#include "u_DeckWindows.h"
#include "u_frmMain.h"
#include "u_frmReport.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "output/u_TPageReport.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kOutputKey = QStringLiteral("output_scriptlist");
const QString kScriptCountKey = QStringLiteral("output_scriptcount");

// The output of a command-line list kind.
TfrmScriptList::Output OutputOfKind(int32_t kind)
{
    using Output = TfrmScriptList::Output;
    // The command-line kind indexes this table, whose order differs from the Output enum: kind 0
    // is Bmp, while Output 0 is Printer. Example: kind 6 gives Output::Pdf, and kind 9 or -1 is
    // out of range and gives None.
    static constexpr Output kinds[] = { Output::Bmp, Output::Jpeg, Output::Png, Output::Gif, Output::Tiff,
        Output::TiffCmyk, Output::Pdf, Output::PdfA, Output::Printer };
    return kind >= 0 && kind < int32_t(std::size(kinds)) ? kinds[kind] : Output::None;
}

} // namespace

TfrmScriptList::TfrmScriptList(TfrmMain& main)
    : CompanionWindow(QStringLiteral("frmScriptList"), QStringLiteral("Script list"))
    , lbScript(new QListWidget(this))
    , m_main(main)
{
    setMinimumSize(768, 430);
    lbScript->setObjectName(QStringLiteral("lbScript"));
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(lbScript, 1);
    auto* choices = new QHBoxLayout;
    // The captions must stay in the order of the Output enum, because SelectedOutput casts the
    // item index straight to Output; the last caption, No output, is index 9, Output::None.
    m_output = new RadioGroup(QStringLiteral("Output"),
        { QStringLiteral("Default printer"), QStringLiteral("PDF file"), QStringLiteral("PDF/A file"),
            QStringLiteral("BMP file"), QStringLiteral("JPEG file"), QStringLiteral("PNG file"),
            QStringLiteral("GIF file"), QStringLiteral("TIFF file"), QStringLiteral("TIFF file (CMYK)"),
            QStringLiteral("No output") },
        1, this);
    m_output->setObjectName(QStringLiteral("rgOutput"));
    m_count = new RadioGroup(
        QStringLiteral("Filename number"), { QStringLiteral("Use card number"), QStringLiteral("Use card count") }, 1, this);
    m_count->setObjectName(QStringLiteral("rgCount"));
    choices->addWidget(m_output);
    choices->addWidget(m_count, 0, Qt::AlignTop);
    left->addLayout(choices);
    row->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    struct Button {
        const char* Caption;
        const char* Name;
        void (TfrmScriptList::*Handler)();
    };
    // Save list and Save list as have no handler here because SaveList and SaveListAs return bool
    // and do not fit the void member pointer; they are connected below by object name.
    const Button list[] = {
        { "New list", "btnNew", &TfrmScriptList::NewList },
        { "Open list", "btnOpen", &TfrmScriptList::OpenList },
        { "Save list", "btnSave", nullptr },
        { "Save list as", "btnSaveAs", nullptr },
        { "Add script", "btnAdd", &TfrmScriptList::AddScripts },
        { "Remove script", "btnRemove", &TfrmScriptList::RemoveScript },
        { "Sort list", "btnSort", &TfrmScriptList::SortList },
        { "Open script", "btnOpenScript", &TfrmScriptList::OpenScript },
        { "Open all scripts", "btnOpenAll", &TfrmScriptList::OpenAllScripts },
        { "Create list editor", "btnCreate", &TfrmScriptList::CreateListEditor },
        { "Erase script", "btnErase", &TfrmScriptList::EraseScript },
    };
    for (const Button& button : list) {
        auto* made = new QPushButton(QString::fromLatin1(button.Caption), this);
        made->setObjectName(QString::fromLatin1(button.Name));
        buttons->addWidget(made);
        const QString caption = made->text();
        if (button.Handler)
            connect(made, &QPushButton::clicked, this,
                [this, caption, handler = button.Handler] { m_main.RunHandler(caption, [this, handler] { (this->*handler)(); }); });
    }
    // findChild locates these buttons by the object names set in the loop, so the names here must
    // stay equal to those in the table.
    connect(findChild<QPushButton*>(QStringLiteral("btnSave")), &QPushButton::clicked, this,
        [this] { m_main.RunHandler(QStringLiteral("Save list"), [this] { SaveList(); }); });
    connect(findChild<QPushButton*>(QStringLiteral("btnSaveAs")), &QPushButton::clicked, this,
        [this] { m_main.RunHandler(QStringLiteral("Save list as"), [this] { SaveListAs(); }); });
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    auto* run = new QPushButton(QStringLiteral("Run list"), this);
    run->setObjectName(QStringLiteral("btnRun"));
    connect(run, &QPushButton::clicked, this, [this] { m_main.RunHandler(QStringLiteral("Run list"), [this] { Run(); }); });
    buttons->addWidget(run);
    row->addLayout(buttons);
    connect(lbScript, &QListWidget::itemDoubleClicked, this,
        [this] { m_main.RunHandler(QStringLiteral("Open script"), [this] { OpenScript(); }); });

    // A stored index outside 0..9 falls back to 0, the printer; any stored count other than 1
    // selects card numbers.
    const int32_t output = IniReadInteger(kMainSection, kOutputKey, 0);
    m_output->SetItemIndex(output >= 0 && output <= int32_t(Output::None) ? output : 0);
    m_count->SetItemIndex(IniReadInteger(kMainSection, kScriptCountKey, 0) == 1 ? 1 : 0);
}

TfrmScriptList::~TfrmScriptList()
{
    IniWriteInteger(kMainSection, kOutputKey, m_output->ItemIndex());
    IniWriteInteger(kMainSection, kScriptCountKey, m_count->ItemIndex());
}

// ---- The list ---------------------------------------------------------------------------------

QStringList TfrmScriptList::Scripts() const
{
    QStringList scripts;
    for (int i = 0; i < lbScript->count(); ++i)
        scripts << lbScript->item(i)->text();
    return scripts;
}

void TfrmScriptList::SetModified(bool modified)
{
    m_modified = modified;
}

void TfrmScriptList::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Script list") : fileName);
}

bool TfrmScriptList::LoadList(const QString& fileName)
{
    DecodedText read;
    if (!ReadTextFile(fileName, read))
        return false;
    // Trimming also removes a \r left by CRLF files, and blank lines are dropped. Example:
    // "a\r\n\r\nb" becomes the two items a and b.
    QStringList lines = read.text.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    lbScript->clear();
    lbScript->addItems(lines);
    SetFileName(fileName);
    SetModified(false);
    return true;
}

bool TfrmScriptList::WriteList(const QString& fileName)
{
    TextEncoding encoding = TextEncoding::Utf8;
    // A final line end is added only when there is text, so an empty list writes an empty file.
    QString text = Scripts().join(u'\n');
    if (!text.isEmpty())
        text += u'\n';
    if (!WriteTextFile(fileName, text, encoding)) {
        ShowMessage(QStringLiteral("Unable to write the list <") + fileName + u'>');
        return false;
    }
    // The name and the clean state are taken only after a successful write; on failure the list
    // stays modified under its old name.
    SetFileName(fileName);
    SetModified(false);
    return true;
}

bool TfrmScriptList::AskSaveChanges()
{
    if (!m_modified)
        return true;
    // Cancel is the default answer. Yes still gives false when the save dialog is cancelled or the
    // write fails.
    switch (AskQuestion(QStringLiteral("Do you want to save changes?"), QuestionButtons::YesNoCancel,
        MessageAnswer::Cancel)) {
    case MessageAnswer::Yes:
        return SaveList();
    case MessageAnswer::No:
        return true;
    case MessageAnswer::Cancel:
        break;
    }
    return false;
}

// ---- The buttons ------------------------------------------------------------------------------

void TfrmScriptList::NewList()
{
    if (!AskSaveChanges())
        return;
    lbScript->clear();
    SetFileName(QString());
    SetModified(false);
}

void TfrmScriptList::OpenList()
{
    if (!AskSaveChanges())
        return;
    const QString fileName = FileDialogs().OpenScriptListDialog();
    if (!fileName.isEmpty() && !LoadList(fileName))
        ShowMessage(QStringLiteral("File not found <") + fileName + u'>');
}

bool TfrmScriptList::SaveList()
{
    const QString fileName = m_fileName.isEmpty() ? FileDialogs().SaveScriptListDialog() : m_fileName;
    return !fileName.isEmpty() && WriteList(fileName);
}

bool TfrmScriptList::SaveListAs()
{
    // Clearing the name forces SaveList to ask for one; when that is cancelled or fails,
    // SetFileName restores both the name and the window title.
    const QString previous = m_fileName;
    m_fileName.clear();
    if (SaveList())
        return true;
    SetFileName(previous);
    return false;
}

void TfrmScriptList::AddScripts()
{
    QStringList files;
    if (!FileDialogs().OpenScriptsDialog(files) || files.isEmpty())
        return;
    // The chosen files are sorted among themselves and appended after the existing lines; names
    // already listed are added again.
    files.sort();
    lbScript->addItems(files);
    SetModified(true);
}

void TfrmScriptList::RemoveScript()
{
    const int row = lbScript->currentRow();
    if (row < 0)
        return;
    delete lbScript->takeItem(row);
    SetModified(true);
}

void TfrmScriptList::SortList()
{
    QStringList scripts = Scripts();
    // QCollator serves as the comparator because its call operator tells whether the first string
    // sorts before the second. The list is marked modified even when the order did not change.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(scripts.begin(), scripts.end(), collator);
    lbScript->clear();
    lbScript->addItems(scripts);
    SetModified(true);
}

QString TfrmScriptList::SelectedScript() const
{
    const QListWidgetItem* item = lbScript->currentItem();
    return item ? item->text() : QString();
}

void TfrmScriptList::OpenScript()
{
    const QString script = SelectedScript();
    // A selected line that is not an existing file is ignored without a message; a relative name
    // resolves against the process's current folder, not against the list's folder as in Run.
    if (script.isEmpty() || !QFileInfo(script).isFile())
        return;
    m_main.LoadDeckFile(script);
    close();
}

void TfrmScriptList::OpenAllScripts()
{
    bool opened = false;
    for (const QString& script : Scripts()) {
        if (!QFileInfo(script).isFile())
            continue;
        // Each existing script gets a new tab before it loads, so the scripts do not replace one
        // another. The load is written before || so it is not skipped once opened is true.
        m_main.actTabAddExecute();
        opened = m_main.LoadDeckFile(script) || opened;
    }
    if (opened)
        close();
}

void TfrmScriptList::CreateListEditor()
{
    if (!AskSaveChanges())
        return;
    QStringList names = m_main.DeckFileNames().split(u'\n');
    names.removeAll(QString());
    lbScript->clear();
    lbScript->addItems(names);
    SetModified(true);
}

void TfrmScriptList::EraseScript()
{
    const QString script = SelectedScript();
    if (script.isEmpty())
        return;
    if (!QFileInfo(script).isFile()) {
        ShowMessage(QStringLiteral("File not found <") + script + u'>');
        return;
    }
    if (AskQuestion(QStringLiteral("Do you want to erase <") + script + QStringLiteral(">?"), QuestionButtons::YesNo,
            MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    if (!QFile::remove(script)) {
        ShowMessage(QStringLiteral("Unable to erase <") + script + u'>');
        return;
    }
    // The line is removed only after the file was deleted, so a failed deletion leaves the list
    // unchanged.
    delete lbScript->takeItem(lbScript->currentRow());
    SetModified(true);
}

void TfrmScriptList::closeEvent(QCloseEvent* event)
{
    if (AskSaveChanges())
        event->accept();
    else
        event->ignore();
}

// ---- Running ----------------------------------------------------------------------------------

TfrmScriptList::Output TfrmScriptList::SelectedOutput() const
{
    return Output(m_output->ItemIndex());
}

void TfrmScriptList::SelectOutput(Output output)
{
    m_output->SetItemIndex(int32_t(output));
}

bool TfrmScriptList::CountNumbering() const
{
    return m_count->ItemIndex() == 1;
}

bool TfrmScriptList::Run()
{
    if (!AskSaveChanges())
        return false;
    QElapsedTimer clock;
    clock.start();
    // The window is hidden while the list runs and shown again at the end, including when a failed
    // build ends the run early.
    hide();
    const QDir listFolder = QFileInfo(m_fileName).absoluteDir();
    bool complete = true;
    for (const QString& line : Scripts()) {
        const QString script = QFileInfo(line).isAbsolute() ? line : listFolder.absoluteFilePath(line);
        if (!QFileInfo(script).isFile()) {
            m_main.Log().AddProblem(QStringLiteral("File not found <") + line + u'>');
            complete = false;
            continue;
        }
        // The current folder is set to the list's folder before every script, not once, so each
        // load starts from the same folder.
        QDir::setCurrent(listFolder.absolutePath());
        // BuildOK is cleared first, so a script that fails to load, or whose validation leaves
        // Build disabled, counts as not built and ends the run.
        DMBase().BuildOK = false;
        if (m_main.LoadDeckFile(script)) {
            m_main.actValidateExecute();
            if (m_main.actBuild->isEnabled()) {
                m_main.actRangeAllExecute();
                m_main.actBuildExecute();
            }
        }
        if (!DMBase().BuildOK) {
            complete = false;
            break;
        }
        // WriteOutput is written before && so it runs even after an earlier failure; a failed
        // write marks the run incomplete, but the loop goes on.
        complete = WriteOutput(script) && complete;
    }
    show();
    // Dividing nanoseconds by 86,400e9, the nanoseconds in a day, gives the elapsed time as a
    // fraction of a day. Example: 90 seconds is 9e10 ns, about 0.00104 days.
    ShowMessage(QStringLiteral("List completed (") + FormatElapsedTime(double(clock.nsecsElapsed()) / 86'400e9)
        + u')');
    return complete;
}

bool TfrmScriptList::WriteOutput(const QString& script)
{
    TDeck& deck = *m_main.CurrentDeck();
    const QFileInfo file(script);
    const QString title = file.completeBaseName();
    const TDMBase& options = DMBase();
    switch (const Output output = SelectedOutput()) {
    case Output::Printer: {
        auto* windows = dynamic_cast<QtDeckWindows*>(deck.Windows.get());
        return windows && windows->Preview().PrintToPrinter();
    }
    case Output::Pdf:
    case Output::PdfA:
        // The PDF goes beside the script under the script's base name: "/a/cards.txt" gives
        // "/a/cards.pdf". Author, JPEG use, compression and level come from the global options,
        // and PDF/A follows the chosen output.
        return PageReportOf(deck).WritePDF(title, file.path() + u'/' + title + QStringLiteral(".pdf"), false,
            options.PdfJpeg, options.PdfCompress, options.PdfLevel, output == Output::PdfA, options.PdfAuthor);
    case Output::None:
        return true;
    default:
        // Image outputs pass their offset from Output::Bmp as the format index (Bmp 0, Jpeg 1, Png
        // 2, Gif 3, Tiff 4, TiffCmyk 5), so these enum entries must stay consecutive; images go to
        // the script's folder.
        return m_main.SaveImages(deck, file.absoluteFilePath(), QString(), QString(), CountNumbering(),
            int32_t(output) - int32_t(Output::Bmp), file.path() + u'/');
    }
}

bool TfrmScriptList::RunList(const QString& listFile, int32_t kind)
{
    if (!QFileInfo(listFile).isFile() || !LoadList(listFile))
        return false;
    SelectOutput(OutputOfKind(kind));
    // Run still asks about unsaved changes, but LoadList has just marked the list unmodified, so
    // no question appears.
    const bool complete = Run();
    close();
    return complete;
}
