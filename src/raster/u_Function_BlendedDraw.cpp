#include "u_Function_BlendedDraw.h"

#include "u_BlendModes.h"
#include "u_Function_Alpha32.h"
#include "u_Resampler.h"
#include "u_WorkPixels_p.h"

#include "deck/u_TDeck.h"

#include <QPolygonF>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr double PlainAlphaAngle = 9999;

QSize SizeOf(const EdgeRect& rect)
{
    return { rect.Right - rect.Left, rect.Bottom - rect.Top };
}

QString SizeProblem(QSize size)
{
    if (int64_t(size.width()) * size.height() <= WorkPixelLimit)
        return {};
    return QStringLiteral("Image too large <%1 x %2>").arg(size.width()).arg(size.height());
}

// The picture's rectangle as an opaque-black-backed ARGB32 image; without ownAlpha every pixel
// is made opaque, as a 24-bit picture has no alpha to keep.
QImage WorkImage(const QImage& source, const EdgeRect& rect, bool ownAlpha)
{
    QImage work(SizeOf(rect), QImage::Format_ARGB32);
    const QRect inside = QRect(QPoint(rect.Left, rect.Top), work.size()) & source.rect();
    if (inside != work.rect().translated(rect.Left, rect.Top))
        work.fill(0xFF000000u);
    if (inside.isEmpty())
        return work;
    // 32-bit pictures are read in place; others are converted once, the part alone.
    const bool direct = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage part = direct ? source : source.copy(inside).convertToFormat(QImage::Format_ARGB32);
    const QPoint from = direct ? inside.topLeft() : QPoint(0, 0);
    // An RGB32 picture's fourth byte is no alpha, whatever it holds.
    const bool keepsAlpha = ownAlpha && part.format() == QImage::Format_ARGB32;
    const QRgb opaque = keepsAlpha ? 0u : 0xFF000000u;
    for (int32_t y = 0; y < inside.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(from.y() + y)) + from.x();
        auto* to = reinterpret_cast<QRgb*>(work.scanLine(inside.top() - rect.Top + y)) + (inside.left() - rect.Left);
        for (int32_t x = 0; x < inside.width(); ++x)
            to[x] = in[x] | opaque;
    }
    return work;
}

// Bilinear sample at (x, y) in pixel coordinates (pixel centres on whole numbers), weighting
// colours by their alpha so that transparent neighbours do not darken the edge; outside the
// picture counts as transparent.
QRgb SampleBilinear(const QImage& image, double x, double y)
{
    if (!(x > -1 && y > -1 && x < image.width() && y < image.height()))
        return 0;
    const int32_t x0 = int32_t(std::floor(x));
    const int32_t y0 = int32_t(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    std::array<double, 4> sum {};
    for (int32_t dy = 0; dy < 2; ++dy) {
        const int32_t row = y0 + dy;
        if (row < 0 || row >= image.height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int32_t dx = 0; dx < 2; ++dx) {
            const int32_t column = x0 + dx;
            if (column < 0 || column >= image.width())
                continue;
            const double w = (dx != 0 ? fx : 1 - fx) * (dy != 0 ? fy : 1 - fy);
            const QRgb p = line[column];
            const double a = qAlpha(p) * w;
            sum[0] += a;
            sum[1] += qRed(p) * a;
            sum[2] += qGreen(p) * a;
            sum[3] += qBlue(p) * a;
        }
    }
    if (sum[0] <= 0)
        return 0;
    const auto channel
        = [&](double value) { return int(std::lround(std::clamp(value / sum[0], 0.0, 255.0))); };
    return qRgba(
        channel(sum[1]), channel(sum[2]), channel(sum[3]), int(std::lround(std::min(sum[0], 255.0))));
}

// The picture moved by forward into an image of its own size: every target pixel samples the
// picture where the inverse mapping puts it; what falls outside the size is lost. A mapping
// without an inverse leaves nothing.
QImage TransformedWithin(const QImage& work, const QTransform& forward)
{
    QImage out(work.size(), QImage::Format_ARGB32);
    out.fill(0u);
    bool invertible = false;
    const QTransform back = forward.inverted(&invertible);
    if (!invertible)
        return out;
    for (int32_t y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double py = y + 0.5;
        for (int32_t x = 0; x < out.width(); ++x) {
            const double px = x + 0.5;
            const double w = back.m13() * px + back.m23() * py + back.m33();
            const double u = (back.m11() * px + back.m21() * py + back.dx()) / w;
            const double v = (back.m12() * px + back.m22() * py + back.dy()) / w;
            row[x] = SampleBilinear(work, u - 0.5, v - 0.5);
        }
    }
    return out;
}

bool OnOneLine(QPointF a, QPointF b, QPointF c, double tolerance)
{
    return std::abs((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x())) <= tolerance;
}

// The projection of the picture's corners onto the quad's (percent of its size, each product
// divided in single precision); none when three corners lie on a line.
std::optional<QTransform> ProjectionOf(QSize size, const TTransformQuad& quad)
{
    QPolygonF to;
    for (size_t i = 0; i < quad.size(); i += 2)
        to << QPointF(float(int64_t(size.width()) * quad[i]) / 100.0f,
            float(int64_t(size.height()) * quad[i + 1]) / 100.0f);
    const double tolerance = 1e-9 * size.width() * size.height();
    for (qsizetype skip = 0; skip < 4; ++skip) {
        QPolygonF three = to;
        three.remove(skip);
        if (OnOneLine(three[0], three[1], three[2], tolerance))
            return std::nullopt;
    }
    const QPolygonF from { QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()),
        QPointF(0, size.height()) };
    QTransform transform;
    if (!QTransform::quadToQuad(from, to, transform))
        return std::nullopt;
    return transform;
}

