// The deck's frame helpers: references expanded into markers and register entries, placeholders,
// frame strings, and the look-ups and changes by name.
#include "deck/u_TDeck.h"

#include "deck/u_FrameRefs.h"
#include "deck/u_TListFrame.h"

#include <gtest/gtest.h>

namespace {

class DeckFrames : public ::testing::Test {
protected:
    void Add(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
        const QString& tag = QString())
    {
        deck.AddFrame(name, x, y, w, h, true, tag);
    }

    // Reads the frame names back in list order, so a test can see which frames an expansion used
    // up or a rename touched.
    QStringList Names() const
    {
        QStringList names;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            names.append(deck.Frames->GetFrame(i)->Name());
        return names;
    }

    TDeck deck;
};

// A single match expands to its four texts joined by plain commas, and it registers nothing. An
// unknown name expands to an empty string.
TEST_F(DeckFrames, OneFrameExpandsToItsTextAndLeavesTheRegisterEmpty)
{
    Add("A", "1", "2", "3", "4");
    EXPECT_EQ(deck.ExpandFrameRef("A"), "1,2,3,4");
    EXPECT_TRUE(deck.MultiMarkers.isEmpty());
    EXPECT_EQ(deck.ExpandFrameRef("NONE"), "");
}

TEST_F(DeckFrames, SeveralFramesGiveAPaddedMarkerAndAnEntryPerFurtherFrame)
{
    Add("B1", "1", "1", "1", "1");
    Add("B2", "2", "2", "1", "1");
    const QString marker = deck.ExpandFrameRef("B*");
    EXPECT_EQ(marker, "1  ,  1  ,  1  ,  1");
    ASSERT_EQ(deck.MultiMarkers.size(), 1);
    EXPECT_EQ(deck.MultiMarkers[0], marker);
    EXPECT_EQ(deck.MultiCoords[0], "2,2,1,1");
    EXPECT_EQ(deck.MultiExprs[0], "");
    EXPECT_EQ(deck.MultiNames[0], "B2");
    EXPECT_EQ(deck.MultiFirsts[0], QString("1,1,1,1") + FrameNameSeparator + "B1");
    // Each marker of a validation is unique.
    EXPECT_EQ(deck.ExpandFrameRef("B*"), "1   ,   1   ,   1   ,   1");
    // The second expansion pads with three blanks, so its marker differs from the first and the
    // register grows to two entries.
    EXPECT_EQ(deck.MultiMarkers.size(), 2);
}

TEST_F(DeckFrames, AnExpressionZeroesTheMarkerSizeAndRegistersEveryFrame)
{
    Add("B1", "1", "1", "1", "1");
    Add("B2", "2", "2", "1", "1");
    // With an expression set, width and height in the marker become a quoted 000. Every matched
    // frame, the first included, is registered with the expression in upper case.
    deck.FrameRefExpr = "b{x}";
    EXPECT_EQ(deck.ExpandFrameRef("B*"), "1  ,  1  ,  \" 000 \"  ,  \" 000 \"");
    EXPECT_EQ(deck.MultiNames, QStringList({ "B1", "B2" }));
    EXPECT_EQ(deck.MultiExprs, QStringList({ "B{X}", "B{X}" }));
}

TEST_F(DeckFrames, RegisterEntriesAreNotRepeated)
{
    Add("B1", "1", "1", "1", "1");
    Add("B2", "2", "2", "1", "1");
    Add("B2", "2", "2", "1", "1"); // the same texts again add nothing
    deck.FrameMarkerPad = 5;
    // A larger pad does not change the fact that the duplicate B2 was never added, so only B2 is
    // registered.
    deck.ExpandFrameRef("B*");
    EXPECT_EQ(deck.MultiMarkers.size(), 1);
}

TEST_F(DeckFrames, ExpansionUsesUpMarkedFramesButCountingAndListingDoNot)
{
    Add("C1", "1", "1", "1", "1");
    Add("C2", "2", "2", "1", "1");
    Add("C3", "3", "3", "1", "1");
    // The count and the list stop at the first two matches and leave the frames in place.
    // Expanding the same reference removes the two frames it used, so only C3 remains.
    EXPECT_EQ(deck.FrameRefCount("2!C*"), 2);
    EXPECT_EQ(deck.FrameRefList("2!C*"), QStringList({ "1,1,1,1", "2,2,1,1" }));
    EXPECT_EQ(deck.Frames->Count(), 3);
    deck.ExpandFrameRef("2!C*");
    EXPECT_EQ(Names(), QStringList({ "C3" }));
}

TEST_F(DeckFrames, FrameRefItemWrapsOrGivesAPlaceholderOfTheReferenceShape)
{
    Add("D1", "1", "1", "1", "1");
    Add("D2", "2", "2", "1", "1");
    Add("D3", "3", "3", "1", "1");
    // Items count from 1, so item 2 is D2. With wrapping, item 5 of three frames gives item 2.
    // Without wrapping, an index past the end, an index of 0 or an unknown name gives -10 for each
    // value. That is two values for a pcc anchor, six for HTL and four otherwise.
    EXPECT_EQ(deck.FrameRefItem(2, "D*", false), "2,2,1,1");
    EXPECT_EQ(deck.FrameRefItem(5, "D*", true), "2,2,1,1");
    EXPECT_EQ(deck.FrameRefItem(5, "D*", false), "-10,-10,-10,-10");
    EXPECT_EQ(deck.FrameRefItem(0, "D*", true), "-10,-10,-10,-10");
    EXPECT_EQ(deck.FrameRefItem(9, "D*, pcc", false), "-10,-10");
    EXPECT_EQ(deck.FrameRefItem(9, "D*, HTL", false), "-10,-10,-10,-10,-10,-10");
    EXPECT_EQ(deck.FrameRefItem(1, "NONE", true), "-10,-10,-10,-10");
}

TEST(FrameRefShapes, PointAndTriangleAnchors)
{
    // A point anchor needs a name before the comma: a bare PTL is rejected.
    EXPECT_TRUE(IsPointAnchorRef(u"A,PTL"));
    EXPECT_TRUE(IsPointAnchorRef(u"A,PBR"));
    EXPECT_FALSE(IsPointAnchorRef(u"A,HTL"));
    EXPECT_FALSE(IsPointAnchorRef(u"PTL"));
    EXPECT_TRUE(IsTriangleAnchorRef(u"A,TBC"));
    EXPECT_TRUE(IsTriangleAnchorRef(u"A,HBR"));
    EXPECT_FALSE(IsTriangleAnchorRef(u"A,PCC"));
    EXPECT_FALSE(IsTriangleAnchorRef(u"A,ET"));
}

TEST_F(DeckFrames, FrameStringsAreSetByTagsAndReadPerSelectedFrame)
{
    Add("A1", "1", "1", "1", "1");
    Add("A2", "2", "2", "1", "1");
    Add("A3", "3", "3", "1", "1");
    // Frame names are matched without regard to case. FrameStringsText joins the strings of every
    // selected frame with |, empty ones included, so only A2 shows text in "|text|".
    deck.SetFrameString("a2", "text");
    EXPECT_EQ(deck.FrameStringsText("<A*>"), "|text|");
    // The tags are dealt out in turn over the selected frames and start again when they run out:
    // A1 red, A2 blue, A3 red.
    deck.TagFrames("<A*>", "red|blue");
    EXPECT_EQ(deck.GetFrameString("A1"), "red");
    EXPECT_EQ(deck.GetFrameString("A2"), "blue");
    EXPECT_EQ(deck.GetFrameString("a3"), "red");
    EXPECT_EQ(deck.GetFrameString("A4"), "");
}

TEST_F(DeckFrames, AddFrameAppendsReplacesOrKeeps)
{
    // Names match without regard to case, so an identical lower-case frame adds nothing. Changed
    // coordinates make a second frame of the same name. With false, AddFrame overwrites the first
    // such frame and its tag.
    Add("A", "1", "1", "1", "1");
    Add("a", "1", "1", "1", "1"); // identical: nothing
    Add("A", "2", "1", "1", "1"); // different: a second frame of the name
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "1,1,1,1", "2,1,1,1" }));
    deck.AddFrame("A", "5", "5", "5", "5", false, "g"); // replaces the first one only
    EXPECT_EQ(deck.FrameCoordList(), QStringList({ "5,5,5,5", "2,1,1,1" }));
    EXPECT_EQ(deck.FrameTag("a"), "g");
    EXPECT_EQ(deck.FrameTag("B"), "");
    // The same texts under another tag are another frame.
    Add("A", "5", "5", "5", "5", "h");
    EXPECT_EQ(deck.FrameNameList(), QStringList({ "<A>", "<A>", "<A>" }));
}

