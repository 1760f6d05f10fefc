// The command line of the program's start: open a script and, with output switches, validate,
// build, write the outputs in the order of the switches and end with an exit code that says
// whether every output was written as the script asks.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Messages.h"
#include "core/u_TStringListD.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "output/u_TPageReport.h"
#include "script/u_InputDialog.h"
#include "script/u_TEngine.h"
#include "u_CommandLine.h"
#include "u_DeckWindows.h"
#include "u_ProgramWindows.h"
#include "u_frmReport.h"
#include "u_frmScriptList.h"
#include "u_frmSections.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// A line to stderr as it is.
void PrintLine(const QString& line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stderr);
}

void PrintError(const QString& text)
{
    PrintLine(QStringLiteral("quarvex: ") + text);
}

// The image kind of an image action; -1 for any other action.
int32_t ImageKindOf(TCommandAction action)
{
    switch (action) {
    case TCommandAction::ACTION_CREATEBMP: return 0;
    case TCommandAction::ACTION_CREATEJPG: return 1;
    case TCommandAction::ACTION_CREATEPNG: return 2;
    case TCommandAction::ACTION_CREATEGIF: return 3;
    case TCommandAction::ACTION_CREATETIF: return 4;
    case TCommandAction::ACTION_CREATETIFCMYK: return 5;
    default: return -1;
    }
}

// The problems the log received from History position from on, each line (origin included)
// to stderr once, however many cards met it.
void PrintLogProblems(const TLog& log, qsizetype from)
{
    QSet<QString> printed;
    for (const QString& line : log.Problems(from))
        if (!printed.contains(line)) {
            printed.insert(line);
            PrintLine(line);
        }
}

// Questions of a batch run are logged to stderr and take their safe answers.
class BatchMessages final : public MessageHandler {
public:
    void ShowMessage(const QString& text) override { PrintError(text); }
    MessageAnswer AskQuestion(const QString& text, QuestionButtons, MessageAnswer safeAnswer) override
    {
        PrintError(QStringLiteral("question answered ") + AnswerText(safeAnswer) + QStringLiteral(": ") + text);
        return safeAnswer;
    }

private:
    static QString AnswerText(MessageAnswer answer)
    {
        switch (answer) {
        case MessageAnswer::Yes: return QStringLiteral("Yes");
        case MessageAnswer::No: return QStringLiteral("No");
        case MessageAnswer::Cancel: break;
        }
        return QStringLiteral("Cancel");
    }
};

// The PDF of the pages: the output folder (made when missing) + the "/OUTPUT=" name without
// extension, or the script's name, + ".pdf".
bool WriteBatchPdf(TDeck& deck, const CommandLineRequest& request, const QString& outputFolder, bool pdfA)
{
    if (!QDir().mkpath(outputFolder)) {
        PrintError(QStringLiteral("Unable to create folder <") + outputFolder + u'>');
        return false;
    }
    const QString scriptName = QFileInfo(deck.FileName).completeBaseName();
    const QString name = request.OutputName.isEmpty() ? scriptName : QFileInfo(request.OutputName).completeBaseName();
    const TDMBase& options = DMBase();
    return PageReportOf(deck).WritePDF(scriptName, outputFolder + name + QStringLiteral(".pdf"), false, options.PdfJpeg,
        options.PdfCompress, options.PdfLevel, pdfA, options.PdfAuthor);
}

// The script's folder and name without extension, "/" between them.
QString ScriptPathWithoutExt(const TDeck& deck)
{
    const QFileInfo script(deck.FileName);
    return script.path() + u'/' + script.completeBaseName();
}

// The canvas (card 0) as built, through SAVE, next to the script as its name + "_0.png".
bool SaveBatchCanvas(TEngine& engine, TDeck& deck)
{
    const QString fileName = ScriptPathWithoutExt(deck) + QStringLiteral("_0.png");
    // SAVE reports its failures to the log only (the run names them at its end), and leaves an
    // older file as it was: a file replaced since tells that it wrote.
    const QDateTime before = QFileInfo(fileName).lastModified();
    TStringListD params;
    params << QStringLiteral("0") << fileName; // quoted when the name holds a comma
    engine.DoSave(deck.WorkBitmaps[1], deck, params.GetCommaText(), 0, true, -1);
    const QFileInfo after(fileName);
    if (after.exists() && after.lastModified() != before)
        return true;
    PrintError(QStringLiteral("/SAVECANVAS: the canvas was not written to ") + fileName);
    return false;
}

