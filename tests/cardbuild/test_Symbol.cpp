// SYMBOL drawn through the shape handlers on a validated deck's card.
#include "ShapeFixture.h"

namespace {

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Red = 0xFF0000;

// 100 x 100 pixel cards: 1 cm at 254 DPI.
class SymbolTest : public ShapeTest {
protected:
    // With the correction on, as decks start: boxes cover their right and bottom edges.
    void PrepareCard(const QStringList& lines) { Prepare(lines, 1.0, 254); }
};

TEST_F(SymbolTest, InfantryIsAHollowBoxWithBothDiagonals)
{
    PrepareCard({ "SYMBOL=1,INF,0.1,0.1,0.8,0.8,#000000" });
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(InkBounds(), QRect(QPoint(10, 10), QPoint(90, 90)));
    EXPECT_EQ(At(50, 50), Black);
    EXPECT_EQ(At(30, 70), Black);
    EXPECT_EQ(At(30, 30), Black);
    EXPECT_EQ(At(30, 50), White);
    EXPECT_EQ(At(10, 50), Black);
    EXPECT_EQ(At(50, 10), Black);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 10, 90, 90 }));
}

TEST_F(SymbolTest, CodesAreLaidOverEachOther)
{
    PrepareCard({ "SYMBOL=1,INFMTN,0.1,0.1,0.8,0.8,#000000", "SYMBOL=1,INF,0.1,0.1,0.8,0.8,#000000" });
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(0), 1, false, 0));
    // The mountain: a solid triangle from (42, 90) up to (50, 74) and down to (58, 90).
    EXPECT_EQ(At(50, 85), Black);
    EXPECT_EQ(At(47, 86), Black);
    card.fill(Qt::white);
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(1), 1, false, 1));
    EXPECT_EQ(At(47, 86), White);
}

TEST_F(SymbolTest, UnknownCodesAndShortPiecesDrawThePlainBox)
{
    PrepareCard({ "SYMBOL=1,XYZQ,0.1,0.1,0.8,0.8,#FF0000,#000000", "SYMBOL=1,,0.1,0.1,0.8,0.8,#FF0000" });
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(0), 1, false, 0));
    // Filled with the fill colour, bordered in the symbol colour.
    EXPECT_EQ(At(10, 50), Red);
    EXPECT_EQ(At(50, 50), Black);
    EXPECT_EQ(At(30, 70), Black);
    // No key: nothing drawn, the box is still the last drawn rectangle.
    card.fill(Qt::white);
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(1), 1, false, 1));
    EXPECT_TRUE(InkBounds().isEmpty());
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 10, 90, 90 }));
}

TEST_F(SymbolTest, KeysFollowTheCardsSequenceAndTheRange)
{
    PrepareCard({ "SYMBOL=1-2,INF|MOT,0.1,0.1,0.8,0.8,#000000" });
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(0), 2, false, 0));
    // Motorized: one vertical line, no box.
    EXPECT_EQ(InkBounds(), QRect(QPoint(50, 10), QPoint(50, 89)));
    card.fill(Qt::white);
    deck.DrawnRects.clear();
    EXPECT_FALSE(engine.DoSymbol(card, deck, Params(0), 3, false, 0));
    EXPECT_TRUE(InkBounds().isEmpty());
    EXPECT_TRUE(deck.DrawnRects.empty());
}

TEST_F(SymbolTest, ShapesLandOnTheBoxUnderAnOriginOffsetAndZoom)
{
    PrepareCard({ "SYMBOL=1,CAV,0.1,0.1,0.6,0.4,#000000" });
    deck.OriginX = 0.2;
    deck.OriginY = 0.1;
    ASSERT_TRUE(engine.DoSymbol(card, deck, Params(0), 1, false, 0));
    // The box moves with the offset (30..90 by 20..60); the diagonal joins its corners.
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 30, 20, 90, 60 }));
    EXPECT_EQ(InkBounds(), QRect(QPoint(30, 20), QPoint(90, 60)));
    EXPECT_EQ(At(60, 40), Black);
    EXPECT_EQ(At(31, 59), Black);
}

} // namespace
