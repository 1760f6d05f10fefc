#include "u_BusyInputGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Input that acts. Mouse moves and hovering only show, so they pass.
bool IsActingInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The top-level widget an object belongs to: a widget's window, or for an action or shortcut
// the window of the nearest widget among its parents; null outside any widget.
const QWidget* TopLevelOf(const QObject* object)
{
    for (; object; object = object->parent())
        if (object->isWidgetType())
            return static_cast<const QWidget*>(object)->window();
    return nullptr;
}

} // namespace

BusyInputGate::BusyInputGate(const QWidget& window, std::vector<const QObject*> passes)
    : m_window(window)
    , m_passes(std::move(passes))
{
    QCoreApplication::instance()->installEventFilter(this);
}

BusyInputGate::~BusyInputGate()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool BusyInputGate::eventFilter(QObject* watched, QEvent* event)
{
    // The platform window hands its input on to the widget it is for, which is judged then.
    if (!IsActingInput(event->type()) || watched->isWindowType())
        return false;
    if (std::find(m_passes.begin(), m_passes.end(), watched) != m_passes.end())
        return false;
    return TopLevelOf(watched) == &m_window;
}
