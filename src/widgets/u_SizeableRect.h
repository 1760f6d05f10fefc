// A rectangle outline with eight sizing handles that the mouse moves and resizes inside its
// parent widget; its geometry is the rectangle.
#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

class SizeableRect final : public QWidget {
public:
    // What a press grabs: one of the handles, or the whole rectangle.
    enum class Grip { Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    // Handles are kHandleSize pixels square, inside the rectangle at its corners and the middles
    // of its sides; a drag never makes the rectangle smaller than kMinimumSize either way.
    static constexpr int kHandleSize = 7;
    static constexpr int kMinimumSize = 4;

    explicit SizeableRect(QWidget* parent);

    // The grip under a point of the widget: a handle, else Move.
    static Grip GripAt(QSize size, QPoint point);
    // The rectangle after its grip was dragged by offset; a side dragged past the opposite one
    // stops kMinimumSize short of it.
    static QRect Dragged(const QRect& start, Grip grip, QPoint offset);

    // Called when a press on the rectangle is released, after a drag or without one.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    Grip m_grip = Grip::Move;
    QRect m_startGeometry;
    // Where the press happened, in the parent's coordinates (the widget moves under the mouse).
    QPointF m_startPoint;
};
