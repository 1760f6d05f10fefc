// Expansion of brace expressions, character codes and label references.
#include "core/u_Function_Expand.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expressions.h"
#include "core/u_LabelList.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Inside braces this character reads as the card number: with CardNumber 5, "{§}" gives 5 and
// "{§*2+1}" gives 11.
const QChar kCard(167);
// Inside braces this character evaluates to 0 on the fixture's counters.
const QChar kFrame(176);

// Each TEST_F builds a fresh fixture, so label changes and advanced counters never carry over to
// another test.
class ExpandTest : public ::testing::Test {
protected:
    // [REF] holds a label name rather than elements; [L] has three elements and [NAMES] two.
    void SetUp() override
    {
        context.CardNumber = 5;
        labels.Add("[L]", "a|b|c");
        labels.Add("[NAMES]", "Ann|Bob");
        labels.Add("[REF]", "[L]");
        labels.Add("[GREETING]", "hello");
    }

    // Character codes such as "\65\" are expanded unless charCodes is false.
    QString Expand(const QString& text, bool charCodes = true)
    {
        return ExpandTextExpressions(text, context, &labels, charCodes);
    }

    TarCounters context;
    LabelList labels;
};

TEST_F(ExpandTest, Forms)
{
    struct Case {
        QString text;
        QString expanded;
    };
    // Traces with [L] = a|b|c: "?2" picks b, "?-1" the last, and "?4" wraps to a, with the name
    // read case-insensitively. ":2,3" takes three characters from the second, giving "ell". Z pads
    // with zeros or, for #, with blanks. X repeats the text before it, and a negative count gives
    // nothing. A name that is no label, such as "nope", leaves only the name.
    const Case cases[] = {
        {"Card {" + QString(kCard) + "}", "Card 5"},
        {"{" + QString(kCard) + "*2+1}", "11"},
        {"{&#xA7;}", "5"},
        {"{L?2}", "b"},
        {"{L?-1}", "c"},
        {"{l?4}", "a"},
        {"{L?0}", ""},
        {"{L?}", "b"},
        {"x{L?nope}y", "xLy"},
        {"{ZZ?1}", "ZZ"},
        {"{Hello:2,3}", "ell"},
        {"{Hello:2}", "e"},
        {"{Hello:9,2}", ""},
        {"{Hello:0,2}", "He"},
        {"{7Z000}", "007"},
        {"{3Z##0}", "  3"},
        {"{ab-X3}", "ab-ab-ab-"},
        {"{-X4}", "----"},
        {"{ a X2 }", "a a "},
        {"{abX-2}", ""},
        {"{abX-4294967295}", ""}, // a count past 32 bits repeats nothing rather than its low bits
        {"{Queen}", "{Queen}"},
        {"{1/3}", "0.333333333333333"},
        {"{1/100000*2}", "0.00002"},
        {"{{" + QString(kCard) + "}+1}", "6"},
        {"{(L)+1}", "4"},
        {"{(REF)}", "0"}, // a reference label has no length; R, E and F read as counters
        {"\\65\\\\66\\", "AB"},
        {"a\\\\b", "a\\b"},
        {"\\x\\", "\\x\\"},
        {"\\321\\", "A"},
        {"\u00ABgreeting\u00BB!", "hello!"},
        {"\u00ABmissing\u00BB!", "!"},
        {"{" + QString(kFrame) + "}", "0"},
    };
    // CardNumber is set again before each case, so every case starts from 5.
    for (const Case& c : cases) {
        context.CardNumber = 5;
        EXPECT_EQ(Expand(c.text), c.expanded) << c.text.toStdString();
    }
}

TEST_F(ExpandTest, NameFromTheTextBefore)
{
    // "{?k}" takes the label named by everything before it.
    EXPECT_EQ(Expand("L{?3}"), "c");
    // The repeat likewise takes everything before the braces as the text to repeat.
    EXPECT_EQ(Expand("ab{X3}"), "ababab");
}

TEST_F(ExpandTest, WithoutLabelsOrCharacterCodes)
{
    // Without expanding character codes, braces that hold no expression come out as the codes of
    // "{" and "}".
    EXPECT_EQ(ExpandTextExpressions(u"{Queen}", context, nullptr, false), "\\123\\Queen\\125\\");
    // Without a label list, a guillemet reference stays as written.
    EXPECT_EQ(ExpandTextExpressions(u"\u00ABL\u00BB", context, nullptr, true), "\u00ABL\u00BB");
}

