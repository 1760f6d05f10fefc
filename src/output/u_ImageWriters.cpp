#include "u_ImageWriters.h"

#include "u_ImageWriters_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "deck/u_TDeck.h"

#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

using namespace imagefiles;

namespace {

constexpr int32_t MaxWriterThreads = 8;
// Pictures fetched ahead per worker: enough to keep workers busy, few enough to bound memory.
constexpr size_t QueuedPerThread = 2;

FileResult SaveEncoded(const QByteArray& bytes, const QString& error, const QString& fileName)
{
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
    return FileResult::Failure(FileError("Unknown image file type of", fileName));
}

FileResult SaveBmpFile(const QImage& image, const QString& fileName, double dpi)
{
    if (image.isNull())
        return NullImageFailure(fileName);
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

    // The next job; none once the queue is closed and empty, writing failed, or the worker is
    // asked to stop.
    std::optional<WriteJob> Pop(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, stop, [&] { return !m_jobs.empty() || m_closed || m_failed; });
        if (stop.stop_requested() || m_failed || m_jobs.empty())
            return std::nullopt;
        WriteJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_space.notify_one();
        return job;
    }

    void Fail(int32_t index, const FileResult& result)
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

    FileResult Result() const
    {
        std::lock_guard lock(m_mutex);
        return m_failed ? m_failure : FileResult::Success();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_ready;
    std::condition_variable m_space;
    std::deque<WriteJob> m_jobs;
    size_t m_capacity;
    bool m_closed = false;
    bool m_failed = false;
    int32_t m_failedIndex = 0;
    FileResult m_failure;
};

int32_t WriterThreadCount(int32_t requested, int32_t count)
{
    int32_t threads = requested > 0 ? requested : int32_t(std::thread::hardware_concurrency());
    return std::clamp(std::min(threads, count), 1, MaxWriterThreads);
}

using JobMaker = std::function<WriteJob(int32_t)>;
using JobWriter = std::function<FileResult(const WriteJob&)>;

// The writer's result; what it throws (memory, a library) becomes a failure naming the file.
FileResult WriteCaught(const JobWriter& write, const WriteJob& job)
{
    try {
        return write(job);
    } catch (const std::exception& error) {
        return FileResult::Failure(
            FileError("Failed to write", job.FileName) + u": " + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return FileResult::Failure(FileError("Failed to write", job.FileName));
    }
}

FileResult WriteJobsSerially(int32_t count, const JobMaker& jobAt, const JobWriter& write)
{
    for (int32_t i = 0; i < count; ++i) {
        const FileResult result = WriteCaught(write, jobAt(i));
        if (!result)
            return result;
    }
    return FileResult::Success();
}

FileResult WriteJobsInPool(int32_t count, const JobMaker& jobAt, const JobWriter& write, int32_t workers)
{
    WriteQueue queue(size_t(workers) * QueuedPerThread);
    const auto work = [&queue, &write](std::stop_token stop) {
        while (std::optional<WriteJob> job = queue.Pop(stop)) {
            const FileResult result = WriteCaught(write, *job);
            if (!result)
                queue.Fail(job->Index, result);
        }
    };
    // Whatever way this function is left, a thrown failure included, the workers are asked to
    // stop and joined before the queue goes.
    std::vector<std::jthread> pool;
    pool.reserve(size_t(workers));
    try {
        for (int32_t w = 0; w < workers; ++w)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // The system gave fewer threads than asked: those that started do the work.
        if (pool.empty())
            return WriteJobsSerially(count, jobAt, write);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!queue.Push(jobAt(i)))
            break;
    }
    queue.Close();
    for (std::jthread& worker : pool)
        worker.join();
    return queue.Result();
}

} // namespace

namespace imagefiles {

FileResult RunWriteJobs(int32_t count, const JobMaker& jobAt, const JobWriter& write, int32_t workers)
{
    try {
        return workers <= 1 ? WriteJobsSerially(count, jobAt, write)
                            : WriteJobsInPool(count, jobAt, write, workers);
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
    const auto jobAt = [&](int32_t i) { return WriteJob { i, pictureAt(i), fileAt(i) }; };
    const auto write
        = [&options](const WriteJob& job) { return SaveImageFile(job.Picture(), job.FileName, options); };
    return RunWriteJobs(count, jobAt, write, WriterThreadCount(threads, count));
}

FileResult SaveImageFiles(int32_t count, const std::function<QImage(int32_t)>& imageAt,
    const std::function<QString(int32_t)>& fileAt, const ImageWriteOptions& options, int32_t threads)
{
    const auto ready
        = [&imageAt](int32_t i) -> PictureMaker { return [image = imageAt(i)] { return image; }; };
    return SaveImageFiles(count, ready, fileAt, options, threads);
}
