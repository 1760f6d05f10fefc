// The sizing frame on a layer view: its handles at every scale, moving and resizing its layer by
// the mouse through the resizing handler, the minimum size, and the button notifications.
#include "widgets/u_RubberBand.h"

#include "WidgetsEnvironment.h"

#include "widgets/u_LayerView.h"

#include <QGraphicsScene>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

using DragState = RubberBand::DragState;

struct BandOnView : ::testing::Test {
    BandOnView()
    {
        view.setFixedSize(400, 400);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setSceneRect(0, 0, 400, 400);
        layer->SetPlace({ 100, 100, 200, 150 });
        band.SetLayer(layer.get());
    }

    void Mouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = view.mapFromScene(scenePoint);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }

    LayerView view;
    std::unique_ptr<SceneLayer> layer = view.AddLayer();
    RubberBand band { view, 3 };
};

TEST_F(BandOnView, HandlesKeepTheirSizeInViewPixelsAtEveryScale)
{
    const struct {
        double Zoom;
        QPointF At;
        DragState State;
    } cases[] = {
        { 1, { 100, 100 }, DragState::TopLeft },
        { 1, { 203, 153 }, DragState::BottomRight },
        { 1, { 150, 97 }, DragState::Top },
        { 1, { 197, 125 }, DragState::Right },
        { 1, { 150, 125 }, DragState::Move },
        { 1, { 205, 125 }, DragState::None },
        // At scale 4 three view pixels are less than a layer pixel.
        { 4, { 197, 125 }, DragState::Move },
        { 4, { 200.5, 125 }, DragState::Right },
        // At scale 0.5 they reach 6 layer pixels.
        { 0.5, { 205, 125 }, DragState::Right },
    };
    for (const auto& c : cases) {
        view.SetZoom(c.Zoom);
        band.Sync();
        EXPECT_EQ(band.HitTest(c.At), c.State) << c.Zoom << " " << c.At.x() << "," << c.At.y();
        EXPECT_TRUE(band.boundingRect().contains(c.At) || c.State == DragState::None);
    }
}

TEST_F(BandOnView, DragsCallTheHandlerBeforeTheLayerMovesAndKeepAMinimumSize)
{
    std::vector<LayerPlace> before;
    std::vector<DragState> states;
    band.OnResizing = [&](const LayerPlace& oldPlace, LayerPlace& newPlace, DragState state, Qt::KeyboardModifiers) {
        before.push_back(oldPlace);
        states.push_back(state);
        EXPECT_EQ(layer->Place(), oldPlace);
        if (state == DragState::Right)
            newPlace.Right += 1; // the handler's word is final
    };
    Drag({ 150, 125 }, { 160, 145 });
    EXPECT_EQ(layer->Place(), (LayerPlace { 110, 120, 210, 170 }));
    Drag({ 210, 145 }, { 240, 300 });
    EXPECT_EQ(layer->Place(), (LayerPlace { 110, 120, 241, 170 }));
    EXPECT_EQ(band.Place(), layer->Place());
    // The left handle far past the right side stops one pixel before it.
    Drag({ 110, 145 }, { 390, 145 });
    EXPECT_EQ(layer->Place(), (LayerPlace { 240, 120, 241, 170 }));
    // On a place one pixel wide the corners cover the side handles: the top-left corner far
    // down stops one pixel above the bottom and leaves the left side where it is.
    Drag({ 240, 120 }, { 240, 390 });
    EXPECT_EQ(layer->Place(), (LayerPlace { 240, 169, 241, 170 }));
    EXPECT_EQ(states, (std::vector<DragState> { DragState::Move, DragState::Right, DragState::Left, DragState::TopLeft }));
    EXPECT_EQ(before.front(), (LayerPlace { 100, 100, 200, 150 }));
}

TEST_F(BandOnView, PressAndReleaseAreReportedAndADetachedBandIsHidden)
{
    std::vector<Qt::MouseButton> pressed;
    std::vector<Qt::MouseButton> released;
    band.OnPress = [&](Qt::MouseButton button, Qt::KeyboardModifiers) { pressed.push_back(button); };
    band.OnRelease = [&](Qt::MouseButton button, Qt::KeyboardModifiers) { released.push_back(button); };
    Drag({ 150, 125 }, { 150, 125 });
    EXPECT_EQ(pressed, std::vector<Qt::MouseButton> { Qt::LeftButton });
    EXPECT_EQ(released, std::vector<Qt::MouseButton> { Qt::LeftButton });
    EXPECT_EQ(layer->Place(), (LayerPlace { 100, 100, 200, 150 }));

    band.SetLayer(nullptr);
    EXPECT_FALSE(band.isVisible());
    Drag({ 150, 125 }, { 170, 125 });
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(layer->Place(), (LayerPlace { 100, 100, 200, 150 }));
}

} // namespace
