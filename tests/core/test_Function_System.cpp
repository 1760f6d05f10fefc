// The small system helpers: quoting of command templates, image types by header, and the small
// text, colour and number helpers.
#include "core/u_Function_Colors.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_System.h"
#include "core/u_Function_Text.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// EscapeQuotes puts a backslash before each of the four double quotes, and UnescapeQuotes takes
// exactly those backslashes out again, so the round trip gives back the template unchanged.
TEST(SystemHelpers, QuotesOfCommandTemplates)
{
    const QString command = "\"#CHROME#\" --x=\"a b\"";
    EXPECT_EQ(EscapeQuotes(command), "\\\"#CHROME#\\\" --x=\\\"a b\\\"");
    EXPECT_EQ(UnescapeQuotes(EscapeQuotes(command)), command);
}

TEST(SystemHelpers, HexDigitsAndColours)
{
    // Each digit maps to fifteen minus its value, so '6' gives '9' and 'A' (10) gives '5';
    // lower-case 'f' gives '0' like 'F', and the non-digit 'x' also gives '0'.
    const std::pair<char, char> digits[] = {{'0', 'F'}, {'1', 'E'}, {'6', '9'}, {'9', '6'}, {'A', '5'},
        {'E', '1'}, {'F', '0'}, {'f', '0'}, {'x', '0'}};
    for (const auto& [in, out] : digits)
        EXPECT_EQ(InvertHexDigit(QChar(in)), QChar(out)) << in;
    // Inversion takes each channel from 255: FF becomes 00, 80 becomes 7F and 01 becomes FE.
    EXPECT_EQ(ColorToHtml(InvertColor(HtmlToColor(u"#FF8001"))), "#007FFE");
    // The results fit only complete seven-character codes counting: the trailing "#0000" is
    // dropped, two codes remain, and index 3 modulo 2 picks the second.
    EXPECT_EQ(ColorToHtml(ColorFromCycle(u"#FF0000#00FF00#0000", 3)), "#00FF00");
    // A cycle text without one complete code yields the colour value 0.
    EXPECT_EQ(ColorFromCycle(u"#FF00", 0), 0u);
    // A negative index wraps as well: -1 with two codes picks the second.
    EXPECT_EQ(ColorToHtml(ColorFromCycle(u"#FF0000#00FF00", -1)), "#00FF00");
    // Each channel moves halfway on its own: FF times 0.5 is 127.5, giving 80; 80 gives 40 and 40
    // gives 20.
    EXPECT_EQ(InterpolateColor(u"#000000", u"#FF8040", 0.5), "#804020");
    // At factor 1.0 the result is the second colour, so the unreadable first channel does not
    // show.
    EXPECT_EQ(InterpolateColor(u"#xx0000", u"#FF0000", 1.0), "#FF0000");
    // Ties go to the even neighbour: 127.5 gives 128, 1.5 gives 2 and 2.5 gives 2.
    EXPECT_EQ(InterpolateColor(u"#000000", u"#FFFFFF", 0.5), "#808080");
    EXPECT_EQ(InterpolateColor(u"#000000", u"#030500", 0.5), "#020200");
}

