// Zipped decks: unpacking a deck's zip into its folder and packing the files a deck uses.
#include "u_DMBase.h"

#include "u_Function_Zip.h" // AddFilesToZip, ZipErrorText, ZipProgress

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

TDMBase::ZipProgressFn& ZipObserver()
{
    // A function-local static, so every zip call and SetZipProgress share one observer, which is
    // empty until one is set.
    static TDMBase::ZipProgressFn observer;
    return observer;
}

struct ZipCloser {
    // zip_discard closes without writing anything. That is right for read-only archives and for a
    // write that must be abandoned.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// An entry that would land outside the folder it is unpacked into.
bool EscapesFolder(const QString& name)
{
    // A leading "/" or "\" would make the entry absolute.
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    // Any name whose second character is ":" is treated as a drive path, e.g. "C:x".
    if (name.size() >= 2 && name.at(1) == u':')
        return true;
    // Backslashes count as separators. "a\..\b" splits into a, .., b and is refused.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    return parts.contains(QStringLiteral(".."));
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // If the attributes cannot be read, the entry is not treated as a link.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Zips made on Unix keep the file mode in the upper 16 bits of the external attributes.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

struct ZipEntry {
    zip_uint64_t Index = 0;
    QString Name; // "/" separated, relative
    bool Folder = false;
    int64_t Size = 0; // as declared, at most one byte over TDMBase::MaxZipBytes
};

// Unpacking's progress: each entry counts as its size plus one, so that folders and empty files
// move the archive meter too.
class UnpackProgress {
public:
    explicit UnpackProgress(int64_t total)
        : m_progress(ZipObserver())
        , m_total(total)
    {
    }
    void Entry(const ZipEntry& entry, int64_t written)
    {
        // A read past the declared size is clamped, so the item meter never passes 100.
        const int64_t inEntry = std::min(written, entry.Size);
        m_progress.Report(m_done + inEntry, m_total, inEntry, entry.Size);
    }
    void EntryDone(const ZipEntry& entry)
    {
        // Each entry weighs its size plus one. With a folder (0) and a 99-byte file the total is
        // 101: after the folder, done is 1, and halfway through the file the report is 51 of 101.
        m_done += entry.Size + 1;
        Entry(entry, entry.Size);
    }
    void Finish() { m_progress.Finish(); }

private:
    ZipProgress m_progress;
    int64_t m_done = 0;
    int64_t m_total;
};

// The entries to unpack, or empty with error set when the zip must be refused as a whole.
std::vector<ZipEntry> CheckedEntries(zip_t* archive, QString& error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The whole zip is refused before any entry is inspected.
    if (count > TDMBase::MaxZipEntries) {
        error = QStringLiteral("too many entries <%1>, at most %2").arg(count).arg(TDMBase::MaxZipEntries);
        return {};
    }
    std::vector<ZipEntry> entries;
    int64_t bytes = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            error = QStringLiteral("damaged entry <%1>").arg(i);
            return {};
        }
        const QString name = QString::fromUtf8(stat.name);
        // An empty name is refused along with unsafe ones, and the first offending entry ends the
        // check.
        if (name.isEmpty() || EscapesFolder(name) || IsSymbolicLink(archive, index)) {
            error = QStringLiteral("unsafe entry <%1>").arg(name);
            return {};
        }
        // A missing size counts as 0. Clamping to one byte over the limit keeps the sum small: a
        // single declared 2^30+1 pushes bytes over MaxZipBytes, and the zip is refused.
        const int64_t size = (stat.valid & ZIP_STAT_SIZE)
            ? int64_t(std::min<zip_uint64_t>(stat.size, zip_uint64_t(TDMBase::MaxZipBytes) + 1))
            : 0;
        bytes += size;
        if (bytes > TDMBase::MaxZipBytes) {
            error = QStringLiteral("more than %1 bytes to unpack").arg(TDMBase::MaxZipBytes);
            return {};
        }
        // A trailing "/" after normalising marks a folder entry, which is created but never
        // extracted.
        QString relative = QString(name).replace(u'\\', u'/');
        const bool folder = relative.endsWith(u'/');
        entries.push_back({ index, relative, folder, size });
    }
    return entries;
}

