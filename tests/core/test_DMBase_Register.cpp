// The script extension registered with the desktop under a private XDG data and config folder,
// checked with the desktop's own tools.
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"

#include "TestFiles.h"
#include "RecordedMessages.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points one environment variable elsewhere for as long as the object lives.
class ScopedVariable {
public:
    // Both the old value and whether the variable was set at all are kept, so the destructor can
    // tell an empty value from an unset one.
    ScopedVariable(const char* name, const QString& value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        // QFile::encodeName gives the path in the local file-name encoding.
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // Copying is deleted because two copies would each restore the variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// Registration is checked with xdg-mime and update-mime-database, so both must be on the search
// path or the test is skipped.
bool HasDesktopTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty();
}

// Asks xdg-mime for the default desktop entry of a MIME type. A query still running after 30
// seconds gives an empty string, and the trailing newline is trimmed.
QString DefaultEntryFor(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeType });
    if (!query.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// Members are built in declaration order, so the temporary folder exists before both XDG variables
// point into it. On teardown the variables are restored before the folder is removed.
class ScriptExtensionTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ScopedVariable m_data { "XDG_DATA_HOME", m_dir.filePath("data") };
    ScopedVariable m_config { "XDG_CONFIG_HOME", m_dir.filePath("config") };
    RecordedMessages m_messages;
};

TEST_F(ScriptExtensionTest, TheDesktopOpensScriptsWithThisProgram)
{
    if (!HasDesktopTools())
        GTEST_SKIP() << "xdg-utils or shared-mime-info is not installed";
    // Success shows as one message and in four places: the MIME package file, the rebuilt globs2,
    // a desktop entry that runs the quoted program path with %f, and the default xdg-mime reports.
    EXPECT_TRUE(TDMBase::RegisterScriptExtension());
    EXPECT_EQ(m_messages.Shown, QStringList({ "Registered .qvx extension" }));

    EXPECT_TRUE(
        ReadBytes(Path("data/mime/packages/quarvex-script.xml")).contains("<glob pattern=\"*.qvx\"/>"));
    // The database the desktop reads was rebuilt with the new pattern.
    EXPECT_TRUE(ReadBytes(Path("data/mime/globs2")).contains("application/x-quarvex-script:*.qvx"));
    const QString entry = QString::fromUtf8(ReadBytes(Path("data/applications/quarvex.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"") + ProgramPath() + QStringLiteral("\" %f\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-quarvex-script;\n")));
    EXPECT_EQ(
        DefaultEntryFor(QStringLiteral("application/x-quarvex-script")), QStringLiteral("quarvex.desktop"));
}

TEST_F(ScriptExtensionTest, AFailedStepIsNamedInsteadOfClaimingSuccess)
{
    // A file where the data folder should be: nothing can be written under it.
    WriteBytes(Path("data"), "in the way");
    // With a file named data in the way the first write fails, and the single message names that
    // step's path instead of claiming success.
    EXPECT_FALSE(TDMBase::RegisterScriptExtension());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_TRUE(m_messages.Shown.first().startsWith(
        QStringLiteral("Unable to register the .qvx extension: cannot write <")))
        << m_messages.Shown.first().toStdString();
    EXPECT_TRUE(m_messages.Shown.first().contains(QStringLiteral("quarvex-script.xml")));
}

} // namespace
