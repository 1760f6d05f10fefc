// What an upload sends for the script's decks: border colours, the ranges of uploaded cards and
// the remote cards with their own backs.
#include "app/u_TgcUpload.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TgcUpload, TheLastDeckHoldingACardGivesItsBorderColour)
{
    const std::vector<TDeckTGC> decks = {
        { "A", "1-6", "", -1, 0x0000FF },
        { "B", "5-9", "", -1, 0x00FF00 },
        { "C", "20", "30-31", 40, 0xFF0000 },
    };
    struct Case {
        int32_t Card;
        TColor Expected;
    };
    const Case cases[] = {
        { 1, 0x0000FF }, { 5, 0x00FF00 }, // both A and B hold it: the later wins
        { 9, 0x00FF00 }, { 31, 0xFF0000 }, // a back
        { 40, 0xFF0000 }, // the common back
        { 12, 0x123456 }, // no deck: the default
    };
    for (const Case& c : cases)
        EXPECT_EQ(TgcDeckBorderColor(decks, c.Card, 0x123456), c.Expected) << c.Card;
    EXPECT_EQ(TgcDeckBorderColor({}, 1, 0x123456), 0x123456u);
}

TEST(TgcUpload, TheUploadRangeAddsBacksAndTheCommonBackOnce)
{
    struct Case {
        TDeckTGC Deck;
        const char* Range;
    };
    const Case cases[] = {
        { { "D", "1-10", "", 20, 0 }, "1-10,20" },
        { { "D", "1-10", "", 5, 0 }, "1-10" }, // the back is one of the faces already
        { { "D", "1-10", "", -1, 0 }, "1-10" },
        { { "D", "1-3", "4-6", -1, 0 }, "1-6" },
        { { "D", "1-3", "7-9", 12, 0 }, "1-3,7-9,12" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TgcUploadRange(c.Deck), QString::fromLatin1(c.Range)) << c.Range;
}

TEST(TgcUpload, RemoteCardsPairEachFaceWithTheBackAtItsPosition)
{
    struct Case {
        const char* Faces;
        const char* Backs;
        std::vector<TgcCardPair> Pairs;
    };
    const Case cases[] = {
        { "1-3", "4-6", { { 1, 4 }, { 2, 5 }, { 3, 6 } } },
        { "1-3", "", { { 1, 0 }, { 2, 0 }, { 3, 0 } } },
        { "3-1", "4", { { 3, 4 }, { 2, 0 }, { 1, 0 } } }, // spans run as written; short backs give none
        { "1,x,-1,4", "5,6,7,x", { { 1, 5 }, { 4, 0 } } }, // skipped faces keep the positions
        { "", "", {} },
    };
    for (const Case& c : cases) {
        const TDeckTGC deck { "D", QString::fromLatin1(c.Faces), QString::fromLatin1(c.Backs), -1, 0 };
        EXPECT_EQ(TgcDeckCardPairs(deck), c.Pairs) << c.Faces << " / " << c.Backs;
    }
    EXPECT_FALSE(TgcRangeCard(QStringLiteral("-1")));
    EXPECT_FALSE(TgcRangeCard(QStringLiteral("{a}")));
    EXPECT_EQ(TgcRangeCard(QStringLiteral("17")), 17);
}
