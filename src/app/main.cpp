// Program entry of quarvex: --version and --help answer at once; anything else starts the
// program with its main window (offscreen when there is no display).
#include "u_CommandLine.h"
#include "u_CompanionWindows.h"
#include "u_ProgramWindows.h"
#include "u_frmInput.h"
#include "u_frmMain.h"
#include "u_frmMain_Settings.h"

#include "core/u_ChildInstance.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "core/u_RunInterruption.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void PrintLine(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// The program's fonts, counted off in a message window that appears only when there are any.
ProgramFonts RegisterProgramFontsShowingProgress()
{
    std::unique_ptr<TfrmMessage> message;
    return RegisterProgramFonts([&message](int32_t index, int32_t count, const QString& fileName) {
        if (!message) {
            message = std::make_unique<TfrmMessage>();
            message->SetTitle(QStringLiteral("Loading fonts..."));
            message->show();
        }
        message->SetMessage(QStringLiteral("%1/%2 %3").arg(index).arg(count).arg(fileName), false);
    });
}

void PrintHelp()
{
    PrintLine(QStringLiteral("Usage: quarvex [--version] [--help] [script] [switches]"));
    PrintLine(QStringLiteral("Designs and prints the parts of card and board games from a deck script."));
    PrintLine(QString());
    PrintLine(QStringLiteral("  --version  print the program's version and exit"));
    PrintLine(QStringLiteral("  --help     print this text and exit"));
    PrintLine(QStringLiteral("  script     open the script; output switches such as /CREATEPNG build it and exit"));
}

// Without a display the program runs on Qt's offscreen platform; its windows are still made.
void ChooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Qt keeps per-user runtime files in XDG_RUNTIME_DIR and complains on stderr when a session
// (cron, ssh without login, a container) has none. A folder of our own, private to the user and
// removed when the process ends, stands in for it. Nothing when the variable is set or the
// folder cannot be made.
std::unique_ptr<QTemporaryDir> PrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    // QTemporaryDir makes the folder with mkdtemp: a fresh name, mode 0700.
    auto folder
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quarvex-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

// A build makes and drops images of some megabytes for every card. glibc gives each block above
// its threshold (128 KiB until a large block is freed) fresh pages from the kernel and returns
// them when the block is freed, so every card would fault all its work images in anew; kept in
// the heap, the blocks are reused from card to card.
void KeepImageBlocksInTheHeap()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

// The program's parameters, without the program itself.
QStringList ProgramArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// --version and --help; -1 when neither was asked.
int AnswerInformationSwitches(const QStringList& arguments)
{
    for (const QString& arg : arguments) {
        if (arg == u"--version") {
            PrintLine(QStringLiteral("Quarvex ") + QStringLiteral(QUARVEX_VERSION));
            return 0;
        }
        if (arg == u"--help") {
            PrintHelp();
            return 0;
        }
    }
    return -1;
}

// Messages and questions as dialog boxes, for a person at a desktop.
class DialogMessages final : public MessageHandler {
public:
    void Beep() override { QApplication::beep(); }
    void ShowMessage(const QString& text) override
    {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Quarvex"), text);
    }
    MessageAnswer AskQuestion(const QString& text, QuestionButtons buttons, MessageAnswer) override
    {
        QMessageBox::StandardButtons offered = QMessageBox::Yes | QMessageBox::No;
        if (buttons == QuestionButtons::YesNoCancel)
            offered |= QMessageBox::Cancel;
        switch (QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Quarvex"), text, offered)) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Cancel;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = ProgramArguments(argc, argv);
    if (const int code = AnswerInformationSwitches(arguments); code >= 0)
        return code;
    const bool batch = ParseCommandLine(arguments).IsBatch();
    // Before the application exists, so that the platform's start is quiet too.
    if (batch)
        KeepOnlyOwnNotices();
    ChooseOffscreenWithoutDisplay();
    const std::unique_ptr<QTemporaryDir> runtimeFolder = PrivateRuntimeFolder();
    // A batch run stopped by a signal (Ctrl+C, a service ending it) leaves nothing behind either.
    if (batch) {
        QStringList folders { TempFolder() };
        if (runtimeFolder)
            folders.append(runtimeFolder->path());
        EndCleanlyOnSignals(folders);
    }
    KeepImageBlocksInTheHeap();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quarvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARVEX_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Quarvex"));

    DialogMessages dialogs;
    InputDialogWindow inputDialog;
    if (HasDesktop()) {
        SetMessageHandler(&dialogs);
        SetInputDialog(&inputDialog);
    }
    SingleInstanceLock lock;
    // A child instance serves the instance that started it, which holds the lock.
    if (ReadJustOne() && ChildInstanceDepth() == 0 && !lock.TryLock()) {
        ShowMessage(QStringLiteral("An instance of Quarvex is already running."));
        return 1;
    }
    ProgramWindows windows;
    // The program's own fonts count as installed for every script of the run.
    if (windows.Main->Settings.FontAutoload) {
        const ProgramFonts fonts = RegisterProgramFontsShowingProgress();
        for (const QString& line : fonts.LogLines)
            windows.Main->Log().AddLine(line);
        windows.Main->AddLoadedFonts(fonts.Files, fonts.IconFontName, fonts.IconFontFile);
    }
    windows.Main->show();
    const int code = QApplication::exec();
    RemoveProgramFonts();
    SetInputDialog(nullptr);
    SetMessageHandler(nullptr);
    return code;
}
