// deck_png_baseline FOLDER: the PNG files of FOLDER (a deck's card images) decoded, then each
// written again through plain libpng at its default settings, one after another on one thread.
// The writing is timed on its own: encoding plus the file write, decoding and the conversion to
// RGBA excluded; those are timed apart. Prints "files N", "bytes N" (of the files it wrote),
// "encode_seconds S" and "decode_seconds S".
#include "BenchPlainPng.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

int Fail(const char* text)
{
    std::fprintf(stderr, "deck_png_baseline: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: deck_png_baseline FOLDER");
    const QFileInfoList files = QDir(QString::fromLocal8Bit(argv[1])).entryInfoList({"*.png"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return Fail("the folder holds no PNG file");
    QTemporaryDir out;
    if (!out.isValid())
        return Fail("no temporary folder");
    using Clock = std::chrono::steady_clock;
    Clock::duration reading {};
    Clock::duration writing {};
    qint64 bytes = 0;
    for (const QFileInfo& file : files) {
        const Clock::time_point readStart = Clock::now();
        const QImage picture = QImage(file.filePath()).convertToFormat(QImage::Format_RGBA8888);
        reading += Clock::now() - readStart;
        if (picture.isNull())
            return Fail(("cannot read " + file.filePath()).toLocal8Bit().constData());
        const QString target = out.filePath(file.fileName());
        const Clock::time_point writeStart = Clock::now();
        if (!WritePlainLibpng(picture, target))
            return Fail(("cannot write " + target).toLocal8Bit().constData());
        writing += Clock::now() - writeStart;
        bytes += QFileInfo(target).size();
        QFile::remove(target);
    }
    using Seconds = std::chrono::duration<double>;
    std::printf("files %lld\nbytes %lld\nencode_seconds %.3f\ndecode_seconds %.3f\n",
        static_cast<long long>(files.size()), static_cast<long long>(bytes), Seconds(writing).count(),
        Seconds(reading).count());
    return 0;
}
