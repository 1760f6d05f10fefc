// FILL and BUTTON run by their handlers on a validated deck's card.
#include "ShapeFixture.h"

namespace {

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Green = 0x00FF00;

// 100 x 100 pixel cards: 1 cm at 254 DPI, with a black square outline from 20 to 79.
class FloodFillTest : public ShapeTest {
protected:
    void PrepareCard(const QStringList& lines)
    {
        Prepare(lines, 1.0, 254);
        TCanvas canvas(card);
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.Rectangle(20, 20, 80, 80);
    }

    bool Fill(int32_t line) { return engine.DoFill(card, deck, Params(line), 1, false, line); }
    bool Button(int32_t line) { return engine.DoButton(card, deck, Params(line), 1, false, line); }
};

TEST_F(FloodFillTest, FillPaintsUpToTheBorderColour)
{
    PrepareCard({ "FILL=1,0.5,0.5,#00FF00,#000000" });
    const EdgeRect before = deck.LastDrawnRect;
    ASSERT_TRUE(Fill(0));
    EXPECT_EQ(At(21, 21), Green);
    EXPECT_EQ(At(78, 78), Green);
    EXPECT_EQ(At(20, 50), Black);
    EXPECT_EQ(At(10, 10), White);
    EXPECT_EQ(deck.LastDrawnRect, before); // FILL records no drawn object
    EXPECT_TRUE(deck.Drawn);
}

TEST_F(FloodFillTest, AreaModeFillsTheConnectedPixelsOfTheFifthColour)
{
    // From outside the square: the white around it; the inside is not connected.
    PrepareCard({ "FILL=1,0.05,0.05,#00FF00,#FFFFFF,A", "FILL=1,0.05,0.05,#00FF00,#000000,A" });
    ASSERT_TRUE(Fill(0));
    EXPECT_EQ(At(5, 95), Green);
    EXPECT_EQ(At(50, 50), White);
    EXPECT_EQ(At(20, 50), Black);
    // The start pixel is not of the area's colour: nothing.
    const QImage before = card.copy();
    ASSERT_TRUE(Fill(1));
    EXPECT_EQ(card, before);
}

TEST_F(FloodFillTest, GradientColoursOnlyTheFilledPixels)
{
    PrepareCard({ "FILL=1,0.5,0.5,#FF0000#0000FF@0,#000000" });
    ASSERT_TRUE(Fill(0));
    const QRgb left = At(22, 50), right = At(77, 50);
    // At angle 0 the first colour lies on the right.
    EXPECT_GT(qBlue(left), qRed(left));
    EXPECT_GT(qRed(right), qBlue(right));
    EXPECT_EQ(At(20, 50), Black);
    EXPECT_EQ(At(10, 50), White);
}

TEST_F(FloodFillTest, FillFromOutsideTheCardDoesNothing)
{
    PrepareCard({ "FILL=1,-1,0.5,#00FF00,#000000", "FILL=1,5,5,#00FF00,#000000" });
    const QImage before = card.copy();
    ASSERT_TRUE(Fill(0));
    ASSERT_TRUE(Fill(1));
    EXPECT_EQ(card, before);
}

TEST_F(FloodFillTest, ButtonRaisedAndPressed)
{
    struct Case {
        const char* Flags;
        QRgb Left, Right, Corner, Middle;
    };
    const Case cases[] = {
        { "O", 0xC0C0C0, 0x404040, 0xD3D3D3, 0x808080 },
        { "I", 0x404040, 0xC0C0C0, 0x2D2D2D, 0x808080 },
        { "", 0x808080, 0x808080, 0x808080, 0x808080 }, // neither I nor O
    };
    for (const Case& c : cases) {
        PrepareCard({ QStringLiteral("BUTTON=1,0,0,1,1,0.02,") + QString::fromLatin1(c.Flags) });
        card.fill(qRgb(128, 128, 128));
        ASSERT_TRUE(Button(0));
        EXPECT_EQ(At(0, 50), c.Left) << c.Flags;
        EXPECT_EQ(At(99, 50), c.Right) << c.Flags;
        EXPECT_EQ(At(0, 0), c.Corner) << c.Flags;
        EXPECT_EQ(At(50, 50), c.Middle) << c.Flags;
        EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 100, 100 }));
    }
}

TEST_F(FloodFillTest, ButtonFadesWithGAndDepthZeroDrawsNothing)
{
    PrepareCard({ "BUTTON=1,0,0,1,1,0.04,OG", "BUTTON=1,0.1,0.1,0.5,0.5,0,O" });
    card.fill(qRgb(128, 128, 128));
    ASSERT_TRUE(Button(0));
    EXPECT_EQ(At(0, 50), 0xC0C0C0u);
    EXPECT_EQ(At(2, 50), 0xA0A0A0u); // half the depth: 25 percent
    EXPECT_EQ(At(4, 50), 0x808080u);
    const QImage before = card.copy();
    ASSERT_TRUE(Button(1));
    EXPECT_EQ(card, before);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 10, 10, 60, 60 }));
}

} // namespace
