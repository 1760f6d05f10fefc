// The checks of DECK, DRAW, TOKEN, TABLE, TAG, TAGF and TAGS: the records and options each line
// hands to the play-test table, the simulator's lists it stores, and what it reports.
#include "CheckFixture.h"

#include "deck/u_PlayTableTexts.h"
#include "deck/u_TDisplayData.h"

#include <functional>

namespace {

// Colours keep red in the low byte, so #FF0000 in a script compares equal to 0x0000FF.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kWhite = 0xFFFFFF;

// The play-test lists and controls live on the main window, not on the deck; SetUp clears the
// controls before each test.
class ValidatePlayTableTest : public CheckTest {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        MainWindow().SetPlayTableControls({});
    }
    void TearDown() override
    {
        // Drops any window a test installed, such as TableOnScreen, then clears the controls on
        // the window MainWindow() returns after that.
        SetMainWindow(nullptr);
        MainWindow().SetPlayTableControls({});
        CheckTest::TearDown();
    }

    // Views of the main window's lists that DECK, TOKEN and DRAW lines fill.
    static const std::vector<TDeckInfo>& Decks() { return MainWindow().DeckInfos; }
    static const std::vector<TTokenInfo>& Tokens() { return MainWindow().TokenInfos; }
    static const std::vector<TDrawInfo>& Draws() { return MainWindow().DrawInfos; }
};

// A main window whose play-test table is on screen.
class TableOnScreen final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    // Reporting the table as visible makes validation test the lines but add nothing to the lists
    // or options.
    bool IsTableVisible() const override { return true; }
};

