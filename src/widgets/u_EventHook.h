// Hands one type of a control's events to a handler, which sees them before the control does
// (a right release on a button, a double click in an edit); owned by the control.
#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class EventHook final : public QObject {
public:
    // True from the handler uses the event up: the control never sees it.
    using Handler = std::function<bool(QEvent&)>;
    EventHook(QObject& target, QEvent::Type type, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type m_type;
    Handler m_handler;
};
