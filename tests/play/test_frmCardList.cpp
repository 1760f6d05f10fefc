// The table's card picker: captions in card order, a double click choosing, placement kept.
#include "WidgetsEnvironment.h"
#include "deck/ScopedSettingsFolder.h"

#include "play/u_frmCardList.h"

#include <QImage>
#include <QListWidget>

namespace {

// Each test gets a scoped settings folder, so the saved placement stays inside it.
class CardListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(settings.IsValid()); }

    // Cards first to last, added in reverse so that only the sorting puts them in order.
    static void AddCards(TfrmCardList& picker, int32_t last, int32_t digits)
    {
        // A plain red picture is enough for the thumbnails.
        QImage picture(40, 60, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picker.SetThumbnailSize(TfrmCardList::ThumbnailSize(40, 60));
        // Adding from the last card down means only the list's sorting can put them in card order.
        for (int32_t card = last; card >= 1; --card)
            picker.AddCard(picture, card, digits);
    }

    ScopedSettingsFolder settings;
};

// With three digits, card 1 reads "Card 001" and card 120 "Card 120".
TEST_F(CardListTest, CaptionsOfAHundredAndTwentyCardsAreThreeDigitsInCardOrder)
{
    TfrmCardList picker;
    AddCards(picker, 120, 3);
    ASSERT_EQ(picker.lsvCardList->count(), 120);
    EXPECT_EQ(picker.lsvCardList->item(0)->text(), "Card 001");
    EXPECT_EQ(picker.lsvCardList->item(1)->text(), "Card 002");
    EXPECT_EQ(picker.lsvCardList->item(9)->text(), "Card 010");
    EXPECT_EQ(picker.lsvCardList->item(119)->text(), "Card 120");
    EXPECT_EQ(picker.lsvCardList->iconSize(), QSize(200, 300));
    picker.show();
    // The title, with the card count, is checked after show.
    EXPECT_EQ(picker.windowTitle(), "Select a card (120)");
}

TEST_F(CardListTest, ADoubleClickChoosesTheCardAsEightDigitsAndCloses)
{
    TfrmCardList picker;
    AddCards(picker, 12, 2);
    picker.show();
    // Row 10 holds card 11 once the list is sorted.
    QListWidgetItem* item = picker.lsvCardList->item(10);
    picker.lsvCardList->setCurrentItem(item);
    Q_EMIT picker.lsvCardList->itemDoubleClicked(item);
    // The chosen card is given with eight digits whatever digit count the captions use.
    EXPECT_EQ(picker.SelectedCard, "00000011");
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(CardListTest, ClosingWithoutADoubleClickChoosesNothing)
{
    TfrmCardList picker;
    AddCards(picker, 5, 1);
    picker.show();
    picker.lsvCardList->setCurrentRow(2);
    // Closing by reject leaves SelectedCard empty even with a row current.
    picker.reject();
    EXPECT_TRUE(picker.SelectedCard.isEmpty());
}

TEST_F(CardListTest, ACaptionWithoutANumberChoosesNothing)
{
    TfrmCardList picker;
    // A caption with no number after "Card".
    picker.lsvCardList->addItem(QStringLiteral("Card x"));
    picker.show();
    picker.lsvCardList->setCurrentRow(0);
    // The double click handler finds no number, so it neither chooses nor closes.
    picker.lsvCardListDblClick();
    EXPECT_TRUE(picker.SelectedCard.isEmpty());
    EXPECT_TRUE(picker.isVisible());
}

// The first picker saves its geometry when destroyed and the second restores it.
TEST_F(CardListTest, KeepsItsPlacementForTheNextUse)
{
    QRect geometry;
    {
        TfrmCardList picker;
        picker.setGeometry(70, 50, 640, 420);
        geometry = picker.geometry();
    }
    TfrmCardList again;
    EXPECT_EQ(again.geometry(), geometry);
}

} // namespace