TEST_F(ValidatePlayTableTest, EachLineGivesItsRecordsAndMessages)
{
    struct Case {
        const char* name;
        QStringList lines;
        QStringList messages;
        std::function<void(const TDeck&)> expect;
    };
    const Case cases[] = {
        { "two decks from one sequenced line", { "DECK=1-13|14-26,hearts|spades,#FF0000,50%" }, {},
            [](const TDeck&) {
                // A '|' in range and name makes one deck per element, and colour and height are
                // shared: #FF0000 is kRed, 50% is 50 with HeightPercent.
                ASSERT_EQ(Decks().size(), 2u);
                EXPECT_EQ(Decks()[0].Range, "1-13");
                EXPECT_EQ(Decks()[0].Name, "hearts");
                EXPECT_EQ(Decks()[1].Range, "14-26");
                EXPECT_EQ(Decks()[1].Name, "spades");
                for (const TDeckInfo& d : Decks()) {
                    EXPECT_EQ(d.Color, kRed);
                    EXPECT_EQ(d.Height, 50);
                    EXPECT_TRUE(d.HeightPercent);
                    // Without flags a deck is shuffled and face down.
                    EXPECT_TRUE(d.Shuffle);
                    EXPECT_FALSE(d.FaceUp);
                }
            } },
        { "deck defaults", { "DECK=1-10,A,#FF0000,200" }, {},
            [](const TDeck&) {
                ASSERT_EQ(Decks().size(), 1u);
                const TDeckInfo& d = Decks()[0];
                // -999999 is what an omitted position becomes; no back gives BackCard -1, and the
                // chroma default is mode 6 with white.
                EXPECT_EQ(d.PosX, -999999);
                EXPECT_EQ(d.PosY, -999999);
                EXPECT_FALSE(d.PosXPercent || d.PosYPercent || d.HeightPercent);
                EXPECT_EQ(d.Height, 200);
                EXPECT_EQ(d.BackCard, -1);
                EXPECT_TRUE(d.BackRange.isEmpty());
                EXPECT_TRUE(d.Shuffle);
                EXPECT_FALSE(d.FaceUp || d.Eliminate);
                EXPECT_EQ(d.ChromaMode, 6);
                EXPECT_EQ(d.ChromaColor, kWhite);
            } },
        { "heights in percent and in braces", { "DECK=1-10|11-20,A|B,#FF0000,30%|{10*2}" }, {},
            [](const TDeck&) {
                ASSERT_EQ(Decks().size(), 2u);
                // 30% keeps the percent flag; {10*2} is evaluated to a plain 20.
                EXPECT_EQ(Decks()[0].Height, 30);
                EXPECT_TRUE(Decks()[0].HeightPercent);
                EXPECT_EQ(Decks()[1].Height, 20);
                EXPECT_FALSE(Decks()[1].HeightPercent);
            } },
        { "back card or back range, flags",
            { "DECK=1-10,A,#FF0000,50%,NUE,53", "DECK=1-10,B,#FF0000,50%,R,53-54" }, {},
            [](const TDeck&) {
                ASSERT_EQ(Decks().size(), 2u);
                // A single card 53 fills BackCard, while a range 53-54 fills BackRange instead.
                EXPECT_EQ(Decks()[0].BackCard, 53);
                EXPECT_TRUE(Decks()[0].BackRange.isEmpty());
                // NUE turns shuffling off and sets face up and eliminate.
                EXPECT_FALSE(Decks()[0].Shuffle);
                EXPECT_TRUE(Decks()[0].FaceUp && Decks()[0].Eliminate);
                EXPECT_EQ(Decks()[1].BackCard, -1);
                EXPECT_EQ(Decks()[1].BackRange, "53-54");
            } },
        { "chroma by corner or colour, positions, frames and rules",
            { R"(DECK=1-10,A,#FF0000,50%,R,,10%,{5*4},F1,F2,"a!b",topleft)",
                "DECK=1-10,B,#FF0000,50%,R,,1,2,,,,#00FF00" },
            {},
            [](const TDeck&) {
                ASSERT_EQ(Decks().size(), 2u);
                const TDeckInfo& a = Decks()[0];
                // The corner name topleft gives chroma mode 1 with the white default, while the
                // colour #00FF00 gives mode 0 with that colour.
                EXPECT_EQ(a.ChromaMode, 1);
                EXPECT_EQ(a.ChromaColor, kWhite);
                // 10% and {5*4} give 10 in percent and a plain 20.
                EXPECT_EQ(a.PosX, 10);
                EXPECT_TRUE(a.PosXPercent);
                EXPECT_EQ(a.PosY, 20);
                EXPECT_FALSE(a.PosYPercent);
                EXPECT_EQ(a.StartFrames, "F1");
                EXPECT_EQ(a.Frames, "F2");
                // The rules lose their quotes and are upper-cased.
                EXPECT_EQ(a.Rules, "A!B");
                EXPECT_EQ(Decks()[1].ChromaMode, 0);
                EXPECT_EQ(Decks()[1].ChromaColor, kGreen);
            } },
        { "a failing deck element alone is dropped",
            { "DECK=1-2|3-4|5-6,A|B|C,#FF0000|#QQ0000,50%", "DECK=1-4,C,#FF0000,50%,X",
                "DECK=1-4,D,#FF0000,50%,R,x-" },
            { "1: Invalid color <#QQ0000>", "2: Invalid DECK flags <X>, only R/N/D/U/E are accepted",
                "3: Invalid card for deck back <x->" },
            [](const TDeck&) {
                ASSERT_EQ(Decks().size(), 2u);
                EXPECT_EQ(Decks()[0].Name, "A");
                EXPECT_EQ(Decks()[1].Name, "C");
            } },
        { "draws with and without K", { "DRAW=A,,{2+3},UK,10%,20", "DRAW=A,N,3" }, {},
            [](const TDeck&) {
                // With K, the count {2+3} becomes five draws of one card each, face up from U;
                // DRAW=A,N,3 is one draw of three cards into deck N.
                ASSERT_EQ(Draws().size(), 6u);
                for (size_t i = 0; i < 5; ++i) {
                    EXPECT_EQ(Draws()[i].Number, 1);
                    EXPECT_TRUE(Draws()[i].FaceUp);
                    EXPECT_EQ(Draws()[i].PosX, 10);
                    EXPECT_TRUE(Draws()[i].PosXPercent);
                    EXPECT_EQ(Draws()[i].PosY, 20);
                }
                EXPECT_EQ(Draws()[5].Number, 3);
                EXPECT_EQ(Draws()[5].NewDeckName, "N");
                EXPECT_FALSE(Draws()[5].FaceUp);
                EXPECT_EQ(Draws()[5].PosX, -999999);
            } },
        { "bad draws", { "DRAW=A,,many", "DRAW=A,,3,Z", "DRAW=A,,10001,K", "DRAW=A,,10001" },
            { "1: Invalid number <many>", "2: Invalid DRAW flags <Z>, only D/U/X/K are accepted",
                "3: Invalid number <10001>, only values up to 10000 are accepted" },
            [](const TDeck&) {
                // 10001 is refused with K, where it would make that many draws, but accepted
                // without it as one draw of 10001 cards; many and Z add nothing.
                ASSERT_EQ(Draws().size(), 1u);
                EXPECT_EQ(Draws()[0].Number, 10001);
            } },
        { "token colours, sizes and flags",
            { "TOKEN=A|B,10%,20,,", "TOKEN=A,1,1,#FF0000,#00FF00,3,,,,,,,,fbls" }, {},
            [](const TDeck&) {
                // Empty colours fall back to 0 for the font and white for the back, and the number
                // defaults to 1.
                ASSERT_EQ(Tokens().size(), 2u);
                const TTokenInfo& t = Tokens()[0];
                EXPECT_EQ(t.Formula, "A|B");
                EXPECT_EQ(t.FontColor, 0u);
                EXPECT_EQ(t.BackColor, kWhite);
                EXPECT_EQ(t.Width, 10);
                EXPECT_TRUE(t.WidthPercent);
                EXPECT_EQ(t.Height, 20);
                EXPECT_EQ(t.Number, 1);
                EXPECT_EQ(t.PosX, -999999);
                EXPECT_EQ(t.ChromaMode, 6);
                EXPECT_FALSE(t.Front || t.Behind || t.NoWheel || t.Step60);
                const TTokenInfo& u = Tokens()[1];
                EXPECT_EQ(u.FontColor, kRed);
                EXPECT_EQ(u.BackColor, kGreen);
                EXPECT_EQ(u.Number, 3);
                // fbls sets all four flags, so the flags are read case-insensitively.
                EXPECT_TRUE(u.Front && u.Behind && u.NoWheel && u.Step60);
            } },
        { "bad token flags keep the token, a number that is none drops it",
            { "TOKEN=A,10%,10%,,,1,,,,,,,,FX", "TOKEN=A,10%,10%,,,x", "TOKEN=A,10%,10%,,,10001",
                R"(TOKEN=A,1,1,,,2,5,6,a.png|b.png,F1,F2,"r",CENTER,S,"012","90")" },
            { "1: Invalid TOKEN flags <FX>, only F/B/L/S are accepted",
                "3: Invalid number <10001>, only values up to 10000 are accepted" },
            [](const TDeck&) {
                // A bad flag keeps the token with no flags; x as number drops it in silence and
                // 10001 drops it with a message.
                ASSERT_EQ(Tokens().size(), 2u);
                EXPECT_FALSE(
                    Tokens()[0].Front || Tokens()[0].Behind || Tokens()[0].NoWheel || Tokens()[0].Step60);
                const TTokenInfo& t = Tokens()[1];
                EXPECT_EQ(t.Number, 2);
                EXPECT_EQ(t.PosX, 5);
                EXPECT_EQ(t.PosY, 6);
                EXPECT_EQ(t.Sequence, "a.png|b.png");
                EXPECT_EQ(t.StartFrames, "F1");
                EXPECT_EQ(t.Frames, "F2");
                // The rules are upper-cased; quotes are removed from map and rotation.
                EXPECT_EQ(t.Rules, "R");
                // CENTER gives chroma mode 5.
                EXPECT_EQ(t.ChromaMode, 5);
                EXPECT_TRUE(t.Step60);
                EXPECT_EQ(t.Map, "012");
                EXPECT_EQ(t.Rotation, "90");
            } },
        { "TABLE RUT", { "TABLE=5,RUT" }, {},
            [](const TDeck& deck) {
                // TABLE opens the table with draw count 5 and position Up, and after RUT only
                // ShowTags is on.
                EXPECT_TRUE(deck.OpenTable);
                const TableControls c = MainWindow().PlayTableControls();
                EXPECT_EQ(c.DrawCount, 5);
                EXPECT_EQ(c.Position, TablePosition::Up);
                // Every option is checked, not just the one expected on.
                for (int32_t i = 0; i < TableOptionCount; ++i)
                    EXPECT_EQ(c.Option(TableOption(i)), TableOption(i) == TableOption::ShowTags) << i;
            } },
        { "TABLE C after RUT, a draw count beyond the box", { "TABLE=5,RUT", "TABLE=5000,C" }, {},
            [](const TDeck&) {
                // 5000 is capped at 1000, Up stays from the first line, and C leaves ShowCanvas as
                // the only option, so ShowTags from RUT is off again.
                const TableControls c = MainWindow().PlayTableControls();
                EXPECT_EQ(c.DrawCount, 1000);
                EXPECT_EQ(c.Position, TablePosition::Up);
                for (int32_t i = 0; i < TableOptionCount; ++i)
                    EXPECT_EQ(c.Option(TableOption(i)), TableOption(i) == TableOption::ShowCanvas) << i;
            } },
        { "bad TABLE flags change no option", { "TABLE=x,RZ" },
            { "1: Invalid TABLE flags <RZ>, only R/L/U/B/O/P/N/A/C/I/S/T/F/M/H are accepted" },
            [](const TDeck& deck) {
                // The bad flags change no option and x leaves the draw count at 1, but the table
                // still opens; Right is the position after the controls were reset.
                EXPECT_TRUE(deck.OpenTable);
                const TableControls c = MainWindow().PlayTableControls();
                EXPECT_EQ(c.DrawCount, 1);
                EXPECT_EQ(c.Position, TablePosition::Right);
            } },
        { "TAGF and TAGS", { "TAGF=Power,2.5,1", "TAGF=Power,2.5,one", "TAGS=A|b,a>1", "TAGS=c,x,Named" }, {},
            [](const TDeck& deck) {
                // TAGF with a value of one adds nothing and logs nothing; the tag name is
                // upper-cased.
                ASSERT_EQ(deck.TagFilters.size(), 1u);
                EXPECT_EQ(deck.TagFilters[0].first, "POWER");
                EXPECT_EQ(deck.TagFilters[0].second.IntValue, 1);
                EXPECT_DOUBLE_EQ(deck.TagFilters[0].second.FloatValue, 2.5);
                // Each TAGS line makes one schema; A|b is upper-cased while the rule a>1 keeps its
                // case.
                ASSERT_EQ(deck.TagSchemaCount(), 2);
                EXPECT_EQ(deck.GetTagSchema(0, 1), "A|B");
                EXPECT_EQ(deck.GetTagSchema(0, 3), "a>1");
                EXPECT_EQ(deck.GetTagSchema(1, 3), "Named");
            } },
        { "TAG ranges", { "TAG=1-6,V,1", "TAG=1-x,V,1", "TAG=1" },
            { "2: Wrong range <1-x>", WrongCount(u"TAG", "TAG=1", 3) },
            [](const TDeck& deck) { EXPECT_EQ(deck.Cards, 6); } },
        { "wrong counts", { "DECK=1-4,D,#FF0000,50%,R,,7", "TOKEN=A,1,1,,,1,2", "DRAW=A,,1,U,2" },
            { WrongCount(u"DECK", "DECK=1-4,D,#FF0000,50%,R,,7"),
                WrongCount(u"TOKEN", "TOKEN=A,1,1,,,1,2", 2), WrongCount(u"DRAW", "DRAW=A,,1,U,2", 3) },
            [](const TDeck&) { EXPECT_TRUE(Decks().empty() && Tokens().empty() && Draws().empty()); } },
    };
    // The controls are reset before each case, but the lists are not, so every validation must
    // empty them itself for the sizes to match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's controls keep their state from one validation to the next.
        MainWindow().SetPlayTableControls({});
        EXPECT_EQ(Check(c.lines), c.messages);
        // Every row of this table has an expect function, so it is called without a null check.
        c.expect(deck);
    }
}

