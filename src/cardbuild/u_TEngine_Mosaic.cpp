// MOSAIC: the images of a folder packed onto pages of a rectangle, one page drawn through IMAGE.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "input/u_ImageFolders.h"

namespace {

// The packing of the folder for this build: scanned and packed on the first card that asks.
const PackedFolder& PackedMosaic(TDeck& deck, const FolderAndMask& source, bool subfolders, double dpi,
    int32_t width, int32_t height, MirrorAxes axes)
{
    // Every input of the packing goes into the key (folder, mask, subfolder flag, effective dpi,
    // rectangle size and both mirror axes), one value per line, so a change in any of them gets a
    // packing of its own.
    const QString key = QStringLiteral("%1\n%2\n%3\n%4\n%5x%6\n%7%8")
                            .arg(source.Folder, source.Mask)
                            .arg(subfolders)
                            .arg(dpi)
                            .arg(width)
                            .arg(height)
                            .arg(axes.Horizontal)
                            .arg(axes.Vertical);
    // PackImageFolder runs only when no entry has this key, so cards that share a key share one
    // scan and one packing.
    auto found = deck.MosaicPackings->find(key);
    if (found == deck.MosaicPackings->end())
        found = deck.MosaicPackings
                    ->emplace(key, PackImageFolder(source, subfolders, dpi, width, height, axes))
                    .first;
    return found->second;
}

// An absent item, or one that does not read as an integer after trimming, gives the absent value.
// Braces are expanded only when the whole item is braced. So " 3 " gives 3 and "two" gives absent.
int32_t WholeNumberItem(HandlerCall& call, qsizetype i, int32_t absent)
{
    if (!call.Has(i))
        return absent;
    const QString item = IsBraced(call.Item(i)) ? call.ExpandBraces(call.Item(i)) : call.Item(i);
    return TryStrToInt(item.trimmed()).value_or(absent);
}

} // namespace

// Packs the folder once per key, then draws each image of the requested page by building an IMAGE
// parameter list and handing it to DoImage.
bool TEngine::DoMosaic(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const FolderAndMask source = SplitFolderAndMask(deck.Folder, call->Item(1));
    // All four are positions: the size is not added to the corner.
    const int32_t x = deck.CoordTextToPixelsX(call->NumberParam(2), call->Canvas);
    const int32_t y = deck.CoordTextToPixelsY(call->NumberParam(3), call->Canvas);
    const int32_t width = deck.CoordTextToPixelsX(call->NumberParam(4), call->Canvas);
    const int32_t height = deck.CoordTextToPixelsY(call->NumberParam(5), call->Canvas);
    // Pages count from 1. A page that holds no image draws nothing but still sets the last drawn
    // rectangle.
    const int32_t page = WholeNumberItem(*call, 6, 1);
    const QString flags = call->Has(7) ? call->FlagsParam(7, QStringLiteral("MOSAIC")) : QString();
    // The zoom is a percentage that scales the dpi the images are packed at. A value below 1 is
    // reported and nothing is drawn, not even the last drawn rectangle.
    const int32_t zoom = WholeNumberItem(*call, 8, 100);
    if (zoom < 1) {
        call->Report(QStringLiteral("Zoom not valid <%1>").arg(zoom));
        return true;
    }
    // S reads subfolders, H and V mirror the packing. With Dpi 300, Oversample 2 and zoom 50 the
    // packing runs at 300 dpi.
    const PackedFolder& packed = PackedMosaic(deck, source, flags.contains(u'S'),
        deck.Dpi * deck.Oversample * zoom / 100.0, width, height, { flags.contains(u'H'), flags.contains(u'V') });
    // Each image keeps its proportions and its PNG alpha.
    for (const TImageData& image : packed.Placed) {
        if (image.Page != page)
            continue;
        // Packed positions are relative to the rectangle, so the corner is added in 64 bits and
        // clamped before the pixels are turned back into units. Item 0 is carried over unchanged.
        const QString imageParams = call->Item(0) + u',' + QuoteIfNeeded(image.FileName) + u','
            + FloatToScriptText(deck.PixelsToUnitsX(ClampToInt32(int64_t(image.Left) + x))) + u','
            + FloatToScriptText(deck.PixelsToUnitsY(ClampToInt32(int64_t(image.Top) + y))) + u','
            + FloatToScriptText(deck.PixelsToUnitsX(image.Width)) + u','
            + FloatToScriptText(deck.PixelsToUnitsY(image.Height)) + QStringLiteral(",0,PN");
        DoImage(bitmap, deck, imageParams, card, force, line, true);
    }
    // Records the whole mosaic rectangle, not only the area the placed images cover.
    deck.SetLastDrawnRect(x, y, ClampToInt32(int64_t(x) + width), ClampToInt32(int64_t(y) + height));
    return true;
}
