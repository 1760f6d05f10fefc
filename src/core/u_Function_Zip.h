// Writing zip archives: files added to a new or existing archive in one rewrite; the texts of
// libzip's error codes.
#pragma once

#include <QString>
#include <QStringList>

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
// Empty on success, else one message per fault, each naming the file or the archive.
QStringList AddFilesToZip(const QString& archive, const std::vector<ZipFileEntry>& files);

// libzip's text for one of its error codes (ZIP_ER_...), as zip_open reports them.
QString ZipErrorText(int code);
