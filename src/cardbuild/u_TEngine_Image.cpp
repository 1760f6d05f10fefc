// IMAGE: an image file drawn into a rectangle of the card, with its turn, fit, crop, split
// placement, keying and tint, through the one blended drawing path every picture takes.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_ImageDraw_p.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Search.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_TDeck.h"
#include "input/u_ImageReaders.h"
#include "raster/u_Function_Blur.h"
#include "raster/u_Function_RectGeometry.h"
#include "raster/u_Function_Rotate.h"
#include "raster/u_Function_SplitImage.h"
#include "raster/u_RasterHelpers.h"

#include <cmath>

namespace {

// Item numbers (0-based) of IMAGE's parameters.
enum ImageItem : qsizetype {
    FileItem = 1,
    RectItem = 2,
    AngleItem = 6,
    FlagsItem = 7,
    AlphaItem = 8,
    TextureItem = 9, // also crop x, y with O
    SkewItem = 11, // also crop width, height with O
    ImgSizeItem = 13,
    LocItem = 15,
    CopyItem = 17,
};

struct ImageFlags {
    explicit ImageFlags(const QString& text)
        : Key(text.contains(u'T'))
        , Blurs(int32_t(text.count(u'A')))
        , Proportional(text.contains(u'P'))
        , Grey(text.contains(u'G'))
        , Texture(text.contains(u'X'))
        , MirrorH(text.contains(u'H'))
        , MirrorV(text.contains(u'V'))
        , PngAlpha(text.contains(u'N'))
        , KeepScale(text.contains(u'R'))
        , OwnDpi(text.contains(u'D'))
        , Crop(text.contains(u'C'))
        , Exif(text.contains(u'I'))
        , AlternateJpeg(text.contains(u'J'))
        , Up(text.contains(u'U'))
        , Down(text.contains(u'S'))
        , Right(text.contains(u'E'))
        , Left(text.contains(u'W'))
        , SourceCrop(text.contains(u'O'))
    {
    }
    bool Key;
    int32_t Blurs;
    bool Proportional;
    bool Grey;
    bool Texture;
    bool MirrorH;
    bool MirrorV;
    bool PngAlpha;
    bool KeepScale;
    bool OwnDpi;
    bool Crop;
    bool Exif;
    bool AlternateJpeg;
    bool Up;
    bool Down;
    bool Right;
    bool Left;
    bool SourceCrop;
};

int32_t Width(const EdgeRect& r)
{
    return r.Right - r.Left;
}

int32_t Height(const EdgeRect& r)
{
    return r.Bottom - r.Top;
}

EdgeRect WholeOf(const QImage& image)
{
    return { 0, 0, image.width(), image.height() };
}

// A real parameter: braces expanded, the card's element; a text that is no number gives fallback.
double RealItem(HandlerCall& call, qsizetype i, double fallback)
{
    const std::optional<double> value = TryStrToFloat(call.NumberParam(i).trimmed());
    return value && std::isfinite(*value) ? *value : fallback;
}

// The flag text: upper-cased, the card's element only when it holds a sequence, braces
// expanded, then the FLAGS changes for IMAGE.
QString ImageFlagText(HandlerCall& call)
{
    QString text = UpperAscii(call.Item(FlagsItem));
    if (text.contains(u'|'))
        text = call.ElementOf(text);
    return call.Deck.ApplyFlags(call.ExpandBraces(text), QStringLiteral("IMAGE"));
}

// Moves fitted within its former bounds against the sides the flags name: dx and dy are the
// margins the centring left on each side.
EdgeRect AlignFitted(EdgeRect fitted, const EdgeRect& bounds, const ImageFlags& flags)
{
    const int32_t dx = fitted.Left - bounds.Left;
    const int32_t dy = fitted.Top - bounds.Top;
    if (flags.Up)
        fitted = OffsetRectBy(fitted, 0, -dy);
    else if (flags.Down)
        fitted = OffsetRectBy(fitted, 0, dy);
    if (flags.Right)
        fitted = OffsetRectBy(fitted, dx, 0);
    else if (flags.Left)
        fitted = OffsetRectBy(fitted, -dx, 0);
    return fitted;
}

// The split placement's parameters: img size, loc and copy, read when given in pairs.
struct SplitParams {
    QSize ImgSize;
    double LocX = -1;
    double LocY = -1;
    double CopyX = -1;
    double CopyY = -1;
    bool Given() const { return LocX != -1 || LocY != -1; }
};

SplitParams ReadSplit(HandlerCall& call, const QString& file, QSize rectSize, const ImageFlags& flags)
{
    SplitParams split;
    TDeck& deck = call.Deck;
    if (call.Count() > ImgSizeItem + 1)
        split.ImgSize = QSize(deck.CoordTextToPixelsX(call.NumberParam(ImgSizeItem), call.Canvas),
            deck.CoordTextToPixelsY(call.NumberParam(ImgSizeItem + 1), call.Canvas));
    if (call.Count() > LocItem + 1) {
        split.LocX = RealItem(call, LocItem, -1);
        split.LocY = RealItem(call, LocItem + 1, -1);
    } else if (call.Count() > ImgSizeItem + 1 && rectSize.width() > 0 && rectSize.height() > 0) {
        split.LocX = 50;
        split.LocY = 50;
        QSize& img = split.ImgSize;
        if (flags.Proportional) {
            const QSize fileSize = GetImageFileSize(file);
            const EdgeRect fit = FitRotatedRect({ 0, 0, img.width(), img.height() },
                { 0, 0, fileSize.width(), fileSize.height() }, 0);
            img = QSize(Width(fit), Height(fit));
        }
        const double w = rectSize.width();
        const double h = rectSize.height();
        if (flags.Up)
            split.LocY = img.height() * 100 / h / 2;
        if (flags.Right)
            split.LocX = 100 - img.width() * 100 / w / 2;
        if (flags.Down)
            split.LocY = 100 - img.height() * 100 / h / 2;
        if (flags.Left)
            split.LocX = img.width() * 100 / w / 2;
    }
    if (call.Count() > CopyItem + 1) {
        split.CopyX = RealItem(call, CopyItem, -1);
        split.CopyY = RealItem(call, CopyItem + 1, -1);
    }
    return split;
}

// Crop x, y, width, height in percent (flag O); texts that are no numbers take the defaults.
QRectF ReadCrop(HandlerCall& call)
{
    // Each pair is read only when both of its items are there.
    const auto item = [&](qsizetype pair, qsizetype i, double fallback) {
        return call.Count() > pair + 1 ? RealItem(call, i, fallback) : fallback;
    };
    return QRectF(item(TextureItem, TextureItem, 0), item(TextureItem, TextureItem + 1, 0),
        item(SkewItem, SkewItem, 100), item(SkewItem, SkewItem + 1, 100));
}

// The picture turned by angle into its turned bounds: the 24-bit one over the key colour of its
// CHROMAKEY mode, the 32-bit one over transparency. Unturned for angle 0 or a failed turn
// (which is reported).
void TurnPicture(HandlerCall& call, QImage& picture, bool alpha, double angle)
{
    if (angle == 0 || !std::isfinite(angle))
        return;
    QString problem;
    QImage turned;
    bool done = false;
    if (alpha) {
        done = RotateBitmap32Copy(picture, turned, angle, &problem);
    } else {
        const EdgeRect bounds = RotatedBoundsRect(WholeOf(picture), angle);
        turned = QImage(std::max(1, Width(bounds)), std::max(1, Height(bounds)), QImage::Format_RGB32);
        turned.fill(ColorToQRgb(ChromaKeyColor(picture, call.Deck.ChromaKeyMode, call.Deck.ChromaColors)));
        done = RotateBitmap(picture, turned, false, angle, &problem);
    }
    if (done)
        picture = std::move(turned);
    else if (!problem.isEmpty())
        call.Report(problem);
}

BlendedDrawSettings ImageDrawSettings(HandlerCall& call, const ImageFlags& flags, const TAlphaSpec& alpha)
{
    TDeck& deck = call.Deck;
    BlendedDrawSettings settings = DeckImageSettings(deck);
    settings.KeyOn = flags.Key;
    settings.Alpha = alpha;
    settings.FlipH = flags.MirrorH;
    settings.FlipV = flags.MirrorV;
    settings.Tile = flags.Texture;
    settings.TileScale = deck.Oversample;
    if (call.Count() > TextureItem + 1 && !flags.SourceCrop) {
        settings.TileWidth = deck.CoordTextToPixelsX(call.NumberParam(TextureItem), call.Canvas);
        settings.TileHeight = deck.CoordTextToPixelsY(call.NumberParam(TextureItem + 1), call.Canvas);
    }
    if (call.Count() > SkewItem + 1 && !flags.SourceCrop) {
        settings.SkewX = deck.CoordTextToUnitsX(call.NumberParam(SkewItem));
        settings.SkewY = deck.CoordTextToUnitsY(call.NumberParam(SkewItem + 1));
    }
    return settings;
}

// R: the rectangle grows by what the turn adds to the picture, at the rectangle's scale.
EdgeRect KeepTurnedScale(EdgeRect rect, QSize plain, QSize turned)
{
    if (plain.isEmpty())
        return rect;
    const int32_t dx = RoundToInt32((turned.width() - plain.width()) / 2.0 * Width(rect) / plain.width());
    const int32_t dy = RoundToInt32((turned.height() - plain.height()) / 2.0 * Height(rect) / plain.height());
    return { rect.Left - dx, rect.Top - dy, rect.Right + dx, rect.Bottom + dy };
}

// What makes a prepared picture differ from another of the same file: how it was read, the
// part of it drawn, the size it was drawn at, the kernel, the mirrors and, for a picture partly
// off the card, the part of it on the card.
QString PreparedVariant(const TDeck& deck, const DirectiveImage& image, const EdgeRect& source, QSize dest,
    const QRect& window, const BlendedDrawSettings& settings)
{
    const QString shown = window.size() == dest
        ? QString()
        : QStringLiteral("|%1,%2,%3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height());
    return QStringLiteral("drawn|%1|%2|%3,%4,%5,%6|%7x%8|%9|%10%11")
        .arg(int(image.AlternateJpeg))
        .arg(int(deck.JpegColorSpace))
        .arg(source.Left)
        .arg(source.Top)
        .arg(source.Right)
        .arg(source.Bottom)
        .arg(dest.width())
        .arg(dest.height())
        .arg(int(settings.Filter))
        .arg(int(settings.FlipH))
        .arg(int(settings.FlipV))
        + shown;
}

// A deferred picture drawn through the deck's prepared pictures: decoded and resampled only
// when none is kept for this file, part and size.
void DrawPreparedPicture(HandlerCall& call, QImage& bitmap, DirectiveImage& image, const EdgeRect& source,
    const EdgeRect& dest, const BlendedDrawSettings& settings, int32_t line, TLog& log)
{
    TDeck& deck = call.Deck;
    const QSize size(Width(dest), Height(dest));
    const QRect window = VisiblePart(bitmap, dest);
    const QString variant = PreparedVariant(deck, image, source, size, window, settings);
    QImage prepared = deck.PreparedPicture(image.FileName, variant);
    // A damaged file is reported as such before anything about the drawing.
    if (prepared.isNull() && !DecodeDeferredImage(deck, image, line, log))
        return;
    if (const std::optional<QString> problem = BlendedDrawCheck(bitmap, source, dest)) {
        if (!problem->isEmpty())
            call.Report(*problem);
        return;
    }
    if (window.isEmpty())
        return;
    if (prepared.isNull()) {
        prepared = ResampledPicture(image.Bitmap, source, size, window, settings, false);
        deck.KeepPreparedPicture(image.FileName, variant, prepared);
    }
    LayResampledPicture(bitmap, prepared, dest, window, settings);
}

} // namespace

BlendedDrawSettings DeckImageSettings(const TDeck& deck)
{
    BlendedDrawSettings settings = DeckBlendedDrawSettings(deck);
    settings.CorrectionA = deck.ImageColor;
    settings.CorrectionB = deck.ImageBriConSat;
    settings.Project = deck.HasTransform();
    settings.Quad = deck.TransformQuad;
    return settings;
}

bool TEngine::DoImage(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line, bool recordFinal)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const QString file = ImageParameterFile(deck, call->TextParam(FileItem), line, m_log);
    ImageFlags flags(ImageFlagText(*call));
    EdgeRect written = call->PixelRect(RectItem);
    if (written.Right == written.Left)
        written.Right = written.Left + 1;
    if (written.Bottom == written.Top)
        written.Bottom = written.Top + 1;
    const QSize rectSize(Width(written), Height(written));
    const SplitParams split = ReadSplit(*call, FindImageFile(deck, file), rectSize, flags);
    // A picture whose pixels go to the resampler untouched may never need decoding: its
    // drawing can be one kept from an earlier card.
    const bool mayDefer = !split.Given() && !flags.Exif && flags.Blurs == 0 && !flags.Grey;
    DirectiveImage image
        = LoadImageOfDirective(deck, file, true, flags.AlternateJpeg, QStringLiteral("IMAGE"), line, m_log, mayDefer);
    if (!image.Draw) {
        deck.SetLastDrawnRect(written.Left, written.Top, written.Right, written.Bottom);
        return true;
    }
    const QRectF crop = flags.SourceCrop ? ReadCrop(*call) : QRectF();
    if (split.Given()) {
        const QImage& source = image.Bitmap32.isNull() ? image.Bitmap : image.Bitmap32;
        const std::optional<QRectF> cropEdges = flags.SourceCrop
            ? std::optional<QRectF>(QRectF(crop.topLeft(), QPointF(crop.x() + crop.width(), crop.y() + crop.height())))
            : std::nullopt;
        const QImage composed = ComposeSplitImage(source, rectSize.expandedTo(QSize(1, 1)), cropEdges,
            deck.ImageFilter, split.ImgSize, { -split.LocX, split.CopyX }, { -split.LocY, split.CopyY });
        image.Bitmap32 = composed;
        image.Bitmap = composed.convertToFormat(QImage::Format_RGB32);
        image.Size = composed.size();
        flags.SourceCrop = false;
    }
    // A composed picture keeps its transparency unless the file was a BMP.
    const QString extension = LowerFileExt(image.FileName);
    const bool pngLike = split.Given() ? extension != u".bmp" : extension == u".png";
    if (split.Given())
        image.AlphaChannel = pngLike;
    double angle = call->Has(AngleItem) ? EvalExpression(UpperAscii(call->NumberParam(AngleItem)), deck.Counters) : 0.0;
    if (flags.Exif) {
        ExifOrientation orientation;
        if (ReadExifOrientation(image.FileName, orientation)) {
            angle += orientation.Angle;
            flags.MirrorH ^= orientation.MirrorHorizontal;
            flags.MirrorV ^= orientation.MirrorVertical;
        }
    }
    if (flags.PngAlpha && flags.Key)
        ShowHintOnce(HintImageAlphaAndKey);
    if (DMBase().FlagNPng && pngLike)
        flags.PngAlpha = true;
    const bool useAlpha = flags.PngAlpha && !image.Bitmap32.isNull() && (image.AlphaChannel || image.PaletteTransparency);
    TAlphaSpec alpha;
    if (call->Has(AlphaItem))
        deck.ParseAlpha(UpperAscii(call->NumberParam(AlphaItem)), alpha);
    const BlendedDrawSettings settings = ImageDrawSettings(*call, flags, alpha);
    const bool turned = angle != 0 && std::isfinite(angle);
    if ((turned || !IsPlainResample(settings)) && !DecodeDeferredImage(deck, image, line, m_log)) {
        deck.SetLastDrawnRect(written.Left, written.Top, written.Right, written.Bottom);
        return true;
    }
    QImage picture = useAlpha ? image.Bitmap32 : image.Bitmap;
    const QSize plainSize = image.Size;
    TurnPicture(*call, picture, useAlpha, angle);
    for (int32_t i = 0; i < flags.Blurs && !useAlpha; ++i)
        BlurBitmap(picture);
    if (flags.Grey)
        useAlpha ? GrayscaleBitmap32(picture) : GrayscaleBitmap(picture);

