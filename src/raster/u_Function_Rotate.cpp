// Turning bitmaps by quarter turns and by any angle.
#include "u_Function_Rotate.h"

#include "u_WorkPixels_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Big enough to keep both the source rows and the destination rows of a tile in the cache.
constexpr int kTile = 64;

bool IsEmpty(const QImage& image)
{
    return image.width() < 1 || image.height() < 1;
}

bool SetProblem(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return false;
}

bool CheckAngle(double angle, QString* problem)
{
    if (std::isfinite(angle))
        return true;
    return SetProblem(problem, QStringLiteral("Invalid rotation angle <") + QString::number(angle) + QLatin1Char('>'));
}

bool CheckSize(int64_t width, int64_t height, QString* problem)
{
    const QString text = RotatedSizeProblem(width, height);
    return text.isEmpty() || SetProblem(problem, text);
}

QImage AsRgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Nearest-pixel stretch; the image itself when it already has the size.
QImage Stretched(const QImage& image, int width, int height)
{
    if (image.width() == width && image.height() == height)
        return image;
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Where pixel (x, y) of a w x h picture lands after quarter turns clockwise.
QPoint TurnedPosition(int x, int y, int w, int h, int quarter)
{
    switch (quarter) {
    case 1:
        return { h - 1 - y, x };
    case 2:
        return { w - 1 - x, h - 1 - y };
    default:
        return { y, w - 1 - x };
    }
}

// The picture turned by quarter (1 to 3) quarter turns clockwise, pixel for pixel; 32-bit
// formats only. Tiles keep the strided writes of the quarter turns in the cache.
QImage TurnedExactly(const QImage& source, int quarter)
{
    const int w = source.width();
    const int h = source.height();
    const bool swap = quarter != 2;
    QImage turned(swap ? h : w, swap ? w : h, source.format());
    if (turned.isNull())
        return turned;
    for (int ty = 0; ty < h; ty += kTile) {
        for (int tx = 0; tx < w; tx += kTile) {
            const int yEnd = std::min(h, ty + kTile);
            const int xEnd = std::min(w, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                for (int x = tx; x < xEnd; ++x) {
                    const QPoint to = TurnedPosition(x, y, w, h, quarter);
                    reinterpret_cast<QRgb*>(turned.scanLine(to.y()))[to.x()] = row[x];
                }
            }
        }
    }
    return turned;
}

QRgb TopLeft(const QImage& image)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
}

// source drawn onto target turned by angle about centre, its top-left corner at topLeft before
// the turn; only the part of source in part is drawn.
void DrawTurned(QImage& target, const QImage& source, const QRect& part, QPointF topLeft, QPointF centre,
    double angle)
{
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(angle);
    turn.translate(-centre.x(), -centre.y());
    QPainter painter(&target);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.setTransform(turn);
    painter.drawImage(topLeft, source, part);
}

// The whole picture, or with trimEdge its part without the outermost pixels, kept in place.
void DrawTurnedPicture(QImage& target, const QImage& source, bool trimEdge, QPointF topLeft, QPointF centre,
    double angle)
{
    if (!trimEdge) {
        DrawTurned(target, source, source.rect(), topLeft, centre, angle);
        return;
    }
    if (source.width() > 2 && source.height() > 2)
        DrawTurned(target, source, source.rect().adjusted(1, 1, -1, -1), topLeft + QPointF(1, 1), centre, angle);
}

bool RotateAny(const QImage& source, QImage& dest, QRgb background, double angle, bool trimEdge,
    QString* problem)
{
    if (!CheckAngle(angle, problem))
        return false;
    if (IsEmpty(source) || IsEmpty(dest))
        return true;
    if (!CheckSize(dest.width(), dest.height(), problem))
        return false;
    const QImage picture = AsRgb32(source);
    angle = std::fmod(angle, 360.0);
    if (dest.format() != QImage::Format_RGB32)
        dest.convertTo(QImage::Format_RGB32);
    dest.fill(background);
    if (picture.size() == dest.size()) {
        const QPointF centre(dest.width() * 0.5, dest.height() * 0.5);
        DrawTurnedPicture(dest, picture, trimEdge, QPointF(0, 0), centre, angle);
        return true;
    }
    // The square of the turn never needs to exist: outside the picture it holds only the
    // background, so the picture is drawn straight into dest at the square's offsets. Its own
    // border is background too, which makes trimming it a no-op.
    const int side = std::max(dest.width(), dest.height());
    const QPoint square((dest.width() - side) / 2, (dest.height() - side) / 2);
    const QPoint inSquare((side - picture.width()) / 2, (side - picture.height()) / 2);
    const QPointF centre(square.x() + side * 0.5, square.y() + side * 0.5);
    DrawTurned(dest, picture, picture.rect(), QPointF(square + inSquare), centre, angle);
    return true;
}

