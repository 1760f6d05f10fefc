/*
 * Checks a set of independent small helpers: trimming that spares the group markers, character
 * shifting, seeded random letters and permutations, duplication of sequence items, cycling font
 * tags, anchor names, line splitting, number helpers, size overflow and case-blind file lookup.
 * The only shared state is the process-wide random generator, which the random test seeds itself
 * so its results repeat.
 */
#include "core/u_Function_Small.h"

#include "core/u_Random.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Codes 1 and 2 open and close a group in sequence texts.
const QChar kOpenMark(1);
const QChar kCloseMark(2);

// Plain trimming would remove the markers, because their codes are below 32. TrimKeepMarkers stops
// at a marker and keeps the blanks next to it, while other characters up to 32 are removed from
// both ends.
TEST(Function_Small, TrimKeepMarkersKeepsGroupMarkersAndTheirBlanks)
{
    const QString opened = QString(kOpenMark) + QStringLiteral("  X");
    EXPECT_EQ(TrimKeepMarkers(opened), opened);
    const QString closed = QStringLiteral("X  ") + QString(kCloseMark);
    EXPECT_EQ(TrimKeepMarkers(closed), closed);
    EXPECT_EQ(TrimKeepMarkers(u" \t X \r\n"), u"X");
    EXPECT_EQ(TrimKeepMarkers(u"   "), u"");
    // A no-break space (160) is above 32 and stays.
    const QString noBreak = QString(QChar(160)) + QStringLiteral("X");
    EXPECT_EQ(TrimKeepMarkers(noBreak), noBreak);
}

TEST(Function_Small, ShiftCharsWrapsModulo256)
{
    // Each code is shifted and wrapped modulo 256: 255 + 2 = 257 becomes 1.
    EXPECT_EQ(ShiftChars(u"ab", 1), u"bc");
    EXPECT_EQ(ShiftChars(QString(QChar(255)), 2), QString(QChar(1)));
    EXPECT_EQ(ShiftChars(u"b", -1), u"a");
}

TEST(Function_Small, RandomLettersAndPermutationFollowTheSharedGenerator)
{
    // Seeding twice with 42 must give the same 20 letters, all lowercase.
    ScriptRandom::Process().SetSeed(42);
    const QString letters = RandomLetters(20);
    ASSERT_EQ(letters.size(), 20);
    for (QChar c : letters)
        EXPECT_TRUE(c >= u'a' && c <= u'z');
    ScriptRandom::Process().SetSeed(42);
    EXPECT_EQ(RandomLetters(20), letters);

    EXPECT_EQ(RandomPermutation(1), std::vector<int32_t> { 0 });
    EXPECT_TRUE(RandomPermutation(0).empty());
    // Sorted, a permutation of 50 holds each of 0 to 49 exactly once; a permutation of 0 is empty.
    std::vector<int32_t> values = RandomPermutation(50);
    std::sort(values.begin(), values.end());
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(values[size_t(i)], i);
}

TEST(Function_Small, DuplicateSequenceItems)
{
    // The first flag keeps the item in the first copy, and the second flag keeps it in the second.
    // A cleared flag leaves that copy empty, and the blank in " b" is kept.
    EXPECT_EQ(DuplicateSequenceItems(u"a|b", true, true), u"a|a|b|b");
    EXPECT_EQ(DuplicateSequenceItems(u"a|b", false, true), u"|a||b");
    EXPECT_EQ(DuplicateSequenceItems(u"a| b", true, false), u"a|| b|");
    EXPECT_EQ(DuplicateSequenceItems(u"", true, true), u"");
}

TEST(Function_Small, SecondaryFontTagsCycleThroughTheTags)
{
    // The text is split at "#", and the tags take turns: x gets h1, y gets h2 and z gets h1 again.
    EXPECT_EQ(SecondaryFontTags(u"x#y#z", u"h1|h2", u"#"),
        u"<h1_secondary_font>x</h1_secondary_font><h2_secondary_font>y</h2_secondary_font>"
        u"<h1_secondary_font>z</h1_secondary_font>");
}

TEST(Function_Small, IsAnchorNameIgnoresEveryO)
{
    // Every "O" is dropped before the name is checked, so "OTL" and "TOL" both count as "TL". The
    // check is case-sensitive, and "ETL" and "TLX" fail.
    for (QStringView name : { u"OTL", u"TOL", u"O", u"", u"EG", u"PBR" })
        EXPECT_TRUE(IsAnchorName(name)) << name.toString().toStdString();
    for (QStringView name : { u"TLX", u"tl", u"ETL" })
        EXPECT_FALSE(IsAnchorName(name)) << name.toString().toStdString();
}

TEST(Function_Small, SplitTextLinesReadsEveryLineBreak)
{
    // CR LF, LF and CR each end a line. A final break adds no empty line, but a lone "\n" still
    // yields one empty line.
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList { "a", "b", "c", "d" }));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\n\nb\n")), (QStringList { "a", "", "b" }));
    EXPECT_TRUE(SplitTextLines(QString()).isEmpty());
    EXPECT_EQ(SplitTextLines(QStringLiteral("\n")), QStringList { "" });
}

TEST(Function_Small, NumberHelpers)
{
    EXPECT_EQ(Gcd(12, 18), 6);
    EXPECT_EQ(Gcd(18, 12), 6);
    EXPECT_EQ(Gcd(7, 0), 7);
    EXPECT_EQ(Gcd(0, 0), 0);
    // Output modes 0, 1 and 3 are kept, and every other value becomes 2.
    for (int32_t mode : { 0, 1, 3 })
        EXPECT_EQ(NormalizeOutputMode(mode), mode);
    for (int32_t mode : { -1, 2, 4, 99 })
        EXPECT_EQ(NormalizeOutputMode(mode), 2);
}

TEST(Function_Small, SizeOverflows)
{
    const QSizeF box(100, 50);
    // With the flag set, these cases follow the width against the reference width: 120 over 90
    // overflows, and 120 against 120 does not. With the flag clear, they follow the height against
    // the box's 50.
    EXPECT_TRUE(SizeOverflows({ 120, 10 }, box, { 90, 10 }, true));
    EXPECT_FALSE(SizeOverflows({ 120, 10 }, box, { 120, 10 }, true));
    EXPECT_TRUE(SizeOverflows({ 120, 60 }, box, { 120, 10 }, false));
    EXPECT_FALSE(SizeOverflows({ 120, 40 }, box, { 120, 10 }, false)); // same width: height decides
    EXPECT_TRUE(SizeOverflows({ 90, 60 }, box, { 80, 10 }, false));
    EXPECT_FALSE(SizeOverflows({ 90, 40 }, box, { 80, 10 }, false));
}

TEST(Function_Small, FileHelpers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Sub/Deep")));
    const QString file = dir.filePath(QStringLiteral("Sub/Deep/Cards[1].TXT"));
    WriteBytes(file, {});
    EXPECT_FALSE(IsFileLocked(dir.filePath(QStringLiteral("none.txt"))));
    EXPECT_FALSE(IsFileLocked(file));
    EXPECT_EQ(FindFileIgnoringCase(file), file);
    // Each part of the path is matched without case, and the file's own spelling is returned.
    // "[1]" is matched literally, not as a pattern.
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("Sub/Deep/cards[1].txt"))), file);
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("sub/DEEP/cards[1].txt"))), file);
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("Sub/Deep/cards.txt"))), QString());
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("none/cards[1].txt"))), QString());
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("Sub"))), QString()); // a folder is no file
    EXPECT_EQ(FindFileIgnoringCase(QString()), QString());
}

} // namespace