QString ProjectionProblem(const TTransformQuad& quad)
{
    QStringList corners;
    for (const int32_t value : quad)
        corners << QString::number(value);
    return QStringLiteral("Transform corners cannot be mapped <") + corners.join(u',') + u'>';
}

void ApplyKeys(QImage& work, const BlendedDrawSettings& settings, const TColorRangeKey* rangeKey)
{
    if (!settings.KeyOn)
        return;
    if (rangeKey != nullptr && rangeKey->Enabled)
        AlphaFromColorRange(work, ColorToQRgb(rangeKey->ClearColor), ColorToQRgb(rangeKey->SolidColor));
    else if (settings.ChromaMode != BlendedDrawSettings::NoChromaKey)
        ChromaKey32(work, settings.ChromaMode, settings.ChromaColors, settings.ChromaTolerances);
}

// A plain level becomes the master alpha (returned); a gradient goes into the pixels.
int32_t ApplyTransparency(QImage& work, const TAlphaSpec& alpha)
{
    if (alpha.Angle == PlainAlphaAngle)
        return std::clamp(alpha.Alpha, 0, 255);
    ApplyAlphaSpec(work, alpha);
    return 255;
}

// "#" and six hexadecimal digits; COLOR keeps its bri-con-sat text with "&" in place of "#".
bool IsCorrectionText(const QString& text)
{
    const auto hex = [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()) != 0; };
    return text.size() == 7 && (text.front() == u'#' || text.front() == u'&')
        && std::all_of(text.begin() + 1, text.end(), hex);
}

void ApplyCorrection(QImage& work, const QString& gains, const QString& levels)
{
    if (gains.isEmpty() && levels.isEmpty())
        return;
    // An empty or malformed text reads as 128 in every pair: neutral.
    const auto valid
        = [](const QString& text) { return IsCorrectionText(text) ? QStringView(text) : QStringView(); };
    ApplyColorAdjust(work, valid(gains), valid(levels));
}

// The tile size of a tiled drawing, none when the picture is stretched instead.
std::optional<QSize> TileSizeOf(const BlendedDrawSettings& settings, QSize source, QSize dest)
{
    if (!settings.Tile)
        return std::nullopt;
    const bool computed = settings.TileWidth == 0 || settings.TileHeight == 0;
    if (computed && (source.width() >= dest.width() || source.height() >= dest.height()))
        return std::nullopt;
    if (!computed)
        return QSize(std::max(1, settings.TileWidth), std::max(1, settings.TileHeight));
    // A small picture at a small scale rounds to 0, which would divide by zero.
    const auto scaled = [&](int32_t length) {
        const double value = length * settings.TileScale;
        return std::isnan(value) ? 1 : int32_t(std::nearbyint(std::clamp(value, 1.0, double(1 << 30))));
    };
    return QSize(scaled(source.width()), scaled(source.height()));
}

