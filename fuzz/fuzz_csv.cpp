// A CSV file read into the line lists. The first byte picks the encoding (its value modulo 5)
// and the separator (",", ";", tab or "|" by its value divided by 5); the rest is the file.
#include "FuzzSupport.h"

#include "input/u_DMExcelOEX.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::array<int32_t, 4> Separators { ',', ';', '\t', '|' };
    SheetReadOptions options;
    options.FileName = WriteWorkFile(QStringLiteral("data.csv"), QByteArrayView(data + 1, qsizetype(size - 1)));
    options.CsvMode = true;
    options.CsvEncoding = data[0] % 5;
    options.CsvSeparator = Separators[(data[0] / 5) % Separators.size()];
    options.Separator = QStringLiteral("\t");
    options.LineBreak = QStringLiteral("\\13\\");
    options.ExtraEscape = QStringLiteral("|");
    SheetLists lists;
    TDMExcelOEX::ReadSheet(lists, options);
    return 0;
}
