// The game-icons font's preview page turned into index lines, and the same bytes read as an
// index file: every icon kept must be found again by its name, and the filter on its name must
// keep it.
#include "FuzzSupport.h"

#include "input/u_GameIconIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckLookups(const GameIconIndex& index)
{
    for (int32_t i = 0; i < index.Count(); ++i) {
        const QString& name = index.Names()[i];
        const int32_t first = index.IndexOfName(name);
        if (first < 0 || first > i || index.CodeForKey(QString(u'(' + name + u')')) != index.Codes()[first])
            std::abort();
        const std::vector<int32_t> kept = index.Filter(name);
        if (std::find(kept.begin(), kept.end(), i) == kept.end())
            std::abort();
        index.AutoCodeLine(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    GameIconIndex index;
    index.SetLines(GameIconIndex::BuildLines(QString::fromUtf8(bytes)));
    CheckLookups(index);
    index.Load(WriteWorkFile(QStringLiteral("gameicons.txt"), bytes));
    CheckLookups(index);
    return 0;
}
