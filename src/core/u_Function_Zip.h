// Writing zip archives: files added to a new or existing archive in one rewrite; the progress
// reports of the zip helpers; the texts of libzip's error codes.
#pragma once

#include "u_DMBase.h" // TDMBase::ZipProgressFn

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// A file on disk and the name it takes inside an archive.
struct ZipFileEntry {
    QString File;
    QString EntryName;
};

// Adds the files to the archive, creating it when missing; an entry of the same name is
// replaced (a later file of the list wins over an earlier one). The archive is written to a
// temporary file beside it and renamed into place, so a failure leaves the old archive whole.
// A file that cannot be added (missing, or an entry name that is not IsSafeZipEntryName) is
// left out and the others are written; a fault while writing leaves the old archive as it was.
// Empty on success, else one message per fault, each naming the file or the archive. Progress
// goes to observer as TDMBase::SetZipProgress describes it.
QStringList AddFilesToZip(const QString& archive, const std::vector<ZipFileEntry>& files,
    const TDMBase::ZipProgressFn& observer = {});

// One zip operation's reports to an observer, nothing at all when it is empty: both percentages
// clamped to 0..100, the archive's kept from going back, a pair passed on only when it changed.
class ZipProgress {
public:
    explicit ZipProgress(TDMBase::ZipProgressFn observer)
        : m_observer(std::move(observer))
    {
    }
    // done of total for each meter; a total of 0 or less counts as done.
    void Report(int64_t archiveDone, int64_t archiveTotal, int64_t itemDone, int64_t itemTotal)
    {
        if (m_observer)
            Pass(Percent(archiveDone, archiveTotal), Percent(itemDone, itemTotal));
    }
    // Reports while zip_close writes archive: libzip's fraction of the whole, and of the entry
    // being written (libzip gives each entry an equal share). This object must outlive the close.
    void WatchClose(struct zip* archive);
    void Finish() { Report(1, 1, 1, 1); }

private:
    static int32_t Percent(int64_t done, int64_t total);
    static void Written(struct zip* archive, double fraction, void* self);
    void Pass(int32_t archive, int32_t item);

    TDMBase::ZipProgressFn m_observer;
    int32_t m_archive = -1;
    int32_t m_item = -1;
    int64_t m_entries = 0;
};

// libzip's text for one of its error codes (ZIP_ER_...), as zip_open reports them.
QString ZipErrorText(int code);
