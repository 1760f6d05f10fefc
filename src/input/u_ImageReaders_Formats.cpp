// Decoders of TIFF (libtiff), JPEG (libjpeg), WebP (libwebp) and GIF (giflib) into Qt pictures.
#include "u_ImageReaders.h"

#include "u_ImageFiles_p.h"
#include "u_ImageJpeg_p.h"
#include "u_ImageTiff_p.h"

#include <QFile>
#include <QImageReader>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <memory>
#include <webp/decode.h>

using namespace imagefiles;

namespace {

// Compressed files beyond this are not card artwork; refusing them bounds the memory a read takes.
constexpr int64_t MaxEncodedBytes = int64_t(512) * 1024 * 1024;

ImageFileData ReadFailure(const char* what, const QString& fileName, const QString& detail = {})
{
    ImageFileData data;
    data.Error = FileError(what, fileName) + (detail.isEmpty() ? QString() : u": " + detail);
    return data;
}

int32_t TiffDpi(TIFF* tiff, ttag_t tag)
{
    float value = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tiff, tag, &value))
        return 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    return FileDpi(unit == RESUNIT_CENTIMETER ? value * 2.54 : double(value));
}

void JpegSilence(j_common_ptr, int) { }

J_COLOR_SPACE ForcedSpace(uint8_t code, J_COLOR_SPACE stored)
{
    switch (code) {
    case 1:
        return JCS_GRAYSCALE;
    case 2:
        return JCS_RGB;
    case 3:
        return JCS_CMYK;
    case 4:
        return JCS_YCbCr;
    case 5:
    case 6:
        return JCS_YCCK;
    default:
        return stored;
    }
}

// Four-channel data is CMYK; the Adobe marker says it was stored inverted (255 = no ink).
void CmykRowToRgb(const uint8_t* cmyk, int width, bool inverted, QRgb* out)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const int c = inverted ? cmyk[0] : 255 - cmyk[0];
        const int m = inverted ? cmyk[1] : 255 - cmyk[1];
        const int y = inverted ? cmyk[2] : 255 - cmyk[2];
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// info made to decompress, its errors reported through errors (longjmp, no output).
void CreateJpegDecompress(jpeg_decompress_struct& info, JpegErrorManager& errors)
{
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = JpegErrorExit;
    errors.Base.emit_message = JpegSilence;
    jpeg_create_decompress(&info);
}

// libjpeg reports an empty source from here already: call it after the jump point is set.
void SetJpegSource(jpeg_decompress_struct& info, const QByteArray& bytes)
{
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
}

struct JpegRead {
    const QByteArray* Bytes = nullptr;
    QImage* Image = nullptr;
    std::vector<uint8_t>* Row = nullptr;
    uint8_t ColorSpace = 0;
    int32_t DensityX = 0;
    int32_t DensityY = 0;
};

// Whether the compressed data can hold the picture the header states. A Huffman-coded picture
// spends at least one bit on every 8 x 8 block of its first component, so a header claiming a
// huge picture over a few bytes is damage, refused before its pixels are allocated. Arithmetic
// coding has no such floor.
bool DataCanHoldPicture(const jpeg_decompress_struct& info, int64_t bytes)
{
    if (info.arith_code)
        return true;
    const int64_t blocks = ((int64_t(info.image_width) + 7) / 8) * ((int64_t(info.image_height) + 7) / 8);
    const int64_t sampling = int64_t(info.max_h_samp_factor) * info.max_v_samp_factor;
    const int64_t firstSampling = info.num_components > 0
        ? int64_t(info.comp_info[0].h_samp_factor) * info.comp_info[0].v_samp_factor
        : sampling;
    const int64_t firstBlocks = sampling > 0 ? blocks * firstSampling / sampling : blocks;
    return bytes * 8 >= firstBlocks;
}

