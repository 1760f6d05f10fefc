// EDGE and CORRECTION, the pen of a shape and its custom dash pattern, and the zero-size warning
// of the directive check.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <algorithm>

namespace {

// EDGE type words and what each sets: the type, and NULL's no-line flag.
struct EdgeTypeWord {
    const char16_t* Word;
    uint8_t Type;
    bool Null;
};
// NULL shares type 5 with CUSTOM. EdgeNull tells them apart, and ShapePen checks it first. CUSTOM
// is not in the table because it also reads a pattern.
constexpr EdgeTypeWord EdgeTypeWords[]
    = { { u"SOLID", 0, false }, { u"DASH", 1, false }, { u"DOT", 2, false }, { u"DASHDOT", 3, false },
          { u"DASHDOTDOT", 4, false }, { u"INSIDE", 6, false }, { u"NULL", 5, true } };

// Type codes as stored in deck.EdgeType. Any code outside 1 to 6 draws solid.
TPenStyle EdgeLineStyle(uint8_t type)
{
    switch (type) {
    case 1:
        return TPenStyle::Dash;
    case 2:
        return TPenStyle::Dot;
    case 3:
        return TPenStyle::DashDot;
    case 4:
        return TPenStyle::DashDotDot;
    case 5:
        return TPenStyle::UserStyle;
    case 6:
        return TPenStyle::InsideFrame;
    default:
        return TPenStyle::Solid;
    }
}

} // namespace

// Sets the deck's pen state, which ShapePen and CreateLinePen read for every later shape. A type
// word that is not known leaves the previous type in place.
bool TEngine::DoEdge(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const QString type = UpperAscii(call->Element(1));
    if (type == u"CUSTOM") {
        deck.EdgeType = 5;
        // The CUSTOM pattern is item 2, uppercased and resolved as an element. BuildDashPattern
        // reads it later.
        deck.EdgePattern = call->ElementOf(UpperAscii(call->Item(2)));
        deck.EdgeNull = false;
    } else {
        // The words are distinct, so at most one entry matches even though the loop does not stop
        // at a match.
        for (const EdgeTypeWord& word : EdgeTypeWords) {
            if (type != QStringView(word.Word))
                continue;
            deck.EdgeType = word.Type;
            deck.EdgePattern.clear();
            deck.EdgeNull = word.Null;
        }
    }
    if (call->Count() > 3) {
        // The word's index (0 ROUND, 1 SQUARE, 2 FLAT) is the code CreateLinePen maps to a cap. An
        // unknown word keeps the previous tip. The join below works the same way.
        if (const auto tip = WordIndex(UpperAscii(call->Element(3)), { u"ROUND", u"SQUARE", u"FLAT" }))
            deck.EdgeTip = *tip;
    }
    if (call->Count() > 4) {
        if (const auto join = WordIndex(UpperAscii(call->Element(4)), { u"ROUND", u"BEVEL", u"MITER" }))
            deck.EdgeJoin = *join;
    }
    return true;
}

bool TEngine::DoCorrection(TDeck& deck, const QString& params, int32_t card, bool force)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, 0, false);
    if (!call)
        return false;
    // Only ON switches correction on. Any other word, or none, switches it off. MANDALA adds one
    // pixel to its width and height when it is on.
    deck.Correction = UpperAscii(call->Item(1)) == u"ON";
    return true;
}

// Fills the engine's DashPattern with alternating on and off lengths in pixels. O is a dot of 1, D
// a dash of twice the width, and S a gap of twice the width. Neighbouring dashes merge into one
// entry, as do neighbouring gaps. Width 3 and "ODS" give {7, 6}.
void TEngine::BuildDashPattern(const QString& pattern, int32_t width)
{
    DashPattern.clear();
    // An empty pattern means "OS", one dot and one gap.
    QString letters = pattern.isEmpty() ? QStringLiteral("OS") : pattern;
    // A pattern of gaps alone has no dash to start from.
    if (std::all_of(letters.begin(), letters.end(), [](QChar c) { return c == u'S'; }))
        return;
    // Leading gaps are rotated to the end so the list starts with a dash: "SSO" becomes "OSS" and
    // gives {1, 12}.
    while (letters.front() == u'S')
        letters = letters.sliced(1) + u'S';
    // A negative width counts as 0, so D and S then add nothing.
    const uint32_t wide = uint32_t(std::max(0, width)) * 2;
    const auto dashLength = [wide](QChar c) -> uint32_t { return c == u'O' ? 1 : c == u'D' ? wide : 0; };
    DashPattern.push_back(dashLength(letters.front()));
    for (qsizetype i = 1; i < letters.size(); ++i) {
        const QChar letter = letters[i];
        const QChar previous = letters[i - 1];
        const bool afterDash = previous == u'O' || previous == u'D';
        if (!afterDash && previous != u'S')
            continue;
        if (letter == u'O' || letter == u'D') {
            if (afterDash)
                DashPattern.back() += dashLength(letter);
            else
                DashPattern.push_back(dashLength(letter));
        } else if (letter == u'S') {
            if (afterDash)
                DashPattern.push_back(wide);
            else
                DashPattern.back() += wide;
        }
    }
}

