// Opening the input data dialog on 200 input lines: the rows built with their controls (radio
// choices, drop-down lists, sliders, picker buttons), and one row of 3,000 choices with a
// 10,000-character description, whose layout work must stay bounded.
#include "BenchWidgets.h"
#include "widgets/u_InputRow.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The n-th of four kinds of input line in turn.
InputRowEntry MixedEntry(int n)
{
    InputRowEntry entry;
    entry.Description = QStringLiteral("Value number %1").arg(n);
    switch (n % 4) {
    case 0:
        entry.Value = QStringLiteral("#FF0000");
        entry.Flags = QStringLiteral("CF");
        break;
    case 1:
        entry.Value = QStringLiteral("5");
        entry.Choices = QStringLiteral(
            "One (1)|Two (2)|Three (3)|Four (4)|Five (5)|Six (6)|Seven (7)|Eight (8)|Nine (9)");
        break;
    case 2:
        entry.Value = QStringLiteral("M");
        entry.ListValues = QStringLiteral("XS|S|M|L|XL|XXL");
        break;
    default:
        entry.Value = QStringLiteral("50");
        entry.MinValue = QStringLiteral("0");
        entry.MaxValue = QStringLiteral("100");
        break;
    }
    return entry;
}

void BM_InputDialogRows(benchmark::State& state)
{
    WidgetApplication();
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto box = std::make_unique<QWidget>();
        for (int n = 0; n < count; ++n) {
            auto* row = new InputRow(n, MixedEntry(n), box.get());
            row->move(0, n * InputRow::Height);
        }
        benchmark::DoNotOptimize(box->children().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InputDialogRows)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_InputRowManyChoices(benchmark::State& state)
{
    WidgetApplication();
    InputRowEntry entry;
    entry.Description = QString(10000, u'x');
    QStringList choices;
    for (int i = 0; i < state.range(0); ++i)
        choices.append(QStringLiteral("Choice (%1)").arg(i));
    entry.Choices = choices.join(u'|');
    entry.Value = QStringLiteral("2999");
    for (auto _ : state) {
        QWidget box;
        const InputRow row(0, entry, &box);
        benchmark::DoNotOptimize(row.CheckedChoice());
    }
}
BENCHMARK(BM_InputRowManyChoices)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