// Kept free of C++ objects with destructors: libjpeg leaves it by longjmp on an error.
bool DecompressRows(jpeg_decompress_struct& info, JpegErrorManager& errors, JpegRead& read)
{
    if (setjmp(errors.Jump))
        return false;
    SetJpegSource(info, *read.Bytes);
    jpeg_read_header(&info, TRUE);
    if (!IsReadableSize(info.image_width, info.image_height)) {
        std::snprintf(errors.Message, sizeof errors.Message, "picture too large");
        return false;
    }
    if (!DataCanHoldPicture(info, read.Bytes->size())) {
        std::snprintf(errors.Message, sizeof errors.Message, "data too short for the picture");
        return false;
    }
    info.jpeg_color_space = ForcedSpace(read.ColorSpace, info.jpeg_color_space);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    if (info.saw_JFIF_marker && info.density_unit != 0) {
        read.DensityX = info.X_density;
        read.DensityY = info.Y_density;
    }
    jpeg_start_decompress(&info);
    *read.Image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (read.Image->isNull()) {
        std::snprintf(errors.Message, sizeof errors.Message, "out of memory");
        return false;
    }
    read.Row->resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        auto* target = reinterpret_cast<QRgb*>(read.Image->scanLine(int(info.output_scanline)));
        JSAMPROW row = cmyk ? read.Row->data() : reinterpret_cast<JSAMPROW>(target);
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykRowToRgb(read.Row->data(), int(info.output_width), info.saw_Adobe_marker, target);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

ImageFileData LoadTiff(const QString& fileName, int32_t page)
{
    TiffMessages messages;
    TiffHandle tiff = OpenTiffFile(fileName, "r", messages);
    if (!tiff)
        return ReadFailure("Unable to open file", fileName, messages.Error);
    if (page < 0 || !TIFFSetDirectory(tiff.get(), tdir_t(page)))
        return ReadFailure("No such page in", fileName);
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!IsReadableSize(width, height))
        return ReadFailure("Picture too large in", fileName);
    uint16_t extraSamples = 0;
    uint16_t* extraKinds = nullptr;
    const bool alpha = TIFFGetField(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraSamples, &extraKinds) && extraSamples > 0;
    ImageFileData data;
    data.Image = QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (data.Image.isNull())
        return ReadFailure("Unable to create a picture for", fileName);
    // libtiff fills R, G, B, A bytes in memory; Qt keeps B, G, R, A, so red and blue swap after.
    auto* raster = reinterpret_cast<uint32_t*>(data.Image.bits());
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, ORIENTATION_TOPLEFT, 0))
        return ReadFailure("Unable to read file", fileName, messages.Error);
    data.Image = std::move(data.Image).rgbSwapped();
    data.DpiX = TiffDpi(tiff.get(), TIFFTAG_XRESOLUTION);
    data.DpiY = TiffDpi(tiff.get(), TIFFTAG_YRESOLUTION);
    return data;
}

int32_t TiffPageCount(const QString& fileName)
{
    TiffMessages messages;
    TiffHandle tiff = OpenTiffFile(fileName, "r", messages);
    return tiff ? int32_t(TIFFNumberOfDirectories(tiff.get())) : 0;
}

ImageFileData LoadJpegFile(const QString& fileName, bool alternate, uint8_t colorSpace)
{
    if (alternate) {
        ImageFileData data;
        QImageReader reader(fileName, "jpeg");
        data.Image = AsRgb32(reader.read());
        if (data.Image.isNull())
            return ReadFailure("Unable to read file", fileName, reader.errorString());
        data.DpiX = PixelsPerMetreToDpi(data.Image.dotsPerMeterX());
        data.DpiY = PixelsPerMetreToDpi(data.Image.dotsPerMeterY());
        return data;
    }
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes, MaxEncodedBytes))
        return ReadFailure("Unable to open file", fileName);
    ImageFileData data;
    std::vector<uint8_t> row;
    JpegRead read {&bytes, &data.Image, &row, colorSpace, 0, 0};
    jpeg_decompress_struct info {};
    JpegErrorManager errors;
    CreateJpegDecompress(info, errors);
    const bool ok = DecompressRows(info, errors, read);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return ReadFailure("Unable to read file", fileName, QString::fromLocal8Bit(errors.Message));
    data.DpiX = read.DensityX;
    data.DpiY = read.DensityY;
    return data;
}