// The right angle of a finite angle that IsRightAngle accepts, reduced to -270 .. 270.
int32_t ReducedRightAngle(double angle)
{
    return RoundToInt32(std::fmod(angle, 360.0));
}

bool Rotate(const QImage& source, QImage& dest, bool trimEdge, double angle, bool backFromDest, QString* problem)
{
    if (IsRightAngle(angle))
        return RotateBitmapRightAngle(source, dest, ReducedRightAngle(angle), problem);
    return RotateBitmapAnyAngle(source, dest, backFromDest, angle, trimEdge, problem);
}

QSize GrownSize(QSize size, double angle)
{
    const double radians = angle * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    return { int(RoundHalfEven(size.width() * c + size.height() * s)),
        int(RoundHalfEven(size.width() * s + size.height() * c)) };
}

} // namespace

QString RotatedSizeProblem(int64_t width, int64_t height)
{
    if (width * height <= WorkPixelLimit)
        return {};
    return QStringLiteral("Rotated bitmap too large <") + QString::number(width) + QStringLiteral(" x ")
        + QString::number(height) + QStringLiteral(">, at most ") + QString::number(WorkPixelLimit)
        + QStringLiteral(" pixels");
}

bool IsRightAngle(double angle)
{
    return std::isfinite(angle) && std::trunc(angle) == angle && std::fmod(angle, 90.0) == 0.0;
}

bool RotateBitmap(const QImage& source, QImage& dest, bool trimEdge, double angle, QString* problem)
{
    return Rotate(source, dest, trimEdge, angle, true, problem);
}

bool RotateBitmapSourceBack(const QImage& source, QImage& dest, bool trimEdge, double angle, QString* problem)
{
    return Rotate(source, dest, trimEdge, angle, false, problem);
}

bool RotateBitmapRightAngle(const QImage& source, QImage& dest, int32_t angle, QString* problem)
{
    if (IsEmpty(source) || IsEmpty(dest))
        return true;
    if (!CheckSize(dest.width(), dest.height(), problem))
        return false;
    const int32_t positive = angle % 360 < 0 ? angle % 360 + 360 : angle % 360;
    const int quarter = positive / 90;
    const QImage picture = AsRgb32(source);
    if (quarter == 0) {
        dest = Stretched(picture, dest.width(), dest.height());
        return true;
    }
    if (quarter == 2) {
        dest = TurnedExactly(Stretched(picture, dest.width(), dest.height()), 2);
        return true;
    }
    if (DMBase().FastRotate) {
        dest = TurnedExactly(picture, quarter);
        return true;
    }
    dest = TurnedExactly(Stretched(picture, dest.height(), dest.width()), quarter);
    return true;
}

bool RotateBitmapAnyAngle(const QImage& source, QImage& dest, bool backFromDest, double angle, bool trimEdge,
    QString* problem)
{
    if (IsEmpty(source) || IsEmpty(dest))
        return CheckAngle(angle, problem);
    const QRgb background = TopLeft(backFromDest ? dest : source) | 0xFF000000;
    return RotateAny(source, dest, background, angle, trimEdge, problem);
}

bool RotateBitmapGdiPlus(QImage& bitmap, TColor backColor, bool trimEdge, double angle, QString* problem)
{
    const QImage picture = bitmap;
    return RotateAny(picture, bitmap, ColorToQRgb(backColor), angle, trimEdge, problem);
}

bool RotateBitmap32(QImage& bitmap, bool grow, double angle, QRgb background, QString* problem)
{
    if (!CheckAngle(angle, problem))
        return false;
    if (IsEmpty(bitmap))
        return true;
    angle = std::fmod(angle, 360.0);
    const QSize size = grow ? GrownSize(bitmap.size(), angle) : bitmap.size();
    if (!CheckSize(size.width(), size.height(), problem))
        return false;
    const QImage picture = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The turned bounds of a right angle are covered exactly: nothing needs resampling.
    if (grow && IsRightAngle(angle)) {
        const int32_t positive = (ReducedRightAngle(angle) + 360) % 360;
        bitmap = positive == 0 ? picture : TurnedExactly(picture, positive / 90);
        return true;
    }
    QImage turned(size, QImage::Format_ARGB32_Premultiplied);
    if (turned.isNull())
        return true;
    turned.fill(qPremultiply(background));
    const QPointF centre(size.width() * 0.5, size.height() * 0.5);
    const QPointF topLeft = centre - QPointF(picture.width() * 0.5, picture.height() * 0.5);
    DrawTurned(turned, picture, picture.rect(), topLeft, centre, angle);
    bitmap = turned.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool RotateBitmap32Copy(const QImage& source, QImage& dest, double angle, QString* problem)
{
    QImage copy = source;
    if (!RotateBitmap32(copy, true, angle, 0, problem))
        return false;
    dest = copy;
    return true;
}
