// The deck's reports: the size of its images, its unit, the files it used and the LABELRANGE
// trace.
#include "deck/u_TDeck.h"

#include "core/u_Function_Sequences.h"
#include "deck/ScopedSettingsFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// 753302 is the deck's rounded pixel count for one 6 by 9 card at 300 dpi. 54 cards take
// 162,713,232 bytes, about 155.18 MiB, shown as 155. 5400 cards give about 15,517.54, rounded to
// 15,518 and written with a thousands separator.
TEST(DeckReports, DeckSizeCountsFourBytesPerRoundedPixel)
{
    ScopedSettingsFolder settings;
    TDeck deck;
    deck.Cards = 54;
    deck.CardWidth = 6;
    deck.CardHeight = 9;
    deck.Dpi = 300;
    EXPECT_EQ(deck.CardImageBytes(), 753302 * 4);
    EXPECT_EQ(deck.DeckImageBytes(), int64_t(753302) * 4 * 54);
    EXPECT_EQ(deck.DeckSizeText(), "Deck size: 155 MBytes");
    deck.Cards = 5400;
    EXPECT_EQ(deck.DeckSizeText(), "Deck size: 15,518 MBytes");
}

TEST(DeckReports, UnitNames)
{
    ScopedSettingsFolder settings;
    TDeck deck;
    const char* names[] = { "cm", "mm", "inch", "unknown" };
    for (uint8_t unit = 0; unit < 4; ++unit) {
        deck.Units = unit;
        EXPECT_EQ(deck.UnitName(), names[unit]);
    }
}

TEST(DeckReports, UsedFilesHaveFullPathsAndTheirDirective)
{
    ScopedSettingsFolder settings;
    TDeck deck;
    deck.LineOrigins = QStringList({ "1", "7" });
    deck.AddUsedFile("pic.png", "IMAGE", 1);
    deck.AddUsedFile("/data/cards.csv", QString(), -1);
    EXPECT_EQ(deck.GetUsedFilesLog(), QDir::current().absoluteFilePath("pic.png") + " (IMAGE - Line 7)\n/data/cards.csv");
}

// The group markers around the text are stripped before the line is logged.
TEST(DeckReports, LabelRangeTraceLosesGroupMarkers)
{
    ScopedSettingsFolder settings;
    TDeck deck;
    deck.AddLabelRangeLog(QString(QString(GroupOpenMarker) + "0|1" + GroupCloseMarker + " ==> 2"));
    EXPECT_EQ(deck.LabelRangeLog, QStringList({ "0|1 ==> 2" }));
}

} // namespace
