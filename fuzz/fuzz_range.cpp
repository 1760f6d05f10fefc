// The range functions on one text: membership, expansion, counting, patterns and compaction.
#include "core/u_Function_Ranges.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString range = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const int32_t card : { 1, 5, 1000 })
        CardInRange(range, card, 10);
    // An expansion may run to the limit of a million cards: one per input keeps under the time-out.
    // A range with a pattern ($) is expanded and reordered once, by the first CardInRange.
    RangeToList(range, size % 2 == 0);
    NumberInRangeList(range, 3);
    RangeListCount(range);
    IsValidRangeText(range);
    CompactRange(range);
    MergeRanges(range, u"1-3");
    RangeSlice(range, 2, 3);
    ShiftRange(range, 7);
    return 0;
}
