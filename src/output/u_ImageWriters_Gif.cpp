// GIF through giflib: single pictures and animations, colours reduced by our own quantiser, the
// transparent colour kept exactly.
#include "u_ImageWriters.h"

#include "u_ColorQuantizer_p.h"
#include "u_ImageWriters_p.h"

#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace imagefiles {

namespace {

// A GIF colour table holds at most 256 entries, one per 8-bit index.
constexpr int MaxGifColors = 256;
// The loop count is a 16-bit field in the looping extension.
constexpr uint16_t GifMaxLoops = 65535;

// Where giflib's bytes go: memory for one picture, the temporary file for animations.
struct GifSink {
    // Exactly one of these two is set. Bytes is tried first.
    QByteArray* Bytes = nullptr;
    TempTarget* Target = nullptr;
};

// This is giflib's output callback. On a failed file write it returns 0 instead of size, so giflib
// sees a short write and fails.
int GifOutput(GifFileType* gif, const GifByteType* data, int size)
{
    auto* sink = static_cast<GifSink*>(gif->UserData);
    const auto* chars = reinterpret_cast<const char*>(data);
    if (sink->Bytes) {
        sink->Bytes->append(chars, size);
        return size;
    }
    return sink->Target->Write(chars, size) ? size : 0;
}

// This closes handles left open on early returns. The close error is ignored there.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib needs a power-of-two table size, so the size is rounded up from 2. For example, 200
// colours give 256, 3 give 4, and an empty palette gives 2. Unused entries stay black.
ColorMap MakeColorMap(const std::vector<QRgb>& palette)
{
    int size = 2;
    while (size < int(palette.size()))
        size *= 2;
    std::vector<GifColorType> colors(size_t(size), GifColorType {0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colors[i] = GifColorType {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i]))};
    return ColorMap(GifMakeMapObject(size, colors.data()));
}

// The colours of a frame: the quantised palette, with the transparent colour as a last entry
// of its own so that no other colour ever maps to it.
struct FramePalette {
    std::vector<QRgb> Colors;
    int TransparentIndex = NO_TRANSPARENT_COLOR;
    QRgb TransparentColor = 0;
};

// With transparency the quantiser is limited to 255 colours, so the added entry still fits in 256.
// Its alpha is forced opaque to match the opaque pixels compared in PutPixels.
FramePalette MakePalette(const ColorHistogram& histogram, bool transparent, QRgb transparentColor)
{
    FramePalette palette;
    palette.Colors = histogram.Palette(transparent ? MaxGifColors - 1 : MaxGifColors);
    if (transparent) {
        palette.TransparentIndex = int(palette.Colors.size());
        palette.TransparentColor = transparentColor | 0xFF000000u;
        palette.Colors.push_back(palette.TransparentColor);
    }
    return palette;
}

// Only pixels inside rect are counted, so a packed frame's palette covers just its changed area.
FramePalette PaletteOf(const QImage& image, const QRect& rect, bool transparent, QRgb transparentColor)
{
    ColorHistogram histogram;
    histogram.Add(image, rect, transparent, transparentColor);
    return MakePalette(histogram, transparent, transparentColor);
}

// This writes the graphics control extension: delay in hundredths of a second, disposal mode, and
// the transparent index (NO_TRANSPARENT_COLOR when there is none).
bool PutControl(GifFileType* gif, const FramePalette& palette, int delayHundredths, int disposal)
{
    GraphicsControlBlock control {};
    control.DisposalMode = disposal;
    control.UserInputFlag = false;
    control.DelayTime = delayHundredths;
    control.TransparentColor = palette.TransparentIndex;
    GifByteType bytes[4];
    EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes) == GIF_OK;
}

// The rectangle of the picture as indexes into the palette; localMap null uses the global one.
bool PutPixels(GifFileType* gif, const QImage& image, const QRect& rect, const FramePalette& palette, ColorMapObject* localMap)
{
    if (EGifPutImageDesc(gif, rect.x(), rect.y(), rect.width(), rect.height(), false, localMap) != GIF_OK)
        return false;
    // The mapper sees the palette without its appended transparent entry. Transparent pixels are
    // instead matched exactly by colour below.
    const std::vector<QRgb> colors(palette.Colors.begin(), palette.Colors.end() - (palette.TransparentIndex >= 0 ? 1 : 0));
    PaletteMapper mapper(colors);
    std::vector<GifPixelType> line(size_t(rect.width()));
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Alpha is ignored: every pixel is compared as opaque.
            const QRgb color = pixels[x] | 0xFF000000u;
            const bool clear = palette.TransparentIndex >= 0 && color == palette.TransparentColor;
            line[size_t(x - rect.left())] = clear ? GifPixelType(palette.TransparentIndex) : mapper.IndexOf(color);
        }
        if (EGifPutLine(gif, line.data(), rect.width()) != GIF_OK)
            return false;
    }
    return true;
}

