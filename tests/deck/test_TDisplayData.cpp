// DISPLAY sheets: grid layout by card count or range, resize parameters and colour depths.
#include "deck/u_TDisplayData.h"

#include <gtest/gtest.h>

namespace {

// One case: the cards as FirstCard/LastCard or as a Range text, the requested columns and rows (0
// when not given), whether to factorize, and the expected grid.
struct LayoutCase {
    int first;
    int last;
    QString range;
    int columns;
    int rows;
    bool factorize;
    int layoutColumns;
    int layoutRows;
};

TEST(TDisplayData, Layouts)
{
    // Ten cards with nothing requested give 4 by 3, but factorized give an exact 5 by 2; seven
    // cards cannot be split, so they factorize to 7 by 1. Range 1-3,7 holds four cards, giving 2
    // by 2.
    const LayoutCase cases[] = {
        {1, 10, "", 0, 0, false, 4, 3},
        {1, 10, "", 0, 0, true, 5, 2},
        {1, 7, "", 0, 0, true, 7, 1},
        {1, 10, "", 4, 0, false, 4, 3},
        {1, 10, "", 4, 2, false, 4, 2},
        {0, 0, "1-3,7", 0, 0, false, 2, 2},
        {5, 1, "", 0, 0, false, 1, 1},  // no cards: one empty place
        {0, 0, "-1", 0, 0, true, 1, 1}, // a range that holds no card
        {1, 1, "", 0, 0, false, 1, 1},
    };
    for (const LayoutCase& c : cases) {
        TDisplayData item;
        item.FirstCard = c.first;
        item.LastCard = c.last;
        item.Range = c.range;
        item.Columns = c.columns;
        item.Rows = c.rows;
        // HasRange chooses the computation; cases with an empty Range use the card numbers.
        if (item.HasRange())
            item.ComputeLayoutByRange(c.factorize, 6, 9);
        else
            item.ComputeLayoutByCards(c.factorize, 6, 9);
        EXPECT_EQ(item.LayoutColumns, c.layoutColumns) << c.first << "-" << c.last << " " << c.range.toStdString();
        EXPECT_EQ(item.LayoutRows, c.layoutRows) << c.first << "-" << c.last << " " << c.range.toStdString();
        // Sheet size is the grid times the 6 by 9 place passed in: 4 columns give a width of 24.
        EXPECT_EQ(item.SheetWidth, 6.0 * c.layoutColumns);
        EXPECT_EQ(item.SheetHeight, 9.0 * c.layoutRows);
    }
}

// With HasPosition set, CellWidth and CellHeight replace the passed 6 by 9; four cards in 2 by 2
// places of 2.5 by 3.5 give 5 by 7.
TEST(TDisplayData, PositionGivesThePlaceSize)
{
    TDisplayData item;
    item.FirstCard = 1;
    item.LastCard = 4;
    item.HasPosition = true;
    item.CellWidth = 2.5;
    item.CellHeight = 3.5;
    item.ComputeLayoutByCards(false, 6, 9);
    EXPECT_EQ(item.SheetWidth, 5.0);
    EXPECT_EQ(item.SheetHeight, 7.0);
}

TEST(TDisplayData, ParametersAndDefaults)
{
    const TDisplayData fresh;
    EXPECT_EQ(fresh.ExtraCards, -1);
    EXPECT_EQ(fresh.BitPlanes, 3);
    EXPECT_FALSE(fresh.HasRange());

    struct Case {
        QString text;
        int size;
        int mode;
    };
    // A leading >= gives mode 1 and <= gives -1; a bare number gives 0. 12.5 is expected to give
    // 12, and text without a number gives 0 and 0.
    for (const Case& c : {Case{">=300", 300, 1}, Case{"<=300", 300, -1}, Case{"300", 300, 0}, Case{"12.5", 12, 0},
             Case{"x", 0, 0}}) {
        int size = -1, mode = -9;
        TDisplayData::ParseResize(c.text, size, mode);
        EXPECT_EQ(size, c.size) << c.text.toStdString();
        EXPECT_EQ(mode, c.mode) << c.text.toStdString();
    }
}

} // namespace

#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "core/u_Objects.h"

namespace {

// ResetForValidation(false) is expected to keep the frames, drop their snaps and empty the display
// sheets.
TEST(TDeckFramesAndSheets, ValidationKeepsFramesAndDropsSnapsAndSheets)
{
    TDeck deck;
    ASSERT_NE(deck.Frames, nullptr);
    deck.Frames->AddFrame(std::make_unique<TFrame>("box", "0", "0", "1", "1"));
    // Snap creates the entry on first use, so a snap count of 0 afterwards comes from the reset.
    deck.Frames->Snap("BOX").Top = "1";
    deck.DisplayItems.emplace_back("sheet.png", std::make_unique<TDisplayData>());
    deck.ResetForValidation(false);
    EXPECT_EQ(deck.Frames->Count(), 1);
    EXPECT_EQ(deck.Frames->SnapCount(), 0);
    EXPECT_TRUE(deck.DisplayItems.empty());
}

} // namespace
