// Replays saved inputs through a fuzz target's entry without libFuzzer: each argument is a
// file or a folder whose files are fed one by one in name order. A folder that does not exist
// holds no inputs. A fault shows as a crash of this program, naming the input it was fed last.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool Replay(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "input %s\n", qPrintable(fileName));
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo argument(QString::fromLocal8Bit(argv[i]));
        QStringList files;
        if (argument.isDir()) {
            for (const QFileInfo& entry : QDir(argument.filePath()).entryInfoList(QDir::Files, QDir::Name))
                files.append(entry.filePath());
        } else if (argument.exists()) {
            files.append(argument.filePath());
        }
        for (const QString& file : files) {
            ok = Replay(file) && ok;
            ++replayed;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", replayed);
    return ok ? 0 : 1;
}
