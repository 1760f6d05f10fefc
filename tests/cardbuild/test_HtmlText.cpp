// HTMLTEXT: the flag letters, the text made ready for the builders, and the page drawn into its
// rectangle by the in-process engines (I and A) with its background, mirrors and turns.
#include "HtmlEngineFixture.h"
#include "ShapeFixture.h"

#include "GuiFonts.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_HtmlText_p.h"
#include "core/u_DMBase.h"
#include "deck/u_HtmlFonts.h"

#include <QFile>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

class HtmlTextTest : public ShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    void SetUp() override
    {
        ShapeTest::SetUp();
        // 6 x 9 cm at 300 DPI; the tags below are those of a script's HTMLFONT lines.
        PrepareSized({ "; html" }, 6.0, 9.0);
        engine.DoHtmlFont(deck, QStringLiteral("t,Arial,10,,#000000"), 1, 1);
    }

    bool HtmlText(const QString& params, int32_t card = 1, int32_t copyIndex = -1)
    {
        return engine.DoHtmlText(this->card, deck, params, card, false, copyIndex, 1);
    }

    // Pixels of the colour inside the rectangle, and of any other colour.
    static int64_t CountOf(const QImage& image, const QRect& area, QRgb colour)
    {
        int64_t n = 0;
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int32_t x = area.left(); x <= area.right(); ++x)
                n += (row[x] & 0xFFFFFF) == colour;
        }
        return n;
    }

    // The bounds of the pixels within area that are neither of the two colours.
    static QRect InkWithin(const QImage& image, const QRect& area, QRgb back, QRgb other = 0xFFFFFF)
    {
        QRect bounds;
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int32_t x = area.left(); x <= area.right(); ++x) {
                const QRgb c = row[x] & 0xFFFFFF;
                if (c != back && c != other)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }
};

TEST_F(HtmlTextTest, FlagLettersChooseEngineFactorAndFitting)
{
    const struct {
        const char* flags;
        HtmlEngineKind engine;
        int32_t factor;
        HtmlFitMode fit;
        bool remember;
    } cases[] = {
        { "", HtmlEngineKind::E, 0, HtmlFitMode::None, false },
        { "AK", HtmlEngineKind::K, 0, HtmlFitMode::None, false },
        { "KA", HtmlEngineKind::K, 0, HtmlFitMode::None, false },
        { "EI", HtmlEngineKind::I, 0, HtmlFitMode::None, false },
        { "AE", HtmlEngineKind::E, 0, HtmlFitMode::None, false },
        { "248", HtmlEngineKind::E, 8, HtmlFitMode::None, false },
        { "42", HtmlEngineKind::E, 4, HtmlFitMode::None, false },
        { "FJ", HtmlEngineKind::E, 0, HtmlFitMode::Reduce, false },
        { "JG", HtmlEngineKind::E, 0, HtmlFitMode::Enlarge, false },
        { "G", HtmlEngineKind::E, 0, HtmlFitMode::EnlargeEven, false },
        { "JS", HtmlEngineKind::E, 0, HtmlFitMode::Enlarge, true },
        { "S", HtmlEngineKind::E, 0, HtmlFitMode::Reduce, true },
    };
    for (const auto& c : cases) {
        const HtmlTextFlags f = ParseHtmlTextFlags(QString::fromLatin1(c.flags), HtmlEngineKind::E, false);
        EXPECT_EQ(f.Engine, c.engine) << c.flags;
        EXPECT_EQ(f.RenderFactor, c.factor) << c.flags;
        EXPECT_EQ(f.Fit, c.fit) << c.flags;
        EXPECT_EQ(f.Remember, c.remember) << c.flags;
    }
    const HtmlTextFlags e = ParseHtmlTextFlags(u"WWWQZN", HtmlEngineKind::A, false);
    EXPECT_EQ(e.WaitMs, 300);
    EXPECT_EQ(e.ExplorerMode, 3);
    EXPECT_TRUE(e.NewInstance);
}

