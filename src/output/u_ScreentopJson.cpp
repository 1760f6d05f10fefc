/*
 * Builds JSON text for numbered entries of two kinds: card variants, which pair front and back
 * asset indices, and anchors, which place each frame's centre in a container's coordinates.
 * EntriesJson writes the lines by hand, so members keep the order they were listed in and bare
 * values go in exactly as typed. Names can carry a placeholder that is replaced by the entry
 * number.
 */
#include "u_ScreentopJson.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "deck/u_FrameCentimetres.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_RectGeometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPoint>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// In a name, this character is replaced by the entry number, so "Card §" becomes "Card 3" for
// entry 3.
const QChar NumberPlaceholder = QChar(0xA7); // "§"

// A member's value is either a JSON string or written bare, as the user typed it.
struct JsonMember {
    QString Key;
    QString Value;
    bool IsText = false;
};

struct JsonEntry {
    int32_t Number = 0;
    std::vector<JsonMember> Members;
};

// Qt's writer knows which characters JSON must escape; the array only carries the string.
QString JsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // Wrapping text a"b in an array gives ["a\"b"]; dropping the first and last bytes leaves
    // "a\"b", quotes included.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Entry numbers become the object keys, and commas go between members and between entries but
// never after the last. Lines end with CRLF, and an empty list gives "{" and "}" on two lines.
QString EntriesJson(const std::vector<JsonEntry>& entries)
{
    QStringList lines { QStringLiteral("{") };
    for (size_t e = 0; e < entries.size(); ++e) {
        lines.append(QStringLiteral("  \"%1\": {").arg(entries[e].Number));
        const std::vector<JsonMember>& members = entries[e].Members;
        for (size_t m = 0; m < members.size(); ++m) {
            const JsonMember& member = members[m];
            lines.append(QStringLiteral("    ") + JsonString(member.Key) + QStringLiteral(": ")
                + (member.IsText ? JsonString(member.Value) : member.Value)
                + (m + 1 < members.size() ? QStringLiteral(",") : QString()));
        }
        lines.append(e + 1 < entries.size() ? QStringLiteral("  },") : QStringLiteral("  }"));
    }
    lines.append(QStringLiteral("}"));
    return lines.join(QStringLiteral("\r\n"));
}

JsonMember Text(const char* key, const QString& value)
{
    return { QString::fromLatin1(key), value, true };
}

JsonMember Bare(const char* key, const QString& value)
{
    return { QString::fromLatin1(key), value, false };
}

// The element at index, the list wrapping; empty for an empty list.
QString Wrapped(const QStringList& list, qsizetype index)
{
    // For example, index 5 in a three-item list gives the item at index 2.
    return list.isEmpty() ? QString() : list[index % list.size()];
}

// Read data from the script empties an offset of 0, so an empty one must mean 0.
std::optional<int32_t> OffsetValue(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // Text that is not a whole number gives no value, and the caller then skips the variant.
    return TryStrToInt(text);
}

// ---- Variants -------------------------------------------------------------------------------

struct Variant {
    int32_t Card = 0;
    QString FrontAsset;
    QString FrontOffset;
    QString BackCard;
    QString BackAsset;
    QString BackOffset;
};

// Front range i pairs with back range i, both wrapping, and the j-th front card takes the j-th
// back card, also wrapping. If the ranges list cards 1–4 and 10–11, the pairs are 1→10, 2→11, 3→10
// and 4→11. Assets and offsets wrap by range index, not by card.
std::vector<Variant> CollectVariants(const SggVariantFields& fields)
{
    const QStringList frontRanges = SplitSequence(fields.FrontRange);
    const QStringList frontOffsets = SplitSequence(fields.FrontOffset);
    const QStringList frontAssets = SplitSequence(fields.FrontAsset);
    const QStringList backRanges = SplitSequence(fields.BackRange);
    const QStringList backOffsets = SplitSequence(fields.BackOffset);
    const QStringList backAssets = SplitSequence(fields.BackAsset);
    std::vector<Variant> variants;
    for (qsizetype i = 0; i < frontRanges.size(); ++i) {
        const QStringList cards = RangeToList(frontRanges[i], true);
        const QStringList backs = RangeToList(Wrapped(backRanges, i), true);
        // Without a back card no front card has anything to pair with.
        if (backs.isEmpty())
            continue;
        for (qsizetype j = 0; j < cards.size(); ++j) {
            const std::optional<int32_t> card = TryStrToInt(cards[j]);
            // Items that are not numbers are dropped without affecting which back card the others
            // pair with.
            if (!card)
                continue;
            variants.push_back({ *card, Wrapped(frontAssets, i), Wrapped(frontOffsets, i),
                backs[j % backs.size()], Wrapped(backAssets, i), Wrapped(backOffsets, i) });
        }
    }
    // The stable sort orders by front card and keeps the order of ranges for cards that appear
    // more than once.
    std::stable_sort(
        variants.begin(), variants.end(), [](const Variant& a, const Variant& b) { return a.Card < b.Card; });
    return variants;
}

