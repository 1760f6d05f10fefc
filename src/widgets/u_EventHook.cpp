#include "u_EventHook.h"

EventHook::EventHook(QObject& target, QEvent::Type type, Handler handler)
    : QObject(&target)
    , m_type(type)
    , m_handler(std::move(handler))
{
    target.installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == m_type && m_handler(*event))
        return true;
    return QObject::eventFilter(watched, event);
}
