// IMAGE and TRANSFORM in builds on a 100 x 100 pixel card: where the picture lands with each
// fitting flag, what keying, mirroring, shearing and the split placement do to its pixels, and
// what a missing file or an unmappable projection gives.
#include "cardbuild/BuildFixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Yellow = 0xFFFFFF00;

class ImageDirectiveTest : public FileBuildTest {
protected:
    void SetUp() override
    {
        FileBuildTest::SetUp();
        // 20 x 20 in four quadrants: red, green / blue, yellow.
        QImage quadrants(20, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                quadrants.setPixel(x, y, y < 10 ? (x < 10 ? Red : Green) : (x < 10 ? Blue : Yellow));
        ASSERT_TRUE(quadrants.save(m_dir.filePath("quad.bmp")));
        Save(Filled(40, 20, Red), "wide.bmp");
        Save(Filled(100, 100, Red), "red.bmp");
        QImage framed = Filled(20, 20, Blue);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x)
                framed.setPixel(x, y, Red);
        Save(framed, "framed.bmp");
        QImage halfClear(20, 20, QImage::Format_ARGB32);
        halfClear.fill(Red);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                halfClear.setPixel(x, y, qRgba(0, 0, 255, 0));
        Save(halfClear, "half.png");
        Save(Filled(20, 20, Red), "red.png");
    }

    static QImage Filled(int width, int height, QRgb color)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    void Save(const QImage& image, const char* name) { ASSERT_TRUE(image.save(m_dir.filePath(name))); }

    // The lines on 1 x 1 inch cards at 100 DPI; the messages naming a script line.
    QStringList BuildCards(const QStringList& lines, int32_t cards = 1)
    {
        deck.Folder = m_dir.path();
        Validate(QStringList { "UNIT=INCH", "CARDSIZE=1,1", "DPI=100", "BORDER=NONE" } + lines);
        deck.Folder = m_dir.path();
        SetCards(cards);
        const qsizetype before = log.History().size();
        engine.Build(deck);
        static const QRegularExpression origin(QStringLiteral("^\\d+: "));
        return log.History().mid(before).filter(origin);
    }

};

struct PixelCase {
    const char* Line;
    int X;
    int Y;
    QRgb Expected;
};

TEST_F(ImageDirectiveTest, PictureLandsWhereItsFlagsPutIt)
{
    const PixelCase cases[] = {
        // Six parameters stretch the picture over the rectangle.
        { "IMAGE=1,quad.bmp,0,0,1,1", 25, 25, Red },
        { "IMAGE=1,quad.bmp,0,0,1,1", 75, 25, Green },
        { "IMAGE=1,quad.bmp,0,0,1,1", 25, 75, Blue },
        { "IMAGE=1,quad.bmp,0,0,1,1", 75, 75, Yellow },
        // Mirrors.
        { "IMAGE=1,quad.bmp,0,0,1,1,0,H", 25, 25, Green },
        { "IMAGE=1,quad.bmp,0,0,1,1,0,V", 25, 25, Blue },
        // P keeps 2:1 in the middle band; U and S move it, U winning.
        { "IMAGE=1,wide.bmp,0,0,1,1,0,P", 50, 50, Red },
        { "IMAGE=1,wide.bmp,0,0,1,1,0,P", 50, 10, White },
        { "IMAGE=1,wide.bmp,0,0,1,1,0,PU", 50, 10, Red },
        { "IMAGE=1,wide.bmp,0,0,1,1,0,PU", 50, 60, White },
        { "IMAGE=1,wide.bmp,0,0,1,1,0,PS", 50, 90, Red },
        { "IMAGE=1,wide.bmp,0,0,1,1,0,PS", 50, 40, White },
        { "IMAGE=1,wide.bmp,0,0,1,1,0,PUS", 50, 10, Red },
        // C crops the quadrants' middle square: the left-top quadrant fills a quarter.
        { "IMAGE=1,quad.bmp,0,0,1,0.5,0,C", 25, 10, Red },
        { "IMAGE=1,quad.bmp,0,0,1,0.5,0,C", 75, 40, Yellow },
        // T keys the top-left colour; the default CHROMAKEY is TOPLEFT.
        { "IMAGE=1,framed.bmp,0,0,1,1,0,T", 5, 5, White },
        { "IMAGE=1,framed.bmp,0,0,1,1,0,T", 50, 50, Red },
        // A PNG's alpha is used without N while flag_n_png is on.
        { "IMAGE=1,half.png,0,0,1,1", 20, 50, White },
        { "IMAGE=1,half.png,0,0,1,1", 80, 50, Red },
        // Skew x 0.5 moves the bottom row of the 100-pixel picture 50 pixels right, cut there.
        { "IMAGE=1,red.bmp,0,0,1,1,0,,100,0,0,0.5,0", 10, 98, White },
        { "IMAGE=1,red.bmp,0,0,1,1,0,,100,0,0,0.5,0", 60, 98, Red },
        { "IMAGE=1,red.bmp,0,0,1,1,0,,100,0,0,0.5,0", 10, 1, Red },
        // A zero-width rectangle still draws one column.
        { "IMAGE=1,red.bmp,0.5,0,0,1", 50, 50, Red },
        { "IMAGE=1,red.bmp,0.5,0,0,1", 51, 50, White },
        // img size without loc: composed at 50/50, centred.
        { "IMAGE=1,red.png,0,0,1,1,0,,100,0,0,0,0,0.4,0.4", 50, 50, Red },
        { "IMAGE=1,red.png,0,0,1,1,0,,100,0,0,0,0,0.4,0.4", 35, 35, Red },
        { "IMAGE=1,red.png,0,0,1,1,0,,100,0,0,0,0,0.4,0.4", 20, 50, White },
        // X tiles a small picture at its own size.
        { "IMAGE=1,quad.bmp,0,0,1,1,0,X", 25, 5, Red },
        { "IMAGE=1,quad.bmp,0,0,1,1,0,X", 25, 15, Blue },
        // O crops the source by percentages: the green quadrant alone.
        { "IMAGE=1,quad.bmp,0,0,1,1,0,O,100,50,0,50,50", 50, 50, Green },
    };
    for (const PixelCase& c : cases) {
        BuildCards({ c.Line });
        const QImage card = StoredCard(1);
        ASSERT_FALSE(card.isNull()) << c.Line;
        EXPECT_EQ(card.pixel(c.X, c.Y), c.Expected) << c.Line << " at " << c.X << "," << c.Y;
    }
}