// One pass of the tiling along an axis: tile i covers [Start, End) of the destination and
// shows the first Source pixels of the picture.
struct TileSpan {
    int32_t Start = 0;
    int32_t End = 0;
    int32_t Source = 0;
};

std::vector<TileSpan> TileSpans(int32_t dest, int32_t tile, int32_t source)
{
    std::vector<TileSpan> spans;
    for (int64_t start = 0; start < dest; start += tile) {
        const int64_t end = start + tile;
        if (end <= dest) {
            spans.push_back({ int32_t(start), int32_t(end), source });
            continue;
        }
        // The cut tile shows one pixel more than its width asks for.
        const int64_t shown = std::llrint(double(dest - start + 1) * source / tile);
        spans.push_back({ int32_t(start), dest, int32_t(std::clamp<int64_t>(shown, 1, source)) });
    }
    return spans;
}

// SOLID: the pixel over the card by its alpha times the master alpha.
void BlendSpan(const QRgb* from, QRgb* to, int32_t count, int32_t master)
{
    for (int32_t x = 0; x < count; ++x) {
        const QRgb p = from[x];
        const int32_t pa = qAlpha(p);
        if (pa == 0)
            continue;
        if (pa == 255 && master == 255) {
            to[x] = p;
            continue;
        }
        const int32_t keep = 255 * 255 - pa * master;
        const QRgb b = to[x];
        const auto channel
            = [&](int32_t fc, int32_t bc) { return (fc * master * 255 + bc * keep + 32512) / 65025; };
        to[x] = qRgb(channel(qRed(p), qRed(b)), channel(qGreen(p), qGreen(b)), channel(qBlue(p), qBlue(b)));
    }
}

// The other modes: the rule's result, weighted by the pixel's own alpha only.
void CombineSpan(const QRgb* from, QRgb* to, int32_t count, PixelCombine combine)
{
    for (int32_t x = 0; x < count; ++x) {
        const QRgb p = from[x];
        const int32_t pa = qAlpha(p);
        if (pa == 0)
            continue;
        const QRgb straight = qUnpremultiply(p);
        const QRgb b = to[x];
        const QRgb c = combine(straight | 0xFF000000u, b);
        const auto channel = [&](int32_t cc, int32_t bc) { return (cc * pa + bc * (255 - pa) + 127) / 255; };
        to[x] = qRgb(channel(qRed(c), qRed(b)), channel(qGreen(c), qGreen(b)), channel(qBlue(c), qBlue(b)));
    }
}

// Resampled tiles by their picture part and size: every whole tile is the same one.
class TileCache {
public:
    TileCache(const QImage& picture, ImageFilterKind filter)
        : m_picture(picture)
        , m_filter(filter)
    {
    }
    const QImage& Get(QSize part, QSize size)
    {
        for (const Entry& entry : m_entries)
            if (entry.Part == part && entry.Size == size)
                return entry.Image;
        m_entries.push_back({ part, size, ResamplePremultiplied(m_picture, part, size, m_filter) });
        return m_entries.back().Image;
    }

private:
    struct Entry {
        QSize Part;
        QSize Size;
        QImage Image;
    };
    const QImage& m_picture;
    ImageFilterKind m_filter;
    std::vector<Entry> m_entries;
};

class Layer {
public:
    Layer(QImage& canvas, int32_t master, uint8_t blend)
        : m_canvas(canvas)
        , m_master(master)
        , m_combine(PixelCombineOf(BlendMode(blend)))
    {
    }
    void Lay(const QImage& tile, QPoint at)
    {
        const QRect area = QRect(at, tile.size()) & m_canvas.rect();
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* from
                = reinterpret_cast<const QRgb*>(tile.constScanLine(y - at.y())) + (area.left() - at.x());
            auto* to = reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left();
            if (m_combine != nullptr)
                CombineSpan(from, to, area.width(), m_combine);
            else
                BlendSpan(from, to, area.width(), m_master);
        }
    }
    bool Shows(const QRect& area) const { return area.intersects(m_canvas.rect()); }

private:
    QImage& m_canvas;
    int32_t m_master;
    PixelCombine m_combine;
};

