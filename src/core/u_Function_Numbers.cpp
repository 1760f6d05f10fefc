/*
 * Formats numbers, times and rectangles as text, and reads rectangles and bit strings back. Most
 * formatters rest on FloatToGeneral, RoundHalfEven and the padding helpers PadLeft and ZeroPad.
 * FormatNumberMask fills a mask's "0" and "#" places through FillIntegerPlaces and
 * FillFractionPlaces. FrameSortKey puts a fixed-width key in front of a rectangle text, and
 * StripSortKey cuts it off again. The time functions read the system clock at each call; nothing
 * else keeps state.
 */
#include "u_Function_Numbers.h"

#include "u_Function_Convert.h"
#include "u_TStringListD.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where a "#" place of a number mask has no digit; the text expansion turns it into a blank.
constexpr QChar kBlankMarker = QChar(7);

QString ZeroPad(int64_t value, int32_t width)
{
    return PadLeft(QString::number(value), width, u'0');
}

// Mask places in front of the point, filled from the right with the integer digits.
QString FillIntegerPlaces(QStringView places, QStringView digits)
{
    QString out;
    qsizetype k = digits.size();
    // Places are walked from the right so the last digit lands in the last place, and digits
    // beyond the places are dropped. Mask "#,##0" with digits "5" gives marker, ",", marker,
    // marker, "5": a literal is copied even where no digits are left.
    for (qsizetype i = places.size() - 1; i >= 0; --i) {
        const QChar place = places[i];
        if (place == u'0')
            out.prepend(k > 0 ? digits[--k] : QChar(u'0'));
        else if (place == u'#')
            out.prepend(k > 0 ? digits[--k] : kBlankMarker);
        else
            out.prepend(place);
    }
    return out;
}

// Mask places behind the point, filled from the left with the decimals.
QString FillFractionPlaces(QStringView places, QStringView decimals)
{
    QString out;
    qsizetype j = 0;
    // Decimals fill from the left, and extra ones are dropped without rounding: mask "00#" with
    // decimals "5" gives "5", "0" and a marker.
    for (QChar place : places) {
        if (place == u'0')
            out.append(j < decimals.size() ? decimals[j++] : QChar(u'0'));
        else if (place == u'#')
            out.append(j < decimals.size() ? decimals[j++] : kBlankMarker);
        else
            out.append(place);
    }
    return out;
}

// Blanks, control characters and markers alone do not justify writing the point.
bool HasVisibleChar(QStringView text)
{
    // Code points up to 32, blanks, control characters and the marker 7 among them, are invisible.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 32; });
}

QString PercentText(double percent, bool withSign, bool rounded)
{
    // A zero total divides to infinity or NaN; the helpers give 0 for bad input.
    if (!std::isfinite(percent))
        percent = 0;
    // RoundHalfEven takes halves to the even neighbour: 2.5 gives 2, and 37.5 gives 38.
    const QString number = rounded ? QString::number(RoundHalfEven(percent)) : FloatToGeneral(percent);
    return withSign ? number + u'%' : number;
}

// Puts "," between groups of three digits of an integer text with an optional "-".
QString GroupThousands(const QString& integerText)
{
    // The loop stops before the sign or the first character, so no comma goes there: "-1234567"
    // gets commas at 5 and then 2, giving "-1,234,567".
    const qsizetype firstDigit = integerText.startsWith(u'-') ? 1 : 0;
    QString out = integerText;
    for (qsizetype at = out.size() - 3; at > firstDigit; at -= 3)
        out.insert(at, u',');
    return out;
}

