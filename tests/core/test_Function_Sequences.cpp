// Sequences: splitting, the element of a card, nested groups and the sequence helpers.
#include "core/u_Function_Sequences.h"

#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Text.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <limits>

namespace {

const QString kOpen = QString(QChar(1));
const QString kClose = QString(QChar(2));

// Sequence texts with the group markers written as "(" and ")".
QString Grouped(const char* text)
{
    return QString::fromLatin1(text).replace(u'(', kOpen).replace(u')', kClose);
}

TEST(SplitSequence, Elements)
{
    struct Case {
        QString text;
        QStringList elements;
    };
    const Case cases[] = {
        { "a|  b|c", { "a", "  b", "c" } },
        { "\"a b\"", { "\"a b\"" } },                  // no "|": the text as it stands
        { "\"a|b\"", { "a", "b" } },                   // quoted as a whole
        { "\"a\"|\"b\"", { "\"a\"", "\"b\"" } },       // quoted elements keep their quotes
        { "a|", { "a", "" } },
        { "|", { "", "" } },
        { "", { "" } },
        { QString::fromLatin1("a|\xa0" "b"), { "a", " b" } },
        { Grouped("(a|b)|c"), { "a", "b", "c" } },
    };
    for (const Case& c : cases) {
        const TStringListD elements = SplitSequence(c.text);
        EXPECT_EQ(static_cast<const QStringList&>(elements), c.elements) << c.text.toStdString();
    }
}

TEST(SequenceLength, CountsEveryBar)
{
    EXPECT_EQ(SequenceLength(u"||"), 3);
    EXPECT_EQ(SequenceLength(u"\"|\""), 2);
    EXPECT_EQ(SequenceLength(u""), 1);
}

TEST(SequenceLength, GroupedCountsGroupsApart)
{
    const std::pair<const char*, int32_t> cases[] = {
        { "a|b|c", 3 },
        { "a|(x|y|z)|b", 3 },
        { "a|(x|y|z|w)", 4 },
        { "(x|y)|(p|q|r)", 3 },
        { "a|(x|y", 2 },
        { "", 1 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SequenceLengthGrouped(Grouped(text)), expected) << text;
}

struct ElementCase {
    QString range;
    QString sequence;
    int32_t card;
    bool useCardAsIndex;
    QString expected;
};

void ExpectElements(std::initializer_list<ElementCase> cases)
{
    for (const ElementCase& c : cases)
        EXPECT_EQ(SequenceElementForCard(c.range, c.sequence, c.card, c.useCardAsIndex), c.expected)
            << "range " << c.range.toStdString() << " sequence " << c.sequence.toStdString() << " card " << c.card;
}

TEST(SequenceElementForCard, PositionInTheAscendingRange)
{
    ExpectElements({
        { "1-10", "A|B|C", 4, false, "A" },
        { "1-10", "A|B|C", 10, false, "A" },
        { "1-10", "A|B|C", 3, false, "C" },
        { "3-5", "A|B|C", 3, false, "A" },
        { "3-5", "A|B|C", 5, false, "C" },
        { "3-5", "A|B|C", 6, false, "" },
        { "10-1", "A|B|C", 1, false, "A" },
        { "10-1", "A|B|C", 2, false, "B" },
        { " 3 - 5 ", "A|B|C", 4, false, "B" },
        { "5,3,5", "A|B|C", 5, false, "B" },    // a card listed twice keeps its first place
        { "2#3", "A|B|C", 4, false, "C" },
        { "1-4$AB>BA", "A|B|C|D", 1, false, "A" }, // reordering does not change the sorted places
        { "x-3", "A|B|C", 1, false, "A" },      // a side that is no integer counts as 1
        { "-1", "A|B", 1, false, "" },          // the range of no card
    });
}

TEST(SequenceElementForCard, CardAsItsOwnPosition)
{
    ExpectElements({
        { "", "A|B|C", 7, false, "A" },
        { "", "A|B|C", 5, false, "B" },
        { "", "A|B|C", 0, false, "" },
        { " ", "A|B|C", 2, false, "B" }, // only blanks: the empty range
        { "3-5", "A|B|C", 4, true, "A" },
        { "3-5", "A|B|C", 0, true, "" },
        { "", "A|B|C", -4, false, "" },
    });
}

TEST(SequenceElementForCard, EmptyAndSingleSequences)
{
    ExpectElements({
        { "1-3", "", 1, false, "" },
        { "1-3", "solo", 2, false, "solo" },
        { "1-3", "solo", 5, false, "" },
    });
}

// Cards are ordered as zero-padded eight-character texts, so numbers past eight digits,
// negative numbers and text items sort as their texts do.
TEST(SequenceElementForCard, OrderIsThatOfThePaddedTexts)
{
    ExpectElements({
        { "99999999,100000000", "A|B", 100000000, false, "A" },
        { "99999999,100000000", "A|B", 99999999, false, "B" },
        { "1,-3#2", "A|B|C", 1, false, "C" },
        { "200000000,1000000000", "A|B", 1000000000, false, "A" },
        { "{a},2", "A|B", 2, false, "A" },
        { "7,{a}", "A|B", 7, false, "A" },
    });
}

TEST(SequenceElementForCard, HugeSpansAreExpandedOnlyUpToTheLimit)
{
    ExpectElements({ { "1-2000000000", "A|B", 5, false, "A" } });
    ExpectElements({ { "2000000000-1", "A|B", 6, false, "B" } });
}

// More range and sequence texts than the per-thread caches keep, asked in turns: an evicted text
// must be read again, never answered from another text's entry.
TEST(SequenceElementForCard, AnswersStayRightWhenTheCachesEvict)
{
    for (int round = 0; round < 3; ++round) {
        for (int n = 1; n <= 20; ++n) {
            const QString range = QString::number(n) + u'-' + QString::number(n + 9);
            QStringList elements;
            for (int e = 0; e < n; ++e)
                elements.append(QString::number(e + 1));
            const QString sequence = elements.join(u'|');
            const int32_t card = n + 9; // the tenth card of the range
            EXPECT_EQ(SequenceElementForCard(range, sequence, card, false), QString::number((9 % n) + 1))
                << "round " << round << " n " << n;
        }
    }
}

// The cached, binary-searched position against the plain reading: expand, pad, sort, find.
int32_t ReferencePosition(const QString& range, int32_t card)
{
    QStringList padded;
    for (const QString& item : RangeToList(range, true))
        padded.append(PadLeft(item, 8, u'0'));
    padded.sort();
    return int32_t(padded.indexOf(PadLeft(QString::number(card), 8, u'0')) + 1);
}

TEST(SequenceElementForCard, AgreesWithTheReferenceOnRandomRanges)
{
    QRandomGenerator rng(20240611);
    QStringList numbered;
    for (int e = 1; e <= 200; ++e)
        numbered.append(QString::number(e));
    const QString sequence = numbered.join(u'|');
    for (int round = 0; round < 500; ++round) {
        QStringList items;
        const int count = 1 + int(rng.bounded(6));
        for (int i = 0; i < count; ++i) {
            const int a = int(rng.bounded(40));
            switch (rng.bounded(3)) {
            case 0: items.append(QString::number(a)); break;
            case 1: items.append(QString::number(a) + u'-' + QString::number(rng.bounded(40))); break;
            default: items.append(QString::number(a) + u'#' + QString::number(1 + rng.bounded(5))); break;
            }
        }
        const QString range = items.join(u',');
        const int32_t card = int32_t(rng.bounded(-1, 45));
        const int32_t expected = ReferencePosition(range, card);
        EXPECT_EQ(CardPositionInRange(range, card), expected) << range.toStdString() << " card " << card;
        EXPECT_EQ(SequenceElementForCard(range, sequence, card, false), expected ? QString::number(expected) : QString())
            << range.toStdString() << " card " << card;
    }
}

// Random texts of the characters sequences and ranges are made of: nothing may crash or hang.
TEST(SequenceFuzz, RandomTextsNeverBreakTheOperations)
{
    QRandomGenerator rng(20240612);
    const QString alphabet = QStringLiteral("ab|\"!, -#$>{}0123") + QChar(1) + QChar(2) + QChar(160) + QChar(167);
    const auto randomText = [&] {
        QString text;
        const int length = int(rng.bounded(20));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(rng.bounded(alphabet.size()))];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString range = randomText();
        const QString sequence = randomText();
        const int32_t card = int32_t(rng.bounded(-2, 30));
        const bool useCard = rng.bounded(2) == 1;
        const QString element = SequenceElementForCard(range, sequence, card, useCard);
        EXPECT_LE(element.size(), sequence.size());
        (void)ResolveSequenceForCard(range, sequence, card, useCard);
        (void)CardPositionInRange(range, card);
        EXPECT_GE(SequenceLengthGrouped(sequence), 1);
        EXPECT_EQ(SplitSequence(sequence).isEmpty(), false) << sequence.toStdString();
        (void)StripQuotesInGroup(sequence);
        (void)RepeatSequenceNumbered(sequence, int32_t(rng.bounded(-1, 5)));
        (void)BraceSequenceElements(sequence);
        (void)SplitByExclamation(sequence);
    }
}

TEST(ResolveSequenceForCard, GroupsTakeTheCardPositionOverTheirOwnLength)
{
    const QString sequence = Grouped("1|(x|y)|3");
    const std::pair<int32_t, const char*> cases[] = { { 1, "1" }, { 2, "y" }, { 3, "3" }, { 5, "x" } };
    for (const auto& [card, expected] : cases)
        EXPECT_EQ(ResolveSequenceForCard(u"1-6", sequence, card, false), QString::fromLatin1(expected)) << card;
}

TEST(ResolveSequenceForCard, NestedGroupsResolveInnermostFirst)
{
    const QString sequence = Grouped("a|(b|(c|d))");
    EXPECT_EQ(ResolveSequenceForCard(u"1-4", sequence, 2, false), "d");
    EXPECT_EQ(ResolveSequenceForCard(u"1-4", sequence, 3, false), "a");
    EXPECT_EQ(ResolveSequenceForCard(u"", sequence, 2, true), "d");
}

TEST(ResolveSequenceForCard, EdgeTexts)
{
    EXPECT_EQ(ResolveSequenceForCard(u"1-4", Grouped("(x)"), 2, false), Grouped("(x)")); // no "|": as it stands
    EXPECT_EQ(ResolveSequenceForCard(u"1-4", Grouped("a|(b|c"), 2, false), "b"); // unclosed group
    EXPECT_EQ(ResolveSequenceForCard(u"1-4", Grouped("a|( b|c )"), 2, false), "c");
    EXPECT_EQ(ResolveSequenceForCard(u"1-4", Grouped("a|(b|c)"), 9, false), "");
}

// The card-by-card resolution in its plain form: the innermost group replaced by its element
// until none is left, then the element of what remains.
QString ReferenceResolve(QStringView range, const QString& sequence, int32_t card, bool useCardAsIndex)
{
    if (!sequence.contains(u'|'))
        return sequence;
    QString text = sequence;
    for (PairPositions group = FindInnermostPair(text, kOpen, kClose); group.close != 0;
         group = FindInnermostPair(text, kOpen, kClose)) {
        const QString inner = TrimBlanks(QStringView(text).sliced(group.open, group.close - group.open - 1));
        text.replace(group.open - 1, group.close - group.open + 1,
            SequenceElementForCard(range, inner, card, useCardAsIndex));
    }
    return SequenceElementForCard(range, text, card, useCardAsIndex);
}

// Short texts are read for each call, long ones (linked columns) once and then kept: both
// readings must give what the plain resolution gives, nested and unpaired markers included.
TEST(ResolveSequenceForCard, AgreesWithThePlainResolutionOnRandomTexts)
{
    QRandomGenerator rng(20250101);
    const QString alphabet = QStringLiteral("ab |||\"  ") + kOpen + kOpen + kClose + kClose;
    const QString ranges[] = { "", "1-20", "12,3, 7-9", "-1" };
    for (int round = 0; round < 1500; ++round) {
        QString text;
        const int length = round % 3 == 0 ? 300 + int(rng.bounded(400)) : int(rng.bounded(40));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(rng.bounded(alphabet.size()))];
        const QString& range = ranges[rng.bounded(4)];
        const bool useCard = rng.bounded(2) == 1;
        for (int32_t card = -1; card <= 25; card += 1 + int32_t(rng.bounded(6))) {
            const QString expected = ReferenceResolve(range, text, card, useCard);
            EXPECT_EQ(ResolveSequenceForCard(range, text, card, useCard), expected) << "round " << round;
            EXPECT_EQ(ResolveSequenceForCard(range, QStringView(text), card, useCard), expected);
        }
    }
}

