// Building validated scripts in-process: the cards in the store, the per-card state, Stop, the
// copy pass, the dispatch of failing handlers and of directives not available.
#include "cardbuild/BuildFixture.h"
#include "cardbuild/u_TEngine_Build_p.h"
#include "deck/u_DMData.h"
#include "output/u_TPageReport.h"

#include <stdexcept>

namespace {

// Matching on a prefix lets the tests find log lines whose endings, such as timings, change from
// run to run.
bool HasLineStarting(const QStringList& lines, const QString& start)
{
    return std::any_of(
        lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
}

TEST_F(BuildTest, EveryCardIsStoredByNumberWithItsPagesPaperColour)
{
    // Nine 6 x 9 cm cards fill an A4 page: card 10 is on page 2.
    Validate({ "BORDER=NONE" });
    // At 300 DPI, 6 x 9 cm gives 708.66 x 1062.99 pixels, stored as 709 x 1063. Three columns by
    // three rows fit on A4, so nine cards go on page 1 and card 10 on page 2.
    SetCards(10);
    // The colour sequence is expected to be chosen by page: red for page 1 and green for page 2.
    deck.PageColor = QStringLiteral("#FF0000|#00FF00");
    engine.Build(deck);

    // Exactly one record per card is expected, with the canvas not stored.
    ASSERT_EQ(deck.Store->RecordCount(), 10);
    for (const auto& [card, color] :
        { std::pair { 1, QColor(Qt::red) }, { 9, QColor(Qt::red) }, { 10, QColor(Qt::green) } }) {
        const QImage image = StoredCard(card);
        ASSERT_EQ(image.size(), QSize(709, 1063)) << card;
        EXPECT_EQ(image.pixelColor(0, 0), color) << card;
        EXPECT_EQ(image.pixelColor(708, 1062), color) << card;
    }
    EXPECT_TRUE(log.History().contains("Building deck..."));
    EXPECT_TRUE(HasLineStarting(log.History(), "Deck built ("));
    EXPECT_TRUE(DMBase().BuildOK);
    EXPECT_TRUE(deck.Built);
    // Running is expected to be cleared once the build ends, whether it succeeded or not.
    EXPECT_FALSE(DMBase().Running);
}

TEST_F(BuildTest, OversampledCardsAreStoredAtTheirPixelSize)
{
    Validate({ "; no drawing" });
    SetCards(2);
    deck.Oversample = 2;
    engine.Build(deck);
    // Oversampling by 2 is expected to double the work bitmap to 1418 x 2126, while the stored
    // card is brought back to 709 x 1063.
    EXPECT_EQ(deck.WorkBitmaps[0].size(), QSize(1418, 2126));
    EXPECT_EQ(StoredCard(2).size(), QSize(709, 1063));
}

TEST_F(BuildTest, ADeckWithoutCardsBuildsOnlyTheCanvas)
{
    // With zero cards only the canvas is built, which still counts as a successful build.
    Build({ "; no drawing" }, 0);
    EXPECT_EQ(deck.Store->RecordCount(), 0);
    EXPECT_TRUE(DMBase().BuildOK);
}

TEST_F(BuildTest, ACardTooLargeToDrawAbortsTheBuild)
{
    Validate({ "; no drawing" });
    SetCards(2);
    // 200 cm at 300 DPI is 23622 pixels each way, about 558 million in all, over the 150 million
    // limit.
    deck.CardWidth = 200;
    deck.CardHeight = 200;
    engine.Build(deck);
    EXPECT_TRUE(log.History().contains("Card bitmap too large <23622 x 23622>, at most 150000000 pixels"));
    EXPECT_EQ(log.History().last(), "Building aborted.");
    EXPECT_FALSE(DMBase().BuildOK);
    EXPECT_FALSE(deck.Built);
    EXPECT_FALSE(DMBase().Running);
}

TEST_F(BuildTest, BaseRangeIsSetPerCardAndResetBeforeTheNext)
{
    struct Case {
        const char* Line;
        bool OptionOn;
        uint8_t Expected; // after card 3, the last one built
    };
    // Each card is expected to start from the option, so the value after card 3 depends on the
    // option and on whether the line's range holds card 3.
    const Case cases[] = {
        { "BASERANGE=3,OFF", true, 2 },
        { "BASERANGE=2,OFF", true, 1 }, // card 3 starts again from the option
        { "BASERANGE=2,OFF", false, 0 },
        { "BASERANGE=3,ON", false, 1 },
        // One sequence element carries two values: with BASERANGE on, card 3 takes element 3
        // (wrapping to "OFF;x"); otherwise the range's second card takes "ON;y".
        { "BASERANGE=2-3,OFF;x|ON;y", true, 2 },
        { "BASERANGE=2-3,OFF;x|ON;y", false, 1 },
    };
    for (const Case& c : cases) {
        // The option is set before each build because SetUp has already reset it to on.
        DMBase().BaseRangeOn = c.OptionOn;
        Build({ c.Line }, 3);
        EXPECT_EQ(deck.BaseRange, c.Expected) << c.Line << " option " << c.OptionOn;
    }
}

TEST_F(BuildTest, ALineThatDoesNotRunLeavesTheCountersAsTheyWere)
{
    // The range reads counter A on every card and holds none of them.
    Build({ "BASERANGE={A+5},OFF" }, 3);
    EXPECT_FALSE(deck.Counters.Counters[0].Used);
    EXPECT_EQ(deck.BaseRange, 1);

    Build({ "BASERANGE={A+3},OFF" }, 3);
    EXPECT_TRUE(deck.Counters.Counters[0].Used);
    // This result of 2 is the same as for "BASERANGE=3,OFF" with the option on, and reading
    // counter A now marks it as used.
    EXPECT_EQ(deck.BaseRange, 2);
}

TEST_F(BuildTest, TimingLinesFollowTheBuiltLineForDirectivesOnly)
{
    const QStringList history = Build({ "BASERANGE=,ON", "NOTADIRECTIVE=1", "ZOOM=100" }, 3);
    // This is the index of the "Deck built (" line; the ASSERT below stops the test if that line
    // is missing.
    const qsizetype built = std::find_if(history.begin(), history.end(), [](const QString& line) {
        return line.startsWith("Deck built (");
    }) - history.begin();
    ASSERT_LT(built, history.size());
    const QStringList after = history.mid(built + 1);
    // A timing line is expected for BASERANGE, the last line is expected to end with a percentage,
    // and the unknown NOTADIRECTIVE is expected to get no timing line.
    EXPECT_TRUE(HasLineStarting(after, "BASERANGE 00:00:"));
    EXPECT_TRUE(after.last().endsWith("%)"));
    EXPECT_FALSE(HasLineStarting(after, "NOTADIRECTIVE"));
}

TEST_F(BuildTest, PartialBuildRunsUpToTheCaretLine)
{
    struct Case {
        int32_t Caret;
        uint8_t Expected;
    };
    // Line 2 sets BASERANGE OFF on every card; line 3 is blank.
    for (const Case& c : { Case { 3, 2 }, Case { 2, 2 }, Case { 1, 1 } }) {
        MainWindow().PartialBuild = true;
        MainWindow().CaretLine = c.Caret;
        Build({ "; partial", "BASERANGE=1-3,OFF", "", "BASERANGE=1-3,ON" }, 3);
        EXPECT_EQ(deck.BaseRange, c.Expected) << c.Caret;
    }
}

// Clears the running flag, as the Stop action does, once the build has let events run often
// enough.
class StoppingWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    explicit StoppingWindow(int32_t calls)
        : m_calls(calls)
    {
    }
    // The count is decremented before it is compared, so Running is cleared exactly on the given
    // call and never again once the count goes below zero.
    void ProcessPendingEvents() override
    {
        if (--m_calls == 0)
            DMBase().Running = false;
    }

private:
    int32_t m_calls;
};

TEST_F(BuildTest, StopEndsTheBuildAsInterrupted)
{
    // Running is cleared on the sixth event pass, which is expected to be well before card 20 of
    // 20 is built.
    StoppingWindow window(6);
    SetMainWindow(&window);
    const QStringList history = Build({ "; no drawing" }, 20);
    EXPECT_TRUE(HasLineStarting(history, "Deck interrupted ("));
    EXPECT_FALSE(HasLineStarting(history, "Deck built ("));
    EXPECT_FALSE(DMBase().BuildOK);
    // The deck is still expected to count as built, but card 20 is never stored and BuildOK is
    // false.
    EXPECT_TRUE(deck.Built);
    EXPECT_TRUE(StoredCard(20).isNull());
}

TEST_F(BuildTest, LinkedCopiesTakeTheirSourcesImage)
{
    Validate({ "; no drawing" });
    SetCards(3);
    deck.PageColor = QStringLiteral("#0000FF");
    // LinkCopies holds one entry per card: "-1" means no link, and "0" points at card 1 by its
    // 0-based index.
    deck.LinkCopies = QStringList { "-1", "0", "-1" };
    engine.Build(deck);
    const QImage copy = StoredCard(2);
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(BuildTest, ChainsOfCopiesEndAtTheCardDrawnAndLoopsCopyNothing)
{
    Validate({ "; no drawing" });
    SetCards(10);
    deck.PageColor = QStringLiteral("#FF0000|#00FF00"); // card 10 alone on page 2
    // Card 1 copies card 10, card 2 copies card 1; cards 3 and 4 copy each other.
    deck.LinkCopies = QStringList { "9", "0", "3", "2", "-1", "-1", "-1", "-1", "-1", "-1" };
    engine.Build(deck);
    EXPECT_EQ(StoredCard(1).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(StoredCard(2).pixelColor(5, 5), QColor(Qt::green));
    // Neither card in the loop is expected to be stored.
    EXPECT_TRUE(StoredCard(3).isNull());
    EXPECT_TRUE(StoredCard(4).isNull());
    EXPECT_EQ(StoredCard(5).pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(BuildTest, AFailureInsideAHandlerIsLoggedWithItsLineAndCountsAsNotRun)
{
    deck.WorkLines = QStringList { "BOOM=1" };
    // The origin "7" is the label expected in front of the logged failure.
    deck.LineOrigins = QStringList { "7" };
    BuildRun run(engine, deck);
    LineRun line;
    line.Name = QStringLiteral("BOOM");
    // This branch throws, so Dispatch is expected to catch it, log it and return false as for a
    // line that did not run.
    line.Branch = [](DirectiveCall&) -> bool { throw std::runtime_error("out of memory"); };
    EXPECT_FALSE(run.Dispatch(line, QString(), 0, -1, 1));
    EXPECT_EQ(log.History().last(), "7: BOOM failed: out of memory");
}

} // namespace

namespace {

TEST_F(BuildTest, ShapesOfAValidatedScriptAreInTheStoredCards)
{
    // The card count comes from the script's range, and each card takes its element of the
    // colour sequence.
    Validate({ "BORDER=NONE", "RECTANGLE=1-3,0,0,1,1,#FF0000|#00FF00|#0000FF", "RECTANGLE=2,2,2,1,1,#000000" });
    ASSERT_TRUE(deck.Validated) << log.History().join(u'\n').toStdString();
    // The card count is expected to come from the range 1-3 in the script, with no call to
    // SetCards.
    ASSERT_EQ(deck.Cards, 3);
    engine.Build(deck);

    ASSERT_EQ(deck.Store->RecordCount(), 3);
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
    for (int32_t card = 1; card <= 3; ++card) {
        const QImage image = StoredCard(card);
        EXPECT_EQ(image.pixelColor(0, 0), colours[card - 1]) << card;
        // 1 cm at 300 DPI with CORRECTION on: columns and rows 0 to 118.
        EXPECT_EQ(image.pixelColor(118, 118), colours[card - 1]) << card;
        EXPECT_EQ(image.pixelColor(119, 50), QColor(Qt::white)) << card;
        // The second rectangle starts at 2 cm, which is 236 pixels, so pixel (300, 300) is inside
        // it only on card 2.
        EXPECT_EQ(image.pixelColor(300, 300), card == 2 ? QColor(Qt::black) : QColor(Qt::white)) << card;
    }
    EXPECT_TRUE(DMBase().BuildOK);
}

TEST_F(BuildTest, EveryBuildLaysThePagesOutAnew)
{
    Validate({ "; no drawing" });
    SetCards(10);
    deck.Portrait = false;
    deck.GuideType = 1;
    deck.MarkSize = QStringLiteral("0.5");
    engine.Build(deck);
    TPageReport& report = PageReportOf(deck);
    // Landscape A4 is expected as 297000 x 210000, which is millimetres times 1000.
    EXPECT_EQ(report.PaperSize(), QSizeF(297000, 210000));
    // With cards of 6 x 9 cm, 297 mm takes 4 columns and 210 mm takes 2 rows, so 10 cards are
    // expected to fill pages of 8 and 2.
    EXPECT_EQ(report.Columns, 4);
    EXPECT_EQ(report.Rows, 2);
    ASSERT_FALSE(report.VertGuides.empty());
    // A mark size of 0.5 cm is 5 mm, which gives 5000 in the same units.
    EXPECT_EQ(report.VertGuides[0].Guide.Size, 5000);
    std::vector<size_t> cards;
    for (const PlannedPage& page : report.LayoutPages())
        cards.push_back(page.Cards.size());
    EXPECT_EQ(cards, std::vector<size_t>({ 8, 2 }));

    deck.Portrait = true;
    // Building again with the same report in portrait is expected to give 3 columns and a new
    // layout of 9 cards plus 1.
    engine.Build(deck);
    EXPECT_EQ(report.Columns, 3);
    EXPECT_EQ(report.LayoutPages().size(), 2u);
}

} // namespace
