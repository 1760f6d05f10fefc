// Frame references: the exact coordinate texts of every anchor group, stacked sections, percent
// sizes, inline rectangles, names, and which references use frames up.
#include "deck/u_FrameRefs.h"

#include "deck/u_TFrame.h"
#include "deck/u_TListFrame.h"

#include "core/u_Function_Expressions.h"
#include "core/u_LabelList.h"
#include "core/u_Objects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a TFrame whose position and size are kept as texts and hands it to the store through a
// unique_ptr. The results below therefore contain these literal texts, not computed numbers.
void Add(TListFrame& store, const QString& name, const QString& x, const QString& y, const QString& w,
    const QString& h)
{
    store.AddFrame(std::make_unique<TFrame>(name, x, y, w, h));
}

// Gives each test the frames A (1,2,4,6) and B (10,20,30,40). Every resolve shares the same label
// list and counters, and the store keeps its section records between calls until ClearSnaps.
class FrameRefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A's four texts reappear verbatim in the expected strings. For example, "A, CC, 2, 2"
        // gives x = (1+(4-(2))/2), which is 1 + (4-2)/2 = 2 when evaluated.
        Add(store, "A", "1", "2", "4", "6");
        Add(store, "B", "10", "20", "30", "40");
    }

    // The defaults ask for no names and MarkedFrames::Keep, so nothing in the store is used up
    // unless a test passes Delete.
    QStringList Resolve(
        const QString& reference, bool withNames = false, MarkedFrames marked = MarkedFrames::Keep)
    {
        return ResolveFrameRef(store, reference, withNames, &labels, context, marked);
    }

    // The one coordinate text of a reference that selects one frame.
    QString One(const QString& reference)
    {
        const QStringList coords = Resolve(reference);
        // A count marker replaces the text when zero or several frames match, so a wrong selection
        // fails with its size visible.
        return coords.size() == 1 ? coords.first() : "<" + QString::number(coords.size()) + " items>";
    }

    TListFrame store;
    LabelList labels;
    // The card number in these counters drives name sequences, and EvalExpression reads them when
    // the texts are evaluated.
    TarCounters context;
};

struct Case {
    const char* reference;
    const char* coords;
};

TEST_F(FrameRefTest, CoordinateTextsOfEachAnchor)
{
    // Frame A: PosX 1, PosY 2, Width 4, Height 6. Every case starts without sections taken.
    const Case cases[] = {
        { "A", "1,2,4,6" },
        { "A, CC, 2, 2", "(1+(4-(2))/2),(2+(6-(2))/2),(2),(2)" },
        { "A, TC, 50%%, 1", "(1+(4-((((4)*50)/100)))/2),2,((((4)*50)/100)),(1)" },
        { "A, TL, 1, 1", "1,2,(1),(1)" },
        { "A, BR, 1, 2", "(1+4-(1)),(2+6-(2)),(1),(2)" },
        { "A, CC", "(1+(4-)/2),(2+(6-)/2),," },
        { "A, CC, 2", "(1+(4-)/2),(2+(6-)/2),," }, // a height is missing: no sizes at all
        { "A CC 2 2", "(1+(4-(2))/2),(2+(6-(2))/2),(2),(2)" }, // blanks separate items too
        { "a, cc, 2, 2", "(1+(4-(2))/2),(2+(6-(2))/2),(2),(2)" },
        { "A, \" cc \", 2, 2", "(1+(4-(2))/2),(2+(6-(2))/2),(2),(2)" }, // the anchor is trimmed
        { "A, HL, 1", "1,2,(1),6" },
        { "A, HC, 1", "(1+(4-(1))/2),2,(1),6" },
        { "A, HR, 1", "(1+4-(1)),2,(1),6" },
        { "A, TW, 1", "1,2,4,(1)" },
        { "A, CW, 1", "1,(2+(6-(1))/2),4,(1)" },
        { "A, BW, 1", "1,(2+6-(1)),4,(1)" },
        { "A, PTL, PBR", "1,2,(1+4-),(2+6-)" },
        { "A, PCC", "(1+(4-)/2),(2+(6-)/2)" },
        { "A, pbc, ptc", "(1+(4-)/2),(2+6-),(1+(4-)/2),2" },
        { "A, PCC, XX", "(1+(4-)/2),(2+(6-)/2)," }, // not a point: the comma stays
        { "A, HTL", "1,2,(1+4-),2,1,(2+6-)" },
        { "A, TTC", "(1+(4-)/2),2,(1+4-),(2+6-),1,(2+6-)" },
        { "A, TCR", "(1+4-),(2+(6-)/2),1,(2+6-),1,2" },
        { "A, EG", "1,(2+6-),(1+4-),2" },
        { "A, ED", "1,2,(1+4-),(2+6-)" },
        { "A, ZZ, 1, 1", "1,2,4,6" }, // unknown anchor: the whole frame
        { "A%", "1%,2%,4%,6%" },
        { "A%, PTL", "1%,2%" },
        { "A%, CC", "(1+(4-)/2)%,(2+(6-)/2)%,%,%" },
        { "<1, 2, 3, 4>, CC, 1, 1", "(1+(3-(1))/2),(2+(4-(1))/2),(1),(1)" }, // a rectangle of its own
        { "<1,2,3,4>,PBR", "(1+3-),(2+4-)" },
    };
    for (const Case& c : cases) {
        // Section records persist in the store across resolutions, so they are dropped before each
        // case to keep earlier cases from shifting later ones.
        store.ClearSnaps();
        // Streaming the reference names the failing case in the output.
        EXPECT_EQ(One(c.reference), c.coords) << c.reference;
    }
}

