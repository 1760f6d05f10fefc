// Written files opened by libtiff, giflib and zlib, readers that did not write them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gif_lib.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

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

// The filter byte of every row of a PNG's pixel data, inflated from its IDAT chunks.
inline std::vector<int> PngRowFilters(const QByteArray& png, int rowBytes)
{
    QByteArray deflated;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(png.constData() + at);
        const qsizetype length = qsizetype(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (png.mid(at + 4, 4) == "IDAT")
            deflated += png.mid(at + 8, length);
        at += 12 + length;
    }
    std::vector<uint8_t> raw(4 * 1024 * 1024);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(deflated.constData()), uLong(deflated.size())) != Z_OK)
        return {};
    std::vector<int> filters;
    for (uLongf at = 0; at < size; at += uLongf(rowBytes))
        filters.push_back(raw[at]);
    return filters;
}