// The version flag selects GIF89, which the extensions need. The screen is declared with colour
// resolution 8 and background index 0. globalMap may be null when frames carry local tables.
GifHandle OpenGif(GifSink& sink, const QSize& size, const ColorMapObject* globalMap, QString& error)
{
    int code = 0;
    GifHandle gif(EGifOpen(&sink, GifOutput, &code));
    if (!gif) {
        error = u"GIF: " + QString::fromLatin1(GifErrorString(code));
        return nullptr;
    }
    EGifSetGifVersion(gif.get(), true);
    // Returning null lets the GifCloser close the half-opened handle.
    if (EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, globalMap) != GIF_OK) {
        error = u"GIF: " + QString::fromLatin1(GifErrorString(gif->Error));
        return nullptr;
    }
    return gif;
}

// The handle is released before closing, so GifCloser never closes it a second time.
bool CloseGif(GifHandle& gif, QString& error)
{
    int code = 0;
    const int closed = EGifCloseFile(gif.release(), &code);
    if (closed != GIF_OK)
        error = u"GIF: " + QString::fromLatin1(GifErrorString(code));
    return closed == GIF_OK;
}

// This is the NETSCAPE2.0 application extension: sub-block id 1, then the count low byte first.
// For example, 300 loops become bytes 1, 0x2C, 0x01.
bool PutLoopExtension(GifFileType* gif, int loops)
{
    const auto count = uint16_t(std::clamp(loops, 0, int(GifMaxLoops)));
    const GifByteType loop[3] = {1, GifByteType(count & 0xFF), GifByteType(count >> 8)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK
        && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The smallest rectangle holding every pixel that differs from the previous frame; one pixel
// when nothing changed, since a frame may not be empty.
QRect ChangedRect(const QImage& previous, const QImage& current)
{
    // The bounds start inverted, so any differing pixel replaces them. bottom can simply take y
    // because rows are scanned in ascending order.
    int left = current.width(), top = current.height(), right = -1, bottom = -1;
    for (int y = 0; y < current.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(previous.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(current.constScanLine(y));
        for (int x = 0; x < current.width(); ++x) {
            // Only the RGB bits are compared; alpha differences do not count as changes.
            if ((a[x] ^ b[x]) & 0x00FFFFFFu) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return right < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A frame as a 32-bit picture of the animation's size (cut or padded with black).
QImage FrameOfSize(const QImage& frame, const QSize& size)
{
    const QImage rgb = AsRgb32(frame);
    // QImage::copy fills areas outside the source with zero, which gives black once the image is
    // treated as opaque.
    return rgb.size() == size ? rgb : rgb.copy(QRect(QPoint(0, 0), size));
}

} // namespace

// A single picture is encoded into memory with one global table. A control block is written only
// when there is a transparent index.
QByteArray EncodeGif(const QImage& image, const ImageWriteOptions& options, QString& error)
{
    const QImage source = AsRgb32(image);
    const FramePalette palette = PaletteOf(source, source.rect(), options.GifTransparent, options.GifTransparentColor);
    const ColorMap map = MakeColorMap(palette.Colors);
    QByteArray bytes;
    GifSink sink {&bytes, nullptr};
    GifHandle gif = OpenGif(sink, source.size(), map.get(), error);
    if (!gif)
        return {};
    const bool ok = (palette.TransparentIndex < 0 || PutControl(gif.get(), palette, 0, DISPOSE_DO_NOT))
        && PutPixels(gif.get(), source, source.rect(), palette, nullptr);
    if (!ok)
        error = u"GIF: " + QString::fromLatin1(GifErrorString(gif->Error));
    // Closing flushes giflib's remaining bytes into the sink, so bytes is complete only after this
    // call.
    if (!CloseGif(gif, error) || !ok)
        return {};
    return bytes;
}

} // namespace imagefiles

namespace {

using namespace imagefiles;

// The one palette of every frame, gathered in a first pass over them.
FramePalette SharedPalette(int32_t frameCount, const std::function<QImage(int32_t)>& frameAt, const QSize& size,
    const GifAnimationOptions& options)
{
    // This first pass calls frameAt for every frame, and writing calls it again for frames after
    // the first. frameAt must therefore return the same images both times.
    ColorHistogram histogram;
    for (int32_t i = 0; i < frameCount; ++i)
        histogram.Add(FrameOfSize(frameAt(i), size), QRect(QPoint(0, 0), size), options.Transparent, options.TransparentColor);
    return MakePalette(histogram, options.Transparent, options.TransparentColor);
}

class AnimationWriter {
public:
    AnimationWriter(GifFileType* gif, const GifAnimationOptions& options, const FramePalette* shared)
        : m_gif(gif)
        , m_options(options)
        , m_shared(shared)
        , m_delay(std::max(0, options.DelayMs) / 10) // whole hundredths of a second, the rest dropped
    {
    }

    bool Put(const QImage& frame)
    {
        // With Packed, each frame after the first is cut to the area that changed. DISPOSE_DO_NOT
        // keeps the earlier pixels visible outside that area.
        const QRect rect = m_options.Packed && !m_previous.isNull() ? ChangedRect(m_previous, frame) : frame.rect();
        m_previous = frame;
        if (m_shared)
            return PutControl(m_gif, *m_shared, m_delay, DISPOSE_DO_NOT) && PutPixels(m_gif, frame, rect, *m_shared, nullptr);
        // Without a shared palette, each frame gets its own local table built from its rectangle's
        // colours.
        const FramePalette palette = PaletteOf(frame, rect, m_options.Transparent, m_options.TransparentColor);
        const ColorMap map = MakeColorMap(palette.Colors);
        return PutControl(m_gif, palette, m_delay, DISPOSE_DO_NOT) && PutPixels(m_gif, frame, rect, palette, map.get());
    }

private:
    GifFileType* m_gif;
    // This holds a reference, so the options must outlive the writer.
    const GifAnimationOptions& m_options;
    const FramePalette* m_shared;
    int m_delay;
    QImage m_previous;
};

} // namespace

FileResult SaveAnimatedGif(int32_t frameCount, const std::function<QImage(int32_t)>& frameAt,
    const QString& fileName, const GifAnimationOptions& options)
{
    if (frameCount <= 0)
        return FileResult::Failure(FileError("No image to write to", fileName));
    const QImage first = AsRgb32(frameAt(0));
    if (first.isNull())
        return FileResult::Failure(FileError("No image to write to", fileName));
    const QSize size = first.size();
    // With OnePalette, the palette becomes the global table and frames are written without local
    // tables.
    std::optional<FramePalette> shared;
    if (options.OnePalette)
        shared = SharedPalette(frameCount, frameAt, size, options);
    const ColorMap globalMap = shared ? MakeColorMap(shared->Colors) : nullptr;
    TempTarget target(fileName);
    if (!target.IsOpen())
        return FileResult::Failure(target.Error());
    GifSink sink {nullptr, &target};
    QString error;
    GifHandle gif = OpenGif(sink, size, globalMap.get(), error);
    // The looping extension must directly follow the screen descriptor.
    bool ok = gif && PutLoopExtension(gif.get(), options.Loops);
    // The writer is built even when gif is null. The loop then never runs because ok is already
    // false.
    AnimationWriter writer(gif.get(), options, shared ? &*shared : nullptr);
    for (int32_t i = 0; ok && i < frameCount; ++i) {
        // Frame 0 reuses the image already read, instead of calling frameAt again.
        const QImage frame = FrameOfSize(i == 0 ? first : frameAt(i), size);
        ok = writer.Put(frame);
    }
    // The GIF is closed before Commit so that every byte reaches the temporary file.
    if (gif && !CloseGif(gif, error))
        ok = false;
    // On failure the TempTarget destructor removes the temporary file. A write error recorded by
    // the target is reported in preference to giflib's message.
    if (!ok || !target.Commit()) {
        const QString reason = !target.Error().isEmpty() ? target.Error() : FileError("Failed to write", fileName) + u": " + error;
        return FileResult::Failure(reason);
    }
    return FileResult::Success();
}

// The lambda holds references to cards and deck, which stay valid only for this call. The store is
// rewound to its first record afterwards.
FileResult SaveCardAnimation(TDeck& deck, const QString& fileName, const GifAnimationOptions& options)
{
    const std::vector<int32_t> cards = CardsInBuildRange(deck);
    const FileResult result
        = SaveAnimatedGif(int32_t(cards.size()), BuildRangeCardAt(deck, cards), fileName, options);
    if (deck.Store)
        deck.Store->First();
    return result;
}
