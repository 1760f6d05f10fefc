/*
 * Sets up, once per process, a Qt GUI application with a temporary settings folder and a temporary
 * work folder. It also gives helpers that write fuzz inputs into the work folder as plain files or
 * stored zip archives, and that split one input at NUL bytes. The environment is a function-local
 * static, so the first helper call that reaches it builds it, and it lasts until exit.
 */
#include "FuzzSupport.h"

#include "core/u_Function_Settings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>

namespace {

struct Environment {
    Environment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        // Qt's own readers get the engine's fuzzing limit on pictures: 16 million 32-bit pixels.
        QImageReader::setAllocationLimit(64);
#endif
        SetSettingsFolder(settings.path());
        IniWriteString(QStringLiteral("main"), QStringLiteral("sheet_export_host"), QStringLiteral("http://127.0.0.1:9"));
    }

    // argc and argv are declared before app, so they exist when it is constructed and outlive it,
    // as QGuiApplication requires.
    int argc = 1;
    char arg0[5] = "fuzz";
    char* argv[2] = { arg0, nullptr };
    std::unique_ptr<QGuiApplication> app;
    QTemporaryDir settings;
    QTemporaryDir work;
};

Environment& TheEnvironment()
{
    static Environment environment;
    return environment;
}

} // namespace

void StartFuzzEnvironment()
{
    TheEnvironment();
}

QString WorkFolder()
{
    return TheEnvironment().work.path() + u'/';
}

void ResetWorkFolder()
{
    QDir folder(WorkFolder());
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
}

QString WriteWorkFile(const QString& name, QByteArrayView bytes)
{
    const QString fileName = WorkFolder() + name;
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), bytes.size());
    return fileName;
}

QString WriteWorkZip(const QString& name, const std::vector<std::pair<const char*, QByteArrayView>>& members)
{
    const QString fileName = WorkFolder() + name;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return fileName;
    for (const auto& [member, bytes] : members) {
        // With freep 0, libzip neither copies nor frees the bytes and reads them at zip_close, so
        // every member's buffer must stay valid until then. A failed add leaves the source for
        // this code to free.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, member, source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0)
            zip_source_free(source);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    return fileName;
}

// Returns at most maxParts parts and always at least one, and the last part keeps any later NULs.
// For example, "a\0b\0c" with maxParts 2 gives "a" and "b\0c".
std::vector<QByteArrayView> SplitAtNul(const uint8_t* data, size_t size, size_t maxParts)
{
    std::vector<QByteArrayView> parts;
    QByteArrayView rest(data, qsizetype(size));
    while (parts.size() + 1 < maxParts) {
        const qsizetype at = rest.indexOf('\0');
        if (at < 0)
            break;
        parts.push_back(rest.first(at));
        rest = rest.sliced(at + 1);
    }
    parts.push_back(rest);
    return parts;
}
