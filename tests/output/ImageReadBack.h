// Written files opened by libtiff and giflib, readers that did not write them.
#pragma once

#include <QFile>
#include <QString>

#include <gif_lib.h>
#include <tiffio.h>

#include <memory>

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

inline Tiff OpenTiff(const QString& file)
{
    return Tiff(TIFFOpen(QFile::encodeName(file).constData(), "r"));
}

struct GifCloser {
    void operator()(GifFileType* g) const
    {
        int error = 0;
        DGifCloseFile(g, &error);
    }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

// The whole file decoded; null when giflib cannot read it.
inline Gif SlurpGif(const QString& file)
{
    int error = 0;
    Gif gif(DGifOpenFileName(QFile::encodeName(file).constData(), &error));
    if (gif && DGifSlurp(gif.get()) != GIF_OK)
        gif.reset();
    return gif;
}