// A linked column as the label pass writes it, long enough to be kept: every card picks its
// row, empty and quoted rows included; cards past the rows wrap, cards outside the range and
// the canvas take nothing; a column changed between two cards is read again.
TEST(ResolveSequenceForCard, KeptColumnsPickTheirRowsAndFollowChanges)
{
    QStringList rows;
    for (int row = 1; row <= 500; ++row) {
        const QString number = QString::number(row);
        rows.append(row % 7 == 0 ? QString()
                : row % 5 == 0   ? QString("\"Row, " + number + '"')
                                 : QString("Row " + number));
    }
    QString column = rows.join(u'|');
    const TStringListD split = SplitSequence(column);
    ASSERT_EQ(split.size(), 500);
    for (int32_t card = 1; card <= 500; ++card)
        ASSERT_EQ(ResolveSequenceForCard(u"", column, card, true), split[card - 1]) << card;
    EXPECT_EQ(ResolveSequenceForCard(u"", column, 503, true), split[2]);
    EXPECT_EQ(ResolveSequenceForCard(u"", column, 0, true), "");
    EXPECT_EQ(ResolveSequenceForCard(u"1-10", column, 11, false), "");
    EXPECT_EQ(ResolveSequenceForCard(u"1-10", column, 10, false), split[9]);

    const QString grouped = kOpen + column + kClose + " and " + kOpen + "x|y" + kClose;
    EXPECT_EQ(ResolveSequenceForCard(u"", grouped, 4, true), split[3] + " and y");

    column.replace(0, 5, "First");
    EXPECT_EQ(ResolveSequenceForCard(u"", column, 1, true), "First");
    column = QString(column.size(), u'z');
    EXPECT_EQ(ResolveSequenceForCard(u"", column, 1, true), column);
    column[3] = u'|';
    EXPECT_EQ(ResolveSequenceForCard(u"", column, 2, true), column.mid(4));
}

