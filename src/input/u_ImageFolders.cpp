// Guillotine packing of images on pages, the merging of free rectangles and the mirroring of a layout.
#include "u_ImageFolders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// A free rectangle is a TImageData with an empty name, so the packing keeps free space and placed
// images in one record type.
TImageData FreeRect(int32_t page, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return TImageData(QString(), top, left, height, width, page);
}

// The sort key of the free list. Because the list stays sorted by it, the first fitting rectangle
// lies on the lowest page, then the topmost, then the leftmost.
auto FreeRectOrder(const TImageData& rect)
{
    return std::make_tuple(rect.Page, rect.Top, rect.Left);
}

void AddFreeRect(std::vector<TImageData>& rects, const TImageData& rect)
{
    // upper_bound puts a new rectangle after any with an equal key, so the list stays sorted.
    const auto at = std::upper_bound(rects.begin(), rects.end(), rect,
        [](const TImageData& a, const TImageData& b) { return FreeRectOrder(a) < FreeRectOrder(b); });
    rects.insert(at, rect);
}

// The rests of a used rectangle beside and below the image placed in its top left corner; a
// strip of 1 pixel is too thin to hold anything and is let go.
void AddRests(std::vector<TImageData>& rects, const TImageData& used, const TImageData& image, bool split)
{
    // With used 100x80 and image 30x20: split on keeps a 70x20 rest at the right and a 100x60 rest
    // below; split off keeps 70x80 at the right and 30x60 below. Either way the two rests do not
    // overlap.
    const int32_t restWidth = used.Width - image.Width;
    const int32_t restHeight = used.Height - image.Height;
    const int32_t rightHeight = split ? image.Height : used.Height;
    const int32_t belowWidth = split ? used.Width : image.Width;
    if (restWidth > 1)
        AddFreeRect(rects, FreeRect(used.Page, used.Left + image.Width, used.Top, restWidth, rightHeight));
    if (restHeight > 1)
        AddFreeRect(rects, FreeRect(used.Page, used.Left, used.Top + image.Height, belowWidth, restHeight));
}

std::vector<TImageData>::iterator FirstFitting(std::vector<TImageData>& rects, const TImageData& image)
{
    return std::find_if(rects.begin(), rects.end(), [&image](const TImageData& rect) {
        return rect.Width >= image.Width && rect.Height >= image.Height;
    });
}

using PositionKey = std::tuple<int32_t, int32_t, int32_t>; // page, left, top

// Two free rectangles that make one: j lies beside i (Below false) or below it (true).
struct MergingPair {
    qsizetype I = -1;
    qsizetype J = -1;
    bool Below = false;
};

// The first pair (i, j) in list order that merges; I -1 when none does. A pair must share a
// whole edge on one page, so that the merged rectangle holds only free space.
MergingPair FirstMergingPair(const std::vector<TImageData>& rects)
{
    // Free rectangles never overlap, so a top left corner names at most one of them.
    std::map<PositionKey, qsizetype> atCorner;
    // Indexes every rectangle by page and top left corner, so a neighbour at a given corner is
    // found with one lookup.
    for (qsizetype k = 0; k < qsizetype(rects.size()); ++k)
        atCorner.emplace(PositionKey(rects[size_t(k)].Page, rects[size_t(k)].Left, rects[size_t(k)].Top), k);
    for (qsizetype i = 0; i < qsizetype(rects.size()); ++i) {
        const TImageData& a = rects[size_t(i)];
        const auto at = [&](int32_t left, int32_t top) -> const TImageData* {
            const auto found = atCorner.find(PositionKey(a.Page, left, top));
            // Excludes a itself, so a rectangle is never paired with itself.
            return found == atCorner.end() || found->second == i ? nullptr : &rects[size_t(found->second)];
        };
        const TImageData* beside = at(a.Left + a.Width, a.Top);
        const TImageData* below = at(a.Left, a.Top + a.Height);
        // Sharing a corner is not enough: the neighbour must match the whole edge (equal height
        // beside, equal width below), or the union would take in space that is not free.
        const bool besideFits = beside && beside->Height == a.Height;
        const bool belowFits = below && below->Width == a.Width;
        if (!besideFits && !belowFits)
            continue;
        // rects.size() stands for "no neighbour". When both neighbours fit, the one with the lower
        // index is taken, and Below records which one that is.
        const qsizetype jBeside = besideFits ? beside - rects.data() : qsizetype(rects.size());
        const qsizetype jBelow = belowFits ? below - rects.data() : qsizetype(rects.size());
        return { i, std::min(jBeside, jBelow), jBelow <= jBeside };
    }
    return {};
}

} // namespace

