// COOICON's view of the icons drawn on the card.
#include "u_IconSections.h"

#include "u_TDeck.h"

#include "core/u_Function_Convert.h" // FloatToGeneral, RoundHalfEven, TryStrToInt
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Small.h" // ShiftChars
#include "deck/u_DeckRecords.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The amount ICONS shifts a key by to record its unscaled space.
constexpr int32_t kUnscaledShift = 32;

bool IsRepeatOf(const QString& key, QChar c)
{
    // An empty key also counts as a repeat, but the only caller rejects empty keys first.
    return std::all_of(key.begin(), key.end(), [c](QChar k) { return k == c; });
}

// The kind fixes how many values a section yields, whether the last two become width and height,
// and which placeholder stands for no match.
enum class SectionKind { Rectangle, Point, Triangle, Line };

// Each section as corner indices into the bounds' reference values, see SectionPoints.
enum Ref : uint8_t { L, T, R, B, CX, CY, SubL, SubR, SubT, SubB, MidL, MidR, MidT, MidB, Off };

struct Section {
    SectionKind Kind;
    std::vector<Ref> Values; // x, y pairs
};

// The empty name is the whole space. The nine two-letter anchors are sub-rectangles of the
// percentage size. TW, CW and BW are full-width bands and HL, HC and HR full-height bands. P names
// points, H names the halves cut on a diagonal, T names triangles pointing from an edge, and E
// names edges and diagonals.
const QHash<QString, Section>& Sections()
{
    using K = SectionKind;
    static const QHash<QString, Section> sections {
        { "", { K::Rectangle, { L, T, R, B } } },
        { "TL", { K::Rectangle, { L, T, SubL, SubT } } },
        { "TC", { K::Rectangle, { MidL, T, MidR, SubT } } },
        { "TR", { K::Rectangle, { SubR, T, R, SubT } } },
        { "CL", { K::Rectangle, { L, MidT, SubL, MidB } } },
        { "CC", { K::Rectangle, { MidL, MidT, MidR, MidB } } },
        { "CR", { K::Rectangle, { SubR, MidT, R, MidB } } },
        { "BL", { K::Rectangle, { L, SubB, SubL, B } } },
        { "BC", { K::Rectangle, { MidL, SubB, MidR, B } } },
        { "BR", { K::Rectangle, { SubR, SubB, R, B } } },
        { "TW", { K::Rectangle, { L, T, R, SubT } } },
        { "CW", { K::Rectangle, { L, MidT, R, MidB } } },
        { "BW", { K::Rectangle, { L, SubB, R, B } } },
        { "HL", { K::Rectangle, { L, T, SubL, B } } },
        { "HC", { K::Rectangle, { MidL, T, MidR, B } } },
        { "HR", { K::Rectangle, { SubR, T, R, B } } },
        { "PTL", { K::Point, { L, T } } },
        { "PTC", { K::Point, { CX, T } } },
        { "PTR", { K::Point, { R, T } } },
        { "PCL", { K::Point, { L, CY } } },
        { "PCC", { K::Point, { CX, CY } } },
        { "PCR", { K::Point, { R, CY } } },
        { "PBL", { K::Point, { L, B } } },
        { "PBC", { K::Point, { CX, B } } },
        { "PBR", { K::Point, { R, B } } },
        { "HTL", { K::Triangle, { L, T, R, T, L, B } } },
        { "HTR", { K::Triangle, { L, T, R, T, R, B } } },
        { "HBL", { K::Triangle, { L, T, R, B, L, B } } },
        { "HBR", { K::Triangle, { R, T, R, B, L, B } } },
        { "TTL", { K::Triangle, { L, T, R, CY, CX, B } } },
        { "TTC", { K::Triangle, { CX, T, R, B, L, B } } },
        { "TTR", { K::Triangle, { R, T, CX, B, L, CY } } },
        { "TCL", { K::Triangle, { L, CY, R, T, R, B } } },
        { "TCR", { K::Triangle, { R, CY, L, B, L, T } } },
        { "TBL", { K::Triangle, { L, B, CX, T, R, CY } } },
        { "TBC", { K::Triangle, { CX, B, L, T, R, T } } },
        { "TBR", { K::Triangle, { R, B, L, CY, CX, T } } },
        { "ET", { K::Line, { L, T, R, T } } },
        { "EB", { K::Line, { L, B, R, B } } },
        { "EL", { K::Line, { L, T, L, B } } },
        { "ER", { K::Line, { R, T, R, B } } },
        { "ED", { K::Line, { L, T, R, B } } },
        { "EG", { K::Line, { L, B, R, T } } },
    };
    return sections;
}

