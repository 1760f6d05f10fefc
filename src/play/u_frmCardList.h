// The table's card picker: thumbnails of a deck's cards in a grid, one chosen by a double click.
#pragma once

#include <QDialog>
#include <QSize>

#include <cstdint>

class QImage;
class QListWidget;

class TfrmCardList final : public QDialog {
public:
    // The placement of "form_crd" restored (600 x 400 centred by default); nothing chosen.
    explicit TfrmCardList(QWidget* parent = nullptr);
    // Saves the placement to "form_crd".
    ~TfrmCardList() override;

    // The thumbnail size for cards of the pixel size: 200 wide, their proportions kept.
    static QSize ThumbnailSize(int32_t cardWidth, int32_t cardHeight);
    // Set before the cards are added.
    void SetThumbnailSize(QSize size);
    // An item "Card " + the number zero-padded to digits, so that sorting by caption keeps the
    // numbers in order, showing the picture.
    void AddCard(const QImage& picture, int32_t card, int32_t digits);
    // The current item's card becomes the choice and the picker closes; a caption without a
    // number after "Card " chooses nothing.
    void lsvCardListDblClick();

    // The chosen card as 8 digits, empty when none was chosen.
    QString SelectedCard;
    QListWidget* lsvCardList = nullptr;

protected:
    // The caption counts the cards: "Select a card (n)".
    void showEvent(QShowEvent* event) override;
};
