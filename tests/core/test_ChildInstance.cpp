// Programs run as a group: together, each with its own result, and none left running after
// Stop or a time-out.
#include "core/u_ChildInstance.h"

#include "TestFiles.h"
#include "core/u_DMBase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace {

ProgramRun Shell(const QString& command, int32_t timeoutMs = 20000)
{
    return { QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command }, {}, timeoutMs, {} };
}

bool ProcessAlive(const QString& pidFile)
{
    const pid_t pid = pid_t(ReadBytes(pidFile).trimmed().toLongLong());
    return pid > 0 && ::kill(pid, 0) == 0;
}

class ProgramGroupTest : public ::testing::Test {
protected:
    void TearDown() override { DMBase().Running = false; }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(ProgramGroupTest, ProgramsRunTogetherAndEachEndsWithItsOwnResult)
{
    // The first program waits for a file the second one writes: run one after the other, it
    // would wait until its time-out.
    const QString signal = Path("second-started");
    std::vector<size_t> endedOrder;
    const std::vector<ChildResult> results = RunProgramsAndWait(
        {
            Shell(QStringLiteral("while [ ! -f '%1' ]; do sleep 0.02; done; exit 3").arg(signal), 10000),
            Shell(QStringLiteral("touch '%1'").arg(signal)),
            { QStringLiteral("/no/such/program"), {}, {}, 1000, {} },
        },
        [&endedOrder](size_t index, const ChildResult&) { endedOrder.push_back(index); });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[0].Ok);
    EXPECT_EQ(results[0].ExitCode, 3);
    EXPECT_EQ(results[0].Error, "exit code 3");
    EXPECT_TRUE(results[1].Ok) << results[1].Error.toStdString();
    EXPECT_EQ(results[2].Error, "cannot be started");
    // Each program is told once, the one that could not start at once.
    ASSERT_EQ(endedOrder.size(), 3u);
    EXPECT_EQ(endedOrder.front(), 2u);
    std::sort(endedOrder.begin(), endedOrder.end());
    EXPECT_EQ(endedOrder, (std::vector<size_t> { 0, 1, 2 }));
}

TEST_F(ProgramGroupTest, StopKillsEveryProgramStillRunning)
{
    DMBase().Running = true;
    const QString pids[] = { Path("a.pid"), Path("b.pid") };
    const QString longRun = QStringLiteral("echo $$ > '%1'; exec sleep 30");
    // The quick one ending presses Stop, as a user could while the others still run.
    const std::vector<ChildResult> results = RunProgramsAndWait(
        { Shell(QStringLiteral("while [ ! -f '%1' ] || [ ! -f '%2' ]; do sleep 0.02; done")
                    .arg(pids[0], pids[1])),
            Shell(longRun.arg(pids[0])), Shell(longRun.arg(pids[1])) },
        [](size_t index, const ChildResult&) {
            if (index == 0)
                DMBase().Running = false;
        });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].Ok) << results[0].Error.toStdString();
    for (size_t i : { 1u, 2u })
        EXPECT_EQ(results[i].Error, "stopped") << i;
    for (const QString& pid : pids)
        EXPECT_FALSE(ProcessAlive(pid)) << pid.toStdString();
}

TEST_F(ProgramGroupTest, ATimeOutEndsOnlyTheProgramThatTookTooLong)
{
    const QString pid = Path("slow.pid");
    const std::vector<ChildResult> results
        = RunProgramsAndWait({ Shell(QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pid), 300),
            Shell(QStringLiteral("sleep 0.5")) });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Error, "time-out");
    EXPECT_TRUE(results[1].Ok) << results[1].Error.toStdString();
    EXPECT_FALSE(ProcessAlive(pid));
}

} // namespace
