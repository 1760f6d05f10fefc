// The deck comparison window offscreen: one column per open deck, zoom, linked and single
// navigation, and the main window's "Comp" button.
#include "app/u_frmDeckCompare.h"
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/u_Qsci.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Button = TfrmDeckCompare::NavigatorButton;

class DeckCompareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        main->actTabAddExecute();
        ASSERT_EQ(main->TabCount(), 2);
    }

    TDeck& DeckOfTab(int page) const { return *main->Decks().GetItem(main->TabTag(page)); }

    // Cards 1..count of the tab's deck, card n filled with the grey n x 20; the store on card 1.
    void FillStore(int page, int count)
    {
        TDMData& store = *DeckOfTab(page).Store;
        if (!store.IsOpen()) {
            ASSERT_TRUE(store.OpenStore());
        }
        for (int card = 1; card <= count; ++card) {
            QImage image(70, 105, QImage::Format_RGB32);
            image.fill(qRgb(card * 20, card * 20, card * 20));
            ASSERT_TRUE(store.AppendCard(card));
            ASSERT_TRUE(store.Edit());
            ASSERT_TRUE(store.SetCardImage(image));
            ASSERT_TRUE(store.Post());
        }
        store.First();
    }

    TfrmDeckCompare& Compare() const { return *main->DeckCompare; }

    QString Number(int column) const { return Compare().ViewNumber(column)->text(); }

    // The grey level in the middle of the column's image.
    int Shade(int column) const
    {
        const QImage shown = Compare().ViewImage(column)->pixmap().toImage();
        return qRed(shown.pixel(shown.width() / 2, shown.height() / 2));
    }

    ScopedSettingsFolder m_settings;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(DeckCompareTest, ColumnsOfSixByNineCardsZoomInAndBackOut)
{
    main->btnDeckComp->click();
    ASSERT_TRUE(main->DeckCompareShown);
    ASSERT_TRUE(Compare().isVisible());
    EXPECT_EQ(Compare().windowTitle(), QStringLiteral("Compare decks"));
    ASSERT_EQ(Compare().ViewCount(), 2);

    struct Expected {
        const char* Step;
        int Width;
        int Height;
    };
    const Expected steps[] = { { "shown", 200, 300 }, { "+", 220, 330 }, { "-", 200, 300 } };
    for (const Expected& step : steps) {
        if (QString::fromLatin1(step.Step) == u"+")
            Compare().btnZoomIn->click();
        else if (QString::fromLatin1(step.Step) == u"-")
            Compare().btnZoomOut->click();
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(std::string(step.Step) + " column " + std::to_string(column));
            const int left = column * step.Width;
            EXPECT_EQ(Compare().ViewImage(column)->geometry(), QRect(left, 0, step.Width, step.Height));
            EXPECT_EQ(Compare().ViewNumber(column)->geometry(), QRect(left, step.Height, step.Width, 17));
            EXPECT_EQ(Compare().ViewButton(column, Button::First)->parentWidget()->geometry(),
                QRect(left, step.Height + 17, step.Width, 30));
        }
    }
}

