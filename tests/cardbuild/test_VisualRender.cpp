#include "GuiFonts.h"
#include "ShapeFixture.h"

#include "cardbuild/u_VisualRender.h"
#include "core/u_Const_Functions.h"
#include "deck/u_HtmlFonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A 6 x 9 cm card of 600 x 900 pixels shown on a card layer of the same size, so that layer places
// read as card pixels.
class VisualRenderTest : public ShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void Open(const QStringList& scriptLines, const QString& block)
    {
        PrepareSized(scriptLines, 6, 9, 254, 3);
        deck.ResetDrawState();
        render.Card = { 0, 0, 600, 900, 1, 1 };
        render.CardCount = deck.Cards;
        render.LabelNames = deck.Labels.Names();
        render.LabelValues = deck.Labels.Values();
        LoadVisualBlock(block, deck, render.Card, objects, view);
        render.RenderBlock();
        render.TakeDrawCount();
    }

    TVisualObject& Object(size_t i) { return *objects.Objects.at(i); }
    const QImage& Picture(size_t i) { return static_cast<HeadlessVisualLayer&>(*Object(i).Layer).Image(); }
    LayerPlace Place(size_t i) { return Object(i).Layer->Place(); }

    // The card that a build draws from the block's lines, cut where the object's layer stands.
    QImage BuiltCut(const QStringList& lines, const LayerPlace& place)
    {
        deck.ResetDrawState();
        card.fill(TVisualPreviewer::KeyColor);
        for (const QString& line : lines) {
            const QString params = line.section(u'=', 1);
            if (line.startsWith("EDGE"))
                engine.DoEdge(deck, params, 1, false, 0);
            else if (line.startsWith("BRUSH"))
                engine.DoBrush(deck, params, 1, false, 0);
            else
                engine.DoRectangle(card, deck, params, 1, false, 0);
        }
        // As the preview shows it: the key colour transparent.
        QImage cut = card.copy(QRect(QPoint(int(place.Left), int(place.Top)), QPoint(int(place.Right) - 1, int(place.Bottom) - 1)))
                         .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < cut.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
            std::replace(row, row + cut.width(), TVisualPreviewer::KeyColor, TVisualPreviewer::KeyColor & 0x00FFFFFF);
        }
        return cut;
    }

    VisualBlock objects;
    VisualBlockView view;
    TVisualRender render { engine, deck, objects, view };
};

QString Written(const VisualBlock& block, TDeck& deck, const VisualCardView& card)
{
    return BuildVisualBlock(block, deck, card);
}

TEST_F(VisualRenderTest, TheWritersFractionsPlaceTheLayerExactly)
{
    Open({},
        "RECTANGLE=,{100/3}%,{1/8}%,{50/3}%,{-20/-1}%,#FF0000\n"
        ";Rectangle(locked)\nRECTANGLE=,{1+1}%,0%,10%,10%,#FF0000\n");
    EXPECT_EQ(render.ParamsRect(VisualKind::Rectangle, "1-3,{100/3}%,{1/8}%,{50/3}%,{-20/-1}%"),
        (LayerPlace { 200, 1.125F, 300, 181.125F }));
    EXPECT_EQ(render.ParamsRect(VisualKind::Rectangle, "1-3,{1+1}%,0%,10%,10%"), std::nullopt);
    EXPECT_EQ(Place(0), (LayerPlace { 200, 1.125F, 300, 181.125F }));
    EXPECT_FALSE(Object(0).Locked());
    EXPECT_TRUE(Object(1).Locked());
    // Drawn where its text says, the object is still untouched: its text comes back as read.
    EXPECT_EQ(Written(objects, deck, render.Card),
        "RECTANGLE=1-3,{100/3}%,{1/8}%,{50/3}%,{-20/-1}%,#FF0000\n;Rectangle(locked)\n"
        "RECTANGLE=1-3,{1+1}%,0%,10%,10%,#FF0000\n");
}

TEST_F(VisualRenderTest, ShapesAreDrawnAsTheBuildDrawsThemWithTheSettingsAbove)
{
    const QStringList lines { "EDGE=1-3,DASH", "BRUSH=1-3,CROSS", "RECTANGLE=,10%,10%,50%,50%,#FF0000" };
    Open({}, lines.join(u'\n'));
    EXPECT_EQ(Place(2), (LayerPlace { 60, 90, 360, 540 }));
    EXPECT_EQ(Picture(2), BuiltCut(lines, Place(2)));

    // Without the settings (a new object of the tool box) the pen and brush are a build's first.
    const QImage plain = BuiltCut({ lines[2] }, Place(2));
    render.RefreshVisualObject(Object(2), {}, -1, 1, render.PreviewLine(Object(2)), false, {}, {}, {}, {});
    EXPECT_EQ(Picture(2), plain);
    EXPECT_NE(plain, BuiltCut(lines, Place(2)));
}