namespace {

// Kept free of C++ objects with destructors: libjpeg leaves it by longjmp on an error.
bool ReadJpegHeader(jpeg_decompress_struct& info, JpegErrorManager& errors, FILE* file, bool iccMarkers)
{
    if (setjmp(errors.Jump))
        return false;
    jpeg_stdio_src(&info, file);
    if (iccMarkers)
        jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    return true;
}

// Kept free of C++ objects with destructors: libjpeg leaves it by longjmp on an error.
bool ReadIccMarkers(jpeg_decompress_struct& info, JpegErrorManager& errors, JOCTET** profile, unsigned int* length)
{
    if (setjmp(errors.Jump))
        return false;
    return jpeg_read_icc_profile(&info, profile, length) != 0;
}

// A JPEG file's header read by libjpeg, for the facts it states; Read is false when the file
// cannot be read or its header is damaged. Only the header's bytes are read from the file:
// IMAGE asks for the size of its picture on every card.
class JpegHeader {
public:
    JpegHeader(const QString& fileName, bool iccMarkers)
        : m_file(std::fopen(QFile::encodeName(fileName).constData(), "rb"))
    {
        if (m_file == nullptr)
            return;
        CreateJpegDecompress(Info, Errors);
        Read = ReadJpegHeader(Info, Errors, m_file, iccMarkers);
    }
    ~JpegHeader()
    {
        if (m_file == nullptr)
            return;
        jpeg_destroy_decompress(&Info);
        std::fclose(m_file);
    }
    JpegHeader(const JpegHeader&) = delete;
    JpegHeader& operator=(const JpegHeader&) = delete;

    jpeg_decompress_struct Info {};
    JpegErrorManager Errors;
    bool Read = false;

private:
    FILE* m_file; // libjpeg reads from it
};

} // namespace

QSize ReadJpegSize(const QString& fileName)
{
    const JpegHeader header(fileName, false);
    return header.Read ? QSize(int(header.Info.image_width), int(header.Info.image_height)) : QSize();
}

QByteArray ReadJpegIccProfile(const QString& fileName)
{
    JpegHeader header(fileName, true);
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    const bool found = header.Read && ReadIccMarkers(header.Info, header.Errors, &profile, &length);
    QByteArray result;
    if (found && profile)
        result = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
    std::free(profile);
    return result;
}

ImageFileData LoadWebp(const QString& fileName)
{
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes, MaxEncodedBytes))
        return ReadFailure("Unable to open file", fileName);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size_t(bytes.size()), &features) != VP8_STATUS_OK)
        return ReadFailure("Not a WebP file", fileName);
    if (!IsReadableSize(features.width, features.height))
        return ReadFailure("Picture too large in", fileName);
    ImageFileData result;
    result.Image = QImage(features.width, features.height, features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (result.Image.isNull())
        return ReadFailure("Unable to create a picture for", fileName);
    // B, G, R, A bytes are Qt's 32-bit pixels in memory.
    if (!WebPDecodeBGRAInto(data, size_t(bytes.size()), result.Image.bits(), size_t(result.Image.sizeInBytes()),
            int(result.Image.bytesPerLine())))
        return ReadFailure("Unable to read file", fileName);
    return result;
}

namespace {

// What a transparent pixel holds: its colour kept, its alpha cleared, as Qt's reader leaves it.
constexpr QRgb TransparentMask = 0x00FFFFFF;

struct MemorySource {
    const QByteArray* Bytes = nullptr;
    qsizetype At = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted)
{
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(wanted, source->Bytes->size() - source->At);
    std::memcpy(buffer, source->Bytes->constData() + source->At, size_t(count));
    source->At += count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

QString GifProblem(int error)
{
    return QString::fromLatin1(GifErrorString(error));
}

// The first image descriptor read (gif->Image), with the transparent index of the graphics
// control block before it; an empty string on success, else why the file cannot be read.
QString ReadToFirstFrame(GifFileType* gif, int& transparentIndex)
{
    transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            return GifProblem(gif->Error);
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK)
                return GifProblem(gif->Error);
            return {};
        }
        if (record == TERMINATE_RECORD_TYPE)
            return QStringLiteral("no picture in the file");
        if (record != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK)
            return GifProblem(gif->Error);
        GraphicsControlBlock control;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparentIndex = control.TransparentColor;
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                return GifProblem(gif->Error);
    }
}

// The frame's colour indexes, row by row from the top whether or not the file interlaces them.
bool ReadFrameIndexes(GifFileType* gif, std::vector<GifByteType>& indexes)
{
    const GifImageDesc& frame = gif->Image;
    indexes.resize(size_t(frame.Width) * size_t(frame.Height));
    const auto readRow = [&](int y) { return DGifGetLine(gif, indexes.data() + size_t(y) * size_t(frame.Width), frame.Width) == GIF_OK; };
    if (!frame.Interlace) {
        for (int y = 0; y < frame.Height; ++y)
            if (!readRow(y))
                return false;
        return true;
    }
    static constexpr int Starts[] = {0, 4, 2, 1};
    static constexpr int Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Starts[pass]; y < frame.Height; y += Steps[pass])
            if (!readRow(y))
                return false;
    return true;
}

