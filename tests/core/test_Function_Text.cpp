// Wrapper tests, quoting, brackets, operator finding and the small helpers of parameter texts.
#include "core/u_Function_Text.h"

#include "core/u_Function_Ranges.h"
#include "core/u_TStringListD.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace {

using TextFunction = QString (*)(QStringView);

// One call of a TextFunction: the input and the text it must give back.
struct TextCase {
    QString in;
    QString out;
};

// Runs every case through f and names the function and the input in each failure.
void ExpectAll(TextFunction f, const char* name, std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(f(c.in), c.out) << name << "(" << c.in.toStdString() << ")";
}

// A single character never counts as wrapped, because one character cannot be both ends; an empty
// text is never wrapped.
TEST(TextWrapperTests, NeedMoreThanOneCharacterAndBothEnds)
{
    struct Case {
        QString text;
        bool quoted, bracketed, braced, angled, parenthesized;
    };
    const Case cases[] = {
        { "\"", false, false, false, false, false },
        { "[", false, false, false, false, false },
        { "\"\"", true, false, false, false, false },
        { "[]", false, true, false, false, false },
        { "{a}", false, false, true, false, false },
        { "<a>", false, false, false, true, false },
        { "(a)", false, false, false, false, true },
        { "[a", false, false, false, false, false },
        { "a]", false, false, false, false, false },
        { "", false, false, false, false, false },
    };
    for (const Case& c : cases) {
        const std::string t = c.text.toStdString();
        EXPECT_EQ(IsQuoted(c.text), c.quoted) << t;
        EXPECT_EQ(IsBracketed(c.text), c.bracketed) << t;
        EXPECT_EQ(IsBraced(c.text), c.braced) << t;
        EXPECT_EQ(IsAngleBracketed(c.text), c.angled) << t;
        EXPECT_EQ(IsParenthesized(c.text), c.parenthesized) << t;
    }
}

