/*
 * Tests TVisualPreviewer, which runs a drawing handler on a scratch card and returns a
 * VisualPreview holding whether anything was drawn, the card region and the image cut from it.
 * Render takes a command name and its parameters, Run takes a handler and a placing rectangle, and
 * PercentPlace turns percentage parameters into a place. The tests compare previews with drawing
 * straight onto the fixture card. They also check that failures leave transparent images and log
 * lines, and that an oversized card yields black images with a single message.
 */
#include "ShapeFixture.h"

#include "cardbuild/u_VisualPreview.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class VisualPreviewTest : public ShapeTest {
protected:
    // A 6 x 9 cm card of 600 x 900 pixels.
    void SetUp() override { PrepareSized({ "RECTANGLE=,10%,10%,50%,50%,#FF0000" }, 6, 9, 254, 1); }
};

TEST_F(VisualPreviewTest, RectangleCutsTheRegionTheBuildDraws)
{
    ASSERT_EQ(deck.CardPixelWidth, 600);
    ASSERT_EQ(deck.CardPixelHeight, 900);
    deck.ResetDrawState();
    TVisualPreviewer previewer(engine, deck);
    // 10% to 50% of 600 by 900 pixels gives x 60..359 and y 90..539, as inclusive corners.
    const VisualPreview preview = previewer.Render("RECTANGLE", Params(0), 1, "Rectangle", true);
    ASSERT_TRUE(preview.Drawn);
    EXPECT_EQ(preview.Region, QRect(QPoint(60, 90), QPoint(359, 539)));

    // Resets the draw state again and fills the card with the key colour, so drawing straight onto
    // the card starts from what the preview saw.
    deck.ResetDrawState();
    card.fill(TVisualPreviewer::KeyColor);
    ASSERT_TRUE(engine.DoRectangle(card, deck, Params(0), 1, false, 0));
    EXPECT_EQ(preview.Image.convertToFormat(QImage::Format_RGB32), card.copy(preview.Region));
    EXPECT_EQ(preview.Image.pixel(150, 200) & 0xFFFFFF, 0xFF0000u);

    // The scratch card is reused: a smaller box later shows nothing of the first one.
    const VisualPreview small = previewer.Render("RECTANGLE", ",0%,0%,5%,5%,#00FF00", 1, "Small", true);
    // 5% of 600 by 900 gives a 30 by 45 region at the origin.
    EXPECT_EQ(small.Region, QRect(0, 0, 30, 45));
    const VisualPreview again = previewer.Render("ELLIPSE", ",0%,0%,90%,90%,#0000FF", 1, "Round", true);
    // Key-coloured pixels come back with zero alpha in the preview image.
    EXPECT_EQ(qAlpha(again.Image.pixel(0, 0)), 0); // the corner outside the ellipse: key colour
}

TEST_F(VisualPreviewTest, FailingHandlerLeavesATransparentPictureAndALogLine)
{
    TVisualPreviewer previewer(engine, deck);
    const QRect place(60, 90, 300, 450);
    const TVisualPreviewer::Handler throwing = [](QImage& bitmap) -> bool {
        bitmap.fill(Qt::black);
        throw std::runtime_error("broken");
    };
    const TVisualPreviewer::Handler failing = [](QImage&) { return false; };
    // A handler that throws and one that returns false must each give Drawn false, the requested
    // region, a fully transparent image and a "Preview of <name> failed" log line.
    for (const auto& [handler, name] : { std::pair { throwing, QString("Thrower") }, { failing, QString("Failer") } }) {
        const VisualPreview preview = previewer.Run(handler, place, name, true);
        EXPECT_FALSE(preview.Drawn);
        EXPECT_EQ(preview.Region, place);
        EXPECT_EQ(qAlpha(preview.Image.pixel(10, 10)), 0);
        EXPECT_EQ(qAlpha(preview.Image.pixel(299, 449)), 0);
        EXPECT_TRUE(LogHas("Preview of " + name + " failed")) << name.toStdString();
    }
    // The black the throwing handler left is cleared before the next preview.
    const VisualPreview next = previewer.Render("RECTANGLE", Params(0), 1, "Rectangle", true);
    ASSERT_TRUE(next.Drawn);
}

TEST_F(VisualPreviewTest, EmptyRegionGivesThePercentPlaceElseOnePixel)
{
    TVisualPreviewer previewer(engine, deck);
    const TVisualPreviewer::Handler nothing = [](QImage&) { return true; };
    // A handler that returns true but draws nothing still reports Drawn false, with a transparent
    // image the size of the place.
    const VisualPreview placed = previewer.Run(nothing, previewer.PercentPlace("RECTANGLE", Params(0)), "Box", true);
    EXPECT_FALSE(placed.Drawn);
    EXPECT_EQ(placed.Region, QRect(60, 90, 300, 450));
    EXPECT_EQ(placed.Image.size(), QSize(300, 450));
    EXPECT_EQ(qAlpha(placed.Image.pixel(5, 5)), 0);

    const VisualPreview lone = previewer.Render("RECTANGLE", ",{1+1},1,2,2,#FF0000", 1, "Lone", true);
    EXPECT_TRUE(lone.Drawn); // an expression draws where its handler says
    const VisualPreview unknown = previewer.Render("COMMENT", "x", 1, "Note", true);
    // A command with no placing parameters gets a 1 by 1 region at the origin.
    EXPECT_EQ(unknown.Region, QRect(0, 0, 1, 1));

    // A line keeps its second point: 80%,10% to 20%,90% spans 20%..80% x 10%..90%.
    EXPECT_EQ(previewer.PercentPlace("LINE", ",80%,10%,20%,90%"), QRect(QPoint(120, 90), QPoint(479, 809)));
}

} // namespace

TEST_F(VisualPreviewTest, ACardTooLargeToMakeShowsBlackBoxesAndOneMessage)
{
    // A card of 2^30 by 2^30 pixels: each preview is opaque black, and the failure is logged once
    // across both runs.
    deck.CardPixelWidth = 1 << 30;
    deck.CardPixelHeight = 1 << 30;
    TVisualPreviewer previewer(engine, deck);
    const QRect place(10, 10, 20, 30);
    for (int i = 0; i < 2; ++i) {
        const VisualPreview preview = previewer.Run([](QImage&) { return true; }, place, "Box", true);
        EXPECT_EQ(preview.Region, place);
        EXPECT_EQ(preview.Image.pixel(5, 5), 0xFF000000);
    }
    EXPECT_EQ(log.History().filter("cannot be made").size(), 1);
}
