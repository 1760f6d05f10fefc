/*
 * Adds files to a zip archive through libzip and reports progress on the way. AddFilesToZip opens
 * or creates the archive and passes each entry to AddEntry, which checks the entry name and the
 * file and then queues the file under its entry name; nothing is written until zip_close, which
 * WatchClose hooks for progress. ZipProgress turns counts into percentages, drops repeated pairs
 * and keeps the archive meter from falling. Faults are gathered as texts, and the final 100%
 * report is sent only when there are none.
 */
#include "u_Function_Zip.h"

#include "u_Function_Files.h" // IsSafeZipEntryName

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cmath>

namespace {

// The archive's last error.
QString ArchiveErrorText(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// One file added (or put over the entry of its name); empty on success.
QString AddEntry(zip_t* archive, const QString& archiveName, const ZipFileEntry& entry)
{
    if (!IsSafeZipEntryName(entry.EntryName))
        return QStringLiteral("Unsafe zip entry name <") + entry.EntryName + QStringLiteral("> for <")
            + entry.File + u'>';
    // libzip reads the file only when the archive is written, where one missing file would
    // fail them all: it is tested now.
    if (!QFileInfo(entry.File).isFile() || !QFileInfo(entry.File).isReadable())
        return QStringLiteral("Unable to read <") + entry.File + u'>';
    const QByteArray path = QFile::encodeName(entry.File);
    // Offset 0 and length -1 take the whole file, read from disk only when the archive is closed.
    zip_source_t* source = zip_source_file(archive, path.constData(), 0, -1);
    if (!source)
        return QStringLiteral("Unable to read <") + entry.File + QStringLiteral(">: ")
            + ArchiveErrorText(archive);
    const QByteArray name = entry.EntryName.toUtf8();
    if (zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // zip_file_add takes the source only on success, so on failure it is still ours to free.
        zip_source_free(source);
        return QStringLiteral("Unable to add <") + entry.File + QStringLiteral("> to zip archive <")
            + archiveName + QStringLiteral(">: ") + ArchiveErrorText(archive);
    }
    return QString();
}

} // namespace

QString ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

int32_t ZipProgress::Percent(int64_t done, int64_t total)
{
    // Example: Percent(3, 8) is 300 / 8 = 37, rounded down; done beyond total is clamped to 100.
    if (total <= 0)
        return 100;
    return int32_t(std::clamp<int64_t>(done * 100 / total, 0, 100));
}

void ZipProgress::Pass(int32_t archive, int32_t item)
{
    // Only the archive meter is held back; the item meter may fall, as it does at each new entry.
    // Example: at (40, 90), a report of (35, 0) passes on (40, 0).
    archive = std::max(archive, m_archive);
    if (archive == m_archive && item == m_item)
        return;
    m_archive = archive;
    m_item = item;
    m_observer(archive, item);
}

void ZipProgress::WatchClose(zip_t* archive)
{
    if (!m_observer)
        return;
    // A failed count (-1) or an empty archive counts as one entry, so Written still has a share to
    // divide.
    m_entries = std::max<int64_t>(zip_get_num_entries(archive, 0), 1);
    // libzip calls back only inside zip_close, at most about once per percent.
    zip_register_progress_callback_with_state(archive, 0.01, &ZipProgress::Written, nullptr, this);
}

void ZipProgress::Written(zip_t*, double fraction, void* self)
{
    auto* progress = static_cast<ZipProgress*>(self);
    constexpr int64_t Scale = 10000;
    // Example: 4 entries and fraction 0.625 give 2.5 entries, so 62% of the archive and 50% of the
    // current entry.
    const double entries = std::clamp(fraction, 0.0, 1.0) * double(progress->m_entries);
    // At exactly 1.0, floor would leave 0, so the last entry is set to full instead.
    const double inEntry = fraction >= 1.0 ? 1.0 : entries - std::floor(entries);
    // The scale of 10000 keeps hundredths of a percent until Percent rounds down.
    progress->Report(std::llround(fraction * Scale), Scale, std::llround(inEntry * Scale), Scale);
}

QStringList AddFilesToZip(
    const QString& archive, const std::vector<ZipFileEntry>& files, const TDMBase::ZipProgressFn& observer)
{
    // The object lives until the return, past zip_close, as the callback registered by WatchClose
    // requires.
    ZipProgress progress(observer);
    int code = 0;
    const QByteArray path = QFile::encodeName(archive);
    zip_t* zip = zip_open(path.constData(), ZIP_CREATE, &code);
    if (!zip)
        return { QStringLiteral("Unable to open zip archive <") + archive + QStringLiteral(">: ")
            + ZipErrorText(code) };
    QStringList faults;
    for (const ZipFileEntry& entry : files) {
        // The archive meter stays at 0 while adding, since adding only queues; the item meter goes
        // from 0 to 100 per file.
        progress.Report(0, 1, 0, 1);
        if (const QString fault = AddEntry(zip, archive, entry); !fault.isEmpty())
            faults.append(fault);
        progress.Report(0, 1, 1, 1);
    }
    progress.WatchClose(zip);
    // libzip writes the whole archive to a temporary file and renames it over the old one.
    if (zip_close(zip) < 0) {
        faults.append(QStringLiteral("Unable to write zip archive <") + archive + QStringLiteral(">: ")
            + ArchiveErrorText(zip));
        // A failed zip_close leaves the handle open; its error text is read first, and zip_discard
        // then frees it without writing.
        zip_discard(zip);
    }
    // Any fault, even a single skipped file in an archive that was written, withholds the final
    // report.
    if (faults.isEmpty())
        progress.Finish();
    return faults;
}
