// The images of a folder laid out on as few pages as possible: the folder scan with the sizes
// at a target resolution, the guillotine packing page by page, and the mirroring of a layout.
#pragma once

#include "core/u_Objects.h" // TImageData

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <vector>

// Images to place under their ImageSortKey; equal keys keep the order they were added in.
using KeyedImages = std::multimap<QString, TImageData>;

// Folder scans stop after this many images (a folder of that many is no layout anyone prints).
inline constexpr int32_t ImageFolderScanLimit = 100000;
// Subfolders deeper than this are not entered.
inline constexpr int32_t ImageFolderDepthLimit = 32;

// The 8-digit zero-padded 100000000 - height followed by the file's bare name, so that the
// highest image comes first and equal heights go by name. Heights are held within 1 to
// 99999999, so every key has its 8 digits.
QString ImageSortKey(QStringView fileName, int32_t height);

// Adds one record per file of the folder whose name matches the mask (a "*" and "?" pattern,
// letter case ignored; hidden files too) and whose extension is ".bmp", ".png", ".jpg" or
// ".jpeg": the full file name, page 0, left and top 0, and the pixel size scaled from the file's
// resolution (300 DPI when it names none) to targetDpi, each rounded. A file that no reader
// can size is left out. With subfolders, every subfolder whose name matches the mask is
// scanned the same way; links to folders are not followed (a link may lead back up the tree).
// False when ImageFolderScanLimit or ImageFolderDepthLimit stopped the scan; the images found
// until then stay in the list.
bool ScanImageFolder(const QString& folder, const QString& mask, KeyedImages& images, bool subfolders,
    double targetDpi);

// Places the images in key order on pages of pageWidth x pageHeight pixels, each in the first
// free rectangle (by page, top, left) that holds it, opening a new page when none does. split
// decides which rest of a used rectangle keeps the full extent: on, the part below spans the
// rectangle's width; off, the part to the right spans its height. A rest is kept only when it
// is more than 1 pixel wide (right) or high (below). Images larger than a page, or without a
// width or height, are dropped. Every image leaves images; each placed one is appended to
// placed with its page (from 1), left and top. Placed images lie inside their page and never
// overlap. The number of pages used; 0 when nothing was placed.
int32_t PackImages(
    KeyedImages& images, std::vector<TImageData>& placed, int32_t pageWidth, bool split, int32_t pageHeight);

// Free rectangles in order of page, top and left: merged pairwise until no pair is left. The
// first pair in list order (i before j) merges: j beside i (same page, top and height, j's left
// at i's right edge) widens i; j below i (same page, left and width, j's top at i's bottom)
// makes i higher; j is removed.
void MergeFreeRects(std::vector<TImageData>& rects);

// The axes a layout is mirrored across, named so that a call reads which is which.
struct MirrorAxes {
    bool Horizontal = false;
    bool Vertical = false;
};

// Mirrors each placed image within its page: horizontally left = pageWidth - (width div 2) -
// left - (width div 2), vertically top = pageHeight - (height div 2) - top - (height div 2).
void MirrorPackedImages(std::vector<TImageData>& placed, int32_t pageWidth, int32_t pageHeight, MirrorAxes axes);

// A folder text as the mosaics read it: "\\" and "/" both separate folders, a relative folder lies
// under base, and a text that names a folder takes all its files ("*.*"); otherwise the last
// part is the file mask ("*.*" when empty).
struct FolderAndMask {
    QString Folder;
    QString Mask;
};
FolderAndMask SplitFolderAndMask(const QString& base, QString text);

// The images of a folder laid out on pages: every placed image with its page (from 1), and the
// number of pages used.
struct PackedFolder {
    std::vector<TImageData> Placed;
    int32_t Pages = 0;
};
// ScanImageFolder at targetDpi, PackImages onto pages of the size (the part below keeps the full
// width), then MirrorPackedImages. A scan cut short at its limit still lays out what it found.
PackedFolder PackImageFolder(const FolderAndMask& source, bool subfolders, double targetDpi, int32_t pageWidth,
    int32_t pageHeight, MirrorAxes axes);