// The pages on the default printer. A machine without one fails at once, before anything is
// sent anywhere, so that a batch run on a server ends.
bool PrintBatchPages(TDeck& deck)
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        PrintError(QStringLiteral("/PRINT: there is no default printer, nothing was printed"));
        return false;
    }
    auto* windows = dynamic_cast<QtDeckWindows*>(deck.Windows.get());
    if (!windows || !windows->Preview().PrintToPrinter()) {
        PrintError(QStringLiteral("/PRINT: the pages could not be printed (does the card fit the page?)"));
        return false;
    }
    return true;
}

} // namespace

void TfrmMain::ProcessCommandLine()
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return;
    ProcessPendingEvents();
    const CommandLineRequest request = ParseCommandLine(arguments);
    ApplyCommandLineOptions(request, DMBase());
    if (!request.IsBatch()) {
        OpenCommandLineScript(request);
        return;
    }
    static BatchMessages messages;
    SetMessageHandler(&messages);
    // A batch run asks nothing: input lines take their stored values.
    SetInputDialog(nullptr);
    BatchRun = true;
    QCoreApplication::exit(RunBatch(request));
}

void TfrmMain::OpenCommandLineScript(const CommandLineRequest& request)
{
    // A mistyped name must not pass for the work reopened at start: opening it tells the log.
    for (const QString& missing : request.MissingFiles)
        OpenDeckFile(missing);
    if (!request.ScriptFile.isEmpty())
        OpenDeckFile(request.ScriptFile);
}

int TfrmMain::RunBatch(const CommandLineRequest& request)
{
    if (request.ScriptFile.isEmpty()) {
        PrintError(QStringLiteral("no script: no argument names an existing script file"));
        return ExitUsage;
    }
    if (request.ListMode) {
        const qsizetype logStart = Log().History().size();
        ProgramWindows* windows = Windows();
        std::unique_ptr<TfrmScriptList> own;
        TfrmScriptList& list = windows && windows->ScriptList ? *windows->ScriptList : *(own = std::make_unique<TfrmScriptList>(*this));
        const bool complete = list.RunList(request.ScriptFile, request.ListOutputKind);
        PrintLogProblems(Log(), logStart);
        return complete ? 0 : ExitFailed;
    }
    if (request.AutoLayout != AutoLayoutMode::None) {
        // The layout is the run's whole work: the script is saved with it, nothing else is written.
        const qsizetype logStart = Log().History().size();
        const bool added = OpenDeckFile(request.ScriptFile)
            && AutoLayout(request.AutoLayout == AutoLayoutMode::Color, false, request.AutoLayout == AutoLayoutMode::Inverse)
            && SaveDeckFile(CurrentDeck()->FileName);
        if (!added)
            PrintError(QStringLiteral("the automatic layout was not added: the script does not validate or cannot be saved"));
        PrintLogProblems(Log(), logStart);
        return added ? 0 : ExitFailed;
    }
    // A problem the cards were built with does not fail the run by itself, but the user must
    // learn of it without looking at every card: all of them are named after the outputs.
    const qsizetype logStart = Log().History().size();
    const bool complete = OpenBuildAndWrite(request);
    PrintLogProblems(Log(), logStart);
    return complete ? 0 : ExitFailed;
}

bool TfrmMain::OpenBuildAndWrite(const CommandLineRequest& request)
{
    if (!OpenDeckFile(request.ScriptFile))
        return false;
    TDeck& deck = *CurrentDeck();
    const QString outputFolder = request.OutputFolder.isEmpty() ? deck.Folder + u'/' : request.OutputFolder;
    deck.OutputFolder = outputFolder;
    if (!BuildForBatch(request))
        return false;
    bool allWritten = true;
    for (const TCommandAction action : request.Actions)
        allWritten = RunBatchAction(action, request, outputFolder) && allWritten;
    deck.SetModified(false);
    // The files the script itself asked the build to write are among the log's problems.
    return allWritten && deck.UnsavedOutputs.isEmpty();
}

