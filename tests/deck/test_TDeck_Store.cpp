// Store files written by one deck and read back by another, zipped and plain.
#include "deck/u_TDeck.h"

#include "TestFiles.h"

#include "deck/u_DMData.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A 12 by 18 image of one colour, so that any pixel identifies the card.
QImage Filled(QRgb colour)
{
    QImage image(12, 18, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class StoreFileTest : public ::testing::Test {
protected:
    // Cards 1..count, card n filled with blue n.
    static void FillStore(TDeck& deck, int count)
    {
        // The store must be open before cards are added. Each card is appended, put into edit,
        // given its image and posted, in that order.
        ASSERT_TRUE(deck.Store->OpenStore());
        for (int card = 1; card <= count; ++card) {
            ASSERT_TRUE(deck.Store->AppendCard(card));
            ASSERT_TRUE(deck.Store->Edit());
            ASSERT_TRUE(deck.Store->SetCardImage(Filled(qRgb(0, 0, card))));
            ASSERT_TRUE(deck.Store->Post());
        }
    }

    // Moves the store to the card and reads a pixel of its image. A failed locate is reported, but
    // the read still happens.
    static QRgb StoredPixel(TDeck& deck, int card)
    {
        EXPECT_TRUE(deck.Store->LocateCard(card));
        return deck.Store->CurrentCardImage().pixel(3, 3);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    TDeck saved;
    TDeck loaded;
};

// The loading deck starts with 10 cards, so the count of 40 and the flags after LoadStore must
// come from the file.
TEST_F(StoreFileTest, ZippedAndPlainStoresLoadAndFixTheCardCount)
{
    FillStore(saved, 40);
    for (const bool zipped : { true, false }) {
        const QString file = Path(zipped ? "zipped.store" : "plain.zip");
        // The zipped store is written as .store and the plain one as .zip. Only the zipped file
        // must begin with the zip signature PK.
        ASSERT_EQ(saved.SaveStore(file, zipped), QString());
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // The content decides, never the extension.
        EXPECT_EQ(raw.read(2) == "PK", zipped);

        TDeck deck;
        deck.Cards = 10;
        ASSERT_EQ(deck.LoadStore(file), QString());
        EXPECT_EQ(deck.Cards, 40);
        EXPECT_TRUE(deck.CardsFixed);
        EXPECT_TRUE(deck.Built);
        EXPECT_TRUE(deck.StoreLoaded);
        EXPECT_EQ(deck.LastLinkedCards, 40);
        EXPECT_FALSE(deck.IsStoreEmpty());
        EXPECT_EQ(StoredPixel(deck, 7), qRgb(0, 0, 7));
        EXPECT_EQ(StoredPixel(deck, 40), qRgb(0, 0, 40));
    }
}

// The file already holds other bytes, so loading it back shows they were replaced. When unzip is
// on the path, its -Z1 listing shows the archive's single member, store.qvs.
TEST_F(StoreFileTest, AZippedStoreHoldsOneMemberAndIsReplacedWhenSavedAgain)
{
    FillStore(saved, 3);
    const QString file = Path("cards.qvs");
    WriteBytes(file, "an older file");
    ASSERT_EQ(saved.SaveStore(file, true), QString());
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        QProcess unzip;
        unzip.start("unzip", { "-Z1", file });
        ASSERT_TRUE(unzip.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).trimmed(), "store.qvs");
    }
    ASSERT_EQ(loaded.LoadStore(file), QString());
    EXPECT_EQ(loaded.Cards, 3);
}

// A text file and a file that only starts with the zip signature both fail. The error names the
// path, and the cards, the count and the stored images stay as they were.
TEST_F(StoreFileTest, DamagedOrForeignFilesAreNamedAndTheStoreStays)
{
    FillStore(loaded, 2);
    loaded.Cards = 2;
    WriteBytes(Path("text.qvs"), "not a store at all");
    WriteBytes(Path("fake.qvs"), QByteArray("PK\x03\x04", 4) + "broken zip");
    for (const char* name : { "text.qvs", "fake.qvs" }) {
        const QString error = loaded.LoadStore(Path(name));
        EXPECT_TRUE(error.contains(Path(name))) << error.toStdString();
        EXPECT_EQ(loaded.Cards, 2);
        EXPECT_FALSE(loaded.Built);
        EXPECT_EQ(StoredPixel(loaded, 2), qRgb(0, 0, 2));
    }
    // A file that is not there is passed over.
    EXPECT_EQ(loaded.LoadStore(Path("missing.qvs")), QString());
    // A missing file returns no error and still leaves Built unset.
    EXPECT_FALSE(loaded.Built);
}

// A deck given the on-disk TDMData store refuses both load and save with a message about the
// in-memory store. It keeps its 5 cards and writes no file.
TEST_F(StoreFileTest, TheOnDiskStoreRefusesStoreFilesAndChangesNothing)
{
    FillStore(saved, 2);
    ASSERT_EQ(saved.SaveStore(Path("cards.qvs"), true), QString());
    StoreOptions options;
    options.DbType = 0;
    options.DbPath = m_dir.path() + u'/';
    options.DeckNumber = 77;
    loaded.Store = std::make_unique<TDMData>(options);
    loaded.Cards = 5;
    EXPECT_TRUE(loaded.LoadStore(Path("cards.qvs")).contains("in-memory"));
    EXPECT_EQ(loaded.Cards, 5);
    EXPECT_FALSE(loaded.Built);
    EXPECT_TRUE(loaded.SaveStore(Path("other.qvs"), true).contains("in-memory"));
    EXPECT_FALSE(QFile::exists(Path("other.qvs")));
}

// " first.qvs " is trimmed and placed under the deck's Folder, while the absolute second path is
// used as it is. Both files must load back with 2 cards, and the log must stay empty.
TEST_F(StoreFileTest, TheBuildWritesEveryStoreSaveFileUnderTheDecksFolder)
{
    FillStore(saved, 2);
    saved.Folder = m_dir.path();
    saved.AddStoreSaveFile(" first.qvs ");
    saved.AddStoreSaveFile(Path("second.qvs"));
    TLog log;
    EXPECT_TRUE(saved.SaveStoreFiles(log));
    EXPECT_EQ(log.GetText(), QString());
    for (const char* name : { "first.qvs", "second.qvs" }) {
        ASSERT_EQ(loaded.LoadStore(Path(name)), QString()) << name;
        EXPECT_EQ(loaded.Cards, 2);
    }
}

} // namespace
