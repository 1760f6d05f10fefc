// One application-wide filter of mouse-wheel turns that a window installs while it wants every
// turn (its control has the focus, it is shown) and removes afterwards: wherever the pointer
// stands, the handler sees the turn first and says whether it used it up.
#pragma once

#include <QObject>

#include <functional>

class QWheelEvent;

class WheelHook final : public QObject {
public:
    // target is the object the turn was sent to.
    using Handler = std::function<bool(QObject* target, const QWheelEvent& event)>;

    explicit WheelHook(Handler handler, QObject* parent = nullptr);
    ~WheelHook() override;

    // Installs the filter on the application, or removes it; nothing when it already is so.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
    bool m_active = false;
};
