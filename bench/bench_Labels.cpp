// A script validated whole: one long label used in 20 lines, as groups, in quoted texts and
// element by element inside brace expressions. The time per row should stay flat as rows grow.
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QTemporaryDir>

namespace {

// [ROWS] gets rows entries and [NUM] the numbers 1 to rows. For rows = 3, that is "row 1|row 2|row
// 3" and "1|2|3".
QString ScriptWithRows(int rows)
{
    QStringList names;
    QStringList numbers;
    for (int i = 1; i <= rows; ++i) {
        names.append(QStringLiteral("row %1").arg(i));
        numbers.append(QString::number(i));
    }
    QStringList lines { QStringLiteral("[ROWS]=") + names.join(u'|'),
        QStringLiteral("[NUM]=") + numbers.join(u'|') };
    const QString range = QStringLiteral("1-") + QString::number(rows);
    // i % 4 cycles the 20 lines: bare and quoted TEXT uses, a brace sum, and a copy. i = 2, 6,
    // ..., 18 give [SUM2] to [SUM18].
    for (int i = 0; i < 20; ++i) {
        switch (i % 4) {
        case 0:
            lines.append(QStringLiteral("TEXT=%1,[ROWS],0,0,6,1").arg(range));
            break;
        case 1:
            lines.append(QStringLiteral("TEXT=%1,\"Card [ROWS]\",0,0,6,1").arg(range));
            break;
        case 2:
            lines.append(QStringLiteral("[SUM%1]={[NUM]+[NUM]*%1}").arg(i));
            break;
        default:
            lines.append(QStringLiteral("[COPY%1]=[ROWS]").arg(i));
            break;
        }
    }
    return lines.join(u'\n');
}

void BM_ValidateLongLabel(benchmark::State& state)
{
    // Settings are read and written in a temporary folder, which is cleared again at the end.
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    const int rows = int(state.range(0));
    const QString script = ScriptWithRows(rows);
    TLog log;
    TEngine engine(log);
    TDeck deck;
    // The same engine, deck and script serve every iteration.
    for (auto _ : state) {
        engine.Validate(deck, script);
        benchmark::DoNotOptimize(deck.WorkLines.size());
    }
    // [SUM2] is the first sum label made; without it the script did not get that far.
    if (!deck.Labels.Find(QStringLiteral("[SUM2]")))
        state.SkipWithError("the script did not validate");
    // Items are rows, so comparing 1000 and 5000 rows shows whether the time per row stays flat.
    state.SetItemsProcessed(state.iterations() * rows);
    SetSettingsFolder(QString());
}
BENCHMARK(BM_ValidateLongLabel)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