TEST(SystemHelpers, Numbers)
{
    // CeilToInt rounds up, so -1.8 gives -1; a value beyond the int32 range gives its maximum and
    // NaN gives 0.
    EXPECT_EQ(CeilToInt(1.2), 2);
    EXPECT_EQ(CeilToInt(-1.8), -1);
    EXPECT_EQ(CeilToInt(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CeilToInt(std::nan("")), 0);
    EXPECT_EQ(ClampPercent(-3), 0);
    EXPECT_EQ(ClampPercent(140), 100);
    // Whole turns end differently by sign: 360 and 720 give 360, while 0 and -360 give 0.
    const std::pair<double, double> angles[] = {{-10, 350}, {370, 10}, {0, 0}, {360, 360}, {720, 360}, {-360, 0}, {90, 90}};
    for (const auto& [in, out] : angles)
        EXPECT_EQ(NormalizeAngle(in), out) << in;
    // The scaled value is written without a trailing fraction (1.5 times 2 is "3"); a text that is
    // no number comes back as it was.
    EXPECT_EQ(ScaleNumberText("1.5", 2), "3");
    EXPECT_EQ(ScaleNumberText("abc", 2), "abc");
    // A count n gives n values 100/(n-1) apart, so 6 gives steps of 20; a count of 1 gives "0"
    // alone and 0 gives an empty text.
    EXPECT_EQ(EvenPercentList(3, ","), "0,50,100");
    EXPECT_EQ(EvenPercentList(6, "-"), "0-20-40-60-80-100");
    EXPECT_EQ(EvenPercentList(1, ","), "0");
    EXPECT_EQ(EvenPercentList(0, ","), "");
    // The last two numbers are left plus width and top plus height: 1+10 is 11 and 2+20 is 22.
    EXPECT_EQ(RectText(QRect(1, 2, 10, 20)), "(1)(2)(11)(22)");
}

TEST(SystemHelpers, Texts)
{
    // Only the known tags go, in either case; the unknown "<x>" stays.
    EXPECT_EQ(StripBasicHtmlTags("<B>bold</b> <SUP>2</sup> <x>"), "bold 2 <x>");
    EXPECT_EQ(StripBasicHtmlTags("a<b>"), "a");
    // A '<' without a closing '>' is not taken as a tag.
    EXPECT_EQ(StripBasicHtmlTags("<b only"), "<b only");
    // Pieces are joined with '|' and the last one may be shorter; a width of 0 acts like 1.
    EXPECT_EQ(SplitEvery(u"abcdefg", 3), "abc|def|g");
    EXPECT_EQ(SplitEvery(u"abc", 0), "a|b|c");
    EXPECT_EQ(SplitEvery(u"", 2), "");
    // With width 5 the flag decides the end where filling starts: true packs "bb cc" at the end,
    // false packs "aa bb" at the start.
    EXPECT_EQ(SplitToWidth("aa bb cc", " ", "", 5, true), "aa|bb cc");
    EXPECT_EQ(SplitToWidth("aa bb cc", " ", "", 5, false), "aa bb|cc");
    EXPECT_EQ(SplitToWidth("abcdef", " ", "", 0, false), "a|b|c|d|e|f");
    // The code "\44\" counts as a comma separator when ',' is the separator, so the text splits
    // there and the codes go.
    EXPECT_EQ(SplitToWidth("a\\44\\b\\44\\c", ",", "", 2, true), "a|b|c");
    // With another separator the code stays in the word and counts as one character, so "a\44\b"
    // fills the width of 3.
    EXPECT_EQ(SplitToWidth("a\\44\\bcd", "-", "", 3, false), "a\\44\\b|cd");
    EXPECT_TRUE(CandidateWithinOverlap("1122|3344", u"1199", 2, 1));
    EXPECT_FALSE(CandidateWithinOverlap("1122|3344", u"1122", 2, 1));
    EXPECT_EQ(EncodeCharCodes(u"a,b;\"[x]", u"\",;[]"), "a\\44\\b\\59\\\\34\\\\91\\x\\93\\");
    // Positions are 1-based; -1 picks the last occurrence (6), 2 the second (4) and 0 the first
    // (2).
    EXPECT_EQ(FindOccurrence(u"a", u"xaxaxa", -1), 6);
    EXPECT_EQ(FindOccurrence(u"a", u"xaxaxa", 2), 4);
    EXPECT_EQ(FindOccurrence(u"a", u"xaxaxa", 0), 2);
    // A count beyond the occurrences, or an empty needle, gives 0.
    EXPECT_EQ(FindOccurrence(u"a", u"xaxaxa", -4), 0);
    EXPECT_EQ(FindOccurrence(u"", u"xa", 1), 0);
    // The first letter after the start, a blank or a bar is raised and the rest lowered; double
    // blanks stay.
    EXPECT_EQ(CapitalizeWords(u"hello wORLD|big  deal"), "Hello World|Big  Deal");
    // Only ASCII letters are lowered; the accented capital stays as it is.
    EXPECT_EQ(LowerAscii(u"AbC\u00C9"), QString("abc\u00C9"));
}

TEST(SystemHelpers, ImageTypesByHeader)
{
    QTemporaryDir dir;
    // Each byte sequence is written to its own file and paired with the extension expected from
    // its first bytes; unknown, too short or empty content gives an empty text.
    const std::pair<QByteArray, const char*> files[] = {
        {QByteArray("II\x2a\x00", 4) + "rest", ".tif"}, {QByteArray("MM\x00\x2a", 4), ".tif"},
        {"RIFF0000WEBP", ".webp"}, {"BM......", ".bmp"}, {QByteArray("\x89PNG\r\n\x1a\n", 8) + "x", ".png"},
        {"\xFF\xD8\xFF", ".jpg"}, {"GIF89a", ".gif"}, {"text", ""}, {"B", ""}, {"", ""},
    };
    int n = 0;
    for (const auto& [bytes, ext] : files) {
        // Files are named by a counter; the failure message prints n after the increment, so it
        // counts from 1.
        const QString name = QDir(dir.path()).filePath(QString::number(n++));
        WriteBytes(name, bytes);
        EXPECT_EQ(ImageExtFromHeader(name), ext) << n;
    }
    EXPECT_EQ(ImageExtFromHeader(QDir(dir.path()).filePath("missing")), "");
    // The check is one-way: the first extension may be the long form of the second, not the
    // reverse.
    EXPECT_TRUE(SameImageExt(u".jpeg", u".jpg"));
    EXPECT_FALSE(SameImageExt(u".jpg", u".jpeg"));
    EXPECT_TRUE(SameImageExt(u".tiff", u".tif"));
    EXPECT_TRUE(SameImageExt(u".png", u".png"));
}

TEST(SystemHelpers, FileDateText)
{
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath("f");
    WriteBytes(name, "x");
    const QString text = FileDateText(name);
    // The text holds 18 characters, starting with the 14-digit modification time; the last four
    // are not checked here.
    EXPECT_EQ(text.size(), 18);
    EXPECT_TRUE(text.startsWith(QFileInfo(name).lastModified().toString("yyyyMMddhhmmss")));
    EXPECT_EQ(FileDateText(QDir(dir.path()).filePath("missing")), "");
}

} // namespace
