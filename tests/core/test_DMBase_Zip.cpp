// Zipped decks: packing the files a deck uses and unpacking them safely.
#include "core/u_DMBase.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A zip written entry by entry with libzip, names as given; link makes the entry a symbolic link.
void WriteRawZip(const QString& zipFile, const QList<QPair<QByteArray, QByteArray>>& entries, bool link = false)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // An ASSERT in a void helper returns only from the helper, and the calling test goes on
    // without an archive.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The final 0 tells libzip not to free the buffer. The buffer is read when zip_close
        // writes the archive, so the entries must live until then, which they do for this call.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // ZIP_FL_ENC_UTF_8 stores the name bytes as given, so unsafe names reach the archive
        // unchanged.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        if (link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class DeckZipTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// ZipFiles stores each file under its base name, so sub/art.png comes out as out/art.png. No
// cards.zip.partial may be left beside the archive.
TEST_F(DeckZipTest, FilesPackedWithoutFoldersUnpackAsTheyWere)
{
    QDir().mkpath(Path("sub"));
    WriteBytes(Path("cards.qvx"), "CARDS=2\n");
    WriteBytes(Path("sub/art.png"), QByteArray(70000, 'x'));
    QString error;
    ASSERT_TRUE(TDMBase::ZipFiles(Path("cards.zip"), { Path("cards.qvx"), Path("sub/art.png") }, error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    ASSERT_TRUE(TDMBase::UnzipAll(Path("cards.zip"), Path("out"), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("out/cards.qvx")), "CARDS=2\n");
    EXPECT_EQ(ReadBytes(Path("out/art.png")), QByteArray(70000, 'x'));
    EXPECT_FALSE(QFile::exists(Path("cards.zip.partial")));
}

// A second save with fewer files replaces the archive instead of adding to it, so a.txt is gone.
TEST_F(DeckZipTest, ASaveReplacesTheOldZipWhole)
{
    WriteBytes(Path("a.txt"), "a");
    WriteBytes(Path("b.txt"), "b");
    QString error;
    ASSERT_TRUE(TDMBase::ZipFiles(Path("deck.zip"), { Path("a.txt"), Path("b.txt") }, error));
    ASSERT_TRUE(TDMBase::ZipFiles(Path("deck.zip"), { Path("b.txt") }, error));
    ASSERT_TRUE(TDMBase::UnzipAll(Path("deck.zip"), Path("out"), error));
    EXPECT_FALSE(QFile::exists(Path("out/a.txt")));
    EXPECT_EQ(ReadBytes(Path("out/b.txt")), "b");
}

// The missing file and a second deck.txt from another folder are both named in the error. The call
// still returns true, and the first deck.txt is the one packed.
TEST_F(DeckZipTest, MissingAndDuplicateFilesAreNamedButTheRestIsPacked)
{
    QDir().mkpath(Path("other"));
    WriteBytes(Path("deck.txt"), "x");
    WriteBytes(Path("other/deck.txt"), "y");
    QString error;
    ASSERT_TRUE(TDMBase::ZipFiles(Path("deck.zip"), { Path("deck.txt"), Path("gone.png"), Path("other/deck.txt") }, error));
    EXPECT_TRUE(error.contains(u"gone.png")) << error.toStdString();
    EXPECT_TRUE(error.contains(u"other/deck.txt")) << error.toStdString();
    ASSERT_TRUE(TDMBase::UnzipAll(Path("deck.zip"), Path("out"), error));
    EXPECT_EQ(ReadBytes(Path("out/deck.txt")), "x");
}

// With no listed file present the call fails and the old archive keeps its bytes.
TEST_F(DeckZipTest, NothingToPackLeavesTheOldZip)
{
    WriteBytes(Path("deck.zip"), "old");
    QString error;
    EXPECT_FALSE(TDMBase::ZipFiles(Path("deck.zip"), { Path("none.txt") }, error));
    EXPECT_EQ(ReadBytes(Path("deck.zip")), "old");
}

// Each name climbs out of the folder, is absolute, or uses a backslash or a drive letter. The
// whole zip is checked before anything is written, so even first.txt, stored ahead of the bad
// entry, never appears.
TEST_F(DeckZipTest, UnsafeEntriesRefuseTheWholeZip)
{
    const QList<QByteArray> unsafe { "../evil.txt", "a/../../evil.txt", "/tmp/evil.txt", "\\evil.txt",
        "C:\\evil.txt", "a\\..\\..\\evil.txt" };
    for (const QByteArray& name : unsafe) {
        SCOPED_TRACE(name.toStdString());
        WriteRawZip(Path("bad.zip"), { { "first.txt", "1" }, { name, "evil" } });
        QString error;
        EXPECT_FALSE(TDMBase::UnzipAll(Path("bad.zip"), Path("out/deck"), error));
        EXPECT_TRUE(error.contains(u"unsafe entry")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(Path("out/deck/first.txt")));
        EXPECT_FALSE(QFile::exists(Path("out/evil.txt")));
    }
}

// An entry marked as a symbolic link is refused, and nothing is written in its place.
TEST_F(DeckZipTest, ASymbolicLinkEntryIsRefused)
{
    WriteRawZip(Path("link.zip"), { { "passwd", "/etc/passwd" } }, true);
    QString error;
    EXPECT_FALSE(TDMBase::UnzipAll(Path("link.zip"), Path("out"), error));
    EXPECT_FALSE(QFile::exists(Path("out/passwd")));
}

// A folder entry and a ./ prefix are safe and land inside out. A file that is not a zip fails with
// its own message.
TEST_F(DeckZipTest, SafeSubfoldersAndNonZipFiles)
{
    WriteRawZip(Path("deep.zip"), { { "img/", "" }, { "img/a.png", "A" }, { "./b.txt", "B" } });
    QString error;
    ASSERT_TRUE(TDMBase::UnzipAll(Path("deep.zip"), Path("out"), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("out/img/a.png")), "A");
    EXPECT_EQ(ReadBytes(Path("out/b.txt")), "B");

    WriteBytes(Path("plain.zip"), "not a zip");
    EXPECT_FALSE(TDMBase::UnzipAll(Path("plain.zip"), Path("out2"), error));
    EXPECT_TRUE(error.contains(u"not a readable zip")) << error.toStdString();
}

// A missing archive fails before any folder is made, not even the parent out.
TEST_F(DeckZipTest, AMissingZipUnpacksNothingAndMakesNoFolder)
{
    QString error;
    EXPECT_FALSE(TDMBase::UnzipAll(Path("none.zip"), Path("out/deck"), error));
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
}

// ZipFile adds one file under its base name, and the second call keeps store.qvs in temp.zip, as
// the later extraction shows. UnzipFile takes the entry with the target's file name and overwrites
// the target.
TEST_F(DeckZipTest, OneFileZippedAndUnzippedAgain)
{
    QDir().mkpath(Path("tmp"));
    WriteBytes(Path("tmp/store.qvs"), "store bytes");
    WriteBytes(Path("notes.txt"), "notes");
    QString error;
    ASSERT_TRUE(TDMBase::ZipFile(Path("tmp/store.qvs"), Path("temp.zip"), error)) << error.toStdString();
    ASSERT_TRUE(TDMBase::ZipFile(Path("notes.txt"), Path("temp.zip"), error)) << error.toStdString();

    QDir().mkpath(Path("back"));
    WriteBytes(Path("back/store.qvs"), "old");
    ASSERT_TRUE(TDMBase::UnzipFile(Path("back/store.qvs"), Path("temp.zip"), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("back/store.qvs")), "store bytes");
    // Only the named entry comes out, and nothing is left beside it.
    EXPECT_EQ(QDir(Path("back")).entryList(QDir::Files), QStringList({ "store.qvs" }));

    // An entry missing from the archive and a missing source file each fail, and the error names
    // the file.
    EXPECT_FALSE(TDMBase::UnzipFile(Path("back/other.qvs"), Path("temp.zip"), error));
    EXPECT_TRUE(error.contains(u"other.qvs")) << error.toStdString();
    EXPECT_FALSE(TDMBase::ZipFile(Path("gone.qvs"), Path("temp.zip"), error));
    EXPECT_TRUE(error.contains(u"gone.qvs")) << error.toStdString();
}

// The entry is matched by file name wherever it sits in the archive and written straight to the
// target, so no folder a is made. An unsafe entry or a link anywhere refuses the whole zip and
// leaves the existing target as it was.
TEST_F(DeckZipTest, UnzipFileTakesTheEntryOutOfItsFolderButRefusesUnsafeZips)
{
    WriteRawZip(Path("deep.zip"), { { "a/b/store.qvs", "deep" } });
    QString error;
    ASSERT_TRUE(TDMBase::UnzipFile(Path("out/store.qvs"), Path("deep.zip"), error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("out/store.qvs")), "deep");
    EXPECT_FALSE(QFileInfo::exists(Path("out/a")));

    WriteRawZip(Path("bad.zip"), { { "store.qvs", "fine" }, { "../evil.txt", "evil" } });
    EXPECT_FALSE(TDMBase::UnzipFile(Path("out/store.qvs"), Path("bad.zip"), error));
    EXPECT_TRUE(error.contains(u"unsafe entry")) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("out/store.qvs")), "deep");

    WriteRawZip(Path("link.zip"), { { "store.qvs", "/etc/passwd" } }, true);
    EXPECT_FALSE(TDMBase::UnzipFile(Path("out/store.qvs"), Path("link.zip"), error));
    EXPECT_EQ(ReadBytes(Path("out/store.qvs")), "deep");
}