// A magnitude in fixed form with the decimals that 15 significant digits leave, trailing zeros
// removed. Counting decimals at a fixed 15 places would show the binary noise of larger values
// (123.456 minus 123 is 0.456000000000003...) as digits.
QString FixedSignificant15(double magnitude)
{
    // Values below 1 count no integer digits and get 15 decimals. 123.456 gets 12, printed as
    // "123.456000000000" and trimmed to "123.456". From 15 integer digits on, no decimals are
    // printed.
    const qsizetype integerDigits = magnitude < 1 ? 0 : QString::number(std::trunc(magnitude), 'f', 0).size();
    QString fixed
        = QString::number(magnitude, 'f', static_cast<int>(std::max<qsizetype>(0, 15 - integerDigits)));
    // Without a point there are no decimals, and zeros at the end are integer digits that must
    // stay.
    if (!fixed.contains(u'.'))
        return fixed;
    while (fixed.endsWith(u'0'))
        fixed.chop(1);
    if (fixed.endsWith(u'.'))
        fixed.chop(1);
    return fixed;
}

double ItemAsFloat(const QStringList& items, qsizetype index)
{
    // A missing item, or one StrToFloatDef cannot read, counts as 0.
    return index < items.size() ? StrToFloatDef(items[index], 0) : 0;
}

// The first four items as a rectangle; missing items are 0.
TRectD RectFromItems(const QStringList& items)
{
    return { ItemAsFloat(items, 0), ItemAsFloat(items, 1), ItemAsFloat(items, 2), ItemAsFloat(items, 3) };
}

// Date and time fields run together: year, month, day, hour, minute, second, milliseconds.
QString StampText(const QDateTime& when, int32_t yearWidth, int32_t msecWidth)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // yearWidth 0 leaves the year unpadded. DateTimeStamp's widths 4 and 4 give 18 characters, and
    // TimestampText17's 0 and 3 give 17 for a four-digit year; milliseconds 123 with width 4 are
    // "0123".
    return ZeroPad(d.year(), yearWidth) + ZeroPad(d.month(), 2) + ZeroPad(d.day(), 2) + ZeroPad(t.hour(), 2)
        + ZeroPad(t.minute(), 2) + ZeroPad(t.second(), 2) + ZeroPad(t.msec(), msecWidth);
}

constexpr int32_t kSortKeyPartWidth = 8;
// StripSortKey relies on this length to cut both parts off again.
constexpr qsizetype kSortKeyLength = 2 * kSortKeyPartWidth;

QString SortKeyPart(double centre)
{
    // Centres are kept in thousandths: 12.5 gives 12500, written "00012500".
    return ZeroPad(RoundHalfEven(centre * 1000), kSortKeyPartWidth);
}

} // namespace

QString DecimalSeparatorStr()
{
    // The separator is always "."; no locale is consulted.
    return QStringLiteral(".");
}

QString PadLeft(QStringView text, int32_t length, QChar ch)
{
    // A text as long as length or longer comes back unchanged and is never cut.
    const qsizetype missing = std::max<qsizetype>(0, length - text.size());
    return QString(missing, ch) + text;
}

QString PadRight(QStringView text, int32_t length, QChar ch)
{
    const qsizetype missing = std::max<qsizetype>(0, length - text.size());
    return text + QString(missing, ch);
}

QString ZeroPadInt8(int32_t value)
{
    return ZeroPadStr8(QString::number(value));
}

QString ZeroPadStr8(QStringView text)
{
    return PadLeft(text, 8, u'0');
}

QString ZeroPadFloat(int32_t width, double value)
{
    // Infinity and NaN keep their general text and are not padded.
    if (!std::isfinite(value))
        return FloatToGeneral(value);
    // The magnitude is formatted and the sign is put in front after padding, so width 4 and -3.5
    // give "-0003.5".
    const QString fixed = FixedSignificant15(std::fabs(value));
    const qsizetype point = fixed.indexOf(u'.');
    QString out = PadLeft(point < 0 ? QStringView(fixed) : QStringView(fixed).first(point), width, u'0');
    if (point >= 0)
        out += QStringView(fixed).sliced(point);
    return value < 0 ? u'-' + out : out;
}

