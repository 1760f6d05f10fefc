// Image files around the readers and writers: private copies for worker instances, the cache of
// images referenced by address, and file sizes.
#pragma once

#include <QString>

#include <cstdint>

class TLog;

// Size of the file in bytes; -1 when it does not exist.
int64_t FileSizeOf(const QString& fileName);

// The full name of a file: relative names resolved against the current folder.
QString ExpandImagePath(const QString& fileName);

// A private copy in the run's temporary folder, named instance id + bare file name: copied only
// when no copy of that name and size is there yet. The copy's name; the file's own name when
// it cannot be copied.
QString CopyToTempFolder(const QString& fileName);
// The same copy name with the extension replaced (extension with its dot); an old copy is
// replaced. The given name when the old copy cannot be removed or the file cannot be copied.
QString CopyToTempWithExt(const QString& fileName, const QString& extension);

// The extension of a file's signature: FF D8 ".jpg", 89 "PNG" 0D 0A 1A 0A ".png", "GIF" ".gif",
// "BM" ".bmp", "II" or "MM" ".tif"; empty for anything else.
QString ImageExtFromSignature(const QString& fileName);
// Renames a file without an extension to its name + the extension of its signature, replacing
// a file of that name. The new name; the old one when the signature is unknown or the rename fails.
QString AddExtensionBySignature(const QString& fileName);

// The local name of a downloaded address: its last path segment made a safe file name, behind
// a short hash of the whole address, so that two addresses ending in one name never share a
// file. Empty when the address ends in no name.
QString DownloadFileName(const QString& address);

// The local file of an image reference. A reference that is not an http(s) address (backslashes
// read as slashes) is returned unchanged. Otherwise the last path segment, made a safe file name,
// names the file in folder (the temporary folder when empty): a file of that name, or of that
// name with an image extension, is used when it exists ("Using downloaded image <file>" logged);
// else the address is downloaded there ("Downloading image <name>..."), a name without
// extension getting the extension of its signature. The file is named DownloadFileName. Empty, with "Image not found <reference>"
// logged, when the download fails. Messages carry origin.
QString ResolveImageUrl(const QString& reference, const QString& origin, const QString& folder, TLog& log);
