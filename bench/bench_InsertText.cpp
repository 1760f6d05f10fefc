// The insert menu's largest texts: "Image as encoding" of a 20 MB picture file (read, Base64 in
// lines of 100 characters, joined into the IMAGEENC block) and the folder label of a folder of
// 10,000 files (listed, sorted, joined into one label definition).
#include "core/u_Function_Files.h"
#include "core/u_ScriptInsertText.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr qsizetype kImageBytes = 20 * 1024 * 1024;
constexpr int kFolderFiles = 10000;

void BM_ImageAsEncoding(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.png"));
    {
        // Bytes that do not repeat in short runs, as a compressed picture's do not.
        QByteArray bytes(kImageBytes, Qt::Uninitialized);
        uint32_t seed = 12345;
        for (char& byte : bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = char(seed >> 24);
        }
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != kImageBytes)
            state.SkipWithError("the picture file could not be written");
    }
    for (auto _ : state) {
        const QString text = ImageEncodingText(QStringLiteral("big.png"), FileToBase64Lines(name));
        benchmark::DoNotOptimize(text.size());
        if (text.size() < kImageBytes * 4 / 3)
            state.SkipWithError("the encoding is shorter than the file's Base64");
    }
}
BENCHMARK(BM_ImageAsEncoding)->Unit(benchmark::kMillisecond);

void BM_FolderLabel(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int i = 0; i < kFolderFiles; ++i) {
        QFile file(
            dir.filePath(QStringLiteral("card%1.png").arg((i * 7919) % kFolderFiles, 5, 10, QChar(u'0'))));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("a file of the folder could not be made");
    }
    for (auto _ : state) {
        const QString text = FolderLabelOfFolder(dir.path());
        benchmark::DoNotOptimize(text.size());
        if (text.count(u'|') != kFolderFiles - 1)
            state.SkipWithError("the label does not list every file");
    }
}
BENCHMARK(BM_FolderLabel)->Unit(benchmark::kMillisecond);

} // namespace
