// The frame with sizing handles that moves and resizes one layer of a LayerView by the mouse: the
// visual editor's selection and the play-test table's pieces.
#pragma once

#include "deck/u_VisualLayer.h"

#include <QGraphicsObject>

#include <cstdint>
#include <functional>

class LayerView;
class SceneLayer;

class RubberBand final : public QGraphicsObject {
public:
    // What a drag does: nothing, move the whole place, or move the sides of one handle.
    enum class DragState { None, Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    // Called for every mouse move of a drag with the place before the move and the place the
    // move gives, which the call may change; the band and its layer take newPlace afterwards.
    using ResizingHandler = std::function<void(
        const LayerPlace& oldPlace, LayerPlace& newPlace, DragState state, Qt::KeyboardModifiers modifiers)>;
    // A button pressed on the band (before a drag starts) or released after it.
    using ButtonHandler = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)>;

    // On the view, above every layer, detached and hidden. Handles reach handleSize view pixels
    // either side of their points, whatever the view's scale.
    RubberBand(LayerView& view, int32_t handleSize);

    // Follows the layer's place and is shown; nullptr detaches and hides the band.
    void SetLayer(SceneLayer* layer);
    SceneLayer* Layer() const { return m_layer; }
    // Takes the layer's place again, after the layer was moved by other means than the band.
    void Sync();

    LayerPlace Place() const { return m_place; }
    // Moves the band and its layer.
    void SetPlace(const LayerPlace& place);
    // A drag never makes the place narrower or lower than these (1 by 1 to begin with).
    void SetMinimumSize(float width, float height);
    // Without sizing handles the band only moves its layer: the frame shows, no handle does.
    void SetSizingHandles(bool on);

    ResizingHandler OnResizing;
    ButtonHandler OnPress;
    ButtonHandler OnRelease;

    // The handle under the scene point, else Move inside the place, else None.
    DragState HitTest(QPointF scenePoint) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The handles' reach in scene units at the view's present scale.
    double HandleReach() const;
    // The place and the view's scale as they are now, with the geometry change announced.
    void Refresh(const LayerPlace& place, double viewScale);

    LayerView& m_view;
    SceneLayer* m_layer = nullptr;
    LayerPlace m_place;
    int32_t m_handleSize;
    bool m_sizing = true;
    double m_viewScale;
    float m_minWidth = 1;
    float m_minHeight = 1;
    DragState m_drag = DragState::None;
    QPointF m_pressPoint;
    LayerPlace m_pressPlace;
};
