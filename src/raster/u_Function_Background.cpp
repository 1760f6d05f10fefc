/*
 * Fills the pixels of an area that lie outside every sampling frame with colour taken from the
 * frames' borders. For each such pixel, CollectSamples asks BorderPoint where the line toward each
 * frame's centre meets that frame. It takes the source picture's colour there, or the frame's own
 * colour for a generated frame. A pixel with one sample copies it, and several samples are mixed
 * by MixedPixel, using exponential distance weights and a colour shift that Shifted may add. Rows
 * are split into bands run through ForEachRowBand; each band reads from a copy of the picture and
 * writes only its own rows.
 */
#include "raster/u_Function_Background.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "raster/u_ParallelRows.h"

#include <QLine>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What one frame gives a pixel.
struct Sample {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    double Distance = 0;
    double Weight = 0;
};

// The pixels of the area that lie in a sampling frame, made once for all rows.
std::vector<uint8_t> InsideMask(const QRect& span, std::span<const TObjRect> frames)
{
    // One byte for each pixel of the area, row-major from its top-left corner, where 1 means
    // inside a sampling frame.
    std::vector<uint8_t> mask(size_t(span.width()) * size_t(span.height()), 0);
    for (const TObjRect& frame : frames) {
        // Generated frames take no part, so the pixels they cover are still filled.
        if (frame.Generated)
            continue;
        const QRect box = QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom)).intersected(span);
        for (int32_t y = box.top(); y <= box.bottom(); ++y) {
            uint8_t* row = mask.data() + size_t(y - span.top()) * size_t(span.width());
            for (int32_t x = box.left(); x <= box.right(); ++x) {
                // A circular frame marks only the points its circle contains; a rectangular one
                // marks its whole box.
                if (!frame.Circular || frame.CircleContainsPoint(QPoint(x, y)))
                    row[x - span.left()] = 1;
            }
        }
    }
    return mask;
}

// Where the line from p towards the frame's centre meets the frame; nothing when it does not.
std::optional<QPoint> BorderPoint(const TObjRect& frame, QPoint p, bool euclidean)
{
    const QPoint m = frame.Center();
    if (frame.Circular)
        return PointTowards(m, p, 0.99 * frame.InscribedRadius());
    std::optional<QPoint> found;
    double nearest = 0;
    for (int32_t side = 1; side <= 4; ++side) {
        const QLine s = frame.GetSide(side);
        if (!frame.Generated) {
            // The last side crossed counts.
            if (const std::optional<QPoint> q = SegmentIntersection(p, m, s.p1(), s.p2()))
                found = q;
            continue;
        }
        // A generated frame takes the crossing nearest to p over all four sides, measured the same
        // way as the sample distances.
        const std::optional<QPoint> q = SideCrossing(p, m, s.p1(), s.p2());
        if (!q)
            continue;
        const double d = PointDistance(p, *q, euclidean);
        if (!found || d < nearest) {
            found = q;
            nearest = d;
        }
    }
    return found;
}

bool Shifted(const std::vector<Sample>& samples, const BackgroundStyle& style)
{
    if (style.Rule == BackgroundRule::None)
        return false;
    int32_t pairs = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i + 1; j < samples.size(); ++j)
            if (std::abs(samples[i].Distance - samples[j].Distance) < style.Distance)
                ++pairs;
    if (pairs == 0)
        return false;
    // half is the number of samples divided by two, rounded down. With 4 samples and 3 close
    // pairs, half is 2: Superior and Odd then apply the shift, and Inferior and Even do not.
    const int32_t half = int32_t(samples.size()) / 2;
    switch (style.Rule) {
    case BackgroundRule::Superior:
        return pairs > half;
    case BackgroundRule::Inferior:
        return pairs < half;
    case BackgroundRule::Even:
        return pairs % 2 == 0;
    case BackgroundRule::Odd:
        return pairs % 2 == 1;
    case BackgroundRule::None:
        break;
    }
    return false;
}

QRgb SamplePixel(const Sample& s)
{
    return qRgb(ClampByte(s.Red), ClampByte(s.Green), ClampByte(s.Blue));
}

// The samples mixed by their normalised weights; the nearest alone when every weight is 0.
QRgb MixedPixel(const std::vector<Sample>& samples, const BackgroundStyle& style)
{
    std::vector<double> q(samples.size());
    double sum = 0;
    for (size_t j = 0; j < samples.size(); ++j) {
        // A larger weight or distance gives a smaller share. With all weights 0, every sample gets
        // exp(0) = 1 and they mix equally.
        q[j] = std::exp(-samples[j].Weight * samples[j].Distance);
        sum += q[j];
    }
    // This also catches a sum that underflows to 0 and one that is NaN. In either case the nearest
    // sample is used unmixed.
    if (!(sum > 0)) {
        const auto nearest = std::min_element(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.Distance < b.Distance; });
        return SamplePixel(*nearest);
    }
    Sample mix;
    for (size_t j = 0; j < samples.size(); ++j) {
        const double share = q[j] / sum;
        mix.Red += share * samples[j].Red;
        mix.Green += share * samples[j].Green;
        mix.Blue += share * samples[j].Blue;
    }
    // The shift is added after mixing and before clamping to bytes, so it can push a channel to 0
    // or 255.
    if (Shifted(samples, style)) {
        mix.Red += style.RedShift;
        mix.Green += style.GreenShift;
        mix.Blue += style.BlueShift;
    }
    return SamplePixel(mix);
}

