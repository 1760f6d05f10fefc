// A zipped deck unpacked into an empty folder: entries with "..", absolute names, links and
// declared sizes that lie must all be refused or bounded.
#include "FuzzSupport.h"

#include "core/u_DMBase.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetWorkFolder();
    const QString zip = WriteWorkFile(QStringLiteral("deck.zip"), QByteArrayView(data, qsizetype(size)));
    QString error;
    TDMBase::UnzipAll(zip, WorkFolder() + QStringLiteral("deck/inner"), error);
    return 0;
}
