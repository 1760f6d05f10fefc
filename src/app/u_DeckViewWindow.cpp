#include "u_DeckViewWindow.h"

#include "deck/u_TDeck.h"

#include <QCloseEvent>

DeckViewWindow::DeckViewWindow(TDeck& deck, DeckView view, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_deck(deck)
    , m_view(view)
{
}

void DeckViewWindow::showEvent(QShowEvent* event)
{
    move(m_position);
    Refresh();
    QWidget::showEvent(event);
}

void DeckViewWindow::hideEvent(QHideEvent* event)
{
    m_position = pos();
    QWidget::hideEvent(event);
}

void DeckViewWindow::closeEvent(QCloseEvent* event)
{
    // Closing releases the deck's toggle, which hides the window.
    event->ignore();
    switch (m_view) {
    case DeckView::CardPreview:
        m_deck.ShowCardPreview(false);
        break;
    case DeckView::Canvas:
        m_deck.ShowCanvasView(false);
        break;
    case DeckView::Log:
        m_deck.ShowLog(false);
        break;
    }
}