TEST_F(VisualRenderTest, PlacesComeFromPercentagesElseFromTheDrawnRegion)
{
    Open({}, "LINE=1-3,80%,10%,20%,90%,#000000\n"
             "TRACK=1-3,10%,20%,30%,40%,5%,#000000\n"
             "RECTANGLE=1-3,{1+1}%,10%,20%,20%,#00FF00\n"
             "IMAGE=1-3,,10%,50%,30%,20%\n");
    EXPECT_EQ(Place(0), (LayerPlace { 120, 90, 480, 810 }));
    EXPECT_EQ(Object(0).LineDirection, 3);
    EXPECT_EQ(Place(1), (LayerPlace { 60, 180, 180, 360 }));

    // An expression: where the handler drew, and the object cannot be dragged.
    EXPECT_TRUE(Object(2).Locked());
    EXPECT_NEAR(Place(2).Left, 12, 1);
    EXPECT_NEAR(Place(2).Right, 132, 1);

    // An image without a file: a black box at its place.
    EXPECT_EQ(Place(3), (LayerPlace { 60, 450, 240, 630 }));
    EXPECT_EQ(Picture(3).pixel(90, 90) & 0xFFFFFF, 0u);

    const QString text = Written(objects, deck, render.Card);
    EXPECT_TRUE(text.contains("LINE=1-3,80%,10%,20%,90%,#000000\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("TRACK=1-3,10%,20%,30%,40%,5%,#000000\n")) << text.toStdString();
}

TEST_F(VisualRenderTest, TextsAreTransparentOnlyWhenTheirFontSaysSo)
{
    Open({}, "FONT=Arial,32,T,#000000\nTEXT=1-3,\"Ab\",0%,0%,50%,20%\nFONT=Arial,32,,#000000\n"
             "TEXT=1-3,\"Ab\",0%,50%,50%,20%\n");
    EXPECT_EQ(qAlpha(Picture(1).pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(Picture(3).pixel(1, 1)), 255);
}

TEST_F(VisualRenderTest, LabelReferencesBecomeExpressions)
{
    render.LabelNames = { "[COL]", "[NAME]" };
    EXPECT_EQ(LabelToExpression("[COL]"), "{COL?}");
    EXPECT_EQ(render.LabelsToExpressions("[col],[NAME]x,[other]"), "{COL?},{NAME?}x,[other]");
}

TEST_F(VisualRenderTest, RenderEntryResolvesLabelRangesAndBindings)
{
    Open({ "[COL]=1-3", "[TYPE]=1|2|2" }, "RECTANGLE=1-3,0%,0%,10%,10%,#FF0000\nTEXT=1-3,\"A\",0%,50%,50%,10%\n");
    render.VisualObject_Render(Object(0), "[COL],0%,0%,10%,10%,#FF0000,[col]", false, true);
    EXPECT_EQ(Object(0).CardMask, "111");
    // The tail keeps the reference, which the block is written back with.
    EXPECT_EQ(Object(0).TailParams, "#FF0000,[col]");

    render.VisualObject_Render(Object(1), "LABELRANGE([TYPE],2),\"A\",0%,50%,50%,10%", false, true);
    EXPECT_EQ(Object(1).RangeLabel, "[TYPE]");
    EXPECT_EQ(Object(1).RangeValue, "2");
    EXPECT_EQ(Object(1).RangeSequence, "1|2|2");
    EXPECT_EQ(Object(1).CardMask, "111");

    // Drawn again from its script line, the object keeps its bindings.
    render.VisualObject_Render(Object(1), render.ObjectLine(Object(1)), false, true);
    EXPECT_EQ(Object(1).RangeLabel, "[TYPE]");
    EXPECT_EQ(Object(1).RangeValue, "2");

    EXPECT_EQ(TVisualRender::InsertRangeArgument("LABELRANGE([A])", "2"), "LABELRANGE([A],2)");
    EXPECT_EQ(TVisualRender::InsertRangeArgument("1-3", "2"), "1-3");
}

TEST_F(VisualRenderTest, HtmlFontPreviewsLeaveNoStaleDefinitions)
{
    Open({}, "HTMLFONT=one,Arial,12,,#000000\n");
    TVisualObject& font = Object(0);
    render.VisualObject_Render(font, "one,Arial,12,,#000000", false, true);
    render.VisualObject_Render(font, "one,Arial,14,,#000000", false, true);
    EXPECT_GE(deck.HtmlFonts->IndexOf(u"one"), 0);
    HtmlFontStyle kept;
    kept.Tag = "kept";
    deck.HtmlFonts->Add(kept);
    render.VisualObject_Render(font, "two,Arial,12,,#000000", false, true);
    EXPECT_LT(deck.HtmlFonts->IndexOf(u"one"), 0);
    EXPECT_GE(deck.HtmlFonts->IndexOf(u"two"), 0);
    EXPECT_GE(deck.HtmlFonts->IndexOf(u"kept"), 0);
}

TEST_F(VisualRenderTest, SettingChangesRedrawOnlyWhatTheyAffect)
{
    Open({}, "RECTANGLE=1-3,0%,0%,10%,10%,#FF0000\n"
             "TEXT=1-3,\"A\",0%,80%,50%,10%\n"
             "EDGE=1-3,SOLID\n"
             "RECTANGLE=1-3,10%,0%,10%,10%,#FF0000,#00FF00,0.1\n"
             "TEXT=1-3,\"B\",50%,80%,50%,10%\n"
             "CIRCLE=1-3,20%,0%,10%,10%,#FF0000\n"
             "EDGE=1-3,SOLID\n"
             "RECTANGLE=1-3,30%,0%,10%,10%,#FF0000\n"
             "FONT=Arial,20,,#000000\n"
             "TEXT=1-3,\"C\",0%,90%,50%,10%\n");
    const QImage before0 = Picture(0);
    const QImage before7 = Picture(7);
    const QImage before3 = Picture(3);

    // A dashed edge redraws the rectangle and circle after it up to the next EDGE, no text.
    render.VisualObject_Render(Object(2), "1-3,DASH", false, true);
    EXPECT_EQ(render.TakeDrawCount(), 2);
    EXPECT_NE(Picture(3), before3);
    EXPECT_EQ(Picture(0), before0);
    EXPECT_EQ(Picture(7), before7);

    // A FONT redraws the texts after it and none before.
    const QImage text1 = Picture(1);
    render.VisualObject_Render(Object(8), "Arial,40,,#FF0000", false, true);
    EXPECT_EQ(render.TakeDrawCount(), 1);
    EXPECT_EQ(Picture(1), text1);
}

TEST_F(VisualRenderTest, ToolObjectsFillRowsFromTheTopLeft)
{
    Open({}, "RECTANGLE=1-3,50%,50%,10%,10%,#FF0000\n");
    using namespace VisualKind;
    const auto place = [&](uint8_t kind) { return render.AddToolObject(kind, false, false).Layer->Place(); };
    EXPECT_EQ(place(Rectangle), (LayerPlace { 0, 0, 120, 180 }));
    EXPECT_EQ(place(Rectangle), (LayerPlace { 120, 0, 240, 180 }));
    EXPECT_EQ(place(Rectangle), (LayerPlace { 240, 0, 360, 180 }));
    EXPECT_EQ(place(Text), (LayerPlace { 0, 180, 600, 360 }));

    TStringListD placements;
    for (int i = 0; i < 5; ++i)
        placements.append(render.NextPlacement(100, 20));
    EXPECT_EQ(placements.last(), "0%,0%,100%,100%");
    EXPECT_EQ(placements[2], "0%,80%,100%,20%");

    // A new image shows a black box; settings without a place are written as their defaults.
    TVisualObject& image = render.AddToolObject(Image, false, false);
    EXPECT_EQ(static_cast<HeadlessVisualLayer&>(*image.Layer).Image().pixel(5, 5) & 0xFFFFFF, 0u);
    for (const uint8_t kind : { Font, EndLayer, ImageFilter })
        EXPECT_FALSE(render.AddToolObject(kind, false, false).Layer);
    const QString text = Written(objects, deck, render.Card);
    EXPECT_TRUE(text.endsWith("FONT=Arial,32,,#000000\nENDLAYER\nIMAGEFILTER=LINEAR\n")) << text.toStdString();
}

} // namespace
