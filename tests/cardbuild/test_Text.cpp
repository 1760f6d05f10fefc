/*
 * Tests the TEXT, TEXTLIMIT and TEXTFONT handlers. Each test sets font state on the deck
 * (transparency, back colour, fitting, font), draws through DoText and then checks two things:
 * where the ink lands, compared against the box and deck.TextRect, and what the handler leaves in
 * the deck's counters. The suite starts and stops one shared GUI application around all of its
 * tests.
 */
#include "cardbuild/ShapeFixture.h"

#include "GuiFonts.h"

#include "core/u_Function_Fonts.h"
#include "raster/u_Function_RectGeometry.h"
#include "raster/u_Function_TextMeasure.h"

#include <QFont>

namespace {

// A 6 cm card at 100 DPI (236 pixels) with the text font set as FONT would set it.
class TextTest : public ShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void SetUp() override
    {
        // The font is set after Prepare, so every test starts from a 20-point Liberation Sans
        // whatever Prepare leaves behind.
        Prepare({ "CARDS=3" }, 6.0, 100, 3);
        deck.DrawFont() = BitmapFont { QStringLiteral("Liberation Sans"), 20, 0 };
    }

    bool Text(const QString& params) { return engine.DoText(card, deck, params, 1, false, 0); }

    // Uses integer halves: for the box (39, 39, 158, 79) it gives (39 + 79, 39 + 39) = (118, 78),
    // which is where the expected centre x of 118 comes from.
    static QPoint Centre(const QRect& r) { return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2); }
    // Subtracts one from Right and Bottom because QRect's two-point constructor includes its end
    // pixels, so an EdgeRect with a Right of 196 becomes a QRect whose right() is 195.
    static QRect ToQRect(const EdgeRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }
};

} // namespace

TEST_F(TextTest, AlignmentPlacesTheInkInsideTheBox)
{
    struct Case {
        const char* Params;
        int ExpectedCentreX; // -1: not checked
        int InkLeftNear; // -1: not checked
        int InkRightNear;
    };
    // The box: 1 cm to 5 cm across (39 .. 197 pixels), 1 cm to 3 cm down.
    const Case cases[] = {
        { "1,Werewolf,1,1,4,2", 118, -1, -1 },
        { "1,Werewolf,1,1,4,2,LEFT,TOP", -1, 39, -1 },
        { "1,Werewolf,1,1,4,2,RIGHT,BOTTOM", -1, -1, 196 },
        { "1,\"one two three four five six\",1,1,4,2,CENTER,WWCENTER", 118, -1, -1 },
    };
    // Covers x 39..196 and y 39..117; the checks below allow one pixel of slack around it, and two
    // across and one down around TextRect.
    const QRect box(39, 39, 158, 79);
    for (const Case& c : cases) {
        card.fill(Qt::white);
        // Reset on every pass so no background is painted, which would make InkBounds cover the
        // whole box.
        deck.FontTransparent = true;
        ASSERT_TRUE(Text(QString::fromLatin1(c.Params)));
        const QRect ink = InkBounds();
        ASSERT_FALSE(ink.isEmpty()) << c.Params;
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink)) << c.Params;
        EXPECT_TRUE(ToQRect(deck.TextRect).adjusted(-2, -1, 2, 1).contains(ink)) << c.Params;
        // A value of -1 skips the check; positions may be off by up to 3 pixels.
        if (c.ExpectedCentreX >= 0) {
            EXPECT_NEAR(Centre(ink).x(), c.ExpectedCentreX, 3) << c.Params;
        }
        if (c.InkLeftNear >= 0) {
            EXPECT_NEAR(ink.left(), c.InkLeftNear, 3) << c.Params;
        }
        if (c.InkRightNear >= 0) {
            EXPECT_NEAR(ink.right(), c.InkRightNear, 3) << c.Params;
        }
    }
}

// Without transparency the red background fills the box: (40, 40) lies inside it and (30, 30)
// stays white.
TEST_F(TextTest, BackgroundFillsTheBoxUnlessTransparent)
{
    deck.FontBackColor = QStringLiteral("#FF0000");
    ASSERT_TRUE(Text(QStringLiteral("1,A,1,1,4,2")));
    EXPECT_EQ(At(40, 40), 0xFF0000u);
    EXPECT_EQ(At(30, 30), 0xFFFFFFu);
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 39, 39, 196, 118 })); // 4 cm at 100 DPI: 157 pixels
}

TEST_F(TextTest, AnAlphaGradientFadesTheBoxAcrossItsWidth)
{
    // A red box on white: green and blue follow the transparency from one side to the other.
    deck.FontBackColor = QStringLiteral("#FF0000");
    ASSERT_TRUE(Text(QStringLiteral("1,A,1,1,4,2,CENTER,CENTER,0,@0")));
    // Over white, the red box's green channel is 0 where it is opaque and 255 where it is fully
    // transparent, so the ends must differ by more than 200 and the middle must sit near their
    // average.
    const int left = qGreen(At(42, 45));
    const int middle = qGreen(At(118, 45));
    const int right = qGreen(At(193, 45));
    EXPECT_GT(std::abs(left - right), 200) << left << " " << right;
    EXPECT_NEAR(middle, (left + right) / 2, 30);
    EXPECT_EQ(At(30, 30), 0xFFFFFFu);
}