QStringList VariantNames(const TDeck& deck, const QString& name)
{
    const QString trimmed = name.trimmed();
    // A bracketed name found in the labels gives that label's sequence; any other name, including
    // an unknown bracketed one, is used as it stands.
    if (IsBracketed(trimmed)) {
        if (const QString* value = deck.Labels.Find(trimmed))
            return SplitSequence(*value);
    }
    return { trimmed };
}

// The name with " (1)", " (2)" ... until no earlier entry has it, letter case ignored.
QString UniqueName(const QString& name, QSet<QString>& given)
{
    QString unique = name;
    // With "Card" already given, a second "card" becomes "card (1)" and a third "Card (2)",
    // compared after case folding.
    for (int32_t k = 1; given.contains(unique.toCaseFolded()); ++k)
        unique = name + QStringLiteral(" (%1)").arg(k);
    given.insert(unique.toCaseFolded());
    return unique;
}

// ---- Anchors --------------------------------------------------------------------------------

// The area the container stands for: its left and top, and its size in whole centimetres.
struct ReferenceArea {
    double Left = 0;
    double Top = 0;
    int64_t Width = 0;
    int64_t Height = 0;
};

ReferenceArea BoundingArea(const std::vector<TRectD>& rects)
{
    // The bounds start at ±int32 max, so the first rectangle replaces them. For rectangles
    // (1,1,2,2) and (4,0,1,1) this gives left 1, top 0, width 4 and height 3.
    double left = std::numeric_limits<int32_t>::max();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (const TRectD& r : rects) {
        left = std::min(left, r.X);
        top = std::min(top, r.Y);
        right = std::max(right, r.X + r.Width);
        bottom = std::max(bottom, r.Y + r.Height);
    }
    return { left, top, RoundHalfEven(right - left), RoundHalfEven(bottom - top) };
}

struct Container {
    double Width = 1000;
    double Height = 1000;
    int64_t OffsetX = 0;
    int64_t OffsetY = 0;
};

// The point u, v of the area in container coordinates: the longer side spans the container.
QPoint ContainerPoint(double u, double v, const ReferenceArea& area, const Container& c)
{
    // An area with no width or height maps every point to (0,0), without the offsets.
    if (area.Width == 0 || area.Height == 0)
        return {};
    const double w = double(area.Width);
    const double h = double(area.Height);
    int64_t x = 0;
    int64_t y = 0;
    // The longer side spans the whole container and the shorter one is scaled by r. On a 4×3 area
    // with a 1000×1000 container, the centre (2,1.5) maps to (0,0) and the corner (4,3) to
    // (500,375).
    if (w >= h) {
        const double r = h / w;
        x = RoundHalfEven(c.Width * u / w - c.Width / 2);
        y = RoundHalfEven(c.Height * v * r / h - c.Height * r / 2);
    } else {
        const double r = w / h;
        x = RoundHalfEven(c.Width * u * r / w - c.Width * r / 2);
        y = RoundHalfEven(c.Height * v / h - c.Height / 2);
    }
    // The offsets are added in 64 bits and then clamped into int32.
    return QPoint(int(ClampToInt32(x + c.OffsetX)), int(ClampToInt32(y + c.OffsetY)));
}

} // namespace