TEST_F(ExpandTest, CountersAdvanceOnlyOutsideMarkup)
{
    // With an increment of 1, every reading of counter A advances its Value.
    context.Counters[0].Increment = 1;
    const QString text = "{A}";
    ExpandTextExpressions(text, context, &labels, true);
    // The snapshot is taken after one plain expansion, so the comparison below sees only what the
    // markup expansion changes.
    const TarCounters before = context;
    const QString markup = ExpandMarkupExpressions(text, 3, 0, &labels, context, u"{", u"}");
    EXPECT_EQ(context.Counters[0].Value, before.Counters[0].Value);
    (void)markup;
}

TEST_F(ExpandTest, MarkupVariant)
{
    struct Case {
        QString text;
        QString open;
        QString close;
        QString expanded;
    };
    // The card number here comes from the second argument, 3, not from the context's 5. "{{L?-1}}"
    // gives nothing here, and one brace pair inside double braces is kept as text. A # pad gives
    // the character with code 7 in place of a blank.
    const Case cases[] = {
        {"Card {{" + QString(kCard) + "}}", "{{", "}}", "Card 3"},
        {"{{L?-1}}", "{{", "}}", ""},
        {"{{L?2}}", "{{", "}}", "b"},
        {"{{Hello:2}}", "{{", "}}", "{Hello:2}"},
        {"{{&#xA7;}}", "{{", "}}", "{{&#xA7;}}"}, // its "x" makes a repeat of no count: left alone
        {"{{Queen}}\\66\\", "{{", "}}", "{Queen}B"},
        {"[x{Q Z0}][y{1+1}]", "{", "}", "[x{Q Z0}][y{1+1}]"},
        {"{3Z#0}", "{", "}", QString(QChar(7)) + "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandMarkupExpressions(c.text, 3, 0, &labels, context, c.open, c.close), c.expanded)
            << c.text.toStdString();
}

TEST_F(ExpandTest, LabelLengths)
{
    // (L) counts three elements and (names) two, matching the label case-insensitively; with the
    // flag set, only counts inside braces are replaced.
    EXPECT_EQ(ReplaceLabelLengths(u"(L)+(names)", labels, false), "3+2");
    EXPECT_EQ(ReplaceLabelLengths(u"(L) {(L)}", labels, true), "(L) {3}");
    // A label holding a reference, and a name with no label, are both left untouched.
    EXPECT_EQ(ReplaceLabelLengths(u"(REF)(none)", labels, false), "(REF)(none)");
    EXPECT_EQ(GuillemetsToBrackets(u"\u00ABa\u00BB"), "[a]");
    EXPECT_EQ(BracketsToGuillemets(u"[a]"), "\u00ABa\u00BB");
}

TEST_F(ExpandTest, RunawayExpansionsStopWithAnError)
{
    // [SELF] expands to text that names itself again, and [LOOP] to two copies of its own
    // reference, so neither ever runs out of work.
    labels.Add("[SELF]", "x{SELF?1}");
    labels.Add("[LOOP]", "\u00ABloop\u00BB\u00ABloop\u00BB");
    QString error;
    ExpandTextExpressions(u"{SELF?1}", context, &labels, true, &error);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    ExpandTextExpressions(u"\u00ABloop\u00BB", context, &labels, true, &error);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // Nested repeats would ask for 10^9 copies of "abc"; the output must stay within twice
    // ExpandLengthLimit and report an error.
    const QString big = ExpandTextExpressions(u"{{{abcX1000}X1000}X1000}", context, &labels, true, &error);
    EXPECT_LE(big.size(), 2 * ExpandLengthLimit);
    EXPECT_FALSE(error.isEmpty());
    // Within the round and length bounds, but every round moves a text near the length bound.
    labels.Add("[E]", "");
    QString manyRounds;
    for (int i = 0; i < 5000; ++i)
        manyRounds += "\u00ABE\u00BB";
    manyRounds += QString(900'000, u'a');
    error.clear();
    const QString stopped = ExpandTextExpressions(manyRounds, context, &labels, true, &error);
    // The expansion stops with references still unresolved instead of working through all 5000.
    EXPECT_TRUE(stopped.contains("\u00ABE\u00BB"));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ExpandTest, DivisionByZeroIsReported)
{
    QString error;
    // The failed division leaves its dividend, 5, as the text and sets the error.
    EXPECT_EQ(ExpandTextExpressions(u"{5/0}", context, &labels, true, &error), "5");
    EXPECT_FALSE(error.isEmpty());
}

// A long text of plain arithmetic (a linked column in braces) is expanded once and kept; what
// it gives must stay that of a fresh expansion while labels change and counters advance.
TEST_F(ExpandTest, KeptExpansionsStayThoseOfAFreshOne)
{
    // Builds a linked column: "{# * 0.5}" over 3 rows becomes "{1 * 0.5}|{2 * 0.5}|{3 * 0.5}".
    const auto column = [](const QString& element, int rows) {
        QStringList elements;
        for (int row = 1; row <= rows; ++row)
            elements.append(QString(element).replace(u'#', QString::number(row)));
        return elements.join(u'|');
    };
    // The second expansion takes a QStringView and a copy of the counters; its text and its error
    // must both match the first.
    const auto expectFresh = [&](const QString& text) {
        QString keptError;
        QString freshError;
        const QString kept = ExpandTextExpressions(text, context, &labels, false, &keptError);
        TarCounters copy = context;
        EXPECT_EQ(kept, ExpandTextExpressions(QStringView(text), copy, &labels, false, &freshError))
            << text.left(40).toStdString();
        EXPECT_EQ(keptError, freshError);
        return kept;
    };
    const QString halves = column("{# * 0.5}", 300);
    // Row 1 gives 0.5 and row 300 gives 150; the second call meets the same text again.
    EXPECT_TRUE(expectFresh(halves).startsWith("0.5|1|1.5|"));
    EXPECT_TRUE(expectFresh(halves).endsWith("|150"));

    const QString lengths = column("{(L) + #}", 300);
    // (L) is 3 plus the row number; after [L] shrinks to two elements, the first row must give 3,
    // not a kept 4.
    EXPECT_TRUE(expectFresh(lengths).startsWith("4|5|"));
    labels.Set("[L]", "a|b");
    EXPECT_TRUE(expectFresh(lengths).startsWith("3|4|"));

    // Every row divides by zero, so the kept result must also reproduce the error text.
    const QString divisions = column("{#/0}", 100);
    expectFresh(divisions);

    // A counter in the braces advances with every expansion: nothing of it may be kept.
    context.Counters[0].Increment = 1;
    // Counter A advances with every reading, so two expansions of the same text must differ.
    const QString counted = column("{A+#}", 100);
    const QString first = ExpandTextExpressions(counted, context, &labels, false);
    EXPECT_NE(ExpandTextExpressions(counted, context, &labels, false), first);
}

// A label of a linked column is split once for the cards that pick from it; a changed label is
// split again.
TEST_F(ExpandTest, ElementsOfALongLabelFollowItsChanges)
{
    QStringList rows;
    for (int row = 1; row <= 300; ++row)
        rows.append(QString::number(row));
    labels.Set("[ROWS]", rows.join(u'|'));
    EXPECT_EQ(Expand("{ROWS?2}"), "2");
    // 302 on 300 elements wraps round to the second.
    EXPECT_EQ(Expand("{ROWS?302}"), "2");
    rows[1] = "two";
    labels.Set("[ROWS]", rows.join(u'|'));
    // After the label changes, the second element must be the new one.
    EXPECT_EQ(Expand("{ROWS?2}"), "two");
}

// Arbitrary texts built from the characters expansions react to never crash or hang.
TEST_F(ExpandTest, RandomTexts)
{
    // A fixed seed makes any failing text reproducible.
    QRandomGenerator rng(4242);
    const QString alphabet = QString("{}?:ZzXx\\0123456789+-*/()[]|LAB ") + kCard + QChar(0xAB) + QChar(0xBB);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = int(rng.bounded(30));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(rng.bounded(alphabet.size()))];
        TarCounters local;
        QString error;
        const QString out = ExpandTextExpressions(text, local, &labels, true, &error);
        // The output must stay within twice ExpandLengthLimit; the markup call only has to return.
        EXPECT_LE(out.size(), 2 * ExpandLengthLimit);
        ExpandMarkupExpressions(text, 1, 1, &labels, local, u"{", u"}");
    }
}

} // namespace
