// The folder scan of the image layouts: each image file with its size at a target resolution.
#include "u_ImageFolders.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_MainWindowServices.h"
#include "input/u_ImageReaders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The resolution assumed for a file that states none, or states 0.
constexpr int32_t DefaultFileDpi = 300;

// State shared by the recursive scan. Count counts the images added in all folders together;
// Complete is cleared as soon as either limit cuts the scan short.
struct FolderScan {
    KeyedImages& Images;
    QStringList Masks;
    bool Subfolders = false;
    double TargetDpi = 0;
    int32_t Count = 0;
    bool Complete = true;
};

bool IsScannedImageExt(const QString& fileName)
{
    const QString ext = LowerFileExt(fileName);
    return ext == u".bmp" || ext == u".png" || ext == u".jpg" || ext == u".jpeg";
}

void AddScannedImage(FolderScan& scan, const QString& fileName)
{
    // A file that no reader can size is skipped and not counted.
    const QSize pixels = GetImageFileSize(fileName);
    if (pixels.isEmpty())
        return;
    int32_t fileDpi = ImageFileDpi(fileName);
    if (fileDpi <= 0)
        fileDpi = DefaultFileDpi;
    // A 600x300 file at 300 DPI with targetDpi 150 gives a scale of 0.5, a size of 300x150 and a
    // key built from height 150.
    const double scale = scan.TargetDpi / fileDpi;
    const int32_t width = RoundToInt32(pixels.width() * scale);
    const int32_t height = RoundToInt32(pixels.height() * scale);
    scan.Images.emplace(ImageSortKey(fileName, height), TImageData(fileName, 0, 0, height, width, 0));
    ++scan.Count;
}

void ScanFolder(FolderScan& scan, const QString& folder, int32_t depth)
{
    const QDir dir(folder);
    // The masks filter folders as well as files, so with subfolders only matching folder names are
    // entered.
    const QFileInfoList entries = dir.entryInfoList(
        scan.Masks, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Keeps the main window responsive during long scans.
        MainWindow().ProcessPendingEvents();
        // Checked before each entry, so no more than ImageFolderScanLimit images are ever added.
        if (scan.Count >= ImageFolderScanLimit) {
            scan.Complete = false;
            return;
        }
        if (entry.isDir()) {
            if (!scan.Subfolders || entry.isSymLink())
                continue;
            // The starting folder is at depth 0. A folder at depth 32 is scanned itself, but its
            // subfolders are skipped and the scan is marked incomplete.
            if (depth >= ImageFolderDepthLimit) {
                scan.Complete = false;
                continue;
            }
            ScanFolder(scan, entry.filePath(), depth + 1);
        } else if (IsScannedImageExt(entry.fileName())) {
            AddScannedImage(scan, entry.filePath());
        }
    }
}

} // namespace

bool ScanImageFolder(
    const QString& folder, const QString& mask, KeyedImages& images, bool subfolders, double targetDpi)
{
    // "*.*" becomes "*" so that names without a dot match as well.
    const QString pattern = mask.isEmpty() || mask == u"*.*" ? QStringLiteral("*") : mask;
    // Count starts at 0 and Complete at true from the struct's defaults.
    FolderScan scan { images, { pattern }, subfolders, targetDpi };
    ScanFolder(scan, folder, 0);
    return scan.Complete;
}