// Pairs found while a text is rewritten pair by pair, as the expansions rewrite it, must be the
// pairs a fresh search of the whole text finds, markers of two characters included.
TEST(InnermostPairs, FindWhatAFreshSearchFindsWhileTheTextIsRewritten)
{
    QRandomGenerator rng(20250102);
    const std::pair<QString, QString> markers[]
        = { { "{", "}" }, { "{{", "}}" }, { "<", ">>" }, { "[", "[" } };
    const QString alphabet = QStringLiteral("ab{}<>[ ");
    const auto randomText = [&](int maxLength) {
        QString text;
        for (int i = int(rng.bounded(maxLength + 1)); i > 0; --i)
            text += alphabet[int(rng.bounded(alphabet.size()))];
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        const auto& [open, close] = markers[round % 4];
        QString text = randomText(60);
        InnermostPairs pairs(open, close);
        qsizetype changedFrom = 0;
        for (int step = 0; step < 50; ++step) {
            const PairPositions expected = FindInnermostPair(text, open, close);
            ASSERT_EQ(pairs.Next(text, changedFrom), expected) << "round " << round << " step " << step;
            if (expected.close == 0)
                break;
            const qsizetype start = expected.open - 1;
            const qsizetype end = expected.close - 1 + close.size();
            if (rng.bounded(8) == 0) {
                text = randomText(10) + text.mid(end);
                changedFrom = 0;
            } else {
                text.replace(start, end - start, randomText(4));
                changedFrom = start;
            }
        }
    }
}

