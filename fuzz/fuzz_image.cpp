// An image file of the kind the build's QUARVEX_FUZZ_IMAGE_EXT names, through every reader the
// engine applies to pictures it did not write: the picture, its resolution, EXIF orientation
// and resolution, its size and the load test.
#include "FuzzSupport.h"

#include "input/u_ImageReaders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = WriteWorkFile(QStringLiteral("picture." QUARVEX_FUZZ_IMAGE_EXT), QByteArrayView(data, qsizetype(size)));
    ReadImageFile(file);
    ImageFileDpi(file);
    ExifOrientation orientation;
    ReadExifOrientation(file, orientation);
    ReadExifXResolution(file);
    GetImageFileSize(file);
    IsLoadableImageFile(file);
    const QByteArray kind(QUARVEX_FUZZ_IMAGE_EXT);
    if (kind == "tif") {
        TiffPageCount(file);
        LoadTiff(file, 1);
    } else if (kind == "jpg") {
        // The forced colour spaces take other decoding paths than the file's own.
        LoadJpegFile(file, false, uint8_t(size % 7));
        LoadJpegFile(file, true, 0);
        ReadJpegSize(file);
    } else if (kind == "webp") {
        LoadWebp(file);
    }
    return 0;
}
