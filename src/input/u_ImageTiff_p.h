// Opening TIFF files through libtiff with the messages of this one file collected, instead of
// libtiff's process-wide handlers.
#pragma once

#include <QString>

#include <memory>
#include <tiffio.h>

namespace imagefiles {

// libtiff's messages about one open file; the first error is kept.
struct TiffMessages {
    QString Error;
};

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The messages object must outlive the handle. The descriptor is closed with the handle.
TiffHandle OpenTiffDescriptor(int fd, const QString& fileName, const char* mode, TiffMessages& messages);
TiffHandle OpenTiffFile(const QString& fileName, const char* mode, TiffMessages& messages);

} // namespace imagefiles
