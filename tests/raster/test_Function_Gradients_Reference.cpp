// The one-axis linear fill against a plain reference that works out every pixel on its own, pixel
// for pixel and draw for draw, on seeded random axes, rectangles, colour runs, maps and masks.
#include "raster/u_Function_Gradients.h"

#include "core/u_Random.h"
#include "raster/u_TGradientData.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct FillCase {
    EdgeRect Rect;
    LinearAxes Axes;
    QString Map;
    TColor MaskColor = 0;
    bool UseMask = false;
};

// Each painted pixel's projection on the axis, band and channels, with one random number drawn
// per painted pixel in row order.
void ReferenceOneAxis(QImage& image, const FillCase& c)
{
    TGradientData data;
    data.SetColors(c.Axes.ColourTexts.front(), c.Map);
    const QPoint p0 = c.Axes.AxisPoints[0];
    const double u = double(c.Axes.AxisPoints[1].x()) - p0.x();
    const double v = double(c.Axes.AxisPoints[1].y()) - p0.y();
    if (u == 0 && v == 0)
        return;
    const double lengthSquared = u * u + v * v;
    const QRgb mask = ColorToQRgb(c.MaskColor) & 0x00FFFFFF;
    const auto byte = [](double value) { return int(std::clamp(std::nearbyint(value), 0.0, 255.0)); };
    ScriptRandom& random = ScriptRandom::Process();
    for (int32_t y = std::max(c.Rect.Top, 0); y < std::min(c.Rect.Bottom, image.height()); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = std::max(c.Rect.Left, 0); x < std::min(c.Rect.Right, image.width()); ++x) {
            if (c.UseMask && (row[x] & 0x00FFFFFF) != mask)
                continue;
            const double dot = (double(x) - p0.x()) * u + (double(y) - p0.y()) * v;
            const double j = 255.0 * dot / lengthSquared;
            const BandPosition at = BandAt(j > 0 ? std::min(j, 255.0) : 0.0, data.BandCount);
            const GradientChannels ch = data.ChannelsAt(at.Band, random.NextDouble(), at.D);
            row[x] = qRgb(byte(ch.Red), byte(ch.Green), byte(ch.Blue));
        }
    }
}

// Paints the case both ways from the same seed: the images and the generator must agree after.
void ExpectSameAsReference(const QImage& start, const FillCase& c, const std::string& what)
{
    constexpr uint32_t seed = 20240611;
    QImage fast = start;
    ScriptRandom::Process().SetSeed(seed);
    FillLinearGradient(fast, c.Rect, c.Axes, c.MaskColor, c.UseMask, c.Map, 0);
    const uint32_t fastSeed = ScriptRandom::Process().Seed();

    QImage reference = start;
    ScriptRandom::Process().SetSeed(seed);
    ReferenceOneAxis(reference, c);
    EXPECT_EQ(fastSeed, ScriptRandom::Process().Seed()) << what;
    ASSERT_EQ(fast.size(), reference.size());
    for (int32_t y = 0; y < fast.height(); ++y) {
        for (int32_t x = 0; x < fast.width(); ++x)
            ASSERT_EQ(fast.pixel(x, y), reference.pixel(x, y)) << what << " at " << x << "," << y;
    }
}

LinearAxes AxisBetween(QPoint from, QPoint to, std::span<const TColor> colours)
{
    QString run;
    for (const TColor colour : colours)
        run += ColorToHtml(colour);
    return { { from, to }, { 0 }, { run }, { QPoint() } };
}

// A picture of a few colours, one of them the mask colour, so that masked fills leave gaps.
QImage Speckled(int32_t w, int32_t h, TColor maskColor, std::mt19937& random)
{
    const QRgb palette[] = { ColorToQRgb(maskColor), ColorToQRgb(maskColor ^ 1), 0xFFFFFFFF, 0xFF000000 };
    QImage image(w, h, QImage::Format_RGB32);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < w; ++x)
            row[x] = palette[random() % 4];
    }
    return image;
}

// The run of the benchmark deck's gradients.
constexpr TColor BlueGreenRed[] = { 0x0000FF, 0x00FF00, 0xFF0000 };

// Paints the axes over a whole w x h picture, once everywhere and once on the mask colour only.
void ExpectSameWithAndWithoutMask(
    int32_t w, int32_t h, const LinearAxes& axes, std::mt19937& random, const std::string& what)
{
    for (const bool useMask : { false, true }) {
        FillCase c;
        c.Rect = { 0, 0, w, h };
        c.Axes = axes;
        c.MaskColor = 0x123456;
        c.UseMask = useMask;
        ExpectSameAsReference(
            Speckled(w, h, c.MaskColor, random), c, what + (useMask ? " masked" : " plain"));
    }
}

class RandomCases {
public:
    explicit RandomCases(uint32_t seed)
        : m_random(seed)
    {
    }

    int32_t Between(int32_t low, int32_t high) { return std::uniform_int_distribution(low, high)(m_random); }
    double Real(double low, double high) { return std::uniform_real_distribution(low, high)(m_random); }
    template <typename T, size_t N> const T& OneOf(const T (&choices)[N])
    {
        return choices[size_t(Between(0, int32_t(N) - 1))];
    }
    std::mt19937& Engine() { return m_random; }

    // One pixel, a few, or enough for the fill to go by runs of one colour.
    int32_t Side()
    {
        switch (Between(0, 3)) {
        case 0:
            return 1;
        case 1:
            return Between(1, 61);
        default:
            return Between(62, 240);
        }
    }

