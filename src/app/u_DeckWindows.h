// The windows a deck shows, made by the window layer for each new deck.
#pragma once

#include "core/u_MainWindowServices.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TDeck;
class TfrmCanvas;
class TfrmLog;
class TfrmReport;

class QtDeckWindows final : public DeckWindows {
public:
    // seeds gives the main window's seed list to the log window.
    QtDeckWindows(TDeck& deck, std::function<QStringList()> seeds);
    ~QtDeckWindows() override;

    void ShowView(DeckView view, bool show) override;
    void BuildStarted() override;
    void BuildEnded(double oversample) override;
    void TracesChanged() override;
    void CardDrawn() override;

    TfrmReport& Preview() const { return *m_preview; }
    TfrmLog& Log() const { return *m_log; }
    TfrmCanvas& Canvas() const { return *m_canvas; }
    // Raised by every validation and build, so that what was computed from the deck's last
    // state is known to be stale.
    uint64_t Generation() const { return m_generation; }

private:
    std::unique_ptr<TfrmReport> m_preview;
    std::unique_ptr<TfrmLog> m_log;
    std::unique_ptr<TfrmCanvas> m_canvas;
    bool m_canvasHiddenForBuild = false;
    uint64_t m_generation = 0;
};
