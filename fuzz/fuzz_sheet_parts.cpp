// A spreadsheet (its kind is the build's QUARVEX_FUZZ_SHEET_EXT) whose XML parts come from the
// input, split at NUL bytes in the order of the part list; the target zips them itself, so every
// input reaches the XML readers. Parts the input does not give are left out of the archive.
#include "FuzzSupport.h"

#include "FuzzSheet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr bool kXlsx = std::string_view(QUARVEX_FUZZ_SHEET_EXT) == "xlsx";

// The order the seed files use (fuzz/make_part_seeds.py writes them).
constexpr std::array kXlsxParts { "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                  "xl/sharedStrings.xml", "xl/styles.xml", "xl/worksheets/sheet1.xml",
                                  "xl/worksheets/sheet2.xml", "xl/theme/theme1.xml" };
constexpr std::array kOdsParts { "mimetype", "content.xml", "styles.xml" };

template <size_t N>
std::vector<std::pair<const char*, QByteArrayView>> Members(const std::array<const char*, N>& names,
                                                             const uint8_t* data, size_t size)
{
    const std::vector<QByteArrayView> parts = SplitAtNul(data, size, N);
    std::vector<std::pair<const char*, QByteArrayView>> members;
    for (size_t i = 0; i < parts.size(); ++i)
        members.emplace_back(names[i], parts[i]);
    return members;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QStringLiteral("sheet." QUARVEX_FUZZ_SHEET_EXT);
    ReadSheetEveryWay(kXlsx ? WriteWorkZip(name, Members(kXlsxParts, data, size))
                            : WriteWorkZip(name, Members(kOdsParts, data, size)));
    return 0;
}
