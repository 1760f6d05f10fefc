// The deck's image cache: decoded image files kept between cards and builds.
#include "u_TDeck.h"

#include "u_ImageCache.h"
#include "u_ImageLoading.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One key per file, however the script named it.
QString FullPath(const QString& fileName)
{
    // The name is made absolute against the current directory and its "." and ".." parts removed,
    // so two spellings of one file share a cache entry; symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

// A cached image is used only when Find accepts the path together with the file's current stamp.
// On a hit only the image is filled in, and the rest of ImageFileData keeps its defaults.
ImageFileData TDeck::GetCachedBitmap(const QString& fileName, bool alternateJpeg, uint8_t jpegColorSpace)
{
    const QString path = FullPath(fileName);
    const FileStamp stamp = StampOfFile(path);
    if (const TCacheImg* hit = ImageCache->Find(true, path, stamp)) {
        ImageFileData data;
        data.Image = hit->Bitmap;
        return data;
    }
    ImageFileData data = DecodeImage24(path, alternateJpeg, jpegColorSpace);
    // Only a successful decode of a file that has a stamp is kept, so a failed or stampless file
    // is decoded again on every call.
    if (data && stamp.Exists()) {
        TCacheImg entry(true);
        entry.FileName = path;
        entry.FileTime = stamp.ModifiedNs;
        entry.FileSize = stamp.Size;
        entry.Bitmap = data.Image;
        ImageCache->Add(std::move(entry));
    }
    return data;
}

PngBitmap32 TDeck::GetCachedBitmap32(const QString& fileName)
{
    const QString path = FullPath(fileName);
    const FileStamp stamp = StampOfFile(path);
    // The false flag matches the TCacheImg(false) entries built here, so the 24-bit and 32-bit
    // images of one file are kept apart.
    if (const TCacheImg* hit = ImageCache->Find(false, path, stamp)) {
        PngBitmap32 png;
        png.Image = hit->Bitmap32;
        // Alpha and palette transparency are stored with the image so that a hit returns the same
        // PngBitmap32 as a fresh load.
        png.AlphaChannel = hit->AlphaChannel;
        png.PaletteTransparency = hit->PaletteTransparency;
        return png;
    }
    PngBitmap32 png = LoadBitmap32FromPNG(path);
    if (png && stamp.Exists()) {
        TCacheImg entry(false);
        entry.FileName = path;
        entry.FileTime = stamp.ModifiedNs;
        entry.FileSize = stamp.Size;
        entry.Bitmap32 = png.Image;
        entry.AlphaChannel = png.AlphaChannel;
        entry.PaletteTransparency = png.PaletteTransparency;
        ImageCache->Add(std::move(entry));
    }
    return png;
}

QImage TDeck::PreparedPicture(const QString& fileName, const QString& variant)
{
    const QString path = FullPath(fileName);
    const TCacheImg* hit = ImageCache->Find(false, path, StampOfFile(path), variant);
    // A null QImage means nothing was kept for this path, stamp and variant.
    return hit ? hit->Bitmap32 : QImage();
}

void TDeck::KeepPreparedPicture(const QString& fileName, const QString& variant, const QImage& picture)
{
    const QString path = FullPath(fileName);
    const FileStamp stamp = StampOfFile(path);
    // A null picture, or a file that has no stamp, leaves the cache unchanged.
    if (picture.isNull() || !stamp.Exists())
        return;
    TCacheImg entry(false);
    entry.Variant = variant;
    entry.FileName = path;
    entry.FileTime = stamp.ModifiedNs;
    entry.FileSize = stamp.Size;
    entry.Bitmap32 = picture;
    ImageCache->Add(std::move(entry));
}

void TDeck::PruneImageCache() { ImageCache->Prune(); }

void TDeck::ClearImageCache() { ImageCache->Clear(); }

QString TDeck::ImageCacheSizeText()
{
    // Pruned first, so the reported size is the size after pruning.
    PruneImageCache();
    return MiBText(double(ImageCache->ByteSize())) + QStringLiteral(" MBytes");
}
