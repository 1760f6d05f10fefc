/*
 * Prepares image files on disk: private temporary copies for worker instances, extensions added
 * from a file's first bytes, and local files for image addresses. ResolveImageUrl chains the
 * helpers. DownloadFileName gives a hash-prefixed name in the deck folder or the temporary folder,
 * and FindCachedImage reuses an earlier download. Otherwise the address is downloaded and, when
 * its name had no extension, AddExtensionBySignature renames the file. Both copy helpers take
 * their names from TempCopyName.
 */
#include "u_ImageFiles.h"

#include "input/u_Download.h"

#include "core/u_Function_Files.h"
#include "core/u_Function_Settings.h"
#include "deck/u_TLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder part is dropped, so within one instance two files of one bare name share a copy name.
QString TempCopyName(const QString& fileName)
{
    return TempFileName(FileNameInstanceId() + QFileInfo(fileName).fileName());
}

QString WithTrailingSlash(const QString& folder)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

// The cached file for a name: the name itself, then with each image extension in turn.
QString FindCachedImage(const QString& base)
{
    // The bare name comes first, so an earlier download kept without an extension wins over one
    // with an added extension.
    static const char* const extensions[] = {"", ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff", ".webp"};
    for (const char* ext : extensions) {
        const QString candidate = base + QLatin1String(ext);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace

int64_t FileSizeOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.isFile() ? info.size() : -1;
}

QString ExpandImagePath(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

QString CopyToTempFolder(const QString& fileName)
{
    const QString copy = TempCopyName(fileName);
    if (QFileInfo(copy).isFile() && FileSizeOf(copy) == FileSizeOf(fileName))
        return copy;
    // The old copy is removed first because QFile::copy never overwrites an existing file.
    QFile::remove(copy);
    return QFile::copy(fileName, copy) ? copy : fileName;
}

QString CopyToTempWithExt(const QString& fileName, const QString& extension)
{
    const QFileInfo info(TempCopyName(fileName));
    // completeBaseName drops only the last suffix: a.b.png given .jpg becomes a.b.jpg.
    const QString copy = info.path() + u'/' + info.completeBaseName() + extension;
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        return fileName;
    return QFile::copy(fileName, copy) ? copy : fileName;
}

QString ImageExtFromSignature(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Eight bytes cover the longest signature tested; a shorter file simply matches fewer
    // prefixes.
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8"))
        return QStringLiteral(".jpg");
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral(".png");
    if (head.startsWith("GIF"))
        return QStringLiteral(".gif");
    if (head.startsWith("BM"))
        return QStringLiteral(".bmp");
    if (head.startsWith("II") || head.startsWith("MM"))
        return QStringLiteral(".tif");
    return {};
}

QString AddExtensionBySignature(const QString& fileName)
{
    const QString ext = ImageExtFromSignature(fileName);
    if (ext.isEmpty())
        return fileName;
    const QString renamed = fileName + ext;
    // Cleared first because QFile::rename fails when the target exists.
    QFile::remove(renamed);
    return QFile::rename(fileName, renamed) ? renamed : fileName;
}

QString DownloadFileName(const QString& address)
{
    QString normal = address;
    normal.replace(u'\\', u'/');
    const QString name = SanitizeFileName(QStringView(normal).mid(normal.lastIndexOf(u'/') + 1), false);
    if (name.isEmpty())
        return name;
    // The prefix is the first eight hex digits of the SHA-1 of the normalised address, so
    // .../a/card.png and .../b/card.png get different prefixes.
    const QByteArray hash = QCryptographicHash::hash(normal.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QString::fromLatin1(hash) + u'_' + name;
}

QString ResolveImageUrl(const QString& reference, const QString& origin, const QString& folder, TLog& log)
{
    QString address = reference;
    address.replace(u'\\', u'/');
    if (!IsHttpUrl(address))
        return reference;
    // This name only decides whether the address ends in a file name and whether an extension must
    // be added; the file on disk is named by DownloadFileName.
    const QString name = SanitizeFileName(QStringView(address).mid(address.lastIndexOf(u'/') + 1), false);
    const QString base = (folder.isEmpty() ? TempFolder() : WithTrailingSlash(folder)) + DownloadFileName(address);
    if (!name.isEmpty()) {
        if (const QString cached = FindCachedImage(base); !cached.isEmpty()) {
            log.AddMessage(u"Using downloaded image <" + cached + u'>', origin);
            return cached;
        }
        log.AddMessage(u"Downloading image <" + name + u">...", origin);
        if (DownloadUrlToFile(address, base))
            return LowerFileExt(name).isEmpty() ? AddExtensionBySignature(base) : base;
    }
    // Reached both for an address that ends in no name and for a failed download.
    log.AddProblem(u"Image not found <" + reference + u'>', origin);
    return {};
}
