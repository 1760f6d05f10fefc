// IMAGEFILTER, IMAGELIMIT and IMAGESIZE in builds: the settings they leave, the bounds and sizes
// they measure into the expression variables, and what a missing or damaged file gives.
#include "cardbuild/BuildFixture.h"

#include "deck/u_TDeck_Validation.h"

#include "TestFiles.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

class ImageDirectivesTest : public FileBuildTest {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QStringList BuildInInches(const QStringList& lines)
    {
        deck.Folder = m_dir.path();
        Validate(QStringList { "UNIT=INCH", "CARDSIZE=1,1", "DPI=100", "BORDER=NONE" } + lines);
        deck.Folder = m_dir.path();
        SetCards(1);
        engine.Build(deck);
        return log.History();
    }

};

TEST_F(ImageDirectivesTest, ImageSizeGivesThePixelSizeToLaterLines)
{
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Path("pic.png")));
    BuildInInches({ "IMAGESIZE=1,pic.png", "RECTANGLE=1,0,0,{IW/100},{IH/100},#000000" });
    const QImage card = StoredCard(1);
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card.pixel(37, 23), qRgb(0, 0, 0));
    EXPECT_EQ(card.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_NE(card.pixel(38, 10), qRgb(0, 0, 0));
    EXPECT_NE(card.pixel(10, 24), qRgb(0, 0, 0));
    EXPECT_EQ(deck.UsedFiles.size(), 1u);
}

TEST_F(ImageDirectivesTest, ImageSizeOfAMissingOrDamagedFileKeepsTheSizes)
{
    QImage picture(5, 7, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Path("pic.png")));
    WriteBytes(Path("bad.png"), "not a picture");
    const QStringList history
        = BuildInInches({ "IMAGESIZE=1,pic.png", "IMAGESIZE=1,gone/none.png", "IMAGESIZE=1,bad.png", "IMAGESIZE=1," });
    EXPECT_EQ(deck.Counters.IW, 5);
    EXPECT_EQ(deck.Counters.IH, 7);
    EXPECT_TRUE(history.contains("6: Missing image file <none.png>")) << history.join('\n').toStdString();
    EXPECT_TRUE(history.contains("7: Image corrupted <bad.png>"));
}

TEST_F(ImageDirectivesTest, ImageLimitMeasuresTheContentInThousandthsOfTheUnit)
{
    BuildInInches({ "RECTANGLE=1,0.2,0.3,0.3,0.3,#000000", "IMAGELIMIT=1,0,0,1,1,#FFFFFF" });
    EXPECT_EQ(deck.Counters.PL, 200);
    EXPECT_EQ(deck.Counters.PT, 300);
    EXPECT_EQ(deck.Counters.PR, 500);
    EXPECT_EQ(deck.Counters.PB, 600);
}

TEST_F(ImageDirectivesTest, ImageFilterSetsWhatItNamesAndIgnoresTheRest)
{
    QImage mask(2, 2, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    ASSERT_TRUE(mask.save(Path("mask.PNG"), "PNG"));
    WriteBytes(Path("mask.gif"), "GIF89a");
    deck.Folder = m_dir.path();
    struct Case {
        const char* Params;
        int Filter;
        int Blend;
        const char* Mask; // the mask's file name in the folder, empty for none
    };
    const Case cases[] = {
        { "lanczos", 5, 0, "" },
        { "LINEAR,screen,mask.PNG", 2, 7, "mask.PNG" },
        { "NEAREST,NORMAL", 0, 7, "mask.PNG" }, // an unknown blend changes nothing
        { "bogus,BLENDMOD,mask.gif", 0, 15, "mask.PNG" }, // neither a filter nor a PNG
        { "MITCHELL,SOLID,missing.png", 6, 0, "mask.PNG" },
        { "DRAFT,SOLID,", 1, 0, "" },
    };
    for (const Case& c : cases) {
        engine.DoImageFilter(deck, QString::fromUtf8(c.Params));
        EXPECT_EQ(deck.ImageFilter, c.Filter) << c.Params;
        EXPECT_EQ(deck.ImageBlend, c.Blend) << c.Params;
        EXPECT_EQ(deck.ImageMask, *c.Mask ? Path(c.Mask) : QString()) << c.Params;
    }
}

} // namespace