// Every index's colour; indexes past the map are transparent, and a picture without
// transparency keeps every colour opaque.
std::array<QRgb, 256> Palette(const ColorMapObject& map, int transparentIndex)
{
    std::array<QRgb, 256> palette;
    palette.fill(TransparentMask);
    for (int i = 0; i < std::min(map.ColorCount, 256); ++i)
        palette[size_t(i)] = qRgb(map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue);
    if (transparentIndex >= 0 && transparentIndex < 256)
        palette[size_t(transparentIndex)] &= TransparentMask;
    else
        for (QRgb& colour : palette)
            colour |= 0xFF000000;
    return palette;
}

// The screen outside a frame smaller than it: transparent with a transparent index, else the
// background colour of the global map (the only map it indexes), else black.
QRgb ScreenFill(const GifFileType& gif, const std::array<QRgb, 256>& palette, int transparentIndex)
{
    if (transparentIndex >= 0)
        return palette[size_t(transparentIndex & 0xFF)];
    const ColorMapObject* map = gif.SColorMap;
    if (!map || gif.SBackGroundColor < 0 || gif.SBackGroundColor >= map->ColorCount)
        return qRgb(0, 0, 0);
    const GifColorType& colour = map->Colors[gif.SBackGroundColor];
    return qRgb(colour.Red, colour.Green, colour.Blue);
}

QImage ComposeOnScreen(const GifFileType& gif, const std::vector<GifByteType>& indexes, int transparentIndex)
{
    const GifImageDesc& frame = gif.Image;
    const ColorMapObject& map = frame.ColorMap ? *frame.ColorMap : *gif.SColorMap;
    const std::array<QRgb, 256> palette = Palette(map, transparentIndex);
    QImage screen(gif.SWidth, gif.SHeight, transparentIndex >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (screen.isNull())
        return screen;
    const bool partial = frame.Left > 0 || frame.Top > 0 || frame.Width < gif.SWidth || frame.Height < gif.SHeight;
    if (partial)
        screen.fill(ScreenFill(gif, palette, transparentIndex));
    for (int y = 0; y < frame.Height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(screen.scanLine(frame.Top + y)) + frame.Left;
        const GifByteType* in = indexes.data() + size_t(y) * size_t(frame.Width);
        for (int x = 0; x < frame.Width; ++x)
            out[x] = palette[in[x]];
    }
    return screen;
}

bool FrameFitsScreen(const GifFileType& gif)
{
    const GifImageDesc& frame = gif.Image;
    return frame.Left >= 0 && frame.Top >= 0 && int64_t(frame.Left) + frame.Width <= gif.SWidth
        && int64_t(frame.Top) + frame.Height <= gif.SHeight;
}

} // namespace

ImageFileData LoadGif(const QString& fileName)
{
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes, MaxEncodedBytes))
        return ReadFailure("Unable to open file", fileName);
    MemorySource source {&bytes, 0};
    int error = D_GIF_SUCCEEDED;
    const GifHandle gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif)
        return ReadFailure("Not a GIF file", fileName, GifProblem(error));
    if (!IsReadableSize(gif->SWidth, gif->SHeight))
        return ReadFailure("Picture too large in", fileName);
    int transparentIndex = NO_TRANSPARENT_COLOR;
    const QString problem = ReadToFirstFrame(gif.get(), transparentIndex);
    if (!problem.isEmpty())
        return ReadFailure("Unable to read file", fileName, problem);
    // The screen was checked above: a frame within it is no larger.
    if (!FrameFitsScreen(*gif))
        return ReadFailure("Unable to read file", fileName, QStringLiteral("the picture lies outside its screen"));
    if (!gif->Image.ColorMap && !gif->SColorMap)
        return ReadFailure("Unable to read file", fileName, QStringLiteral("no colour map"));
    std::vector<GifByteType> indexes;
    if (!ReadFrameIndexes(gif.get(), indexes))
        return ReadFailure("Unable to read file", fileName, GifProblem(gif->Error));
    ImageFileData data;
    data.Image = ComposeOnScreen(*gif, indexes, transparentIndex);
    if (data.Image.isNull())
        return ReadFailure("Unable to create a picture for", fileName);
    return data;
}