QString ImageSortKey(QStringView fileName, int32_t height)
{
    // Height 300 gives 99999700, so the key is "99999700" followed by the name. A height of 0 or
    // less is clamped to 1 and gives 99999999. Smaller keys come first in the multimap, so taller
    // images are placed first.
    const int32_t inverted = 100000000 - std::clamp(height, 1, 99999999);
    return QString::number(inverted).rightJustified(8, u'0') + QFileInfo(fileName.toString()).fileName();
}

void MergeFreeRects(std::vector<TImageData>& rects)
{
    // Each round searches the whole list again, and each merge removes one rectangle, so the loop
    // ends. j always sorts after i, because it lies to the right on the same top or lower down.
    // Erasing j therefore leaves a's index valid, and a keeps its top left corner, so the list
    // stays sorted.
    for (;;) {
        const MergingPair pair = FirstMergingPair(rects);
        if (pair.I < 0)
            return;
        TImageData& a = rects[size_t(pair.I)];
        const TImageData& b = rects[size_t(pair.J)];
        if (pair.Below)
            a.Height += b.Height;
        else
            a.Width += b.Width;
        rects.erase(rects.begin() + pair.J);
    }
}

int32_t PackImages(
    KeyedImages& images, std::vector<TImageData>& placed, int32_t pageWidth, bool split, int32_t pageHeight)
{
    // Page 1 starts as one free rectangle covering the whole page.
    std::vector<TImageData> rects { FreeRect(1, 0, 0, pageWidth, pageHeight) };
    int32_t lastPage = 1;
    int32_t pages = 0;
    while (!images.empty()) {
        // The first entry has the smallest key, which is the tallest image.
        TImageData image = images.begin()->second;
        images.erase(images.begin());
        // Dropping images larger than a page here guarantees that the fresh page opened below
        // always holds the image, so the second search finds a slot.
        if (image.Width < 1 || image.Height < 1 || image.Width > pageWidth || image.Height > pageHeight)
            continue;
        auto slot = FirstFitting(rects, image);
        if (slot == rects.end()) {
            AddFreeRect(rects, FreeRect(++lastPage, 0, 0, pageWidth, pageHeight));
            slot = FirstFitting(rects, image);
        }
        const TImageData used = *slot;
        rects.erase(slot);
        image.SetPage(used.Page);
        image.SetLeft(used.Left);
        image.SetTop(used.Top);
        AddRests(rects, used, image, split);
        // Merging after every placement joins rests into larger rectangles, so later images can
        // fit where two rests meet.
        MergeFreeRects(rects);
        placed.push_back(image);
        pages = std::max(pages, image.Page);
    }
    return pages;
}

void MirrorPackedImages(std::vector<TImageData>& placed, int32_t pageWidth, int32_t pageHeight, MirrorAxes axes)
{
    for (TImageData& image : placed) {
        if (axes.Horizontal)
            image.SetLeft(pageWidth - image.Width / 2 - image.Left - image.Width / 2);
        if (axes.Vertical)
            image.SetTop(pageHeight - image.Height / 2 - image.Top - image.Height / 2);
    }
}

FolderAndMask SplitFolderAndMask(const QString& base, QString text)
{
    text.replace(u'\\', u'/');
    // A relative text is resolved under base, while an absolute one stands on its own.
    const QFileInfo info(QDir(base), text);
    if (info.isDir())
        return { info.absoluteFilePath(), QStringLiteral("*.*") };
    const QString mask = info.fileName();
    return { info.absolutePath(), mask.isEmpty() ? QStringLiteral("*.*") : mask };
}

PackedFolder PackImageFolder(const FolderAndMask& source, bool subfolders, double targetDpi, int32_t pageWidth,
    int32_t pageHeight, MirrorAxes axes)
{
    KeyedImages images;
    ScanImageFolder(source.Folder, source.Mask, images, subfolders, targetDpi);
    PackedFolder packed;
    // split is on here, so the part below each image keeps the full width of its rectangle.
    packed.Pages = PackImages(images, packed.Placed, pageWidth, true, pageHeight);
    MirrorPackedImages(packed.Placed, pageWidth, pageHeight, axes);
    return packed;
}

