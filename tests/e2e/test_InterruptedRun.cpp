// A batch run ended by SIGINT, SIGTERM or SIGHUP at any moment: it exits with 128 + the signal
// and leaves no temporary folder, no process and no output cut short.
#include "BatchRunFixture.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <csignal>
#include <functional>
#include <ostream>

namespace {

struct InterruptedRunCase {
    const char* Name;
    int Signal;
    // Until when the run is left alone: it is then at the moment the case names.
    enum { WorkersRunning, WorkersEnded, CardFilesWritten } Moment;
};

void PrintTo(const InterruptedRunCase& c, std::ostream* out)
{
    *out << c.Name;
}

const InterruptedRunCase InterruptedRunCases[] = {
    { "InterruptWhileWorkersBuild", SIGINT, InterruptedRunCase::WorkersRunning },
    { "HangUpWhileTheCardsAreLoadedOrThePdfWritten", SIGHUP, InterruptedRunCase::WorkersEnded },
    { "TerminateWhileCardFilesAreWritten", SIGTERM, InterruptedRunCase::CardFilesWritten },
};

class InterruptedRunTest : public BatchRunTest, public ::testing::WithParamInterface<InterruptedRunCase> {
protected:
    // Polls until the condition holds; false when the run ended first or it never did.
    static bool WaitUntil(const QProcess& run, const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(120000);
        while (!condition()) {
            if (run.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    // Whether every file of the folder, hidden ones too, is a whole output: a card that reads
    // back, a PDF that ends as a PDF ends.
    static void ExpectOnlyWholeOutputs(const QString& folder)
    {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (name.endsWith(".png"))
                EXPECT_FALSE(QImage(dir.filePath(name)).isNull()) << name.toStdString();
            else if (name.endsWith(".pdf"))
                EXPECT_TRUE(ReadBytes(dir.filePath(name)).trimmed().endsWith("%%EOF")) << name.toStdString();
            else
                ADD_FAILURE() << "not an output: " << name.toStdString();
        }
    }
};

TEST_P(InterruptedRunTest, TheRunEndsWithTheSignalsCodeAndLeavesNoFolderProcessOrCutOutput)
{
    const InterruptedRunCase& c = GetParam();
    // Two workers build cards big enough that each part, and writing the cards, takes a while.
    const QString script = WriteDeck("deck.txt",
        "CARDS=600\nCARDSIZE=6.3,8.8\nDPI=150\nTHREADS=2\n[FILL]=#FF0000|#0000FF|#00FF00\n"
        "RECTANGLE=,0,0,100%,100%,#000000,[FILL],0\nELLIPSE=,10%,10%,80%,80%,#FFFFFF,#808080,0.2\n");
    const QString out = Path("out");
    const std::unique_ptr<QProcess> run = Start({ script, "/CREATEPDF", "/CREATEPNG", "/OUTPUT=" + out + '/' });
    const auto workerRuns = [this] { return ProcessNaming(m_dir.path(), "/ID=") != 0; };
    bool reached = WaitUntil(*run, workerRuns);
    if (c.Moment == InterruptedRunCase::WorkersEnded)
        reached = reached && WaitUntil(*run, [&] { return !workerRuns(); });
    if (c.Moment == InterruptedRunCase::CardFilesWritten)
        reached = WaitUntil(*run, [&] { return !QDir(out).entryList({ "*.png" }, QDir::Files).isEmpty(); });
    ASSERT_TRUE(reached) << "the run ended before the moment came";

    ASSERT_EQ(::kill(pid_t(run->processId()), c.Signal), 0);
    ASSERT_TRUE(run->waitForFinished(60000));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 128 + c.Signal) << run->readAllStandardError().toStdString();
    EXPECT_EQ(QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        QStringList());
    EXPECT_EQ(ProcessesNaming(m_dir.path()), QStringList());
    ExpectOnlyWholeOutputs(out);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRunTest, ::testing::ValuesIn(InterruptedRunCases),
    [](const ::testing::TestParamInfo<InterruptedRunCase>& info) { return std::string(info.param.Name); });

} // namespace
