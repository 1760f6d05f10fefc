// The boxes that a card's box lines cover, as the card views look them up under the pointer.
#include "cardbuild/u_CardBoxes.h"

#include "deck/u_TDeck.h"

#include <gtest/gtest.h>

namespace {

class CardBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 10 x 10 cm at 100 DPI: one cm is 39.37 pixels.
        deck.CardWidth = 10;
        deck.CardHeight = 10;
        deck.Dpi = 100;
        deck.UpdatePixelSizes();
        deck.LastCard = 10;
    }

    TDeck deck;
};

TEST_F(CardBoxesTest, BoxLinesOfTheCardGiveTheirPixelsInLineOrder)
{
    deck.SetLabel("X", "2");
    const QStringList lines {
        "RECTANGLE=1-10,1,1,2,2,#000000", // 0: a box
        "' RECTANGLE=1-10,0,0,10,10", // comment
        "TEXT=2,\"a\",0,0,10,10", // not card 1
        "TEXT=1,\"a\",{2+3},[X],1,1", // content first; a label: not shown under the pointer
        "RECTANGLE=1,1,1,2", // too few parameters
        "FONT=Arial,12,,#000000", // no box
        "rectangle = 1-2 , 0|5 , 0 , 1 , -1", // a sequence and a negative height
        "CIRCLE=1,<frame>,0,1,1", // a frame: not shown under the pointer
    };
    const std::vector<CardBox> boxes = ComputeCardBoxes(deck, lines, 1);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].Line, 0);
    EXPECT_EQ(boxes[0].Directive, "RECTANGLE");
    EXPECT_EQ(boxes[0].Pixels, QRect(QPoint(39, 39), QPoint(118, 118)));
    EXPECT_TRUE(boxes[0].Hoverable);

    EXPECT_EQ(boxes[1].Line, 3);
    EXPECT_EQ(boxes[1].Directive, "TEXT");
    EXPECT_EQ(boxes[1].Pixels.left(), 197);
    EXPECT_FALSE(boxes[1].Hoverable);

    EXPECT_EQ(boxes[2].Line, 6);
    EXPECT_EQ(boxes[2].Pixels, QRect(QPoint(0, -39), QPoint(39, 0)));
    EXPECT_TRUE(boxes[2].Hoverable);
    EXPECT_FALSE(boxes[3].Hoverable);

    // The sequence's second element belongs to card 2.
    EXPECT_EQ(ComputeCardBoxes(deck, { lines[6] }, 2).at(0).Pixels.left(), 197);
}

TEST_F(CardBoxesTest, CtrlClickStepsThroughTheBoxesAfterTheCaretAndWraps)
{
    const QStringList lines { "RECTANGLE=,0,0,5,5", "RECTANGLE=,1,1,5,5", "RECTANGLE=,8,8,1,1" };
    const std::vector<CardBox> boxes = ComputeCardBoxes(deck, lines, 3);
    const QPoint inBoth(100, 100);
    EXPECT_EQ(NextBoxLineAt(boxes, inBoth, 0), 1);
    EXPECT_EQ(NextBoxLineAt(boxes, inBoth, 1), 0);
    EXPECT_EQ(NextBoxLineAt(boxes, inBoth, 2), 0);
    EXPECT_EQ(NextBoxLineAt(boxes, QPoint(390, 10), 0), -1);
}

TEST_F(CardBoxesTest, PointsAndHints)
{
    const QSize shown(200, 100);
    const CardPoint centre = CardPointAt(deck, QPoint(100, 50), shown, true);
    EXPECT_EQ(CardPointText(centre), "50.00%,50.00%");
    EXPECT_EQ(centre.Pixel, QPoint(197, 197));
    deck.Units = 1; // mm
    EXPECT_EQ(CardPointText(CardPointAt(deck, QPoint(50, 25), shown, false)), "25.00,25.00");

    const std::vector<CardBox> boxes
        = ComputeCardBoxes(deck, { "RECTANGLE=,0,0,100,100", "ELLIPSE=,0,0,1,1", "IMAGE=,x.png,{0},0,100,100" }, 1);
    EXPECT_EQ(CardPointHint(centre, boxes), "50.00%,50.00%\n1) RECTANGLE\n3) IMAGE");
}

TEST_F(CardBoxesTest, TheIndexComputesAgainOnlyWhenItsKeyChanges)
{
    CardBoxIndex index;
    int reads = 0;
    const auto lines = [&reads] {
        ++reads;
        return QStringList { "RECTANGLE=1,0,0,1,1" };
    };
    CardBoxIndex::Key key { &deck, 1, 7, 3 };
    EXPECT_EQ(index.Boxes(deck, key, lines).size(), 1u);
    EXPECT_EQ(index.Boxes(deck, key, lines).size(), 1u);
    EXPECT_EQ(reads, 1);
    key.Card = 2;
    EXPECT_TRUE(index.Boxes(deck, key, lines).empty());
    key.ScriptRevision = 8;
    index.Boxes(deck, key, lines);
    EXPECT_EQ(reads, 3);
}

} // namespace
