// While the engine works on a deck and lets events run, the user's input to the main window
// reaches only what stops the work: a click or key anywhere else could free or replace the deck
// under it.
#pragma once

#include <QObject>

#include <vector>

class QWidget;

class BusyInputGate final : public QObject {
public:
    // Watches the application's events until destroyed. Presses, releases, keys, wheel turns,
    // shortcuts, context menus and drops aimed at window or at the widgets and actions inside it
    // are dropped, unless aimed at one of passes. Other windows (dialogs, menus, the message
    // boxes a build may show) and the events that only show (paint, hover, timers) go on.
    BusyInputGate(const QWidget& window, std::vector<const QObject*> passes);
    ~BusyInputGate() override;
    BusyInputGate(const BusyInputGate&) = delete;
    BusyInputGate& operator=(const BusyInputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& m_window;
    std::vector<const QObject*> m_passes;
};
