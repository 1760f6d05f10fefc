/*
 * Copies a rectangle of the rendered card into a bitmap filled with the background colour and
 * enlarged by 1.004/scale, mirroring it and turning it unless the angle is 360. It records the
 * four corner colours and saves the bitmap as a 24-bit BMP with the resolution written in. An
 * empty FileName means nothing usable was written, and a file that failed partway is removed.
 */
#include "output/u_RenderTempBmp.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Settings.h"
#include "output/u_ImageWriters.h"
#include "raster/u_Function_Rotate.h"

#include <QFile>
#include <QImage>
#include <QPainter>

RenderTempBmp SaveRenderToTempBmp(const QImage& card, const QRect& source, double angle, double scale, TColor back,
    bool mirrorH, bool mirrorV, int32_t dpi)
{
    RenderTempBmp result;
    const QRect part = source.intersected(card.rect());
    // A rectangle entirely off the card, or a scale of zero or less, returns the empty result.
    if (part.isEmpty() || scale <= 0)
        return result;
    // For example, a source 200 pixels wide at scale 0.5 gives 200 × 1.004 / 0.5 = 401.6, which
    // rounds to 402.
    const QSize size(RoundToInt32(source.width() * 1.004 / scale), RoundToInt32(source.height() * 1.004 / scale));
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return result;
    picture.fill(ColorToQRgb(back));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture.rect(), card.copy(source).mirrored(mirrorH, mirrorV));
    }
    if (angle != 360) {
        QImage turned(size, QImage::Format_RGB32);
        // The target is filled first, so any pixel that RotateBitmap leaves untouched shows the
        // background. The turned image keeps the same size.
        turned.fill(ColorToQRgb(back));
        RotateBitmap(picture, turned, false, angle);
        picture = turned;
    }
    const int32_t right = picture.width() - 1;
    const int32_t bottom = picture.height() - 1;
    result.Corners = { picture.pixel(0, 0), picture.pixel(right, 0), picture.pixel(0, bottom),
        picture.pixel(right, bottom) };
    const QString name = UniqueTempFileName(QStringLiteral("temp"), QStringLiteral(".bmp"));
    // The image is converted to RGB888 for a 24-bit BMP. If the save or the resolution write
    // fails, the file is deleted and FileName stays empty.
    if (picture.convertToFormat(QImage::Format_RGB888).save(name, "BMP") && WriteBmpDpi(name, dpi))
        result.FileName = name;
    else
        QFile::remove(name);
    return result;
}