QString BuildSggVariants(const TDeck& deck, const SggVariantFields& fields)
{
    const std::vector<Variant> variants = CollectVariants(fields);
    const QStringList names = VariantNames(deck, fields.Name);
    QSet<QString> given;
    std::vector<JsonEntry> entries;
    for (size_t e = 0; e < variants.size(); ++e) {
        const Variant& v = variants[e];
        const std::optional<int32_t> frontOffset = OffsetValue(v.FrontOffset);
        const std::optional<int32_t> backCard = TryStrToInt(v.BackCard);
        const std::optional<int32_t> backOffset = OffsetValue(v.BackOffset);
        if (!frontOffset || !backCard || !backOffset)
            continue;
        // The number is the position in the sorted list plus one, so skipped variants leave gaps
        // in the numbering. Names also wrap by that position.
        const auto n = int32_t(e + 1);
        QString name = Wrapped(names, e);
        name.replace(NumberPlaceholder, QString::number(n));
        entries.push_back({ n,
            { Text("kind", fields.Kind.trimmed()), Text("name", UniqueName(name, given)),
                Text("frontFillColor", QStringLiteral("#ffffff")),
                Text("backFillColor", QStringLiteral("#ffffff")),
                Text("strokeColor", QStringLiteral("#000000")), Text("frontAsset", v.FrontAsset.trimmed()),
                Bare("frontAssetIndex", QString::number(int64_t(v.Card) + *frontOffset)),
                Text("backAsset", v.BackAsset.trimmed()),
                Bare("backAssetIndex", QString::number(int64_t(*backCard) + *backOffset)) } });
    }
    return EntriesJson(entries);
}

QString SggFrameReference(const SggAnchorFields& fields)
{
    const QString reference = fields.Frames.trimmed();
    return reference.isEmpty() ? QStringLiteral("*") : reference;
}

std::optional<SggAnchors> BuildSggAnchors(TDeck& deck, const SggAnchorFields& fields)
{
    // Without frames there are no anchors. Each frame named twice counts once, and a frame with no
    // rectangle gets a default rectangle that still takes part in the bounding area.
    QStringList frames = deck.FrameRefList(SggFrameReference(fields));
    if (frames.isEmpty())
        return std::nullopt;
    frames.removeDuplicates();
    std::vector<TRectD> rects;
    rects.reserve(size_t(frames.size()));
    for (const QString& frame : frames)
        rects.push_back(FrameRectInCm(deck, frame, true).value_or(TRectD {}));

    // A relative layout uses the frames' bounding box; otherwise the area is the whole card from
    // the origin, rounded to whole units.
    const ReferenceArea area = fields.Relative
        ? BoundingArea(rects)
        : ReferenceArea { 0, 0, RoundHalfEven(deck.CardWidth), RoundHalfEven(deck.CardHeight) };
    // A container size or offset that cannot be read falls back to 1000 for the size and 0 for the
    // offset.
    const Container container { double(StrToIntDef(fields.ContainerWidth, 1000)),
        double(StrToIntDef(fields.ContainerHeight, 1000)), StrToIntDef(fields.OffsetX, 0),
        StrToIntDef(fields.OffsetY, 0) };
    std::vector<JsonEntry> entries;
    for (size_t s = 0; s < rects.size(); ++s) {
        const TRectD& r = rects[s];
        const QPointF centre = RectCenterF(r.X, r.Y, r.Width, r.Height);
        // The centre is taken relative to the area's top left before it is mapped.
        const QPoint point = ContainerPoint(centre.x() - area.Left, centre.y() - area.Top, area, container);
        const auto number = int32_t(s + 1);
        QString name = fields.Name;
        name.replace(NumberPlaceholder, QString::number(number));
        // Capacity and the three flags are inserted bare, just as typed, so they are only valid
        // JSON when the user wrote a valid JSON value.
        entries.push_back({ number,
            { Text("kind", fields.Kind.trimmed()), Text("name", name), Bare("x", QString::number(point.x())),
                Bare("y", QString::number(point.y())), Bare("capacity", fields.Capacity),
                Bare("autoRotate", fields.AutoRotate), Bare("setContainer", fields.SetContainer),
                Bare("setTile", fields.SetTile) } });
    }
    // The count is the number of distinct frames, since every rectangle gives an entry.
    return SggAnchors { EntriesJson(entries), int32_t(entries.size()) };
}
