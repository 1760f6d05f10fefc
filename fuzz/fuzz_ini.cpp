// A settings file read with Windows ini semantics: values of several kinds looked up, one
// written, the file saved and read back, where the written value must survive.
#include "FuzzSupport.h"

#include "core/u_Function_Settings.h"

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
    const QString fileName = WriteWorkFile(QStringLiteral("settings.ini"), QByteArrayView(data, qsizetype(size)));
    IniFile ini(fileName);
    const QString main = QStringLiteral("main");
    ini.ReadString(main, QStringLiteral("a"), QString());
    ini.ReadInteger(main, QStringLiteral("b"), 0);
    ini.ReadBool(QStringLiteral("x"), QStringLiteral("c"), false);
    ini.ReadFloat(QStringLiteral("x"), QStringLiteral("d"), 0);
    const QString value = QStringLiteral(" \"kept\" ; value ");
    ini.WriteString(main, QStringLiteral("a"), value);
    ini.EraseSection(QStringLiteral("x"));
    if (ini.Save() && IniFile(fileName).ReadString(main, QStringLiteral("a"), QString()) != value)
        std::abort();
    return 0;
}
