// THREADS: the workers' parts and switches, the names of their files, and the builds that stay
// in this instance. The workers themselves run in the end-to-end tests.
#include "cardbuild/BuildFixture.h"
#include "cardbuild/u_TEngine_Build_p.h"
#include "output/u_CardImageFiles.h"

#include <QDir>

namespace {

TEST(ParallelWorkerParts, EachPartBuildsItsRangeIntoTheFolder)
{
    // Ten cards over three threads give each part 10 / 3 = 3 cards, and the last part also takes
    // the remainder, so the ranges are 1-3, 4-6 and 7-10.
    const std::vector<WorkerPart> parts
        = ParallelWorkerParts("/decks/game.txt", 10, 3, "/tmp/w/", { "/DPI=150", "/[A]=x" });
    ASSERT_EQ(parts.size(), 3u);
    const int32_t expected[][2] = { { 1, 3 }, { 4, 6 }, { 7, 10 } };
    for (size_t k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k].First, expected[k][0]);
        EXPECT_EQ(parts[k].Last, expected[k][1]);
        EXPECT_EQ(parts[k].Run.Script, "/decks/game.txt");
        EXPECT_EQ(parts[k].Run.WorkingFolder, "/decks");
        EXPECT_FALSE(parts[k].Run.Detached);
    }
    // The fixed switches come first (/ID counts from 1, then the part's range and the output
    // folder), then the caller's switches in their given order.
    EXPECT_EQ(parts[1].Run.Switches,
        (QStringList { "/CREATEBMP", "/ID=2", "/RANGE=4-6", "/OUTPUT=/tmp/w/", "/DPI=150", "/[A]=x" }));
}

TEST(ParallelWorkerParts, MoreThreadsThanCardsGiveOneWorkerPerCard)
{
    const std::vector<WorkerPart> parts = ParallelWorkerParts("/d/x.txt", 2, 5, "/tmp/w/", {});
    ASSERT_EQ(parts.size(), 2u);
    // Switch 2 is always /RANGE, so each of the two cards gets a worker of its own; zero cards
    // start no worker.
    EXPECT_EQ(parts[0].Run.Switches[2], "/RANGE=1-1");
    EXPECT_EQ(parts[1].Run.Switches[2], "/RANGE=2-2");
    EXPECT_TRUE(ParallelWorkerParts("/d/x.txt", 0, 4, "/tmp/w/", {}).empty());
}

// Clears the nesting depth and the worker id after each test so that neither leaks into the next
// build.
class ParallelBuildTest : public BuildTest {
protected:
    void TearDown() override
    {
        qunsetenv(ChildDepthVariable);
        DMBase().RunId.clear();
        BuildTest::TearDown();
    }

    // Three threads for four red cards, so a build that splits would start workers.
    const QStringList lines { "THREADS=3", "RECTANGLE=1-4,0,0,1,1,#FF0000" };
};

TEST_F(ParallelBuildTest, WorkerFilesAreNamedAfterTheScriptWithTheCardCountsDigits)
{
    Validate(lines);
    SetCards(120);
    deck.SetFileName("/decks/game.txt");
    // 120 cards need three digits, so card 7 is padded to 007 after the script's base name.
    EXPECT_EQ(CardImageFileName(deck, "/tmp/w/", CardImageKind::Bmp, 7), "/tmp/w/game_007.bmp");
}

TEST_F(ParallelBuildTest, WorkersThatFailLeaveTheirCardsMissingAndTheBuildIncomplete)
{
    // Nested too deep to start anything: every worker fails at once.
    qputenv(ChildDepthVariable, QByteArray::number(MaxChildDepth));
    deck.SetFileName(QDir::temp().filePath("game.txt"));
    const QStringList history = Build(lines, 10);
    // The failed ranges follow the same split as ParallelWorkerParts for 10 cards and 3 threads.
    for (const char* range : { "1-3", "4-6", "7-10" })
        EXPECT_TRUE(
            history.contains(QStringLiteral("Worker for cards <%1> failed: scripts started by scripts nest "
                                            "deeper than %2")
                                 .arg(range)
                                 .arg(MaxChildDepth)))
            << history.join('\n').toStdString();
    // No worker delivered a card, so the store stays empty and the build is marked as failed.
    EXPECT_TRUE(StoredCard(1).isNull());
    EXPECT_FALSE(DMBase().BuildOK);
}

TEST_F(ParallelBuildTest, AWorkerOrARenderedRangeBuildsInThisInstance)
{
    // Were workers started here, they would fail: nothing may start one.
    qputenv(ChildDepthVariable, QByteArray::number(MaxChildDepth));
    // A run id marks this instance as a worker, so THREADS is ignored and every card is built
    // here.
    DMBase().RunId = "2";
    Build(lines, 4);
    EXPECT_TRUE(DMBase().BuildOK);
    EXPECT_EQ(StoredCard(4).pixel(50, 50), qRgb(255, 0, 0));

    DMBase().RunId.clear();
    Validate(lines);
    SetCards(4);
    // A render range also keeps the build in this instance.
    deck.RenderRange = "2-3";
    engine.Build(deck);
    EXPECT_TRUE(DMBase().BuildOK);
    EXPECT_EQ(StoredCard(3).pixel(50, 50), qRgb(255, 0, 0));
}

} // namespace
