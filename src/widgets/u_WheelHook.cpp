#include "u_WheelHook.h"

#include <QCoreApplication>
#include <QWheelEvent>

WheelHook::WheelHook(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

WheelHook::~WheelHook()
{
    SetActive(false);
}

void WheelHook::SetActive(bool active)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (active == m_active || !application)
        return;
    if (active)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
    m_active = active;
}

bool WheelHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType())
        return m_handler(watched, *static_cast<QWheelEvent*>(event));
    return false;
}
