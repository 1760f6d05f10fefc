// MERGEPDF of 50 extracts of one 112-page source: the source is loaded once for all of them.
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TLog.h"
#include "output/u_PdfFiles.h"

#include <benchmark/benchmark.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int SourcePages = 112;
constexpr int Extracts = 50;

void BM_MergePdfExtracts(benchmark::State& state)
{
    // Settings point at a throwaway folder for the run and are reset to an empty path last. The
    // inner block makes the deck, the log and both temporary folders go away before that reset.
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    {
        QTemporaryDir out;
        const QString source = out.filePath(QStringLiteral("source.pdf"));
        {
            // The writer and painter have their own block so the source PDF is finished before the
            // merge reads it. The painter, declared after the writer, is destroyed first.
            QPdfWriter writer(source);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
            for (int page = 1; page <= SourcePages; ++page) {
                // A new page is started only between pages, so the source has exactly SourcePages
                // pages.
                if (page > 1)
                    writer.newPage();
                painter.drawText(QPointF(100, 100), QStringLiteral("page %1").arg(page));
            }
        }
        TDeck deck;
        QStringList ranges;
        // i runs 0 to 49, below 112, so the modulo never wraps: the ranges are 1-3, 2-4, up to
        // 50-52.
        for (int i = 0; i < Extracts; ++i)
            ranges.append(QString::number(i % SourcePages + 1) + u'-' + QString::number(i % SourcePages + 3));
        deck.AddPdfMerge({ out.filePath(QStringLiteral("merged.pdf")), source, ranges.join(u'|'), QStringLiteral("90") });
        TLog log;
        for (auto _ : state)
            MergePdfFiles(deck, log);
        state.counters["extracts"] = Extracts;
    }
    SetSettingsFolder(QString());
}

} // namespace

BENCHMARK(BM_MergePdfExtracts)->Unit(benchmark::kMillisecond)->Iterations(3);
