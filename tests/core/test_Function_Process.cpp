// Outside programs: exit codes, arguments passed as they are, output redirection, the time-out,
// and headless runs that open nothing.
#include "core/u_Function_Process.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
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
