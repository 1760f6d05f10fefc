#include "u_DeckWindows.h"

#include "u_frmReport.h"

QtDeckWindows::QtDeckWindows(TDeck& deck)
    : m_preview(std::make_unique<TfrmReport>(deck))
{
}

QtDeckWindows::~QtDeckWindows() = default;

void QtDeckWindows::ShowView(DeckView view, bool show)
{
    if (view == DeckView::CardPreview)
        m_preview->setVisible(show);
}

void QtDeckWindows::BuildStarted()
{
    m_preview->UpdateCaption();
}

void QtDeckWindows::BuildEnded(double oversample)
{
    m_preview->Oversample = oversample;
    m_preview->ResetPreview();
    m_preview->UpdateNavigation();
}
