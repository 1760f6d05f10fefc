// The adjustment list of HTML text fitting and its file beside the script, read back as plain
// lines; the S memo.
#include "deck/u_TDeck.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AdjustmentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The adjustment file is expected beside this file name in the same folder, as
        // deck.precomp, which is the path CacheFile() builds.
        deck.FileName = dir.filePath(QStringLiteral("deck.txt"));
    }

    QString CacheFile() const { return dir.filePath(QStringLiteral("deck.precomp")); }

    QByteArray ReadCache() const
    {
        QFile file(CacheFile());
        // An absent or unreadable file reads as an empty array, so a test can compare the contents
        // without opening the file itself.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteCache(const QByteArray& bytes) const
    {
        QFile file(CacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    TDeck deck;
};

TEST_F(AdjustmentsTest, SavesThreeLinesWithPointsUnderAnyLocale)
{
    // The default locale is saved so it can be restored. German writes decimals with a comma, so
    // the saved file must still show "12.5" with a point.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    deck.AddAdjustment(QStringLiteral("(1)(2)(3)(4)<f1>A</f1>"), 12.5, 3);
    // Keys that differ only in letter case count as one entry, and the first values are kept. The
    // expected file holds 12.5 and 3, not 99 and 9.
    deck.AddAdjustment(QStringLiteral("(1)(2)(3)(4)<F1>a</F1>"), 99, 9); // the same key
    EXPECT_TRUE(deck.SaveAdjustments());
    QLocale::setDefault(before);
    // Each entry takes three lines: the key, the first value and the second value.
    EXPECT_EQ(ReadCache(), "(1)(2)(3)(4)<f1>A</f1>\n12.5\n3\n");
    EXPECT_EQ(deck.AdjustmentFileName(), CacheFile());
}

TEST_F(AdjustmentsTest, LoadsWholeEntriesAndZeroForNonNumbers)
{
    // The seven lines make two whole entries plus a trailing "three" with no values, which is
    // dropped. The non-number "abc" loads as 0.
    WriteCache("one\n1.5\n2\nTWO\nabc\n4\nthree\n");
    // Loading replaces the current list rather than adding to it.
    deck.AddAdjustment(QStringLiteral("replaced"), 1, 1);
    deck.LoadAdjustments();
    ASSERT_EQ(deck.AdjustmentCount(), 2);
    EXPECT_EQ(deck.FindAdjustment(QStringLiteral("replaced")), -1);
    // Lookup ignores case, so "ONE" finds the entry saved as "one".
    EXPECT_EQ(deck.FindAdjustment(QStringLiteral("ONE")), 0);
    EXPECT_EQ(deck.AdjustmentValue(0, 1), 1.5);
    EXPECT_EQ(deck.AdjustmentValue(0, 2), 2);
    EXPECT_EQ(deck.FindAdjustment(QStringLiteral("two")), 1);
    EXPECT_EQ(deck.AdjustmentValue(1, 1), 0);
    EXPECT_EQ(deck.AdjustmentValue(1, 2), 4);
    EXPECT_EQ(deck.FindAdjustment(QStringLiteral("three")), -1);
}

TEST_F(AdjustmentsTest, LineBreaksInKeysKeepTheEntriesInStep)
{
    const QString key = QStringLiteral("(0)(0)(9)(9)first\r\nsecond");
    deck.AddAdjustment(key, 2, 1);
    deck.AddAdjustment(QStringLiteral("next"), 3, 2);
    ASSERT_TRUE(deck.SaveAdjustments());
    EXPECT_EQ(ReadCache(), "(0)(0)(9)(9)first\\13\\\\10\\second\n2\n1\nnext\n3\n2\n");
    deck.ClearAdjustments();
    deck.LoadAdjustments();
    ASSERT_EQ(deck.AdjustmentCount(), 2);
    EXPECT_EQ(deck.FindAdjustment(key), 0);
    EXPECT_EQ(deck.AdjustmentValue(deck.FindAdjustment(QStringLiteral("next")), 1), 3);
}

TEST_F(AdjustmentsTest, NoFileNameNoEmptyListAndNoHugeFile)
{
    // This deck has a file name but no entries, so saving creates no file.
    deck.SaveAdjustments();
    EXPECT_FALSE(QFile::exists(CacheFile())); // an empty list writes nothing

    WriteCache("k\n1\n1\n");
    // A deck without a file name saves successfully without writing anything. Loading leaves its
    // list untouched and does not pick up "k" from the file in the folder.
    TDeck unnamed;
    unnamed.AddAdjustment(QStringLiteral("x"), 1, 1);
    EXPECT_TRUE(unnamed.AdjustmentFileName().isEmpty());
    EXPECT_TRUE(unnamed.SaveAdjustments());
    unnamed.LoadAdjustments();
    EXPECT_EQ(unnamed.AdjustmentCount(), 1);
    EXPECT_EQ(unnamed.FindAdjustment(QStringLiteral("k")), -1);

    QFile huge(CacheFile());
    ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
    // Resizing keeps the "k" entry at the start of the file but grows the file to 65 MiB. Loading
    // a file that large reads no entries at all.
    ASSERT_TRUE(huge.resize(65LL * 1024 * 1024));
    huge.close();
    deck.LoadAdjustments();
    EXPECT_EQ(deck.AdjustmentCount(), 0);
}

TEST_F(AdjustmentsTest, LineMemoDefaultsToZero)
{
    EXPECT_EQ(deck.GetLineReduction(4), 0);
    deck.SetLineReduction(4, 2.5);
    EXPECT_EQ(deck.GetLineReduction(4), 2.5);
    EXPECT_EQ(deck.GetLineReduction(5), 0);
}

} // namespace