int32_t ShapeThickness(HandlerCall& call, qsizetype i)
{
    // An absent item gives 1, and any given value is raised to at least 1.
    return call.Has(i) ? std::max(1, BracedLengthParam(call, i)) : 1;
}

// Tip 1 is square and 2 flat; join 1 is bevel and 2 miter; anything else is round. The dash list
// is passed only for type 5, so other styles ignore it.
TPen CreateLinePen(const TDeck& deck, TColor color, int32_t width, std::span<const uint32_t> dashes)
{
    const PenEndCap cap = deck.EdgeTip == 1 ? PenEndCap::Square
        : deck.EdgeTip == 2                 ? PenEndCap::Flat
                                            : PenEndCap::Round;
    const PenJoin join = deck.EdgeJoin == 1 ? PenJoin::Bevel
        : deck.EdgeJoin == 2                ? PenJoin::Miter
                                            : PenJoin::Round;
    const bool custom = deck.EdgeType == 5;
    return GeometricPen(
        color, width, EdgeLineStyle(deck.EdgeType), cap, join, custom ? dashes : std::span<const uint32_t>());
}

// Checked in order: the plain pen, then NULL's clear pen, then CUSTOM. CUSTOM rebuilds the
// engine's shared DashPattern at this thickness on every call, and a pattern that yields no dashes
// falls back to a clear pen.
TPen ShapePen(TEngine& engine, const TDeck& deck, TColor color, int32_t thickness)
{
    if (deck.IsPlainPen())
        return TPen { color, thickness, TPenStyle::Solid, false, PenEndCap::Round, PenJoin::Round, {} };
    if (deck.EdgeNull)
        return TPen { color, thickness, TPenStyle::Clear, false, PenEndCap::Round, PenJoin::Round, {} };
    if (deck.EdgeType == 5) {
        engine.BuildDashPattern(deck.EdgePattern, thickness);
        if (engine.DashPattern.empty())
            return TPen { color, thickness, TPenStyle::Clear, false, PenEndCap::Round, PenJoin::Round, {} };
    }
    return CreateLinePen(deck, color, thickness, engine.DashPattern);
}

// Reports the canvas's dash limit once, whenever any stroke was cut.
void ReportCutDashes(HandlerCall& call, const TCanvas& canvas)
{
    if (canvas.CutStrokes > 0)
        call.Report(QStringLiteral("Dashed border stopped after %1 dashes").arg(TCanvas::DashLimit));
}

// An absent item gives an empty string. The item is uppercased before being resolved as an
// element, then expanded when braced.
QString UpperBracedParam(HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return {};
    const QString element = call.ElementOf(UpperAscii(call.Item(i)));
    return IsBraced(element) ? call.ExpandBraces(element) : element;
}

// Both items are expanded in place, so later reads of them see the expanded text. Both are
// converted as coordinates.
QPoint PointParam(HandlerCall& call, qsizetype xItem)
{
    call.ExpandItemBraces(xItem);
    call.ExpandItemBraces(xItem + 1);
    return { call.Deck.CoordTextToPixelsX(call.Element(xItem), call.Canvas),
        call.Deck.CoordTextToPixelsY(call.Element(xItem + 1), call.Canvas) };
}

// The span must not be empty, since it starts from front(). Right and Bottom are the largest
// coordinates themselves, not one past them.
EdgeRect BoundsOf(std::span<const QPoint> points)
{
    EdgeRect r { points.front().x(), points.front().y(), points.front().x(), points.front().y() };
    for (const QPoint p : points) {
        r.Left = std::min(r.Left, p.x());
        r.Top = std::min(r.Top, p.y());
        r.Right = std::max(r.Right, p.x());
        r.Bottom = std::max(r.Bottom, p.y());
    }
    return r;
}
