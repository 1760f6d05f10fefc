// Finding, replacing and completing in the editor's UTF-8 text with letter case ignored.
#include "core/u_EditorSearch.h"

#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char* text;
    const char* sub;
    qsizetype from;
    qsizetype forward;
    qsizetype backward; // the last start at or before from
};

TEST(EditorSearch, OccurrencesAreFoundBothWaysWithCaseIgnored)
{
    const FindCase cases[] = {
        { "abc ABC abc", "aBc", 0, 0, 0 },
        { "abc ABC abc", "aBc", 1, 4, 0 },
        { "abc ABC abc", "abc", 9, -1, 8 },
        { "abc ABC abc", "abcd", 0, -1, -1 },
        { "abc", "", 0, -1, -1 },
        { "", "a", 0, -1, -1 },
        { "xx", "x", -5, 0, -1 },
        { "xx", "x", 99, -1, 1 },
        // only a-z fold; the bytes of other characters compare exactly
        { "\xc3\xa9t\xc3\xa9 \xc3\x89T\xc3\x89", "\xc3\xa9T", 1, -1, 0 },
        { "[", "{", 0, -1, -1 },
        { "@`", "`", 0, 1, -1 },
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(FindIgnoringCase(c.text, c.sub, c.from), c.forward) << c.text << " / " << c.sub;
        EXPECT_EQ(FindLastIgnoringCase(c.text, c.sub, c.from), c.backward) << c.text << " / " << c.sub;
    }
}

TEST(EditorSearch, ReplaceAllCountsNonOverlappingOccurrences)
{
    const ReplacedText aaaa = ReplaceAllIgnoringCase("aAaA", "aa", "b");
    EXPECT_EQ(aaaa.text, "bb");
    EXPECT_EQ(aaaa.count, 2);
    const ReplacedText none = ReplaceAllIgnoringCase("abc", "x", "y");
    EXPECT_EQ(none.text, "abc");
    EXPECT_EQ(none.count, 0);
    const ReplacedText grown = ReplaceAllIgnoringCase("Red red", "RED", "red red");
    EXPECT_EQ(grown.text, "red red red red");
    EXPECT_EQ(grown.count, 2);
    EXPECT_EQ(ReplaceAllIgnoringCase("abc", "", "y").count, 0);
}

struct LineCase {
    const char* text;
    qsizetype lineStart;
    const char* prefix;
    qsizetype found;
};

TEST(EditorSearch, TheNearestLineAboveWithThePrefixIsFound)
{
    const LineCase cases[] = {
        { "RECTANGLE=1\nREC", 12, "REC", 0 },
        { "RECTANGLE=1\nREX=2\nrec", 18, "REC", 0 },
        { "rectangle=1\nRECT=2\nrec", 19, "REC", 12 },
        { "RE\nrec", 3, "REC", -1 }, // shorter lines never match
        { "REC\r\nrec", 5, "REC", 0 },
        { "REC\nrec", 0, "REC", -1 }, // the first line has none above
        { "\n\nx", 2, "X", -1 },
        { "REC\nrec", 4, "", -1 },
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(FindLineAboveStartingWith(c.text, c.lineStart, c.prefix), c.found) << c.text;
}

} // namespace
