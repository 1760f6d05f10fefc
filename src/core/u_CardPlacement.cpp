/*
 * Turns the COPYCARD, DUPLEX and FOLD lines into entries of the copy and rotation tables. Each
 * entry index is a card number minus one. DUPLEX and FOLD share a PlacementCursor so that one line
 * goes on where the last one stopped. Ranges are expanded by RangeCards, and PairCards matches
 * fronts with backs. Writes go through SetCopy and SetRotation, which drop any index outside the
 * tables, so a card 0 or one past the deck's end changes nothing.
 */
#include "u_CardPlacement.h"

#include "core/u_Function_Ranges.h" // ApplyRangePattern, RangeToList
#include "core/u_Function_Text.h" // ParseIntOrReport
#include "core/u_Messages.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Parse errors from every item go into the same error string, so a caller that passes one string
// for both ranges keeps all reports of the line in it.
std::vector<int32_t> RangeCards(const QString& range, int32_t lineNo, QString& error)
{
    std::vector<int32_t> cards;
    for (const QString& item : RangeToList(ApplyRangePattern(range), false))
        cards.push_back(ParseIntOrReport(item.trimmed(), lineNo, error));
    return cards;
}

struct CardPair {
    int32_t Front = 0;
    int32_t Back = 0;
};

// The longer list walked once and the shorter cycled; fronts lead when the lengths are equal.
std::vector<CardPair> PairCards(const std::vector<int32_t>& fronts, const std::vector<int32_t>& backs)
{
    std::vector<CardPair> pairs;
    // An empty front or back list gives no pairs at all. For example, fronts {1,2,3} and backs {9}
    // give (1,9), (2,9) and (3,9).
    if (fronts.empty() || backs.empty())
        return pairs;
    const size_t count = std::max(fronts.size(), backs.size());
    for (size_t i = 0; i < count; ++i)
        pairs.push_back({ fronts[i % fronts.size()], backs[i % backs.size()] });
    return pairs;
}

void SetCopy(CardPlacementTables& tables, int64_t index, int32_t card)
{
    if (index >= 0 && index < int64_t(tables.Copies.size()))
        tables.Copies[size_t(index)] = card;
}

void SetRotation(CardPlacementTables& tables, int64_t index, uint8_t turn)
{
    if (index >= 0 && index < int64_t(tables.Rotations.size()))
        tables.Rotations[size_t(index)] = turn;
}

// The first card is already 1-based (cursor.Next + 1), but highest is a 0-based table index, hence
// the + 1. For example, first 5 and highest index 7 give "5-8".
QString SlotRangeText(int32_t first, int64_t highest)
{
    return QString::number(first) + u'-' + QString::number(highest + 1);
}

} // namespace

QString PlaceCopyCards(int32_t lineNo, const QString& destination, const QString& source, bool turn,
    CardPlacementTables& tables)
{
    QString error;
    const std::vector<int32_t> targets = RangeCards(destination, lineNo, error);
    const std::vector<int32_t> sources = RangeCards(source, lineNo, error);
    // Without a source card there is nothing to copy, and the modulo below would divide by zero.
    if (sources.empty())
        return error;
    // Only the first time a card is named counts.
    std::unordered_set<int32_t> placed;
    for (size_t i = 0; i < targets.size(); ++i) {
        const int32_t card = targets[i];
        if (!placed.insert(card).second)
            continue;
        // The source is picked by the position in the destination list, skipped duplicates
        // included. For example, destination 1,1,2 with source 7,8 gives card 1 = 7 and card 2 =
        // sources[2 % 2] = 7.
        SetCopy(tables, int64_t(card) - 1, sources[i % sources.size()]);
        SetRotation(tables, int64_t(card) - 1, turn ? 1 : 0);
    }
    return error;
}

PlacementResult PlaceDuplexCards(int32_t lineNo, const QString& front, const QString& back, int32_t copies,
    int32_t perRow, int32_t rows, PlacementCursor& cursor, CardPlacementTables& tables)
{
    PlacementResult result;
    const int32_t first = cursor.Next + 1;
    const std::vector<CardPair> pairs
        = PairCards(RangeCards(front, lineNo, result.Error), RangeCards(back, lineNo, result.Error));
    const int64_t sheet = int64_t(perRow) * rows;
    int64_t highest = 0;
    for (const CardPair& pair : pairs) {
        for (int32_t copy = 0; copy < copies; ++copy) {
            SetCopy(tables, cursor.Next, pair.Front);
            highest = std::max<int64_t>(highest, cursor.Next);
            // A front without a back does not move the column, so the next back continues the
            // mirror where the last one left it.
            if (pair.Back != 0) {
                cursor.Column = cursor.Column >= perRow ? 1 : cursor.Column + 1;
                // The back lands one sheet further on, in the same row with the column mirrored.
                // For example, with perRow 3, rows 2 (sheet 6) and Next 0, Column becomes 1 and at
                // = 0 + 6 + 3 + 1 - 2 = 8. Fronts at 1 and 2 then get backs at 7 and 6.
                const int64_t at = int64_t(cursor.Next) + sheet + perRow + 1 - 2 * int64_t(cursor.Column);
                SetCopy(tables, at, pair.Back);
                highest = std::max(highest, at);
                // Once a whole sheet of backs is placed, the cursor jumps over that back sheet so
                // that the next fronts start on a fresh sheet.
                if (++cursor.PageCount >= sheet) {
                    cursor.Next += int32_t(sheet);
                    cursor.PageCount = 0;
                }
            }
            ++cursor.Next;
        }
    }
    result.SlotRange = SlotRangeText(first, highest);
    return result;
}