// Every pair reported while it lives; the observer is reset when it goes, even after a failure.
class ProgressLog {
public:
    ProgressLog()
    {
        // The observer captures this, so the log must outlive every zip call made while it is set.
        // The destructor installs an empty function in its place.
        TDMBase::SetZipProgress([this](int32_t archive, int32_t item) {
            Pairs.push_back({ archive, item });
        });
    }
    ~ProgressLog() { TDMBase::SetZipProgress({}); }
    std::vector<std::pair<int32_t, int32_t>> Pairs;
};

TEST_F(DeckZipTest, EachZipHelperReportsARisingArchiveMeterEndingFull)
{
    // Many reads long, with bytes that vary so that a part written twice or left out shows.
    QByteArray big(600000, '\0');
    // Each byte depends on its position, so a chunk written twice, shifted or dropped changes the
    // file.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 7919 + (i >> 7) * 31) % 251);
    WriteBytes(Path("big.png"), big);
    WriteBytes(Path("cards.qvx"), "CARDS=2\n");
    WriteBytes(Path("empty.txt"), "");
    const QStringList files { Path("cards.qvx"), Path("big.png"), Path("empty.txt") };
    struct Step {
        const char* Name;
        std::function<bool(QString&)> Run;
        // Whether each meter must show a step strictly between 0 and 100: libzip reports a
        // written archive per entry only, and packing an item is a single step.
        bool ArchiveBetween;
        bool ItemBetween;
    };
    // The steps must run in this order: UnzipAll reads the deck.zip that ZipFiles wrote, and
    // UnzipFile reads the one.zip that ZipFile wrote.
    const std::vector<Step> steps {
        { "ZipFiles", [&](QString& e) { return TDMBase::ZipFiles(Path("deck.zip"), files, e); }, true,
            false },
        { "UnzipAll", [&](QString& e) { return TDMBase::UnzipAll(Path("deck.zip"), Path("out"), e); }, true,
            true },
        { "ZipFile", [&](QString& e) { return TDMBase::ZipFile(Path("big.png"), Path("one.zip"), e); }, false,
            false },
        { "UnzipFile",
            [&](QString& e) { return TDMBase::UnzipFile(Path("back/big.png"), Path("one.zip"), e); }, true,
            true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // A fresh log per step keeps each step's reports apart and removes the observer when the
        // step ends.
        ProgressLog log;
        QString error;
        ASSERT_TRUE(step.Run(error)) << error.toStdString();
        ASSERT_FALSE(log.Pairs.empty());
        EXPECT_EQ(log.Pairs.back(), std::make_pair(100, 100));
        EXPECT_LT(log.Pairs.size(), 1000u) << "reported per read, not per percent";
        bool archiveBetween = false;
        bool itemBetween = false;
        for (size_t i = 0; i < log.Pairs.size(); ++i) {
            const auto [archive, item] = log.Pairs[i];
            EXPECT_TRUE(archive >= 0 && archive <= 100 && item >= 0 && item <= 100)
                << archive << ", " << item;
            // Only the archive meter must never fall. The item meter is not checked for order.
            if (i > 0) {
                EXPECT_GE(archive, log.Pairs[i - 1].first) << "at report " << i;
            }
            archiveBetween |= archive > 0 && archive < 100;
            itemBetween |= item > 0 && item < 100;
        }
        // A value strictly between 0 and 100 is required only where the step's flag asks for one.
        EXPECT_TRUE(archiveBetween || !step.ArchiveBetween);
        EXPECT_TRUE(itemBetween || !step.ItemBetween);
    }
    // Both round trips must give the 600000 bytes back unchanged.
    EXPECT_EQ(ReadBytes(Path("out/big.png")), big);
    EXPECT_EQ(ReadBytes(Path("back/big.png")), big);

    // Without an observer nothing is called.
    {
        ProgressLog log;
        // Clearing the observer while the log still lives shows that an unset observer receives
        // nothing.
        TDMBase::SetZipProgress({});
        QString error;
        ASSERT_TRUE(TDMBase::UnzipAll(Path("deck.zip"), Path("out2"), error));
        EXPECT_TRUE(log.Pairs.empty());
    }
}

} // namespace