// Copies one entry into target; the declared size is trusted only as far as the reads confirm.
bool ExtractEntry(zip_t* archive, const ZipEntry& entry, const QString& target, int64_t& budget,
    UnpackProgress& progress, QString& error)
{
    zip_file_t* source = zip_fopen_index(archive, entry.Index, 0);
    if (!source) {
        error = QStringLiteral("cannot read entry <%1>").arg(entry.Name);
        return false;
    }
    QFile file(target);
    // A symbolic link at the target is removed first, so the open below creates a plain file
    // instead of writing through the link.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    char buffer[65536];
    int64_t written = 0;
    while (ok) {
        progress.Entry(entry, written);
        const zip_int64_t read = zip_fread(source, buffer, sizeof buffer);
        if (read == 0)
            break;
        // Budget and count use the bytes actually read. An entry that declared too little is still
        // stopped once the shared budget goes negative.
        budget -= read;
        written += read;
        // A negative read (an error), an exhausted budget or a short write ends the loop with
        // failure.
        ok = read > 0 && budget >= 0 && file.write(buffer, read) == read;
    }
    zip_fclose(source);
    if (!ok) {
        file.close();
        // The partly written file is deleted, so a failed entry leaves nothing at target.
        file.remove();
        // Running out of budget is reported as the size limit, and any other failure names the
        // entry.
        error = budget < 0 ? QStringLiteral("more than %1 bytes to unpack").arg(TDMBase::MaxZipBytes)
                           : QStringLiteral("cannot unpack entry <%1>").arg(entry.Name);
    }
    return ok;
}

ZipHandle OpenForReading(const QString& zipFile, QString& error)
{
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &code));
    if (!archive)
        error = QStringLiteral("not a readable zip <%1> (%2)").arg(zipFile, ZipErrorText(code));
    return archive;
}

// The file entry whose last name part is name; nullptr when there is none.
const ZipEntry* EntryNamed(const std::vector<ZipEntry>& entries, const QString& name)
{
    for (const ZipEntry& entry : entries)
        if (!entry.Folder && entry.Name.section(u'/', -1) == name)
            return &entry;
    return nullptr;
}

} // namespace

bool TDMBase::UnzipAll(const QString& zipFile, const QString& folder, QString& error)
{
    const ZipHandle archive = OpenForReading(zipFile, error);
    if (!archive)
        return false;
    // CheckedEntries signals refusal only through error, since an empty zip also yields an empty
    // vector, so error must start empty.
    error.clear();
    const std::vector<ZipEntry> entries = CheckedEntries(archive.get(), error);
    if (!error.isEmpty())
        return false;
    const QDir root(folder);
    // mkpath(".") creates the destination folder itself.
    if (!root.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("cannot create folder <%1>").arg(folder);
        return false;
    }
    // One budget spans all entries, so the total of real bytes written stays within MaxZipBytes.
    int64_t budget = MaxZipBytes;
    int64_t total = 0;
    for (const ZipEntry& entry : entries)
        total += entry.Size + 1;
    UnpackProgress progress(total);
    for (const ZipEntry& entry : entries) {
        const QString target = root.filePath(entry.Name);
        // A folder entry creates its own path, and a file entry creates its parent.
        const QString parent = entry.Folder ? target : QFileInfo(target).path();
        if (!root.mkpath(parent)) {
            error = QStringLiteral("cannot create folder <%1>").arg(parent);
            return false;
        }
        if (!entry.Folder && !ExtractEntry(archive.get(), entry, target, budget, progress, error))
            return false;
        progress.EntryDone(entry);
    }
    progress.Finish();
    return true;
}

