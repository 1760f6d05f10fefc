// A bar standing between two controls of a row that the mouse drags to set the width of the
// control at its right; the row's other controls take what is left.
#pragma once

#include <QWidget>

#include <functional>

class SplitterBar final : public QWidget {
public:
    // The bar sizes sized (it takes a fixed width), which a drag never makes narrower than
    // minimumWidth, nor wider than the room the rest of the row can give up.
    SplitterBar(QWidget& sized, int minimumWidth, QWidget* parent = nullptr);

    // Run after each step of a drag, once the row is laid out at the new width.
    std::function<void()> Moved;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget& m_sized;
    int m_minimumWidth;
    bool m_dragging = false;
    double m_pressX = 0; // screen position where the drag began
    int m_startWidth = 0;
    int m_maximumWidth = 0;
};
