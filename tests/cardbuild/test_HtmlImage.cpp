// HTMLIMAGE as a build runs it: the entry each line stores (its size from the card's units or
// the picture's proportions, its flags, margins and extras), the img element HTML texts then
// get, and the picture drawn by an HTML text of a built card.
#include "BuildFixture.h"
#include "HtmlEngineFixture.h"
#include "ShapeFixture.h"

#include "GuiFonts.h"
#include "TestFiles.h"

#include "core/u_DMBase.h"
#include "core/u_THImage.h"
#include "deck/u_HtmlImages.h"

#include <QTemporaryDir>

#include <webp/encode.h>

namespace {

// Pictures of 40 x 20 pixels (2:1) as PNG and WebP, and a file no reader takes.
void WritePictures(const QTemporaryDir& dir)
{
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("coin.png")));
    ASSERT_TRUE(picture.save(dir.filePath("r&d.png")));
    uint8_t* encoded = nullptr;
    const size_t size = WebPEncodeLosslessBGRA(picture.constBits(), 40, 20, int(picture.bytesPerLine()), &encoded);
    ASSERT_GT(size, 0u);
    WriteBytes(dir.filePath("coin.webp"), QByteArray(reinterpret_cast<const char*>(encoded), qsizetype(size)));
    WebPFree(encoded);
    WriteBytes(dir.filePath("broken.png"), "not a picture");
}

// A 6 x 6 cm card at 300 DPI (709 pixels a side), its script folder holding the pictures.
class HtmlImageLineTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        WritePictures(m_dir);
        Prepare({ "; images" }, 6.0);
        deck.Folder = m_dir.path();
    }
    void TearDown() override
    {
        DMBase().HtmlImgMarOld = false;
        ShapeTest::TearDown();
    }

    bool HtmlImage(const QString& params, int32_t card = 1) { return engine.DoHtmlImage(deck, params, card, false, 0); }
    const THImage& Entry(int32_t i = 0) const { return *deck.HtmlImages.GetItem(i); }
    QString Html(const QString& text, double scale = 1)
    {
        bool usedFont = false;
        return ApplyHtmlImages(deck, text, false, scale, usedFont);
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QStringList NewLog(qsizetype before) const { return log.History().mid(before); }

    QTemporaryDir m_dir;
};

TEST_F(HtmlImageLineTest, SizeIsAThirdOfTheCardPixelsOrThePicturesProportions)
{
    struct Case {
        const char* params;
        const char* file;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        // 3 cm are 354 card pixels, 118 in the page; 1.5 cm are 177, 59.
        { "1,(c),coin.png,3,1.5", "coin.png", 118, 59 },
        // P: the 2:1 picture within 118 x 118.
        { "1,(c),coin.png,3,3,P", "coin.png", 118, 59 },
        // A WebP's size through its own reader.
        { "1,(c),coin.webp,3,3,P", "coin.webp", 118, 59 },
        // A picture that cannot be read is 0 x 0 with P, and keeps the size without it.
        { "1,(c),broken.png,3,3,P", "broken.png", 0, 0 },
        { "1,(c),broken.png,3,3", "broken.png", 118, 118 },
        // Sizes in braces and per card.
        { "1,(c),coin.png,{1+2},1.5|3,P", "coin.png", 118, 59 },
    };
    for (const Case& c : cases) {
        deck.ClearHtmlImages();
        ASSERT_TRUE(HtmlImage(QString::fromLatin1(c.params))) << c.params;
        ASSERT_EQ(deck.HtmlImages.Count(), 1) << c.params;
        EXPECT_EQ(Entry().Key, u"(C)") << c.params;
        EXPECT_EQ(Entry().FileName, Path(QString::fromLatin1(c.file))) << c.params;
        EXPECT_EQ(QSize(Entry().Width, Entry().Height), QSize(c.width, c.height)) << c.params;
    }
}

TEST_F(HtmlImageLineTest, AlignmentIsTheLastLetterInItsOrder)
{
    const std::pair<const char*, uint8_t> cases[] = { { "", 0 }, { "T", 1 }, { "M", 2 }, { "BM", 3 }, { "LT", 4 },
        { "R", 5 }, { "ER", 6 }, { "IL", 7 }, { "PDHAXGU", 0 } };
    for (const auto& [flags, align] : cases) {
        HtmlImage(QStringLiteral("1,(c),coin.png,1,1,") + QString::fromLatin1(flags));
        EXPECT_EQ(Entry().Align, align) << flags;
    }
    HtmlImage(QStringLiteral("1,(c),coin.png,1,1,CDHAXGU"));
    // C keeps the key's case, so this is a second entry.
    ASSERT_EQ(deck.HtmlImages.Count(), 2);
    const THImage& all = Entry(1);
    EXPECT_EQ(all.Key, u"(c)");
    EXPECT_TRUE(all.CaseSensitive && all.NoResize && all.OverText && all.AdjustMargins && all.Pixelated
        && all.TextInKey && all.TextUnder);
    EXPECT_FALSE(Entry(0).CaseSensitive);
}

