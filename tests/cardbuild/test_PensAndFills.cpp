// EDGE, CORRECTION, the custom dash pattern, the zero-size warning, BRUSH and GRADIENTS.
#include "ShapeFixture.h"

#include <QTemporaryDir>

namespace {

TEST(DashPattern, LettersMakeDashesAndGaps)
{
    TLog log;
    TEngine engine(log);
    const struct {
        const char* Pattern;
        int32_t Width;
        std::vector<uint32_t> Expected;
    } cases[] = {
        { "OS", 3, { 1, 6 } }, { "OSDSOS", 3, { 1, 6, 6, 6, 1, 6 } }, { "DDSO", 3, { 12, 6, 1 } },
        { "SOD", 3, { 7, 6 } }, // rotated to ODS
        { "O", 4, { 1 } }, { "", 2, { 1, 4 } }, { "SS", 2, {} }, // no dash at all: the pen draws nothing
        { "OXO", 1, { 1 } }, // X changes nothing, and the O after it follows no O, D or S
    };
    for (const auto& c : cases) {
        engine.BuildDashPattern(QString::fromLatin1(c.Pattern), c.Width);
        EXPECT_EQ(engine.DashPattern, c.Expected) << c.Pattern;
    }
}

TEST_F(ValidateTest, ZeroSizeWarnsOnPlainDecimalZerosOnly)
{
    const struct {
        const char* Width;
        const char* Height;
        QStringList Expected;
    } cases[] = {
        { "0", "2", { "7: Warning - element's width equal to zero" } },
        { "0.0", "000",
            { "7: Warning - element's width equal to zero", "7: Warning - element's height equal to zero" } },
        { "{0}", "-0", {} },
        { "0%", "1.2.3", {} },
        { " 000 ", "0", {} },
        { "", "1", {} },
    };
    for (const auto& c : cases) {
        const qsizetype before = log.History().size();
        engine.WarnZeroSize(QString::fromUtf8(c.Width), QString::fromUtf8(c.Height), "7");
        EXPECT_EQ(log.History().mid(before), c.Expected) << c.Width << " " << c.Height;
    }
}

TEST_F(ShapeTest, EdgeWordsSetThePenState)
{
    Prepare({});
    const struct {
        const char* Params;
        uint8_t Type, Tip, Join;
        const char* Pattern;
        bool Null;
    } cases[] = {
        { "1,DASH", 1, 0, 0, "", false },
        { "1,custom,sod", 5, 0, 0, "SOD", false },
        { "1,NULL", 5, 0, 0, "", true },
        { "1,WHATEVER,,FLAT,MITER", 5, 2, 2, "", true }, // an unknown type changes nothing
        { "1,SOLID,,SQUARE", 0, 1, 2, "", false },
        { "1,INSIDE,,ROUND,BEVEL", 6, 0, 1, "", false },
        { "1-2,CUSTOM,OS|DS", 5, 0, 1, "OS", false },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine.DoEdge(deck, c.Params, 1, false, 0));
        EXPECT_EQ(deck.EdgeType, c.Type) << c.Params;
        EXPECT_EQ(deck.EdgeTip, c.Tip) << c.Params;
        EXPECT_EQ(deck.EdgeJoin, c.Join) << c.Params;
        EXPECT_EQ(deck.EdgePattern, c.Pattern) << c.Params;
        EXPECT_EQ(deck.EdgeNull, c.Null) << c.Params;
    }
    EXPECT_FALSE(engine.DoEdge(deck, "2,DASH", 1, false, 0));
    EXPECT_EQ(deck.EdgeType, 5);
}

TEST_F(ShapeTest, DashedBorderLeavesGapsAlongTheEdge)
{
    Prepare({ "EDGE=1,CUSTOM,OSSS", "RECTANGLE=1,0,0,1,1,#000000,EMPTY,0.03" }, 6.0, 254);
    ASSERT_TRUE(engine.DoEdge(deck, Params(0), 1, false, 0));
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(1), 1, false, 1));
    int32_t ink = 0;
    for (int32_t x = 5; x < 95; ++x)
        ink += At(x, 0) != 0xFFFFFF;
    EXPECT_GT(ink, 5);
    EXPECT_LT(ink, 60);
}

TEST_F(ShapeTest, ADashedBorderBeyondTheDashLimitIsReportedWithItsLine)
{
    // A card two pixels high and two million wide: its border runs four million pixels, one
    // dash every three (the dash one pixel, the gap two pen widths).
    Prepare({ "EDGE=1,CUSTOM,OS,FLAT", "RECTANGLE=1,0,0,100%,100%,#000000,EMPTY,0.01" }, 6.0, 254);
    deck.CardWidth = 20000;
    deck.CardHeight = 0.02;
    deck.UpdatePixelSizes();
    card = QImage(deck.CardPixelWidth, deck.CardPixelHeight, QImage::Format_RGB32);
    ASSERT_TRUE(engine.DoEdge(deck, Params(0), 1, false, 0));
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(1), 1, false, 1));
    EXPECT_TRUE(log.History().contains("2: Dashed border stopped after 1000000 dashes"))
        << log.History().join('\n').toStdString();
}

