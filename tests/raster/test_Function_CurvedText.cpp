/*
 * Draws text along an ellipse, a cubic Bézier and a point path onto a 200 x 200 white RGB32
 * bitmap, and judges the result by where non-white pixels land. The fixture creates one
 * QGuiApplication for the whole suite, since fonts need one, and gives each test a fresh bitmap
 * and a 20-pixel DejaVu Sans font. Ellipse and Line wrap the draw calls with fixed colours and
 * curves, and InkWhere counts ink inside a region given as a predicate. Return values are checked
 * as the spacing the drawing used, with 0 when nothing is drawn.
 */
#include "raster/u_Function_CurvedText.h"

#include "raster/u_TCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr TColor kBlack = 0x000000;

// Fonts need a QGuiApplication; the offscreen platform serves without a display.
class CurvedText : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A platform already chosen in the environment is kept; otherwise offscreen lets the suite
        // run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt requires argc and argv to stay valid while the application exists, which is why they
        // are static members.
        s_app = std::make_unique<QGuiApplication>(s_argc, s_argv);
    }
    // Destroys the application once the suite is over.
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        bitmap = QImage(200, 200, QImage::Format_RGB32);
        bitmap.fill(kWhite);
        font = QFont(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
    }

    double Ellipse(const QString& text, const EdgeRect& rect, int32_t kind = 0, int32_t offset = 0, bool fit = true,
        CurvedTextMode mode = CurvedTextMode::Centred)
    {
        TCanvas canvas(bitmap);
        return DrawTextOnEllipse(canvas, font, kBlack, text, rect, true, fit, kind, offset, 0, 0, 0, mode);
    }

    double Line(const QString& text, CurvedTextMode mode, double spacing = 0, double penWidth = 0,
        TBrushStyle brush = TBrushStyle::Clear)
    {
        TCanvas canvas(bitmap);
        canvas.Brush.Style = brush;
        canvas.Brush.Color = 0x0000FF; // red
        // All four control points lie on y = 100, so the Bézier is the straight segment from x 20
        // to x 180, 160 pixels long.
        const std::array<QPoint, 4> curve { QPoint(20, 100), QPoint(70, 100), QPoint(130, 100), QPoint(180, 100) };
        return DrawTextOnBezier(canvas, font, kBlack, text, curve, false, penWidth, 0, spacing, mode);
    }

    // Scans the whole bitmap and counts pixels that are non-white and inside the predicate.
    int InkWhere(const std::function<bool(int, int)>& inside) const
    {
        int count = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (bitmap.pixel(x, y) != kWhite && inside(x, y))
                    ++count;
        return count;
    }

    QImage bitmap;
    QFont font;

private:
    static inline int s_argc = 1;
    static inline char s_arg0[] = "tests_raster";
    static inline char* s_argv[] = { s_arg0, nullptr };
    static inline std::unique_ptr<QGuiApplication> s_app;
};

TEST_F(CurvedText, InkFollowsTheCircle)
{
    // The rectangle 20 .. 180 gives a circle centred at (100, 100) with radius 80.
    const double spacing = Ellipse(QStringLiteral("QUARVEX CARDS"), { 20, 20, 180, 180 });
    EXPECT_GT(spacing, 0);
    const auto radius = [](int x, int y) { return std::hypot(x - 100.0, y - 100.0); };
    const int all = InkWhere([](int, int) { return true; });
    // A ring 22 pixels either side of radius 80 must hold every inked pixel.
    const int nearCircle = InkWhere([&](int x, int y) { return std::abs(radius(x, y) - 80) <= 22; });
    EXPECT_GT(all, 200);
    EXPECT_EQ(nearCircle, all) << "every glyph sits on the circle";
    EXPECT_EQ(InkWhere([&](int x, int y) { return radius(x, y) < 50; }), 0);
    // Spread over the whole circle: ink in every quadrant.
    EXPECT_GT(InkWhere([](int x, int y) { return x < 100 && y < 100; }), 0);
    EXPECT_GT(InkWhere([](int x, int y) { return x >= 100 && y < 100; }), 0);
    EXPECT_GT(InkWhere([](int x, int y) { return x < 100 && y >= 100; }), 0);
    EXPECT_GT(InkWhere([](int x, int y) { return x >= 100 && y >= 100; }), 0);
}

