// Number, time and rectangle texts, checked under a decimal-comma locale (see test_main.cpp).
#include "core/u_Function_Numbers.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// std::string makes gtest print the texts readably on failure.
bool MatchesPattern(const QString& text, const char* pattern)
{
    // The pattern is anchored, so it must cover the whole text, and an 18-digit text fails a
    // 17-digit pattern.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(text)
        .hasMatch();
}

} // namespace

TEST(FunctionNumbers, DecimalSeparatorIsPointUnderAnyLocale)
{
    EXPECT_EQ(Str(DecimalSeparatorStr()), ".");
}

TEST(FunctionNumbers, PaddingFillsButNeverCuts)
{
    EXPECT_EQ(Str(PadLeft(u"ab", 5, u'x')), "xxxab");
    EXPECT_EQ(Str(PadRight(u"ab", 4, u'-')), "ab--");
    // A width below the text length, even -1, leaves the text as it is.
    EXPECT_EQ(Str(PadLeft(u"abcdef", 3, u'x')), "abcdef");
    EXPECT_EQ(Str(PadRight(u"abcdef", -1, u'x')), "abcdef");
    EXPECT_EQ(Str(ZeroPadInt8(123)), "00000123");
    // The whole text, sign included, is filled to eight characters, so the zeros go before the
    // minus sign.
    EXPECT_EQ(Str(ZeroPadInt8(-5)), "000000-5");
    EXPECT_EQ(Str(ZeroPadStr8(u"123456789")), "123456789");
    EXPECT_EQ(Str(ZeroPadStr8(u"")), "00000000");
}

