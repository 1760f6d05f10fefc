// Card ranges: membership, expansion, patterns and the compacting operations.
#include "core/u_Function_Ranges.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Every case is checked against a deck of 10 cards. An empty range stands for all of them (3 and
// 10 in, 0 and 11 out), while "-1" matches nothing, not even card -1. "5#3" is a start and a
// count, so 5, 6 and 7 are in and 8 is not.
TEST(CardInRange, Membership)
{
    struct Case {
        QString range;
        int card;
        bool in;
    };
    // "5#0" reaches one card back (4 in, 3 out), and "7-3" counts the same as "3-7". An unreadable
    // part such as "x-y" is skipped while "3" still matches. "05" matches 5, and a "$" pattern is
    // applied before testing. A quoted list matches nothing, and 999999 lies inside "1#1000000".
    const Case cases[] = {
        {"", 3, true},   {"", 0, false},    {"", 11, false},  {"", 10, true},
        {"1 - 3", 2, true}, {"1-3", 4, false}, {"7-3", 5, true}, {"5#3", 7, true},
        {"5#3", 8, false}, {"5#0", 4, true},  {"5#0", 3, false}, {"-1", 1, false},
        {"-1", -1, false}, {"0", 0, true},    {"1,4,9", 4, true}, {"1,4,9", 5, false},
        {"1-2#3", 2, false}, {"{A}", 1, false}, {"x-y,3", 3, true}, {"05", 5, true},
        {"1-6$ab>ba", 2, true}, {"1-6$a>b", 2, false}, {"\"2,3\"", 2, false},
        {"1#1000000", 999999, true}, {"1-1000000", 1000001, false},
    };
    // The third argument, 10, is the card count that the empty range expands to.
    for (const Case& c : cases)
        EXPECT_EQ(CardInRange(c.range, c.card, 10), c.in) << c.range.toStdString() << " card " << c.card;
}

