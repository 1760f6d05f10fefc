// The card store: 500 cards of 750 x 1050 pixels (2.5 x 3.5 inches at 300 DPI) stored and read
// back, in memory (type 1) and in the SQLite file table (type 0).
#include "deck/u_DMData.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>

namespace {

constexpr int CardCount = 500;
constexpr int CardWidth = 750;
constexpr int CardHeight = 1050;

// A typical card: a gradient background, flat frames and panels, and a noisy picture area
// standing in for artwork, which is what makes real cards expensive to compress.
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

const std::array<QImage, 8>& SampleCards()
{
    static const std::array<QImage, 8> cards = [] {
        std::array<QImage, 8> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = MakeCard(quint32(i + 1));
        return made;
    }();
    return cards;
}

StoreOptions Options(int32_t dbType, const QTemporaryDir& dir)
{
    StoreOptions options;
    options.DbType = dbType;
    options.Rebuild = false;
    options.DbPath = dir.path();
    return options;
}

void FillStore(TDMData& store)
{
    const auto& cards = SampleCards();
    for (int card = 1; card <= CardCount; ++card) {
        store.AppendCard(card);
        store.Edit();
        store.SetCardImage(cards[size_t(card) % cards.size()]);
        store.Post();
    }
}

void SetCompressedSize(benchmark::State& state, const TDMData& store)
{
    state.counters["kB_per_card"] = double(store.ImageBytes()) / 1024.0 / CardCount;
}

void BM_StoreCards(benchmark::State& state)
{
    SampleCards();
    QTemporaryDir dir;
    for (auto _ : state) {
        TDMData store(Options(int32_t(state.range(0)), dir));
        FillStore(store);
        benchmark::DoNotOptimize(store.RecordCount());
        state.PauseTiming();
        SetCompressedSize(state, store);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CardCount);
}
BENCHMARK(BM_StoreCards)->ArgName("dbtype")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadCards(benchmark::State& state)
{
    QTemporaryDir dir;
    TDMData store(Options(int32_t(state.range(0)), dir));
    FillStore(store);
    for (auto _ : state) {
        for (store.First(); !store.IsEof(); store.Next())
            benchmark::DoNotOptimize(store.CurrentCardImage());
    }
    state.SetItemsProcessed(state.iterations() * CardCount);
}
BENCHMARK(BM_ReadCards)->ArgName("dbtype")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
