// The five box shapes drawn by their handlers on a validated deck's card.
#include "ShapeFixture.h"

namespace {

using BoxHandler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t);

TEST_F(ShapeTest, RectangleCoversItsEdgesWithTheCorrectionOnly)
{
    Prepare({ "RECTANGLE=1,0,0,1,1,#000000" });
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(InkBounds(), QRect(QPoint(0, 0), QPoint(118, 118)));
    EXPECT_EQ(At(118, 50), 0u);
    EXPECT_EQ(At(50, 50), 0u); // no fill parameter: filled with the border colour
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 118, 118 }));
    EXPECT_TRUE(deck.LineDrawn);
    EXPECT_TRUE(deck.Drawn);

    card.fill(Qt::white);
    deck.Correction = false;
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(InkBounds(), QRect(QPoint(0, 0), QPoint(117, 117)));
    EXPECT_EQ(deck.DrawnRects.size(), 2u);
}

TEST_F(ShapeTest, RangeDecidesWhetherTheShapeRuns)
{
    Prepare({ "RECTANGLE=2,0,0,1,1,#000000", "RECTANGLE=,0,0,1,1,#000000" });
    EXPECT_FALSE(engine.DoRectangle(card, deck, Params(0), 1, false, 0));
    EXPECT_TRUE(InkBounds().isEmpty());
    EXPECT_FALSE(deck.Drawn);
    // An empty range holds every card but the canvas, unless forced.
    EXPECT_FALSE(engine.DoRectangle(card, deck, Params(1), 0, false, 1));
    EXPECT_TRUE(InkBounds().isEmpty());
    EXPECT_TRUE(engine.DoRectangle(card, deck, Params(0), 1, true, 0));
    EXPECT_FALSE(InkBounds().isEmpty());

    // A RANGE offset of 2 makes "1-2" hold cards 3 and 4.
    deck.RangeOffset = 2;
    EXPECT_FALSE(engine.DoEllipse(card, deck, "1-2,0,0,1,1,#000000", 1, false, 0));
    EXPECT_TRUE(engine.DoEllipse(card, deck, "1-2,0,0,1,1,#000000", 3, false, 0));
}

TEST_F(ShapeTest, SequenceColoursCardsInTurn)
{
    Prepare({ "RECTANGLE=1-3,0,0,1,1,#FF0000|#00FF00|#0000FF" });
    const QRgb expected[] = { 0xFF0000, 0x00FF00, 0x0000FF };
    for (int32_t c = 1; c <= 3; ++c) {
        card.fill(Qt::white);
        ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), c, false, 0));
        EXPECT_EQ(At(60, 60), expected[c - 1]) << "card " << c;
    }
}

TEST_F(ShapeTest, PositionBracesAreExpandedBeforeTheElementIsChosen)
{
    Prepare({ "RECTANGLE=1-2,1|{2+1},0,1,1,#000000" }, 6.0, 254);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), 2, false, 0));
    EXPECT_EQ(InkBounds().left(), 300);
}

TEST_F(ShapeTest, EmptyFillLeavesTheInsideAndOnlyTheOutlineIsDrawn)
{
    Prepare({ "RECTANGLE=1,0,0,1,1,#FF0000,EMPTY", "RECTANGLE=1,0,0,1,1,#FF0000,",
        "RECTANGLE=1,0,0,1,1,#FF0000,#00FF00,0.03" });
    for (int32_t line : { 0, 1 }) {
        card.fill(Qt::white);
        ASSERT_TRUE(engine.DoRectangle(card, deck, Params(line), 1, false, line));
        EXPECT_EQ(At(0, 50), 0xFF0000u);
        EXPECT_EQ(At(50, 50), 0xFFFFFFu);
    }
    card.fill(Qt::white);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(2), 1, false, 2));
    EXPECT_EQ(At(0, 50), 0xFF0000u);
    EXPECT_EQ(At(50, 50), 0x00FF00u);
}

TEST_F(ShapeTest, LinearGradientPixelsRoundHalvesToEven)
{
    // 100 pixels per cm: the box is 0..10, its gradient area -1..11 (13 pixels), whose axis of
    // half-length round(6.5) = 6 runs from x = round(11.5) = 12 to round(-0.5) = 0.
    Prepare({ "RECTANGLE=1,0,0,0.1,0.1,#000000#FFFFFF@0" }, 1.0, 254);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), 1, false, 0));
    const std::pair<int32_t, uint32_t> expected[]
        = { { 0, 254 }, { 3, 191 }, { 6, 127 }, { 9, 64 }, { 10, 42 } };
    for (int32_t y : { 0, 5, 10 }) {
        for (const auto& [x, grey] : expected)
            EXPECT_EQ(At(x, y), grey * 0x010101u) << x << "," << y;
    }
    EXPECT_EQ(At(11, 5), 0xFFFFFFu);
}

