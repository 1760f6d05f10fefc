#include "u_ImageWriters.h"

#include "u_ImageFiles_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "deck/u_TDeck.h"

#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace imagefiles;

namespace {

constexpr double PixelsPerMetrePerDpi = 39.370079;
constexpr int32_t MaxWriterThreads = 8;
// Pictures fetched ahead per worker: enough to keep workers busy, few enough to bound memory.
constexpr size_t QueuedPerThread = 2;

ImageFileResult SaveEncoded(const QByteArray& bytes, const QString& error, const QString& fileName)
{
    if (bytes.isEmpty()) {
        const QString reason = FileError("Failed to write", fileName);
        return ImageFileResult::Failure(error.isEmpty() ? reason : reason + u": " + error);
    }
    return WriteFileAtomically(fileName, bytes);
}

ImageFileResult NullImageFailure(const QString& fileName)
{
    return ImageFileResult::Failure(FileError("No image to write to", fileName));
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

int32_t DpiToPixelsPerMetre(double dpi)
{
    return RoundToInt32(dpi * PixelsPerMetrePerDpi);
}

int32_t PixelsPerMetreToDpi(double pixelsPerMetre)
{
    return RoundToInt32(pixelsPerMetre / PixelsPerMetrePerDpi);
}

ImageWriteOptions DeckImageWriteOptions(const TDeck& deck)
{
    ImageWriteOptions options;
    options.Dpi = deck.Dpi;
    options.Cmyk = deck.Cmyk;
    options.IccProfile = deck.CmykProfile;
    options.JpegColorSpace = deck.JpegColorSpace;
    options.JpegQuality = deck.JpegQuality;
    if (deck.PngCompressionSet) {
        options.PngCompression = deck.PngCompression;
        options.PngFilter = deck.PngFilter;
    }
    return options;
}

ImageFileResult SaveImageFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    const std::optional<ImageFormat> format = ImageFormatFromExt(fileName);
    if (!format)
        return ImageFileResult::Failure(FileError("Unknown image file type of", fileName));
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
        return SaveTiff(image, fileName, !options.Cmyk, options.Dpi);
    }
    return ImageFileResult::Failure(FileError("Unknown image file type of", fileName));
}

ImageFileResult SaveBmpFile(const QImage& image, const QString& fileName, double dpi)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    return SaveEncoded(EncodeBmp(image, dpi), {}, fileName);
}

ImageFileResult SavePngFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    QString error;
    const QByteArray bytes = EncodePng(image, options, error);
    return SaveEncoded(bytes, error, fileName);
}

ImageFileResult SaveJpegFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    QString error;
    const QByteArray bytes = EncodeJpeg(image, options, error);
    return SaveEncoded(bytes, error, fileName);
}

ImageFileResult SaveJpegAlt(const TDeck& deck, const QImage& image, const QString& fileName)
{
    ImageWriteOptions options;
    options.Dpi = deck.Dpi;
    options.JpegQuality = 75; // libjpeg's own default
    return SaveJpegFile(image, fileName, options);
}

ImageFileResult SaveGifFile(const QImage& image, const QString& fileName, const ImageWriteOptions& options)
{
    if (image.isNull())
        return NullImageFailure(fileName);
    QString error;
    const QByteArray bytes = EncodeGif(image, options, error);
    return SaveEncoded(bytes, error, fileName);
}

namespace {

struct WriteJob {
    int32_t Index = 0;
    PictureMaker Picture;
    QString FileName;
};

// The work shared between the fetching thread and the writers. The first failure by index wins
// so that the reported error does not depend on thread timing.
class WriteQueue {
public:
    explicit WriteQueue(size_t capacity)
        : m_capacity(capacity)
    {
    }

    // False when writing stopped, so the producer stops fetching.
    bool Push(WriteJob job)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [&] { return m_jobs.size() < m_capacity || m_failed; });
        if (m_failed)
            return false;
        m_jobs.push_back(std::move(job));
        m_ready.notify_one();
        return true;
    }

    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_ready.notify_all();
    }

    std::optional<WriteJob> Pop()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_jobs.empty() || m_closed || m_failed; });
        if (m_failed || m_jobs.empty())
            return std::nullopt;
        WriteJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_space.notify_one();
        return job;
    }

    void Fail(int32_t index, const ImageFileResult& result)
    {
        std::lock_guard lock(m_mutex);
        if (!m_failed || index < m_failedIndex) {
            m_failedIndex = index;
            m_failure = result;
        }
        m_failed = true;
        m_ready.notify_all();
        m_space.notify_all();
    }

    ImageFileResult Result() const
    {
        std::lock_guard lock(m_mutex);
        return m_failed ? m_failure : ImageFileResult::Success();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<WriteJob> m_jobs;
    size_t m_capacity;
    bool m_closed = false;
    bool m_failed = false;
    int32_t m_failedIndex = 0;
    ImageFileResult m_failure;
};

int32_t WriterThreadCount(int32_t requested, int32_t count)
{
    int32_t threads = requested > 0 ? requested : int32_t(std::thread::hardware_concurrency());
    return std::clamp(std::min(threads, count), 1, MaxWriterThreads);
}

ImageFileResult SaveImageFilesSerially(int32_t count, const std::function<PictureMaker(int32_t)>& pictureAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options)
{
    for (int32_t i = 0; i < count; ++i) {
        const ImageFileResult result = SaveImageFile(pictureAt(i)(), fileAt(i), options);
        if (!result)
            return result;
    }
    return ImageFileResult::Success();
}

} // namespace

ImageFileResult SaveImageFiles(int32_t count, const std::function<PictureMaker(int32_t)>& pictureAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads)
{
    const int32_t workers = WriterThreadCount(threads, count);
    if (workers <= 1)
        return SaveImageFilesSerially(count, pictureAt, fileAt, options);
    WriteQueue queue(size_t(workers) * QueuedPerThread);
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers));
    for (int32_t w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            while (std::optional<WriteJob> job = queue.Pop()) {
                const ImageFileResult result = SaveImageFile(job->Picture(), job->FileName, options);
                if (!result)
                    queue.Fail(job->Index, result);
            }
        });
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!queue.Push({ i, pictureAt(i), fileAt(i) }))
            break;
    }
    queue.Close();
    for (std::thread& worker : pool)
        worker.join();
    return queue.Result();
}

ImageFileResult SaveImageFiles(int32_t count, const std::function<QImage(int32_t)>& imageAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads)
{
    const auto ready
        = [&imageAt](int32_t i) -> PictureMaker { return [image = imageAt(i)] { return image; }; };
    return SaveImageFiles(count, ready, fileAt, options, threads);
}
