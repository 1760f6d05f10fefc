// The script library file lib.txt: split into named scripts, every listed name leading back to
// a script with lines of its own.
#include "FuzzSupport.h"

#include "input/u_ScriptLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    ScriptLibrary library;
    if (!ReadScriptLibrary(WriteWorkFile(QStringLiteral("lib.txt"), bytes), library))
        std::abort();
    if (size_t(library.SortedNames().size()) != library.Entries().size())
        std::abort();
    for (const LibraryEntry& entry : library.Entries())
        if (entry.Count < 1 || entry.Name.isEmpty())
            std::abort();
    for (const QString& name : library.SortedNames())
        if (library.LinesOf(name).isEmpty())
            std::abort();
    return 0;
}
