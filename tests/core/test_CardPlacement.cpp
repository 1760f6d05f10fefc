// COPYCARD, DUPLEX and FOLD placement tables: which card each card copies and which are turned.
#include "core/u_CardPlacement.h"

#include "core/u_Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CardPlacementTables EmptyTables(size_t cards)
{
    return { std::vector<int32_t>(cards, 0), std::vector<uint8_t>(cards, 0) };
}

class CapturedMessages final : public MessageHandler {
public:
    void ShowMessage(const QString& text) override { Shown.append(text); }
    MessageAnswer AskQuestion(const QString&, QuestionButtons, MessageAnswer safe) override { return safe; }
    QStringList Shown;
};

TEST(CardPlacement, Tables)
{
    struct Case {
        const char* What;
        std::vector<int32_t> Copies;
        std::vector<uint8_t> Rotations;
        QString SlotRange;
        int32_t Next;
    };
    std::vector<Case> cases;
    {
        CardPlacementTables t = EmptyTables(10);
        EXPECT_TRUE(PlaceCopyCards(3, "5-8", "1-2", true, t).isEmpty());
        cases.push_back({ "COPYCARD 5-8 from 1-2, turned", t.Copies, t.Rotations, QString(), 0 });
    }
    {
        CardPlacementTables t = EmptyTables(20);
        PlacementCursor cursor { 10, 0, 0 };
        const PlacementResult r = PlaceDuplexCards(4, "1-3", "9", 1, 3, 1, cursor, t);
        EXPECT_TRUE(r.Error.isEmpty());
        cases.push_back({ "DUPLEX 3 x 1 after card 10", t.Copies, t.Rotations, r.SlotRange, cursor.Next });
    }
    {
        CardPlacementTables t = EmptyTables(10);
        PlacementCursor cursor;
        const PlacementResult r = PlaceFoldCards(true, 5, "1-4", "9", 1, 2, 4, cursor, t);
        cases.push_back({ "horizontal FOLD 2 x 4", t.Copies, t.Rotations, r.SlotRange, cursor.Next });
    }
    {
        CardPlacementTables t = EmptyTables(8);
        PlacementCursor cursor;
        const PlacementResult r = PlaceFoldCards(false, 6, "1-4", "11-14", 1, 4, 2, cursor, t);
        cases.push_back({ "vertical FOLD 4 columns", t.Copies, t.Rotations, r.SlotRange, cursor.Next });
    }
    const Case expected[] = {
        { "COPYCARD 5-8 from 1-2, turned", { 0, 0, 0, 0, 1, 2, 1, 2, 0, 0 }, { 0, 0, 0, 0, 1, 1, 1, 1, 0, 0 },
            QString(), 0 },
        { "DUPLEX 3 x 1 after card 10",
            { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 9, 9, 9, 0, 0, 0, 0 }, std::vector<uint8_t>(20, 0),
            "11-16", 16 },
        { "horizontal FOLD 2 x 4", { 1, 2, 3, 4, 9, 9, 9, 9, 0, 0 }, { 0, 0, 0, 0, 1, 1, 1, 1, 0, 0 }, "1-8", 8 },
        { "vertical FOLD 4 columns", { 1, 2, 12, 11, 3, 4, 14, 13 }, std::vector<uint8_t>(8, 0), "1-8", 8 },
    };
    ASSERT_EQ(cases.size(), std::size(expected));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(expected[i].What);
        EXPECT_EQ(cases[i].Copies, expected[i].Copies);
        EXPECT_EQ(cases[i].Rotations, expected[i].Rotations);
        EXPECT_EQ(cases[i].SlotRange, expected[i].SlotRange);
        EXPECT_EQ(cases[i].Next, expected[i].Next);
    }
}

TEST(CardPlacement, DuplexBacksFollowTheirFrontsColumnsMirrored)
{
    // Fronts 1-3 on cards 11-13, the back of 1 behind it on card 16, of 3 on card 14.
    CardPlacementTables t = EmptyTables(20);
    PlacementCursor cursor { 10, 0, 0 };
    PlaceDuplexCards(1, "1-3", "7-9", 1, 3, 1, cursor, t);
    EXPECT_EQ(t.Copies[15], 7);
    EXPECT_EQ(t.Copies[14], 8);
    EXPECT_EQ(t.Copies[13], 9);
    // A second line goes on after the sheet of backs.
    PlaceDuplexCards(2, "4", "0", 1, 3, 1, cursor, t);
    EXPECT_EQ(t.Copies[16], 4);
}

TEST(CardPlacement, OddFoldLayoutsPlaceNothingAndSayWhy)
{
    CapturedMessages messages;
    MessageHandler* previous = SetMessageHandler(&messages);
    CardPlacementTables t = EmptyTables(10);
    PlacementCursor cursor;
    const PlacementResult rows = PlaceFoldCards(true, 7, "1-4", "9", 1, 2, 3, cursor, t);
    EXPECT_EQ(rows.Error, "7: FOLD can only be used with an even number of rows of cards");
    const PlacementResult columns = PlaceFoldCards(false, 8, "1-4", "9", 1, 3, 2, cursor, t);
    EXPECT_EQ(columns.Error, "8: FOLD can only be used with an even number of columns of cards");
    SetMessageHandler(previous);
    EXPECT_EQ(messages.Shown,
        QStringList({ "Horizontal folding works only with an even number of rows of cards.",
            "Vertical folding works only with an even number of columns of cards." }));
    EXPECT_EQ(t.Copies, std::vector<int32_t>(10, 0));
    EXPECT_EQ(cursor.Next, 0);
}

TEST(CardPlacement, BadItemsCountAsZeroAndTheFirstIsReported)
{
    CardPlacementTables t = EmptyTables(4);
    EXPECT_EQ(PlaceCopyCards(12, "1,x,3", "2,y", false, t), "12: integer value is not valid <x>");
    EXPECT_EQ(t.Copies, std::vector<int32_t>({ 2, 0, 2, 0 }));
    // Entries beyond the tables are not written.
    EXPECT_TRUE(PlaceCopyCards(1, "3-9", "1", false, t).isEmpty());
    EXPECT_EQ(t.Copies.size(), 4u);
    EXPECT_EQ(t.Copies[3], 1);
}

} // namespace
