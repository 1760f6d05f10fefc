// The sizing frame: hit testing of its handles, the drag arithmetic and its drawing in view pixels.
#include "widgets/u_RubberBand.h"

#include "widgets/u_LayerView.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace {

using DragState = RubberBand::DragState;

// One sizing handle: the drag it starts and its place on a 3 by 3 grid over the frame.
struct Handle {
    DragState State;
    // 0 the left (top) side, 1 the middle, 2 the right (bottom) side.
    int X;
    int Y;
};

// Corners first: where a corner and a side handle overlap on a small place, the corner wins.
constexpr std::array<Handle, 8> Handles { { { DragState::TopLeft, 0, 0 }, { DragState::TopRight, 2, 0 },
    { DragState::BottomLeft, 0, 2 }, { DragState::BottomRight, 2, 2 }, { DragState::Top, 1, 0 },
    { DragState::Bottom, 1, 2 }, { DragState::Left, 0, 1 }, { DragState::Right, 2, 1 } } };

std::span<const Handle> ShownHandles(bool sizing)
{
    // Without sizing, no handles are hit-tested, shaped or drawn, so a press inside the frame can
    // only move it.
    return sizing ? std::span<const Handle>(Handles) : std::span<const Handle>();
}

QPointF HandlePoint(const LayerPlace& place, const Handle& handle)
{
    // The handle's X and Y index into these three left-middle-right and top-middle-bottom
    // coordinates.
    const double xs[] = { place.Left, (place.Left + place.Right) / 2.0, place.Right };
    const double ys[] = { place.Top, (place.Top + place.Bottom) / 2.0, place.Bottom };
    return { xs[handle.X], ys[handle.Y] };
}

bool MovesLeft(DragState s)
{
    return s == DragState::Left || s == DragState::TopLeft || s == DragState::BottomLeft;
}
bool MovesRight(DragState s)
{
    return s == DragState::Right || s == DragState::TopRight || s == DragState::BottomRight;
}
bool MovesTop(DragState s)
{
    return s == DragState::Top || s == DragState::TopLeft || s == DragState::TopRight;
}
bool MovesBottom(DragState s)
{
    return s == DragState::Bottom || s == DragState::BottomLeft || s == DragState::BottomRight;
}

QRectF PlaceRect(const LayerPlace& place)
{
    return QRectF(QPointF(place.Left, place.Top), QPointF(place.Right, place.Bottom)).normalized();
}

} // namespace

RubberBand::RubberBand(LayerView& view, int32_t handleSize)
    : m_view(view)
    , m_handleSize(std::max(0, handleSize))
    , m_viewScale(view.Zoom())
{
    // The highest z value keeps the band above every layer, whose z-order is set through
    // SetZOrder.
    setZValue(std::numeric_limits<int32_t>::max());
    setAcceptedMouseButtons(Qt::AllButtons);
    setVisible(false);
    view.scene()->addItem(this);
}

void RubberBand::SetLayer(SceneLayer* layer)
{
    m_layer = layer;
    m_drag = DragState::None;
    setVisible(layer != nullptr);
    if (layer)
        Sync();
}

void RubberBand::Sync()
{
    // Without a layer the band keeps its own place and only picks up the current zoom.
    Refresh(m_layer ? m_layer->Place() : m_place, m_view.Zoom());
}

void RubberBand::Refresh(const LayerPlace& place, double viewScale)
{
    if (place == m_place && viewScale == m_viewScale)
        return;
    // Skipped when nothing changed, so an idle Sync costs no scene reindexing.
    prepareGeometryChange();
    m_place = place;
    m_viewScale = viewScale;
}

void RubberBand::SetPlace(const LayerPlace& place)
{
    Refresh(place, m_view.Zoom());
    if (m_layer)
        m_layer->SetPlace(place);
}

void RubberBand::SetMinimumSize(float width, float height)
{
    m_minWidth = width;
    m_minHeight = height;
}

double RubberBand::HandleReach() const
{
    // Turns the handle size in view pixels into scene units: 4 pixels at zoom 2 reach 2 layer
    // pixels. A zoom of 0 or below counts as 1.
    return m_handleSize / (m_viewScale > 0 ? m_viewScale : 1.0);
}

void RubberBand::SetSizingHandles(bool on)
{
    if (on == m_sizing)
        return;
    prepareGeometryChange();
    m_sizing = on;
}