// The rectangle of a 32-bit picture as the resampler takes it, read in place without a copy:
// possible when it lies inside the picture and every pixel of it is opaque, as straight and
// premultiplied opaque pixels are the same bytes. The result shares the picture's memory.
std::optional<QImage> OpaquePartInPlace(const QImage& source, const EdgeRect& rect)
{
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
        return std::nullopt;
    const QRect area(QPoint(rect.Left, rect.Top), SizeOf(rect));
    if (!source.rect().contains(area))
        return std::nullopt;
    for (int32_t y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + area.left();
        QRgb all = 0xFFFFFFFFu;
        for (int32_t x = 0; x < area.width(); ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return std::nullopt;
    }
    return QImage(source.constScanLine(area.top()) + qsizetype(area.left()) * 4, area.width(), area.height(),
        source.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
}

// The work image as the resampler takes it: an opaque one already is premultiplied.
QImage Premultiplied(QImage work, bool opaque)
{
    if (opaque && work.format() == QImage::Format_ARGB32) {
        work.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        return work;
    }
    return work.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void LayOnto(QImage& canvas, const QImage& picture, const EdgeRect& destRect,
    const BlendedDrawSettings& settings, int32_t master)
{
    Layer layer(canvas, master, settings.Blend);
    const QSize dest = SizeOf(destRect);
    const std::optional<QSize> tile = TileSizeOf(settings, picture.size(), dest);
    if (!tile) {
        const QRect window = VisiblePart(canvas, destRect);
        if (!window.isEmpty())
            layer.Lay(ResamplePremultiplied(picture, picture.size(), dest, ImageFilterOf(settings.Filter), window),
                QPoint(destRect.Left, destRect.Top) + window.topLeft());
        return;
    }
    TileCache tiles(picture, ImageFilterOf(settings.Filter));
    const std::vector<TileSpan> columns = TileSpans(dest.width(), tile->width(), picture.width());
    const std::vector<TileSpan> rows = TileSpans(dest.height(), tile->height(), picture.height());
    for (const TileSpan& row : rows)
        for (const TileSpan& column : columns) {
            const QPoint at(destRect.Left + column.Start, destRect.Top + row.Start);
            const QSize size(column.End - column.Start, row.End - row.Start);
            if (layer.Shows(QRect(at, size)))
                layer.Lay(tiles.Get(QSize(column.Source, row.Source), size), at);
        }
}

} // namespace

std::optional<QString> BlendedDrawCheck(const QImage& canvas, const EdgeRect& sourceRect, const EdgeRect& destRect)
{
    const QSize sourceSize = SizeOf(sourceRect);
    const QSize destSize = SizeOf(destRect);
    if (sourceSize.isEmpty() || destSize.isEmpty() || canvas.isNull())
        return QString();
    for (const QSize size : { sourceSize, destSize })
        if (QString problem = SizeProblem(size); !problem.isEmpty())
            return problem;
    return std::nullopt;
}

namespace {

// The master alpha of a plain drawing: its level, or opaque.
int32_t PlainMaster(const TAlphaSpec& alpha)
{
    return alpha.Angle == PlainAlphaAngle ? std::clamp(alpha.Alpha, 0, 255) : 255;
}

QString DrawBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings, const TColorRangeKey* rangeKey,
    bool ownAlpha)
{
    if (std::optional<QString> problem = BlendedDrawCheck(canvas, sourceRect, destRect))
        return *problem;
    if (IsPlainResample(settings)) {
        const QRect window = VisiblePart(canvas, destRect);
        LayResampledPicture(canvas, ResampledPicture(source, sourceRect, SizeOf(destRect), window, settings, ownAlpha),
            destRect, window, settings);
        return {};
    }
    if (canvas.depth() != 32)
        canvas.convertTo(QImage::Format_RGB32);
    QImage work = WorkImage(source, sourceRect, ownAlpha);
    if (settings.FlipH || settings.FlipV)
        work = work.mirrored(settings.FlipH, settings.FlipV);
    if (settings.SkewX != 0 || settings.SkewY != 0)
        work = TransformedWithin(work, QTransform().shear(settings.SkewX, settings.SkewY));
    if (settings.Project) {
        const std::optional<QTransform> projection = ProjectionOf(work.size(), settings.Quad);
        if (!projection)
            return ProjectionProblem(settings.Quad);
        work = TransformedWithin(work, *projection);
    }
    ApplyKeys(work, settings, rangeKey);
    const int32_t master = ApplyTransparency(work, settings.Alpha);
    QString problem;
    if (!settings.MaskFile.isEmpty() && !ApplyMaskFile(work, settings.MaskFile))
        problem = QStringLiteral("Invalid mask file <") + settings.MaskFile + u'>';
    ApplyCorrection(work, settings.CorrectionA, settings.CorrectionB);
    LayOnto(canvas, Premultiplied(std::move(work), false), destRect, settings, master);
    return problem;
}

} // namespace

QString DrawBitmapBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings, const TColorRangeKey& rangeKey)
{
    return DrawBlended(canvas, source, sourceRect, destRect, settings, &rangeKey, false);
}

