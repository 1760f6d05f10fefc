// Mouse and wheel events sent to a graphics view's viewport at scene points, as the mouse would
// send them.
#pragma once

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QWheelEvent>

#include <optional>

inline void SendViewMouse(QGraphicsView& view, QEvent::Type type, QPointF scenePoint, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* viewport = view.viewport();
    const QPointF at = view.mapFromScene(scenePoint);
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

// A press and a release at the point.
inline void ClickView(QGraphicsView& view, QPointF scenePoint, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendViewMouse(view, QEvent::MouseButtonPress, scenePoint, button, button, modifiers);
    SendViewMouse(view, QEvent::MouseButtonRelease, scenePoint, button, Qt::NoButton, modifiers);
}

// Press, two moves on the way and release; the keys are held throughout, or only at the
// release when given apart.
inline void DragView(QGraphicsView& view, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    std::optional<Qt::KeyboardModifiers> releaseModifiers = std::nullopt)
{
    SendViewMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendViewMouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    SendViewMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    SendViewMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
        releaseModifiers.value_or(modifiers));
}

// A double click as the mouse sends it: press, release, double click, release.
inline void DoubleClickView(
    QGraphicsView& view, QPointF scenePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ClickView(view, scenePoint, Qt::LeftButton, modifiers);
    SendViewMouse(view, QEvent::MouseButtonDblClick, scenePoint, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendViewMouse(view, QEvent::MouseButtonRelease, scenePoint, Qt::LeftButton, Qt::NoButton, modifiers);
}

// One notch; down turns the wheel towards the user.
inline void WheelView(QGraphicsView& view, QPointF scenePoint, bool down,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* viewport = view.viewport();
    const QPointF at = view.mapFromScene(scenePoint);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}
