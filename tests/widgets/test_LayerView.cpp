// The layered card view: layers drawn into their places, stacked by z-order, keyed by draw mode,
// hidden, and zoomed.
#include "widgets/u_LayerView.h"

#include "WidgetsEnvironment.h"

#include <QGraphicsScene>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// QImage pixels are 0xAARRGGBB, while TColor keeps red in its low byte. So RedColor and Red are
// the same colour, as the tests that fill with RedColor and read Red show.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Background = 0xFF00FF00;
constexpr TColor RedColor = 0x0000FF;
constexpr TColor BlueColor = 0xFF0000;

// The scene's layer pixels 0..400 x 0..600 drawn one to one over a green card.
QImage Render(LayerView& view)
{
    QImage picture(400, 600, QImage::Format_ARGB32);
    picture.fill(Background);
    QPainter painter(&picture);
    // Source and target rectangles are equal, so one scene unit lands on one image pixel. Anything
    // no layer covers keeps the green card fill.
    view.scene()->render(&painter, QRectF(0, 0, 400, 600), QRectF(0, 0, 400, 600));
    return picture;
}

// The caller gets sole ownership of the layer, and the last test shows it may outlive the view.
std::unique_ptr<SceneLayer> FilledLayer(LayerView& view, LayerPlace place, TColor color)
{
    auto layer = view.AddLayer();
    layer->SetPlace(place);
    layer->Fill(color);
    return layer;
}

} // namespace

TEST(LayerView, LayerDrawsItsPictureInsideItsPlaceOnly)
{
    LayerView view;
    auto layer = view.AddLayer();
    // The place reads left, top, right, bottom, so the 30 by 45 picture is stretched tenfold to
    // 300 by 450.
    layer->SetPlace({ 60, 90, 360, 540 });
    QImage red(30, 45, QImage::Format_RGB32);
    red.fill(Red);
    layer->SetImage(red);

    const QImage picture = Render(view);
    // The probes stay two or three pixels inside or outside each edge, so the check does not hang
    // on the exact border pixel.
    EXPECT_EQ(picture.pixel(210, 315), Red);
    EXPECT_EQ(picture.pixel(62, 92), Red);
    EXPECT_EQ(picture.pixel(357, 537), Red);
    EXPECT_EQ(picture.pixel(57, 315), Background);
    EXPECT_EQ(picture.pixel(363, 315), Background);
    EXPECT_EQ(picture.pixel(210, 87), Background);
    EXPECT_EQ(picture.pixel(210, 543), Background);
}

TEST(LayerView, HigherZOrderShowsWhereLayersOverlap)
{
    // Both stacking orders are run, so the overlap's colour must follow the z-order and not the
    // order the layers were added.
    for (const bool redOnTop : { false, true }) {
        LayerView view;
        auto red = FilledLayer(view, { 0, 0, 200, 200 }, RedColor);
        auto blue = FilledLayer(view, { 100, 100, 300, 300 }, BlueColor);
        red->SetZOrder(redOnTop ? 2 : 1);
        blue->SetZOrder(redOnTop ? 1 : 2);

        const QImage picture = Render(view);
        // Only 100..200 on both axes is covered by both layers. The other two probes each lie
        // inside just one layer, so they never change.
        EXPECT_EQ(picture.pixel(150, 150), redOnTop ? Red : Blue) << "red on top: " << redOnTop;
        EXPECT_EQ(picture.pixel(50, 50), Red);
        EXPECT_EQ(picture.pixel(250, 250), Blue);
    }
}

TEST(LayerView, KeyColourIsTransparentInDrawModesOneToThree)
{
    struct Case {
        int32_t mode;
        bool keyed;
    };
    for (const Case c :
        { Case { 0, false }, Case { 1, true }, Case { 2, true }, Case { 3, true }, Case { 5, false } }) {
        LayerView view;
        auto layer = view.AddLayer();
        layer->SetPlace({ 0, 0, 200, 200 });
        // A red frame around a key-coloured middle, scaled up twice.
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Red);
        // The 100 by 100 image is drawn into a 200 by 200 place. The middle therefore spans
        // 20..180 and holds the centre probe, while pixel 5,5 lies in the red frame.
        QPainter(&image).fillRect(10, 10, 80, 80, QColor(0xFE, 0xFE, 0xFE));
        layer->SetImage(image);
        layer->SetDrawMode(c.mode);

        const QImage picture = Render(view);
        // Where the middle is keyed out, the green card shows through. Otherwise the middle's own
        // colour is drawn.
        EXPECT_EQ(picture.pixel(100, 100), c.keyed ? Background : 0xFFFEFEFE) << "mode " << c.mode;
        EXPECT_EQ(picture.pixel(5, 5), Red) << "mode " << c.mode;
    }
}

TEST(LayerView, ExplicitKeyColourIsTransparentWhateverTheDrawMode)
{
    LayerView view;
    // No draw mode is set here; the explicit key alone makes the white fill see-through.
    auto layer = FilledLayer(view, { 0, 0, 100, 100 }, 0xFFFFFF);
    layer->SetKeyColor(0xFFFFFF);
    EXPECT_EQ(Render(view).pixel(50, 50), Background);
}

TEST(LayerView, InvisibleLayerDrawsNothingAndTakesNoClicksWhenTold)
{
    LayerView view;
    auto layer = FilledLayer(view, { 0, 0, 100, 100 }, RedColor);
    // Hiding the layer and switching its mouse events off leaves it accepting no buttons at all.
    layer->SetOptions({ .Visible = false, .MouseEvents = false });
    EXPECT_EQ(Render(view).pixel(50, 50), Background);
    EXPECT_EQ(layer->acceptedMouseButtons(), Qt::NoButton);

    // Default options make the layer visible again and take left and right clicks.
    layer->SetOptions({});
    EXPECT_EQ(Render(view).pixel(50, 50), Red);
    EXPECT_TRUE(layer->acceptedMouseButtons().testFlags(Qt::LeftButton | Qt::RightButton));
}

TEST(LayerView, MasterAlphaBlendsTheLayerOverWhatLiesBeneath)
{
    LayerView view;
    auto layer = FilledLayer(view, { 0, 0, 100, 100 }, RedColor);
    // 128 of 255 gives about half of each: red 255 × 128/255 = 128 from the layer, and green 255 ×
    // 127/255 = 127 from the card beneath.
    layer->SetMasterAlpha(128);
    const QRgb pixel = Render(view).pixel(50, 50);
    EXPECT_NEAR(qRed(pixel), 128, 2);
    EXPECT_NEAR(qGreen(pixel), 127, 2);
}

TEST(LayerView, ZoomIsTheViewsScale)
{
    LayerView view;
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.0);
    view.SetZoom(2);
    EXPECT_DOUBLE_EQ(view.Zoom(), 2.0);
    // The zoom is the view transform's scale, and m22 is its vertical factor.
    EXPECT_DOUBLE_EQ(view.transform().m22(), 2.0);
}

TEST(LayerView, LayersOutlivingTheViewCanStillBeFreed)
{
    std::unique_ptr<SceneLayer> layer;
    {
        LayerView view;
        layer = FilledLayer(view, { 0, 0, 10, 10 }, RedColor);
    }
    // After the view is gone the layer belongs to no scene, and freeing it then must still work.
    EXPECT_EQ(layer->scene(), nullptr);
    layer.reset();
}