TEST_F(TextTest, RotatedTextTurnsItsBounds)
{
    deck.FontTransparent = true;
    // The box is given as it stands on the card: an upright box for upright text.
    ASSERT_TRUE(Text(QStringLiteral("1,WWWWWW,1,1,1,4,CENTER,CENTER,90")));
    const QRect ink = InkBounds();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width()); // a wide word stands upright
    // The box is 1 cm wide and 4 cm tall, so its centre is (58, 117); the turned ink must be
    // centred within 4 pixels of it.
    const QRect box(39, 39, 39, 157);
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink));
    EXPECT_NEAR(Centre(ink).x(), Centre(box).x(), 4);
    EXPECT_NEAR(Centre(ink).y(), Centre(box).y(), 4);
    const QRect bounds = ToQRect(deck.TextRect);
    EXPECT_GT(bounds.height(), bounds.width());
}

TEST_F(TextTest, FittingShrinksTheSizeUntilTheTextFits)
{
    // At 200 the word cannot fit the 1 cm tall box, so the size found (TF) ends above zero and
    // below the starting size (TO), scaled to the screen.
    deck.DrawFont().Size = 200;
    deck.FontFit = true;
    deck.FontTransparent = true;
    ASSERT_TRUE(Text(QStringLiteral("1,Werewolf,1,1,4,1")));
    const QRect ink = InkBounds();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(39, 39, 158, 40).adjusted(-1, -1, 1, 1).contains(ink));
    EXPECT_GT(deck.Counters.TF, 0);
    EXPECT_LT(deck.Counters.TF, deck.Counters.TO);
    EXPECT_DOUBLE_EQ(deck.Counters.TO, deck.ScaleToScreen(200));
    // A text that fits at the starting size keeps it.
    card.fill(Qt::white);
    deck.DrawFont().Size = 8;
    ASSERT_TRUE(Text(QStringLiteral("1,A,1,1,4,1")));
    EXPECT_DOUBLE_EQ(deck.Counters.TF, deck.Counters.TO);
}

TEST_F(TextTest, TextLimitHandsTheBoundsToExpressions)
{
    deck.FontTransparent = true;
    ASSERT_TRUE(Text(QStringLiteral("1,Werewolf,1,1,4,2")));
    // Copies the last TextRect's edges into the TL, TR, TB counters as thousandths of deck units
    // and turns on AutoTextLimit.
    ASSERT_TRUE(engine.DoTextLimit(deck, QStringLiteral("1,ON"), 1, false));
    EXPECT_EQ(deck.Counters.TL, int32_t(ToThousandths(deck.PixelsToUnitsX(deck.TextRect.Left))));
    EXPECT_EQ(deck.Counters.TB, int32_t(ToThousandths(deck.PixelsToUnitsY(deck.TextRect.Bottom))));
    EXPECT_GT(deck.Counters.TR, deck.Counters.TL);
    EXPECT_TRUE(deck.AutoTextLimit);
    EXPECT_FALSE(engine.DoTextLimit(deck, QStringLiteral("2"), 1, false)); // not this card
    // With AutoTextLimit on, drawing a new text at 0,0 updates TL by itself.
    ASSERT_TRUE(Text(QStringLiteral("1,W,0,0,1,1,LEFT,TOP")));
    EXPECT_EQ(deck.Counters.TL, 0); // the automatic limit follows the last text
}

TEST_F(TextTest, BadInputNeverCrashes)
{
    const char* lines[] = {
        "1,,1,1,4,2", // empty text
        "1,A,1,1,0,0", // box without size
        "1,A,1,1,-4,-2", // mirrored
        "1,A,1,1,4,2,CENTER,CENTER,33,50", // turned and faded
        "1,A,1,1,4,2,CENTER,CHARWRAP,,,,,,5,400", // factors
        "1,&#x263A;,1,1,4,2",
    };
    for (const char* line : lines) {
        card.fill(Qt::white);
        EXPECT_TRUE(Text(QString::fromLatin1(line))) << line;
    }
    // An unknown font at a huge size must still return true and keep the text rectangle's left
    // edge no greater than its right.
    deck.DrawFont() = BitmapFont { QStringLiteral("No Such Font Anywhere"), 100000, 0 };
    EXPECT_TRUE(Text(QStringLiteral("1,Huge,1,1,4,2,CENTER,CENTER,45")));
    EXPECT_EQ(deck.TextRect.Left <= deck.TextRect.Right, true);
    EXPECT_TRUE(Text(QStringLiteral("1,,1,1,4,2")));
    // Empty text collapses TextRect to the box's top-left corner.
    EXPECT_EQ(deck.TextRect, (EdgeRect { 39, 39, 39, 39 }));
}

TEST_F(TextTest, TextFontStoresTheFontForLaterLines)
{
    // BT gives a bold style and turns transparency on; the two colours become the text and back
    // colours.
    ASSERT_TRUE(engine.DoTextFont(card, deck, QStringLiteral("1,A,1,1,4,2,CENTER,CENTER,,,Arial,12,BT,#00FF00,#0000FF"), 1, false, 3));
    EXPECT_EQ(deck.DrawFont().Name, QStringLiteral("Arial"));
    EXPECT_EQ(deck.DrawFont().Style, FontStyleBold);
    EXPECT_TRUE(deck.FontTransparent);
    EXPECT_EQ(deck.FontColor, QStringLiteral("#00FF00"));
    EXPECT_EQ(deck.FontBackColor, QStringLiteral("#0000FF"));
    // The stored name stays "Arial" while the resolved QFont family is expected to be "Liberation
    // Sans".
    EXPECT_EQ(DrawingFont(deck.DrawFont()).family(), QStringLiteral("Liberation Sans"));
}
