// The FRAME block pass: character grids to frame definition lines, and unbalanced blocks.
#include "ValidateFixture.h"

namespace {

// The card of the examples: a ring of A around a 4 by 3 area of B above a 4 by 2 area of C.
QStringList RingGrid(const QString& frameLine)
{
    return { "CARDS=1", frameLine, "AAAAAA", "ABBBBA", "ABBBBA", "ABBBBA", "ACCCCA", "ACCCCA", "AAAAAA",
        "ENDFRAME", "TEXT=1,a,0,0,1,1" };
}

TEST_F(ValidateTest, AreasOfAGridBecomeFramesInPercentOfTheCard)
{
    EXPECT_TRUE(Validate(RingGrid(QStringLiteral("FRAME"))).isEmpty());
    EXPECT_EQ(deck.WorkLines,
        (QStringList { "CARDS=1", "<A>=0%,0%,100%,100%", "<B>=16.7%,14.3%,66.7%,42.9%",
            "<C>=16.7%,57.1%,66.7%,28.6%", "TEXT=1,a,0,0,1,1" }));
    // The frames stand where ENDFRAME stood.
    EXPECT_EQ(deck.LineOrigins, (QStringList { "1", "10", "10", "10", "11" }));
    EXPECT_TRUE(deck.Validated);
}

TEST_F(ValidateTest, SplitCharactersGiveOneFramePerCell)
{
    Validate(RingGrid(QStringLiteral("frame=x, b")));
    const QStringList frames = deck.WorkLines.filter(QStringLiteral("<B>="));
    ASSERT_EQ(frames.size(), 12);
    EXPECT_EQ(frames.first(), u"<B>=16.7%,14.3%,16.7%,14.3%");
    EXPECT_EQ(frames.last(), u"<B>=66.7%,42.9%,16.7%,14.3%");
    EXPECT_EQ(deck.WorkLines[1], u"<A>=0%,0%,100%,100%");
    EXPECT_EQ(deck.WorkLines[2], u"<B>=16.7%,14.3%,16.7%,14.3%"); // met on the scan of row 2
}

TEST_F(ValidateTest, GridShapesGiveTheirBoundingBoxes)
{
    struct Case {
        QStringList rows;
        QStringList frames;
    };
    const Case cases[] = {
        // Joined only through the bottom row: the fill turns back upwards.
        { { "A A", "AAA" }, { "<A>=0%,0%,100%,100%" } },
        // Separate areas of one letter, and cells touching only at a corner.
        { { "A A" }, { "<A>=0%,0%,33.3%,100%", "<A>=66.7%,0%,33.3%,100%" } },
        { { "AB", "BA" },
            { "<A>=0%,0%,50%,50%", "<B>=50%,0%,50%,50%", "<B>=0%,50%,50%,50%", "<A>=50%,50%,50%,50%" } },
        // Rows are trimmed, so leading blanks shift a row left; letters are upper-cased.
        { { "  ab", "AB" }, { "<A>=0%,0%,50%,100%", "<B>=50%,0%,50%,100%" } },
        // A short row ends the areas above and below it.
        { { "ABB", "A", "ABB" },
            { "<A>=0%,0%,33.3%,100%", "<B>=33.3%,0%,66.7%,33.3%", "<B>=33.3%,66.7%,66.7%,33.3%" } },
        // Comments, in-line comments and empty lines are no rows.
        { { ";row", "AB ;; note", "", "CC" },
            { "<A>=0%,0%,50%,50%", "<B>=50%,0%,50%,50%", "<C>=0%,50%,100%,50%" } },
        { {}, {} },
    };
    for (const Case& c : cases) {
        log = TLog();
        const QStringList lines = Validate(QStringList { "FRAME" } + c.rows + QStringList { "ENDFRAME" });
        EXPECT_TRUE(lines.isEmpty()) << c.rows.join(u'/').toStdString();
        EXPECT_EQ(deck.WorkLines, c.frames) << c.rows.join(u'/').toStdString();
    }
}

TEST_F(ValidateTest, UnbalancedFrameBlocksStopTheValidation)
{
    struct Case {
        QStringList script;
        QStringList log;
    };
    const Case cases[] = {
        { { "A=1", "ENDFRAME" }, { "<ENDFRAME> directive before <FRAME>" } },
        { { "FRAME", "AB", "FRAME", "CD", "ENDFRAME" }, { "<FRAME> directive without a <ENDFRAME> one" } },
        // Unclosed, the block would take every later line as a row.
        { { "CARDS=1", "FRAME", "AB", "TEXT=1,a,0,0,1,1" }, { "2: <FRAME> directive without a <ENDFRAME> one" } },
    };
    for (const Case& c : cases) {
        log = TLog();
        EXPECT_EQ(Validate(c.script), c.log) << c.script.join(u'/').toStdString();
        EXPECT_FALSE(deck.Validated);
    }
}

} // namespace
