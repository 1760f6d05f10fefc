/*
 * Carries out the CALC operations on "|"-separated value sequences. The numeric ones go through
 * MapNumbers: each element has its text expressions expanded with the deck's counters and labels,
 * is read as a number, passes a domain check, goes through the operation and is formatted again.
 * MapElements handles text operations, where every element gives one slot. MapPairs pairs two
 * sequences, cycling the shorter one. CalcLogical changes the deck's card number for a while and
 * sets it back, so callers see it unchanged.
 */
#include "u_Function_Calc.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Halves to even on the tenth decimal, so sin(180 degrees) comes out as 0.
double Round10(double value) { return double(RoundHalfEven(value / 1e-10)) * 1e-10; }

// Inverse sine and cosine exist for -1 to 1 only; other values are left out like non-numbers.
std::optional<double> InUnitRange(double value)
{
    return value >= -1.0 && value <= 1.0 ? std::optional<double>(value) : std::nullopt;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The element's expressions are expanded before parsing, so a counter or label can stand in for a
// number. Text that still does not read as a number gives no value.
std::optional<double> ExpandedNumber(TDeck& deck, const QString& element)
{
    return TryStrToFloat(ExpandTextExpressions(element, deck.Counters, &deck.Labels, true));
}

// The numeric element loop: every element that reads as a number and lies in the domain,
// through op, "|"-joined.
template <typename Op>
QString MapNumbers(TDeck& deck, const QString& values, Op op,
    std::optional<double> (*domain)(double) = [](double v) { return std::optional<double>(v); })
{
    // A non-number, or a value the domain rejects, leaves no slot, so the output can be shorter
    // than the input: sin on "30|x|90" gives the two values 0.5 and 1.
    QStringList out;
    for (const QString& element : SplitSequence(values))
        if (const std::optional<double> number = ExpandedNumber(deck, element))
            if (const std::optional<double> value = domain(*number))
                out.append(FloatToGeneral(op(*value)));
    return out.join(u'|');
}

template <typename Op> QString MapElements(const QString& values, Op op)
{
    // Unlike MapNumbers, every element yields a slot here, even when op returns an empty text.
    QStringList out;
    for (const QString& element : SplitSequence(values))
        out.append(op(element));
    return out.join(u'|');
}

qsizetype LastSeparator(const QString& name)
{
    // Whichever of backslash, slash or colon comes last wins. When there is none the result is -1,
    // so the path part is empty and the name part is the whole element. For "C:\a\b.txt" it is 4,
    // giving "C:\a\" and "b.txt".
    return std::max({ name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'), name.lastIndexOf(u':') });
}

std::optional<int32_t> IntegerElement(const QString& element)
{
    // A "$" prefix means hexadecimal. The unsigned value is cast to int32_t, so "$FFFFFFFF" gives
    // -1. A bare "$" or bad digits give no value.
    if (!element.startsWith(u'$'))
        return TryStrToInt(element);
    bool ok = false;
    const uint32_t value = element.mid(1).toUInt(&ok, 16);
    return ok ? std::optional<int32_t>(int32_t(value)) : std::nullopt;
}

// The longer sequence drives, the other is taken cyclically; op gets the paired elements in
// argument order.
template <typename Op> QString MapPairs(const QString& values1, const QString& values2, Op op)
{
    // If either side is empty the loop condition ends at once, so the result is empty. "a|b|c"
    // with "x" gives the pairs (a,x), (b,x), (c,x).
    const TStringListD first = SplitSequence(values1);
    const TStringListD second = SplitSequence(values2);
    const qsizetype n = std::max(first.size(), second.size());
    QStringList out;
    for (qsizetype i = 0; i < n && !first.isEmpty() && !second.isEmpty(); ++i)
        out.append(op(first[i % first.size()], second[i % second.size()]));
    return out.join(u'|');
}

// The average is rounded half to even: 1 and 2 give 1.5, which becomes 2; 2 and 3 give 2.5, which
// also becomes 2.
uint8_t MeanChannel(uint8_t a, uint8_t b) { return uint8_t(RoundHalfEven((double(a) + double(b)) / 2.0)); }

} // namespace

QString CalcSin(TDeck& deck, const QString& values)
{
    return MapNumbers(deck, values, [](double v) { return Round10(std::sin(Radians(v))); });
}

QString CalcCos(TDeck& deck, const QString& values)
{
    return MapNumbers(deck, values, [](double v) { return Round10(std::cos(Radians(v))); });
}

QString CalcTan(TDeck& deck, const QString& values)
{
    return MapNumbers(deck, values, [](double v) {
        // The cosine is rounded before the zero test, so at 90 degrees the tiny leftover cosine
        // counts as 0 and the result is 0, not a huge quotient. At 45 degrees both parts round to
        // 0.7071067812 and the quotient is 1.
        const double c = Round10(std::cos(Radians(v)));
        return c == 0.0 ? 0.0 : Round10(Round10(std::sin(Radians(v))) / c);
    });
}

QString CalcArcSin(TDeck& deck, const QString& values)
{
    // InUnitRange filters first, so an element such as 2 leaves no slot instead of producing NaN
    // from asin.
    return MapNumbers(deck, values, [](double v) { return Round10(Degrees(std::asin(v))); }, InUnitRange);
}

QString CalcArcCos(TDeck& deck, const QString& values)
{
    return MapNumbers(deck, values, [](double v) { return Round10(Degrees(std::acos(v))); }, InUnitRange);
}

QString CalcArcTan(TDeck& deck, const QString& values)
{
    return MapNumbers(deck, values, [](double v) { return Round10(Degrees(std::atan(v))); });
}

QString CalcAbs(TDeck& deck, const QString& values)
{
    return MapNumbers(deck, values, [](double v) { return std::abs(v); });
}

QString CalcCharCodes(const QString& values)
{
    // Characters above 0xFF report the code of "?", which is 63. An empty element contributes
    // nothing.
    QStringList out;
    for (const QString& element : SplitSequence(values))
        for (const QChar c : element)
            out.append(QString::number(c.unicode() <= 0xFF ? c.unicode() : u'?'));
    return out.join(u'|');
}

QString CalcCodeChars(const QString& values)
{
    // Only the low 8 bits are kept, so 321 gives the character with code 65. Elements that are not
    // integers leave no slot.
    QStringList out;
    for (const QString& element : SplitSequence(values))
        if (const std::optional<int32_t> code = IntegerElement(element))
            out.append(QChar(char16_t(uint32_t(*code) & 0xFF)));
    return out.join(u'|');
}

QString CalcFilePath(const QString& values)
{
    return MapElements(values, [](const QString& e) { return e.left(LastSeparator(e) + 1); });
}

QString CalcFileName(const QString& values)
{
    return MapElements(values, [](const QString& e) { return e.mid(LastSeparator(e) + 1); });
}

QString CalcMaxMinOf(TDeck& deck, const QString& values, bool takeLargest)
{
    // Ties keep the first value found. When the split yields no elements, best stays empty and so
    // does the result.
    std::optional<double> best;
    for (const QString& element : SplitSequence(values)) {
        const double value = ExpandedNumber(deck, element).value_or(0.0);
        if (!best || (takeLargest ? value > *best : value < *best))
            best = value;
    }
    return best ? FloatToGeneral(*best) : QString();
}

QString CalcColorComponent(const QString& values, int component)
{
    // Two hex digits are read after the leading character, at offset 1 + 2*(component-1). For
    // "#FF8000", component 2 reads "80" and gives 128. Digits that cannot be parsed give 0.
    return MapElements(values, [component](const QString& e) {
        if (e.size() < 7)
            return QString();
        bool ok = false;
        const uint32_t value = e.mid(1 + 2 * (component - 1), 2).toUInt(&ok, 16);
        return QString::number(ok ? value : 0);
    });
}

QString CalcShift(const QString& values, int count, bool downward)
{
    // For a|b|c|d with count 1 upward, first is 1 and the result is b|c|d|a. Downward, first is 4
    // - 1 = 3, giving d|a|b|c.
    QStringList elements = SplitSequence(values);
    if (elements.isEmpty())
        return QString();
    if (count < 0)
        downward = !downward;
    // Whole turns change nothing, so only the remainder is applied.
    const qsizetype steps = qsizetype(std::abs(int64_t(count)) % elements.size());
    const qsizetype first = downward ? elements.size() - steps : steps;
    std::rotate(elements.begin(), elements.begin() + first, elements.end());
    return elements.join(u'|');
}

QString CalcLogical(TDeck& deck, const QString& condition)
{
    // The sequences are marked once. Each pass then only sets the card number, so the same marked
    // text yields element i for card i.
    const int32_t n = deck.MaxSequenceInText(condition);
    const QString marked = deck.MarkSequencesInText(condition);
    const int32_t savedCard = deck.Counters.CardNumber;
    QStringList out;
    for (int32_t i = 1; i <= n; ++i) {
        deck.Counters.CardNumber = i;
        out.append(deck.EvalCondition(marked, deck.Counters) ? QStringLiteral("_TRUE_") : QStringLiteral("_FALSE_"));
    }
    // The caller's card number comes back, so the loop leaves the counters as they were. With n
    // below 1 no pass runs and the result is empty.
    deck.Counters.CardNumber = savedCard;
    return out.join(u'|');
}

QString CalcMaxMinPair(TDeck& deck, const QString& values1, const QString& values2, bool takeLargest)
{
    const TStringListD first = SplitSequence(values1);
    const TStringListD second = SplitSequence(values2);
    const qsizetype n = std::max(first.size(), second.size());
    QStringList out;
    // Unlike CalcMaxMinOf, a pair where either side is not a number is dropped rather than counted
    // as 0.
    for (qsizetype i = 0; i < n && !first.isEmpty() && !second.isEmpty(); ++i) {
        const std::optional<double> a = ExpandedNumber(deck, first[i % first.size()]);
        const std::optional<double> b = ExpandedNumber(deck, second[i % second.size()]);
        if (a && b)
            out.append(FloatToGeneral(takeLargest ? std::max(*a, *b) : std::min(*a, *b)));
    }
    return out.join(u'|');
}

QString CalcChangeExt(const QString& names, const QString& extensions)
{
    return MapPairs(names, extensions, [](const QString& name, const QString& ext) -> QString {
        // A dot counts only when it comes after the last separator. So "dir.v2/file" with ".txt"
        // gives "dir.v2/file.txt", and "a.b.c" with ".x" gives "a.b.x".
        const qsizetype dot = name.lastIndexOf(u'.');
        return (dot > LastSeparator(name) ? name.left(dot) : name) + ext;
    });
}

QString CalcColorMix(TDeck& deck, const QString& colors1, const QString& colors2)
{
    return MapPairs(colors1, colors2, [&deck](const QString& c1, const QString& c2) {
        // Each channel is averaged half to even: #FF0000 with #0000FF gives 127.5 for red, rounded
        // to 128, and likewise for blue, so the result is #800080.
        const TColorRGB a = ColorToRgb(deck.ParseColor(c1));
        const TColorRGB b = ColorToRgb(deck.ParseColor(c2));
        return ColorToHtml(RgbToColor({ MeanChannel(a.R, b.R), MeanChannel(a.G, b.G), MeanChannel(a.B, b.B) }));
    });
}

QString CalcCount(const QString& texts, const QString& substrings)
{
    const TStringListD subs = SplitSequence(substrings);
    QStringList out;
    // The index runs only over texts, so the texts decide the count of slots while the substrings
    // cycle. With no substrings at all, an empty needle is used.
    qsizetype i = 0;
    for (const QString& text : SplitSequence(texts)) {
        const QString sub = subs.isEmpty() ? QString() : subs[i++ % subs.size()];
        out.append(QString::number(CountSubstring(text, sub)));
    }
    return out.join(u'|');
}
