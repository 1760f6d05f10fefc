// Deck files: plain scripts keep their encoding, zipped decks carry their script and used files.
#include "output/u_DeckFiles.h"

#include "TestFiles.h"

#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own settings folder, held by ScopedSettingsFolder for the fixture's lifetime,
// and its own temporary directory. Path names a file inside that directory.
class DeckFilesTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
};

TEST_F(DeckFilesTest, APlainScriptIsWrittenBackInItsOwnEncoding)
{
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
    };
    // Each case pairs the exact bytes on disk with the encoding ReadDeckFile must detect. Writing
    // the text back must reproduce those bytes one for one, so Windows line ends and a byte order
    // mark survive the round trip.
    const Case cases[] = {
        { "CARDS=1\r\n; caf\xE9\r\n", TextEncoding::Windows1252 },
        { "\xEF\xBB\xBF; caf\xC3\xA9\n", TextEncoding::Utf8Bom },
        { "; caf\xC3\xA9 \xCE\xA9\n", TextEncoding::Utf8 },
    };
    TDeck deck;
    // All cases reuse one file name, and each case overwrites the bytes of the one before.
    deck.FileName = Path("deck.txt");
    for (const Case& c : cases) {
        WriteBytes(deck.FileName, c.bytes);
        const DeckFileText read = ReadDeckFile(deck.FileName);
        ASSERT_TRUE(read.Ok()) << read.Error.toStdString();
        EXPECT_EQ(read.Encoding, c.encoding);
        EXPECT_TRUE(read.Text.contains(QStringLiteral("caf\u00E9")));
        TextEncoding encoding = read.Encoding;
        QString error;
        ASSERT_TRUE(WriteDeckFile(deck, read.Text, encoding, error));
        EXPECT_EQ(ReadBytes(deck.FileName), c.bytes);
    }
}

TEST_F(DeckFilesTest, AZipLoadsTheQvxScriptOfItsOwnNameFirst)
{
    // The archive lists cards.txt before cards.qvx, so getting the qvx text back shows that the
    // qvx script named after the archive wins over archive order.
    WriteBytes(Path("cards.qvx"), "; qvx\n");
    WriteBytes(Path("cards.txt"), "; txt\n");
    WriteBytes(Path("art.csv"), "a,b\n");
    QString error;
    ASSERT_TRUE(TDMBase::ZipFiles(Path("cards.zip"), { Path("cards.txt"), Path("cards.qvx"), Path("art.csv") }, error));
    const DeckFileText read = ReadDeckFile(Path("cards.zip"));
    ASSERT_TRUE(read.Ok()) << read.Error.toStdString();
    EXPECT_EQ(read.Text, "; qvx\n");
    // The archive is unpacked into a folder named after its base name, and its other files sit
    // there beside the script.
    EXPECT_TRUE(read.ZipFolder.endsWith(u"/cards/"));
    EXPECT_EQ(ReadBytes(read.ZipFolder + "art.csv"), "a,b\n");
}

TEST_F(DeckFilesTest, AZipWithoutItsScriptCannotBeLoaded)
{
    WriteBytes(Path("other.txt"), "x");
    QString error;
    // The archive holds no script named after it, so loading fails with the same message a missing
    // file gets.
    ASSERT_TRUE(TDMBase::ZipFiles(Path("deck.zip"), { Path("other.txt") }, error));
    EXPECT_EQ(ReadDeckFile(Path("deck.zip")).Error, "I can't load the deck file <" + Path("deck.zip") + ">");
    EXPECT_EQ(ReadDeckFile(Path("nothere.txt")).Error, "I can't load the deck file <" + Path("nothere.txt") + ">");
}

TEST_F(DeckFilesTest, SavingAsZipPacksTheScriptAndTheUsedFiles)
{
    WriteBytes(Path("data.csv"), "n\n1\n");
    TDeck deck;
    deck.FileName = Path("new.zip");
    deck.Folder = m_dir.path();
    // data.csv is registered as a used file, and it is found relative to deck.Folder, which is the
    // temporary directory.
    deck.AddUsedFile("data.csv", "LINK", 1);
    TextEncoding encoding = TextEncoding::Utf8;
    QString error;
    ASSERT_TRUE(WriteDeckFile(deck, "LINK=data.csv\n", encoding, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(deck.ZipFolder, ZipUnpackFolder(Path("new.zip")));

    // Deleting the unpack folder first makes the read below depend on the archive alone, not on
    // files left behind by the save.
    QDir(deck.ZipFolder).removeRecursively();
    const DeckFileText read = ReadDeckFile(Path("new.zip"));
    ASSERT_TRUE(read.Ok()) << read.Error.toStdString();
    EXPECT_EQ(read.Text, "LINK=data.csv\n");
    EXPECT_EQ(ReadBytes(read.ZipFolder + "data.csv"), "n\n1\n");
}

} // namespace