bool TDMBase::ZipFiles(const QString& zipFile, const QStringList& files, QString& error)
{
    error.clear();
    ZipProgress progress(ZipObserver());
    // The zip is built beside the destination. Any leftover temporary is removed first because
    // ZIP_EXCL refuses an existing file.
    const QString temporary = zipFile + QStringLiteral(".partial");
    QFile::remove(temporary);
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        error = QStringLiteral("cannot write <%1> (%2)").arg(zipFile, ZipErrorText(code));
        return false;
    }
    QSet<QString> names;
    QStringList skipped;
    for (const QString& file : files) {
        const QFileInfo info(file);
        const QString name = info.fileName();
        // Names are compared lower-cased: "a/Img.png" followed by "b/img.PNG" keeps only the
        // first.
        if (!info.isFile() || names.contains(name.toLower())) {
            skipped.append(file);
            continue;
        }
        // Each added file reports item 0 and then item 100, while the archive meter stays at 0
        // until the write.
        progress.Report(0, 1, 0, 1);
        zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(info.absoluteFilePath()).constData(), 0, -1);
        if (!source || zip_file_add(archive.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            skipped.append(file);
            continue;
        }
        // A name is recorded only after zip_file_add succeeds, so a failed add does not block a
        // later file of the same name.
        names.insert(name.toLower());
        progress.Report(0, 1, 1, 1);
    }
    if (!skipped.isEmpty())
        error = QStringLiteral("not packed <%1>").arg(skipped.join(QStringLiteral(">, <")));
    progress.WatchClose(archive.get());
    // libzip writes nothing at all for an archive without entries.
    const bool written = !names.isEmpty() && zip_close(archive.get()) == 0;
    // On success zip_close has already freed the archive, so the handle is released to keep
    // zip_discard from running on it.
    if (written)
        (void)archive.release();
    // rename() replaces the old zip in one step: a reader sees the old deck or the new one.
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(zipFile).constData()) != 0) {
        // A write or rename failure replaces any "not packed" message, and the old zipFile stays
        // as it was.
        QFile::remove(temporary);
        error = QStringLiteral("cannot write <%1>").arg(zipFile);
        return false;
    }
    progress.Finish();
    return true;
}

bool TDMBase::ZipFile(const QString& fileName, const QString& zipFile, QString& error)
{
    const QStringList faults
        = AddFilesToZip(zipFile, { { fileName, QFileInfo(fileName).fileName() } }, ZipObserver());
    error = faults.join(u'\n');
    return faults.isEmpty();
}

bool TDMBase::UnzipFile(const QString& target, const QString& zipFile, QString& error)
{
    const ZipHandle archive = OpenForReading(zipFile, error);
    if (!archive)
        return false;
    error.clear();
    const std::vector<ZipEntry> entries = CheckedEntries(archive.get(), error);
    if (!error.isEmpty())
        return false;
    const QFileInfo info(target);
    const ZipEntry* entry = EntryNamed(entries, info.fileName());
    if (!entry) {
        error = QStringLiteral("no entry <%1> in <%2>").arg(info.fileName(), zipFile);
        return false;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        error = QStringLiteral("cannot create folder <%1>").arg(info.absolutePath());
        return false;
    }
    // Unpacked beside the target and renamed over it, so that a failure leaves the old file.
    const QString temporary = target + QStringLiteral(".partial");
    int64_t budget = MaxZipBytes;
    // Only one entry is unpacked, so the archive total is its size plus one.
    UnpackProgress progress(entry->Size + 1);
    if (!ExtractEntry(archive.get(), *entry, temporary, budget, progress, error))
        return false;
    // The old target is replaced only once the whole entry has been written to the temporary.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        error = QStringLiteral("cannot write <%1>").arg(target);
        return false;
    }
    progress.Finish();
    return true;
}

void TDMBase::SetZipProgress(ZipProgressFn observer)
{
    // The new observer replaces the old one for every later call.
    ZipObserver() = std::move(observer);
}