TEST_F(FrameRefTest, StackedSectionsAccumulatePerName)
{
    // Each step sees the sections of the steps before it.
    const Case steps[] = {
        { "A, TS, 1", "1,(2+0),4,(1)" },
        { "A, TS, 2", "1,(2+(1)),4,(2)" },
        { "A, BS, 0", "1,(2+6-(0+(6-(((1)+(2))+0)))),4,(6-(((1)+(2))+0))" },
        { "a, SL, 1", "(1+0),2,(1),6" },
        { "A, SR, 0", "(1+4-(0+(4-(0+(0+(1)))))),2,(4-(0+(0+(1)))),6" },
        { "A, TW, 1", "1,2,4,(1)" }, // at the edge, whatever was taken
        { "A, TS, 1", "1,(2+(((1)+(2))+(1))),4,(1)" },
    };
    // Nothing is cleared between steps, so the records accumulate, and "a" finds the same record
    // as "A". After "a, SL, 1" the left record is (0+(1)). "A, SR, 0" then gets the remaining
    // width 4 - (0 + 1) = 3 and x = 1 + 4 - 3 = 2.
    for (const Case& step : steps)
        EXPECT_EQ(One(step.reference), step.coords) << step.reference;

    // What the texts mean: the bottom band fills what the two top bands left.
    store.ClearSnaps();
    One("A, TS, 1");
    One("A, TS, 2");
    const QStringList bottom = One("A, BS, 0").split(u',');
    ASSERT_EQ(bottom.size(), 4);
    // y = 2 + 6 - (0 + (6 - (1 + 2 + 0))) = 5, and the height 6 - 3 = 3 evaluates below, so the
    // band runs from 5 to 8, the bottom of A.
    EXPECT_DOUBLE_EQ(EvalExpression(bottom[1], context), 5);
    EXPECT_DOUBLE_EQ(EvalExpression(bottom[3], context), 3);
}

TEST_F(FrameRefTest, FirstStackedSectionOfANameTakesTheWholeSide)
{
    // Size 0 on a name without a record takes the whole remaining height, 40, so y = 20 + 40 - 40
    // = 20 and the Bottom record becomes "40".
    EXPECT_EQ(One("B, BS, 0"), "10,(20+40-40),30,40");
    EXPECT_EQ(store.Snap("B").Bottom, "40");
    // The record exists now: the next side counts as taken before, though nothing was.
    EXPECT_EQ(One("B, SL, 0"), "(10+0),20,(30-(0+0)),40");
    // The left record adds the width just taken, (30-(0+0)), to the untouched side's starting "0".
    EXPECT_EQ(store.Snap("B").Left, "(0+(30-(0+0)))");
}

TEST_F(FrameRefTest, FramesThatShareANameShareTheirSections)
{
    Add(store, "A", "100", "200", "10", "10");
    // Both frames named A use one record, in store order. The first frame starts at offset 0, and
    // the second starts after the (1) the first one recorded, so its y is 200 + 1.
    EXPECT_EQ(Resolve("A, TS, 1"), (QStringList { "1,(2+0),4,(1)", "100,(200+(1)),10,(1)" }));
}

