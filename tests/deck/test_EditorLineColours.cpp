// The special colours of the script editor's lines.
#include "deck/u_EditorLineColours.h"

#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kBlue = 0xFF0000;

std::optional<SpecialLineColours> ColoursOf(const TDeck& deck, const char* line)
{
    return SpecialLineColoursOf(deck, QString::fromLatin1(line), LineColourSettings {});
}

TEST(EditorLineColours, LinesOfTheSameTextIgnoringBlanksAndCaseShareAHighlight)
{
    TDeck deck;
    deck.AddHighlight(
        { QStringLiteral("RECTANGLE=1,0,0,1,1"), QStringLiteral("#FF0000"), QStringLiteral("#FFFFFF") });
    deck.AddHighlight({ QStringLiteral("TEXT=1,A"), QStringLiteral("#00FF00"), QStringLiteral("#000000") });
    deck.AddHighlight(
        { QStringLiteral("RECTANGLE=1,0,0,1,1"), QStringLiteral("#0000FF"), QStringLiteral("#FFFF00") });
    const SpecialLineColours later { 0x00FFFF, 0xFF0000 };
    EXPECT_EQ(ColoursOf(deck, "RECTANGLE=1,0,0,1,1"), later) << "the last equal entry wins";
    EXPECT_EQ(ColoursOf(deck, "  rectangle = 1, 0,0,1,1"), later);
    EXPECT_EQ(ColoursOf(deck, "text=1, a"), (SpecialLineColours { kBlack, 0x00FF00 }));
    EXPECT_EQ(ColoursOf(deck, "TEXT=1,B"), std::nullopt);
}

TEST(EditorLineColours, RulesApplyInOrder)
{
    TDeck deck;
    struct Case {
        const char* line;
        std::optional<SpecialLineColours> colours;
    };
    const Case before[] = {
        { "ENDIF", SpecialLineColours { kBlue, std::nullopt } },
        { "LINKMULTI=x", SpecialLineColours { kBlue, std::nullopt } },
        { "  if = [a] = 1", SpecialLineColours { kBlue, std::nullopt } },
        { "ELLIPSE=1,0,0,1,1", std::nullopt },
        { "'IF=1", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : before)
        EXPECT_EQ(ColoursOf(deck, c.line), c.colours) << c.line;

    deck.AddErrorLine(u"\t IF = [a] = 1");
    deck.AddErrorLine(u"ellipse=1,0,0,1,1");
    deck.SetHighlightText(QStringLiteral("ELLIPSE=1,0,0,1,1"));
    deck.AddHighlight({ QStringLiteral("IF=[A]=1"), QStringLiteral("#FF0000"), QStringLiteral("#FFFFFF") });
    // A highlight before an error line, an error line before the current highlight, the
    // current highlight before a block line; error lines keep their inner blanks.
    EXPECT_EQ(ColoursOf(deck, "if = [a] = 1"), (SpecialLineColours { kWhite, kRed }));
    EXPECT_EQ(ColoursOf(deck, "  ELLIPSE=1,0,0,1,1"), (SpecialLineColours { kWhite, kBlack }));
    EXPECT_EQ(ColoursOf(deck, "ELLIPSE = 1,0,0,1,1"), (SpecialLineColours { kWhite, kRed }));
    deck.SetHighlightText(QStringLiteral("ENDIF"));
    EXPECT_EQ(ColoursOf(deck, "endif"), (SpecialLineColours { kWhite, kRed }));
}

// The editor makes its line styles from the choices before it paints: every line's colours must
// be among them, each pair once.
TEST(EditorLineColours, TheChoicesHoldEveryLinesColoursOnce)
{
    TDeck deck;
    const auto choices = [&deck] { return SpecialLineColourChoices(deck, LineColourSettings {}); };
    EXPECT_EQ(choices(), (std::vector<SpecialLineColours> { { kBlue, std::nullopt } }));
    deck.AddHighlight({ QStringLiteral("A=1"), QStringLiteral("#FF0000"), QStringLiteral("#FFFFFF") });
    deck.AddHighlight({ QStringLiteral("B=1"), QStringLiteral("#FF0000"), QStringLiteral("#FFFFFF") });
    deck.AddHighlight({ QStringLiteral("C=1"), QStringLiteral("#000000"), QStringLiteral("#FFFFFF") });
    deck.AddErrorLine(u"D=1");
    deck.SetHighlightText(QStringLiteral("E=1"));
    const std::vector<SpecialLineColours> all = choices();
    // White on red (two highlights and the current one), white on black (a highlight and the
    // error line) and the block lines.
    EXPECT_EQ(all.size(), 3u);
    for (const char* line : { "A=1", "B=1", "C=1", "D=1", "E=1", "IF=1" }) {
        const std::optional<SpecialLineColours> colours = ColoursOf(deck, line);
        ASSERT_TRUE(colours) << line;
        EXPECT_EQ(std::count(all.begin(), all.end(), *colours), 1) << line;
    }
}

TEST(EditorLineColours, EveryChangeRaisesTheVersionAndResetsClearTheRecords)
{
    TDeck deck;
    uint64_t version = deck.LineColoursVersion;
    const auto raised = [&deck, &version] {
        const bool up = deck.LineColoursVersion > version;
        version = deck.LineColoursVersion;
        return up;
    };
    deck.AddErrorLine(u"A=1");
    EXPECT_TRUE(raised());
    deck.AddHighlight({ QStringLiteral("B=1"), QStringLiteral("#FF0000"), QStringLiteral("#FFFFFF") });
    EXPECT_TRUE(raised());
    deck.SetHighlightText(QStringLiteral("B=1"));
    EXPECT_TRUE(raised());
    deck.ResetValidationRecords();
    EXPECT_TRUE(raised());
    EXPECT_FALSE(deck.IsErrorLine(u"A=1"));
    deck.ResetCardBuildState();
    EXPECT_TRUE(raised());
    EXPECT_EQ(deck.HighlightOfKey(QStringLiteral("B=1")), nullptr);
    EXPECT_TRUE(deck.Highlights.empty());
}

TEST(EditorLineColours, AVeryLongLineIsOnlyALongKey)
{
    TDeck deck;
    const QString line = QStringLiteral("IF=") + QString(100'000, u'(');
    deck.AddErrorLine(line);
    EXPECT_EQ(
        SpecialLineColoursOf(deck, line, LineColourSettings {}), (SpecialLineColours { kWhite, kBlack }));
}

} // namespace
