/*
 * Tests the text helpers: splitting a string into near-square lines, rounding to and from
 * thousandths, measuring wrapped and aligned text bounds, and drawing or outlining formatted text
 * so it matches its computed layout. The font tests measure their own expectations with
 * QFontMetrics on the same QImage device they pass to the helpers, so the results do not depend on
 * the system's DPI. The fixture starts a shared GUI application once per suite, and only the
 * TEST_F cases use it.
 */
#include "raster/u_Function_TextMeasure.h"

#include "GuiFonts.h"
#include "TestImages.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>


namespace {

// Fonts need a QGuiApplication.
class TextLayout : public ::testing::Test {
protected:
    // Runs once before the suite's first test and pairs with Stop in teardown, so every TEST_F
    // draws with one application; the plain TEST cases make no fonts and skip it.
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
};

QFont TestFont(int pixels = 20)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size rather than a point size keeps glyph widths independent of screen DPI, so
    // comparisons against metrics on a QImage are stable.
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TEST(SquareWrapText, LinesOfNearlyEqualLength)
{
    struct Case {
        QString Text;
        bool Landscape;
        QString Expected;
    };
    // Twelve letters give three lines of four when landscape (wider than tall) and four lines of
    // three otherwise; the empty string stays empty.
    const Case cases[] = {
        { "ABCDEFGHIJKL", true, "ABCD\r\nEFGH\r\nIJKL" },
        { "ABCDEFGHIJKL", false, "ABC\r\nDEF\r\nGHI\r\nJKL" },
        { "ABCDEFG", true, "ABC\r\nDEFG" }, // prime: one line short
        { "ABCDEFG", false, "AB\r\nC\r\nDE\r\nFG" }, // the upper of the two middle lines is short
        { "ABC", true, "ABC" },
        { "ABC", false, "A\r\nB\r\nC" },
        { "AB", true, "AB" },
        { "AB", false, "A\r\nB" },
        { "A", true, "A" },
        { "", true, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SquareWrapText(c.Text, c.Landscape, false), c.Expected) << c.Text.toStdString() << c.Landscape;
    // With the third argument true, lines are joined by "<br>" instead of "\r\n".
    EXPECT_EQ(SquareWrapText(QStringLiteral("ABCDEF"), true, true), QStringLiteral("ABC<br>DEF"));
}

TEST(Thousandths, RoundHalfToEven)
{
    // 1.0625 times 1000 is 1062.5, exactly halfway, so it rounds to the even 1062, not 1063.
    EXPECT_EQ(ToThousandths(1.0625), 1062);
    EXPECT_EQ(ToThousandths(-0.5), -500);
    EXPECT_EQ(ToThousandths(2.0), 2000);
    EXPECT_DOUBLE_EQ(FromThousandths(1500), 1.5);
}

TEST_F(TextLayout, MeasureTextBoundsTwoLinesLeftTop)
{
    const QFont font = TestFont();
    QImage device(10, 10, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &device);
    const EdgeRect rect { 10, 20, 410, 220 };
    EdgeRect bounds;
    MeasureTextBounds(font, &device, QStringLiteral("Wide line here\r\nab"), rect, 0, 0, 0, false, bounds);
    // The bounds are expected to be one pixel wider than the widest line's advance; the plain W
    // variant checked below gives the advance alone.
    const int wide = metrics.horizontalAdvance(QStringLiteral("Wide line here")) + 1;
    EXPECT_GE(bounds.Right - bounds.Left, wide);
    EXPECT_LE(bounds.Right - bounds.Left, wide + 4); // overhang of W and e at most a few pixels
    EXPECT_EQ(bounds.Left, 10);
    EXPECT_EQ(bounds.Top, 20);
    // Two lines split at "\r\n" stack two full line heights below the top.
    EXPECT_EQ(bounds.Bottom, 20 + 2 * metrics.height());

    EdgeRect plain;
    MeasureTextBoundsW(font, &device, QStringLiteral("Wide line here\r\nab"), rect, 0, 0, 0, false, plain);
    EXPECT_EQ(plain.Right - plain.Left, wide - 1);
}

TEST_F(TextLayout, MeasureTextBoundsAlignmentCodes)
{
    const QFont font = TestFont();
    QImage device(10, 10, QImage::Format_RGB32);
    const EdgeRect rect { 0, 0, 400, 100 };
    const QString text = QStringLiteral("Werewolf");
    EdgeRect left, centre, right, other { -7, -8, -9, -10 };
    MeasureTextBounds(font, &device, text, rect, 0, 0, 0, false, left);
    MeasureTextBounds(font, &device, text, rect, 1, 1, 0, false, centre);
    MeasureTextBounds(font, &device, text, rect, 2, 2, 0, false, right);
    // Code 5 is none of 0, 1 or 2, so the result is left untouched and keeps its sentinel values.
    MeasureTextBounds(font, &device, text, rect, 5, 5, 0, false, other);
    const int w = left.Right - left.Left;
    const int h = left.Bottom - left.Top;
    // Integer division puts the odd pixel on the right: for w = 101, Left = 149 and Right = 251.
    EXPECT_EQ(centre.Left, (400 - w) / 2);
    EXPECT_EQ(centre.Right, 400 - (400 - w) / 2);
    EXPECT_EQ(centre.Top, (100 - h) / 2);
    EXPECT_EQ(right.Right, 400);
    EXPECT_EQ(right.Left, 400 - w);
    EXPECT_EQ(right.Bottom, 100);
    EXPECT_EQ(other, (EdgeRect { -7, -8, -9, -10 }));
}

TEST_F(TextLayout, MeasureTextBoundsWrappedLineCountsStepsOfTheWidthAndABlank)
{
    const QFont font = TestFont();
    QImage device(10, 10, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &device);
    const QString text = QStringLiteral("aaaa bbbb cccc dddd eeee ffff");
    const int w = metrics.horizontalAdvance(text) + 1;
    const int rw = 100;
    // A ceiling division: each wrapped line holds up to rw pixels plus the space dropped at the
    // break, so for w = 350 and a 6 pixel space, steps = (350 + 105) / 106 = 4.
    const int steps = (w + rw + metrics.horizontalAdvance(u' ') - 1) / (rw + metrics.horizontalAdvance(u' '));
    EdgeRect bounds;
    MeasureTextBounds(font, &device, text, { 0, 0, rw, 1000 }, 0, 0, TextFormat::WordBreak, false, bounds);
    // The reported width is the box's width, not the unwrapped text's.
    EXPECT_EQ(bounds.Right, rw);
    EXPECT_GE(bounds.Bottom, steps * metrics.height());
    // A box without width adds no height of its own; the laid-out text still counts.
    MeasureTextBounds(font, &device, text, { 0, 0, 0, 1000 }, 0, 0, TextFormat::WordBreak, false, bounds);
    EXPECT_EQ(bounds.Right, 0);
}

TEST_F(TextLayout, DrawFormattedTextInkLiesInTheLaidOutBoundsAndAligns)
{
    const QFont font = TestFont(30);
    // Format 0 is left and top aligned; the others try each horizontal and vertical mode.
    for (uint32_t format : { 0u, TextFormat::Center, TextFormat::Right,
             TextFormat::SingleLine | TextFormat::VCenter | TextFormat::Center,
             TextFormat::SingleLine | TextFormat::Bottom }) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        const EdgeRect rect { 20, 10, 380, 190 };
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            DrawFormattedText(painter, QStringLiteral("Werewolf"), rect, format);
        }
        const QRect ink = InkBounds(image);
        const EdgeRect laid = LayoutTextBounds(font, &image, QStringLiteral("Werewolf"), rect, format);
        ASSERT_FALSE(ink.isEmpty()) << format;
        // Glyph side bearings can push ink two pixels left of the layout and one to the right.
        EXPECT_GE(ink.left(), laid.Left - 2) << format;
        EXPECT_LE(ink.right(), laid.Right + 1) << format;
        EXPECT_GE(ink.top(), laid.Top) << format;
        EXPECT_LE(ink.bottom(), laid.Bottom) << format;
        if (format & TextFormat::Center) {
            // The box spans x 20 to 380, so centred ink sits around 200.
            EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 200, 3) << format;
        }
        if (format & TextFormat::Right) {
            EXPECT_NEAR(ink.right(), 380, 3);
        }
        if (format & TextFormat::VCenter) {
            EXPECT_NEAR((laid.Top + laid.Bottom) / 2.0, 100, 1);
        }
        if (format & TextFormat::Bottom) {
            EXPECT_EQ(laid.Bottom, 190);
        }
    }
}

