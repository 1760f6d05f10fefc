// The maker's version file: its first line compared with the program's own version.
#include "core/u_VersionText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString first = text.section(u'\n', 0, 0);
    const int order = CompareVersionTexts(u"1.28.3", first);
    // The comparison is an order: swapping the sides turns it round.
    if (CompareVersionTexts(first, u"1.28.3") != -order || CompareVersionTexts(first, first) != 0)
        __builtin_trap();
    return 0;
}
