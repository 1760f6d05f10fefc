// FRAMETRANS and FRAMEPATTERN through the label-value evaluation: moved, grown, mirrored and
// turned copies with their names, and pattern repeats as groups of their own.
#include "frames/u_FrameFunctions.h"

#include "deck/u_TDeck.h"
#include "deck/u_TFrame.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"
#include "RecordingScriptLine.h"

#include <gtest/gtest.h>

namespace {

class FrameTransforms : public ::testing::Test {
protected:
    // This Eval takes the label first and the call second, like the FrameMazes fixture.
    QString Eval(const QString& label, const QString& value)
    {
        return EvalFrameFunction(engine, deck, label, value);
    }

    // "NAME:x,y,w,h/TAG" for each frame of the tag, in store order.
    QStringList FramesOfTag(const QString& tag) const
    {
        QStringList frames;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i) {
            const TFrame* f = deck.Frames->GetFrame(i);
            // Tags are compared case-insensitively, so "T" matches the tag the [t] label gives.
            if (f->Tag.compare(tag, Qt::CaseInsensitive) == 0)
                frames.append(f->Name() + u':' + f->CoordText());
        }
        return frames;
    }

    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameTransforms, CopiesAreMovedGrownMirroredAndTurned)
{
    struct Case {
        const char* Call;
        const char* Source;
        const char* Copy;
    };
    // Case by case: 0.5,0 moves the copy right by 0.5. S grows the size by 1 and keeps the corner.
    // C grows around the centre, so the corner moves to 1 - 0.5 = 0.5. H mirrors about x = 5: 2 ×
    // 5 - (1 + 2) = 7. R 90 maps the centre 2,1 to -1,2, as (x,y) becomes (-y,x), which gives the
    // corner -2,1.
    const Case cases[] = {
        { "FRAMETRANS(g, 0.5, 0)", "1,1,2,2", "T:1.5,1,2,2" },
        { "FRAMETRANS(g, 0, 0, 1, 1, S)", "1,1,2,2", "T:1,1,3,3" },
        { "FRAMETRANS(g, 0, 0, 1, 1, C)", "1,1,2,2", "T:0.5,0.5,3,3" },
        { "FRAMETRANS(g, 0, 0, 5, 0, H)", "1,1,2,2", "T:7,1,2,2" },
        { "FRAMETRANS(g, 0, 0, 0, 0, R, 90)", "1,0,2,2", "T:-2,1,2,2" },
        // A flag text of several letters passes the check but names no change.
        { "FRAMETRANS(g, 0, 0, 1, 1, SC)", "1,1,2,2", "T:1,1,0,0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call);
        deck.ClearFrames();
        const QStringList source = QString::fromLatin1(c.Source).split(u',');
        deck.AddFrame("G", source[0], source[1], source[2], source[3], true, "G");
        // The expected return is the call with its first 11 characters ("FRAMETRANS(") and the
        // closing bracket cut off, and its spaces and commas removed; the first case gives
        // "g0.50".
        EXPECT_EQ(Eval("[t]", c.Call), QString::fromLatin1(c.Call).mid(11).chopped(1).remove(u' ').remove(u','));
        EXPECT_EQ(FramesOfTag("T"), QStringList({ c.Copy }));
    }
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty()) << log.History().join(u'\n').toStdString();
}

TEST_F(FrameTransforms, RootNamesEachCopyAfterItsOwnSource)
{
    deck.AddFrame("ONE35", "1", "1", "1", "1", true, "ONE");
    // Its text holds the first frame's text: each copy must still take its own source's name.
    deck.AddFrame("ONE7", "11", "1", "1", "1", true, "ONE");
    Eval("[two]", "FRAMETRANS(one*, 0, 1, 0, 0, S, 0, one)");
    // With the root "one", each copy takes its source's name with that stem replaced: ONE35
    // becomes TWO35 and ONE7 becomes TWO7.
    EXPECT_EQ(FramesOfTag("TWO"), QStringList({ "TWO35:1,2,1,1", "TWO7:11,2,1,1" }));
}

TEST_F(FrameTransforms, InvalidTransformFlagsAreReportedAndTheCopiesStillMade)
{
    deck.AddFrame("G", "1", "1", "2", "2", true, "G");
    Eval("[t]", "FRAMETRANS(g, 1, 0, 1, 1, X)");
    EXPECT_EQ(log.History(), QStringList({ "Invalid FRAMETRANS flags <X>, only S/C/H/V/M/R are accepted" }));
    EXPECT_FALSE(engine.Valid());
    // The copy is still moved by 1 but gets size 0,0, since no accepted flag named a change.
    EXPECT_EQ(FramesOfTag("T"), QStringList({ "T:2,1,0,0" }));
}

class FramePattern : public FrameTransforms {
protected:
    // Sets up a 4 by 4 set of cells and a 2 by 2 base named BASE1 to BASE4 in row order.
    void SetUp() override
    {
        Eval("[set]", "FRAMEBOX(0, 0, 4, 4, 1, 1)");
        Eval("[base]", "FRAMEBOX(0, 0, 2, 2, 1, 1, N)");
    }
};

TEST_F(FramePattern, NumberedRepeatsFormGroupsAndCountIsSet)
{
    // N gives each repeat a tag of its own, P1 to P4 in row order, and stores the number of
    // repeats under the label [P_COUNT].
    Eval("[p]", "FRAMEPATTERN(set, base*, base1, N)");
    EXPECT_EQ(FramesOfTag("P1"), QStringList({ "P1:0,0,1,1" }));
    EXPECT_EQ(FramesOfTag("P2"), QStringList({ "P2:2,0,1,1" }));
    EXPECT_EQ(FramesOfTag("P3"), QStringList({ "P3:0,2,1,1" }));
    EXPECT_EQ(FramesOfTag("P4"), QStringList({ "P4:2,2,1,1" }));
    const QString* count = deck.Labels.Find(u"[P_COUNT]");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(*count, "4");
}

TEST_F(FramePattern, CoordinateNamesGiveColumnThenRow)
{
    // C_ names each repeat by column, then underscore, then row.
    Eval("[p]", "FRAMEPATTERN(set, base*, base1, C_)");
    QStringList names;
    for (const char* tag : { "P1_1", "P2_1", "P1_2", "P2_2" })
        names += FramesOfTag(tag);
    EXPECT_EQ(names, QStringList({ "P1_1:0,0,1,1", "P2_1:2,0,1,1", "P1_2:0,2,1,1", "P2_2:2,2,1,1" }));
}

} // namespace
