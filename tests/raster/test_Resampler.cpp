// The IMAGEFILTER kernels: their contributor tables and a step edge through each of them.
#include "raster/u_Resampler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

constexpr ImageFilterKind kKinds[]
    = { ImageFilterKind::Nearest, ImageFilterKind::Draft, ImageFilterKind::Linear, ImageFilterKind::Cosine,
          ImageFilterKind::Spline, ImageFilterKind::Lanczos, ImageFilterKind::Mitchell };

// (source, destination) sizes: enlarging, shrinking, by whole and broken factors, and 1.
constexpr std::pair<int, int> kSizes[]
    = { { 8, 20 }, { 20, 8 }, { 2, 4 }, { 9, 3 }, { 7, 7 }, { 1, 5 }, { 5, 1 } };

TEST(Resampler, EveryPixelsWeightsSumToOneAndMirrorTheirPartners)
{
    for (const ImageFilterKind kind : kKinds)
        for (const auto& [source, dest] : kSizes) {
            const ContributorTable t = BuildContributors(kind, source, dest);
            ASSERT_EQ(t.First.size(), size_t(dest));
            for (int i = 0; i < dest; ++i) {
                const auto begin = t.Weights.begin() + t.Offset[size_t(i)];
                EXPECT_EQ(std::accumulate(begin, begin + t.Count[size_t(i)], 0), ContributorWeightOne)
                    << int(kind) << " " << source << "->" << dest << " pixel " << i;
                EXPECT_GE(t.First[size_t(i)], 0);
                EXPECT_LE(t.First[size_t(i)] + t.Count[size_t(i)], source);
                // Pixel i from the left takes what pixel i from the right takes, mirrored; the
                // nearest pixel cannot be mirrored where a centre falls between two.
                if (kind == ImageFilterKind::Nearest)
                    continue;
                const size_t m = size_t(dest - 1 - i);
                ASSERT_EQ(t.Count[size_t(i)], t.Count[m]) << int(kind) << " pixel " << i;
                EXPECT_EQ(t.First[size_t(i)], source - t.First[m] - t.Count[m])
                    << int(kind) << " pixel " << i;
                for (int k = 0; k < t.Count[size_t(i)]; ++k)
                    EXPECT_NEAR(begin[k], t.Weights[size_t(t.Offset[m] + t.Count[m] - 1 - k)], 2)
                        << int(kind) << " " << source << "->" << dest << " pixel " << i;
            }
        }
}

TEST(Resampler, EmptySizesGiveNothing)
{
    EXPECT_TRUE(BuildContributors(ImageFilterKind::Linear, 0, 5).First.empty());
    EXPECT_TRUE(BuildContributors(ImageFilterKind::Linear, 5, 0).First.empty());
    EXPECT_TRUE(ResamplePremultiplied(
        QImage(4, 4, QImage::Format_ARGB32_Premultiplied), QSize(0, 4), QSize(3, 3), ImageFilterKind::Linear)
                    .isNull());
}

// A row of black then white resampled across: the edge stays symmetric about the middle, far
// pixels keep their values, and kernels without negative lobes never overshoot backwards.
TEST(Resampler, AStepEdgeStaysSymmetricThroughEveryKernel)
{
    QImage step(8, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            step.setPixel(x, y, x < 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    for (const ImageFilterKind kind : kKinds)
        for (const int width : { 20, 6, 32 }) {
            const QImage out = ResamplePremultiplied(step, step.size(), QSize(width, 2), kind);
            ASSERT_EQ(out.size(), QSize(width, 2));
            const auto* row = reinterpret_cast<const QRgb*>(out.constScanLine(1));
            EXPECT_EQ(qRed(row[0]), 0) << int(kind) << " " << width;
            EXPECT_EQ(qRed(row[width - 1]), 255) << int(kind) << " " << width;
            const bool ringing = kind == ImageFilterKind::Lanczos || kind == ImageFilterKind::Mitchell;
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(qAlpha(row[x]), 255) << int(kind) << " " << width << " at " << x;
                EXPECT_NEAR(qRed(row[x]) + qRed(row[width - 1 - x]), 255, 2)
                    << int(kind) << " " << width << " at " << x;
                if (!ringing && x > 0) {
                    EXPECT_GE(qRed(row[x]), qRed(row[x - 1])) << int(kind) << " " << width << " at " << x;
                }
            }
        }
}

// A part of the destination resampled alone has the very pixels the whole picture has there,
// its edge pixels included, whatever the kernel and scale.
TEST(Resampler, AWindowHoldsTheWholePicturesPixels)
{
    QImage picture(9, 7, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qPremultiply(qRgba(x * 28, y * 36, (x * y * 7) % 256, 120 + x * 15));
    }
    const QSize sizes[] = { { 23, 17 }, { 4, 3 }, { 9, 7 }, { 9, 20 } };
    for (const ImageFilterKind kind : kKinds)
        for (const QSize size : sizes) {
            const QImage whole = ResamplePremultiplied(picture, picture.size(), size, kind);
            const QRect windows[] = { { 0, 0, size.width(), size.height() }, { 1, 2, 2, 1 },
                { size.width() - 2, 0, 2, size.height() }, { 0, size.height() - 1, size.width(), 1 },
                { size.width() / 2, size.height() / 3, size.width() / 2, size.height() / 2 } };
            for (const QRect& window : windows) {
                const QImage part = ResamplePremultiplied(picture, picture.size(), size, kind, window);
                EXPECT_EQ(part, whole.copy(window)) << int(kind) << " " << size.width() << "x" << size.height()
                                                    << " window " << window.x() << "," << window.y() << " "
                                                    << window.width() << "x" << window.height();
            }
        }
}

TEST(Resampler, FiltersPastTheLastCountAsLinear)
{
    EXPECT_EQ(ImageFilterOf(6), ImageFilterKind::Mitchell);
    EXPECT_EQ(ImageFilterOf(7), ImageFilterKind::Linear);
    EXPECT_EQ(ImageFilterOf(255), ImageFilterKind::Linear);
}

} // namespace
