// Pictures and file helpers shared by the image file tests.
#pragma once

#include "TestFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QImageWriter>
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

// A little-endian EXIF structure with Orientation and XResolution (numerator / 1).
inline QByteArray ExifTiff(int orientation, uint32_t xResolution)
{
    QByteArray t("II*\0\x08\0\0\0", 8);
    const auto u16 = [&](uint16_t v) { t.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)); u16(uint16_t(v >> 16)); };
    u16(2);
    u16(0x0112), u16(3), u32(1), u16(uint16_t(orientation)), u16(0);
    u16(0x011A), u16(5), u32(1), u32(8 + 2 + 24 + 4);
    u32(0);
    u32(xResolution), u32(1);
    return t;
}

// A JPEG written by Qt, with an EXIF APP1 segment inserted after its start marker; Qt's writer
// adds a JFIF header, which the insertion keeps behind the EXIF block.
inline QByteArray JpegWithExif(const QByteArray& tiff)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(TestPicture(8, 8));
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return jpeg.insert(2, segment + payload);
}