QString DrawGraphicBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings)
{
    return DrawBitmapBlended(canvas, source, sourceRect, destRect, settings, TColorRangeKey());
}

QString DrawImageBlended(QImage& canvas, const QImage& source, const EdgeRect& sourceRect,
    const EdgeRect& destRect, const BlendedDrawSettings& settings)
{
    return DrawBlended(canvas, source, sourceRect, destRect, settings, nullptr, true);
}

bool IsPlainResample(const BlendedDrawSettings& settings)
{
    return !settings.KeyOn && !settings.Tile && !settings.Project && settings.SkewX == 0 && settings.SkewY == 0
        && settings.Alpha.Angle == PlainAlphaAngle && settings.MaskFile.isEmpty() && settings.CorrectionA.isEmpty()
        && settings.CorrectionB.isEmpty();
}

QRect VisiblePart(const QImage& canvas, const EdgeRect& destRect)
{
    const QPoint origin(destRect.Left, destRect.Top);
    return (QRect(origin, SizeOf(destRect)) & canvas.rect()).translated(-origin);
}

QImage ResampledPicture(const QImage& source, const EdgeRect& sourceRect, QSize destSize, const QRect& window,
    const BlendedDrawSettings& settings, bool ownAlpha)
{
    if (SizeOf(sourceRect).isEmpty() || destSize.isEmpty() || window.isEmpty())
        return {};
    const ImageFilterKind filter = ImageFilterOf(settings.Filter);
    if (!settings.FlipH && !settings.FlipV) {
        if (const std::optional<QImage> part = OpaquePartInPlace(source, sourceRect))
            return ResamplePremultiplied(*part, part->size(), destSize, filter, window);
    }
    QImage work = WorkImage(source, sourceRect, ownAlpha);
    if (settings.FlipH || settings.FlipV)
        work = work.mirrored(settings.FlipH, settings.FlipV);
    const QImage picture = Premultiplied(std::move(work), !ownAlpha);
    return ResamplePremultiplied(picture, picture.size(), destSize, filter, window);
}

void LayResampledPicture(QImage& canvas, const QImage& resampled, const EdgeRect& destRect, const QRect& window,
    const BlendedDrawSettings& settings)
{
    if (resampled.isNull() || canvas.isNull())
        return;
    if (canvas.depth() != 32)
        canvas.convertTo(QImage::Format_RGB32);
    Layer layer(canvas, PlainMaster(settings.Alpha), settings.Blend);
    const QPoint at = QPoint(destRect.Left, destRect.Top) + window.topLeft();
    if (layer.Shows(QRect(at, resampled.size())))
        layer.Lay(resampled, at);
}

QString QuadProjectionProblem(const TTransformQuad& quad)
{
    // Scaling keeps three corners on a line, so any size answers for all of them.
    constexpr int32_t percent = 100;
    return ProjectionOf(QSize(percent, percent), quad) ? QString() : ProjectionProblem(quad);
}

BlendedDrawSettings DeckBlendedDrawSettings(const TDeck& deck)
{
    BlendedDrawSettings settings;
    settings.Filter = deck.ImageFilter;
    settings.Blend = deck.ImageBlend;
    settings.MaskFile = deck.ImageMask;
    settings.ChromaMode = deck.ChromaKeyMode;
    settings.ChromaColors = deck.ChromaColors;
    settings.ChromaTolerances = deck.ChromaLevels;
    return settings;
}
