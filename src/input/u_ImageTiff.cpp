// Opening TIFF files through libtiff with the messages of one file collected in that file's
// own object, so that no process-wide handler prints or is shared between threads.
#include "u_ImageTiff_p.h"

#include <QFile>

#include <cstdio>

namespace imagefiles {

namespace {

int TiffMessage(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    auto* messages = static_cast<TiffMessages*>(user);
    if (messages->Error.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        messages->Error = QString::fromLocal8Bit(module ? module : "") + u": " + QString::fromLocal8Bit(text);
    }
    return 1; // handled: libtiff's process-wide handler stays silent
}

int TiffWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

std::unique_ptr<TIFFOpenOptions, OptionsDeleter> MakeOpenOptions(TiffMessages& messages)
{
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffMessage, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffWarning, &messages);
    return options;
}

} // namespace

TiffHandle OpenTiffDescriptor(int fd, const QString& fileName, const char* mode, TiffMessages& messages)
{
    const auto options = MakeOpenOptions(messages);
    const QByteArray name = QFile::encodeName(fileName);
    return TiffHandle(TIFFFdOpenExt(fd, name.constData(), mode, options.get()));
}

TiffHandle OpenTiffFile(const QString& fileName, const char* mode, TiffMessages& messages)
{
    const auto options = MakeOpenOptions(messages);
    const QByteArray name = QFile::encodeName(fileName);
    return TiffHandle(TIFFOpenExt(name.constData(), mode, options.get()));
}

} // namespace imagefiles
