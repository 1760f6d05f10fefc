/*
 * Works out how many columns and rows a DISPLAY sheet's cards take, and the sheet size that
 * results. It also reads a resize parameter into a size and a comparison mode. Both public layout
 * entry points only count the cards, from the card bounds or from Range. They hand that count to
 * one private step, which writes LayoutColumns, LayoutRows, SheetWidth and SheetHeight.
 */
#include "u_TDisplayData.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"

#include <cmath>

void TDisplayData::ComputeLayoutByCards(bool factorize, double placeWidth, double placeHeight)
{
    // The subtraction is done in int64_t so it cannot overflow; reversed bounds such as First 5
    // and Last 3 give -1, which ComputeLayout raises to one place.
    ComputeLayout(int64_t(LastCard) - FirstCard + 1, factorize, placeWidth, placeHeight);
}

void TDisplayData::ComputeLayoutByRange(bool factorize, double placeWidth, double placeHeight)
{
    ComputeLayout(RangeListCount(Range), factorize, placeWidth, placeHeight);
}

void TDisplayData::ComputeLayout(int64_t cards, bool factorize, double placeWidth, double placeHeight)
{
    // Without cards the square-root rule would divide by zero: one empty place instead.
    const int32_t n = int32_t(std::clamp<int64_t>(cards, 1, RangeExpansionLimit));
    if (HasPosition) {
        placeWidth = CellWidth;
        placeHeight = CellHeight;
    }
    if (Columns > 0) {
        LayoutColumns = Columns;
        // With only the columns given, the rows round up: 7 cards in 3 columns give (7 + 2) / 3 =
        // 3 rows.
        LayoutRows = Rows > 0 ? Rows : (n + Columns - 1) / Columns;
    } else if (factorize) {
        const GridFactors grid = NearestSquareGrid(n);
        LayoutColumns = grid.A;
        LayoutRows = grid.B;
    } else {
        // Without factoring, 10 cards give ceil(sqrt 10) = 4 columns and (10 + 3) / 4 = 3 rows.
        LayoutColumns = int32_t(std::ceil(std::sqrt(double(n))));
        LayoutRows = (n + LayoutColumns - 1) / LayoutColumns;
    }
    SheetWidth = LayoutColumns * placeWidth;
    SheetHeight = LayoutRows * placeHeight;
}

void TDisplayData::ParseResize(const QString& text, int32_t& size, int32_t& mode)
{
    QStringView number(text);
    mode = 0;
    if (number.startsWith(u">=")) {
        mode = 1;
        number = number.mid(2);
    } else if (number.startsWith(u"<=")) {
        mode = -1;
        number = number.mid(2);
    }
    size = RoundToInt32(StrToFloatDef(number, 0));
}
