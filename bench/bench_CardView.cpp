// The main window's card view: the hint under the pointer over a long script, and stepping
// through a built deck one card at a time.
#include "BenchDecks.h"
#include "cardbuild/u_CardBoxes.h"
#include "deck/u_DMData.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// 2,000 lines, a quarter of them box lines in ranges, the rest comments, fonts and blanks.
QStringList LongScript()
{
    QStringList lines;
    for (int i = 0; i < 500; ++i) {
        const QString at = QString::number(i % 50 / 10.0, 'f', 1);
        lines << QStringLiteral("' element ") + QString::number(i)
              << QStringLiteral("FONT=Arial,12,,#000000")
              << QStringLiteral("RECTANGLE=1-1000,") + at + u',' + at + QStringLiteral(",{1+1},1,#000000,#FF0000,0")
              << QString();
    }
    return lines;
}

TDeck& CardDeck()
{
    static TDeck deck;
    deck.LastCard = 1000;
    return deck;
}

// A pointer move once the card's boxes are known: the look-up and the hint text.
void BM_HoverMove(benchmark::State& state)
{
    TDeck& deck = CardDeck();
    const QStringList lines = LongScript();
    CardBoxIndex index;
    const CardBoxIndex::Key key { &deck, 7, 1, 1 };
    int32_t x = 0;
    for (auto _ : state) {
        const std::vector<CardBox>& boxes = index.Boxes(deck, key, [&lines] { return lines; });
        const CardPoint point = CardPointAt(deck, QPoint(x, x), QSize(354, 531), false);
        benchmark::DoNotOptimize(CardPointHint(point, boxes));
        x = (x + 7) % 354;
    }
    state.counters["box_lines"] = double(index.Boxes(deck, key, [&lines] { return lines; }).size());
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);

// What the first move after a build or a new card pays: every box line expanded once.
void BM_HoverBoxesOfACard(benchmark::State& state)
{
    TDeck& deck = CardDeck();
    const QStringList lines = LongScript();
    int32_t card = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeCardBoxes(deck, lines, card));
        card = card % 1000 + 1;
    }
}
BENCHMARK(BM_HoverBoxesOfACard)->Unit(benchmark::kMillisecond);

// One step of ">" over 1,000 stored cards of 6 x 9 cm at 300 DPI: the move, the one record
// decoded and scaled to the view.
void BM_NextCard(benchmark::State& state)
{
    constexpr int32_t Cards = 1000;
    StoreOptions options;
    options.Rebuild = false; // opened at once, in memory
    TDMData store(options);
    std::vector<QByteArray> pictures;
    for (quint32 seed = 1; seed <= 8; ++seed)
        pictures.push_back(CompressCardImage(MakeBenchCard(709, 1063, seed)));
    for (int32_t card = 1; card <= Cards; ++card) {
        store.AppendCard(card);
        store.Edit();
        store.SetCompressedCardImage(pictures[size_t(card) % pictures.size()]);
        store.Post();
    }
    store.First();
    for (auto _ : state) {
        if (store.IsLastRecord())
            store.First();
        else
            store.Next();
        const QImage card = store.CurrentCardImage();
        benchmark::DoNotOptimize(card.scaled(300, 450, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_NextCard)->Unit(benchmark::kMillisecond);

} // namespace
