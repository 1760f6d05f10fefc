/*
 * Picks an image encoder by file extension and writes the encoded bytes atomically, and writes
 * many images across worker threads. Each Save*File rejects a null picture and asks an imagefiles
 * encoder for the bytes. An empty result, optionally with a reason, means failure; SaveEncoded
 * otherwise hands the bytes to WriteFileAtomically. SaveImageFiles turns each index into a job
 * holding a picture maker and a file name. RunWriteJobs spreads those jobs over threads while
 * taking the results in index order, so the failure returned is the one with the lowest index.
 */
#include "u_ImageWriters.h"

#include "u_ImageWriters_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_WorkerThreads.h"
#include "deck/u_TDeck.h"

#include <QFileInfo>

#include <exception>
#include <utility>

using namespace imagefiles;

namespace {

FileResult SaveEncoded(const QByteArray& bytes, const QString& error, const QString& fileName)
{
    // Empty bytes are how an encoder signals failure. Its reason, when given, follows ": " after
    // the file message.
    if (bytes.isEmpty()) {
        const QString reason = FileError("Failed to write", fileName);
        return FileResult::Failure(error.isEmpty() ? reason : reason + u": " + error);
    }
    return WriteFileAtomically(fileName, bytes);
}

FileResult NullImageFailure(const QString& fileName)
{
    return FileResult::Failure(FileError("No image to write to", fileName));
}

} // namespace

std::optional<ImageFormat> ImageFormatFromExt(QStringView fileName)
{
    const QString ext = LowerFileExt(fileName);
    if (ext == u".bmp")
        return ImageFormat::Bmp;
    if (ext == u".jpg" || ext == u".jpeg")
        return ImageFormat::Jpeg;
    if (ext == u".png")
        return ImageFormat::Png;
    if (ext == u".gif")
        return ImageFormat::Gif;
    if (ext == u".tif" || ext == u".tiff")
        return ImageFormat::Tiff;
    return std::nullopt;
}

ImageWriteOptions DeckImageWriteOptions(const TDeck& deck)
{
    ImageWriteOptions options;
    options.Dpi = deck.Dpi;
    options.Cmyk = deck.Cmyk;
    options.IccProfile = deck.CmykProfile;
    options.JpegColorSpace = deck.JpegColorSpace;
    options.JpegQuality = deck.JpegQuality;
    // Without PNGCOMP the PNG fields keep their defaults: level 7, with each row choosing its own
    // filter. The GIF transparency fields are never taken from the deck.
    if (deck.PngCompressionSet) {
        options.PngCompression = deck.PngCompression;
        options.PngFilter = deck.PngFilter;
    }
    return options;
}

FileResult SaveImageFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    const std::optional<ImageFormat> format = ImageFormatFromExt(fileName);
    if (!format)
        return FileResult::Failure(FileError("Unknown image file type of", fileName));
    // The switch covers every enumerator. The final return is reached only for a value outside the
    // enum.
    switch (*format) {
    case ImageFormat::Bmp:
        return SaveBmpFile(image, fileName, options.Dpi);
    case ImageFormat::Jpeg:
        return SaveJpegFile(image, fileName, options);
    case ImageFormat::Png:
        return SavePngFile(image, fileName, options);
    case ImageFormat::Gif:
        return SaveGifFile(image, fileName, options);
    case ImageFormat::Tiff:
        // SaveTiff takes an rgb flag, so the CMYK switch is passed inverted.
        return SaveTiff(image, fileName, !options.Cmyk, options.Dpi);
    }
    return FileResult::Failure(FileError("Unknown image file type of", fileName));
}

FileResult SaveBmpFile(const QImage& image, const QString& fileName, double dpi)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    // The BMP encoder gives no reason text, so an empty one is passed on.
    return SaveEncoded(EncodeBmp(image, dpi), {}, fileName);
}

FileResult SavePngFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    QString error;
    const QByteArray bytes = EncodePng(image, options, error);
    return SaveEncoded(bytes, error, fileName);
}

FileResult SaveJpegFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    QString error;
    const QByteArray bytes = EncodeJpeg(image, options, error);
    return SaveEncoded(bytes, error, fileName);
}

FileResult SaveJpegAlt(const TDeck& deck, const QImage& image, const QString& fileName)
{
    // Only the resolution and quality are set. Cmyk stays false, the colour space stays 0 and
    // there is no profile, so the file is RGB whatever the deck's CMYK settings are.
    ImageWriteOptions options;
    options.Dpi = deck.Dpi;
    options.JpegQuality = 75; // libjpeg's own default
    return SaveJpegFile(image, fileName, options);
}

FileResult SaveGifFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    QString error;
    const QByteArray bytes = EncodeGif(image, options, error);
    return SaveEncoded(bytes, error, fileName);
}

namespace {

using JobMaker = std::function<WriteJob(int32_t)>;
using JobWriter = std::function<FileResult(const WriteJob&)>;

// The writer's result; what it throws (memory, a library) becomes a failure naming the file.
FileResult WriteCaught(const JobWriter& write, const WriteJob& job)
{
    // A std::exception, such as an allocation failure, keeps its what() text as the reason.
    // Anything else gives only the file message.
    try {
        return write(job);
    } catch (const std::exception& error) {
        return FileResult::Failure(
            FileError("Failed to write", job.FileName) + u": " + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return FileResult::Failure(FileError("Failed to write", job.FileName));
    }
}

} // namespace

namespace imagefiles {

FileResult RunWriteJobs(int32_t count, const JobMaker& jobAt, const JobWriter& write, int32_t workers)
{
    try {
        // The result starts as success, so a count of 0 returns success.
        FileResult result = FileResult::Success();
        // Taken in order, the first failure met is the one of the lowest index.
        RunInOrder<FileResult>(
            count, workers,
            [&](int32_t i) -> std::function<FileResult()> {
                // jobAt(i) is called while the task is made on the calling thread. The job is
                // captured by value, so each task carries its own maker and file name.
                return [job = jobAt(i), &write] { return WriteCaught(write, job); };
            },
            [&result](int32_t, FileResult written) {
                // Each result replaces the previous one. Returning false on a failure ends the run
                // with that failure left in result.
                result = std::move(written);
                return bool(result);
            });
        return result;
    } catch (const std::exception& error) {
        return FileResult::Failure(
            QStringLiteral("Writing the images stopped: ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return FileResult::Failure(QStringLiteral("Writing the images stopped"));
    }
}

} // namespace imagefiles

FileResult SaveImageFiles(int32_t count, const std::function<PictureMaker(int32_t)>& pictureAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads)
{
    // Both lambdas capture by reference; the captured objects outlive the call because
    // RunWriteJobs returns before this function does.
    const auto jobAt = [&](int32_t i) { return WriteJob { i, pictureAt(i), fileAt(i) }; };
    const auto write
        = [&options](const WriteJob& job) { return SaveImageFile(job.Picture(), job.FileName, options); };
    return RunWriteJobs(count, jobAt, write, WorkerThreadCount(threads, count));
}

FileResult SaveImageFiles(int32_t count, const std::function<QImage(int32_t)>& imageAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads)
{
    // imageAt is called at fetch time, on the calling thread. The maker then only returns the
    // image it captured.
    const auto ready
        = [&imageAt](int32_t i) -> PictureMaker { return [image = imageAt(i)] { return image; }; };
    return SaveImageFiles(count, ready, fileAt, options, threads);
}
