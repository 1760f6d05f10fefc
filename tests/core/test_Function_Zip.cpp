// Zip archives written by AddFilesToZip, read back with the unzip program.
#include "core/u_Function_Zip.h"

#include "OutsideTools.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Runs unzip with these arguments and returns what it printed. A failed run is recorded as a test
// failure showing the command line, and the result is then an empty array, so the checks that
// follow fail instead of crashing.
QByteArray Unzip(const QStringList& arguments)
{
    const std::optional<QByteArray> output = ToolOutput(QStringLiteral("unzip"), arguments);
    EXPECT_TRUE(output) << "unzip " << arguments.join(u' ').toStdString();
    return output.value_or(QByteArray());
}

// The entry names, in archive order.
QStringList EntryNames(const QString& archive)
{
    // With -Z1, unzip prints one entry name per line. Empty parts are dropped, so the trailing
    // newline adds no name.
    return QString::fromUtf8(Unzip({ QStringLiteral("-Z1"), archive })).split(u'\n', Qt::SkipEmptyParts);
}

QByteArray EntryText(const QString& archive, const QString& entry)
{
    // With -p, unzip writes the entry's bytes to standard output, so the result is the stored
    // content exactly.
    return Unzip({ QStringLiteral("-p"), archive, entry });
}

class ZipFiles : public testing::Test {
protected:
    // Each test starts with a.txt holding "first" and b.txt holding "second" in a fresh directory.
    // An invalid directory ends the test before any file is written.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        WriteBytes(File("a.txt"), "first");
        WriteBytes(File("b.txt"), "second");
    }
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The directory and everything written into it are removed when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ZipFiles, NewArchiveHoldsTheFilesUnderTheirNames)
{
    const QString archive = File("cards.zip");
    // An empty list of faults means every file was added.
    EXPECT_TRUE(AddFilesToZip(archive, { { File("a.txt"), "a.txt" }, { File("b.txt"), "b.txt" } }).isEmpty());
    EXPECT_EQ(EntryNames(archive), QStringList({ "a.txt", "b.txt" }));
    EXPECT_EQ(EntryText(archive, "b.txt"), "second");
    // No temporary file is left beside the archive.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(ZipFiles, AnEntryOfTheSameNameIsReplaced)
{
    const QString archive = File("cards.zip");
    ASSERT_TRUE(AddFilesToZip(archive, { { File("a.txt"), "a.txt" }, { File("b.txt"), "b.txt" } }).isEmpty());
    WriteBytes(File("a.txt"), "changed");
    // a.txt is added a second time to an existing archive. The entry list must keep one a.txt in
    // its old place, with the new content.
    EXPECT_TRUE(AddFilesToZip(archive, { { File("a.txt"), "a.txt" } }).isEmpty());
    EXPECT_EQ(EntryNames(archive), QStringList({ "a.txt", "b.txt" }));
    EXPECT_EQ(EntryText(archive, "a.txt"), "changed");
}

TEST_F(ZipFiles, FaultsAreNamedAndTheOtherFilesWritten)
{
    const QString archive = File("cards.zip");
    // There are three inputs: a missing source file, an entry name that climbs out with "..", and
    // a good file. The first two each give one fault, in input order.
    const QStringList faults = AddFilesToZip(archive,
        { { File("missing.txt"), "missing.txt" }, { File("a.txt"), "../a.txt" }, { File("b.txt"), "b.txt" } });
    ASSERT_EQ(faults.size(), 2);
    EXPECT_TRUE(faults[0].contains(File("missing.txt"))) << faults[0].toStdString();
    // A fault for a rejected entry name quotes the name in angle brackets.
    EXPECT_TRUE(faults[1].contains("<../a.txt>")) << faults[1].toStdString();
    // The faulty inputs do not stop the archive being written with the good file.
    EXPECT_EQ(EntryNames(archive), QStringList({ "b.txt" }));
}

TEST_F(ZipFiles, AFileThatIsNoArchiveIsReportedAndKept)
{
    const QString archive = File("cards.zip");
    // The archive path already holds a file that is not a zip.
    WriteBytes(archive, "not a zip");
    const QStringList faults = AddFilesToZip(archive, { { File("a.txt"), "a.txt" } });
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(archive)) << faults[0].toStdString();
    // The fault leaves that file byte for byte as it was.
    EXPECT_EQ(ReadBytes(archive), "not a zip");
}

} // namespace