QString FormatNumberMask(QStringView mask, double value)
{
    // The value's general text supplies the digits, split at its point: 1234.5 gives integer
    // digits "1234" and decimals "5".
    const QString number = FloatToGeneral(value);
    const qsizetype numberPoint = number.indexOf(u'.');
    const QStringView integerDigits
        = QStringView(number).first(numberPoint < 0 ? number.size() : numberPoint);
    const QStringView decimals
        = numberPoint < 0 ? QStringView() : QStringView(number).sliced(numberPoint + 1);

    const qsizetype maskPoint = mask.indexOf(u'.');
    // A mask without a point shows only the integer digits; the decimals are dropped.
    if (maskPoint < 0)
        return FillIntegerPlaces(mask, integerDigits);
    const QString integerPart = FillIntegerPlaces(mask.first(maskPoint), integerDigits);
    const QString fractionPart = FillFractionPlaces(mask.sliced(maskPoint + 1), decimals);
    // The point is written only when a decimal place shows something: "#,##0.00" with 1234.5 gives
    // "1,234.50", while "0.##" with 3 gives "3".
    return HasVisibleChar(fractionPart) ? integerPart + u'.' + fractionPart : integerPart;
}

QString FloatToScriptText(double value)
{
    // Leftovers of floating-point arithmetic such as 1E-17 would otherwise reach scripts as
    // exponent texts.
    if (std::fabs(value) < 1e-9)
        return QStringLiteral("0");
    return FloatToGeneral(value);
}

QString FloatToCssText(double value)
{
    return FloatToGeneral(value);
}

QString FloatToCssValue(double value)
{
    return FloatToGeneral(value);
}

QString FormatPercent(int32_t total, bool withSign, bool rounded, double value)
{
    // A total of 0 divides to infinity or NaN, which PercentText turns into 0. Total 8 and value 3
    // give 37.5, or 38 rounded.
    return PercentText(value * 100 / total, withSign, rounded);
}

QString FormatPercentScaled(int32_t total, bool withSign, bool rounded, double value, double factor)
{
    return PercentText(value * factor * 100 / total, withSign, rounded);
}

QString FormatThousands(double value)
{
    // Infinity and NaN keep their general text and get no grouping.
    if (!std::isfinite(value))
        return FloatToGeneral(value);
    // Adding 0 turns the -0 that small negative values round to into 0.
    return GroupThousands(QString::number(std::nearbyint(value) + 0.0, 'f', 0));
}

QString FormatThousandsInt(int32_t value)
{
    return GroupThousands(QString::number(value));
}

QString ColumnLetters(int32_t n)
{
    // Columns count bijectively in base 26: 1 to 26 are "A" to "Z", 27 is "AA", 702 is "ZZ", 703
    // is "AAA" and 18278 is "ZZZ".
    if (n < 1)
        return QString();
    const auto letter = [](int32_t index) { return QChar(u'A' + index % 26); };
    QString out;
    // Each threshold is the last number with fewer letters (26, 702, 18278). Subtracting the first
    // number with the longer name and dividing gives the leading letter's index: for 703, (703 -
    // 703) / 676 is 0, which is "A".
    if (n > 18278)
        out += letter((n - 18279) / 17576);
    if (n > 702)
        out += letter((n - 703) / 676);
    if (n > 26)
        out += letter((n - 27) / 26);
    out += letter(n - 1);
    return out;
}

QString ByteToBits(int32_t value)
{
    // Only the low eight bits are read, the most significant first: 5 gives "00000101".
    QString out(8, u'0');
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit))
            out[7 - bit] = u'1';
    return out;
}

int32_t BitsToInt(QStringView bits)
{
    uint32_t value = 0;
    // Only the last 32 characters count, and any character other than "1" is a 0 bit. "101" gives
    // 5, and 32 bits with the first one set give a negative value.
    const QStringView last32 = bits.size() > 32 ? bits.last(32) : bits;
    for (QChar c : last32)
        value = (value << 1) | (c == u'1' ? 1u : 0u);
    return static_cast<int32_t>(value);
}

