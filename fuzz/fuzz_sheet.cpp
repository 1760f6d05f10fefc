// A spreadsheet file (its kind is the build's QUARVEX_FUZZ_SHEET_EXT) read into the line lists
// with typed values and font tags, as a LINK with every option reads it.
#include "FuzzSupport.h"

#include "input/u_DMExcelOEX.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SheetReadOptions options;
    options.FileName = WriteWorkFile(QStringLiteral("sheet." QUARVEX_FUZZ_SHEET_EXT), QByteArrayView(data, qsizetype(size)));
    options.Separator = QStringLiteral("\t");
    options.LineBreak = QStringLiteral("\\13\\");
    options.TypedValues = true;
    options.FontTags = true;
    SheetLists lists;
    TDMExcelOEX::ReadSheet(lists, options);
    options.SheetName = QStringLiteral("Tokens");
    TDMExcelOEX::ReadSheet(lists, options);
    return 0;
}
