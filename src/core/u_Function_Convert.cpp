/*
 * Turns numbers into texts and back under fixed rules. Integer readers walk the characters
 * themselves. Float texts must first pass the strict syntax of IsFloatSyntax, and std::from_chars
 * then reads them in the C notation. Doubles are written by reshaping the 15-digit scientific form
 * that std::to_chars gives. The rounding and truncating helpers go through ClampToInt64, so NaN
 * and out-of-range doubles never reach an int64 cast. The only state is the C locale handle, made
 * once on first use.
 */
#include "u_Function_Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace {

// As a double this constant is 2^63, one past the int64 maximum, so the tests below catch every
// value that a cast could not hold, while -2^63 is exactly the int64 minimum.
constexpr double kInt64Limit = 9223372036854775807.0;

int64_t ClampToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= kInt64Limit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kInt64Limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Copies a number text to ASCII for std::from_chars; any character beyond ASCII fails it.
bool ToAscii(QStringView text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 127)
            return false;
        out.push_back(static_cast<char>(c.unicode()));
    }
    return true;
}

// Mantissa digits with an optional point, then an optional exponent: the float syntax.
bool IsFloatSyntax(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    int digits = 0;
    while (i < n && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && IsDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    // The caller strips any sign first, so a leading sign fails here. Mantissa digits are counted
    // on both sides of the point: "." alone is refused, while ".5" and "5." pass.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        int expDigits = 0;
        while (i < n && IsDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Any trailing character fails the whole text, a blank included.
    return i == n;
}

// The C locale's number rules, whatever the process locale says.
locale_t CNumericLocale()
{
    // Made once, on the first call, and kept for the life of the process; strtod_l then reads "."
    // as the separator whatever the process locale is.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    return c;
}

// Reads a text that IsFloatSyntax accepted; no value when it lies beyond a double's range.
std::optional<double> ReadFloatSyntax(const std::string& ascii)
{
    double value = 0;
    // from_chars always reads "." and never consults a locale; the syntax check has already
    // limited the text to digits, a point and an exponent.
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched then, hiding which way the text left the range;
        // strtod tells: infinity for an overflow (refused), zero or nearly for an underflow.
        value = strtod_l(ascii.c_str(), nullptr, CNumericLocale());
        return std::isinf(value) ? std::nullopt : std::optional<double>(value);
    }
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

} // namespace

// std::nearbyint rounds in the current floating-point mode, which by default sends halves to even:
// 2.5 gives 2 and 3.5 gives 4.
int64_t RoundHalfEven(double value) { return ClampToInt64(std::nearbyint(value)); }

int32_t RoundToInt32(double value)
{
    const int64_t r = RoundHalfEven(value);
    if (r > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int64_t TruncToInt64(double value) { return ClampToInt64(std::trunc(value)); }

int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(value) * numerator;
    int64_t quotient = product / denominator;
    const int64_t remainder = product % denominator;
    // Halves go away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<int64_t>(denominator)))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(quotient);
}

std::optional<int32_t> TryStrToInt(QStringView text)
{
    qsizetype i = 0;
    // Only spaces count as blanks, and only before the number, so a trailing blank makes the text
    // fail.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
        // The cap 2147483648 lets "-2147483648" through and keeps the 64-bit value from growing. A
        // positive 2147483648 is refused only after the sign is applied.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t StrToIntDef(QStringView text, int32_t fallback) { return TryStrToInt(text).value_or(fallback); }

int32_t LeadingInt32(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - '0'), int64_t(1) << 32);
    value = negative ? -value : value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::optional<double> TryStrToFloat(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    // The sign comes off here because IsFloatSyntax accepts none and from_chars refuses a "+". It
    // is applied to the result, so "-0" gives negative zero.
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (!IsFloatSyntax(t))
        return std::nullopt;
    std::string ascii;
    if (!ToAscii(t, ascii))
        return std::nullopt;
    const std::optional<double> value = ReadFloatSyntax(ascii);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

double StrToFloatDef(QStringView text, double fallback) { return TryStrToFloat(text).value_or(fallback); }

QString FloatToGeneral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits as d.dddddddddddddde±x, locale-free.
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits: 123.45 becomes
    // "1.23450000000000e+02".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (ec != std::errc())
        return QStringLiteral("0");
    const std::string_view sci(buffer, end - buffer);
    const size_t ePos = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    // Trailing zeros go, keeping at least one digit; the example leaves "12345".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // from_chars refuses a leading "+", so it is stepped over; a "-" stays and makes the exponent
    // negative.
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // The example has exponent 2, so it takes the fixed branch: intDigits 3 gives "123.45". The
    // value 100 leaves digits "1" and is padded to "100". 1.5E20 and 0.00001 (exponent -5) take
    // this exponent branch.
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (count > 1)
            out += '.' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            out += digits + std::string(intDigits - count, '0');
        } else {
            out += digits.substr(0, intDigits) + '.' + digits.substr(intDigits);
        }
    } else {
        // Exponents from -1 to -4 get leading zeros: 0.00012 has exponent -4 and gives "0." +
        // "000" + "12".
        out += "0." + std::string(-exponent - 1, '0') + digits;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}
