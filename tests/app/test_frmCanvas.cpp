// A deck's canvas window offscreen: the sizes it shows the canvas at, its caption, the fit
// switches, the copy, the toggle and the PNG it saves.
#include "app/u_DeckWindows.h"
#include "app/u_frmCanvas.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A deck with a 3000 by 2000 work bitmap in one colour and an oversample of 2; the canvas pointer
// is borrowed from the deck's windows, so it is valid only while the deck lives.
class CanvasWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid() && m_dir.isValid());
        deck = std::make_unique<TDeck>();
        deck->WorkBitmaps[1] = QImage(3000, 2000, QImage::Format_RGB32);
        deck->WorkBitmaps[1].fill(qRgb(30, 120, 200));
        deck->Oversample = 2;
        deck->Windows = std::make_unique<QtDeckWindows>(*deck, [] { return QStringList(); });
        // The cast relies on Windows being the QtDeckWindows created on the line above.
        canvas = &static_cast<QtDeckWindows&>(*deck->Windows).Canvas();
    }
    void TearDown() override { deck.reset(); }

    // Sends a synthetic mouse event at 5,5; a release holds no buttons, while a press or a double
    // click holds the button itself.
    static void Click(QWidget* widget, QEvent::Type type, Qt::MouseButton button)
    {
        const QPointF at(5, 5);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TDeck> deck;
    TfrmCanvas* canvas = nullptr;
};

// At zoom 1 the size shown is the bitmap divided by the oversample, 3000/2 by 2000/2 = 1500 by
// 1000, and zoom 3 gives 4500 by 3000; the caption always gives the bitmap's own size.
TEST_F(CanvasWindowTest, ZoomDividesByOversampleAndTheCaptionSaysRealTime)
{
    canvas->SetFitMode(false);
    canvas->SetZoom(1);
    EXPECT_EQ(canvas->ImageSize(), QSize(1500, 1000));
    canvas->SetZoom(3);
    EXPECT_EQ(canvas->ImageSize(), QSize(4500, 3000));
    EXPECT_EQ(canvas->windowTitle(), "Canvas 3000 x 2000");
    // Releasing the right button over the image switches real time.
    Click(canvas->imgCard, QEvent::MouseButtonPress, Qt::RightButton);
    Click(canvas->imgCard, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(canvas->RealTime());
    EXPECT_EQ(canvas->windowTitle(), "Canvas 3000 x 2000 (real-time)");
}

// Fit mode fills the viewport in one direction and keeps the 3:2 ratio of 1.5; a left click turns
// fit mode off and copies the 1500 by 1000 picture to the clipboard.
TEST_F(CanvasWindowTest, FitModeKeepsTheProportionsAndAClickLeavesItToCopy)
{
    canvas->resize(640, 480);
    canvas->SetFitMode(true);
    EXPECT_EQ(canvas->btnStretch->text(), "Zoom to fit");
    const QSize viewport = canvas->sbCanvas->viewport()->size();
    const QSize fitted = canvas->ImageSize();
    EXPECT_TRUE(fitted.width() == viewport.width() || fitted.height() == viewport.height());
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 1.5, 0.01);
    Click(canvas->imgCard, QEvent::MouseButtonPress, Qt::LeftButton);
    Click(canvas->imgCard, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(canvas->FitMode());
    EXPECT_EQ(canvas->btnStretch->text(), "Actual size");
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(1500, 1000));
    // A double click switches fit mode back on.
    Click(canvas->imgCard, QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_TRUE(canvas->FitMode());
}

// Closing the window also clears the deck's CanvasShown flag.
TEST_F(CanvasWindowTest, TheToggleShowsTheWindowAndClosingReleasesIt)
{
    deck->ShowCanvasView(true);
    EXPECT_TRUE(canvas->isVisible());
    canvas->close();
    EXPECT_FALSE(deck->CanvasShown);
    EXPECT_FALSE(canvas->isVisible());
}

// A build hides the canvas and its end shows it again; in real time the canvas stays visible, and
// each card drawn updates the caption to the new bitmap size.
TEST_F(CanvasWindowTest, ABuildHidesTheCanvasUnlessItFollowsTheBuild)
{
    deck->ShowCanvasView(true);
    deck->Windows->BuildStarted();
    EXPECT_FALSE(canvas->isVisible());
    deck->Windows->BuildEnded(2);
    EXPECT_TRUE(canvas->isVisible());

    canvas->SetRealTime(true);
    deck->Windows->BuildStarted();
    EXPECT_TRUE(canvas->isVisible());
    deck->WorkBitmaps[1] = QImage(400, 300, QImage::Format_RGB32);
    deck->Windows->CardDrawn();
    EXPECT_EQ(canvas->windowTitle(), "Canvas 400 x 300 (real-time)");
}

// At 300 dpi the file stores 300 / 0.0254 ≈ 11811 dots per metre, and it keeps the zoom-1 size of
// 1500 by 1000 and the fill colour.
TEST_F(CanvasWindowTest, TheSavedPngIsThePictureAsShownAtTheDecksDpi)
{
    deck->Dpi = 300;
    canvas->SetFitMode(false);
    canvas->SetZoom(1);
    const QString file = m_dir.filePath("canvas.png");
    ASSERT_TRUE(canvas->SaveCanvas(file));
    const QImage back = QImageReader(file).read();
    EXPECT_EQ(back.size(), QSize(1500, 1000));
    EXPECT_EQ(back.dotsPerMeterX(), 11811);
    EXPECT_EQ(back.pixel(700, 500), qRgb(30, 120, 200));
}

} // namespace
