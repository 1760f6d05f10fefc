// Writing 1,000 card PNGs of 750 x 1050 pixels (2.5 x 3.5 inches at 300 DPI): our writer, on
// one thread and on several, against plain libpng with its default settings on the same cards.
#include "output/u_ImageWriters.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <png.h>

#include <array>
#include <cstdio>

namespace {

constexpr int CardCount = 1000;
constexpr int CardWidth = 750;
constexpr int CardHeight = 1050;

// A typical card: a gradient background, flat frames and panels, and a noisy picture area
// standing in for artwork.
QImage MakeCard(quint32 seed)
{
    QImage card(CardWidth, CardHeight, QImage::Format_RGB32);
    for (int y = 0; y < CardHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        const int shade = 120 + y * 100 / CardHeight;
        std::fill(row, row + CardWidth, qRgb(shade, shade / 2 + int(seed % 50), 200 - shade / 3));
    }
    QPainter painter(&card);
    painter.fillRect(30, 30, CardWidth - 60, 80, QColor(250, 240, 210));
    painter.fillRect(30, 600, CardWidth - 60, 400, QColor(245, 245, 235));
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(15, 15, CardWidth - 30, CardHeight - 30);
    painter.drawEllipse(QPoint(100 + int(seed % 400), 800), 60, 60);
    painter.end();
    QRandomGenerator rng(seed);
    for (int y = 140; y < 560; ++y) {
        auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        for (int x = 60; x < CardWidth - 60; ++x) {
            const QRgb base = row[x];
            const int grain = int(rng.bounded(24u));
            row[x] = qRgb(qRed(base) / 2 + grain, qGreen(base) + grain / 2, qBlue(base) / 2 + x % 64);
        }
    }
    return card;
}

// Eight distinct cards, used in turn: a thousand different pictures would not fit in memory
// beside the files, and the encoder sees each one afresh anyway.
const std::array<QImage, 8>& SampleCards()
{
    static const std::array<QImage, 8> cards = [] {
        std::array<QImage, 8> made;
        for (quint32 i = 0; i < made.size(); ++i)
            made[i] = MakeCard(i + 1);
        return made;
    }();
    return cards;
}

QImage CardAt(int32_t i)
{
    return SampleCards()[size_t(i) % SampleCards().size()];
}

// The same card as RGBA through libpng with nothing chosen: default compression and adaptive
// row filters, one row at a time from a converted buffer.
bool WritePlainLibpng(const QImage& card, const QString& fileName)
{
    FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, CardWidth, CardHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const QImage rgba = card.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < CardHeight; ++y)
        png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void BM_PngPlainLibpng(benchmark::State& state)
{
    SampleCards();
    for (auto _ : state) {
        QTemporaryDir dir;
        for (int32_t i = 0; i < CardCount; ++i) {
            if (!WritePlainLibpng(CardAt(i), dir.filePath(QString::number(i) + ".png")))
                state.SkipWithError("libpng failed");
        }
    }
}

void BM_PngOurWriter(benchmark::State& state)
{
    SampleCards();
    const auto threads = int32_t(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        const ImageFileResult result = SaveImageFiles(
            CardCount, CardAt, [&](int32_t i) { return dir.filePath(QString::number(i) + ".png"); }, {}, threads);
        if (!result)
            state.SkipWithError(result.Error.toStdString().c_str());
    }
}

} // namespace

BENCHMARK(BM_PngPlainLibpng)->Unit(benchmark::kMillisecond)->Iterations(1);
// 1: one thread; 0: the machine's cores (at most 8).
BENCHMARK(BM_PngOurWriter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
