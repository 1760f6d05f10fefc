// BACKGROUND, BLEED and CONTOUR: effects on what is already on the card rather than shapes of their own.
#include "script/u_TEngine.h"

#include "cardbuild/u_TDeck_DrawContour.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Convert.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Background.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The rows [from, to) of the bitmap each made a copy of row source, within the columns
// [left, right); rows and columns outside the bitmap are left out.
void CopyRowOver(QImage& bitmap, int32_t source, int32_t from, int32_t to, int32_t left, int32_t right)
{
    const int32_t first = std::max(left, 0);
    const int32_t last = std::min(right, bitmap.width());
    if (source < 0 || source >= bitmap.height() || first >= last)
        return;
    // Taken writable first, so that the rows below never detach the bitmap under it.
    const QRgb* pattern = reinterpret_cast<const QRgb*>(bitmap.scanLine(source));
    for (int32_t y = std::max(from, 0); y < std::min(to, bitmap.height()); ++y) {
        if (y == source)
            continue;
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        std::memcpy(row + first, pattern + first, size_t(last - first) * sizeof(QRgb));
    }
}

// Columns [from, to) of the row take the colour of column source; nothing outside the row.
void SpreadPixel(QRgb* row, int32_t width, int32_t source, int32_t from, int32_t to)
{
    if (source < 0 || source >= width)
        return;
    const QRgb colour = row[source];
    const int32_t first = std::clamp(from, 0, width);
    const int32_t last = std::clamp(to, 0, width);
    if (first < last)
        std::fill(row + first, row + last, colour);
}

// The rectangle with edges far outside the bitmap held just outside it: what it reaches within
// the bitmap is unchanged, and no edge plus or minus one overflows.
EdgeRect NearBitmap(const EdgeRect& r, const QImage& bitmap)
{
    const auto held = [](int32_t edge, int32_t size) { return std::clamp(edge, -1, size + 1); };
    return { held(r.Left, bitmap.width()), held(r.Top, bitmap.height()), held(r.Right, bitmap.width()),
        held(r.Bottom, bitmap.height()) };
}

// The border pixels of inner extended outwards to outer: the rows of inner first, sideways,
// then the columns of outer up and down, so that the corners take the extended rows' colours.
void ExtendBorder(QImage& bitmap, const EdgeRect& inner, const EdgeRect& outer)
{
    const int32_t width = bitmap.width();
    for (int32_t y = std::max(inner.Top, 0); y <= std::min(inner.Bottom, bitmap.height() - 1); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        SpreadPixel(row, width, inner.Left, outer.Left, inner.Left);
        SpreadPixel(row, width, inner.Right - 1, inner.Right, outer.Right);
    }
    CopyRowOver(bitmap, inner.Top, outer.Top, inner.Top, outer.Left, outer.Right + 1);
    CopyRowOver(bitmap, inner.Bottom - 1, inner.Bottom, outer.Bottom, outer.Left, outer.Right + 1);
}

// The flags: M Manhattan distances (E, the default, changes nothing); the rule of the colour
// shift S, I, N or O, the last of these in that order when several are given.
BackgroundStyle ReadBackgroundStyle(HandlerCall& call)
{
    BackgroundStyle style;
    const QString flags = call.Has(6) ? call.FlagsParam(6, QStringLiteral("BACKGROUND")) : QString();
    style.Euclidean = !flags.contains(u'M');
    constexpr std::pair<char16_t, BackgroundRule> rules[] = { { u'S', BackgroundRule::Superior },
        { u'I', BackgroundRule::Inferior }, { u'N', BackgroundRule::Even }, { u'O', BackgroundRule::Odd } };
    for (const auto& [letter, rule] : rules)
        if (flags.contains(QChar(letter)))
            style.Rule = rule;
    if (call.Has(7))
        style.Distance = call.Deck.CoordTextToPixelsX(call.NumberParam(7), call.Canvas);
    const auto shift = [&call](qsizetype i) {
        return call.Has(i) ? RoundToInt32(call.Deck.CoordTextToUnitsX(call.NumberParam(i))) : 0;
    };
    style.RedShift = shift(8);
    style.GreenShift = shift(9);
    style.BlueShift = shift(10);
    return style;
}

ContourStyle ReadContourStyle(HandlerCall& call)
{
    ContourStyle style;
    const QString colors = call.TextParam(5);
    style.Colors = colors.isEmpty() ? QStringLiteral("#000000") : colors;
    if (call.Has(6))
        style.Thickness = std::max(0, BracedLengthParam(call, 6));
    if (call.Has(7)) {
        const QString pattern = call.ElementOf(UpperAscii(call.Item(7)));
        style.Pattern = IsBraced(pattern) ? call.ExpandBraces(pattern) : pattern;
    }
    style.Distance = style.Thickness;
    if (call.Has(8)) {
        const int32_t distance = BracedLengthParam(call, 8);
        style.WidenSpacing = distance < 0;
        style.Distance = std::abs(distance);
    }
    if (call.Has(9))
        style.Random = std::max(0, BracedLengthParam(call, 9));
    if (call.Has(10))
        style.Offset = BracedLengthParam(call, 10);
    return style;
}

} // namespace

bool TEngine::DoBackground(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const EdgeRect box = SizedBoxParam(*call, 1);
    const QString frames = UpperAscii(call->Item(5).trimmed());
    const BackgroundStyle style = ReadBackgroundStyle(*call);
    const std::vector<TObjRect> rects = deck.FrameBackgroundRects(frames, call->Canvas);
    DrawBackgroundPattern(bitmap, BoxArea(box, deck.Correction), rects, style);
    deck.SetLastDrawnRect(box.Left, box.Top, box.Right, box.Bottom);
    return true;
}

bool TEngine::DoBleed(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const EdgeRect inner = SizedBoxParam(*call, 1);
    const EdgeRect outer = call->Count() >= 9 ? SizedBoxParam(*call, 5) : EdgeRect { 0, 0, bitmap.width(), bitmap.height() };
    ExtendBorder(bitmap, NearBitmap(inner, bitmap), NearBitmap(outer, bitmap));
    deck.SetLastDrawnRect(outer.Left, outer.Top, outer.Right, outer.Bottom);
    return true;
}

bool TEngine::DoContour(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const EdgeRect box = SizedBoxParam(*call, 1);
    const ContourStyle style = ReadContourStyle(*call);
    DrawContour(deck, bitmap, BoxArea(box, deck.Correction), style);
    return true;
}
