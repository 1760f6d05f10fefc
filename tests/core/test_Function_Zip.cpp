// Zip archives written by AddFilesToZip, read back with the unzip program.
#include "core/u_Function_Zip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void WriteText(const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    file.write(text);
}

QByteArray Unzip(const QStringList& arguments)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), arguments);
    EXPECT_TRUE(unzip.waitForFinished(30000));
    return unzip.readAllStandardOutput();
}

// The entry names, in archive order.
QStringList EntryNames(const QString& archive)
{
    return QString::fromUtf8(Unzip({ QStringLiteral("-Z1"), archive })).split(u'\n', Qt::SkipEmptyParts);
}

QByteArray EntryText(const QString& archive, const QString& entry)
{
    return Unzip({ QStringLiteral("-p"), archive, entry });
}

class ZipFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        WriteText(File("a.txt"), "first");
        WriteText(File("b.txt"), "second");
    }
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(ZipFiles, NewArchiveHoldsTheFilesUnderTheirNames)
{
    const QString archive = File("cards.zip");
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
    WriteText(File("a.txt"), "changed");
    EXPECT_TRUE(AddFilesToZip(archive, { { File("a.txt"), "a.txt" } }).isEmpty());
    EXPECT_EQ(EntryNames(archive), QStringList({ "a.txt", "b.txt" }));
    EXPECT_EQ(EntryText(archive, "a.txt"), "changed");
}

TEST_F(ZipFiles, FaultsAreNamedAndTheOtherFilesWritten)
{
    const QString archive = File("cards.zip");
    const QStringList faults = AddFilesToZip(archive,
        { { File("missing.txt"), "missing.txt" }, { File("a.txt"), "../a.txt" }, { File("b.txt"), "b.txt" } });
    ASSERT_EQ(faults.size(), 2);
    EXPECT_TRUE(faults[0].contains(File("missing.txt"))) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].contains("<../a.txt>")) << faults[1].toStdString();
    EXPECT_EQ(EntryNames(archive), QStringList({ "b.txt" }));
}

TEST_F(ZipFiles, AFileThatIsNoArchiveIsReportedAndKept)
{
    const QString archive = File("cards.zip");
    WriteText(archive, "not a zip");
    const QStringList faults = AddFilesToZip(archive, { { File("a.txt"), "a.txt" } });
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(archive)) << faults[0].toStdString();
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a zip");
}

} // namespace