TEST_F(HtmlImageLineTest, ImgElementOfAnEntryWithEveryExtra)
{
    const qsizetype before = log.History().size();
    // Angle 20+25; margins top and right of 0.254 cm (30.0147 of the card's 709 pixels for 6 cm,
    // 9.6046 CSS pixels in full precision); an unknown HTMLFONT tag; the variable text at 25% and
    // 70%; quoted CSS.
    ASSERT_TRUE(HtmlImage(QStringLiteral("1,(k),coin.png,3,1.5,LXA,20+25,0.254,,0.254,,,nosuch,25,{10*7},\"border: 0;\"")));
    EXPECT_EQ(NewLog(before), QStringList { deck.GetLineOrigin(0) + u": Font tag <nosuch> not found" });
    const THImage& entry = Entry();
    EXPECT_EQ(entry.Angle, 45);
    EXPECT_EQ(QStringList({ entry.MarginTop, entry.MarginLeft, entry.MarginRight, entry.MarginBottom }),
        QStringList({ "9.60458666666667", "0", "9.60458666666667", "0" }));
    EXPECT_TRUE(entry.FontTag.isEmpty());
    EXPECT_EQ(entry.PosX, 25);
    EXPECT_EQ(entry.PosY, 70);
    EXPECT_EQ(entry.Css, u"border: 0;");
    EXPECT_EQ(entry.Alpha, 100);

    // At scale 2 the size doubles and, with A, the margins as well.
    EXPECT_EQ(Html(QStringLiteral("a (K) b"), 2),
        "a <img src=\"" + Path("coin.png")
            + "\" style=\"float: left; -ms-transform: rotate(45deg); border: 0;margin: 19.2091733333333px "
              "19.2091733333333px 0px 0px; "
              "-ms-interpolation-mode: nearest-neighbor; \" width=\"236\" height=\"118\" > b");

    // Alpha 50 is an opacity of 0.5; an ampersand in the file name becomes an entity.
    HtmlImage(QStringLiteral("1,(a),r&d.png,3,1.5,,,,,,,50"));
    EXPECT_EQ(Html(QStringLiteral("(a)")),
        "<img src=\"" + m_dir.path() + "/r&amp;d.png\" width=\"118\" height=\"59\" style=\"opacity: 0.5; \" >");

    // The old margins: a whole percentage of the card's side (30.0147 of 709 pixels).
    DMBase().HtmlImgMarOld = true;
    HtmlImage(QStringLiteral("1,(k),coin.png,3,1.5,,,0.254,0.254"));
    EXPECT_EQ(Entry().MarginTop, u"4");
    EXPECT_EQ(Entry().MarginLeft, u"4");
    EXPECT_EQ(Entry().Angle, 0);
}

TEST_F(HtmlImageLineTest, TextKeyShowsItsTextInTheFontTagOverTheImage)
{
    engine.DoHtmlFont(deck, QStringLiteral("big,Arial,12,,#000000"), 1, 1);
    ASSERT_TRUE(HtmlImage(QStringLiteral("1,(g),coin.png,3,1.5,G,,,,,,,big")));
    EXPECT_EQ(Entry().FontTag, u"big");
    bool usedFont = false;
    EXPECT_EQ(ApplyHtmlImages(deck, QStringLiteral("A (g 12) B"), false, 1, usedFont),
        "A <div style=\"display: inline-block; position: relative; text-align: center; \"><img src=\"" + Path("coin.png")
            + "\" width=\"118\" height=\"59\" ><div style=\"position: absolute; top: 50%; left: 50%; "
              "transform: translate(-50%, -50%); \"><big> 12</big></div></div> B");
    EXPECT_TRUE(usedFont);
}

