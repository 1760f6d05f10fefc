// The number helpers every layer shares: the three rounding rules, MulDiv at the int32 edges, and
// number texts read and written with "." under a decimal-comma locale (see test_main.cpp).
#include "core/u_Function_Convert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The int64 limits are the answers expected when a double lies beyond int64 or is an infinity:
// both rounding functions clamp rather than overflow.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// ---- Rounding --------------------------------------------------------------------------------

struct RoundCase {
    // The input; each case checks it against both rounding functions.
    double value;
    // Expected result of RoundHalfEven: an exact half goes to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4.
    int64_t halfEven;
    // Expected result of TruncToInt64: the fraction is dropped toward zero, so -2.6 gives -2.
    int64_t truncated;
};

// Negative halves mirror the positive ones (-2.5 gives -2, -1.5 gives -2), and NaN answers 0 from
// both functions.
TEST(Rounding, RoundGoesHalfToEvenAndTruncGoesTowardZero)
{
    // Two cases catch the rounding by adding one half: 0.49999999999999994 + 0.5 rounds to exactly
    // 1.0 in double arithmetic, and 2^52 + 1 + 0.5 is not representable and rounds to 2^52 + 2, so
    // floor(x + 0.5) would be one too high in both.
    const RoundCase cases[] = {
        { 0.5, 0, 0 },
        { 1.5, 2, 1 },
        { 2.5, 2, 2 },
        { 3.5, 4, 3 },
        { -0.5, 0, 0 },
        { -1.5, -2, -1 },
        { -2.5, -2, -2 },
        { 2.4, 2, 2 },
        { 2.6, 3, 2 },
        { -2.6, -3, -2 },
        { 0.49999999999999994, 0, 0 }, // the largest double below one half
        { 4503599627370497.0, 4503599627370497, 4503599627370497 }, // 2^52 + 1: already whole
        { 1e300, kInt64Max, kInt64Max },
        { -1e300, kInt64Min, kInt64Min },
        { INFINITY, kInt64Max, kInt64Max },
        { -INFINITY, kInt64Min, kInt64Min },
        { NAN, 0, 0 },
    };
    // Streaming c.value names the input of a failing case.
    for (const RoundCase& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(TruncToInt64(c.value), c.truncated) << c.value;
    }
}