bool TfrmMain::BuildForBatch(const CommandLineRequest& request)
{
    TDeck& deck = *CurrentDeck();
    actValidateExecute();
    // A line the check disabled counts as an error here: a batch run must not write a deck
    // that differs from its script without failing.
    if (!deck.Validated || deck.ValidationErrors) {
        PrintError(QStringLiteral("the script has errors: nothing was written"));
        return false;
    }
    // Nobody typed into the range fields: the whole deck is built unless "/RANGE=" says otherwise.
    actRangeAllExecute();
    if (!request.Range.isEmpty()) {
        deck.RenderRange = request.Range;
        deck.Store->SetFilterRange(request.Range);
    }
    if (request.Dpi != 0) {
        deck.Dpi = request.Dpi;
        deck.UpdatePixelSizes();
    }
    if (request.Oversample != 1.0)
        deck.Oversample = request.Oversample;
    if (request.CycleBuild && !Sections.empty())
        CycleBuildForBatch();
    else
        actBuildExecute();
    if (!DMBase().BuildOK) {
        PrintError(QStringLiteral("the build did not complete: nothing was written"));
        return false;
    }
    return true;
}

void TfrmMain::CycleBuildForBatch()
{
    TDeck& deck = *CurrentDeck();
    std::unique_ptr<TfrmSections> own;
    TfrmSections& window = SectionsWindow ? *SectionsWindow : *(own = std::make_unique<TfrmSections>(*this));
    window.Refill();
    // The builds of the cycle may save the script with their own switches, and the cycle saves
    // the switches put back; a batch run leaves the script as it found it, so the file gets its
    // own bytes back.
    const QTemporaryDir backup;
    const QString copy = backup.filePath(QStringLiteral("script"));
    if (!backup.isValid() || !FileCopy(deck.FileName, copy)) {
        PrintError(QStringLiteral("Unable to keep a copy of <") + deck.FileName + QStringLiteral(">: no cycle build"));
        DMBase().BuildOK = false;
        return;
    }
    window.CycleBuild();
    const auto bytes = [](const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (bytes(deck.FileName) != bytes(copy) && !FileCopy(copy, deck.FileName))
        PrintError(QStringLiteral("Unable to restore <") + deck.FileName + u'>');
}

bool TfrmMain::RunBatchAction(TCommandAction action, const CommandLineRequest& request, const QString& outputFolder)
{
    TDeck& deck = *CurrentDeck();
    try {
        if (const int32_t kind = ImageKindOf(action); kind >= 0) {
            const QString transparency = action == TCommandAction::ACTION_CREATEPNG ? request.PngTransparency : QString();
            return SaveImages(deck, deck.FileName, transparency, request.NameLabel, false, kind, outputFolder);
        }
        switch (action) {
        case TCommandAction::ACTION_CREATEPDF:
        case TCommandAction::ACTION_CREATEPDFA:
            return WriteBatchPdf(deck, request, outputFolder, action == TCommandAction::ACTION_CREATEPDFA);
        case TCommandAction::ACTION_CREATEGIFA:
            // Next to the script whatever "/OUTPUT=" says, with the GIF dialog's last settings.
            return SaveAnimatedGif(ScriptPathWithoutExt(deck) + QStringLiteral(".gif"),
                Settings.GifTransColor, Settings.GifTrans, Settings.GifPack, Settings.GifOptimized,
                Settings.GifMsec);
        case TCommandAction::ACTION_CANVAS:
            return SaveBatchCanvas(Engine(), deck);
        case TCommandAction::ACTION_PRINT:
            return PrintBatchPages(deck);
        default:
            break;
        }
    } catch (const std::exception& error) {
        PrintError(CommandActionSwitch(action) + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
        return false;
    }
    return true;
}
