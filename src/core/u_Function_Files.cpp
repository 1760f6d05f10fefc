/*
 * Implements the file helpers declared beside it: extension tests built on LowerFileExt, cleaning
 * of names and paths, listing and emptying folders, whole-file writes and copies through QSaveFile
 * so that a target changes only on commit, permission matching for temporary files, and Base64
 * line conversion. The functions share no state; the one process-wide effect is CurrentUmask's
 * fallback, which sets the umask and restores it at once.
 */
#include "u_Function_Files.h"

#include "u_Function_Text.h" // TrimBlanks, NormalizePath

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>

QString LowerFileExt(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A name without any separator gives -1 here, so only the dot decides.
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a folder: in "a.b/C" the dot is at 1 and the
    // separator at 3, so there is no extension.
    if (dot < 0 || dot < separator)
        return QString();
    return fileName.sliced(dot).toString().toLower();
}

QString SanitizeFileName(QStringView text, bool pathFlag)
{
    const QString trimmed = TrimBlanks(text);
    const QStringView forbidden = pathFlag ? QStringView(u"*?\"<>") : QStringView(u"\\/:*?\"<>|");
    QString out;
    out.reserve(trimmed.size());
    // As a name "a:b" becomes "a_b"; as a path ":" is allowed and "a<b" becomes "ab".
    for (QChar c : trimmed) {
        if (!forbidden.contains(c))
            out += c;
        else if (!pathFlag)
            out += u'_';
    }
    return out;
}

namespace {

bool ExtIsOneOf(QStringView fileName, std::initializer_list<QStringView> extensions)
{
    const QString ext = LowerFileExt(fileName);
    // The listed extensions are lower case, matching the lowered ext, so a plain comparison
    // ignores case.
    return std::any_of(extensions.begin(), extensions.end(), [&ext](QStringView e) { return ext == e; });
}

} // namespace

bool IsCsvFileName(QStringView fileName)
{
    return ExtIsOneOf(fileName, { u".txt", u".csv" });
}

bool IsSpreadsheetFileName(QStringView fileName)
{
    return ExtIsOneOf(fileName, { u".xls", u".xlsx", u".xlsm", u".ods" });
}

bool IsExcelFileName(QStringView fileName)
{
    return ExtIsOneOf(fileName, { u".xls", u".xlsx", u".xlsm" });
}

bool IsXlsxFileName(QStringView fileName)
{
    return ExtIsOneOf(fileName, { u".xlsx", u".xlsm" });
}

bool IsOdsFileName(QStringView fileName)
{
    return ExtIsOneOf(fileName, { u".ods" });
}

bool IsConnFileName(QStringView fileName)
{
    return ExtIsOneOf(fileName, { u".conn" });
}

bool IsImageFileName(QStringView fileName, bool includeTiff)
{
    // The mask test comes first, so "*.png" is refused before its extension is looked at.
    if (fileName.contains(u'*') || fileName.contains(u'?'))
        return false;
    if (includeTiff && ExtIsOneOf(fileName, { u".tif", u".tiff" }))
        return true;
    return ExtIsOneOf(fileName, { u".bmp", u".png", u".gif", u".jpg", u".jpeg" });
}

QString SanitizePath(QStringView text)
{
    return NormalizePath(text).replace(QStringLiteral("//"), QStringLiteral("/"));
}

bool IsSafeZipEntryName(QStringView name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    // Catches drive forms such as "C:x" and "C:\x" that the leading-separator test lets through.
    if (name.size() >= 2 && name[1] == u':')
        return false;
    // Splitting on both separators catches "a\..\b" as well as "a/../b"; empty parts from "a//b"
    // are neither "." nor ".." and pass.
    for (const QStringView part : name.tokenize(u'/')) {
        for (const QStringView piece : part.tokenize(u'\\')) {
            if (piece == u"." || piece == u"..")
                return false;
        }
    }
    return true;
}

QStringList ListFolderFiles(const QString& folder, const QString& ending)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (name.endsWith(ending, Qt::CaseInsensitive))
            files.append(dir.filePath(name));
    }
    return files;
}

QString FileNameForFolder(const QString& file, const QString& folder)
{
    if (folder.isEmpty())
        return file;
    const QFileInfo info(file);
    // Both sides are cleaned, so "x/./y" and "x/y" compare equal; the comparison is
    // case-sensitive.
    const bool inFolder
        = QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath());
    return inFolder ? info.fileName() : file;
}

QString FilePathInFolder(const QString& name, const QString& folder)
{
    if (name.isEmpty() || folder.isEmpty() || !QFileInfo(name).isRelative())
        return name;
    return QDir(folder).filePath(name);
}

bool DeleteFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // The link test comes before isDir, since isDir follows a link to the folder it points at.
    if (folder.isEmpty() || info.isSymLink() || !info.isDir())
        return false;
    // The absolute path lets rmdir work whatever the current folder is.
    QDir dir(info.absoluteFilePath());
    // Files and links to files; a link to a folder is listed as a folder and stays.
    for (const QString& name : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(name));
    // Fails when a subfolder, hidden file or undeletable file is left behind.
    return dir.rmdir(dir.absolutePath());
}

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // Short-circuit order: commit runs only after a complete write, and an uncommitted QSaveFile
    // discards its temporary file when destroyed.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool FileCopy(const QString& source, const QString& target)
{
    // Only regular files: a device or a pipe could be read for ever.
    if (!QFileInfo(source).isFile())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Checked before commit, because after it the target always exists.
    const bool newTarget = !QFileInfo::exists(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 ChunkSize = 1 << 20;
    // An empty chunk ends the loop both at end of file and on a read error; the test below tells
    // them apart.
    for (QByteArray chunk = in.read(ChunkSize); !chunk.isEmpty(); chunk = in.read(ChunkSize)) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    // An existing target keeps its own permissions; a new one takes the source's, as a copy does.
    if (newTarget)
        QFile::setPermissions(target, in.permissions());
    return true;
}

namespace {

// The process's umask. Linux reports it without changing it; setting it to read it back is the
// fallback, briefly visible to other threads that create files.
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            // A line such as "Umask:\t0022" loses its six-character label and is read in base 8,
            // giving 022.
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    // umask returns the previous mask, which is put back straight away.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

bool TakeTargetFileMode(const QString& temporary, const QString& target)
{
    struct stat existing { };
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &existing) == 0
        ? mode_t(existing.st_mode & 07777)
        : mode_t(0666 & ~CurrentUmask());
    return ::chmod(QFile::encodeName(temporary).constData(), mode) == 0;
}

QStringList FileToBase64Lines(const QString& fileName)
{
    constexpr qsizetype kLineLength = 100;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Base64 output is ASCII, so the Latin-1 conversion is exact.
    const QString encoded = QString::fromLatin1(file.readAll().toBase64());
    QStringList lines;
    // 250 encoded characters give three lines of 100, 100 and 50.
    lines.reserve(encoded.size() / kLineLength + 1);
    for (qsizetype p = 0; p < encoded.size(); p += kLineLength)
        lines.append(encoded.mid(p, kLineLength));
    return lines;
}

bool Base64LinesToFile(const QString& fileName, const QStringList& lines)
{
    QByteArray encoded;
    for (const QString& line : lines)
        encoded += line.toLatin1();
    QFile file(fileName);
    // NewOnly makes the open fail when the name already exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // write returns -1 on failure; an empty decoding writes 0 bytes and still succeeds.
    if (file.write(QByteArray::fromBase64(encoded)) >= 0 && file.flush())
        return true;
    // remove closes the file before deleting it.
    file.remove();
    return false;
}
