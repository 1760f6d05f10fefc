// Row lists of linked data: refilling, trimming, segmenting, format columns and versions.
#include "core/u_Function_Links.h"

namespace {

// Splitting at every newline makes the text between two adjacent newlines an empty row.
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
    // Data rows are joined and cut again at the header width, so a|b, c|d|e and f become a,b,c and
    // d,e,f under three header columns.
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
    // Of the six rows, the ",," between the header and a,b stays. The three rows after a,b go, the
    // empty one included, and 3 rows are left.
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
    // With word breaking on, a segment ends at the last separator that fits the length, and that
    // separator is dropped, as a-bb|ccc shows; with no separator given, blanks break the words. A
    // length of 0 leaves the cell whole.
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
    // The header is skipped, a row without the column is left out, and the third argument stops
    // reading at that row, so 3 takes rows 1 and 2.
    EXPECT_EQ(FormatColumnSequence(rows, 1, -1), "#00FF00|#222222");
    EXPECT_EQ(FormatColumnSequence(rows, 0, 3), "#FF0000|#0000FF");
    EXPECT_EQ(FormatColumnSequence(rows, 5, -1), "");
}

TEST(FunctionLinks, ChangedItemsCompareByNameWithTheShorterLineCycling)
{
    struct Case {
        const char* a;
        const char* b;
        const char* changed;
    };
    // Positions count from 1. Runs of changed positions are written as from-to and the rest are
    // separated by commas: changes at 2 and 3 give 2-3, and changes at 1, 3 and 5 give 1,3,5.
    const Case cases[] = {
        { "[A]=1|2|3", "[A]=1|2|3", "" },
        { "[A]=1|2|3\n[B]=x|y|z", "[A]=1|9|3\n[B]=x|y|w", "2-3" },
        // b's single value stands for every card.
        { "[A]=1|1|2", "[A]=1", "3" },
        // Lines of other names and lines without "=" compare nothing.
        { "[A]=1|2\ncomment", "[C]=5|5\ncomment", "" },
        { "[A]=1|2|3|4|5", "[A]=0|2|0|4|0", "1,3,5" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangedSequenceItems(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.changed))
            << c.a << " / " << c.b;
}

TEST(FunctionLinks, FilterKeepsTheValuesAtTheRangesPositions)
{
    const QString text = QStringLiteral("[A]=a|b|c|d\nnote\n[B]=1|2");
    // Values come back in the order the range lists them, positions past a line's end are left
    // out, and lines without "=" pass through unchanged.
    EXPECT_EQ(FilterSequenceItems(text, QStringLiteral("2-3")), QStringLiteral("[A]=b|c\nnote\n[B]=2"));
    EXPECT_EQ(FilterSequenceItems(text, QStringLiteral("4,1")), QStringLiteral("[A]=d|a\nnote\n[B]=1"));
    EXPECT_EQ(FilterSequenceItems(text, QString()), QStringLiteral("[A]=\nnote\n[B]="));
}

TEST(FunctionLinks, DifferenceOfTwoVersionsHoldsTheChangedCardsOnly)
{
    const QString active = QStringLiteral("[Name]=Orc|Elf|Imp\n[Cost]=1|2|3");
    const QString selected = QStringLiteral("[Name]=Orc|Elf|Gob\n[Cost]=1|5|3");
    // Cost changed at card 2 and Name changed at card 3, so the range is 2-3 and both lines keep
    // those two cards.
    EXPECT_EQ(FilterSequenceItems(selected, ChangedSequenceItems(active, selected)),
        QStringLiteral("[Name]=Elf|Gob\n[Cost]=5|3"));
}

// The header row holds the names without brackets. A shorter line is padded with empty cells, and
// the quotes around Name's whole value do not reach the cells.
TEST(FunctionLinks, VersionRowsHaveTheHeaderThenOneRowPerCard)
{
    // A value is one cell, whatever quotes and commas it holds.
    EXPECT_EQ(VersionSheetRows(QStringLiteral("[Name]=\"Orc, big|Elf\"\n[Cost]=1|2|Say \"hi\", then go")),
        (QList<QStringList> {
            { "Name", "Cost" }, { "Orc, big", "1" }, { "Elf", "2" }, { "", "Say \"hi\", then go" } }));
    // An empty text gives no rows at all, not even a header.
    EXPECT_TRUE(VersionSheetRows(QString()).isEmpty());
}