// Unlike CardInRange, an empty range gives an empty list here. Parts that are not spans come out
// as their own text, and "1 - 3" yields the three items "1", "-" and "3".
TEST(RangeToList, ExpandsSpansInRangeOrder)
{
    struct Case {
        QString range;
        bool ascending;
        QStringList cards;
    };
    // With ascending false, a span is listed in its written direction ("7-3" gives 7 down to 3).
    // With ascending true it runs upward. Either way the parts keep their order, so "9" stays
    // last. Empty and repeated items are kept.
    const Case cases[] = {
        {"7-3,9", false, {"7", "6", "5", "4", "3", "9"}},
        {"7-3,9", true, {"3", "4", "5", "6", "7", "9"}},
        {"5#3", false, {"5", "6", "7"}},
        {"5#0", false, {"5", "4"}},
        {"5#0", true, {"4", "5"}},
        {"1 - 3", false, {"1", "-", "3"}},
        {"{A},x-y,2,2", false, {"{A}", "x-y", "2", "2"}},
        {"1,,2", false, {"1", "", "2"}},
        {"-1", false, {"-1"}},
        {"", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeToList(c.range, c.ascending), c.cards) << c.range.toStdString();
}

TEST(RangeToList, StopsAtTheExpansionLimit)
{
    // Two billion cards would exhaust memory; the list stops at RangeExpansionLimit entries.
    EXPECT_EQ(RangeToList(u"1-2000000000", false).size(), RangeExpansionLimit);
    // Ascending order and a trailing part do not let the list grow past the limit.
    EXPECT_EQ(RangeToList(u"1-2000000000,5", true).size(), RangeExpansionLimit);
}

TEST(RangeCounting, CountsAndFindsWithoutExpanding)
{
    // The span 7-3 counts 5, and "9" and "x" count one each: 5 + 1 + 1 = 7.
    EXPECT_EQ(RangeListCount(u"7-3,9,x"), 7);
    // Counting a huge span gives its size directly: 2000000000.
    EXPECT_EQ(RangeListCount(u"1-2000000000"), 2000000000);
    EXPECT_EQ(RangeListCount(u""), 0);
    EXPECT_TRUE(NumberInRangeList(u"7-3,9", 4));
    EXPECT_TRUE(NumberInRangeList(u"1#1000000", 1000000));
    // Items are matched as texts, so "05" is not the number 5.
    EXPECT_FALSE(NumberInRangeList(u"05", 5)); // compared as texts
    EXPECT_FALSE(NumberInRangeList(u"{A}", 1));
    // An empty last item still gets its comma, so the result ends in ",".
    EXPECT_EQ(JoinWithCommas({"1", "a b", ""}), "1,a b,");
}

TEST(IsValidRangeText, Syntax)
{
    // Valid texts include "-1", a brace name as a span start, a "$" pattern after a range and
    // blanks after commas.
    for (const char* good : {"", "-1", "1-5,7#2", "{A}-3", "1-4$AB>BA", "1, 2"})
        EXPECT_TRUE(IsValidRangeText(QString::fromLatin1(good))) << good;
    // A negative start, an open span, letters, ";" and decimals are all rejected.
    for (const char* bad : {"-5", "5-", "a", "1;2", "1.5"})
        EXPECT_FALSE(IsValidRangeText(QString::fromLatin1(bad))) << bad;
}

TEST(ReorderRangeByPattern, Patterns)
{
    struct Case {
        QString range;
        QString pattern;
        QString result;
    };
    // The cards are taken in groups as long as the pattern before ">", and each group is rebuilt
    // from the letters after it. With "AB>AAB", 1,2 becomes 1,1,2 and 3,4 becomes 3,3,4. Blanks
    // around the letters are ignored. A pattern with no ">" leaves the range as written. An empty
    // side yields "".
    const Case cases[] = {
        {"1-6", "ab>ba", "2,1,4,3,6,5"},
        {"1-4", "AB>AAB", "1,1,2,3,3,4"},
        {"1-6", "ABC>AC", "1,3,4,6"},      // a letter TO lacks drops its cards
        {"1-4", "AB>AXB", "1,2,3,4"},      // a letter FROM lacks leaves empty slots
        {"1-3", " A > A ", "1,2,3"},
        {"1-3", "AB", "1-3"},              // no ">": unchanged
        {"1-3", ">BA", ""},
        {"1-3", "AB>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReorderRangeByPattern(c.range, c.pattern), c.result) << c.pattern.toStdString();
    // The pattern after "$" is applied to the range before it; a text with no "$" comes back
    // unchanged.
    EXPECT_EQ(ApplyRangePattern(u"1-6$AB>BA"), "2,1,4,3,6,5");
    EXPECT_EQ(ApplyRangePattern(u"1-6"), "1-6");
    // A long target pattern stays within the expansion limit.
    const QString longPattern = QStringLiteral("A>") + QString(1000, u'A');
    // Here each card would become 1000 copies, 100000000 items in all. The result stays bounded
    // yet still holds cards.
    EXPECT_FALSE(ReorderRangeByPattern(u"1-100000", longPattern).isEmpty());
}

TEST(CompactRange, SortsMergesAndDropsTheCanvas)
{
    struct Case {
        QString range;
        QString compact;
    };
    // Card 0 is dropped unless it is the only card. Non-numbers and negatives are dropped, and
    // repeats merge. Overlapping spans join: "9-7" and "8#3" give 7 to 9 and 8 to 10, so the
    // result is "7-10".
    const Case cases[] = {
        {"0,1,2,3", "1-3"}, {"3,1,2,2,8", "1-3,8"}, {"0", "0"},      {"5,3,4,9,9,1", "1,3-5,9"},
        {"", ""},           {"x,{A}", ""},          {"-5,2", "2"},   {"9-7,8#3", "7-10"},
        {"0-2", "1-2"},     {"1,,3", "1,3"},        {"05,5", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompactRange(c.range), c.compact) << c.range.toStdString();
    EXPECT_EQ(FormatRange(3, 7), "3-7");
}

TEST(RangeOperations, MergeSliceShiftAndFlags)
{
    // A single card of the second range is written as a span ("7-7"). Cards 2 and 3 already
    // present are not repeated.
    EXPECT_EQ(MergeRanges(u"1-3", u"2,7"), "1-3,7-7");
    EXPECT_EQ(MergeRanges(u"", u""), "");
    // The reversed 4-1 becomes 1-4, and the adjacent 5 extends it to "1-5".
    EXPECT_EQ(MergeRanges(u"4-1", u"5"), "1-5");

    // The cards are sorted to 2,5,7,10. Taking 2 cards from the second position gives 5 and 7.
    EXPECT_EQ(RangeSlice(u"10,2,7,5", 2, 2), "5,7");
    // A count of 0 takes every card from position 8 to the end.
    EXPECT_EQ(RangeSlice(u"1-10", 8, 0), "8-10");
    // A count past the end stops at the last card.
    EXPECT_EQ(RangeSlice(u"1-3", 3, 5), "3");
    EXPECT_EQ(RangeSlice(u"1-3", 9, 1), "");

    EXPECT_EQ(ShiftRange(u"1-3,7", 10), "11-13,17");
    // "x" and -1 are dropped, and 2 + 1 gives "3".
    EXPECT_EQ(ShiftRange(u"x,-1,2", 1), "3");
    // Shifting 3-5 by -4 gives -1, 0 and 1; only card 1 survives.
    EXPECT_EQ(ShiftRange(u"3-5", -4), "1");

    // Each character is one card, starting at card 1, and a "1" marks the card as chosen.
    EXPECT_EQ(RangeFromFlags(u"0110"), "2-3");
    // With no card chosen the result is "-1", the range that matches nothing.
    EXPECT_EQ(RangeFromFlags(u"000"), "-1");
    EXPECT_EQ(RangeFromFlags(u"1011"), "1,3-4");
    EXPECT_TRUE(AllFlagsSet(u""));
    // In these cases only a '0' makes the result false; an empty text and the "x" pass.
    EXPECT_TRUE(AllFlagsSet(u"11x"));
    EXPECT_FALSE(AllFlagsSet(u"101"));
}

TEST(SplitCardRange, EqualPartsAndTheRemainderLast)
{
    // Each part holds 10 / 3 = 3 cards, and the last part also takes the leftover card, giving
    // 7-10.
    EXPECT_EQ(SplitCardRange(10, 3), QStringList({ "1-3", "4-6", "7-10" }));
    EXPECT_EQ(SplitCardRange(7, 1), QStringList({ "1-7" }));
    // More workers than cards: one card each, never an empty "1-0" that would read as 0 and 1.
    EXPECT_EQ(SplitCardRange(2, 5), QStringList({ "1-1", "2-2" }));
    // No cards, or a part count of zero or below, yields no ranges.
    EXPECT_TRUE(SplitCardRange(0, 3).isEmpty());
    EXPECT_TRUE(SplitCardRange(5, 0).isEmpty());
    EXPECT_TRUE(SplitCardRange(5, -2).isEmpty());
}

TEST(SplitCardRange, EveryCardGoesToExactlyOneWorker)
{
    // Every pair from 1 to 40 cards and 1 to 18 parts is checked by brute force.
    for (int32_t cards = 1; cards <= 40; ++cards) {
        for (int32_t parts = 1; parts <= 18; ++parts) {
            const QStringList ranges = SplitCardRange(cards, parts);
            // Extra parts beyond the card count are dropped, never made empty.
            ASSERT_EQ(ranges.size(), std::min(cards, parts)) << cards << " " << parts;
            // Cards 0 and cards + 1 are probed too; no part may hold them.
            for (int32_t card = 0; card <= cards + 1; ++card) {
                const auto holders = std::count_if(ranges.begin(), ranges.end(),
                    [&](const QString& range) { return CardInRange(range, card, cards); });
                EXPECT_EQ(holders, card >= 1 && card <= cards ? 1 : 0)
                    << cards << " cards, " << parts << " parts, card " << card;
            }
        }
    }
}

// Random texts made of the characters ranges are built from: nothing may crash or hang, and
// the membership test must agree with the expansion for plain numeric ranges.
TEST(RangeFuzz, RandomTextsNeverBreakTheOperations)
{
    // The fixed seed makes every run use the same texts.
    QRandomGenerator rng(20261213);
    // The alphabet covers the separators, the pattern and brace syntax, quotes, blanks and
    // characters the syntax rejects.
    const QString alphabet = QStringLiteral("0123456789,-#$ab>{}\" \t;x");
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(rng.bounded(24));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(rng.bounded(alphabet.size()))];
        // Cards run from -2 to 39 against a deck of 20, so values on both sides of it are tried.
        const int card = int(rng.bounded(-2, 40));
        const bool in = CardInRange(text, card, 20);
        const QStringList list = RangeToList(text, bool(rng.bounded(2)));
        EXPECT_LE(list.size(), RangeExpansionLimit);
        (void)RangeListCount(text);
        (void)NumberInRangeList(text, card);
        (void)IsValidRangeText(text);
        (void)ApplyRangePattern(text);
        (void)CompactRange(text);
        (void)MergeRanges(text, text);
        (void)RangeSlice(text, 2, 3);
        (void)ShiftRange(text, 5);
        // Texts with "$", quotes or blanks are left out, since those are read differently by
        // membership and by expansion. The empty text is left out because it means every card in
        // one and no card in the other.
        const bool plain = !text.contains(u'$') && !text.contains(u'"') && !text.contains(u' ') && !text.isEmpty();
        // Every card the expansion lists as a plain number is in the range.
        if (plain && list.size() < 1000 && NumberInRangeList(text, card)) {
            // The check runs one way only: a card named in the range must be a member, not the
            // reverse.
            EXPECT_TRUE(in) << text.toStdString() << " card " << card;
        }
    }
}

} // namespace
