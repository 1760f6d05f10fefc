// Guillotine packing and mirroring of image layouts.
#include "input/u_ImageFolders.h"

#include <gtest/gtest.h>

#include <QRect>

#include <random>

namespace {

// Width and height of one test image in pixels, in the same order as the page width and height
// that PackImages takes.
struct Size {
    int32_t Width;
    int32_t Height;
};

// Images placed in the order given (keys in that order), named by their position.
KeyedImages InOrder(std::initializer_list<Size> sizes)
{
    // Keys are the list position padded to four digits, so the map's ascending order is the list
    // order (for example "0002" before "0010") and PackImages meets the images as listed.
    KeyedImages images;
    int32_t n = 0;
    for (const Size& size : sizes) {
        const QString name = QString::number(n++);
        // After the name, TImageData takes top, left, height, width and page, so the height goes
        // in before the width.
        images.emplace(name.rightJustified(4, u'0'), TImageData(name, 0, 0, size.Height, size.Width, 0));
    }
    return images;
}

// Where PackImages put one image; the defaulted == lets a whole layout be compared in one
// EXPECT_EQ.
struct Spot {
    int32_t Page;
    int32_t Left;
    int32_t Top;
    friend bool operator==(const Spot&, const Spot&) = default;
};

// Keeps only the page and corner of each placed image, in PackImages' output order, so sizes and
// names play no part in the comparison.
std::vector<Spot> Spots(const std::vector<TImageData>& placed)
{
    std::vector<Spot> spots;
    for (const TImageData& image : placed)
        spots.push_back({ image.Page, image.Left, image.Top });
    return spots;
}

// Both 300-high images tie on height and are then ordered by file name alone, with no folder, so
// "other/a.png" comes before "dir/b.png".
TEST(ImageSortKey, TallestFirstThenByName)
{
    KeyedImages images;
    for (const auto& [name, height] : { std::pair("dir/b.png", 300), { "other/a.png", 300 }, { "c.png", 200 } })
        images.emplace(ImageSortKey(QString::fromLatin1(name), height), TImageData(name, 0, 0, height, 10, 0));
    QStringList order;
    for (const auto& [key, image] : images)
        order.append(image.FileName);
    EXPECT_EQ(order, QStringList({ "other/a.png", "dir/b.png", "c.png" }));
    // A taller image gets a smaller eight-digit prefix, so the map's ascending order puts the
    // tallest first; the folder part of the path is left out of the key.
    EXPECT_EQ(ImageSortKey(u"x/y.png", 300), "99999700y.png");
    EXPECT_EQ(ImageSortKey(u"y.png", 0).left(8), "99999999");
}

TEST(PackImages, PlacesEachImageInTheFirstFreeRectangle)
{
    struct Case {
        const char* what;
        bool split;
        std::initializer_list<Size> sizes;
        std::vector<Spot> expected;
        int32_t pages;
    };
    // Pages are 300 wide and 200 high. Each case gives image sizes as width and height, the
    // expected page, left and top of each placed image in order, and the page count returned. With
    // no split, 100 x 50 leaves 100 x 150 below and 200 x 200 beside, so a 201 x 150 image fits
    // neither and opens page 2; 299 wide leaves a 1 x 200 strip, which is let go.
    const Case cases[] = {
        { "a page-sized image fills page 1, the next one opens page 2", true, { { 300, 200 }, { 300, 200 } },
            { { 1, 0, 0 }, { 2, 0, 0 } }, 2 },
        // 100 x 50 leaves 200 x 50 beside it and 300 x 150 below it.
        { "split: the rest beside keeps the image's height", true, { { 100, 50 }, { 200, 50 }, { 300, 150 } },
            { { 1, 0, 0 }, { 1, 100, 0 }, { 1, 0, 50 } }, 1 },
        { "split: nothing higher fits beside", true, { { 100, 50 }, { 200, 51 } }, { { 1, 0, 0 }, { 1, 0, 50 } }, 1 },
        // 100 x 50 leaves 100 x 150 below it and 200 x 200 beside it.
        { "no split: the rest beside keeps the rectangle's height", false,
            { { 100, 50 }, { 200, 200 }, { 100, 150 } }, { { 1, 0, 0 }, { 1, 100, 0 }, { 1, 0, 50 } }, 1 },
        { "no split: nothing wider fits below", false, { { 100, 50 }, { 201, 150 } }, { { 1, 0, 0 }, { 2, 0, 0 } },
            2 },
        { "a strip of 1 pixel is let go", true, { { 299, 200 }, { 1, 1 } }, { { 1, 0, 0 }, { 2, 0, 0 } }, 2 },
        { "a strip of 2 pixels is kept", true, { { 298, 200 }, { 2, 2 } }, { { 1, 0, 0 }, { 1, 298, 0 } }, 1 },
        { "images larger than a page, or empty, are dropped", true,
            { { 301, 10 }, { 10, 201 }, { 0, 10 }, { 10, 0 }, { 10, 10 } }, { { 1, 0, 0 } }, 1 },
        { "nothing placed uses no page", true, { { 400, 400 } }, {}, 0 },
        // The rests below the first two images merge into one that holds the wide third one.
        { "rests beside each other merge", false, { { 100, 100 }, { 200, 100 }, { 300, 100 } },
            { { 1, 0, 0 }, { 1, 100, 0 }, { 1, 0, 100 } }, 1 },
    };
    // Each case packs a fresh map into an empty vector; the map ends up empty even when images
    // were dropped, and pages are numbered from 1.
    for (const Case& c : cases) {
        KeyedImages images = InOrder(c.sizes);
        std::vector<TImageData> placed;
        // The merge case traced: 100 x 100 at (0, 0) leaves 200 x 200 beside and 100 x 100 below;
        // 200 x 100 at (100, 0) leaves 200 x 100 below it, which joins the 100 x 100 at (0, 100)
        // into 300 x 100 for the third image.
        EXPECT_EQ(PackImages(images, placed, 300, c.split, 200), c.pages) << c.what;
        EXPECT_EQ(Spots(placed), c.expected) << c.what;
        EXPECT_TRUE(images.empty()) << c.what;
    }
}

TEST(MergeFreeRects, OnlyRectanglesSharingAWholeEdgeOnOnePageMerge)
{
    // Takes page, left, top, width, height in reading order and passes them in the constructor's
    // order: top, left, height, width, page.
    const auto rect = [](int32_t page, int32_t left, int32_t top, int32_t width, int32_t height) {
        return TImageData(QString(), top, left, height, width, page);
    };
    struct Case {
        const char* what;
        std::vector<TImageData> rects;
        size_t count;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        { "side by side", { rect(1, 0, 0, 100, 50), rect(1, 100, 0, 200, 50) }, 1, 300, 50 },
        { "stacked", { rect(1, 0, 0, 100, 50), rect(1, 0, 50, 100, 70) }, 1, 100, 120 },
        { "a chain of three", { rect(1, 0, 0, 10, 5), rect(1, 10, 0, 10, 5), rect(1, 20, 0, 10, 5) }, 1, 30, 5 },
        { "heights differ", { rect(1, 0, 0, 100, 50), rect(1, 100, 0, 200, 40) }, 2, 100, 50 },
        { "widths differ", { rect(1, 0, 0, 100, 50), rect(1, 0, 50, 90, 70) }, 2, 100, 50 },
        { "pages differ", { rect(1, 0, 50, 100, 150), rect(2, 0, 0, 100, 50) }, 2, 100, 150 },
        { "apart", { rect(1, 0, 0, 100, 50), rect(1, 101, 0, 100, 50) }, 2, 100, 50 },
    };
    // Taken by value because MergeFreeRects rewrites the vector in place and the cases array is
    // const.
    for (Case c : cases) {
        MergeFreeRects(c.rects);
        ASSERT_EQ(c.rects.size(), c.count) << c.what;
        // Only the first rectangle is checked: where rectangles merge it is the union, and where
        // they don't it is the first input rectangle as it was.
        EXPECT_EQ(c.rects[0].Width, c.width) << c.what;
        EXPECT_EQ(c.rects[0].Height, c.height) << c.what;
    }
}

// Whatever the sizes, every image that fits a page is placed inside its page and no two
// images of one page overlap.
TEST(PackImages, RandomLayoutsStayInsideTheirPagesWithoutOverlap)
{
    // A fixed seed gives the same layouts on every run, so a failure can be replayed.
    std::mt19937 random(20261213);
    // Sides of up to 140 on a 120 x 100 page make some images too wide or too high; those must be
    // dropped, not placed.
    std::uniform_int_distribution<int32_t> side(1, 140);
    for (const bool split : { true, false }) {
        for (int32_t round = 0; round < 20; ++round) {
            KeyedImages images;
            size_t fitting = 0;
            for (int32_t n = 0; n < 60; ++n) {
                const int32_t width = side(random), height = side(random);
                fitting += width <= 120 && height <= 100;
                const QString name = QString::number(n);
                // Keyed by ImageSortKey, so the images arrive tallest first.
                images.emplace(ImageSortKey(name, height), TImageData(name, 0, 0, height, width, 0));
            }
            std::vector<TImageData> placed;
            const int32_t pages = PackImages(images, placed, 120, split, 100);
            // Every image that fits a page on its own is placed: none is lost and no oversized one
            // slips in.
            ASSERT_EQ(placed.size(), fitting);
            for (size_t i = 0; i < placed.size(); ++i) {
                const TImageData& a = placed[i];
                const QRect ra(a.Left, a.Top, a.Width, a.Height);
                ASSERT_TRUE(QRect(0, 0, 120, 100).contains(ra)) << "image " << i;
                ASSERT_TRUE(a.Page >= 1 && a.Page <= pages);
                for (size_t j = i + 1; j < placed.size(); ++j) {
                    const TImageData& b = placed[j];
                    // QRect::intersects is false for rectangles that only touch, so images sharing
                    // an edge pass.
                    ASSERT_FALSE(a.Page == b.Page && ra.intersects(QRect(b.Left, b.Top, b.Width, b.Height)))
                        << "images " << i << " and " << j << " overlap on page " << a.Page;
                }
            }
        }
    }
}

TEST(MirrorPackedImages, MirrorsAcrossTheAxesAsked)
{
    struct Case {
        MirrorAxes axes;
        int32_t width, height, left, top;
        int32_t expectedLeft, expectedTop;
    };
    // The page is 300 x 200. A horizontal mirror gives left 300 - 0 - 100 = 200; with width 101
    // the expected 200, not 199, shows that half the width is truncated and taken off twice: 300 -
    // 0 - 50 - 50. A vertical mirror with top 10 and height 40 gives 200 - 10 - 40 = 150.
    const Case cases[] = {
        { { .Horizontal = true }, 100, 40, 0, 10, 200, 10 },
        { { .Horizontal = true }, 101, 40, 0, 10, 200, 10 }, // halves truncated
        { { .Vertical = true }, 100, 40, 5, 10, 5, 150 },
        { { .Horizontal = true, .Vertical = true }, 100, 40, 20, 0, 180, 160 },
        { {}, 100, 40, 20, 30, 20, 30 },
    };
    for (const Case& c : cases) {
        // One image on page 1; only its left and top are compared.
        std::vector<TImageData> placed { TImageData("x", c.top, c.left, c.height, c.width, 1) };
        MirrorPackedImages(placed, 300, 200, c.axes);
        EXPECT_EQ(placed[0].Left, c.expectedLeft) << c.width;
        EXPECT_EQ(placed[0].Top, c.expectedTop) << c.width;
    }
}

} // namespace
