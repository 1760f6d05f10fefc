// Private helpers of the image file writers: writing a file under a temporary name in its folder
// and renaming it into place, the pool that writes a run of files, the encoders, and the cards of
// the build range.
#pragma once

#include "u_ImageWriters.h"

#include "core/u_RunInterruption.h"
#include "input/u_ImageFiles_p.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace imagefiles {

// A file created beside the target under a fresh name; Commit renames it onto the target,
// anything else removes it. The name is drawn from the system's generator, never from the
// script's shared one, so writing files does not change a deck's random draws.
class TempTarget {
public:
    explicit TempTarget(const QString& fileName);
    ~TempTarget();
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    // Whether the temporary file was created; else Error() says why.
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    const QString& TempName() const { return m_tempName; }
    const QString& Error() const { return m_error; }

    // All of the bytes at the current position; false (with Error) on a short or failed write.
    bool Write(const char* data, int64_t size);
    // Closes and renames onto the target; false (with Error) when either fails.
    bool Commit();

private:
    void Discard();

    QString m_fileName;
    QString m_tempName;
    std::optional<UnfinishedFile> m_unfinished;
    QString m_error;
    int m_fd = -1;
};

// One picture of a run of files: its position in the run, what makes the picture, and its file.
struct WriteJob {
    int32_t Index = 0;
    PictureMaker Picture;
    QString FileName;
};
// The pool under SaveImageFiles (RunInOrder): jobAt(0 .. count - 1) made in order on the
// calling thread and handed to write, on that thread when workers is 1 or less, else on up to
// workers joining threads (those the system gives; the calling thread when it gives none), a few
// ahead of the oldest unfinished one. Stops at the first failure and returns the failure of the
// lowest index. Nothing is thrown: what jobAt or write
// throws comes back as a failure with its reason, a writer's naming the file.
FileResult RunWriteJobs(int32_t count, const std::function<WriteJob(int32_t)>& jobAt,
    const std::function<FileResult(const WriteJob&)>& write, int32_t workers);

// The bytes as the whole file, written under a temporary name and renamed into place.
FileResult WriteFileAtomically(const QString& fileName, const QByteArray& bytes);

// The encoded file of a picture in one format, or an empty array with error set.
QByteArray EncodeBmp(const QImage& image, double dpi);
QByteArray EncodePng(const QImage& image, const ImageWriteOptions& options, QString& error);
QByteArray EncodeJpeg(const QImage& image, const ImageWriteOptions& options, QString& error);
QByteArray EncodeGif(const QImage& image, const ImageWriteOptions& options, QString& error);
// TIFF pages go straight to the open temporary file: a multipage file may be far larger than memory.
FileResult WriteTiffTo(TempTarget& target, int32_t pageCount, const std::function<QImage(int32_t)>& pageAt,
    const QString& fileName, bool rgb, double dpi, bool pages);

// Card numbers of the store's records between the deck's RangeStart and RangeEnd, in store order.
std::vector<int32_t> CardsInBuildRange(TDeck& deck);
// The stored image of cards[i]; a null picture when the store no longer holds that card.
std::function<QImage(int32_t)> BuildRangeCardAt(TDeck& deck, const std::vector<int32_t>& cards);

} // namespace imagefiles
