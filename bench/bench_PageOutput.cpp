// Page output: 1,000 stored 6 x 9 cm cards at 300 DPI (709 x 1063 pixels) laid out nine to an
// A4 page and written as one 112-page PDF, with card images stored losslessly and as JPEG.
#include "core/u_Function_Settings.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_TPageReport.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int CardCount = 1000;

// A card with a gradient background, flat panels, a frame and a noisy picture area standing in
// for artwork.
QImage MakeCard(int width, int height, quint32 seed)
{
    QImage card(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        const int shade = 120 + y * 100 / height;
        std::fill(row, row + width, qRgb(shade, shade / 2 + int(seed % 50), 200 - shade / 3));
    }
    QPainter painter(&card);
    painter.fillRect(30, 30, width - 60, 80, QColor(250, 240, 210));
    painter.fillRect(30, height / 2, width - 60, height / 3, QColor(245, 245, 235));
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(15, 15, width - 30, height - 30);
    painter.end();
    QRandomGenerator rng(seed);
    for (int y = 140; y < height / 2 - 20; ++y) {
        auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        for (int x = 60; x < width - 60; ++x) {
            const QRgb base = row[x];
            const int grain = int(rng.bounded(24u));
            row[x] = qRgb(qRed(base) / 2 + grain, qGreen(base) + grain / 2, qBlue(base) / 2 + x % 64);
        }
    }
    return card;
}

void BM_WritePdf(benchmark::State& state)
{
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    {
        TDeck deck;
        TDMData& store = *deck.Store;
        store.OpenStore();
        QImage samples[8];
        for (int i = 0; i < 8; ++i)
            samples[i] = MakeCard(deck.CardPixelWidth, deck.CardPixelHeight, quint32(i + 1));
        for (int32_t card = 1; card <= CardCount; ++card) {
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(samples[card % 8]);
            store.Post();
        }
        TPageReport& report = PageReportOf(deck);
        report.SetPaper(deck.Portrait, deck.PageHeight, deck.PageWidth);
        report.SetupPageLayout(0, 0);
        const bool jpeg = state.range(0) != 0;
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("deck.pdf"));
        for (auto _ : state) {
            if (!report.WritePDF(QStringLiteral("deck"), file, false, jpeg, false, 2, false, QString()))
                state.SkipWithError("the PDF was not written");
        }
        state.counters["pages"] = report.PageCount();
    }
    SetSettingsFolder(QString());
}

} // namespace

BENCHMARK(BM_WritePdf)->ArgName("jpeg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