TEST_F(ImageDirectiveTest, KeyingNeedsAChromaKeyMode)
{
    BuildCards({ "CHROMAKEY=NULL", "IMAGE=1,framed.bmp,0,0,1,1,0,T" });
    EXPECT_EQ(StoredCard(1).pixel(5, 5), Blue);
    // A turned picture's corners take the key colour, so they vanish with it.
    BuildCards({ "IMAGE=1,framed.bmp,0,0,1,1,30,T" });
    EXPECT_EQ(StoredCard(1).pixel(1, 1), White);
}

TEST_F(ImageDirectiveTest, EachBlurPassSoftensTheEdgeFurther)
{
    BuildCards({ "IMAGE=1,framed.bmp,0,0,1,1,0,A" });
    const QRgb once = StoredCard(1).pixel(26, 50);
    BuildCards({ "IMAGE=1,framed.bmp,0,0,1,1,0,AA" });
    const QRgb twice = StoredCard(1).pixel(26, 50);
    BuildCards({ "IMAGE=1,framed.bmp,0,0,1,1,0" });
    const QRgb sharp = StoredCard(1).pixel(26, 50);
    EXPECT_NE(once, sharp);
    EXPECT_NE(twice, once);
}

TEST_F(ImageDirectiveTest, MissingFileIsReportedAndTheBuildGoesOn)
{
    const QStringList messages = BuildCards({ "IMAGE=1,nothing.png,0,0,1,1", "RECTANGLE=1,0,0,0.1,0.1,#00FF00" });
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.first().contains("Missing image file <nothing.png>")) << messages.first().toStdString();
    EXPECT_EQ(StoredCard(1).pixel(5, 5), Green);
}

TEST_F(ImageDirectiveTest, TransformProjectsTheFollowingImagesOfTheCard)
{
    BuildCards({ "TRANSFORM=1,0,0,100,0,100,50,0,50", "IMAGE=1,red.bmp,0,0,1,1" });
    EXPECT_EQ(StoredCard(1).pixel(50, 25), Red);
    EXPECT_EQ(StoredCard(1).pixel(50, 75), White);
    BuildCards({ "TRANSFORM=1,0,0,100,0,100,50,0,50", "TRANSFORM=1", "IMAGE=1,red.bmp,0,0,1,1" });
    EXPECT_EQ(StoredCard(1).pixel(50, 75), Red);
    BuildCards({ "IMAGE=1,red.bmp,0,0,1,1", "TRANSFORM=1,0,0,100,0,100,50,0,50" });
    EXPECT_EQ(StoredCard(1).pixel(50, 75), Red);
}

TEST_F(ImageDirectiveTest, UnmappableTransformIsReportedOnceAndProjectsNothing)
{
    const QStringList messages
        = BuildCards({ "TRANSFORM=1-2,0,0,50,0,100,0,0,100", "IMAGE=1-2,red.bmp,0,0,1,1" }, 2);
    EXPECT_EQ(messages.filter("Transform corners cannot be mapped <0,0,50,0,100,0,0,100>").size(), 1)
        << messages.join('\n').toStdString();
    EXPECT_EQ(StoredCard(2).pixel(90, 90), Red);
}

} // namespace