const Section& UnknownSection()
{
    // Every Off value becomes -999. Coordinates then turns the rectangle's width and height into
    // 0, giving -999,-999,0,0 in pixels before conversion.
    static const Section unknown { SectionKind::Rectangle, { Off, Off, Off, Off } };
    return unknown;
}

// The placeholder texts when no icon matches.
QString NothingDrawn(SectionKind kind)
{
    switch (kind) {
    case SectionKind::Point:
        // These placeholders are returned as written, without conversion to script units.
        return QStringLiteral("-999,-999");
    case SectionKind::Triangle:
        return QStringLiteral("-999,-999,-999,-999,-999,-999");
    case SectionKind::Line:
        return QStringLiteral("-999,-999,-999,-999");
    case SectionKind::Rectangle:
        break;
    }
    return QStringLiteral("-999,-999,0.0000001,0.0000001");
}

// The first piece of key, at steps of the recorded key's length, equal to it.
bool KeyHolds(const QString& key, const QString& recorded)
{
    // Compares only pieces aligned at multiples of the recorded key's length. With recorded "AB",
    // key "ABAB" matches, but "XAB" does not, because its pieces are "XA" and "B".
    const qsizetype n = recorded.size();
    if (n == 0)
        return false;
    for (qsizetype at = 0; at < key.size(); at += n)
        if (QStringView(key).mid(at, n) == recorded)
            return true;
    return false;
}

// Left and Top start high and Right and Bottom at 0, so the first match replaces all four. Any
// separates an empty result from real bounds. 64-bit fields keep Left plus Width from overflowing.
struct Bounds {
    int64_t Left = INT32_MAX;
    int64_t Top = INT32_MAX;
    int64_t Right = 0;
    int64_t Bottom = 0;
    bool Any = false;
};

Bounds MatchingBounds(const std::vector<TIconRect>& rects, const QString& key, int32_t index)
{
    Bounds b;
    for (const TIconRect& r : rects) {
        // Index 0 takes every matching record. Any other index takes only the record with that
        // occurrence number, so the union covers just that icon.
        if (!KeyHolds(key, r.Key) || (index != 0 && r.Rect.Index != index))
            continue;
        b.Any = true;
        b.Left = std::min<int64_t>(b.Left, r.Rect.Left);
        b.Top = std::min<int64_t>(b.Top, r.Rect.Top);
        b.Right = std::max<int64_t>(b.Right, int64_t(r.Rect.Left) + r.Rect.Width);
        b.Bottom = std::max<int64_t>(b.Bottom, int64_t(r.Rect.Top) + r.Rect.Height);
    }
    return b;
}

int32_t WholePercent(const QString& text)
{
    // Text that TryStrToInt rejects, after trimming, gives 100.
    return TryStrToInt(text.trimmed()).value_or(100);
}

// The section's reference values in pixels; every rounding once, halves to even.
int64_t RefValue(Ref ref, const Bounds& b, int64_t w, int64_t h)
{
    // The centre can fall on a half pixel and is rounded only where it is used.
    const double midX = double(b.Left) + double(b.Right - b.Left) / 2;
    const double midY = double(b.Top) + double(b.Bottom - b.Top) / 2;
    switch (ref) {
    case L: return b.Left;
    case T: return b.Top;
    case R: return b.Right;
    case B: return b.Bottom;
    case CX: return RoundHalfEven(midX);
    case CY: return RoundHalfEven(midY);
    case SubL: return b.Left + w;
    case SubR: return b.Right - w;
    case SubT: return b.Top + h;
    case SubB: return b.Bottom - h;
    // With Left 10, Right 110 and w 25: midX is 60, so MidL is 47.5 rounded to even, giving 48.
    // MidR is 72.5, giving 72. SubL is 35 and SubR is 85.
    case MidL: return RoundHalfEven(midX - double(w) / 2);
    case MidR: return RoundHalfEven(midX + double(w) / 2);
    case MidT: return RoundHalfEven(midY - double(h) / 2);
    case MidB: return RoundHalfEven(midY + double(h) / 2);
    case Off: break;
    }
    return -999;
}