TEST_F(ShapeTest, CorrectionSwitchIsOnOnlyForOn)
{
    Prepare({});
    const std::pair<const char*, bool> cases[]
        = { { "1,on", true }, { "1,1", false }, { "1,ON", true }, { "1,", false } };
    for (const auto& [params, on] : cases) {
        deck.Correction = !on;
        ASSERT_TRUE(engine.DoCorrection(deck, params, 1, false));
        EXPECT_EQ(deck.Correction, on) << params;
    }
}

TEST_F(ShapeTest, HatchBrushLeavesTheCardBetweenItsLines)
{
    Prepare({ "BRUSH=1,SQUARE", "RECTANGLE=1,0,0,1,1,#FF0000,#FF0000" }, 6.0, 254);
    ASSERT_TRUE(engine.DoBrush(deck, Params(0), 1, false, 0));
    EXPECT_EQ(deck.BrushStyle, 6);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(1), 1, false, 1));
    int32_t red = 0;
    for (int32_t x = 10; x < 90; ++x)
        red += At(x, 50) == 0xFF0000;
    EXPECT_GT(red, 5);
    EXPECT_LT(red, 40);
}

TEST_F(ShapeTest, CustomBrushTilesItsPictureOrReportsTheFile)
{
    QTemporaryDir folder;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(picture.save(folder.filePath("dots.png")));
    Prepare({ "BRUSH=1,CUSTOM,dots.png,0.04,0.04", "BRUSH=1,CUSTOM,\"sub/none.png\",1", "BRUSH=1,SOLID",
                "RECTANGLE=1,0,0,1,1,#FF0000,#FF0000" },
        6.0, 254);
    deck.Folder = folder.path();
    ASSERT_TRUE(engine.DoBrush(deck, Params(0), 1, false, 0));
    ASSERT_EQ(deck.BrushBitmap.size(), QSize(4, 4));
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(3), 1, false, 3));
    EXPECT_EQ(At(50, 50), 0x0000FFu);
    EXPECT_EQ(At(48, 48), 0xFFFFFFu); // tiles from the card's corner

    ASSERT_TRUE(engine.DoBrush(deck, Params(1), 1, false, 1));
    EXPECT_EQ(log.History().last(), "2: Missing image file <none.png>");
    EXPECT_TRUE(deck.BrushBitmap.isNull());

    ASSERT_TRUE(engine.DoBrush(deck, Params(0), 1, false, 0));
    ASSERT_TRUE(engine.DoBrush(deck, Params(2), 1, false, 2));
    EXPECT_TRUE(deck.BrushBitmap.isNull());
    EXPECT_EQ(deck.BrushStyle, 0);
}

TEST_F(ShapeTest, GradientsStoresSettingsModesAndStops)
{
    Prepare({ "GRADIENTS=1,2,30,FM,1,2,#FF0000@10@30#00FF00@50,1.5,4,0.5,zz" }, 6.0, 254);
    ASSERT_TRUE(engine.DoGradients(deck, Params(0), 1, false, 0));
    EXPECT_EQ(deck.GradientCompression, 2);
    EXPECT_EQ(deck.GradientRotation, 30);
    EXPECT_EQ(deck.GradientMode, 2);
    EXPECT_EQ(deck.GradientPoint, QPoint(100, 200));
    EXPECT_DOUBLE_EQ(deck.GradientPointX, 100.0 / 600);
    EXPECT_EQ(deck.GradientFactor, 1.5);
    EXPECT_EQ(deck.GradientTwist, 4);
    EXPECT_EQ(deck.GradientScatter, 0.5);
    EXPECT_EQ(deck.GradientMap, "zz");
    ASSERT_EQ(deck.GradientBands.size(), 3u);
    const std::pair<const char*, double> stops[]
        = { { "#FF0000", 10 }, { "#FF0000", 30 }, { "#00FF00", 50 } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(deck.GradientBands[i].first, stops[i].first);
        EXPECT_EQ(deck.GradientBands[i].second.Position, stops[i].second);
        EXPECT_EQ(deck.GradientBands[i].second.Compression, 2);
        EXPECT_EQ(deck.GradientBands[i].second.Rotation, 30);
        EXPECT_EQ(deck.GradientBands[i].second.Centre, QPoint(100, 200));
    }
    ASSERT_TRUE(engine.DoGradients(deck, "1,1,0,D", 1, false, 0));
    EXPECT_TRUE(deck.GradientBands.empty());
    EXPECT_EQ(deck.GradientMode, 0);
    EXPECT_EQ(deck.GradientCompression, 1);
}

TEST_F(ShapeTest, FlagsOverridesChangeTheFlagsOfTheirDirective)
{
    Prepare({});
    deck.SetDirectiveFlags("GRADIENTS", "-FP");
    ASSERT_TRUE(engine.DoGradients(deck, "1,1,0,FM", 1, false, 0));
    EXPECT_EQ(deck.GradientMode, 4);
    EXPECT_EQ(deck.ApplyFlags("FFM", "GRADIENTS"), "MP");
    EXPECT_EQ(deck.ApplyFlags("FFM", "BRUSH"), "FFM");
}

} // namespace
