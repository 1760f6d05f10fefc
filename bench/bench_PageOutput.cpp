// Page output: 1,000 stored 6 x 9 cm cards at 300 DPI (709 x 1063 pixels) laid out nine to an
// A4 page and written as one 112-page PDF, with card images stored losslessly and as JPEG, and
// losslessly with page decorations (a header, a footer, CROSS guides and a page shape) against
// the same pages without them.
#include "BenchDecks.h"
#include "core/u_Function_Settings.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_TPageReport.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int CardCount = 1000;

void Decorate(TDeck& deck)
{
    // Header and footer texts need the application's font database.
    static int argc = 1;
    static char name[] = "quarvex_bench";
    static char* argv[] = { name, nullptr };
    static const std::unique_ptr<QGuiApplication> application(
        QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv));
    deck.GuideType = 7; // CROSS
    deck.GuideColor = QStringLiteral("#FF0000#000000");
    deck.GuideThickness = 0.02;
    deck.GuideCount = 1;
    PageDecorations::AddLabel(deck.Decorations->Header, u"RIGHT", { QStringLiteral("Page {P} of {N}"), {}, {} });
    PageDecorations::AddLabel(deck.Decorations->Footer, u"CENTER", { QStringLiteral("Deck {D}"), {}, {} });
    TObjShape frame;
    frame.PosX = 0.5;
    frame.PosY = 0.5;
    frame.Width = 20;
    frame.Height = 28.7;
    deck.Decorations->PageShapes = { { QStringLiteral("M3A"), frame } };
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
            samples[i] = MakeBenchCard(deck.CardPixelWidth, deck.CardPixelHeight, quint32(i + 1));
        for (int32_t card = 1; card <= CardCount; ++card) {
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(samples[card % 8]);
            store.Post();
        }
        const bool decorated = state.range(1) != 0;
        if (decorated)
            Decorate(deck);
        TPageReport& report = PageReportOf(deck);
        report.SetPaper(deck.Portrait, deck.PageHeight, deck.PageWidth);
        report.SetupPageLayout(decorated ? 0.5 : 0, 0);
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

BENCHMARK(BM_WritePdf)
    ->ArgNames({ "jpeg", "decorated" })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Args({ 0, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