TEST(FunctionNumbers, ZeroPadFloatWritesOnlyTheDecimalsTheValueHas)
{
    struct Case {
        int32_t width;
        double value;
        const char* expected;
    };
    // The width counts the digits before the point, and only the decimals the value needs are
    // written, so 7 gets none. A fraction too small to show, such as 1e-20, gives a plain 0, and
    // negative zero loses its sign.
    const Case cases[] = {
        { 3, -7.25, "-007.25" },
        { 3, 7, "007" },
        { 2, 1.1, "01.1" },
        { 0, 0.5, "0.5" },
        { 1, 123.456, "123.456" }, // its fraction is 0.456000000000003 in binary
        { 5, 0.00001, "00000.00001" },
        { 1, 0.9999999999999999, "1" }, // rounding at the last digit carries
        { 1, 1e-20, "0" },
        { 4, -0.0, "0000" },
        { 1, 1e20, "100000000000000000000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(ZeroPadFloat(c.width, c.value)), c.expected) << c.width << " " << c.value;
    // NaN is written as NAN with no padding.
    EXPECT_EQ(Str(ZeroPadFloat(3, std::nan(""))), "NAN");
}

TEST(FunctionNumbers, NumberMaskFillsDigitPlaces)
{
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    };
    // Digits beyond the places are dropped from the front (12345 in 000 gives 345) or cut from the
    // end without rounding (1.999 gives 1.9). An unfilled # place can come back as the character
    // \a, as #,### with 5 shows.
    const Case cases[] = {
        { "000", 5, "005" },
        { "000", 12345, "345" },
        { "000", -5, "0-5" },
        { "0.0", 1.999, "1.9" },
        { "#,##0.00", 1234.5, "1,234.50" },
        { "#.##", 0.5, "0.5\a" },
        { "#.##", 3, "3" },
        { "#,###", 5, "\a,\a\a5" },
        { "0", 2.7, "2" },
        { "00.0#", 2, "02.0\a" },
        { "No. 00", 7, "No. 00" }, // the point of "No." starts the decimal places
        { "", 42, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(FormatNumberMask(QString::fromLatin1(c.mask), c.value)), c.expected)
            << c.mask << " " << c.value;
}

TEST(FunctionNumbers, ScriptAndCssTextsUseThePoint)
{
    // Magnitudes below 1e-9 are written as 0, while 1e-9 itself takes E notation. The CSS text
    // keeps 1E-10, and 0.1 + 0.2 loses its binary tail.
    EXPECT_EQ(Str(FloatToScriptText(0.0000000001)), "0");
    EXPECT_EQ(Str(FloatToScriptText(-0.0000000001)), "0");
    EXPECT_EQ(Str(FloatToScriptText(1e-9)), "1E-9");
    EXPECT_EQ(Str(FloatToScriptText(-2.5)), "-2.5");
    EXPECT_EQ(Str(FloatToScriptText(0.1 + 0.2)), "0.3");
    EXPECT_EQ(Str(FloatToCssText(0.0000000001)), "1E-10");
    EXPECT_EQ(Str(FloatToCssText(12.5)), "12.5");
    EXPECT_EQ(Str(FloatToCssValue(-0.75)), "-0.75");
}

TEST(FunctionNumbers, PercentTexts)
{
    // The value is a share of the first number, so 50 of 200 gives 25. The second flag adds %, the
    // third rounds half to even, and a total of 0 gives 0.
    EXPECT_EQ(Str(FormatPercent(200, true, true, 50)), "25%");
    EXPECT_EQ(Str(FormatPercent(200, false, false, 25)), "12.5");
    EXPECT_EQ(Str(FormatPercent(200, false, true, 1)), "0"); // 0.5 to even
    EXPECT_EQ(Str(FormatPercent(200, false, true, 3)), "2"); // 1.5 to even
    EXPECT_EQ(Str(FormatPercent(0, true, false, 10)), "0%");
    EXPECT_EQ(Str(FormatPercent(0, false, true, 10)), "0");
    // The value is scaled first: 2 × 1.5 = 3 out of 100 gives 3%, and 100 × 2 = 200 out of 300
    // rounds 66.7 to 67.
    EXPECT_EQ(Str(FormatPercentScaled(100, true, false, 2, 1.5)), "3%");
    EXPECT_EQ(Str(FormatPercentScaled(300, false, true, 100, 2)), "67");
}

TEST(FunctionNumbers, ThousandsSeparatedByCommas)
{
    struct Case {
        double value;
        const char* expected;
    };
    // Fractions round half to even before grouping (2.5 to 2, 3.5 to 4), and -0.4 becomes 0
    // without a minus sign.
    const Case cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { 1234567, "1,234,567" },
        { -100, "-100" },
        { -1234, "-1,234" },
        { 2.5, "2" },
        { 3.5, "4" },
        { -0.4, "0" },
        { 1e15, "1,000,000,000,000,000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(FormatThousands(c.value)), c.expected) << c.value;
    EXPECT_EQ(Str(FormatThousandsInt(std::numeric_limits<int32_t>::min())), "-2,147,483,648");
    EXPECT_EQ(Str(FormatThousandsInt(12345)), "12,345");
}

TEST(FunctionNumbers, ColumnLettersAreBijectiveBase26)
{
    struct Case {
        int32_t n;
        const char* expected;
    };
    // There is no zero digit: 27 is 1×26 + 1, giving AA, and 702 is 26×26 + 26, giving ZZ. Numbers
    // below 1 give an empty text.
    const Case cases[] = {
        { 1, "A" },
        { 26, "Z" },
        { 27, "AA" },
        { 52, "AZ" },
        { 53, "BA" },
        { 702, "ZZ" },
        { 703, "AAA" },
        { 18278, "ZZZ" },
        { 18279, "AAAA" },
        { 475254, "ZZZZ" },
        { 0, "" },
        { -3, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(ColumnLetters(c.n)), c.expected) << c.n;
}

TEST(FunctionNumbers, BitTexts)
{
    // Only the low eight bits are written, so 256 gives all zeros and -1 gives all ones.
    EXPECT_EQ(Str(ByteToBits(5)), "00000101");
    EXPECT_EQ(Str(ByteToBits(128)), "10000000");
    EXPECT_EQ(Str(ByteToBits(256)), "00000000");
    EXPECT_EQ(Str(ByteToBits(-1)), "11111111");
    EXPECT_EQ(BitsToInt(u"101"), 5);
    // Any character other than 1 counts as a 0 bit. Thirty-two ones wrap to -1 in int32, and a 1
    // in front of 32 zeros is lost, giving 0.
    EXPECT_EQ(BitsToInt(u"1x1"), 5);
    EXPECT_EQ(BitsToInt(u""), 0);
    EXPECT_EQ(BitsToInt(QString(32, u'1')), -1);
    EXPECT_EQ(BitsToInt(QString(u'1' + QString(32, u'0'))), 0);
    for (int32_t n : { 0, 1, 77, 255 })
        EXPECT_EQ(BitsToInt(ByteToBits(n)), n);
}

TEST(FunctionNumbers, ElapsedTimeInHoursMinutesSecondsMilliseconds)
{
    constexpr double kMsPerDay = 86400000.0;
    struct Case {
        double days;
        const char* expected;
    };
    // Hours do not wrap at 24, so 1.5 days is 36 hours. Milliseconds are rounded (0.4 to 0, 1.6 to
    // 2), a negative span takes a minus sign, and NaN gives all zeros.
    const Case cases[] = {
        { 1.5, "36:00:00:000" },
        { 0, "00:00:00:000" },
        { (3600000 + 61000 + 5) / kMsPerDay, "01:01:01:005" },
        { 5, "120:00:00:000" },
        { 0.4 / kMsPerDay, "00:00:00:000" },
        { 1.6 / kMsPerDay, "00:00:00:002" },
        { -0.5, "-12:00:00:000" },
        { std::nan(""), "00:00:00:000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(FormatElapsedTime(c.days)), c.expected) << c.days;
}

TEST(FunctionNumbers, DateTimeStampPadsEveryField)
{
    // The year and the milliseconds take four digits and the other fields two each, for 18 digits
    // in all; year 999 is written as 0999.
    EXPECT_EQ(Str(DateTimeStamp(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 4, 12)))), "202403070905040012");
    EXPECT_EQ(
        Str(DateTimeStamp(QDateTime(QDate(999, 12, 31), QTime(23, 59, 59, 999)))), "099912312359590999");
}

TEST(FunctionNumbers, CurrentTimeTextsHaveTheirFixedForms)
{
    EXPECT_TRUE(MatchesPattern(TimestampText(), "\\d{18}"));
    EXPECT_TRUE(MatchesPattern(TimestampText17(), "\\d{17}"));
    EXPECT_TRUE(MatchesPattern(CurrentTimeText(), "\\d\\d:\\d\\d:\\d\\d"));
    // Date part 1 is the four-digit year, date parts 2 and 3 and time parts 1 to 3 have two
    // digits, and any other part is empty.
    EXPECT_TRUE(MatchesPattern(CurrentDatePart(1), "\\d{4}"));
    for (int32_t part : { 2, 3 }) {
        EXPECT_TRUE(MatchesPattern(CurrentDatePart(part), "\\d\\d")) << part;
        EXPECT_TRUE(MatchesPattern(CurrentTimePart(part), "\\d\\d")) << part;
    }
    EXPECT_TRUE(MatchesPattern(CurrentTimePart(1), "\\d\\d"));
    for (int32_t part : { 0, 4, -1 }) {
        EXPECT_TRUE(CurrentDatePart(part).isEmpty()) << part;
        EXPECT_TRUE(CurrentTimePart(part).isEmpty()) << part;
    }
}

TEST(FunctionNumbers, IntRectFromCommaText)
{
    struct Case {
        const char* text;
        IntRect expected;
    };
    // Items may be separated by commas or blanks. Each item gives its leading integer, so 12px
    // gives 12, 3.7 gives 3, and x or nothing gives 0; values past int32 are clamped. Fewer than
    // four items give an empty rectangle, and items after the fourth are ignored.
    const Case cases[] = {
        { "1,2,3,4", { 1, 2, 3, 4 } },
        { "10 20 30 40", { 10, 20, 30, 40 } },
        { "1,2,3,4,5", { 1, 2, 3, 4 } },
        { "12px,-5,3.7,x", { 12, -5, 3, 0 } },
        { "99999999999,-99999999999,+7,", { 2147483647, -2147483647 - 1, 7, 0 } },
        { "1,2,3", {} },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIntRect(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(Str(IntRectToText(1, -2, 3, 4)), "1,-2,3,4");
    EXPECT_EQ(ParseIntRect(IntRectToText(-7, 0, 640, 480)), (IntRect { -7, 0, 640, 480 }));
}

TEST(FunctionNumbers, FloatRectNeedsExactlyFourItems)
{
    struct Case {
        const char* text;
        TRectD expected;
    };
    // Unlike the integer form, exactly four items are needed. E notation is read, and an
    // unreadable item gives 0, as does the quoted 1,5.
    const Case cases[] = {
        { "1.5,2,3,4", { 1.5, 2, 3, 4 } },
        { "-2.5E1 0.25 3 4", { -25, 0.25, 3, 4 } },
        { "1.5,x,3,4", { 1.5, 0, 3, 4 } },
        { "\"1,5\",2,3,4", { 0, 2, 3, 4 } }, // a comma is never a decimal separator
        { "1,2,3", {} },
        { "1,2,3,4,5", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFloatRect(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(FunctionNumbers, FrameSortKeyPutsCentresInFront)
{
    // The key starts with the centre, y then x when the flag is true: 1,2,4,6 has its centre at
    // 3,5, written as 00005000 and 00003000, followed by the frame text. A text with only x and y
    // uses them as the centre.
    EXPECT_EQ(Str(FrameSortKey(u"1,2,4,6", true)), "00005000000030001,2,4,6");
    EXPECT_EQ(Str(FrameSortKey(u"1,2,4,6", false)), "00003000000050001,2,4,6");
    EXPECT_EQ(Str(FrameSortKey(u"1,2,4,6,extra", true)), "00005000000030001,2,4,6,extra");
    EXPECT_EQ(Str(FrameSortKey(u"1,2", true)), "00002000000010001,2");
    for (const char16_t* text : { u"1,2,4,6", u"1,2", u"" })
        EXPECT_EQ(StripSortKey(FrameSortKey(text, true)), QString::fromUtf16(text));
    // StripSortKey drops the 16-character key, so a shorter text gives an empty result.
    EXPECT_EQ(Str(StripSortKey(u"short")), "");
}

TEST(FunctionNumbers, FrameSortKeysOrderByRowsOrByColumns)
{
    const QStringList frames = { QStringLiteral("1,1,1,1"), QStringLiteral("0,0,1,1"),
        QStringLiteral("0,1,1,1"), QStringLiteral("1,0,1,1") };
    // The key fields have a fixed width, so sorting the keys as text orders frames by centre: by
    // row when y comes first, by column otherwise.
    const auto sorted = [&](bool yFirst) {
        QStringList keys;
        for (const QString& f : frames)
            keys.append(FrameSortKey(f, yFirst));
        std::sort(keys.begin(), keys.end());
        QStringList order;
        for (const QString& k : keys)
            order.append(StripSortKey(k));
        return order.join(u' ').toStdString();
    };
    EXPECT_EQ(sorted(true), "0,0,1,1 1,0,1,1 0,1,1,1 1,1,1,1");
    EXPECT_EQ(sorted(false), "0,0,1,1 0,1,1,1 1,0,1,1 1,1,1,1");
}
