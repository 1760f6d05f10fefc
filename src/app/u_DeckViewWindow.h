// A window a deck shows by a toggle of the main window (its log, its canvas): always on top,
// back where it was each time it is shown, and closing it releases the toggle.
#pragma once

#include "core/u_MainWindowServices.h" // DeckView

#include <QPoint>
#include <QWidget>

class TDeck;

class DeckViewWindow : public QWidget {
public:
    DeckViewWindow(TDeck& deck, DeckView view, QWidget* parent);

protected:
    // Shows what the deck holds now; run each time the window is shown.
    virtual void Refresh() = 0;
    // The place the window is shown at from now on (after its placement was restored).
    void KeepPosition() { m_position = pos(); }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    TDeck& m_deck;

private:
    DeckView m_view;
    QPoint m_position; // kept while hidden
};
