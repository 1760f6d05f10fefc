// deck_art_pictures FOLDER COUNT WIDTH HEIGHT: COUNT photo-like JPEG pictures art1.jpg ... of
// WIDTH x HEIGHT pixels at quality 90, the card art of the deck benchmark's ART deck. Each has
// smooth shading, fine grain and a few hard-edged shapes, so that it compresses and resamples
// like a photograph with drawn parts, and differs from the others by its seed.
#include "output/u_ImageWriters.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int Fail(const char* text)
{
    std::fprintf(stderr, "deck_art_pictures: %s\n", text);
    return 1;
}

uint8_t Clamp(double value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

QImage Picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Each row's and column's shading once; the pixel adds the two and the grain.
    std::vector<double> across(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        across[static_cast<size_t>(x)] = 60 * std::sin((x + 97.0 * seed) / (width / 3.1));
    uint32_t noise = 2463534242u + static_cast<uint32_t>(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double down = 50 * std::cos((y + 53.0 * seed) / (height / 2.3));
        const bool band = (y / (height / 9)) % 3 == seed % 3;
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const double grain = static_cast<double>(noise % 17) - 8;
            const double base = 128 + across[static_cast<size_t>(x)] + down + grain;
            const bool shape = band && (x / (width / 7)) % 2 == 0;
            row[x] = shape ? qRgb(Clamp(230 - grain), Clamp(40 + seed * 30), Clamp(50 + grain))
                           : qRgb(Clamp(base + 20 * seed), Clamp(base), Clamp(255 - base));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage: deck_art_pictures FOLDER COUNT WIDTH HEIGHT");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    if (count < 1 || width < 16 || height < 16)
        return Fail("COUNT must be at least 1, WIDTH and HEIGHT at least 16");
    ImageWriteOptions options;
    options.JpegQuality = 90;
    for (int i = 1; i <= count; ++i) {
        const QString file = QDir(folder).filePath(QStringLiteral("art%1.jpg").arg(i));
        if (!SaveJpegFile(Picture(width, height, i), file, options))
            return Fail(("cannot write " + file).toLocal8Bit().constData());
    }
    return 0;
}