// The frames' colours for pixel p: the source's pixel at a sampling frame's border point, a
// generated frame's own colour.
void CollectSamples(const QImage& source, std::span<const TObjRect> frames, QPoint p, bool euclidean,
    std::vector<Sample>& samples)
{
    samples.clear();
    for (const TObjRect& frame : frames) {
        const std::optional<QPoint> q = BorderPoint(frame, p, euclidean);
        if (!q)
            continue;
        QRgb color;
        if (frame.Generated) {
            const TColorRGB rgb = ColorToRgb(frame.Color);
            color = qRgb(rgb.R, rgb.G, rgb.B);
        } else if (source.rect().contains(*q))
            color = reinterpret_cast<const QRgb*>(source.constScanLine(q->y()))[q->x()];
        else
            continue;
        samples.push_back({ double(qRed(color)), double(qGreen(color)), double(qBlue(color)),
            PointDistance(p, *q, euclidean), frame.Weight });
    }
}

} // namespace

std::optional<QPoint> SideCrossing(QPoint p, QPoint m, QPoint s1, QPoint s2)
{
    // a, b and c describe the line through p and m as a·x + b·y + c = 0. o and n are then
    // unnormalised distances of s1 and s2 from that line.
    const double a = double(m.y()) - p.y();
    const double b = double(p.x()) - m.x();
    const double c = double(m.x()) * p.y() - double(m.y()) * p.x();
    const double o = std::abs(a * s1.x() + b * s1.y() + c);
    const double n = std::abs(a * s2.x() + b * s2.y() + c);
    if (o + n == 0)
        return std::nullopt;
    // The result always lies on the segment from s1 to s2, weighted toward the end nearer the
    // line. When the ends lie on opposite sides of the line, it is where the line crosses the
    // segment.
    return QPoint(RoundToInt32((s1.x() * n + s2.x() * o) / (o + n)), RoundToInt32((s1.y() * n + s2.y() * o) / (o + n)));
}

std::optional<QPoint> SegmentIntersection(QPoint p, QPoint m, QPoint s1, QPoint s2)
{
    const double rx = double(m.x()) - p.x();
    const double ry = double(m.y()) - p.y();
    const double sx = double(s2.x()) - s1.x();
    const double sy = double(s2.y()) - s1.y();
    // A zero denominator means the two segments are parallel or one has zero length, and no point
    // is returned.
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0)
        return std::nullopt;
    const double qx = double(s1.x()) - p.x();
    const double qy = double(s1.y()) - p.y();
    // h is the position along p → m and u the position along s1 → s2. Both must be in 0..1 for the
    // segments to meet.
    const double h = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    if (h < 0 || h > 1 || u < 0 || u > 1)
        return std::nullopt;
    return QPoint(p.x() + RoundToInt32(h * rx), p.y() + RoundToInt32(h * ry));
}

std::optional<QPoint> PointTowards(QPoint m, QPoint p, double r)
{
    // When p equals m there is no direction to follow, so no point is returned.
    if (p == m)
        return std::nullopt;
    const double dx = double(p.x()) - m.x();
    const double dy = double(p.y()) - m.y();
    const double length = std::hypot(dx, dy);
    return QPoint(m.x() + RoundToInt32(dx * r / length), m.y() + RoundToInt32(dy * r / length));
}

int32_t ClampByte(double value)
{
    return std::clamp(RoundToInt32(value), 0, 255);
}

void DrawBackgroundPattern(QImage& bitmap, const QRect& area, std::span<const TObjRect> frames, const BackgroundStyle& style)
{
    const QRect span = area.intersected(bitmap.rect());
    if (span.isEmpty() || frames.empty())
        return;
    // The mask is built once for the whole area and then read by every band.
    const std::vector<uint8_t> inside = InsideMask(span, frames);
    // Border points lie in their sampling frames, which are never painted: reading a copy made
    // before the rows start gives what the card shows at any moment, and lets rows run in parallel.
    const QImage source = bitmap.copy();
    // Raw bits and the stride are taken once, before the bands start, so the bands only index into
    // this buffer.
    uchar* bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    // The work figure passed with the rows grows with the area's width times the number of frames.
    ForEachRowBand(span.top(), span.bottom() + 1, int64_t(span.width()) * int64_t(frames.size()) * 4,
        [&](int32_t first, int32_t last, int32_t) {
            // Each band keeps its own sample vector, so bands share only read-only data.
            std::vector<Sample> samples;
            samples.reserve(frames.size());
            for (int32_t y = first; y < last; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(bits + stride * y);
                const uint8_t* mask = inside.data() + size_t(y - span.top()) * size_t(span.width());
                for (int32_t x = span.left(); x <= span.right(); ++x) {
                    // Pixels inside a sampling frame are kept as they are.
                    if (mask[x - span.left()])
                        continue;
                    CollectSamples(source, frames, QPoint(x, y), style.Euclidean, samples);
                    // A pixel with no samples keeps its colour. One sample is copied unmixed, and
                    // the style's shift is not applied.
                    if (samples.size() == 1)
                        row[x] = SamplePixel(samples.front());
                    else if (samples.size() > 1)
                        row[x] = MixedPixel(samples, style);
                }
            }
        });
}
