// The fixed texts the program writes numbers, times and rectangles in, and the rectangle readers.
//
// Every number text uses "." as the decimal separator and "," between thousands, whatever the
// process locale. Nothing here keeps state or reports errors.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class QDateTime;

// A rectangle of whole pixels given by its edges; Right and Bottom lie just outside it.
struct EdgeRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

// A frame rectangle in card units.
struct TRectD {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    friend bool operator==(const TRectD&, const TRectD&) = default;
};

// A rectangle in whole pixels.
struct IntRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// The decimal separator of every number text: always ".".
QString DecimalSeparatorStr();

// The text filled up to length with ch in front (PadLeft) or behind (PadRight); a text that is
// already long enough is returned whole, never cut.
QString PadLeft(QStringView text, int32_t length, QChar ch);
QString PadRight(QStringView text, int32_t length, QChar ch);

// The number or text padded on the left with "0" to 8 characters; a "-" stays where it is
// (-5 gives 000000-5).
QString ZeroPadInt8(int32_t value);
QString ZeroPadStr8(QStringView text);

// The integer part of |value| padded with "0" to width, then "." and the decimals the value has
// within 15 significant digits, with "-" in front of a negative value: width 3 gives 007 for 7
// and -007.25 for -7.25. NaN and infinities give their general number text.
QString ZeroPadFloat(int32_t width, double value);

// The digit mask of text expressions. In front of the mask's first ".", each "0" takes the
// next digit of the value's general number text from the right or gives "0", each "#" the
// same or the blank marker (code 7); digits left over are dropped and a "-" counts as a digit
// (000 gives 345 for 12345 and 0-5 for -5). After the ".", "0" and "#" take the decimals from
// the left, leftovers cut, not rounded (0.0 gives 1.9 for 1.999). Other mask characters are
// copied. The "." is written only when the decimal part holds something other than blanks and
// markers (#.## gives 3 for 3). An empty mask gives an empty text.
QString FormatNumberMask(QStringView mask, double value);

// The general number text, with "0" for magnitudes below 1e-9.
QString FloatToScriptText(double value);

// The general number text, for CSS.
QString FloatToCssText(double value);
QString FloatToCssValue(double value);

// value as a percentage of total: a whole number (halves to even) when rounded, else the
// general number text; "%" appended when withSign. A zero total gives 0.
QString FormatPercent(int32_t total, bool withSign, bool rounded, double value);

// FormatPercent of value * factor.
QString FormatPercentScaled(int32_t total, bool withSign, bool rounded, double value, double factor);

// The number rounded to a whole number (halves to even) with "," between thousands
// (-1234567 gives -1,234,567). NaN and infinities give their general number text.
QString FormatThousands(double value);
QString FormatThousandsInt(int32_t value);

// Spreadsheet column name of n: 1 is A, 26 Z, 27 AA, 703 AAA, up to four letters (larger n
// wrap around). Empty for n < 1.
QString ColumnLetters(int32_t n);

// The 8 bits of the low byte of value, most significant first (5 gives 00000101).
QString ByteToBits(int32_t value);

// Each "1" adds 2 to the power of its distance from the last character; every other character
// counts as 0. Only the last 32 characters can count, the 32nd from the end being the sign bit.
int32_t BitsToInt(QStringView bits);

// A time span given in days as hh:mm:ss:zzz, to the millisecond (halves to even); hours may
// exceed 24 and have more digits (1.5 gives 36:00:00:000). A negative span is written as its
// magnitude with "-" in front; NaN gives 00:00:00:000.
QString FormatElapsedTime(double days);

// The local date and time as yyyyMMddhhmmss and milliseconds padded to 4 (18 characters).
QString TimestampText();
QString DateTimeStamp(const QDateTime& when);

// The local date and time as the unpadded year, MMddhhmmss and milliseconds padded to 3.
QString TimestampText17();

// The local time as hh:mm:ss.
QString CurrentTimeText();

// A field of today's date: 1 the year padded to 4, 2 the month, 3 the day padded to 2; empty
// for any other number.
QString CurrentDatePart(int32_t part);

// A field of the local time: 1 the hour, 2 the minute, 3 the second, padded to 2; empty for
// any other number.
QString CurrentTimePart(int32_t part);

// The first four items of a comma text as Left, Top, Width, Height. Each item gives the value
// of its leading sign and digits (0 when there are none, clamped to int32); all 0 when the text
// has fewer than four items.
IntRect ParseIntRect(QStringView text);

// The four integers joined by ",".
QString IntRectToText(int32_t left, int32_t top, int32_t width, int32_t height);

// A comma text of exactly four numbers with "." as separator as X, Y, Width, Height; an item
// that is not a number gives 0, and any other item count gives all 0.
TRectD ParseFloatRect(QStringView text);

// A key that orders rectangle texts by rows (yFirst) or by columns: the rectangle's centre in
// thousandths, rounded (halves to even) and padded with "0" to 8 characters, y then x (yFirst)
// or x then y, followed by the whole text. The rectangle is read like ParseFloatRect, but from
// the first four items of any longer list; a missing item counts as 0, so every key is
// 16 characters plus the text as long as the centres have at most 8 digits.
QString FrameSortKey(QStringView text, bool yFirst);

// The text without the 16-character key that FrameSortKey put in front of it.
QString StripSortKey(QStringView text);
