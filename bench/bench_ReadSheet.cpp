// Reading linked data of deck size: a 10,000-row CSV file and a 10,000-row xlsx workbook.
#include "input/u_DMExcelOEX.h"

#include "../tests/input/SheetFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Each file holds 10,000 rows, counting the CSV header, and ReadAll requires exactly that many
// values.
constexpr int kRows = 10000;

// Each row: a name, a number, a decimal, a text with a comma and a quote, a file name, a flag.
std::string CsvRow(int row)
{
    // For row 12 this gives Card 12,5,12.5,"Deal 2 damage, then ""draw""",card12.png,yes with
    // CRLF. The doubled quotes stand for one quote inside the quoted field.
    return "Card " + std::to_string(row) + "," + std::to_string(row % 7) + "," + std::to_string(row % 100) + ".5,"
        + "\"Deal " + std::to_string(row % 5) + " damage, then \"\"draw\"\"\",card" + std::to_string(row)
        + ".png,yes\r\n";
}

// The same rows as xlsx cells: texts as shared strings (one per row and column), numbers as values.
sheetfiles::Parts XlsxWorkbook()
{
    std::string data;
    std::string strings;
    int stringCount = 0;
    // Every call appends one shared string and returns a cell holding its index. The
    // post-increment makes the first index 0, so row r uses indices 3r-3 to 3r-1 and the sheet
    // ends with 30,000 strings.
    auto text = [&](const std::string& ref, const std::string& value) {
        strings += "<si><t>" + value + "</t></si>";
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(stringCount++) + "</v></c>";
    };
    for (int row = 1; row <= kRows; ++row) {
        const std::string r = std::to_string(row);
        // Column C has style 1, the second cell format, which uses the bold font. Column F is a
        // boolean cell set to 1. The quotes in column D are written as the &quot; entity.
        data += "<row r=\"" + r + "\">" + text("A" + r, "Card " + r) + "<c r=\"B" + r + "\"><v>"
            + std::to_string(row % 7) + "</v></c><c r=\"C" + r + "\" s=\"1\"><v>" + std::to_string(row % 100)
            + ".5</v></c>" + text("D" + r, "Deal " + std::to_string(row % 5) + " damage, then &quot;draw&quot;")
            + text("E" + r, "card" + r + ".png") + "<c r=\"F" + r + "\" t=\"b\"><v>1</v></c></row>";
    }
    // Two fonts, one fill and two cell formats; only the s="1" cells point at the second format.
    const std::string styles = "<fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                               "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                               "<fills><fill><patternFill patternType=\"none\"/></fill></fills>"
                               "<cellXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\"/>"
                               "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\"/></cellXfs>";
    return sheetfiles::XlsxParts({ { "Cards", data } }, styles, strings);
}

// The two files, written once per run.
struct Files {
    // Dir must stay declared before Csv and Xlsx: members initialise in declaration order, and
    // both paths call Dir.filePath.
    QTemporaryDir Dir;
    QString Csv = Dir.filePath(QStringLiteral("cards.csv"));
    QString Xlsx = Dir.filePath(QStringLiteral("cards.xlsx"));

    Files()
    {
        std::string csv = "Name,Cost,Price,Text,Image,Flag\r\n";
        // The loop stops below kRows, so the header plus 9,999 rows make the 10,000 that ReadAll
        // expects. The xlsx has 10,000 rows and no header.
        for (int row = 1; row < kRows; ++row)
            csv += CsvRow(row);
        QFile file(Csv);
        if (file.open(QIODevice::WriteOnly))
            file.write(csv.data(), qint64(csv.size()));
        sheetfiles::WriteZip(Xlsx, XlsxWorkbook());
    }
};

const Files& SheetFiles()
{
    // A function-local static, built on first use and shared by every benchmark, so both files are
    // written once per process.
    static const Files files;
    return files;
}

SheetReadOptions LinkOptions(const QString& file, bool typed)
{
    SheetReadOptions options;
    options.FileName = file;
    options.Separator = QStringLiteral("\t");
    options.LineBreak = QStringLiteral("\\13\\");
    options.ExtraEscape = QStringLiteral("\"[]{}");
    options.TypedValues = typed;
    // CSV mode follows the file name, so the same options serve both files.
    options.CsvMode = file.endsWith(u".csv");
    options.CsvEncoding = 2;
    return options;
}

void ReadAll(benchmark::State& state, const QString& file, bool typed)
{
    const SheetReadOptions options = LinkOptions(file, typed);
    // One SheetLists is reused by every iteration and checked after each call.
    SheetLists lists;
    for (auto _ : state) {
        const QString error = TDMExcelOEX::ReadSheet(lists, options);
        if (!error.isEmpty() || lists.Values.size() != kRows)
            state.SkipWithError(("the sheet was not read whole: " + error.toStdString()).c_str());
        benchmark::DoNotOptimize(lists.Values.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadSheet_Csv10k(benchmark::State& state)
{
    ReadAll(state, SheetFiles().Csv, false);
}
BENCHMARK(BM_ReadSheet_Csv10k)->Unit(benchmark::kMillisecond);

void BM_ReadSheet_Xlsx10k(benchmark::State& state)
{
    ReadAll(state, SheetFiles().Xlsx, false);
}
BENCHMARK(BM_ReadSheet_Xlsx10k)->Unit(benchmark::kMillisecond);

// Typed values: every cell also goes through run marking and character references.
void BM_ReadSheet_Xlsx10kTyped(benchmark::State& state)
{
    ReadAll(state, SheetFiles().Xlsx, true);
}
BENCHMARK(BM_ReadSheet_Xlsx10kTyped)->Unit(benchmark::kMillisecond);

} // namespace