    std::vector<TColor> Colours()
    {
        std::vector<TColor> colours(size_t(Between(1, 6)));
        for (TColor& colour : colours)
            colour = TColor(m_random() & 0xFFFFFF);
        return colours;
    }

    // Mostly the axes the gradient text gives, at any angle or a right one; else two free
    // points, which may coincide, lie on one row or column, lie a whole multiple of a small step
    // apart, or reach far outside the picture.
    LinearAxes Axes(int32_t x, int32_t y, int32_t w, int32_t h, std::span<const TColor> colours)
    {
        if (Between(0, 3) > 0) {
            static constexpr double rightAngles[] = { 0, 90, 180, 270, 45, -45, 135, 225, 360 };
            const double angle = Between(0, 1) ? Real(-720, 720) : OneOf(rightAngles);
            static constexpr double compressions[] = { 1, 1, 0.5, 2, 0.3, 3.7, 40 };
            GradientSettings settings;
            settings.Compression = OneOf(compressions);
            const double angles[] = { angle };
            return BuildLinearAxes(x, y, w, h, colours, angles, settings, {});
        }
        static constexpr int32_t reaches[] = { 3, 40, 2000, 2000000000 };
        const int32_t reach = OneOf(reaches);
        const auto point = [&] { return QPoint(Between(-reach, reach), Between(-reach, reach)); };
        const QPoint from = point();
        switch (Between(0, 4)) {
        case 0:
            return AxisBetween(from, from, colours);
        case 1:
            return AxisBetween(from, QPoint(Between(-reach, reach), from.y()), colours);
        case 2:
            return AxisBetween(from, QPoint(from.x(), Between(-reach, reach)), colours);
        case 3: {
            // Small steps between neighbouring keys, so that pixels land on the first keys of runs.
            const QPoint step(Between(-7, 7), Between(-7, 7));
            return AxisBetween(from, from + step * Between(50, 2000), colours);
        }
        default:
            return AxisBetween(from, point(), colours);
        }
    }

private:
    std::mt19937 m_random;
};

TEST(LinearGradientReference, RandomAxesRectanglesRunsMapsAndMasksPaintAsTheReference)
{
    static constexpr const char16_t* maps[] = { u"", u"", u"Z", u"0", u"0Z", u"Z0", u"5", u"K3Z" };
    RandomCases cases(7);
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t w = cases.Side();
        const int32_t h = cases.Side();
        const std::vector<TColor> colours = cases.Colours();
        FillCase c;
        const int32_t x = cases.Between(-20, w);
        const int32_t y = cases.Between(-20, h);
        const int32_t rw = cases.Between(0, w + 40);
        const int32_t rh = cases.Between(0, h + 40);
        c.Rect = { x, y, x + rw, y + rh };
        c.Axes = cases.Axes(x, y, rw, rh, colours);
        c.Map = QString::fromUtf16(cases.OneOf(maps));
        c.MaskColor = TColor(cases.Engine()() & 0xFFFFFF);
        c.UseMask = cases.Between(0, 1) == 1;
        ExpectSameAsReference(Speckled(w, h, c.MaskColor, cases.Engine()), c, "case " + std::to_string(i));
        if (HasFailure())
            return;
    }
}

// Whole deck cards, where every row reads one table of colours, and thin strips under a long
// axis, where each row walks the runs instead.
TEST(LinearGradientReference, CardsAndStripsPaintAsTheReferenceWithAndWithoutAMask)
{
    struct Case {
        int32_t w, h;
        double angle, compression;
    };
    const Case cases[] = { { 744, 1039, 0, 1 }, { 744, 1039, 90, 1 }, { 744, 1039, 45, 1 },
        { 744, 1039, 30, 1 }, { 744, 2, 30, 0.1 }, { 3, 1039, 100, 0.05 }, { 1, 1039, 91, 1 } };
    std::mt19937 random(3);
    for (const Case& k : cases) {
        const double angles[] = { k.angle };
        GradientSettings settings;
        settings.Compression = k.compression;
        ExpectSameWithAndWithoutMask(k.w, k.h,
            BuildLinearAxes(0, 0, k.w, k.h, BlueGreenRed, angles, settings, {}), random,
            std::to_string(k.w) + "x" + std::to_string(k.h) + " at " + std::to_string(k.angle));
    }
}

// A long axis across a strip puts neighbouring pixels' keys far apart, so that each row walks
// the runs instead of reading a table; small whole-number steps make many pixels fall on the
// first key of a run.
TEST(LinearGradientReference, LongAxesAcrossStripsPaintAsTheReference)
{
    struct Case {
        int32_t w, h;
        QPoint from, to;
    };
    const Case cases[]
        = { { 240, 30, QPoint(0, 0), QPoint(260, 2) }, { 240, 30, QPoint(240, 0), QPoint(-20, 2) },
              { 240, 30, QPoint(0, 30), QPoint(260, 28) }, { 240, 30, QPoint(0, 0), QPoint(2600, 20) },
              { 30, 240, QPoint(0, 0), QPoint(2, 260) }, { 30, 240, QPoint(30, 240), QPoint(28, -20) } };
    std::mt19937 random(5);
    for (const Case& k : cases) {
        ExpectSameWithAndWithoutMask(k.w, k.h, AxisBetween(k.from, k.to, BlueGreenRed), random,
            std::to_string(k.to.x() - k.from.x()) + "," + std::to_string(k.to.y() - k.from.y()));
    }
}

} // namespace
