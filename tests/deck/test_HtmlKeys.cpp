// HTMLKEY substitution: plain, case-sensitive and regular-expression keys with their templates,
// from and to lists, font tags and single-line wrappers; the use count and cards of each key;
// patterns refused when defined and results that would grow without bound.
#include "deck/u_TDeck.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

class HtmlKeyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    struct Key {
        QString Name {};
        QString Text {};
        bool FontOnMatch = false;
        bool NoBreak = false;
        bool RegExpr = false;
        bool CaseSensitive = false;
        QString To {};
        QString From {};
        QString FontTag {};
        QString ReplaceChar {};
    };
    QString Define(const Key& k)
    {
        return deck.SetHtmlKey(
            k.Name, k.Text, k.FontOnMatch, k.NoBreak, k.RegExpr, k.CaseSensitive, k.To, k.From, k.FontTag, k.ReplaceChar);
    }
    QString Apply(const QString& text, int32_t card = 1) { return deck.ApplyHtmlKeys(text, card, log); }

    ScopedSettingsFolder m_settings;
    TLog log;
    TDeck deck;
};

TEST_F(HtmlKeyTest, GoldenTexts)
{
    struct Case {
        Key key;
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        // Plain keys match in any case unless case-sensitive.
        { { .Name = "(gold)", .Text = "<b>G</b>" }, "Pay (Gold) or (GOLD).", "Pay <b>G</b> or <b>G</b>." },
        { { .Name = "Ab", .Text = "x", .CaseSensitive = true }, "Ab AB ab", "x AB ab" },
        { { .Name = "(w)", .Text = "wood", .NoBreak = true, .FontTag = "big" }, "2 (w)",
            "2 <nobr><big>wood</big></nobr>" },
        // A template: each match put where the replace character stands.
        { { .Name = "\\d+", .Text = "(#)", .RegExpr = true, .ReplaceChar = "#" }, "a 12 b 3", "a (12) b (3)" },
        { { .Name = "\\d+", .Text = "<#>", .RegExpr = true, .To = "one|two", .From = "1|2", .ReplaceChar = "#" },
            "x 12 y 2", "x <onetwo> y <two>" },
        // The font tag wraps the match with F, else the whole template.
        { { .Name = "\\d+", .Text = "[#]", .FontOnMatch = true, .RegExpr = true, .FontTag = "big", .ReplaceChar = "#" },
            "7", "[<big>7</big>]" },
        { { .Name = "\\d+", .Text = "[#]", .RegExpr = true, .FontTag = "big", .ReplaceChar = "#" }, "7",
            "<big>[7]</big>" },
        // Templates see line breaks as any character and take the longest match ...
        { { .Name = "a.*b", .Text = "[#]", .RegExpr = true, .ReplaceChar = "#" }, "a\nXb b!", "[a\nXb b]!" },
        // ... plain replacements the shortest, on one line, without group references.
        { { .Name = "a.*b", .Text = "<$1>", .RegExpr = true }, "aXbYb a\nb", "<$1>Yb a\nb" },
        { { .Name = "gold", .Text = "G", .RegExpr = true }, "GOLD gold", "G G" },
        { { .Name = "gold", .Text = "G", .RegExpr = true, .CaseSensitive = true }, "GOLD gold", "GOLD G" },
    };
    for (const Case& c : cases) {
        deck.ClearHtmlKeys();
        ASSERT_TRUE(Define(c.key).isEmpty()) << c.key.Name.toStdString();
        EXPECT_EQ(Apply(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.key.Name.toStdString();
    }
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(HtmlKeyTest, KeysApplyInTheirOrderAndCountTheCardsTheyWereFoundOn)
{
    Define({ .Name = "(a)", .Text = "(b)" });
    Define({ .Name = "(b)", .Text = "B" });
    Define({ .Name = "(c)", .Text = "C" });
    EXPECT_EQ(Apply("(a) (c)", 4), "B C");
    EXPECT_EQ(Apply("(b)", 6), "B");
    EXPECT_EQ(Apply("none", 7), "none");
    const auto& keys = deck.HtmlKeys();
    EXPECT_EQ(keys[0].second.Number, 1);
    EXPECT_EQ(keys[0].second.Str5, "4");
    EXPECT_EQ(keys[1].second.Number, 2);
    EXPECT_EQ(keys[1].second.Str5, "4,6");
    // A redefinition keeps them.
    Define({ .Name = "(B)", .Text = "bee" });
    EXPECT_EQ(keys[1].second.Str5, "4,6");
    EXPECT_EQ(Apply("(b)", 8), "bee");
}

TEST_F(HtmlKeyTest, AnInvalidPatternIsRefusedWhenDefined)
{
    EXPECT_FALSE(Define({ .Name = "(gold", .Text = "G", .RegExpr = true }).isEmpty());
    EXPECT_EQ(deck.HtmlKeyCount(), 0);
    EXPECT_EQ(Apply("(gold"), "(gold");
    // A plain key and a pattern key of the same text are two keys; the pattern replaces each
    // shortest match.
    Define({ .Name = "g+", .Text = "P" });
    Define({ .Name = "g+", .Text = "R", .RegExpr = true });
    EXPECT_EQ(deck.HtmlKeyCount(), 2);
    EXPECT_EQ(Apply("g+ ggg"), "P RRR");
}

TEST_F(HtmlKeyTest, GrowthStopsAtTheLimitNamingTheKey)
{
    const QString many(20000, u'a');
    Define({ .Name = "A", .Text = QString(1000, u'x') });
    EXPECT_EQ(Apply(many), many);
    EXPECT_EQ(log.History(), QStringList { "Result too large <A> : more than 10000000 characters" });

    deck.ClearHtmlKeys();
    Define({ .Name = "a", .Text = QString(1000, u'x'), .RegExpr = true, .CaseSensitive = true });
    EXPECT_EQ(Apply(many), many);
    EXPECT_EQ(log.History().size(), 2);

    // Keys whose texts hold later keys double the text each time; the limit ends it.
    deck.ClearHtmlKeys();
    for (int i = 0; i < 40; ++i)
        Define({ .Name = QStringLiteral("(k%1)").arg(i), .Text = QStringLiteral("(k%1)(k%1)").arg(i + 1) });
    EXPECT_LE(Apply("(k0)").size(), HtmlKeyTextLimit);
    EXPECT_EQ(log.History().size(), 3);
    EXPECT_TRUE(log.History().last().startsWith(u"Result too large <(K"));
}

} // namespace