TEST_F(ValidatePlayTableTest, ExportTextsFollowTheDeckRecords)
{
    // The third deck has no range and the back range 9-10.
    ASSERT_TRUE(
        Check({ "DECK=1-2,A,#FF0000,50%", "DECK=3-8,B,#FF0000,50%,R,5", "DECK=,C,#FF0000,50%,R,9-10" })
            .isEmpty());
    TDisplayData sheet;
    sheet.Range = "3-8";
    // A display item for sheet out/b.png that holds cards 3 to 8.
    deck.AddDisplayItem("out/b.png", sheet);
    // Each text joins one field per deck with '|', empty where a deck has none: C has no range,
    // and offsets give 0 for A, -2 for B and nothing for C.
    EXPECT_EQ(DeckNamesText(Decks()), "A|B|C");
    EXPECT_EQ(DeckRangesText(Decks()), "1-2|3-8|");
    EXPECT_EQ(DeckBacksText(Decks()), "-1|5|9-10");
    EXPECT_EQ(DeckOffsetsText(Decks()), "0|-2|");
    // Only the second deck's back lies in its sheet: 5 is the sheet's third card.
    EXPECT_EQ(DeckBackPositionsText(Decks(), deck), "|-2|");
}

TEST_F(ValidatePlayTableTest, NothingIsAddedWhileTheTableIsOnScreen)
{
    // With the table hidden, a first validation fills the lists.
    Check({ "DECK=1-2,A,#FF0000,50%", "TOKEN=A,1,1,,", "DRAW=A,,1" });
    ASSERT_EQ(Decks().size(), 1u);
    TableOnScreen window;
    // From here MainWindow() is this window, which reports the table as visible; TearDown drops it
    // again.
    SetMainWindow(&window);
    // A planted deck record that the next validation still clears.
    window.DeckInfos = { TDeckInfo {} };
    const QStringList lines { "DECK=1-2,A,#FF0000,50%", "DECK=1-4,C,#FF0000,50%,X", "TOKEN=A,1,1,,",
        "DRAW=A,,1", "TABLE=5,RUT" };
    // The same tests and messages, but the lists stay empty and the options as they were.
    EXPECT_EQ(Check(lines), QStringList { "2: Invalid DECK flags <X>, only R/N/D/U/E are accepted" });
    EXPECT_TRUE(window.DeckInfos.empty() && window.TokenInfos.empty() && window.DrawInfos.empty());
    // OpenTable, the draw count and ShowTags stay as they were although TABLE=5,RUT was read.
    EXPECT_FALSE(deck.OpenTable);
    EXPECT_EQ(window.PlayTableControls().DrawCount, 1);
    EXPECT_FALSE(window.PlayTableControls().Option(TableOption::ShowTags));
}

} // namespace
