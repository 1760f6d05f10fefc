// IMAGEFILTER, IMAGELIMIT and IMAGESIZE: the image settings of the card being built, the
// bounds of what an area shows, and the pixel size of an image file.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Const.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_RasterHelpers.h"

#include <QFileInfo>

#include <optional>

namespace {

// The position of the upper-cased name among the template's choices.
std::optional<uint8_t> ChoiceIndex(int templateId, const QString& name)
{
    // The name is trimmed and upper-cased before the search, so " bilinear" and "BILINEAR" find
    // the same choice; a name not among the choices gives no value, and the caller then leaves its
    // setting unchanged.
    const qsizetype at = TemplateChoices(templateId).indexOf(UpperAscii(name.trimmed()));
    return at < 0 ? std::nullopt : std::optional<uint8_t>(uint8_t(at));
}

// A mask must be a PNG file that exists (found as the deck finds its files); anything else leaves the mask as it was.
void SetImageMask(TDeck& deck, const QString& item)
{
    // An item of only spaces clears the mask instead of looking for a file.
    if (item.trimmed().isEmpty()) {
        deck.ImageMask.clear();
        return;
    }
    // Braces are expanded only when the item has them; the result is normalised and found through
    // the deck's search before the checks below.
    const QString expanded = HasBraces(item) ? ExpandTextExpressions(item, deck.Counters, &deck.Labels, false) : item;
    const QString file = deck.FindDeckFile(NormalizePath(expanded));
    // The extension test ignores case, so "Mask.PNG" is accepted.
    if (QFileInfo(file).isFile() && file.right(4).toLower() == u".png")
        deck.ImageMask = file;
}

int32_t Thousandths(double units)
{
    // Counters hold units as rounded thousandths: 0.0254 units becomes 25.
    return RoundToInt32(units * 1000);
}

} // namespace

void TEngine::DoImageFilter(TDeck& deck, const QString& params)
{
    // Items by position are filter, blend and mask; the blend and mask are applied only when their
    // items are present.
    const TStringListD items = CommaTextItems(params);
    if (const auto filter = ChoiceIndex(ImageFilterTemplate, items.value(0)))
        deck.ImageFilter = *filter;
    if (items.size() > 1)
        if (const auto blend = ChoiceIndex(ImageBlendTemplate, items.at(1)))
            deck.ImageBlend = *blend;
    if (items.size() > 2)
        SetImageMask(deck, items.at(2));
}

bool TEngine::DoImageLimit(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    // Without a colour nothing is measured, and PL, PR, PT and PB keep their earlier values.
    const QString color = call->TextParam(5);
    if (color.isEmpty())
        return true;
    // A threshold that is not an integer gives 0.
    const int32_t threshold = StrToIntDef(call->ExpandBraces(call->Item(6)).trimmed(), 0);
    const double x = deck.CoordTextToUnitsX(call->NumberParam(1));
    const double y = deck.CoordTextToUnitsY(call->NumberParam(2));
    const double w = deck.CoordTextToUnitsX(call->NumberParam(3));
    const double h = deck.CoordTextToUnitsY(call->NumberParam(4));
    // With Correction set, the right and bottom edges move out one pixel, so the pixel at x+w and
    // y+h is searched too.
    const int32_t c = deck.Correction ? 1 : 0;
    const EdgeRect area { deck.UnitsToPixelsX(call->Canvas, x), deck.UnitsToPixelsY(call->Canvas, y),
        deck.UnitsToPixelsX(call->Canvas, x + w) + c, deck.UnitsToPixelsY(call->Canvas, y + h) + c };
    const EdgeRect bounds = FindContentBounds(bitmap, area, ColorToQRgb(deck.ParseColor(color)), threshold);
    TarCounters& counters = deck.Counters;
    // The bounds found in pixels go back to units and then to thousandths.
    counters.PL = Thousandths(deck.PixelsToUnitsX(bounds.Left));
    counters.PR = Thousandths(deck.PixelsToUnitsX(bounds.Right));
    counters.PT = Thousandths(deck.PixelsToUnitsY(bounds.Top));
    counters.PB = Thousandths(deck.PixelsToUnitsY(bounds.Bottom));
    return true;
}

bool TEngine::DoImageSize(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const QString name = NormalizePath(call->ExpandBraces(call->Element(1)));
    const QString file = FindImageFile(deck, name);
    // A missing file is reported by its bare name, and only when there is one: a name ending in a
    // separator, such as "cards/", reports nothing.
    if (file.isEmpty()) {
        if (const QString bare = QFileInfo(name).fileName(); !bare.isEmpty())
            call->Report(u"Missing image file <" + bare + u'>');
        return true;
    }
    const ImageFileData picture = ReadImageFile(file);
    // An unreadable file is reported with the name as written, and IW and IH keep their values.
    if (!picture) {
        call->Report(u"Image corrupted <" + name + u'>');
        return true;
    }
    // Only a file that was read is recorded as used before its pixel size goes into IW and IH.
    deck.AddUsedFile(file, QStringLiteral("IMAGESIZE"), line);
    deck.Counters.IW = picture.Image.width();
    deck.Counters.IH = picture.Image.height();
    return true;
}