TEST_F(HtmlImageLineTest, RangeFileSequencesDeletionAndMissingFiles)
{
    // Outside its range the line stores nothing.
    EXPECT_FALSE(HtmlImage(QStringLiteral("2,(c),coin.png,1,1"), 1));
    EXPECT_EQ(deck.HtmlImages.Count(), 0);

    // The file of the card's element; a later line with the same key replaces the entry.
    ASSERT_TRUE(HtmlImage(QStringLiteral("1-2,(c),coin.png|coin.webp,1,1"), 2));
    EXPECT_EQ(Entry().FileName, Path("coin.webp"));
    ASSERT_TRUE(HtmlImage(QStringLiteral("1-2,(C),coin.png|coin.webp,2,1"), 1));
    ASSERT_EQ(deck.HtmlImages.Count(), 1);
    EXPECT_EQ(Entry().FileName, Path("coin.png"));
    EXPECT_TRUE(deck.GetUsedFilesLog().contains(Path("coin.png") + " (HTMLIMAGE - Line " + deck.GetLineOrigin(0) + ")"));

    // A missing file stores nothing and keeps what was there.
    const qsizetype before = log.History().size();
    ASSERT_TRUE(HtmlImage(QStringLiteral("1,(m),missing.png,1,1")));
    EXPECT_EQ(deck.HtmlImages.Count(), 1);
    EXPECT_TRUE(NewLog(before).isEmpty());

    // An empty file name deletes the key, whatever its case; texts then show the key itself.
    ASSERT_TRUE(HtmlImage(QStringLiteral("1,(c),,1,1")));
    EXPECT_EQ(deck.HtmlImages.Count(), 0);
    EXPECT_EQ(Html(QStringLiteral("a (c) b")), u"a (c) b");
}

// An HTML text holding only a key drawn by each engine. A 2 x 2 cm picture is a third of its
// 236 card pixels in the page, 79 page pixels, which the engines' zooms of 300 / 96 (I and E
// at 312%, A at 310.625%) draw 245 to 247 pixels a side: a little larger than on the card,
// since the page is not zoomed by exactly three.
class HtmlImageEngineTest : public HtmlEngineTest<HtmlImageLineTest> {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
};

TEST_P(HtmlImageEngineTest, PictureTakesTheSameBoxInEveryEngine)
{
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path("blue.png")));
    const struct {
        const char* flags;
        QRect drawn;
    } cases[] = {
        // At the corner of the 4 x 4 cm box at (1 cm, 1 cm), which runs from (118, 118) to (590, 590).
        { "", QRect(118, 118, 246, 246) },
        // Floated right, against the box's right edge.
        { "R", QRect(345, 118, 246, 246) },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(HtmlImage(QStringLiteral("1,IMGKEY,blue.png,2,2,") + QString::fromLatin1(c.flags)));
        card.fill(Qt::white);
        ASSERT_TRUE(engine.DoHtmlText(
            card, deck, QStringLiteral("1,IMGKEY,1,1,4,4,#FFFFFF,0,") + EngineFlag(), 1, false, -1, 1));
        const QRect drawn = InkBounds();
        // Within a pixel of the box on every side, so within two of any other engine's.
        EXPECT_NEAR(drawn.left(), c.drawn.left(), 1) << c.flags;
        EXPECT_NEAR(drawn.top(), c.drawn.top(), 1) << c.flags;
        EXPECT_NEAR(drawn.right(), c.drawn.right(), 1) << c.flags;
        EXPECT_NEAR(drawn.bottom(), c.drawn.bottom(), 1) << c.flags;
        EXPECT_EQ(At(drawn.center().x(), drawn.center().y()), 0x0000FFu) << c.flags;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HtmlImageEngineTest, ::testing::Values("I", "A", "E"));

// Whole builds: the entries live from their line to the end of the build, across cards, and
// an HTML text shows the picture in place of its key.
class HtmlImageBuildTest : public BuildTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    void SetUp() override
    {
        BuildTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        WritePictures(m_dir);
    }

    QStringList BuildOnly(int32_t cards)
    {
        SetCards(cards);
        const qsizetype before = log.History().size();
        engine.Build(deck);
        return log.History().mid(before);
    }

    QTemporaryDir m_dir;
};

TEST_F(HtmlImageBuildTest, HtmlTextDrawsThePictureInPlaceOfItsKey)
{
    deck.Folder = m_dir.path();
    Validate({ "UNIT=CM", "CARDSIZE=6,6", "DPI=300", "BORDER=NONE", "HTMLIMAGE=1,(coin),coin.png,3,1.5",
        "HTMLTEXT=1-2,(coin),0,0,6,6,#FFFFFF,0,I" });
    deck.Folder = m_dir.path();
    const QStringList lines = BuildOnly(2);
    EXPECT_FALSE(lines.join(u'\n').contains(u"not available")) << lines.join(u'\n').toStdString();

    // 118 x 59 page pixels at the page's zoom of 300 / 96 on the card: about 369 x 184.
    for (const int32_t card : { 1, 2 }) {
        const QRect red = InkBounds(StoredCard(card));
        EXPECT_NEAR(red.width(), 369, 3) << card;
        EXPECT_NEAR(red.height(), 184, 3) << card;
        EXPECT_EQ(QColor(StoredCard(card).pixel(red.center())), QColor(Qt::red)) << card;
    }
}

} // namespace
