// Outside programs: exit codes, arguments passed as they are, output redirection, the time-out,
// the folder they work in, and headless runs that open nothing.
#include "core/u_Function_Process.h"

#include "TestFiles.h"
#include "core/u_Function_Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

TEST(ExecAndWait, ReturnsTheExitCodeOrMinusOne)
{
    EXPECT_EQ(ExecAndWait("/bin/true", {}), 0);
    EXPECT_EQ(ExecAndWait("/bin/false", {}), 1);
    EXPECT_EQ(ExecAndWait("/bin/sh", { "-c", "exit 7" }), 7);
    EXPECT_EQ(ExecAndWait("/no/such/program", {}), -1);
    EXPECT_EQ(ExecAndWait("quarvex-no-such-program", {}), -1);
    EXPECT_EQ(ExecAndWait(QString(), {}), -1);
    EXPECT_EQ(ExecAndWait("/bin/sh", { "-c", "kill -9 $$" }), -1); // ended by a signal
}

TEST(ExecAndWait, PassesArgumentsUnchangedAndRedirectsOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExecOptions options;
    options.OutputFile = dir.filePath("out.txt");
    options.ErrorFile = dir.filePath("err.txt");
    // No shell sees the arguments: blanks, quotes, "$" and ";" arrive as written.
    const QStringList arguments = { "a b", "\"q\"", "$HOME", "x; rm -rf y", "*" };
    EXPECT_EQ(ExecAndWait("/bin/echo", arguments, options), 0);
    EXPECT_EQ(ReadBytes(options.OutputFile), "a b \"q\" $HOME x; rm -rf y *\n");
    EXPECT_EQ(ExecAndWait("/bin/sh", { "-c", "echo oops >&2; exit 2" }, options), 2);
    EXPECT_EQ(ReadBytes(options.ErrorFile), "oops\n");
    // A program waiting for input sees its end at once.
    EXPECT_EQ(ExecAndWait("/bin/cat", {}, options), 0);
}

TEST(ExecAndWait, AProgramThatDoesNotEndIsStopped)
{
    ExecOptions options;
    options.TimeoutMs = 200;
    EXPECT_EQ(ExecAndWait("/bin/sleep", { "60" }, options), -1);
}

// A shell script started apart from this process, as a program that a killed one left behind;
// its pid. Its output goes nowhere, so that it cannot hold the test's output open.
qint64 StartLeftBehind(const QString& script, const QStringList& arguments)
{
    QProcess process;
    process.setProgram("/bin/sh");
    process.setArguments(QStringList { "-c", script } + arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    return process.startDetached(&pid) ? pid : 0;
}

TEST(ScratchFolder, GoesOnlyAfterTheProgramsAtWorkInItHaveEnded)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString done = outside.filePath("done");
    QString path;
    qint64 stuck = 0;
    {
        const ScratchFolder folder("test");
        path = folder.Path();
        ASSERT_TRUE(path.startsWith(TempFolder() + "test-")) << path.toStdString();
        const QString log = path + "/log";
        WriteBytes(log, {});
        // Both name a file in the folder. One ends by itself after a moment, leaving a mark
        // outside; the other would run for half a minute.
        ASSERT_NE(StartLeftBehind("sleep 0.5; touch \"$1\"", { log, done }), 0);
        stuck = StartLeftBehind("for i in $(seq 150); do sleep 0.2; done", { log });
        ASSERT_NE(stuck, 0);
    }
    EXPECT_TRUE(QFileInfo::exists(done));
    EXPECT_FALSE(ReadBytes(QStringLiteral("/proc/%1/cmdline").arg(stuck)).contains(path.toLocal8Bit()));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ShellOpen, HeadlessRunsOpenNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath("page.pdf");
    WriteBytes(fileName, {});
    EXPECT_FALSE(ShellOpen(fileName));
    EXPECT_FALSE(ShellOpen(dir.filePath("missing.pdf")));
}

TEST(AssociatedPrograms, MissingFilesAndUnknownTypesHaveNone)
{
    EXPECT_EQ(FindExecutableFor("/no/such/file.rtf"), QString());
    EXPECT_EQ(FindAssociatedProgram(".quarvex-unknown-extension"), QString());
}

// Points the XDG configuration and data folders at a private folder for one test.
class XdgDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
            GTEST_SKIP() << "xdg-mime is not installed";
        m_saved = { qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS") };
        const QByteArray systemDirs
            = m_saved[2].isEmpty() ? QByteArray("/usr/local/share:/usr/share") : m_saved[2];
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath("data").toUtf8() + ':' + systemDirs);
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("config")));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("data/applications")));
    }
    void TearDown() override
    {
        const char* names[] = { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS" };
        for (size_t i = 0; i < m_saved.size(); ++i)
            m_saved[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], m_saved[i]);
    }

    QTemporaryDir m_dir;
    std::vector<QByteArray> m_saved;
};

TEST_F(XdgDefaultsTest, TheDefaultProgramOfTheFileType)
{
    WriteBytes(m_dir.filePath("config/mimeapps.list"),
        "[Default Applications]\ntext/rtf=quarvex-test-editor.desktop\n");
    WriteBytes(m_dir.filePath("data/applications/quarvex-test-editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nExec=true --edit %f\n");
    const QString program = QStandardPaths::findExecutable("true");
    EXPECT_EQ(FindAssociatedProgram(".rtf"), program);
    const QString document = m_dir.filePath("card.rtf");
    WriteBytes(document, "{\\rtf1 x}");
    EXPECT_EQ(FindExecutableFor(document), program);
}

} // namespace
