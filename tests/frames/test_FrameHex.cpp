// FRAMEHEX through the label-value evaluation: the three layouts, the shifted columns and rows,
// naming, inner squares, counts of hexagons, scales, and refused sizes.
#include "frames/u_FrameFunctions.h"

#include "RecordingScriptLine.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"

#include <gtest/gtest.h>

namespace {

class FrameHex : public ::testing::Test {
protected:
    QString Eval(const QString& value, const QString& label = "[base]")
    {
        deck.ClearFrames();
        mark = log.History().size();
        return EvalFrameFunction(engine, deck, label, value);
    }

    QStringList Names() const
    {
        QStringList names;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            names.append(deck.Frames->GetFrame(i)->Name());
        return names;
    }

    QString Coords(const QString& name) const
    {
        return deck.Frames->GetFrame(deck.Frames->IndexOfName(name))->CoordText();
    }

    // The messages of the last call.
    QStringList Messages() const { return log.History().mid(mark); }

    qsizetype mark = 0;
    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameHex, ColumnsOfHexagonsNamedByColumnLettersAndRows)
{
    const QString result = Eval("FRAMEHEX(0, 0, 18, 20, 1, E)");
    ASSERT_EQ(deck.Frames->Count(), 121);
    EXPECT_EQ(Names().mid(0, 3), QStringList({ "BASEA1", "BASEB1", "BASEC1" }));
    EXPECT_EQ(Names()[11], "BASEA2");
    EXPECT_EQ(Names().last(), "BASEK11");
    EXPECT_EQ(Coords("BASEA1"), "0,-0.133974596215561,2,2");
    EXPECT_EQ(Coords("BASEB1"), "1.5,0.732050807568877,2,2");
    EXPECT_EQ(result.mid(1).chopped(1), deck.FrameCoordList().join(u'|'));
    EXPECT_EQ(deck.Frames->GetFrame(0)->Tag, "BASE");
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FrameHex, CountsOfLayoutsAndShifts)
{
    struct Case {
        const char* call;
        qsizetype frames;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        // T leaves out the last-row hexagons of the six shifted (even) columns of eleven.
        { "FRAMEHEX(0, 0, 18, 20, 1, ET)", 116, "0,-0.133974596215561,2,2", "1.5,0.732050807568877,2,2" },
        // S shifts the odd columns instead: five unshifted even columns, six shifted odd ones.
        { "FRAMEHEX(0, 0, 18, 20, 1, EST)", 115, "0,0.732050807568877,2,2", "1.5,-0.133974596215561,2,2" },
        { "FRAMEHEX(0, 0, 18, 20, 1, I)", 121, "0.133974596215561,0,1.73205080756888,1.73205080756888",
            "1.63397459621556,0.866025403784439,1.73205080756888,1.73205080756888" },
        // Half the spacing both ways; the frames keep their side.
        { "FRAMEHEX(0, 0, 18, 20, 1, N, 100, 100, 50, 50)", 484, "0,-0.566987298107781,2,2",
            "0.75,-0.133974596215561,2,2" },
        { "FRAMEHEX(0, 0, 18, 2, 1, P)", 11, "0,-0.133974596215561,2,2", "1.5,0.732050807568877,2,2" },
        // Rows: 10 hexagons of √3 across 18, 13 rows 1.5 apart; the second row shifted right.
        { "FRAMEHEX(0, 0, 18, 20, 1, A)", 130, "0,-0.133974596215561,2,2",
            "1.73205080756888,-0.133974596215561,2,2" },
        // Corner-touching rows alternate 8 and 9 hexagons across 18.
        { "FRAMEHEX(0, 0, 18, 20, 1, X)", 94, "0,-0.133974596215561,2,2", "2,-0.133974596215561,2,2" },
        { "FRAMEHEX(0, 0, 18, 20, 1, AX)", 94, "0,-0.133974596215561,2,2", "2,-0.133974596215561,2,2" },
        { "FRAMEHEX(0, 0, 18, 20, 1, , 50)", 121, "0.5,0.366025403784439,1,1", "2,1.23205080756888,1,1" },
    };
    for (const Case& c : cases) {
        Eval(c.call);
        const QStringList coords = deck.FrameCoordList();
        ASSERT_EQ(coords.size(), c.frames) << c.call;
        EXPECT_EQ(coords[0], c.first) << c.call;
        EXPECT_EQ(coords[1], c.second) << c.call;
        EXPECT_TRUE(Messages().isEmpty()) << c.call;
    }
}

TEST_F(FrameHex, SingleRowIsPaddedToTheNumberMask)
{
    Eval("FRAMEHEX(0, 0, 18, 2, 1, P)");
    EXPECT_EQ(Names().first(), "BASE01");
    EXPECT_EQ(Names().last(), "BASE11");
}

TEST_F(FrameHex, InterlacedCoordinates)
{
    Eval("FRAMEHEX(0, 0, 18, 20, 1, 2_)");
    EXPECT_EQ(Names().mid(0, 2), QStringList({ "BASE1_2", "BASE2_3" }));
    EXPECT_EQ(Names().mid(11, 2), QStringList({ "BASE1_4", "BASE2_5" }));
    Eval("FRAMEHEX(0, 0, 18, 20, 1, 2_S)");
    EXPECT_EQ(Names().mid(0, 2), QStringList({ "BASE1_3", "BASE2_2" }));
    EXPECT_EQ(Names().mid(11, 2), QStringList({ "BASE1_5", "BASE2_4" }));
    // Rows count the columns in half steps: the odd rows even, the shifted even rows odd.
    Eval("FRAMEHEX(0, 0, 18, 20, 1, A2.)");
    EXPECT_EQ(Names().mid(0, 2), QStringList({ "BASE2.1", "BASE4.1" }));
    EXPECT_EQ(Names()[10], "BASE3.2");
    // Without a separator both numbers are padded to the coordinate mask.
    Eval("FRAMEHEX(0, 0, 18, 20, 1, 2)");
    EXPECT_EQ(Names().first(), "BASE0102");
}

TEST_F(FrameHex, CountOfHexagonsDownTheHeight)
{
    Eval("FRAMEHEX(0, 0, 18, 20, 10, FC_)");
    EXPECT_TRUE(Names().contains("BASE1_10"));
    EXPECT_FALSE(Names().contains("BASE1_11"));
    // M: the size across the flats, so the side is 2 / √3.
    Eval("FRAMEHEX(0, 0, 18, 20, 2, M)");
    EXPECT_EQ(deck.FrameCoordList().first(), "0,-0.154700538379252,2.3094010767585,2.3094010767585");
}

TEST_F(FrameHex, UnnamedFramesAllTakeTheBaseName)
{
    Eval("FRAMEHEX(0, 0, 4, 4, 1)", "[h]");
    EXPECT_EQ(Names(), QStringList({ "H", "H", "H", "H" }));
}

TEST_F(FrameHex, RefusedSizesDefineNothing)
{
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        { "FRAMEHEX(0, 0, 18, 20, 0)", "3: The hex size must be greater than zero" },
        { "FRAMEHEX(0, 0, 18, 20, -1, M)", "3: The hex size must be greater than zero" },
        { "FRAMEHEX(0, 0, 18, 20, 1, , 100, 100, 0)", "3: Invalid FRAMEHEX scale 0" },
        { "FRAMEHEX(0, 0, 18, 20, 1, , 100, 100, 50, -5)", "3: Invalid FRAMEHEX scale -5" },
        { "FRAMEHEX(0, 0, 1800, 2000, 0.01)", "3: FRAMEHEX would generate more than 100000 frames" },
    };
    engine.SetLineText("3");
    for (const Case& c : cases) {
        engine.SetValid(true);
        EXPECT_EQ(Eval(c.call), QString(c.call).mid(9).chopped(1).remove(u' ').remove(u',')) << c.call;
        EXPECT_EQ(deck.Frames->Count(), 0) << c.call;
        EXPECT_FALSE(engine.Valid()) << c.call;
        EXPECT_EQ(Messages(), QStringList({ c.message })) << c.call;
    }
}

} // namespace
