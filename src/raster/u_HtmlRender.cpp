#include "raster/u_HtmlRender.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Rotate.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Whether the pixel lies within the tolerance of one of the key colours, channel by channel.
bool IsKeyed(QRgb pixel, const HtmlPaint& paint)
{
    for (size_t i = 0; i < paint.KeyColors.size(); ++i) {
        const QRgb key = ColorToQRgb(paint.KeyColors[i]);
        const int32_t tolerance = i < paint.KeyTolerances.size() ? paint.KeyTolerances[i] : 0;
        if (std::abs(qRed(pixel) - qRed(key)) <= tolerance && std::abs(qGreen(pixel) - qGreen(key)) <= tolerance
            && std::abs(qBlue(pixel) - qBlue(key)) <= tolerance)
            return true;
    }
    return false;
}

void ClearKeyedPixels(QImage& picture, const HtmlPaint& paint)
{
    for (int32_t y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int32_t x = 0; x < picture.width(); ++x) {
            if (IsKeyed(row[x], paint))
                row[x] = 0;
        }
    }
}

} // namespace

QSize HtmlLayoutBox(const HtmlRenderRequest& request)
{
    const bool turned = IsNearVerticalAngle(request.Angle);
    int32_t w = turned ? request.BoxHeight : request.BoxWidth;
    int32_t h = turned ? request.BoxWidth : request.BoxHeight;
    if (request.WidthFactor != 100 && request.WidthFactor > 0)
        w = RoundToInt32(w * 100.0 / request.WidthFactor);
    if (request.HeightFactor != 100 && request.HeightFactor > 0)
        h = RoundToInt32(h * 100.0 / request.HeightFactor);
    return { w, h };
}

int32_t RenderMultiplier(const HtmlRenderRequest& request)
{
    return request.RenderFactor > 0 ? request.RenderFactor : 1;
}

QString HtmlRenderSizeProblem(QSize size)
{
    if (int64_t(size.width()) * size.height() <= TDeck::WorkBitmapPixelLimit)
        return {};
    return QStringLiteral("HTML render too large <%1 x %2>, at most %3 pixels are drawn")
        .arg(size.width())
        .arg(size.height())
        .arg(TDeck::WorkBitmapPixelLimit);
}

QImage TurnHtmlPicture(const QImage& render, QSize turnedSize, bool fillTurned, const HtmlRenderRequest& request)
{
    QImage turned(turnedSize * RenderMultiplier(request), QImage::Format_RGB32);
    if (turned.isNull())
        return {};
    turned.fill(fillTurned ? ColorToQRgb(request.Back) : render.pixel(0, 0));
    RotateBitmapSourceBack(render, turned, false, request.Angle);
    return turned;
}

void DrawHtmlPicture(QImage& target, const QImage& picture, const QRect& source, const HtmlRenderRequest& request)
{
    const EdgeRect& r = request.Rect;
    if (picture.isNull() || source.isEmpty() || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    const HtmlPaint& paint = request.Paint;
    QImage part = picture.copy(source).convertToFormat(QImage::Format_ARGB32);
    if (paint.Transparent)
        ClearKeyedPixels(part, paint);
    if (paint.MirrorH || paint.MirrorV)
        part.mirror(paint.MirrorH, paint.MirrorV);
    QPainter painter(&target);
    painter.setOpacity(std::clamp(paint.Alpha.Alpha, 0, 255) / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, paint.Filter != 0);
    painter.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), part);
}