QString FormatElapsedTime(double days)
{
    // Days become milliseconds rounded half to even: 1.5 days are 129600000 ms.
    const int64_t ms = RoundHalfEven(days * 86400000.0);
    // Unsigned, because the magnitude of the smallest int64 does not fit an int64.
    uint64_t rest = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
    // Hours are not wrapped at 24, so 1.5 days give "36:00:00:000".
    const uint64_t hours = rest / 3600000;
    rest %= 3600000;
    const uint64_t minutes = rest / 60000;
    rest %= 60000;
    const uint64_t seconds = rest / 1000;
    const uint64_t millis = rest % 1000;
    // Every part fits int64: even the hours are at most 2^63 / 3600000.
    const QString text = ZeroPad(int64_t(hours), 2) + u':' + ZeroPad(int64_t(minutes), 2) + u':'
        + ZeroPad(int64_t(seconds), 2) + u':' + ZeroPad(int64_t(millis), 3);
    // The sign goes before the whole text because the parts were computed from the magnitude.
    return ms < 0 ? u'-' + text : text;
}

QString TimestampText()
{
    return DateTimeStamp(QDateTime::currentDateTime());
}

QString DateTimeStamp(const QDateTime& when)
{
    return StampText(when, 4, 4);
}

QString TimestampText17()
{
    return StampText(QDateTime::currentDateTime(), 0, 3);
}

QString CurrentTimeText()
{
    // "hh" gives the hour in 24-hour form.
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

QString CurrentDatePart(int32_t part)
{
    const QDate today = QDate::currentDate();
    // A part other than 1 to 3 gives the empty text.
    switch (part) {
    case 1:
        return ZeroPad(today.year(), 4);
    case 2:
        return ZeroPad(today.month(), 2);
    case 3:
        return ZeroPad(today.day(), 2);
    default:
        return QString();
    }
}

QString CurrentTimePart(int32_t part)
{
    const QTime now = QTime::currentTime();
    switch (part) {
    case 1:
        return ZeroPad(now.hour(), 2);
    case 2:
        return ZeroPad(now.minute(), 2);
    case 3:
        return ZeroPad(now.second(), 2);
    default:
        return QString();
    }
}

IntRect ParseIntRect(QStringView text)
{
    const QStringList items = ReadCommaText(text);
    // Fewer than four items give the default rectangle; items after the fourth are ignored.
    if (items.size() < 4)
        return {};
    return { LeadingInt32(items[0]), LeadingInt32(items[1]), LeadingInt32(items[2]), LeadingInt32(items[3]) };
}

QString IntRectToText(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return QString::number(left) + u',' + QString::number(top) + u',' + QString::number(width) + u','
        + QString::number(height);
}

TRectD ParseFloatRect(QStringView text)
{
    const QStringList items = ReadCommaText(text);
    // Unlike ParseIntRect, any count other than four gives the default rectangle.
    if (items.size() != 4)
        return {};
    return RectFromItems(items);
}

QString FrameSortKey(QStringView text, bool yFirst)
{
    const TRectD r = RectFromItems(ReadCommaText(text));
    // The centres are Y plus half the Height and X plus half the Width; yFirst puts the vertical
    // centre's part first.
    const QString cy = SortKeyPart(r.Height / 2 + r.Y);
    const QString cx = SortKeyPart(r.Width / 2 + r.X);
    // The text itself follows the key, so equal centres order by text, and StripSortKey can return
    // it.
    return yFirst ? cy + cx + text : cx + cy + text;
}

QString StripSortKey(QStringView text)
{
    // A text no longer than the key gives the empty text.
    return text.size() <= kSortKeyLength ? QString() : text.sliced(kSortKeyLength).toString();
}