TEST_F(CurvedText, FitSpacingFollowsTheLength)
{
    // Half a circle of radius 80 is about 251 pixels; a long text does not fit.
    EXPECT_GT(Ellipse(QStringLiteral("ABC"), { 20, 20, 180, 180 }, 2), 30);
    EXPECT_LT(Ellipse(QString(40, QLatin1Char('W')), { 20, 20, 180, 180 }, 2), 0);
    EXPECT_EQ(Ellipse(QStringLiteral("A"), { 20, 20, 180, 180 }), 0) << "a single glyph gets no spacing";
    EXPECT_EQ(Ellipse(QStringLiteral("AB"), { 20, 20, 180, 180 }, 0, 0, false), 0) << "the given spacing";
    // Without fitting, Line returns the spacing it was given, and NaN comes back as 0.
    EXPECT_EQ(Line(QStringLiteral("AB"), CurvedTextMode::Start, 3.5), 3.5);
    EXPECT_EQ(Line(QStringLiteral("AB"), CurvedTextMode::Start, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(CurvedText, NothingToDrawReturnsZero)
{
    TCanvas canvas(bitmap);
    const QPoint five[] = { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 }, { 40, 0 } };
    const QPoint one[] = { { 50, 50 } };
    // Both the five-point and the one-point path are expected to return 0; the ink check after
    // them shows that neither drew.
    EXPECT_EQ(DrawTextOnPath(canvas, font, kBlack, five, QStringLiteral("AB"), 0, false, true, 0, 0,
                  CurvedTextMode::Start),
        0);
    EXPECT_EQ(DrawTextOnPath(canvas, font, kBlack, one, QStringLiteral("AB"), 0, false, true, 0, 0,
                  CurvedTextMode::Start),
        0);
    EXPECT_EQ(Ellipse(QString(), { 20, 20, 180, 180 }), 0);
    EXPECT_EQ(InkWhere([](int, int) { return true; }), 0);
}

// The glyph cells sit two thirds of a line above a left-to-right line. The reversed form runs
// from the line's end, turned over: upright again, so the text ends at the line's end.
TEST_F(CurvedText, StartAndReversedForms)
{
    // The line lies at y = 100; rows 100 .. 102 are left out of both predicates.
    const auto above = [](int, int y) { return y < 100; };
    const auto below = [](int, int y) { return y > 102; };
    for (CurvedTextMode mode : { CurvedTextMode::Start, CurvedTextMode::Reversed }) {
        bitmap.fill(kWhite);
        Line(QStringLiteral("HHHH"), mode);
        EXPECT_GT(InkWhere(above), 100);
        EXPECT_EQ(InkWhere(below), 0);
    }
    // Only the Reversed drawing is on the bitmap here, because the fill at the loop's top cleared
    // the Start one.
    EXPECT_EQ(InkWhere([](int x, int) { return x < 100 || x > 182; }), 0) << "ends at the line's end";
    bitmap.fill(kWhite);
    Line(QStringLiteral("HHHH"), CurvedTextMode::Start);
    EXPECT_EQ(InkWhere([](int x, int) { return x < 18 || x > 100; }), 0) << "starts at the line's start";
}

// Reversed, the last glyph is placed first: "IW" ends in the wide W at the line's end.
TEST_F(CurvedText, ReversedKeepsTheReadingOrder)
{
    Line(QStringLiteral("IW"), CurvedTextMode::Reversed);
    // Reversed places W last, at the line's end, so "IW" must leave more ink beyond x 165 than
    // "WI" does.
    const int wideEnd = InkWhere([](int x, int) { return x >= 165; });
    bitmap.fill(kWhite);
    Line(QStringLiteral("WI"), CurvedTextMode::Reversed);
    EXPECT_GT(wideEnd, InkWhere([](int x, int) { return x >= 165; }));
}

TEST_F(CurvedText, OutlinedGlyphsUseThePenAndTheBrush)
{
    // A 60-pixel glyph makes both the outline and the fill span many pixels.
    font.setPixelSize(60);
    const auto red = [this](int x, int y) { return bitmap.pixel(x, y) == qRgb(255, 0, 0); };
    const auto black = [this](int x, int y) { return bitmap.pixel(x, y) == qRgb(0, 0, 0); };
    Line(QStringLiteral("O"), CurvedTextMode::Start, 0, 2, TBrushStyle::Solid);
    const int filled = InkWhere(red);
    EXPECT_GT(filled, 50);
    EXPECT_GT(InkWhere(black), 50);
    // Every inked pixel is pure red or pure black: no mixed edge pixels.
    EXPECT_EQ(filled + InkWhere(black), InkWhere([](int, int) { return true; })) << "outlines are not blended";

    bitmap.fill(kWhite);
    Line(QStringLiteral("O"), CurvedTextMode::Start, 0, 2, TBrushStyle::Clear);
    EXPECT_EQ(InkWhere(red), 0) << "a clear brush leaves the glyph hollow";
    EXPECT_GT(InkWhere(black), 50);
}

TEST_F(CurvedText, OffsetAndModeAreClamped)
{
    // Returns a copy of the bitmap, so two drawings can be compared.
    const auto draw = [this](int32_t offset, CurvedTextMode mode) {
        bitmap.fill(kWhite);
        Ellipse(QStringLiteral("ABCDEF"), { 20, 20, 180, 180 }, 0, offset, true, mode);
        return bitmap;
    };
    // Offsets above 99 draw as 99, and offsets below 0 draw as 0.
    EXPECT_EQ(draw(150, CurvedTextMode::Start), draw(99, CurvedTextMode::Start));
    EXPECT_EQ(draw(-5, CurvedTextMode::Start), draw(0, CurvedTextMode::Start));
    // Only 1 and 2 map to their own modes; any other number gives Start.
    EXPECT_EQ(CurvedTextModeOf(5), CurvedTextMode::Start);
    EXPECT_EQ(CurvedTextModeOf(1), CurvedTextMode::Centred);
    EXPECT_EQ(CurvedTextModeOf(2), CurvedTextMode::Reversed);
}

TEST_F(CurvedText, DegenerateInputDoesNotHang)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A zero-size rectangle gives radius 0, and the call must still return.
    Ellipse(QStringLiteral("ABC"), { 100, 100, 100, 100 }); // radius 0
    // The full int32 range would overflow if its edges were subtracted in int32.
    Ellipse(QStringLiteral("ABC"), { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX });
    TCanvas canvas(bitmap);
    const std::array<QPoint, 4> curve { QPoint(0, 0), QPoint(1, 1), QPoint(2, 2), QPoint(3, 3) };
    // Spacing of 1e300 over 2000 glyphs on a tiny curve comes back capped at 1e7.
    EXPECT_EQ(DrawTextOnBezier(canvas, font, kBlack, QString(2000, QLatin1Char('x')), curve, false, 0, 1e300, 1e300,
                  CurvedTextMode::Centred),
        1e7);
    DrawTextOnBezier(canvas, font, kBlack, QStringLiteral("xy"), curve, false, inf, inf, -inf, CurvedTextMode::Start);
    QImage empty;
    TCanvas none(empty);
    // A canvas over a null image draws nothing and returns 0.
    EXPECT_EQ(DrawTextOnBezier(none, font, kBlack, QStringLiteral("xy"), curve, true, 0, 0, 0, CurvedTextMode::Start),
        0);
}

} // namespace
