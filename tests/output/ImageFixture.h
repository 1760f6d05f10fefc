// Pictures and file helpers shared by the image file tests.
#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A picture with a few flat areas and a gradient: small enough to compare pixel by pixel, with
// enough colours to exercise every writer. seed varies it.
inline QImage TestPicture(int width = 40, int height = 30, int seed = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (x < width / 4)
                row[x] = qRgb(255, 0, 0);
            else if (x < width / 2)
                row[x] = qRgb(0, 128, 255);
            else
                row[x] = qRgb((x * 5 + seed) % 256, (y * 7) % 256, (x + y + seed * 3) % 256);
        }
    }
    return image;
}

// The largest difference of any channel between two pictures of one size; 256 when sizes differ.
inline int MaxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ra.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(ra.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(rb.constScanLine(y));
        for (int x = 0; x < ra.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    return worst;
}

// The mean difference over every channel of every pixel; 256 when sizes differ.
inline double MeanChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 256;
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < ra.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(ra.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(rb.constScanLine(y));
        for (int x = 0; x < ra.width(); ++x) {
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x]))
                + std::abs(qBlue(pa[x]) - qBlue(pb[x]));
        }
    }
    return sum / (3.0 * ra.width() * ra.height());
}

// Names in the folder other than the expected ones: leftovers of temporary files.
inline QStringList FilesBesides(const QTemporaryDir& dir, const QStringList& expected)
{
    QStringList others = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        others.removeAll(name);
    return others;
}