// 2147483647.5 lies half-way between int32 max and 2^31; half-to-even picks 2^31, which is past
// the edge, so the result is clamped back to max.
TEST(Rounding, RoundToInt32ClampsAtTheInt32Edges)
{
    struct Case {
        double value;
        int32_t expected;
    };
    // On the negative side, -2147483648.5 lies between -2147483648 and -2147483649; the even one
    // is int32 min itself, so no clamping is needed there, while -2147483649.0 is clamped.
    const Case cases[] = {
        { 2147483646.5, 2147483646 },
        { 2147483647.4, kInt32Max },
        { 2147483647.5, kInt32Max }, // rounds to 2^31, one past the edge
        { 1e20, kInt32Max },
        { -2147483648.5, kInt32Min }, // the even neighbour is the edge itself
        { -2147483649.0, kInt32Min },
        { -1e20, kInt32Min },
        { -0.5, 0 },
        { NAN, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt32(c.value), c.expected) << c.value;
}

// ---- MulDiv ----------------------------------------------------------------------------------

TEST(MulDiv, RoundsHalvesAwayFromZeroWhateverTheSigns)
{
    struct Case {
        int32_t value, numerator, denominator, expected;
    };
    // Unlike the rounding above, MulDiv sends halves away from zero: 5 * 1 / 2 = 2.5 gives 3, not
    // the even 2. The sign of the result is the product of all three signs, so -5 * -1 / -2 = -2.5
    // gives -3. Other worked cases: 255 * 50 / 100 = 127.5 gives 128, and 2 * 1 / 3 = 0.67 gives
    // 1.
    const Case cases[] = {
        { 5, 1, 2, 3 },
        { 3, 1, 2, 2 },
        { -5, 1, 2, -3 },
        { 5, -1, 2, -3 },
        { 5, 1, -2, -3 },
        { -5, -1, 2, 3 },
        { -5, 1, -2, 3 },
        { -5, -1, -2, -3 },
        { 1, 1, 3, 0 },
        { 2, 1, 3, 1 },
        { -2, 1, 3, -1 },
        { 255, 50, 100, 128 },
        { 10, 3, 5, 6 },
        { 0, 7, 3, 0 },
        { 7, 0, 3, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " * " << c.numerator << " / " << c.denominator;
}

// The product is formed wider than int32: kInt32Max * kInt32Max needs 62 bits, yet dividing by
// kInt32Max brings it back to kInt32Max.
TEST(MulDiv, TheProductMayExceedInt32ButTheResultMayNot)
{
    struct Case {
        int32_t value, numerator, denominator, expected;
    };
    // Traces: (1 << 30) * 3 / 2 = 1610612736 fits; kInt32Max * 2 = 4294967294 does not, nor does
    // kInt32Min * -1 = 2^31. 16843009 * 255 = 4294967295, and half of that, 2147483647.5, rounds
    // to 2^31; -641 * 6700417 = -4294967297, half is -2147483648.5 and rounds to -2147483649. Both
    // cross the edge only through rounding, while -2147483647.5 rounds exactly onto kInt32Min and
    // is kept.
    const Case cases[] = {
        { kInt32Max, kInt32Max, kInt32Max, kInt32Max },
        { kInt32Min, kInt32Min, kInt32Min, kInt32Min },
        { kInt32Max, 2, 2, kInt32Max },
        { kInt32Min, 2, 2, kInt32Min },
        { kInt32Min, 1, 1, kInt32Min },
        { 1 << 30, 3, 2, 1610612736 },
        // Overflow and a zero denominator give -1.
        { kInt32Max, 2, 1, -1 },
        { kInt32Max, kInt32Max, 1, -1 },
        { kInt32Min, -1, 1, -1 },
        { kInt32Min, 1, -1, -1 },
        { 1 << 30, 2, 1, -1 },
        { 7, 5, 0, -1 },
        { 0, 0, 0, -1 },
        // Rounding itself crosses the edge: 2147483647.5 and -2147483648.5.
        { 16843009, 255, 2, -1 },
        { -641, 6700417, 2, -1 },
        // -2147483647.5 rounds away from zero onto the lowest int32.
        { -16843009, 255, 2, kInt32Min },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " * " << c.numerator << " / " << c.denominator;
}

// ---- Texts to numbers ------------------------------------------------------------------------

struct IntTextCase {
    const char16_t* text;
    // std::nullopt where the whole text is no int32; StrToIntDef must then answer its default.
    std::optional<int32_t> whole; // TryStrToInt
    // Result of reading only the digits at the start, clamped to the int32 range; 0 where no digit
    // follows the optional blanks and sign.
    int32_t leading; // LeadingInt32
};

TEST(IntTexts, WholeTextsAndLeadingDigits)
{
    // " -3 " shows the difference: the trailing blank spoils the whole text but not the leading
    // reading. A tab is no leading blank, so "\t5" reads as nothing. Leading zeros do not count
    // toward overflow: "00000000002147483647" is still int32 max.
    const IntTextCase cases[] = {
        { u"0", 0, 0 },
        { u"42", 42, 42 },
        { u"+5", 5, 5 },
        { u"-3", -3, -3 },
        { u"   7", 7, 7 },
        { u" -3", -3, -3 },
        // Only leading blanks are skipped, and the sign must touch the digits.
        { u" -3 ", std::nullopt, -3 },
        { u"- 3", std::nullopt, 0 },
        { u"--3", std::nullopt, 0 },
        { u"+-3", std::nullopt, 0 },
        { u"\t5", std::nullopt, 0 },
        { u"", std::nullopt, 0 },
        { u" ", std::nullopt, 0 },
        { u"+", std::nullopt, 0 },
        { u"-", std::nullopt, 0 },
        // No exponent, fraction, hex or digits of other scripts.
        { u"1e3", std::nullopt, 1 },
        { u"3.9", std::nullopt, 3 },
        { u"12a", std::nullopt, 12 },
        { u"0x10", std::nullopt, 0 },
        { u"$10", std::nullopt, 0 },
        { u"\uFF13", std::nullopt, 0 }, // fullwidth 3
        { u"\u0663", std::nullopt, 0 }, // Arabic-Indic 3
        // The int32 edges: whole texts beyond them are no number, leading digits clamp.
        { u"2147483647", kInt32Max, kInt32Max },
        { u"-2147483648", kInt32Min, kInt32Min },
        { u"+2147483647", kInt32Max, kInt32Max },
        { u"00000000002147483647", kInt32Max, kInt32Max },
        { u"2147483648", std::nullopt, kInt32Max },
        { u"-2147483649", std::nullopt, kInt32Min },
        { u"4294967296", std::nullopt, kInt32Max },
        { u"99999999999999999999999", std::nullopt, kInt32Max },
        { u"-99999999999999999999999", std::nullopt, kInt32Min },
    };
    // Each text goes through all three readers; -77 is the default because no case's whole value
    // is -77, so a wrongly applied default shows.
    for (const IntTextCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TryStrToInt(text), c.whole) << '"' << text.toStdString() << '"';
        EXPECT_EQ(StrToIntDef(text, -77), c.whole.value_or(-77)) << '"' << text.toStdString() << '"';
        EXPECT_EQ(LeadingInt32(text), c.leading) << '"' << text.toStdString() << '"';
    }
}

TEST(FloatTexts, PointDecimalsWithSignsBlanksAndExponents)
{
    struct Case {
        const char16_t* text;
        std::optional<double> value;
    };
    // Floats differ from integers: blanks of any kind may surround the number on both sides (" -3
    // ", "\t2.5\n"), and either side of the point may be empty, but not both. An exponent needs
    // digits after its sign.
    const Case cases[] = {
        { u"1.5", 1.5 },
        { u"+5", 5 },
        { u" -3 ", -3 },
        { u"\t2.5\n", 2.5 },
        { u".5", 0.5 },
        { u"5.", 5 },
        { u"-.25", -0.25 },
        { u"1e3", 1000 },
        { u"-2E3", -2000 },
        { u"1e+3", 1000 },
        { u"2.5e-3", 0.0025 },
        { u"007.50", 7.5 },
        { u"1.7976931348623157e308", DBL_MAX },
        // Too small for a double reads as zero; too large is no number.
        { u"1e-400", 0 },
        { u"1e400", std::nullopt },
        { u"-1e400", std::nullopt },
        { u"1e99999999999999999999", std::nullopt },
        // The locale's comma never counts, nor does anything but plain decimal syntax.
        { u"1,5", std::nullopt },
        { u"1 000", std::nullopt },
        { u"- 3", std::nullopt },
        { u"+-3", std::nullopt },
        { u"", std::nullopt },
        { u" ", std::nullopt },
        { u".", std::nullopt },
        { u"-", std::nullopt },
        { u"e3", std::nullopt },
        { u"1e", std::nullopt },
        { u"1e+", std::nullopt },
        { u"1.2.3", std::nullopt },
        { u"inf", std::nullopt },
        { u"nan", std::nullopt },
        { u"0x1p3", std::nullopt },
        { u"\uFF11.5", std::nullopt }, // fullwidth 1
    };
    // EXPECT_EQ on std::optional<double> compares the doubles exactly, so each text must parse to
    // the nearest double without drift.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TryStrToFloat(text), c.value) << '"' << text.toStdString() << '"';
        EXPECT_EQ(StrToFloatDef(text, -77), c.value.value_or(-77)) << '"' << text.toStdString() << '"';
    }
}

// ---- Numbers to texts ------------------------------------------------------------------------

TEST(GeneralText, FifteenSignificantDigitsFixedOrWithExponent)
{
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits round the last place: 2/3 ends in 7, and 0.1 + 0.2, stored as
    // 0.30000000000000004, prints as 0.3. Negative zero prints without a sign, and 5e-324 is the
    // smallest subnormal double.
    const Case cases[] = {
        { 0, "0" },
        { -0.0, "0" },
        { 1, "1" },
        { 100, "100" },
        { 0.5, "0.5" },
        { -2.5, "-2.5" },
        { 3.14159265358979323846, "3.14159265358979" },
        { 1.0 / 3, "0.333333333333333" },
        { 2.0 / 3, "0.666666666666667" },
        { 0.1 + 0.2, "0.3" },
        // Fixed down to 1E-4; below that the exponent form.
        { 0.0001, "0.0001" },
        { 0.000123, "0.000123" },
        { -0.0001, "-0.0001" },
        { 9.999999999999999e-5, "0.0001" }, // rounding to 15 digits reaches 1E-4
        { 0.00001, "1E-5" },
        { 1.5e-7, "1.5E-7" },
        { -1.5e-7, "-1.5E-7" },
        // Fixed up to 15 integer digits; from 16 the exponent form.
        { 1e14, "100000000000000" },
        { 123456789012345, "123456789012345" },
        { 999999999999999, "999999999999999" },
        { 1e15, "1E15" },
        { 999999999999999.9, "1E15" }, // rounding to 15 digits reaches 1E15
        { 1234567890123456, "1.23456789012346E15" },
        { -1.5e20, "-1.5E20" },
        { 1e100, "1E100" },
        { DBL_MAX, "1.79769313486232E308" },
        { 5e-324, "4.94065645841247E-324" },
        { NAN, "NAN" },
        { INFINITY, "INF" },
        { -INFINITY, "-INF" },
    };
    // Expected texts are Latin-1: the exponent uses a capital E, no plus sign and no leading
    // zeros, and the special values are NAN, INF and -INF.
    for (const Case& c : cases)
        EXPECT_EQ(FloatToGeneral(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(GeneralText, ReadsBackAsTheSameValue)
{
    // Every value here has at most fifteen significant decimal digits, so its fifteen-digit text
    // names it exactly and must parse back to the identical double, including 0.1 and 2.675, which
    // have no exact binary form.
    const double values[] = { 0, 1, -1, 0.5, 0.0001, 0.00001, 1.5e-7, 123456789012345, 1e15, -1.5e20,
        1.23456789012345e-300, 0.1, 2.675 };
    for (const double value : values) {
        const QString text = FloatToGeneral(value);
        EXPECT_EQ(TryStrToFloat(text), value) << text.toStdString();
    }
}

} // namespace