RubberBand::DragState RubberBand::HitTest(QPointF scenePoint) const
{
    const double reach = HandleReach();
    // The first hit in Handles order wins, which is what puts corners ahead of sides.
    for (const Handle& handle : ShownHandles(m_sizing)) {
        const QPointF point = HandlePoint(m_place, handle);
        if (std::abs(scenePoint.x() - point.x()) <= reach && std::abs(scenePoint.y() - point.y()) <= reach)
            return handle.State;
    }
    // A point off every handle but inside the place moves the whole frame.
    return PlaceRect(m_place).contains(scenePoint) ? DragState::Move : DragState::None;
}

QRectF RubberBand::boundingRect() const
{
    // One view pixel more for the frame's own width.
    const double margin = HandleReach() + 1.0 / (m_viewScale > 0 ? m_viewScale : 1.0);
    // At zoom 2 with size 4, the margin is 2 + 0.5 = 2.5 scene units on each side.
    return PlaceRect(m_place).adjusted(-margin, -margin, margin, margin);
}

QPainterPath RubberBand::shape() const
{
    // Only the frame and handle squares take the mouse; clicks elsewhere reach the layers below.
    QPainterPath path;
    path.addRect(PlaceRect(m_place));
    const double reach = HandleReach();
    for (const Handle& handle : ShownHandles(m_sizing)) {
        const QPointF point = HandlePoint(m_place, handle);
        path.addRect(QRectF(point.x() - reach, point.y() - reach, 2 * reach, 2 * reach));
    }
    // Winding fill keeps the handle squares that overlap the frame rectangle filled instead of
    // cancelling out.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void RubberBand::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QTransform toView = painter->worldTransform();
    // A zoom of the view, or a layer moved by other means, shows here first: the geometry
    // follows once this paint is over.
    const double scale = toView.m11();
    // The geometry cannot be changed inside paint, so the new scale and place are applied from a
    // zero-delay timer, which repaints once more.
    if (scale != m_viewScale || (m_layer && m_layer->Place() != m_place))
        QTimer::singleShot(0, this, [this, scale] {
            Refresh(m_layer ? m_layer->Place() : m_place, scale);
            update();
        });

    painter->save();
    // Drawing with an identity transform keeps the one-pixel pens and the handle squares at their
    // size in view pixels, whatever the zoom.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF frame = toView.mapRect(PlaceRect(m_place));
    // White under black dashes: the frame shows on every picture.
    painter->setPen(QPen(Qt::white, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
    painter->drawRect(frame);
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::white);
    for (const Handle& handle : ShownHandles(m_sizing)) {
        const QPointF point = toView.map(HandlePoint(m_place, handle));
        // Whole-pixel centres keep the handle squares sharp with antialiasing off.
        const double x = std::round(point.x());
        const double y = std::round(point.y());
        painter->drawRect(QRectF(x - m_handleSize, y - m_handleSize, 2.0 * m_handleSize, 2.0 * m_handleSize));
    }
    painter->restore();
}

void RubberBand::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Syncing first makes the hit test use the layer's current place, even if something else moved
    // the layer.
    Sync();
    // Only the left button starts a drag; other buttons just reach OnPress.
    m_drag = event->button() == Qt::LeftButton ? HitTest(event->scenePos()) : DragState::None;
    m_pressPoint = event->scenePos();
    // Each move is computed from this press place and the total offset, so rounding errors do not
    // pile up over many moves.
    m_pressPlace = m_place;
    event->accept();
    if (OnPress)
        OnPress(event->button(), event->modifiers());
}

void RubberBand::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_drag == DragState::None)
        return;
    const auto dx = float(event->scenePos().x() - m_pressPoint.x());
    const auto dy = float(event->scenePos().y() - m_pressPoint.y());
    LayerPlace place = m_pressPlace;
    if (m_drag == DragState::Move) {
        place = { place.Left + dx, place.Top + dy, place.Right + dx, place.Bottom + dy };
    } else {
        // The minimum size holds the dragged edge back: with Left 10, Right 100 and a minimum
        // width of 20, dx 95 gives Left min(105, 80) = 80.
        if (MovesLeft(m_drag))
            place.Left = std::min(place.Left + dx, place.Right - m_minWidth);
        if (MovesRight(m_drag))
            place.Right = std::max(place.Right + dx, place.Left + m_minWidth);
        if (MovesTop(m_drag))
            place.Top = std::min(place.Top + dy, place.Bottom - m_minHeight);
        if (MovesBottom(m_drag))
            place.Bottom = std::max(place.Bottom + dy, place.Top + m_minHeight);
    }
    if (OnResizing)
        OnResizing(m_place, place, m_drag, event->modifiers());
    SetPlace(place);
}

void RubberBand::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_drag = DragState::None;
    // Last: the handler may detach the band or open a window.
    if (OnRelease)
        OnRelease(event->button(), event->modifiers());
}
