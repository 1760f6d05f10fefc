#include "raster/u_HtmlRender.h"

#include "u_WorkPixels_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Text.h"
#include "raster/u_Function_BlendedDraw.h"
#include "raster/u_Function_Rotate.h"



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
    if (int64_t(size.width()) * size.height() <= WorkPixelLimit)
        return {};
    return QStringLiteral("HTML render too large <%1 x %2>, at most %3 pixels are drawn")
        .arg(size.width())
        .arg(size.height())
        .arg(WorkPixelLimit);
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

QString DrawHtmlPicture(QImage& target, const QImage& picture, const QRect& source, const HtmlRenderRequest& request)
{
    const HtmlPaint& paint = request.Paint;
    BlendedDrawSettings settings;
    settings.KeyOn = paint.Transparent;
    settings.ChromaMode = 0;
    settings.ChromaColors = paint.KeyColors;
    settings.ChromaTolerances = paint.KeyTolerances;
    settings.Alpha = paint.Alpha;
    settings.FlipH = paint.MirrorH;
    settings.FlipV = paint.MirrorV;
    settings.CorrectionA = paint.Color;
    settings.CorrectionB = paint.BriConSat;
    settings.Filter = paint.Filter;
    settings.Blend = paint.Blend;
    settings.MaskFile = paint.Mask;
    const EdgeRect from { source.left(), source.top(), source.left() + source.width(), source.top() + source.height() };
    return DrawGraphicBlended(target, picture, from, request.Rect, settings);
}
