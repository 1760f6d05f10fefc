// The RTF reader on one text, the document laid out afterwards as the rich-text engine would.
#include "FuzzSupport.h"

#include "cardbuild/u_RtfReader.h"

#include <QByteArray>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEnvironment();
    QTextDocument document;
    ReadRtfDocument(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), document);
    document.setTextWidth(300);
    document.size();
    return 0;
}
