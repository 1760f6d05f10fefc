// The main window's side of the deck comparison window: its "Comp" button and its columns.
#include "u_frmMain.h"

#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "u_frmDeckCompare.h"

#include <QPushButton>

namespace {

// A column's height for each pixel of its width.
double CardRatio(const TDeck& deck)
{
    return deck.CardPixelWidth > 0 ? double(deck.CardPixelHeight) / deck.CardPixelWidth : 0.0;
}

} // namespace

QPushButton* TfrmMain::CreateDeckCompare(QWidget* panel)
{
    DeckCompare = std::make_unique<TfrmDeckCompare>(this);
    DeckCompare->Closed = [this] { SetDeckCompareShown(false); };
    DeckCompare->StoreMoved = [this](TDMData& store) {
        const TDeck* deck = CurrentDeck();
        if (deck && deck->Store.get() == &store)
            UpdateCardNavigation();
    };
    btnDeckComp = new QPushButton(QStringLiteral("Comp"), panel);
    btnDeckComp->setObjectName(QStringLiteral("btnDeckComp"));
    btnDeckComp->setCheckable(true);
    connect(btnDeckComp, &QPushButton::clicked, this,
        [this](bool down) { RunHandler(btnDeckComp->text(), [this, down] { SetDeckCompareShown(down); }); });
    return btnDeckComp;
}

void TfrmMain::SetDeckCompareShown(bool shown)
{
    DeckCompareShown = shown;
    if (btnDeckComp && btnDeckComp->isChecked() != shown)
        btnDeckComp->setChecked(shown);
    if (!DeckCompare)
        return;
    if (!shown) {
        DeckCompare->hide();
        DeckCompare->ClearViews();
        return;
    }
    DeckCompare->ClearViews();
    for (int32_t page = 0; page < TabCount(); ++page) {
        TDeck* deck = m_decks->GetItem(TabTag(page));
        if (!deck || !deck->Store)
            continue;
        DeckCompare->AddDeckView(*deck->Store, CardRatio(*deck));
    }
    DeckCompare->show();
}

void TfrmMain::RefreshDeckCompare(const TDeck& deck)
{
    if (DeckCompare && DeckCompare->isVisible() && deck.Store)
        DeckCompare->StoreChanged(*deck.Store, CardRatio(deck));
}