TEST(CardPositionInRange, StrictSpans)
{
    struct Case {
        QString range;
        int32_t card;
        int32_t expected;
    };
    const Case cases[] = {
        { "3-5", 4, 2 },
        { "5-3", 3, 1 },
        { "3-5", 6, 0 },
        { "3,1,3", 3, 2 },
        { "", 7, 7 },
        { "", 0, 0 },
        { "x-3,5", 5, 1 },  // a span with a side that is no integer holds no card
        { "1 - 3", 3, 2 },  // blanks split items; the lone "-" holds no card
        { "-1", 1, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardPositionInRange(c.range, c.card), c.expected) << c.range.toStdString() << " card " << c.card;
}

TEST(FindInnermostPair, LastOpenBeforeTheFirstClose)
{
    struct Case {
        QString text;
        QString open, close;
        PairPositions expected;
    };
    const Case cases[] = {
        { "a(b(c)d)", "(", ")", { 4, 6 } },
        { "abc", "(", ")", { 0, 0 } },
        { "((", "(", ")", { 2, 0 } },
        { ")(", "(", ")", { 2, 0 } },       // a close before any open does not count
        { "<<a>><<b>>", "<<", ">>", { 1, 4 } },
        { "a\"b\"c", "\"", "\"", { 2, 4 } }, // equal markers pair up
        { "abc", "", ")", { 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInnermostPair(c.text, c.open, c.close), c.expected) << c.text.toStdString();
}

TEST(GroupMarkers, RemoveTrimAndQuotedGroups)
{
    EXPECT_EQ(RemoveGroupMarkers(Grouped("(a)b(")), "ab");
    EXPECT_EQ(TrimGroupMarkers(Grouped("((a)b))")), Grouped("a)b"));
    EXPECT_EQ(TrimGroupMarkers(Grouped(")a(")), Grouped(")a("));
    EXPECT_TRUE(IsQuotedGroup(Grouped("(\"a\")")));
    EXPECT_FALSE(IsQuotedGroup(Grouped("(a)")));
    EXPECT_FALSE(IsQuotedGroup(Grouped("(\"a)")));
    EXPECT_FALSE(IsQuotedGroup(u"\"a\""));
}

TEST(GroupMarkers, StripQuotesInGroup)
{
    const std::pair<const char*, const char*> cases[] = {
        { "(\"a\")", "(a)" },
        { "x\"a\"y", "(a)" }, // the two leading characters become the opener whatever the first was
        { "(\"a)", "(a)" },
        { "(a)", "(a)" },
        { "\"a", "\"a" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StripQuotesInGroup(Grouped(text)), Grouped(expected)) << text;
}

TEST(RepeatSequenceNumbered, NumbersEachElement)
{
    const QString section = QString(QChar(167));
    const QString sequence = QString() + u"card " + section + u"|x " + section.repeated(3) + u" of " + section.repeated(2);
    EXPECT_EQ(RepeatSequenceNumbered(sequence, 3), "card 1|x 2/3 of 3|card 3");
    EXPECT_EQ(RepeatSequenceNumbered(u"&#xA7\\59\\-&#xA7\\59\\&#xA7\\59\\", 2), "1-2|2-2");
    EXPECT_EQ(RepeatSequenceNumbered(QString(section.repeated(3) + u"!"), 1), "!"); // 1/1 is left out
    EXPECT_EQ(RepeatSequenceNumbered(u"a", 0), "");
    EXPECT_EQ(RepeatSequenceNumbered(u"a", -3), "");
}

TEST(RepeatSequenceNumbered, IsBounded)
{
    const QString repeated = RepeatSequenceNumbered(u"a", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(repeated.size(), 2 * qsizetype(RangeExpansionLimit) - 1);
}

TEST(SequenceHelpers, BraceSequenceElementsAndSplitByExclamation)
{
    EXPECT_EQ(BraceSequenceElements(u"a|b c"), "{a}|{b c}");
    EXPECT_EQ(BraceSequenceElements(u"x"), "{x}");
    const TStringListD parts = SplitByExclamation(u"a!\"b!c\"!d");
    EXPECT_EQ(static_cast<const QStringList&>(parts), (QStringList { "a", "b!c", "d" }));
}

TEST(NearestSquareGrid, ClosestFactorsLargerFirst)
{
    const std::pair<int32_t, GridFactors> cases[] = {
        { 12, { 4, 3 } }, { 7, { 7, 1 } }, { 16, { 4, 4 } }, { 18, { 6, 3 } }, { 2, { 2, 1 } },
        { 1, { 1, 1 } }, { 0, { 1, 1 } }, { -6, { 1, 1 } },
        { std::numeric_limits<int32_t>::max(), { std::numeric_limits<int32_t>::max(), 1 } },
    };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(NearestSquareGrid(count), expected) << count;
}

} // namespace
