// Row lists of linked data: refilling, trimming, segmenting and format columns.
#include "core/u_Function_Links.h"

namespace {

QStringList Rows(const char* text)
{
    return QString::fromUtf8(text).split(u'\n');
}

} // namespace

TEST(FunctionLinks, RefillJoinsRowsIntoTheHeaderWidth)
{
    struct Case {
        const char* rows;
        int32_t columns;
        const char* expected;
    };
    const Case cases[] = {
        { "h1\th2\th3\na\tb\nc\td\te\nf", 0, "h1\th2\th3\na\tb\tc\nd\te\tf" },
        // Trailing tabs go first; a column count pads short rows back.
        { "h1\th2\na\t\t\nb", 0, "h1\th2\na\tb" },
        { "h1\th2\th3\na\nb\tc", 3, "h1\th2\th3\na\t\t\nb\tc\t" },
        // A last row that holds only separators is not kept.
        { "h1\th2\na\tb\t\n\t", 0, "h1\th2\na\tb" },
        { "only", 0, "only" },
    };
    for (const Case& c : cases) {
        QStringList rows = Rows(c.rows);
        RefillLinkRows(rows, c.columns, u'\t');
        EXPECT_EQ(rows, Rows(c.expected)) << c.rows;
    }
}

TEST(FunctionLinks, RefillUsesTheRowsSeparator)
{
    QStringList rows = Rows("a,b,c\n1,2\n3,4,5\n6");
    RefillLinkRows(rows, 0, u',');
    EXPECT_EQ(rows, Rows("a,b,c\n1,2,3\n4,5,6"));
}

TEST(FunctionLinks, TrimDropsOnlyTrailingSeparatorRows)
{
    QStringList rows = Rows("h,h\n,,\na,b\n,,\n\n,");
    EXPECT_EQ(TrimTrailingSeparatorRows(rows, u','), 3);
    EXPECT_EQ(rows, Rows("h,h\n,,\na,b"));
    QStringList empty;
    EXPECT_EQ(TrimTrailingSeparatorRows(empty, u','), 0);
}

TEST(FunctionLinks, SegmentsRespectLengthWordsAndCodes)
{
    struct Case {
        const char* cell;
        const char* separator;
        bool words;
        int32_t length;
        const char* expected;
    };
    const Case cases[] = {
        { "abcdefghij", "", false, 4, "abcd|efgh|ij" },
        { "the quick brown fox", "", true, 10, "the quick|brown fox" },
        // A word longer than the length is cut at the length.
        { "abcdefghijkl mn", "", true, 5, "abcde|fghij|kl mn" },
        { "a-bb-ccc", "-", true, 4, "a-bb|ccc" },
        // Codes count as one character and come back as codes.
        { "ab\\44\\cd", "", false, 3, "ab\\44\\|cd" },
        { "short", "", true, 10, "short" },
        { "unchanged", "", false, 0, "unchanged" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitIntoSegments(
                      QString::fromUtf8(c.cell), QString::fromUtf8(c.separator), u"", c.words, c.length),
            QString::fromUtf8(c.expected))
            << c.cell;
}

TEST(FunctionLinks, FormatColumnSkipsTheHeaderAndMissingCells)
{
    const QStringList rows = Rows("A\tB\n#FF0000\t#00FF00\n#0000FF\n#111111\t#222222");
    EXPECT_EQ(FormatColumnSequence(rows, 1, -1), "#00FF00|#222222");
    EXPECT_EQ(FormatColumnSequence(rows, 0, 3), "#FF0000|#0000FF");
    EXPECT_EQ(FormatColumnSequence(rows, 5, -1), "");
}