TEST_F(ShapeTest, FillGradientStaysOffTheBorder)
{
    // The fill's first colour equals the border: its placeholder differs, so the border keeps
    // its colour; an EMPTY fill leaves a gradient border around the untouched inside.
    Prepare({ "RECTANGLE=1,0,0,0.5,0.5,#000000,#000000#FFFFFF@0,0.02",
                "RECTANGLE=1,0,0,0.5,0.5,#000000#FFFFFF@0,EMPTY,0.02" },
        1.0, 254);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(At(0, 25), 0u);
    EXPECT_EQ(At(50, 25), 0u);
    EXPECT_GT(qRed(At(10, 25)), 150);
    EXPECT_LT(qRed(At(40, 25)), 100);

    card.fill(Qt::white);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(At(25, 25), 0xFFFFFFu);
    EXPECT_NE(At(0, 25), At(50, 25));
}

TEST_F(ShapeTest, CircleIsCentredInItsBoxAndRecordsTheWholeBox)
{
    Prepare({ "CIRCLE=1,0,0,4,2,#000000" }, 6.0, 254);
    ASSERT_TRUE(engine.DoCircle(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(InkBounds(), QRect(QPoint(100, 0), QPoint(300, 200)));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 400, 200 }));
}

TEST_F(ShapeTest, RoundRectCornersFollowFactorsOrRadii)
{
    Prepare({ "ROUNDRECT=1,0,0,2,1,#000000", "ROUNDRECT=1,0,0,2,1,#000000,#000000,0.01,,,R",
                "ROUNDRECT=1,0,0,2,1,#000000,#000000,0.01,0.5,0.5,R" },
        6.0, 254);
    // Factor 5 both ways: circles of diameter 40 at the corners.
    ASSERT_TRUE(engine.DoRoundRect(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(20, 0), 0u);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(At(0, 20), 0u);
    // Radii: absent radii give W / 2.5 by H / 2.5, given ones twice the radius.
    for (int32_t line : { 1, 2 }) {
        card.fill(Qt::white);
        ASSERT_TRUE(engine.DoRoundRect(card, deck, Params(line), 1, false, line));
        EXPECT_EQ(At(5, 5), 0xFFFFFFu) << line;
        EXPECT_EQ(At(100, 50), 0u) << line;
    }
    EXPECT_EQ(At(100, 0), 0u);
}

TEST_F(ShapeTest, RhombusUnderAnInsidePenShrinksByHalfTheThickness)
{
    // A 20-pixel pen centred on the plain rhombus's right vertex at 200 covers columns up to
    // 209; the inside one's vertex is at 190, so its pen stays within the box.
    Prepare({ "RHOMBUS=1,0,0,2,2,#000000,#000000,0.2" }, 6.0, 254);
    ASSERT_TRUE(engine.DoRhombus(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(InkBounds().right(), 209);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 200, 200 }));
    card.fill(Qt::white);
    deck.EdgeType = 6;
    ASSERT_TRUE(engine.DoRhombus(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 10, 190, 190 }));
    EXPECT_EQ(InkBounds().right(), 199);
    EXPECT_EQ(At(100, 100), 0u);
}

TEST_F(ShapeTest, EdgeNullDrawsTheFillWithoutOutline)
{
    Prepare({ "EDGE=1,NULL", "RECTANGLE=1,0,0,1,1,#FF0000,#00FF00,5" }, 6.0, 254);
    ASSERT_TRUE(engine.DoEdge(deck, Params(0), 1, false, 0));
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(At(0, 50), 0x00FF00u);
    EXPECT_EQ(At(50, 50), 0x00FF00u);
    EXPECT_TRUE(QRect(0, 0, 101, 101).contains(InkBounds()));
}

TEST_F(ShapeTest, BadValuesDrawWhatTheyCanAndNeverFail)
{
    Prepare({}, 1.0, 254);
    const BoxHandler handlers[] = { &TEngine::DoRectangle, &TEngine::DoRoundRect, &TEngine::DoRhombus,
        &TEngine::DoEllipse, &TEngine::DoCircle };
    const QString params[] = { "1", "1,x,y,w,h,#GGHHII,nonsense,zz",
        "1,1e300,-1e300,1e300,1e300,#000000,#000000,1e300", "1,{1/0},{,},-5,-5,##,#1#2@x,-3",
        "1,0,0,0,0,#000000#FFFFFF@0,#000000#FFFFFF@0,0", "1,0,0,1,1,#000000,,1,0,0,R",
        "1,0,0,1,0,#000000,,1,0,,F", "1,-1e9,-1e9,2e9,2e9,#000000#FFFFFF@0,,1e9" };
    for (const BoxHandler handler : handlers) {
        for (const QString& p : params)
            EXPECT_TRUE((engine.*handler)(card, deck, p, 1, false, 0)) << p.toStdString();
    }
}

} // namespace
