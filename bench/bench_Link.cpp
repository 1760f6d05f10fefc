// Linking data of deck size: a 10,000-row, 12-column CSV file and the same rows as an xlsx
// workbook, read and turned into label lines, plain and sorted.
#include "script/u_TEngine_Validate_p.h"

#include "../tests/deck/ScopedSettingsFolder.h"
#include "../tests/input/SheetFiles.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 12;

// Cell c of row r (row 0 the header): names, numbers, decimals and texts with commas.
std::string Cell(int r, int c)
{
    // Row 0 is the header field0 to field11.
    if (r == 0)
        return "field" + std::to_string(c);
    // The column kind follows c % 4. For r = 2: c = 0 gives "Card 5838" (15838 % 10000), c = 1
    // gives "2", c = 2 gives "2.25", and c = 3 gives "Deal 2 damage; draw 3".
    switch (c % 4) {
    case 0:
        return "Card " + std::to_string((r * 7919) % kRows);
    case 1:
        return std::to_string(r % 13);
    case 2:
        return std::to_string(r % 100) + ".25";
    default:
        return "Deal " + std::to_string(r % 5) + " damage; draw " + std::to_string(c);
    }
}

// Data cells of columns with c % 4 of 1 or 2 are stored as inline numbers. Every other cell,
// headers included, goes into the shared string table, and stringCount is its index there.
sheetfiles::Parts Workbook()
{
    std::string data;
    std::string strings;
    int stringCount = 0;
    for (int r = 0; r < kRows; ++r) {
        const std::string row = std::to_string(r + 1);
        data += "<row r=\"" + row + "\">";
        for (int c = 0; c < kColumns; ++c) {
            // The column letter is 'A' + c, so the 12 columns run from A to L; for example, r = 0,
            // c = 0 gives "A1".
            const std::string ref = std::string(1, char('A' + c)) + row;
            const std::string value = Cell(r, c);
            if (r > 0 && (c % 4 == 1 || c % 4 == 2)) {
                data += "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
                continue;
            }
            strings += "<si><t>" + value + "</t></si>";
            data += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(stringCount++) + "</v></c>";
        }
        data += "</row>";
    }
    // One sheet, named Cards, with no second argument's entries.
    return sheetfiles::XlsxParts({ { "Cards", data } }, {}, strings);
}

struct Files {
    QTemporaryDir Dir;
    QString Csv = Dir.filePath(QStringLiteral("cards.csv"));
    QString Xlsx = Dir.filePath(QStringLiteral("cards.xlsx"));

    Files()
    {
        std::string csv;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (c)
                    csv += ',';
                // Every CSV cell is quoted and rows end in CRLF.
                csv += '"';
                csv += Cell(r, c);
                csv += '"';
            }
            csv += "\r\n";
        }
        QFile file(Csv);
        if (file.open(QIODevice::WriteOnly))
            file.write(csv.data(), qint64(csv.size()));
        sheetfiles::WriteZip(Xlsx, Workbook());
    }
};

const Files& LinkFiles()
{
    // A function-local static writes both files once per run, shared by all four benchmarks.
    static const Files files;
    return files;
}

void LinkFile(benchmark::State& state, const QString& file, const QString& sortField)
{
    // The settings folder is scoped to this call.
    ScopedSettingsFolder settings;
    TLog log;
    TEngine engine { log };
    TDeck deck;
    deck.SetWorkLines({ QStringLiteral("LINK=") + file });
    LinkCallState call;
    call.SortField = sortField;
    // Numeric order only for field1, whose data cells are the numbers 0 to 12.
    call.SortNumeric = sortField == u"field1";
    for (auto _ : state) {
        // A new run each iteration, and LinkCopies emptied, so no iteration starts with copies
        // left by the one before.
        ValidationRun run(engine, deck);
        deck.LinkCopies.clear();
        const LinkSource source = run.ReadLinkSource(file, call, 0);
        NewWorkLines out;
        const int32_t rows = run.LinkRowsToLabels(source, {}, call, 0, out);
        // Expects 9,999 data rows (the header is not counted) and one label line per column, 12 in
        // all.
        if (rows != kRows - 1 || out.Lines.size() != kColumns)
            state.SkipWithError("the file was not linked whole");
        benchmark::DoNotOptimize(out.Lines.data());
    }
    // Rows per second, counting data rows only.
    state.SetItemsProcessed(state.iterations() * (kRows - 1));
}

void BM_Link_Csv10kx12(benchmark::State& state)
{
    LinkFile(state, LinkFiles().Csv, {});
}
BENCHMARK(BM_Link_Csv10kx12)->Unit(benchmark::kMillisecond);

void BM_Link_Xlsx10kx12(benchmark::State& state)
{
    LinkFile(state, LinkFiles().Xlsx, {});
}
BENCHMARK(BM_Link_Xlsx10kx12)->Unit(benchmark::kMillisecond);

// Sorted by a text column and by a numeric one.
void BM_Link_Csv10kx12SortText(benchmark::State& state)
{
    LinkFile(state, LinkFiles().Csv, QStringLiteral("field0"));
}
BENCHMARK(BM_Link_Csv10kx12SortText)->Unit(benchmark::kMillisecond);

void BM_Link_Xlsx10kx12SortNumeric(benchmark::State& state)
{
    LinkFile(state, LinkFiles().Xlsx, QStringLiteral("field1"));
}
BENCHMARK(BM_Link_Xlsx10kx12SortNumeric)->Unit(benchmark::kMillisecond);

} // namespace
