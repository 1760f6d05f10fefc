// The card image store and the small records kept in the deck's lists.
#include "deck/u_DMData.h"

#include "deck/u_DeckRecords.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QImage Card(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    return image;
}

TEST(DMData, StoresCardsByNumberAndGivesThemBackUnchanged)
{
    TDMData store;
    EXPECT_TRUE(store.IsEmpty());
    const QImage red = Card(40, 60, qRgb(255, 0, 0));
    ASSERT_TRUE(store.StoreCard(3, red));
    ASSERT_TRUE(store.StoreCard(0, Card(10, 10, qRgb(0, 0, 255))));
    EXPECT_EQ(store.RecordCount(), 2);
    EXPECT_FALSE(store.IsEmpty());
    EXPECT_EQ(store.CardImage(3).convertToFormat(QImage::Format_RGB32), red);
    EXPECT_TRUE(store.CardImage(4).isNull());

    const QImage green = Card(40, 60, qRgb(0, 255, 0));
    ASSERT_TRUE(store.StoreCard(3, green)); // replaces
    EXPECT_EQ(store.RecordCount(), 2);
    EXPECT_EQ(store.CardImage(3).convertToFormat(QImage::Format_RGB32), green);

    EXPECT_FALSE(store.StoreCard(5, QImage()));
    EXPECT_EQ(store.RecordCount(), 2);
    store.EmptyStore();
    EXPECT_TRUE(store.IsEmpty());
}

TEST(DMData, StoreFilesAreNotWrittenYet)
{
    QTemporaryDir dir;
    TDMData store;
    store.StoreCard(1, Card(4, 4, qRgb(9, 9, 9)));
    const QString file = dir.filePath("store.qvs");
    EXPECT_FALSE(store.SaveToFile(file));
    EXPECT_FALSE(store.LoadFromFile(file));
    EXPECT_EQ(store.RecordCount(), 1);
}

TEST(DMData, FreeDiskSpaceIsKnown)
{
    EXPECT_GT(TDMData().FreeDiskSpace(), 0);
}

TEST(DeckRecords, NewTrackEndIsMarkedWithBothEndPoints)
{
    const TTrack track("L2", 10, 20, 3, -4);
    EXPECT_EQ(track.Name, "L2");
    EXPECT_EQ(track.X, 10);
    EXPECT_EQ(track.EndX, 10);
    EXPECT_EQ(track.Y, 20);
    EXPECT_EQ(track.EndY, 20);
    EXPECT_EQ(track.DirectionX, 3);
    EXPECT_EQ(track.DirectionY, -4);
    EXPECT_EQ(track.Marked, 1);
}

TEST(DeckRecords, CacheEntrySizeAndClear)
{
    TCacheImg entry(true);
    EXPECT_EQ(entry.ByteSize(), 0);
    entry.FileName = "a.png";
    entry.FileTime = QDateTime::currentDateTime();
    entry.Bitmap = QImage(100, 50, QImage::Format_RGB32);
    entry.Bitmap32 = QImage(10, 10, QImage::Format_ARGB32);
    EXPECT_EQ(entry.ByteSize(), 100 * 50 * 3 + 10 * 10 * 3);
    entry.Clear();
    EXPECT_EQ(entry.ByteSize(), 0);
    EXPECT_TRUE(entry.FileName.isEmpty());
    EXPECT_FALSE(entry.FileTime.isValid());
    EXPECT_TRUE(entry.Is24Bit);
}

} // namespace
