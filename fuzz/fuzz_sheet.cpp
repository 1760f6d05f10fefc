// A spreadsheet file (its kind is the build's QUARVEX_FUZZ_SHEET_EXT) read as a LINK reads it.
#include "FuzzSupport.h"

#include "FuzzSheet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadSheetEveryWay(WriteWorkFile(QStringLiteral("sheet." QUARVEX_FUZZ_SHEET_EXT), QByteArrayView(data, qsizetype(size))));
    return 0;
}