TEST_F(DeckFrames, LookUpsByCoordinates)
{
    // P and Q have the same texts. The coordinate look-up ignores blanks after commas, needs all
    // four values and answers P. The text look-up answers Q, and it also ignores blanks inside a
    // bracketed expression.
    Add("P", "1", "2", "3", "4");
    Add("Q", "1", "2", "3", "4");
    Add("R", "(1+1)", "2", "3", "4");
    EXPECT_EQ(deck.FrameNameByCoords("1, 2, 3, 4"), "P");
    EXPECT_EQ(deck.FrameNameByCoords("1,2,3"), "");
    EXPECT_EQ(deck.FrameNameByCoords("1,2,3,5"), "");
    EXPECT_EQ(deck.FrameNameInText("RECTANGLE=1, 1,2,3,4, #000000"), "Q");
    EXPECT_EQ(deck.FrameNameInText("RECTANGLE=1, (1 + 1),2,3,4"), "R");
    EXPECT_EQ(deck.FrameNameInText("nothing"), "");
}

TEST_F(DeckFrames, DeleteRenameCountAndClear)
{
    // DeleteFrames removes only frames named exactly gh, in any case, so the G/H frames survive.
    // The rename then turns both G/H frames into GH but leaves G/H1 alone. A "2!" prefix caps the
    // count at two.
    Add("G/H", "1", "1", "1", "1");
    Add("GH", "9", "9", "9", "9");
    Add("G/H", "2", "2", "1", "1");
    Add("G/H1", "3", "3", "1", "1");
    deck.DeleteFrames("gh");
    deck.RenameFrames("g/h", "gh");
    EXPECT_EQ(Names(), QStringList({ "GH", "GH", "G/H1" }));
    EXPECT_EQ(deck.Frames->IndexOfName("GH"), 0);
    EXPECT_EQ(deck.CountMatchingFrames("G*"), 3);
    EXPECT_EQ(deck.CountMatchingFrames("2!G*"), 2);

    deck.SetFrameString("GH", "x");
    deck.ExpandFrameRef("G*");
    deck.FrameMarkerPad = 7;
    // Clearing empties the frames, the register and the frame strings, and it puts the marker pad
    // back to 2.
    deck.ClearFrames();
    EXPECT_EQ(deck.Frames->Count(), 0);
    EXPECT_TRUE(deck.MultiMarkers.isEmpty());
    EXPECT_TRUE(deck.MultiFirsts.isEmpty());
    EXPECT_EQ(deck.GetFrameString("GH"), "");
    EXPECT_EQ(deck.FrameMarkerPad, 2);
}

} // namespace