TEST_F(FrameRefTest, SequencesPickANamePerCard)
{
    context.CardNumber = 2;
    // Card 2 picks the second name, B, whose top-left 1-by-1 corner is 10,20.
    EXPECT_EQ(One("A|B, TL, 1, 1"), "10,20,(1),(1)");
    context.CardNumber = 3;
    // With two names, card 3 selects A again; the lower-case sequence matches too.
    EXPECT_EQ(One("a|b"), "1,2,4,6");
}

TEST_F(FrameRefTest, NamesFollowTheirCoordinates)
{
    // A separate store holds only A1 and A2, so the wildcard "A*" matches exactly those two.
    TListFrame named;
    Add(named, "A1", "1", "1", "1", "1");
    Add(named, "A2", "2", "2", "1", "1");
    const QString sep(FrameNameSeparator);
    EXPECT_EQ(sep, QString(QChar(166)));
    // With names requested, each entry is its coordinates, the separator character, then the
    // frame's name.
    EXPECT_EQ(ResolveFrameRef(named, u"A*", true, &labels, context, MarkedFrames::Keep),
        (QStringList { "1,1,1,1" + sep + "A1", "2,2,1,1" + sep + "A2" }));
    // An inline rectangle carries the name TEMP.
    EXPECT_EQ(Resolve("<1,2,3,4>, TL, 1, 1", true), (QStringList { "1,2,(1),(1)" + sep + "TEMP" }));
}

TEST_F(FrameRefTest, NothingSelectedGivesAnEmptyList)
{
    EXPECT_TRUE(Resolve("ZZ, CC, 1, 1").isEmpty());
    EXPECT_TRUE(Resolve("").isEmpty());
    EXPECT_TRUE(Resolve("<1,2,3,4>").isEmpty()); // an inline rectangle needs an anchor after it
    // A count of 0 before "!" selects no frame.
    EXPECT_TRUE(Resolve("0!A").isEmpty());
}

class MarkedFrameTest : public FrameRefTest {
protected:
    void SetUp() override
    {
        // This override does not call the base SetUp, so this store holds only these four frames,
        // all 1,2,3,4, with B between A1 and A2 to show order and removal.
        for (const char* name : { "A1", "B", "A2", "A3" })
            Add(store, name, "1", "2", "3", "4");
    }
    QStringList Names() const
    {
        QStringList names;
        // Collects the stored names in store order, so removals show where they happened.
        for (qsizetype i = 0; i < store.Count(); ++i)
            names.append(store.GetFrame(i)->Name());
        return names;
    }
};

TEST_F(MarkedFrameTest, TheLabelPassUsesMarkedFramesUp)
{
    const QString sep(FrameNameSeparator);
    // With Delete, "2!A*" returns the first two matches in store order and removes them from the
    // store.
    EXPECT_EQ(Resolve("2!A*", true, MarkedFrames::Delete),
        (QStringList { "1,2,3,4" + sep + "A1", "1,2,3,4" + sep + "A2" }));
    EXPECT_EQ(Names(), (QStringList { "B", "A3" }));
    // Only A3 is left to match afterwards.
    EXPECT_EQ(Resolve("A*", true), (QStringList { "1,2,3,4" + sep + "A3" }));
}

TEST_F(MarkedFrameTest, CountingAndListingLeaveTheStoreAlone)
{
    // MarkedFrames::Keep still selects two frames, with or without names, but removes nothing.
    EXPECT_EQ(Resolve("2!A*", true, MarkedFrames::Keep).size(), 2);
    EXPECT_EQ(Resolve("2!A*", false, MarkedFrames::Keep).size(), 2);
    EXPECT_EQ(Names(), (QStringList { "A1", "B", "A2", "A3" }));
    // Without "!" nothing is used up, whoever asks.
    EXPECT_EQ(Resolve("A*", false, MarkedFrames::Delete).size(), 3);
    EXPECT_EQ(store.Count(), 4);
    // A "!" inside an inline rectangle removes no stored frame, even with Delete.
    EXPECT_EQ(Resolve("<1!,2,3,4>, TL", false, MarkedFrames::Delete).size(), 1);
    EXPECT_EQ(store.Count(), 4);
}

