// File-name helpers: extensions and the characters a file name or path may hold; listing and
// emptying a folder; copying a file over another; the outcome of a file operation.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// The outcome of writing or converting a file: on failure a message that names the file, for the
// caller's log.
struct FileResult {
    bool Ok = false;
    QString Error;

    explicit operator bool() const { return Ok; }
    static FileResult Success() { return { true, {} }; }
    static FileResult Failure(const QString& error) { return { false, error }; }
};

// The extension from the last "." after the last "/" or "\" on, with its dot, lower-cased
// (".PNG" for "a.b/C.PNG" gives ".png"); empty when the name has none.
QString LowerFileExt(QStringView fileName);

// The text trimmed (codes 0 to 32 at either end). As a path (pathFlag) the characters * ? " < >
// are removed and separators stay; as a single name \ / : * ? " < > | each become "_".
QString SanitizeFileName(QStringView text, bool pathFlag);

// ---- File kinds and paths of output files ----------------------------------------------
// Each kind test looks at LowerFileExt only: ".txt" and ".csv" (IsCsvFileName); ".xls", ".xlsx",
// ".xlsm", ".ods" (IsSpreadsheetFileName); ".xls", ".xlsx", ".xlsm" (IsExcelFileName); ".xlsx",
// ".xlsm" (IsXlsxFileName); ".ods" (IsOdsFileName); ".conn", a linked-data connection file
// (IsConnFileName).
bool IsCsvFileName(QStringView fileName);
bool IsSpreadsheetFileName(QStringView fileName);
bool IsExcelFileName(QStringView fileName);
bool IsXlsxFileName(QStringView fileName);
bool IsOdsFileName(QStringView fileName);
bool IsConnFileName(QStringView fileName);
// ".bmp", ".png", ".gif", ".jpg", ".jpeg", with includeTiff also ".tif" and ".tiff"; a name
// holding "*" or "?" (a mask) is never an image file.
bool IsImageFileName(QStringView fileName, bool includeTiff);
// NormalizePath, then every "//" collapsed into one "/" in one pass from the left ("c://x//y"
// gives "c:/x/y"; "///" gives "//").
QString SanitizePath(QStringView text);
// Whether a name may be stored in a zip archive as it is: not empty, relative (no leading "/"
// or "\", no drive letter), and no "." or ".." among its parts, so that extracting it can
// never write outside the folder it is extracted into.
bool IsSafeZipEntryName(QStringView name);
// ---- End of file kinds and paths ---------------------------------------------------------

// folder + name (with a "/" between) of every regular file directly in the folder whose name
// ends with ending without regard to case (a literal ending, no wildcards), sorted by name.
// Hidden files, symbolic links and subfolders are left out; empty when the folder is unreadable.
QStringList ListFolderFiles(const QString& folder, const QString& ending);

// The bare name of a file that lies directly in folder (a script names the files beside it so);
// any other file, or any file when folder is empty, unchanged.
QString FileNameForFolder(const QString& file, const QString& folder);
// The other way: a relative name as a path in folder; an absolute or empty name, or any name
// when folder is empty, unchanged.
QString FilePathInFolder(const QString& name, const QString& folder);

// Deletes every non-hidden file directly in the folder (a link to a file is removed itself:
// nothing outside the folder is touched), then removes the folder when it is empty. Subfolders
// and links to folders stay, and so does the folder holding them. Errors are ignored; an empty name (the
// current folder) or a folder that is itself a symbolic link is refused. True when the folder
// is gone.
bool DeleteFolder(const QString& folder);

// Copies source over target (replaced atomically, so a failed copy leaves an existing target
// whole); true on success, false when source cannot be read or target cannot be written.
bool FileCopy(const QString& source, const QString& target);

// For a file written under the temporary name that will replace target: gives it the
// permissions of target when that exists, else those of a new file (read and write for
// everyone, less the process's umask), since a temporary file is made readable by its owner
// only. False when the permissions cannot be set.
bool TakeTargetFileMode(const QString& temporary, const QString& target);

// The bytes as the whole file, replaced atomically (a failed write leaves an existing file whole);
// false when the file cannot be written. The folder must exist.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes);

// The file's bytes in Base64 (RFC 2045 alphabet, "=" padding) cut into lines of 100 characters,
// the last one shorter; empty when the file cannot be read.
QStringList FileToBase64Lines(const QString& fileName);

// Decodes the Base64 text of the lines, read as one text in order, into a new file. The file
// must not exist yet, so nothing already on disk (nor the target of a link) is overwritten.
// Characters outside the Base64 alphabet are skipped. False when the file cannot be created
// or written; a partly written file is removed.
bool Base64LinesToFile(const QString& fileName, const QStringList& lines);
