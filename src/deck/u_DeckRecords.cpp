#include "u_DeckRecords.h"

#include <utility>

TTrack::TTrack(QString name, int32_t x, int32_t y, int32_t dx, int32_t dy)
    : Name(std::move(name))
    , X(x)
    , Y(y)
    , EndX(x)
    , EndY(y)
    , DirectionX(dx)
    , DirectionY(dy)
{
}

void TCacheImg::Clear()
{
    FileName.clear();
    FileTime = 0;
    FileSize = -1;
    Bitmap = QImage();
    Bitmap32 = QImage();
}

int64_t TCacheImg::ByteSize() const
{
    const auto bytes = [](const QImage& image) { return int64_t(image.width()) * image.height() * 3; };
    return bytes(Bitmap) + bytes(Bitmap32);
}

int64_t TCacheImg::MemoryBytes() const
{
    return int64_t(Bitmap.sizeInBytes()) + int64_t(Bitmap32.sizeInBytes());
}
