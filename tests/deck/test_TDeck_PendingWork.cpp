// Work one line hands to later lines and cards: FLAGS texts, COPY regions, colour picking and
// label names in texts.
#include "deck/u_TDeck.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Builds an RGB32 image filled with a single colour, as the base for paste and colour-picking
// checks.
QImage Filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(PendingWork, FlagsRemoveMarkedLettersAndAppendTheOthers)
{
    TDeck deck;
    // Every A is removed because the minus marks it, and B is appended, so both AXY and AXAY give
    // XYB. The flags of another directive leave its text unchanged.
    deck.SetDirectiveFlags("TEXT", "-AB");
    EXPECT_EQ(deck.ApplyFlags("AXY", "TEXT"), "XYB");
    EXPECT_EQ(deck.ApplyFlags("AXAY", "TEXT"), "XYB");
    EXPECT_EQ(deck.ApplyFlags("AXY", "IMAGE"), "AXY");
}

TEST(PendingWork, CopyRegionsArePastedOnTheirCardsOnly)
{
    TDeck deck;
    deck.LastCard = 5;
    QImage source = Filled({ 40, 40 }, qRgb(255, 255, 255));
    QPainter(&source).fillRect(0, 0, 10, 10, qRgb(255, 0, 0));
    // A 10 x 10 red square stretched to 20 x 20 at (20, 20).
    deck.AddCopyRegion(source, "3-4", QRect(20, 20, 20, 20), QRect(0, 0, 10, 10));
    // Only cards 3 and 4 get the red square across (20, 20)-(39, 39). Pixel (19, 19) lies outside
    // the target and stays blue on every card.
    for (int card = 1; card <= 5; ++card) {
        QImage bitmap = Filled({ 40, 40 }, qRgb(0, 0, 255));
        deck.PasteCopyRegions(bitmap, card);
        const bool pasted = card == 3 || card == 4;
        EXPECT_EQ(bitmap.pixel(21, 21), pasted ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << card;
        EXPECT_EQ(bitmap.pixel(39, 39), pasted ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << card;
        EXPECT_EQ(bitmap.pixel(19, 19), qRgb(0, 0, 255)) << card;
    }
    // After clearing, pasting leaves the card untouched.
    deck.ClearCopyRegions();
    QImage bitmap = Filled({ 40, 40 }, qRgb(0, 0, 255));
    deck.PasteCopyRegions(bitmap, 3);
    EXPECT_EQ(bitmap.pixel(21, 21), qRgb(0, 0, 255));
}

TEST(PendingWork, CardColoursArePickedAtAPointOrAsTheMostUsedInAnArea)
{
    TDeck deck;
    deck.UpdatePixelSizes();
    const QSize size(deck.CardPixelWidth, deck.CardPixelHeight);
    QImage card = Filled(size, qRgb(255, 255, 255));
    QPainter painter(&card);
    // The top-left quarter mostly green; the centre pixel red.
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), qRgb(0, 128, 0));
    painter.fillRect(QRect(size.width() / 2 - 2, size.height() / 2 - 2, 5, 5), qRgb(255, 0, 0));
    painter.end();
    // Two values separated by the character U+00E7 pick a single point, here the red centre. Four
    // values pick the most used colour in an area, green here, and the +10 suffix is kept. A lone
    // value gives #000000.
    EXPECT_EQ(deck.PickCardColor(card, u"#50%\u00E750%", false), "#FF0000");
    EXPECT_EQ(deck.PickCardColor(card, u"#0\u00E70\u00E750%\u00E750%+10", false), "#008000+10");
    EXPECT_EQ(deck.PickCardColor(card, u"#50%", false), "#000000");
}

TEST(PendingWork, LabelNamesAreReplacedInAnyCase)
{
    TDeck deck;
    // Label names are matched in any case. A text without labels comes back unchanged.
    deck.Labels.Add("[NAME]", "Anna");
    deck.Labels.Add("[N]", "7");
    EXPECT_EQ(deck.ReplaceLabelNames("[name] has [N] cards, [Name] wins"), "Anna has 7 cards, Anna wins");
    EXPECT_EQ(deck.ReplaceLabelNames("no labels here"), "no labels here");
}

} // namespace