namespace {

// Fronts in the upper half row by row, backs in the rows mirrored about the middle, turned.
void FoldHorizontally(const std::vector<CardPair>& pairs, int32_t copies, int32_t perRow, int32_t rows,
    PlacementCursor& cursor, CardPlacementTables& tables, int64_t& highest)
{
    cursor.Column = 1;
    cursor.PageCount = 1;
    for (const CardPair& pair : pairs) {
        for (int32_t copy = 0; copy < copies; ++copy) {
            SetCopy(tables, cursor.Next, pair.Front);
            highest = std::max<int64_t>(highest, cursor.Next);
            if (pair.Back != 0) {
                // The row counter mirrors about the middle of the sheet. For example, with perRow
                // 3, rows 4, Next 0 and PageCount 1, at = 0 + 3 × (5 − 2) = 9, the first slot of
                // row 4. Row 2 (Next 3, PageCount 2) gives 3 + 3 × 1 = 6, which is row 3.
                const int64_t at = int64_t(cursor.Next) + int64_t(perRow) * (rows + 1 - 2 * int64_t(cursor.PageCount));
                SetCopy(tables, at, pair.Back);
                SetRotation(tables, at, 1);
                highest = std::max(highest, at);
            }
            ++cursor.Next;
            if (cursor.Column < perRow) {
                ++cursor.Column;
                continue;
            }
            cursor.Column = 1;
            if (cursor.PageCount < rows / 2) {
                ++cursor.PageCount;
            } else {
                // After the upper half is filled, the cursor skips the lower half that holds its
                // backs.
                cursor.Next += perRow * (rows / 2);
                cursor.PageCount = 1;
            }
        }
    }
}

// Fronts in the left half of each row, backs in the mirrored columns of the same row.
void FoldVertically(const std::vector<CardPair>& pairs, int32_t copies, int32_t perRow, PlacementCursor& cursor,
    CardPlacementTables& tables, int64_t& highest)
{
    cursor.Column = 1;
    for (const CardPair& pair : pairs) {
        for (int32_t copy = 0; copy < copies; ++copy) {
            SetCopy(tables, cursor.Next, pair.Front);
            highest = std::max<int64_t>(highest, cursor.Next);
            if (pair.Back != 0) {
                // For example, with perRow 4, Column 1 and Next 0, at = 0 + 5 − 2 = 3. Column 2
                // and Next 1 give 2. Unlike the horizontal fold, no rotation is set here.
                const int64_t at = int64_t(cursor.Next) + perRow + 1 - 2 * int64_t(cursor.Column);
                SetCopy(tables, at, pair.Back);
                highest = std::max(highest, at);
            }
            ++cursor.Next;
            if (cursor.Column < perRow / 2) {
                ++cursor.Column;
            } else {
                // Moves past the right half of the row, which holds the backs, to the start of the
                // next row.
                cursor.Next += perRow / 2;
                cursor.Column = 1;
            }
        }
    }
}

} // namespace

PlacementResult PlaceFoldCards(bool horizontal, int32_t lineNo, const QString& front, const QString& back,
    int32_t copies, int32_t perRow, int32_t rows, PlacementCursor& cursor, CardPlacementTables& tables)
{
    PlacementResult result;
    const bool even = horizontal ? rows % 2 == 0 : perRow % 2 == 0;
    // The check comes before the ranges are read, so on an odd layout the cursor and the tables
    // stay as they were.
    if (!even) {
        result.Error = QString::number(lineNo) + u": FOLD"
            + (horizontal ? u" can only be used with an even number of rows of cards"
                          : u" can only be used with an even number of columns of cards");
        ShowMessage(horizontal ? QStringLiteral("Horizontal folding works only with an even number of rows of cards.")
                               : QStringLiteral("Vertical folding works only with an even number of columns of cards."));
        return result;
    }
    const int32_t first = cursor.Next + 1;
    const std::vector<CardPair> pairs
        = PairCards(RangeCards(front, lineNo, result.Error), RangeCards(back, lineNo, result.Error));
    int64_t highest = 0;
    if (horizontal)
        FoldHorizontally(pairs, copies, perRow, rows, cursor, tables, highest);
    else
        FoldVertically(pairs, copies, perRow, cursor, tables, highest);
    result.SlotRange = SlotRangeText(first, highest);
    return result;
}