TEST(TextWrapperTests, ContentTests)
{
    EXPECT_TRUE(StartsWithAngle(u"<"));
    EXPECT_FALSE(StartsWithAngle(u""));
    // Both a '[' and a ']' must appear somewhere, in any order; one of them alone is not enough.
    EXPECT_TRUE(HasBrackets(u"]x["));
    EXPECT_FALSE(HasBrackets(u"[x"));
    EXPECT_TRUE(HasBraces(u"a}b{"));
    EXPECT_FALSE(HasBraces(u"{a"));
    // The operator characters include '=', '>', '<', '@' and '#', but not '!'.
    for (const char* t : { "a=b", "a>b", "a<b", "a@b", "a#b" })
        EXPECT_TRUE(HasOperatorChar(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(HasOperatorChar(u"a!b"));
}

TEST(TextWrapperTests, HasWildcardInAnglesLooksInsideTheInnermostPair)
{
    // The pair looked at is the first '>' and the last '<' before it; only a '*' or '?' between
    // them counts.
    const std::pair<const char*, bool> cases[] = {
        { "<a*>", true },
        { "<a?b>", true },
        { "<a>*", false },
        { "*<a>", false },
        { "<x<a*>", true },  // the last "<" before the first ">"
        { "<a*<b>", false }, // the "*" lies outside the innermost pair
        { "<a*", false },    // no closing ">"
        { "a*b", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HasWildcardInAngles(QString::fromLatin1(text)), expected) << text;
}

TEST(TextQuoting, NeedsQuotesAndTheTwoQuoters)
{
    struct Case {
        QString text;
        bool needs;
        QString ifNeeded;
        QString forParameter;
    };
    // An inner blank calls for quotes only in QuoteIfNeeded; QuoteForParameter also quotes a
    // comma, semicolon or edge blank, and a text wrapped in brackets, while a lone ']' needs
    // nothing.
    const Case cases[] = {
        { "a b", true, "\"a b\"", "a b" },
        { "a,b", true, "\"a,b\"", "\"a,b\"" },
        { "a;b", true, "\"a;b\"", "\"a;b\"" },
        { " a", true, "\" a\"", "\" a\"" },
        { "a ", true, "\"a \"", "\"a \"" },
        { "[a]", false, "[a]", "\"[a]\"" },
        { "a]", false, "a]", "a]" },
        { "", false, "", "" },
        { "\"a b\"", true, "\"a b\"", "\"a b\"" }, // already quoted: no second pair
    };
    for (const Case& c : cases) {
        const std::string t = c.text.toStdString();
        EXPECT_EQ(NeedsQuotes(c.text), c.needs) << t;
        EXPECT_EQ(QuoteIfNeeded(c.text), c.ifNeeded) << t;
        EXPECT_EQ(QuoteForParameter(c.text), c.forParameter) << t;
    }
}

TEST(TextQuoting, QuoteAttributeAvoidsAnApostropheInside)
{
    // Apostrophes wrap the text unless it holds one itself; then it is wrapped in &quot; entities.
    EXPECT_EQ(QuoteAttribute(u"a b"), "'a b'");
    EXPECT_EQ(QuoteAttribute(u"it's"), "&quot;it's&quot;");
}

TEST(TextAdders, AddOnlyTheMissingEnd)
{
    // Only the missing end is added; a lone '[' counts as content, so it gets both ends.
    ExpectAll(AddBrackets, "AddBrackets",
        { { "", "[]" }, { "a", "[a]" }, { "[a", "[a]" }, { "a]", "[a]" }, { "[a]", "[a]" }, { "[", "[[]" } });
    ExpectAll(AddQuotes, "AddQuotes", { { "", "\"\"" }, { "\"a", "\"a\"" }, { "ab", "\"ab\"" } });
    ExpectAll(AddAngleBrackets, "AddAngleBrackets", { { "a", "<a>" }, { "<a>", "<a>" }, { "a>", "<a>" } });
    ExpectAll(EnsureBracketed, "EnsureBracketed", { { "[a]", "[a]" }, { "a", "[a]" }, { "[", "[[]" } });
}

TEST(TextStrippers, EachEndOnItsOwn)
{
    // Each end loses one quote on its own, so a single quote stays and three quotes leave one.
    ExpectAll(StripQuotes, "StripQuotes",
        { { "\"\"", "" }, { "\"", "\"" }, { "\"a", "a" }, { "a\"", "a" }, { "\"a\"", "a" }, { "\"\"\"", "\"" } });
    // Only one level is taken off, so "[[a]]" keeps its inner brackets.
    ExpectAll(StripBrackets, "StripBrackets", { { "[a", "a" }, { "[a]", "a" }, { "[", "[" }, { "[[a]]", "[a]" } });
    ExpectAll(StripBraces, "StripBraces", { { "{a}", "a" }, { "a}", "a" }, { "}", "}" } });
    // Either a quote or an apostrophe counts at each end, even when the two ends differ.
    ExpectAll(StripQuotesOrApostrophes, "StripQuotesOrApostrophes",
        { { "'a\"", "a" }, { "\"a'", "a" }, { "'a'", "a" }, { "'", "'" }, { "a", "a" } });
}

TEST(TextStrippers, AngleBracketsAndParenthesesNeedBothEnds)
{
    // Unlike the strippers above, nothing goes unless both ends are there; "<>" leaves an empty
    // text.
    ExpectAll(StripAngleBrackets, "StripAngleBrackets", { { "<a", "<a" }, { "<a>", "a" }, { "<>", "" }, { ">", ">" } });
    ExpectAll(StripParentheses, "StripParentheses", { { "(a", "(a" }, { "(a)", "a" }, { "a)", "a)" } });
}

TEST(TextStrippers, UpperCaseBracketedOnlyInsideBrackets)
{
    // Letters are raised from each '[' to its ']' or to the end if it stays open; only ASCII
    // letters change, the Latin-1 letter stays lower case.
    EXPECT_EQ(UpperCaseBracketed(u"ab[cd]ef[g"), "ab[CD]ef[G");
    EXPECT_EQ(UpperCaseBracketed(QString::fromLatin1("[\xe9x]")), QString::fromLatin1("[\xe9X]"));
}

TEST(TextPairs, InnermostPairOutsideQuotesSkipsMarkedParts)
{
    struct Case {
        QString text;
        PairPositions expected;
    };
    // Positions are 1-based: the last '(' before the first ')' pairs with it, a missing close
    // gives 0, and no opening gives 0 for both.
    const Case cases[] = {
        { "(a(b)c)", { 3, 5 } },
        { "(a\")\"b)", { 1, 7 } }, // the ")" between quotes is skipped
        { "\"(\"(x)", { 4, 6 } },
        { "(a", { 1, 0 } },
        { "a)", { 0, 0 } },
        { "(\"a)", { 1, 0 } }, // an unclosed quote hides the rest
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInnermostPairOutsideQuotes(c.text, u'(', u')', u'"', u'"'), c.expected) << c.text.toStdString();
}

TEST(TextPairs, PosOutsideQuotes)
{
    struct Case {
        QString text;
        int32_t start;
        int32_t expected;
    };
    // The result is the 1-based position or 0; quote state counts from the start of the text, not
    // from the start position.
    const Case cases[] = {
        { "a,b", 1, 2 },
        { "\"a,b\",c", 1, 6 },
        { "a,b,c", 3, 4 },
        { "a,\"b,c\"", 3, 0 }, // quotes before start still count
        { "a,b", 0, 2 },
        { "", 1, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosOutsideQuotes(u',', c.text, u'"', c.start), c.expected) << c.text.toStdString();
}

TEST(TextPairs, IsEnclosedByFindsUnmatchedPartnersOnBothSides)
{
    struct Case {
        QString text;
        int32_t from, to;
        bool expected;
    };
    // The answer is true only when an unmatched '[' lies left of the from position and an
    // unmatched ']' right of the to position; in "[a[b]Z]" the inner pair cancels, leaving the
    // outer '[' at 1.
    const Case cases[] = {
        { "[aZb]", 3, 3, true },
        { "[a]Z[b]", 4, 4, false },
        { "[a[b]Z]", 6, 6, true },
        { "[Z", 2, 2, false },
        { "Z]", 1, 1, false },
        { "Z", 1, 1, false },
        { "[xyz]", 2, 4, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEnclosedBy(c.text, c.from, c.to, u']', u'['), c.expected) << c.text.toStdString();
}

TEST(TextPairs, CheckBalance)
{
    struct Case {
        QString text;
        BalanceCheck expected;
    };
    // The fields are parentheses, brackets, braces, then all together; only counts matter, so ")("
    // is balanced.
    const Case cases[] = {
        { "(a)[b]{c}", { true, true, true, true } },
        { "(a", { false, true, true, false } },
        { "\"(\"", { true, true, true, true } },      // quotes shield parentheses
        { "\"[\"", { true, false, true, false } },    // but not brackets
        { "\"{\"", { true, true, false, false } },
        { ")(", { true, true, true, true } },         // order is not tested
        { "", { true, true, true, true } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBalance(c.text), c.expected) << c.text.toStdString();
}

TEST(TextOperators, FindComparisonOperatorTakesTheRightmostOutsideQuotesAndBraces)
{
    struct Case {
        QString text;
        ComparisonOperator expected;
    };
    // Each case gives the 1-based position, the code and the text of the operator; the codes here
    // run = 1, <> 2, > 3, < 4, >= 5, <= 6, @ 7, # 8, and "==" shares code 1. No operator gives 0,
    // 0 and an empty text.
    const Case cases[] = {
        { "[x]>=5", { 4, 5, ">=" } },
        { "{a=b}=1", { 6, 1, "=" } },
        { "\"a=b\"", { 0, 0, "" } },
        { "a<>b", { 2, 2, "<>" } },
        { "a<=b", { 2, 6, "<=" } },
        { "a==b", { 2, 1, "==" } },
        { "a>b", { 2, 3, ">" } },
        { "a<b", { 2, 4, "<" } },
        { "a@b", { 2, 7, "@" } },
        { "a#b", { 2, 8, "#" } },
        { "a=b>c", { 4, 3, ">" } },
        { "a=\"b>c\"", { 2, 1, "=" } },
        { "=", { 1, 1, "=" } },
        { "", { 0, 0, "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindComparisonOperator(c.text), c.expected) << c.text.toStdString();
}

TEST(TextNumbers, ParseIntOrReportKeepsTheFirstMessage)
{
    // The number given is the prefix of the message, and only the first failure writes it; later
    // failures return 0 and leave it as it was.
    QString error;
    EXPECT_EQ(ParseIntOrReport(u"42", 7, error), 42);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ParseIntOrReport(u"4x", 7, error), 0);
    EXPECT_EQ(error, "7: integer value is not valid <4x>");
    EXPECT_EQ(ParseIntOrReport(u"", 9, error), 0);
    EXPECT_EQ(error, "7: integer value is not valid <4x>");
}

TEST(TextNumbers, PercentToByte)
{
    // The value is p times 255 over 100, truncated: 50 gives 127 from 127.5, 200 gives 510, a
    // negative gives 0 and the int32 maximum comes back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {
        { 50, 127 }, { 200, 510 }, { 100, 255 }, { 0, 0 }, { -5, 0 },
        { std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() },
    };
    for (const auto& [p, expected] : cases)
        EXPECT_EQ(PercentToByte(p), expected) << p;
}

TEST(TextNumbers, IsNearVerticalAngleIncludesItsBounds)
{
    // True from 45 to 134 and from 225 to 314, bounds included; angles outside 0 to 360 are not
    // brought back first, so 450 is false.
    const std::pair<double, bool> cases[] = {
        { 44.9, false }, { 45, true }, { 134, true }, { 134.5, false }, { 225, true },
        { 314, true }, { 315, false }, { -90, false }, { 450, false },
    };
    for (const auto& [angle, expected] : cases)
        EXPECT_EQ(IsNearVerticalAngle(angle), expected) << angle;
}

TEST(TextNumbers, DecimalPlacesOfTheGeneralNumberText)
{
    // Places are counted in the general number text: 1.5e-5 is 0.000015, six places, 1.5e20 has
    // none and 1/3 stops at 15.
    const std::pair<double, int32_t> cases[] = {
        { 12.5, 1 }, { 0.125, 3 }, { 3, 0 }, { -7.25, 2 }, { 1.5e-5, 6 }, { 1e-5, 5 },
        { 1.5e20, 0 }, { std::nan(""), 0 }, { 1.0 / 3, 15 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(DecimalPlaces(value), expected) << value;
}

TEST(TextNumbers, FrameAnchorKindComparesExactly)
{
    // Only exact matches count, so lower case or a trailing blank gives 0.
    EXPECT_EQ(FrameAnchorKind(u"TL"), 1);
    EXPECT_EQ(FrameAnchorKind(u"HL"), 2);
    EXPECT_EQ(FrameAnchorKind(u"PTL"), 4);
    EXPECT_EQ(FrameAnchorKind(u"tl"), 0);
    EXPECT_EQ(FrameAnchorKind(u"TL "), 0);
    EXPECT_EQ(FrameAnchorKind(u""), 0);
}

TEST(TextRectangles, RectListExtentSkipsBadPairsAndItems)
{
    // The extent takes the largest left plus width and top plus height: 0.5+10 is 10.5 and 2+4 is
    // 6. A bad value drops only its own pair, an item with fewer than four values drops entirely,
    // and the extent never goes below 0.
    EXPECT_EQ(RectListExtent({ "1,2,3,4", "0.5,0,10,1" }), (ExtentD { 10.5, 6 }));
    EXPECT_EQ(RectListExtent({ "x,2,3,4", "1,2,3" }), (ExtentD { 0, 6 }));
    EXPECT_EQ(RectListExtent({ "-5,-5,1,1" }), (ExtentD { 0, 0 }));
    EXPECT_EQ(RectListExtent({}), (ExtentD { 0, 0 }));
}

TEST(TextRectangles, ScaleRectTextRoundsEachEdgeHalfToEven)
{
    // Edges are scaled by the ratios of the first two numbers to the next two: factor 2 and 1 give
    // 1*2, 2*1, (1+3)*2 and (2+4)*1.
    EXPECT_EQ(ScaleRectText(200, 100, 100, 100, u"1,2,3,4"), (EdgeRect { 2, 2, 8, 6 }));
    EXPECT_EQ(ScaleRectText(1, 1, 2, 2, u"1,3,4,2"), (EdgeRect { 0, 2, 2, 2 })); // 0.5, 1.5, 2.5
    EXPECT_EQ(ScaleRectText(10, 10, 1, 1, u"0.25,0,1,1"), (EdgeRect { 2, 0, 12, 10 }));
    // Fewer than four values, an unreadable one or a zero divisor all give an empty rectangle.
    EXPECT_EQ(ScaleRectText(10, 10, 1, 1, u"1,2,3"), EdgeRect {});
    EXPECT_EQ(ScaleRectText(10, 10, 1, 1, u"1,2,3,x"), EdgeRect {});
    EXPECT_EQ(ScaleRectText(10, 10, 0, 1, u"1,2,3,4"), EdgeRect {});
}

TEST(TextLists, CountOverlapping)
{
    // Matches may overlap and case counts; a needle longer than the text, or empty, gives 0.
    EXPECT_EQ(CountOverlapping(u"aaa", u"aa"), 2);
    EXPECT_EQ(CountOverlapping(u"AaA", u"A"), 2);
    EXPECT_EQ(CountOverlapping(u"a", u"aa"), 0);
    EXPECT_EQ(CountOverlapping(u"a", u""), 0);
}

TEST(TextLists, JoinStringsAndJoinRefItems)
{
    const TStringListD list = [] {
        TStringListD l;
        l << "a" << "b,c" << "[x]" << "d";
        return l;
    }();
    // Indices are 0-based and inclusive, -1 for both takes all, a start past the end gives nothing
    // and a too large end is cut to the list.
    EXPECT_EQ(JoinStrings(list, -1, -1), "a,b,c,[x],d");
    EXPECT_EQ(JoinStrings(list, 1, 2), "b,c,[x]");
    EXPECT_EQ(JoinStrings(list, 2, 1), "");
    EXPECT_EQ(JoinStrings(list, 3, 99), "d");
    EXPECT_EQ(JoinStrings({}, -1, -1), "");
    // Unlike JoinStrings, a start of 0 gives an empty text; a braced item is kept as it is.
    EXPECT_EQ(JoinRefItems(list, 0, 1), "");
    EXPECT_EQ(JoinRefItems(list, 1, 2), "b,c,[x]");
    TStringListD braced;
    braced << "{1+1}";
    EXPECT_EQ(JoinRefItems(braced, -1, -1), "{1+1}");
}

TEST(TextFiles, NormalizePathUsesTheForwardSeparator)
{
    // Blanks at the ends, '*', '?', quotes and angle brackets are taken out, and backslashes
    // become forward slashes.
    ExpectAll(NormalizePath, "NormalizePath",
        { { "  a/b*.png ", "a/b.png" }, { "a\\b?.png", "a/b.png" }, { "\"<c>\"", "c" }, { "", "" } });
}

TEST(TextLists, ExpandNumberedSpan)
{
    struct Case {
        QStringList items;
        int32_t index;
        QStringList expected;
    };
    // The item at the index is replaced by every number from the first to the last side; a
    // downward span removes the item, and an item that is no valid span, or an index outside the
    // list, leaves the list as it was.
    const Case cases[] = {
        { { "x", "A08..A10", "y" }, 1, { "x", "A08", "A09", "A10", "y" } },
        { { "A8..A10" }, 0, { "A8", "A9", "A10" } },
        { { "3..5" }, 0, { "3", "4", "5" } },
        { { "A1..A001" }, 0, { "A001" } },
        { { "x", "A5..A3" }, 1, { "x" } },     // a downward span disappears
        { { "A1..B3" }, 0, { "A1..B3" } },     // prefixes differ
        { { "A..A3" }, 0, { "A..A3" } },       // a side without a digit
        { { "A1x..A3" }, 0, { "A1x..A3" } },   // a number part that is no integer
        { { "A1-A3" }, 0, { "A1-A3" } },
        { { "A1..A3" }, 1, { "A1..A3" } },     // index outside the list
        { { "A1..A3" }, -1, { "A1..A3" } },
    };
    for (const Case& c : cases) {
        TStringListD list;
        list.append(c.items);
        ExpandNumberedSpan(list, c.index);
        EXPECT_EQ(static_cast<const QStringList&>(list), c.expected) << c.items.join(u' ').toStdString();
    }
}

TEST(TextLists, ExpandNumberedSpanIsBounded)
{
    TStringListD list;
    list << "A1..A2000000000";
    ExpandNumberedSpan(list, 0);
    // A huge span stops after RangeExpansionLimit items, the last one being "A" followed by that
    // limit.
    EXPECT_EQ(list.size(), RangeExpansionLimit);
    EXPECT_EQ(list.back(), "A" + QString::number(RangeExpansionLimit));
}

TEST(TextTrim, TrimBlanksKeepsNoBreakSpaces)
{
    // Control characters and blanks go at both ends, but the no-break space is kept.
    EXPECT_EQ(TrimBlanks(u"\t a \x01"), "a");
    EXPECT_EQ(TrimBlanks(QString::fromLatin1("\xa0" "a")), QString::fromLatin1("\xa0" "a"));
}

TEST(TextTrim, WithoutBlanksTakesOutOnlyCode32)
{
    // Only the character of code 32 goes; a tab and a no-break space stay.
    EXPECT_EQ(WithoutBlanks(u" 1 - 3 , 5 "), "1-3,5");
    EXPECT_EQ(WithoutBlanks(u"   "), "");
    EXPECT_EQ(WithoutBlanks(QString::fromLatin1("a\tb\xa0" "c")), QString::fromLatin1("a\tb\xa0" "c"));
}

TEST(TextSmall, IfThen)
{
    EXPECT_EQ(IfThenInt(true, 1, 2), 1);
    EXPECT_EQ(IfThenFloat(false, 1.5, 2.5), 2.5);
    EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
}

// Random texts of the characters conditions and parameters are made of: nothing may crash or
// hang, and every reported position lies inside the text.
TEST(TextFuzz, RandomTextsNeverBreakTheOperations)
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator rng(20240613);
    const QString alphabet = QStringLiteral("ab\"'()[]{}<>=@#*?,; .0A1");
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(rng.bounded(20));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(rng.bounded(alphabet.size()))];
        const ComparisonOperator op = FindComparisonOperator(text);
        // Position is 1-based, so the text from Position-1 must spell the operator found.
        EXPECT_TRUE(op.Position == 0 || text.mid(op.Position - 1, op.Text.size()) == op.Text) << text.toStdString();
        const PairPositions pair = FindInnermostPairOutsideQuotes(text, u'(', u')', u'"', u'"');
        // A found closing position never lies past the end of the text.
        EXPECT_LE(pair.close, text.size());
        (void)HasWildcardInAngles(text);
        (void)CheckBalance(text);
        // Starting points run from -2 to 24, reaching before, inside and past the random texts of
        // at most 19 characters.
        const int32_t from = int32_t(rng.bounded(-2, 25));
        (void)IsEnclosedBy(text, from, from + int32_t(rng.bounded(3)), u']', u'[');
        (void)PosOutsideQuotes(u',', text, u'"', from);
        (void)StripQuotesOrApostrophes(text);
        (void)ScaleRectText(1, 1, 1, 1, text);
        TStringListD list;
        // The second item joins the text to itself with "..", giving a span whose sides are the
        // same.
        list << text << text + u".." + text;
        ExpandNumberedSpan(list, 1);
    }
}

} // namespace