TEST_F(HtmlTextTest, TextIsPreparedForTheBuilders)
{
    deck.Labels.Add(QStringLiteral("[who]"), QStringLiteral("Ann|Bob"));
    const struct {
        const char* item;
        int32_t card;
        const char* expected;
    } cases[] = {
        { "«who»", 2, "Bob" },
        { "a|b|c", 3, "c" },
        { "\\65\\\\66\\", 1, "AB" },
        { "x{1+2}y", 1, "x3y" },
        { "x{1+2y", 1, "x{1+2y" },
        { "\\32\\\\9\\go", 1, "&nbsp;&nbsp;go" },
    };
    for (const auto& c : cases) {
        std::optional<HandlerCall> call = OpenHandler(deck, log,
            QStringLiteral("1-3,") + QString::fromUtf8(c.item) + QStringLiteral(",0,0,1,1"), c.card, true, 1, false);
        ASSERT_TRUE(call);
        EXPECT_EQ(PrepareHtmlText(*call, -1), QString::fromUtf8(c.expected)) << c.item;
    }
}

TEST_F(HtmlTextTest, ParagraphsTakeTheSecondaryTagsInTurn)
{
    EXPECT_EQ(WrapParagraphsInFonts(u"a<br>b<br>c"_s, u"x|y"_s, u"<br>"_s),
        u"<x_secondary_font>a</x_secondary_font><y_secondary_font>b</y_secondary_font>"
        "<x_secondary_font>c</x_secondary_font>");
}

// Each engine fills its box with the page colour away from the text and leaves the card
// outside it alone; a transparent page shows what was under it.
using HtmlTextEngineTest = HtmlEngineTest<HtmlTextTest>;

TEST_P(HtmlTextEngineTest, BoxIsThePageColourAndTextInksIt)
{
    ASSERT_TRUE(HtmlText(u"1,<t>Hello world</t>,1,1,3.5,2,#00FF00,0,"_s + EngineFlag()));
    // 1 cm is 118.11 pixels: the box runs from (118, 118) to (532, 354).
    const QRect box(118, 118, 414, 236);
    EXPECT_EQ(At(box.right() - 5, box.bottom() - 5), 0x00FF00u);
    EXPECT_EQ(At(box.left() + 2, box.bottom() - 2), 0x00FF00u);
    EXPECT_EQ(At(box.left() - 2, box.top() + 10), 0xFFFFFFu);
    EXPECT_EQ(At(box.right() + 3, box.top() + 10), 0xFFFFFFu);
    const QRect ink = InkWithin(card, box.adjusted(1, 1, -1, -1), 0x00FF00);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.top(), box.top() + 80);
    EXPECT_LT(ink.left(), box.left() + 60);
    EXPECT_EQ(deck.LastDrawnRect.Left, 118);
    EXPECT_EQ(deck.LastDrawnRect.Right, 532);
}

