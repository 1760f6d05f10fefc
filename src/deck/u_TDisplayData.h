// One DISPLAY sheet: the cards it shows, how they are laid out and how the sheet is saved.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class TDisplayData {
public:
    int32_t FirstCard = 0;
    int32_t LastCard = 0;
    int32_t Columns = 0; // cards per row as given; 0 when not given
    int32_t Rows = 0;    // cards per column as given; 0 when not given
    int32_t LayoutColumns = 0;
    int32_t LayoutRows = 0;
    int32_t ExtraCards = -1;
    double SheetHeight = 0;
    double SheetWidth = 0;
    QString Range;
    QString TransparentColor;
    QString MaskFile;
    uint8_t BitPlanes = 3; // 0: 4 bits, 1: 8, 2: 16, 3: 24
    bool HasPosition = false;
    QRect PosRect;
    double CellWidth = 0;
    double CellHeight = 0;
    int32_t ResizeHeight = 0;
    int32_t ResizeWidth = 0;
    int32_t ResizeHeightMode = 0; // 1 ">=", -1 "<=", 0 exact
    int32_t ResizeWidthMode = 0;
    int32_t Line = -1; // the working line of its DISPLAY, for messages

    bool HasRange() const { return !Range.isEmpty(); }

    // Lays out LastCard - FirstCard + 1 cards, or the cards of Range, on places of the given size
    // (the cell size when the item has a position). With factorize the grid is the factor pair
    // closest to a square. A sheet without cards is laid out as one empty place.
    void ComputeLayoutByCards(bool factorize, double placeWidth, double placeHeight);
    void ComputeLayoutByRange(bool factorize, double placeWidth, double placeHeight);

    // A resize parameter: ">=300" gives 300 and mode 1, "<=300" 300 and -1, "300" 300 and 0;
    // the number is rounded, and a text that is no number gives 0.
    static void ParseResize(const QString& text, int32_t& size, int32_t& mode);

private:
    void ComputeLayout(int64_t cards, bool factorize, double placeWidth, double placeHeight);
};