    const QSize pictureSize = image.Deferred ? image.Size : picture.size();
    EdgeRect source { 0, 0, pictureSize.width(), pictureSize.height() };
    EdgeRect dest = written;
    const EdgeRect plain { 0, 0, plainSize.width(), plainSize.height() };
    if (flags.KeepScale && angle != 0)
        dest = KeepTurnedScale(dest, plainSize, pictureSize);
    if (flags.Proportional && !flags.SourceCrop)
        dest = AlignFitted(FitRotatedRect(dest, plain, angle), dest, flags);
    if (flags.Crop && !flags.SourceCrop)
        source = AlignFitted(FitRotatedRect(source, dest, 0), source, flags);
    if (flags.OwnDpi) {
        const int32_t dpi = image.Dpi > 0 ? image.Dpi : deck.Dpi;
        const RectAlignment align { flags.Left, flags.Right && !flags.Left, flags.Up, flags.Down && !flags.Up };
        dest = FitRotatedRectAligned(dest, plain, RoundToInt32(deck.Dpi * deck.Oversample), dpi, angle, align);
    }
    if (flags.SourceCrop) {
        const double w = pictureSize.width();
        const double h = pictureSize.height();
        source = { RoundToInt32(w * crop.x() / 100), RoundToInt32(h * crop.y() / 100),
            RoundToInt32(w * (crop.x() + crop.width()) / 100), RoundToInt32(h * (crop.y() + crop.height()) / 100) };
        if (flags.Proportional)
            dest = FitRotatedRect(dest, source, 0);
        if (flags.Crop)
            source = FitRotatedRect(source, dest, 0);
    }
    if (image.Deferred) {
        DrawPreparedPicture(*call, bitmap, image, source, dest, settings, line, m_log);
    } else {
        const QString problem = useAlpha ? DrawImageBlended(bitmap, picture, source, dest, settings)
                                         : DrawGraphicBlended(bitmap, picture, source, dest, settings);
        if (!problem.isEmpty())
            call->Report(problem);
    }
    const EdgeRect recorded = recordFinal ? dest : written;
    deck.SetLastDrawnRect(recorded.Left, recorded.Top, recorded.Right, recorded.Bottom);
    return true;
}