TEST_F(TextLayout, DrawFormattedTextWordBreakWrapsAndClipsToTheBox)
{
    const QFont font = TestFont(20);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    const EdgeRect rect { 10, 10, 110, 60 };
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        DrawFormattedText(painter, QStringLiteral("one two three four five six seven"), rect, TextFormat::WordBreak);
    }
    const QRect ink = InkBounds(image);
    // The EdgeRect {10, 10, 110, 60} as x, y, width, height: drawn ink is clipped to the box.
    EXPECT_TRUE(QRect(10, 10, 100, 50).contains(ink));
    EXPECT_GT(ink.height(), 30); // more than one line
    const EdgeRect laid = LayoutTextBounds(font, &image, QStringLiteral("one two three four five six seven"), rect,
        TextFormat::WordBreak);
    EXPECT_LE(laid.Right, 110);
    // The layout itself is not clipped, so seven wrapped words reach below the box's bottom.
    EXPECT_GT(laid.Bottom, 60); // the whole layout runs past the box it was clipped to
}

TEST_F(TextLayout, FormattedTextPathOutlinesWhereTheTextIsDrawn)
{
    const QFont font = TestFont(30);
    QImage image(400, 100, QImage::Format_RGB32);
    const EdgeRect rect { 0, 0, 400, 100 };
    const uint32_t format = TextFormat::SingleLine | TextFormat::VCenter | TextFormat::Center;
    const QPainterPath path = FormattedTextPath(font, &image, QStringLiteral("Hex"), rect, format);
    const EdgeRect laid = LayoutTextBounds(font, &image, QStringLiteral("Hex"), rect, format);
    ASSERT_FALSE(path.isEmpty());
    const QRectF box = path.boundingRect();
    EXPECT_GE(box.left(), laid.Left - 2);
    EXPECT_LE(box.right(), laid.Right + 1);
    EXPECT_GE(box.top(), laid.Top);
    EXPECT_LE(box.bottom(), laid.Bottom);
    // An empty string yields an empty path.
    EXPECT_TRUE(FormattedTextPath(font, &image, QString(), rect, format).isEmpty());
}
