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

// The fields of a TIFF page the tests look at; 0 where the page has none.
struct TiffFields {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint16_t Compression = 0;
    uint16_t Photometric = 0;
    uint16_t Samples = 0;
    uint16_t Predictor = 0;
    uint16_t Unit = 0;
    float XResolution = 0;
    uint32_t RowsPerStrip = 0;
};

inline TiffFields ReadTiffFields(TIFF* tiff)
{
    TiffFields f;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &f.Width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &f.Height);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &f.Compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &f.Photometric);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &f.Samples);
    TIFFGetField(tiff, TIFFTAG_PREDICTOR, &f.Predictor);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &f.Unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &f.XResolution);
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &f.RowsPerStrip);
    return f;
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
