// Where the tests' drawings left ink on a picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>

// The smallest rectangle holding every pixel whose colour differs from the background's; alpha
// does not count, since a card's RGB32 pixels leave it undefined. An empty rectangle when nothing
// differs.
inline QRect InkBounds(const QImage& image, QRgb background = qRgb(255, 255, 255))
{
    const bool rawPixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage pixels = rawPixels ? image : image.convertToFormat(QImage::Format_ARGB32);
    const QRgb paper = background & RGB_MASK;
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if ((row[x] & RGB_MASK) == paper)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
