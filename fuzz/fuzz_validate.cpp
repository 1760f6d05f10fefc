// The whole validation of a script, as the batch run starts it. The input is split at NUL
// bytes into the script and up to two files beside it, "a.txt" and "b.csv", which INCLUDE and
// LINK lines of the script can name; everything lives in the private work folder.
#include "FuzzSupport.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArrayView> parts = SplitAtNul(data, size, 3);
    ResetWorkFolder();
    const QString names[] = { QStringLiteral("deck.txt"), QStringLiteral("a.txt"), QStringLiteral("b.csv") };
    for (size_t i = 0; i < parts.size(); ++i)
        WriteWorkFile(names[i], parts[i]);
    TLog log;
    TEngine engine(log);
    TDeck deck;
    deck.FileName = WorkFolder() + names[0];
    // Validation moves into the deck's folder; the fuzzer's relative paths need the old one.
    static const QString startFolder = QDir::currentPath();
    engine.Validate(deck, QString::fromUtf8(parts[0].data(), parts[0].size()));
    QDir::setCurrent(startFolder);
    return 0;
}
