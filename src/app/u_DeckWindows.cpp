#include "u_DeckWindows.h"

#include "u_frmCanvas.h"
#include "u_frmLog.h"
#include "u_frmReport.h"

QtDeckWindows::QtDeckWindows(TDeck& deck, std::function<QStringList()> seeds)
    : m_preview(std::make_unique<TfrmReport>(deck))
    , m_log(std::make_unique<TfrmLog>(deck, std::move(seeds)))
    , m_canvas(std::make_unique<TfrmCanvas>(deck))
{
}

QtDeckWindows::~QtDeckWindows() = default;

void QtDeckWindows::ShowView(DeckView view, bool show)
{
    if (view == DeckView::CardPreview)
        m_preview->setVisible(show);
    else if (view == DeckView::Log)
        m_log->setVisible(show);
    else if (view == DeckView::Canvas)
        m_canvas->setVisible(show);
}

void QtDeckWindows::BuildStarted()
{
    m_preview->UpdateCaption();
    // A canvas that does not follow the build is out of the way while it draws.
    m_canvasHiddenForBuild = m_canvas->isVisible() && !m_canvas->RealTime();
    if (m_canvasHiddenForBuild)
        m_canvas->hide();
}

void QtDeckWindows::BuildEnded(double oversample)
{
    m_preview->Oversample = oversample;
    m_preview->ResetPreview();
    m_preview->UpdateNavigation();
    if (m_canvasHiddenForBuild)
        m_canvas->show();
    m_canvasHiddenForBuild = false;
    if (m_canvas->isVisible())
        m_canvas->RefreshCanvas();
}

void QtDeckWindows::TracesChanged()
{
    ++m_generation;
    m_log->TakeDeckTraces();
}

void QtDeckWindows::CardDrawn()
{
    if (m_canvas->isVisible() && m_canvas->RealTime())
        m_canvas->RefreshCanvas();
}
