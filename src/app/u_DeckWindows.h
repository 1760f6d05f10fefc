// The windows a deck shows, made by the window layer for each new deck.
#pragma once

#include "core/u_MainWindowServices.h"

#include <memory>

class TDeck;
class TfrmReport;

class QtDeckWindows final : public DeckWindows {
public:
    explicit QtDeckWindows(TDeck& deck);
    ~QtDeckWindows() override;

    void ShowView(DeckView view, bool show) override;
    void BuildStarted() override;
    void BuildEnded(double oversample) override;

    TfrmReport& Preview() const { return *m_preview; }

private:
    std::unique_ptr<TfrmReport> m_preview;
};
