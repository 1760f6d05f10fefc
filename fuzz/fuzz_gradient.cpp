// The gradient picker's reader on a text of any shape, and the promise it keeps: the text
// written for what it read reads back to the same text.
#include "raster/u_GradientNotation.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Latin-1 for odd sizes, so that the stripe mark is one byte often enough to be found.
    const QByteArrayView bytes(data, qsizetype(size));
    const QString text = size % 2 == 0 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    GradientNotation loaded;
    LoadGradientNotation(loaded, text);
    const QString written = WriteGradientNotation(loaded);
    GradientNotation again;
    LoadGradientNotation(again, written);
    if (WriteGradientNotation(again) != written)
        std::abort();
    return 0;
}
