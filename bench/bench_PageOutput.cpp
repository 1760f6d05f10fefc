// Page output: 1,000 stored 6 x 9 cm cards at 300 DPI (709 x 1063 pixels) laid out nine to an
// A4 page and written as one 112-page PDF, with card images stored losslessly and as JPEG.
#include "BenchDecks.h"
#include "core/u_Function_Settings.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_TPageReport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int CardCount = 1000;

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
            samples[i] = MakeBenchCard(deck.CardPixelWidth, deck.CardPixelHeight, quint32(i + 1));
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