QString Coordinates(const TDeck& deck, const Section& section, const Bounds& b, int32_t widthPct, int32_t heightPct)
{
    // w and h are the percentage of the span. A span of 100 at 25 percent gives 25.
    const int64_t w = RoundHalfEven(double(b.Right - b.Left) * widthPct / 100);
    const int64_t h = RoundHalfEven(double(b.Bottom - b.Top) * heightPct / 100);
    std::vector<int64_t> values;
    for (const Ref ref : section.Values)
        values.push_back(RefValue(ref, b, w, h));
    // Rectangles are stored as two corners and written as left, top, width and height. TC above
    // becomes 48 and a width of 72 minus 48, which is 24.
    if (section.Kind == SectionKind::Rectangle) {
        values[2] -= values[0];
        values[3] -= values[1];
    }
    QStringList texts;
    for (size_t i = 0; i < values.size(); ++i) {
        // Values alternate x and y, so even positions convert with the X scale and odd ones with
        // the Y scale. The clamp keeps the narrowing to int32 in range.
        const int32_t pixels = int32_t(std::clamp<int64_t>(values[i], INT32_MIN, INT32_MAX));
        texts << FloatToGeneral(i % 2 == 0 ? deck.PixelsToUnitsX(pixels) : deck.PixelsToUnitsY(pixels));
    }
    return texts.join(u',');
}

} // namespace

bool IsIconSectionType(QStringView type)
{
    // Every "O" is removed, so "OTL" checks "TL", and "O" alone checks the empty name of the whole
    // space. The rest of the name is compared with its case as given.
    return Sections().contains(type.toString().remove(u'O'));
}

QString IconSectionCoords(const TDeck& deck, const QString& key, const QString& type, const QString& widthPercent,
    const QString& heightPercent, int32_t index)
{
    // The key is trimmed and upper-cased. An "O" in the type also shifts it by the same amount
    // ICONS uses, so it matches only the shifted keys that ICONS recorded for unscaled spaces.
    QString sought = UpperAscii(key.trimmed());
    QString sectionName = type;
    if (sectionName.contains(u'O')) {
        sectionName.remove(u'O');
        sought = ShiftChars(sought, kUnscaledShift);
    }
    const auto known = Sections().constFind(sectionName);
    // A name not in the table takes the all-Off rectangle instead of failing.
    const Section& section = known == Sections().constEnd() ? UnknownSection() : known.value();
    const Bounds bounds = MatchingBounds(deck.GetIconRects(), sought, index);
    // The placeholder follows the section's kind, so a point still gets two values and a triangle
    // six.
    if (!bounds.Any)
        return NothingDrawn(section.Kind);
    return Coordinates(deck, section, bounds, WholePercent(widthPercent), WholePercent(heightPercent));
}

// ---- The deck's record of drawn icons ----------------------------------------------------

void TDeck::AddIconRect(const QString& key, const EdgeRect& rect)
{
    const QString trimmed = key.trimmed();
    // Keys that are empty, or made only of "<", ">" or "_", are not recorded.
    if (trimmed.isEmpty() || IsRepeatOf(trimmed, u'<') || IsRepeatOf(trimmed, u'>') || IsRepeatOf(trimmed, u'_'))
        return;
    // Counted by the text as recorded: the unscaled keys, shifted out of the upper case,
    // number their own occurrences.
    const auto same = std::count_if(
        m_iconRects.begin(), m_iconRects.end(), [&](const TIconRect& r) { return r.Key == trimmed; });
    // The count of earlier records with the same text, plus one, numbers this occurrence from 1.
    // MatchingBounds selects by this number when given a non-zero index.
    TIconRect recorded { trimmed, TRectData(int32_t(same) + 1) };
    recorded.Rect.SetRect(rect);
    m_iconRects.push_back(recorded);
}

void TDeck::ClearIconRects() { m_iconRects.clear(); }

int32_t TDeck::CountIconRects(const QString& key) const
{
    // The sought key is upper-cased and compared with the text exactly as recorded.
    const QString sought = UpperAscii(key.trimmed());
    return int32_t(std::count_if(
        m_iconRects.begin(), m_iconRects.end(), [&](const TIconRect& r) { return r.Key == sought; }));
}