TEST_P(HtmlTextEngineTest, TransparentPageShowsTheCardUnderIt)
{
    QPainter(&card).fillRect(QRect(0, 0, 700, 700), Qt::red);
    ASSERT_TRUE(HtmlText(u"1,<t>Hi</t>,1,1,3.5,2,#00FF00,0,T"_s + EngineFlag()));
    EXPECT_EQ(At(500, 330), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(InProcess, HtmlTextEngineTest, ::testing::Values("I", "A"));
INSTANTIATE_TEST_SUITE_P(Chromium, HtmlTextEngineTest, ::testing::Values("K", "E"));

TEST_F(HtmlTextTest, ColourSequencePaintsEachCard)
{
    for (int32_t c = 1; c <= 2; ++c) {
        card.fill(Qt::white);
        ASSERT_TRUE(HtmlText(u"1-2,.,1,1,4,4,#00FF00|#0000FF,0,A"_s, c));
        EXPECT_EQ(At(400, 400), c == 1 ? 0x00FF00u : 0x0000FFu) << c;
    }
}

TEST_F(HtmlTextTest, NegativeWidthMirrorsAndTurnsSwapTheBox)
{
    const QString text = u"<t>Wide text here</t>"_s;
    const QRect box(118, 118, 414, 236);
    ASSERT_TRUE(HtmlText(u"1,"_s + text + u",1,1,3.5,2,#FFFFFF,0,A"_s));
    const QRect plain = InkWithin(card, box, 0xFFFFFF);
    card.fill(Qt::white);
    ASSERT_TRUE(HtmlText(u"1,"_s + text + u",1,1,-3.5,2,#FFFFFF,0,A"_s));
    const QRect mirrored = InkWithin(card, box, 0xFFFFFF);
    ASSERT_FALSE(plain.isEmpty());
    // Mirrored left to right inside the same box: the text now ends near the right edge.
    EXPECT_NEAR(mirrored.right(), box.left() + box.right() - plain.left(), 3);
    EXPECT_EQ(plain.top(), mirrored.top());

    // -90 is 270: the layout box is the rectangle's height by its width, turned into it.
    card.fill(Qt::white);
    ASSERT_TRUE(HtmlText(u"1,"_s + text + u",1,1,2,3.5,#FFFFFF,-90,A"_s));
    const QRect turned = InkWithin(card, QRect(118, 118, 236, 413), 0xFFFFFF);
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_NEAR(turned.height(), plain.width(), 4);
}

TEST_F(HtmlTextTest, WidthFactorLaysOutAtHalfWidthAndStretches)
{
    const QRect box(118, 118, 414, 236);
    ASSERT_TRUE(HtmlText(u"1,<t>Hi</t>,1,1,3.5,2,#FFFFFF,0,A"_s));
    const QRect plain = InkWithin(card, box, 0xFFFFFF);
    card.fill(Qt::white);
    ASSERT_TRUE(HtmlText(u"1,<t>Hi</t>,1,1,3.5,2,#FFFFFF,0,A,100,t,,,200"_s));
    const QRect wide = InkWithin(card, box, 0xFFFFFF);
    EXPECT_NEAR(double(wide.width()) / plain.width(), 2.0, 0.15);
    EXPECT_NEAR(wide.height(), plain.height(), 2);
}

TEST_F(HtmlTextTest, UnknownFontTagAndFittingWithoutTagAreLogged)
{
    ASSERT_TRUE(HtmlText(u"1,plain,1,1,3,2,#FFFFFF,0,AF,,nosuch"_s));
    EXPECT_TRUE(LogHas(u"Font tag <nosuch> not found"_s));
    EXPECT_TRUE(LogHas(u"To adjust font size, you must use a font tag defined by a HTMLFONT line"_s));
    ASSERT_TRUE(HtmlText(u"1,plain,1,1,3,2,#FFFFFF,0,A,,"_s));
    EXPECT_TRUE(LogHas(u"Font tag <> not found"_s));
}

TEST_F(HtmlTextTest, GradientBackgroundIsPaintedOverThePlaceholder)
{
    ASSERT_TRUE(HtmlText(u"1,<t>x</t>,1,1,3.5,2,#FF0000#0000FF@0,0,A"_s));
    const QRgb left = At(125, 340);
    const QRgb right = At(525, 340);
    // One end of the gradient is red, the other blue.
    EXPECT_GT(std::abs(qRed(left) - qRed(right)), 200);
    EXPECT_GT(std::abs(qBlue(left) - qBlue(right)), 200);
}

TEST_F(HtmlTextTest, FittingBringsTheSecondLineIntoTheBox)
{
    engine.DoHtmlFont(deck, u"f1,Arial,80,B,#FF0000"_s, 1, 1);
    engine.DoHtmlFont(deck, u"f2,Arial,80,B,#0000FF"_s, 1, 1);
    // The box runs from (118, 118) to (591, 236): one line of 80 pixel letters fills it.
    const QRect box(118, 118, 473, 118);
    const auto blueIn = [&] {
        int64_t n = 0;
        for (int32_t y = box.top(); y <= box.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(card.constScanLine(y));
            for (int32_t x = box.left(); x <= box.right(); ++x)
                n += qBlue(row[x]) > 200 && qRed(row[x]) < 80 && qGreen(row[x]) < 80;
        }
        return n;
    };
    const bool wasRunning = DMBase().Running;
    DMBase().Running = true;
    ASSERT_TRUE(HtmlText(u"1,H<br><f2>H</f2>,1,1,4,1,#FFFFFF,0,A,100,f1"_s));
    EXPECT_EQ(blueIn(), 0);
    card.fill(Qt::white);
    ASSERT_TRUE(HtmlText(u"1,H<br><f2>H</f2>,1,1,4,1,#FFFFFF,0,AF,100,f1"_s));
    DMBase().Running = wasRunning;
    EXPECT_GT(blueIn(), 0);
    EXPECT_FALSE(LogHas(u"fitting stopped"_s));
}

TEST_F(HtmlTextTest, FittingWithEngineAMeasuresTheTextNotTheFullHeightPage)
{
    // Without a main tag the fit measures the drawn page, whose body the full-height style
    // stretches to the box: a text that fits must keep its size all the same.
    engine.DoHtmlFont(deck, u"f1,Arial,40,B,#FF0000"_s, 1, 1);
    const QRect box(118, 118, 473, 236);
    const bool wasRunning = DMBase().Running;
    DMBase().Running = true;
    ASSERT_TRUE(HtmlText(u"1,<f1>H</f1>,1,1,4,2,#FFFFFF,0,A"_s));
    const QRect plain = InkWithin(card, box, 0xFFFFFF);
    card.fill(Qt::white);
    ASSERT_TRUE(HtmlText(u"1,<f1>H</f1>,1,1,4,2,#FFFFFF,0,AF"_s));
    DMBase().Running = wasRunning;
    const QRect fitted = InkWithin(card, box, 0xFFFFFF);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(fitted, plain);
    // Measuring the page, every attempt overflowed until the sizes could shrink no further.
    EXPECT_FALSE(LogHas(u"less than zero"_s));
    EXPECT_FALSE(LogHas(u"fitting stopped"_s));
}

TEST_F(HtmlTextTest, EmptyTextOnlyRecordsTheRawRectangle)
{
    ASSERT_TRUE(HtmlText(u"1,,1,1,-1,1,#00FF00,0,A"_s));
    EXPECT_EQ(InkBounds(), QRect());
    EXPECT_EQ(deck.LastDrawnRect.Left, 118);
    EXPECT_EQ(deck.LastDrawnRect.Right, 0);
}

TEST_F(HtmlTextTest, MeasuredTextLimitIsCentredAndGrownByTheMargins)
{
    engine.DoHtmlMargins(deck, u"t,10%,,,20%,center"_s, 1, 1);
    const HtmlFontMargins& m = deck.HtmlFonts->Row(deck.HtmlFonts->IndexOf(u"t")).Margins;
    ASSERT_EQ(m.AlignCode, 1);
    ASSERT_TRUE(HtmlText(u"1,Hi,1,1,3.5,2,#FFFFFF,0,A,,t"_s));
    const EdgeRect r = deck.TextRect;
    // Centred on the box (118, 118) to (532, 354), the top grown by the top margin and the
    // bottom by the bottom margin.
    EXPECT_NEAR((r.Left + r.Right) / 2.0, (118 + 532) / 2.0, 1.0);
    EXPECT_NEAR((r.Top + m.MarginTopPx + r.Bottom - m.MarginBottomPx) / 2.0, (118 + 354) / 2.0, 1.0);
    EXPECT_GT(r.Bottom - r.Top, m.MarginTopPx + m.MarginBottomPx);
    EXPECT_LT(r.Bottom - r.Top, m.MarginTopPx + m.MarginBottomPx + 120);
}

TEST_F(HtmlTextTest, BackgroundPictureIsWrittenAtTheDeckResolution)
{
    deck.Dpi = 300;
    QPainter(&card).fillRect(QRect(0, 0, 700, 700), Qt::red);
    ASSERT_TRUE(HtmlText(u"1,<t>Hi</t>,1,1,3.5,2,#FFFFFF,0,AB"_s));
    QString picture;
    for (const QString& file : deck.TempFiles)
        if (file.endsWith(u".bmp"))
            picture = file;
    ASSERT_FALSE(picture.isEmpty());
    const QImage read(picture);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.dotsPerMeterX(), 11811);
    EXPECT_EQ(read.pixel(read.width() / 2, read.height() / 2) & 0xFFFFFF, 0xFF0000u);
    // The page shows the card's red through its background picture.
    EXPECT_EQ(At(500, 330), 0xFF0000u);
}

} // namespace
