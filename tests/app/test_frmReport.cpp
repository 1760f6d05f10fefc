// The card preview window offscreen: zoom, fit to window, navigation, coordinates and saving.
#include "app/u_frmReport.h"
#include "app/u_PictureView.h"
#include "cardbuild/u_CardBoxes.h"

#include "TestFiles.h"
#include "WidgetsEnvironment.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PreviewTest : public ::testing::Test {
protected:

    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        deck = std::make_unique<TDeck>();
        deck->SetupWorkBitmaps();
        preview = std::make_unique<TfrmReport>(*deck);
    }

    // Cards 1 to count in the store, each filled with its own grey.
    void StoreCards(int32_t count)
    {
        TDMData& store = *deck->Store;
        store.OpenStore();
        for (int32_t card = 1; card <= count; ++card) {
            QImage image(20, 30, QImage::Format_RGB32);
            image.fill(QColor(card * 10, card * 10, card * 10));
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
        store.First();
        preview->UpdateNavigation();
    }

    void ReleaseKey(int key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(preview.get(), &event);
    }

    std::vector<bool> ButtonsEnabled() const
    {
        return { preview->FirstButton()->isEnabled(), preview->PriorButton()->isEnabled(),
            preview->NextButton()->isEnabled(), preview->LastButton()->isEnabled() };
    }

    void TearDown() override
    {
        preview.reset();
        deck.reset();
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TDeck> deck;
    std::unique_ptr<TfrmReport> preview;
};

TEST_F(PreviewTest, ZoomScalesTheCardSizeDividedByOversampling)
{
    deck->Oversample = 2;
    deck->SetupWorkBitmaps();
    ASSERT_EQ(deck->WorkBitmaps[0].size(), QSize(1418, 2126));
    preview->Oversample = 2;
    preview->SetZoom(3);
    EXPECT_EQ(preview->ImageSize(), QSize(2127, 3189));
    EXPECT_EQ(preview->windowTitle(), "Card 709 x 1063");
}

TEST_F(PreviewTest, ZoomKeysStopAtTheirLimits)
{
    struct Case {
        int Start;
        int Key;
        int Expected;
    };
    for (const Case& c : { Case { 8, Qt::Key_Up, 8 }, Case { 1, Qt::Key_Down, 1 }, Case { 2, Qt::Key_Up, 3 },
             Case { 2, Qt::Key_Down, 1 } }) {
        preview->SetZoom(c.Start);
        ReleaseKey(c.Key);
        EXPECT_EQ(preview->Zoom(), c.Expected) << c.Start;
    }
}

TEST_F(PreviewTest, FittedCardKeepsItsProportionsWhenTheWindowResizes)
{
    preview->resize(400, 600);
    preview->show();
    preview->SetStretch(true);
    EXPECT_EQ(preview->StretchButton()->text(), "Zoom to fit");
    preview->resize(500, 300);
    QApplication::processEvents();
    const QSize image = preview->ImageSize();
    ASSERT_GT(image.height(), 0);
    EXPECT_NEAR(double(image.width()) / image.height(), 709.0 / 1063.0, 0.01);
    EXPECT_LE(image.height(), 300);
    EXPECT_EQ(preview->windowTitle(),
        QStringLiteral("Card 709 x 1063 (%1 x %2)").arg(image.width()).arg(image.height()));
    preview->SetStretch(false);
    EXPECT_EQ(preview->ImageSize(), QSize(709, 1063));
}

TEST_F(PreviewTest, NavigationFollowsTheStore)
{
    using Enabled = std::vector<bool>;
    EXPECT_EQ(ButtonsEnabled(), Enabled({ false, false, false, false })) << "empty store";

    StoreCards(12);
    EXPECT_EQ(ButtonsEnabled(), Enabled({ false, false, true, true }));
    EXPECT_TRUE(preview->ImageLabel()->pixmap().isNull()) << "a hidden window decodes no card";
    preview->show();
    EXPECT_EQ(preview->ImageLabel()->pixmap().toImage().pixelColor(0, 0), QColor(10, 10, 10));

    struct Step {
        int Key;
        int32_t Card;
    };
    for (const Step& step : { Step { Qt::Key_Right, 2 }, Step { Qt::Key_PageDown, 12 },
             Step { Qt::Key_Right, 12 }, Step { Qt::Key_Left, 11 }, Step { Qt::Key_PageUp, 1 },
             Step { Qt::Key_End, 12 }, Step { Qt::Key_Home, 1 } }) {
        ReleaseKey(step.Key);
        EXPECT_EQ(deck->Store->CurrentCard(), step.Card) << step.Key;
    }
    preview->Last();
    EXPECT_EQ(ButtonsEnabled(), Enabled({ true, true, false, false }));
    EXPECT_EQ(preview->ImageLabel()->pixmap().toImage().pixelColor(0, 0), QColor(120, 120, 120));
}

// The main window moves the store while the preview is hidden without telling it: what the
// preview shows when it opens is the store as it stands then.
TEST_F(PreviewTest, OpenedOnALaterCardItsButtonsLetItGoBack)
{
    using Enabled = std::vector<bool>;
    StoreCards(3);
    deck->Store->Next();
    preview->show();
    EXPECT_EQ(ButtonsEnabled(), Enabled({ true, true, true, true })) << "card 2";
    EXPECT_EQ(preview->ImageLabel()->pixmap().toImage().pixelColor(0, 0), QColor(20, 20, 20));
    preview->hide();
    deck->Store->Last();
    preview->show();
    EXPECT_EQ(ButtonsEnabled(), Enabled({ true, true, false, false })) << "card 3";
}

TEST_F(PreviewTest, PointerCoordinatesInPercentOrScriptUnits)
{
    preview->SetZoom(1);
    const QSize image = preview->ImageSize();
    const QPoint centre(image.width() / 2, image.height() / 2);
    EXPECT_EQ(CardPointText(preview->PointAt(QPoint(0, 0), true)), "0.00%,0.00%");
    EXPECT_EQ(CardPointText(preview->PointAt(QPoint(image.width(), image.height()), true)), "100.00%,100.00%");
    deck->Units = 1; // mm
    EXPECT_EQ(CardPointText(preview->PointAt(QPoint(image.width(), 0), false)), "60.00,0.00");
    EXPECT_EQ(preview->PointAt(centre, false).Pixel, QPoint(354, 531));
}

TEST_F(PreviewTest, SaveProposesTheFirstFreeNameAndWritesTheResolution)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    EXPECT_EQ(ProposedPictureName(folder), folder + "Clipboard1.png");
    for (const char* name : { "Clipboard1.png", "Clipboard2.png" })
        WriteBytes(folder + name, {});
    EXPECT_EQ(ProposedPictureName(folder), folder + "Clipboard3.png");

    EXPECT_FALSE(preview->SaveCard(folder + "none.png")) << "no card in the store";
    StoreCards(1);
    ASSERT_TRUE(preview->SaveCard(folder + "card.png"));
    const QImage saved(folder + "card.png");
    EXPECT_EQ(saved.size(), QSize(20, 30));
    EXPECT_EQ(saved.dotsPerMeterX(), 11811); // 300 DPI
    EXPECT_EQ(saved.dotsPerMeterY(), 11811);
}

} // namespace
