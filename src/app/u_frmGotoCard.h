// The go-to-card dialog: a card number typed or picked on a slider that shows each card in the
// card store while it moves.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TDMData;

class TfrmGotoCard final : public QDialog {
public:
    // The dialog moves the store's current card; the caller puts it back when not confirmed.
    // cardShown, when given, runs after each card the slider locates, so that the card view,
    // the card preview and the grid editor show it at once.
    explicit TfrmGotoCard(TDMData& store, std::function<void()> cardShown = {}, QWidget* parent = nullptr);

    // Stores the number, shows it and moves the slider (which locates the card it lands on).
    void SetCard(int32_t card);
    // Store the bound, set the slider's and rewrite the label "Card min-max".
    void SetMin(int32_t card);
    void SetMax(int32_t card);
    void SetConfirmed(bool confirmed) { Confirmed = confirmed; }

    bool Confirmed = false;
    int32_t Card = 0;
    int32_t MinCard = 0;
    int32_t MaxCard = 0;

    QLabel* labCard = nullptr;
    QLineEdit* edtCard = nullptr;
    QSlider* trbCard = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // Go to card: a number in the field moves the slider (clamped to the range); text that is no
    // number keeps the card the slider shows.
    void btnConfirmClick();
    void btnCancelClick();
    void trbCardChange();
    void UpdateLabel();

    TDMData& m_store;
    std::function<void()> m_cardShown;
};