TEST_F(DeckCompareTest, LinkedNextMovesEveryColumnAndAShorterDeckStopsAtItsLastCard)
{
    FillStore(0, 3);
    FillStore(1, 2);
    main->SetDeckCompareShown(true);
    EXPECT_EQ(Number(0), QStringLiteral("1"));
    EXPECT_EQ(Number(1), QStringLiteral("1"));
    EXPECT_EQ(Shade(0), 20);

    Compare().ViewButton(1, Button::Next)->click();
    EXPECT_EQ(Number(0), QStringLiteral("2"));
    EXPECT_EQ(Number(1), QStringLiteral("2"));
    EXPECT_EQ(Shade(0), 40);
    EXPECT_EQ(Shade(1), 40);
    Compare().ViewButton(0, Button::Next)->click();
    EXPECT_EQ(Number(0), QStringLiteral("3"));
    EXPECT_EQ(Number(1), QStringLiteral("2"));
    EXPECT_EQ(Shade(1), 40);
    // The main window's card view follows the current deck's store (the second tab's).
    EXPECT_EQ(main->dbtNum->text(), QStringLiteral("2"));

    Compare().chkLinked->setChecked(false);
    Compare().ViewButton(0, Button::First)->click();
    EXPECT_EQ(Number(0), QStringLiteral("1"));
    EXPECT_EQ(Number(1), QStringLiteral("2"));
    Compare().ViewButton(1, Button::Prior)->click();
    EXPECT_EQ(Number(0), QStringLiteral("1"));
    EXPECT_EQ(Number(1), QStringLiteral("1"));
    Compare().chkLinked->setChecked(true);
    Compare().ViewButton(0, Button::Last)->click();
    EXPECT_EQ(Number(0), QStringLiteral("3"));
    EXPECT_EQ(Number(1), QStringLiteral("2"));
}

TEST_F(DeckCompareTest, ClosingTheWindowRaisesTheButtonAndClosingATabDropsItsColumn)
{
    FillStore(0, 1);
    FillStore(1, 2);
    main->actTabAddExecute();
    main->SetDeckCompareShown(true);
    ASSERT_EQ(Compare().ViewCount(), 3);
    EXPECT_TRUE(main->btnDeckComp->isChecked());

    // The middle tab goes: the last column moves into its place and still navigates its own store.
    main->pcEdit->setCurrentIndex(1);
    main->actTabDelExecute();
    ASSERT_EQ(Compare().ViewCount(), 2);
    EXPECT_EQ(Compare().ViewImage(1)->geometry().left(), 200);
    Compare().chkLinked->setChecked(false);
    Compare().ViewButton(1, Button::Next)->click();
    EXPECT_EQ(Number(0), QStringLiteral("1"));

    Compare().close();
    EXPECT_FALSE(main->DeckCompareShown);
    EXPECT_FALSE(main->btnDeckComp->isChecked());
    EXPECT_FALSE(Compare().isVisible());
    EXPECT_EQ(Compare().ViewCount(), 0);
}

} // namespace

// The columns are views of the stores: a build while the window is open shows in its column,
// in the card's new proportions, and the other decks' columns stay as they were.
TEST_F(DeckCompareTest, EachBuildShowsInItsColumnWhileTheWindowIsOpen)
{
    const bool autoSave = std::exchange(DMBase().AutoSave, false);
    FillStore(0, 2);
    main->SetDeckCompareShown(true);
    ASSERT_EQ(Compare().ViewCount(), 2);
    EXPECT_EQ(Number(1), QString());
    const auto build = [this](const char* colour) {
        main->CurrentEditor()->setText(QStringLiteral("CARDS=3\nCARDSIZE=2,1\nDPI=20\nBORDER=NONE\n"
                                                      "RECTANGLE=1-3,0,0,2,1,%1\n").arg(QLatin1String(colour)));
        main->actValBuildExecute();
        ASSERT_TRUE(main->CurrentDeck()->Built);
    };
    build("#FF0000");
    EXPECT_EQ(Number(1), QStringLiteral("1"));
    EXPECT_EQ(Compare().ViewImage(1)->geometry(), QRect(200, 0, 200, 100));
    const QImage red = Compare().ViewImage(1)->pixmap().toImage();
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.pixel(red.width() / 2, red.height() / 2) | 0xFF000000u, qRgb(255, 0, 0));

    main->actMoveLast->trigger();
    EXPECT_EQ(Number(1), QStringLiteral("3")) << "the main window's moves show too";
    build("#0000FF");
    const QImage blue = Compare().ViewImage(1)->pixmap().toImage();
    EXPECT_EQ(blue.pixel(blue.width() / 2, blue.height() / 2) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(Number(0), QStringLiteral("1"));
    EXPECT_EQ(Shade(0), 20);
    DMBase().AutoSave = autoSave;
}
