// The image export shared out over batch instances of the program, one per card range.
#include "u_frmMain.h"

#include "core/u_ChildInstance.h"
#include "core/u_Function_Ranges.h"
#include "deck/u_TDeck.h"
#include "u_frmMain_Output_p.h"
#include "u_frmSaveImgMT.h"
#include "widgets/u_FileDialogs.h"

#include <QDir>
#include <QTimer>

#include <vector>

namespace {

// The instances start apart, so that they do not all load the program and the script at once.
constexpr int StartIntervalMs = 500;

// What every instance of one export shares.
struct ExportInstances {
    QString Script;
    QString Folder; // with a trailing "/", which "/OUTPUT=" reads as a folder
    QStringList Switches; // the format, the resolution and the oversampling
};

ExportInstances ExportOfDialog(const TfrmSaveImgMT& dialog, const QString& script)
{
    ExportInstances all;
    all.Script = script;
    all.Folder = QDir(dialog.Path()).absolutePath() + u'/';
    const QString format = TfrmSaveImgMT::FormatSwitch(dialog.Format());
    all.Switches.append(format.isEmpty() ? TfrmSaveImgMT::FormatSwitch(0) : format);
    if (!dialog.DpiText().isEmpty())
        all.Switches.append(QStringLiteral("/DPI=") + dialog.DpiText());
    if (dialog.Oversample() != 1)
        all.Switches.append(QStringLiteral("/OVERSAMPLE=") + QString::number(dialog.Oversample()));
    return all;
}

// One run per range; "/ID=" keeps each instance's store and log apart from the others'.
std::vector<ChildRun> ExportRuns(const ExportInstances& all, const QStringList& ranges)
{
    std::vector<ChildRun> runs;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        ChildRun run;
        run.Script = all.Script;
        run.Switches = all.Switches
            + QStringList { QStringLiteral("/ID=") + QString::number(i + 1),
                  QStringLiteral("/RANGE=") + ranges[i], QStringLiteral("/OUTPUT=") + all.Folder };
        run.WorkingFolder = all.Folder;
        run.Detached = true;
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace

void TfrmMain::actSaveImgMTExecute()
{
    RunOutputAction(*this, 0, [this](TDeck& deck) {
        TfrmSaveImgMT dialog(this);
        RunDialog(dialog);
        if (dialog.Path().isEmpty())
            return;
        const ExportInstances all = ExportOfDialog(dialog, deck.FileName);
        // A started process needs its working folder to exist.
        QDir().mkpath(all.Folder);
        // No more instances than cards: an instance without cards of its own would build the
        // whole deck.
        std::vector<ChildRun> runs = ExportRuns(all, SplitCardRange(deck.Cards, dialog.Threads()));
        if (runs.empty())
            return;
        // The window goes on at once; the timer ends with the window, taking the starts still due.
        auto* timer = new QTimer(this);
        timer->setInterval(StartIntervalMs);
        connect(
            timer, &QTimer::timeout, this, [this, timer, runs = std::move(runs), next = size_t(0)]() mutable {
                const ChildRun& run = runs[next++];
                // Neither a refused start nor a failing instance is reported: the images tell.
                if (StartExportInstance)
                    StartExportInstance(run);
                else
                    RunChildInstance(run);
                if (next == runs.size()) {
                    timer->stop();
                    timer->deleteLater();
                }
            });
        timer->start();
    });
}