TEST(FrameSnaps, TakeSnapOffsetsAndRemainingSizes)
{
    TListFrame store;
    struct Step {
        SnapSide side;
        const char* size;
        const char* offset;
    };
    // Each TakeSnap returns the offset of the new section and adds its size to the named side. A
    // side of an existing record that was never taken starts at "0".
    const Step steps[] = {
        { SnapSide::Top, "(1)", "0" }, // a new record: the side becomes the size
        { SnapSide::Top, "(2)", "(1)" }, // top and left: the text before the section
        { SnapSide::Right, "(3)", "(0+(3))" }, // right and bottom: the text after it
        { SnapSide::Bottom, "(4)", "(0+(4))" },
        { SnapSide::Left, "(5)", "0" },
    };
    for (const Step& step : steps)
        EXPECT_EQ(TakeSnap(store, "box", step.size, step.side), step.offset) << step.size;
    // The name is found without regard to case: "box" was recorded and "BOX" reads it.
    EXPECT_EQ(store.Snap("BOX").Top, "((1)+(2))");
    EXPECT_EQ(store.Snap("BOX").Left, "(0+(5))");
    // A new record taken at the bottom returns the size itself, because the text after the section
    // is just that size.
    EXPECT_EQ(TakeSnap(store, "other", "(7)", SnapSide::Bottom), "(7)");

    // Remaining size is the given size minus both sides of the axis: 10 - (3 + 5) = 2 horizontally
    // and, below, 10 - (3 + 4) = 3 vertically.
    EXPECT_EQ(RemainingSize(store, "Box", "10", SnapAxis::Horizontal), "(10-((0+(3))+(0+(5))))");
    EXPECT_EQ(RemainingSize(store, "BOX", "10", SnapAxis::Vertical), "(10-(((1)+(2))+(0+(4))))");
    const qsizetype records = store.SnapCount();
    // An unknown name returns the size unchanged.
    EXPECT_EQ(RemainingSize(store, "new", "10", SnapAxis::Vertical), "10");
    EXPECT_EQ(store.SnapCount(), records); // asking leaves no record behind
}

TEST(FrameSizes, PercentOfTheFrameSize)
{
    struct SizeCase {
        const char* size;
        const char* frameSize;
        const char* scaled;
    };
    const SizeCase cases[] = {
        { "(50%%)", "4", "((((4)*50)/100))" },
        { "(10%%+20%%)", "4", "(((((4)*10)/100+((4)*20)/100)))" },
        { "(1+%%)", "W", "((1+((W)*)/100))" },
        { "(50%)", "4", "(50%)" }, // one "%" is not a share of the frame
        { "(2)", "4", "(2)" },
    };
    // Each "%%" share becomes ((frame size)*n)/100 by text substitution, so the frame size may
    // also be a name such as W.
    for (const SizeCase& c : cases)
        EXPECT_EQ(ScalePercentOfSize(c.size, c.frameSize), c.scaled) << c.size;

    TarCounters context;
    // 10% of 4 plus 20% of 4 = 0.4 + 0.8 = 1.2.
    EXPECT_DOUBLE_EQ(EvalExpression(ScalePercentOfSize("(10%%+20%%)", "4"), context), 1.2);
}

TEST(FramePoints, NinePointsByNumberAndName)
{
    const TFrame frame("f", "1", "2", "4", "6");
    // Points are numbered 1 to 9 from top-left to bottom-right, as 1 and 9 show. Empty sizes leave
    // empty slots in the texts.
    EXPECT_EQ(FramePointText(1, frame, "", "", false), "1,2");
    // Point 5 with sizes (1),(2) evaluates to 1 + 3/2 = 2.5 and 2 + 4/2 = 4.
    EXPECT_EQ(FramePointText(5, frame, "(1)", "(2)", false), "(1+(4-(1))/2),(2+(6-(2))/2)");
    EXPECT_EQ(FramePointText(9, frame, "", "", true), "(1+4-)%,(2+6-)%");
    // Numbers outside 1 to 9 give an empty text.
    EXPECT_EQ(FramePointText(0, frame, "", "", false), "");
    EXPECT_EQ(FramePointText(10, frame, "", "", false), "");
    EXPECT_EQ(FramePointByName(u"PCR", frame, "", "", false), "(1+4-),(2+(6-)/2)");
    // By name, only upper-case "P" names are points; ResolveFrameRef accepted "pbc" because the
    // reference matched there without regard to case.
    EXPECT_EQ(FramePointByName(u"pcr", frame, "", "", false), "");
    EXPECT_EQ(FramePointByName(u"CC", frame, "", "", false), "");
    // Percent mode appends "%" even to an empty text.
    EXPECT_EQ(WithPercent("", true), "%");
    EXPECT_EQ(WithPercent("1", false), "1");
}

} // namespace
