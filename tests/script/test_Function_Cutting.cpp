// The cutting workers: grouping, range picks, lengths, pieces and substrings of sequences.
#include "script/u_Function_Cutting.h"

#include "core/u_Function_Expressions.h"
#include "core/u_Function_System.h"

#include <gtest/gtest.h>

namespace {

TEST(Cutting, GroupElements)
{
    EXPECT_EQ(GroupElements(u"A|B|C|D|E|F", 0), "ABCDEF");
    EXPECT_EQ(GroupElements(u"A|B|C|D|E|F", 2), "AB|CD|EF");
    EXPECT_EQ(GroupElements(u"A|B|C|D|E|F", 4), "ABCD|EF");
    EXPECT_EQ(GroupElements(u"A|B|C", 3), "ABC");
    EXPECT_EQ(GroupElements(u"A|B|C", -1), "A|B|C");
}

TEST(Cutting, ElementsInRange)
{
    EXPECT_EQ(ElementsInRange(u"alpha|beta|gamma|delta", u"1,3-4"), "alpha|gamma|delta");
    EXPECT_EQ(ElementsInRange(u"alpha|beta|gamma|delta", u"5"), "alpha");
    EXPECT_EQ(ElementsInRange(u"a|b|c", u"2-1"), "b|a");
    EXPECT_EQ(ElementsInRange(u"a|b|c", u"0,x,-1,2"), "b");
}

TEST(Cutting, LengthsAndPieces)
{
    EXPECT_EQ(ElementLengths(u"ABC|DE|F"), "3|2|1");
    EXPECT_EQ(ElementLengths(u"a b|"), "3|0");
    EXPECT_EQ(ElementLengths(u""), "0");
    EXPECT_EQ(SplitEvery(u"This is a test", 1), "T|h|i|s| |i|s| |a| |t|e|s|t");
    EXPECT_EQ(SplitEvery(u"This is a test", 3), "Thi|s i|s a| te|st");
    EXPECT_EQ(SplitEvery(u"", 3), "");
    EXPECT_EQ(SplitEvery(u"abc", 0), "a|b|c");
}

TEST(Cutting, SubstringSequences)
{
    TarCounters context;
    struct Case {
        QString strings, starts, lengths, result;
    };
    const Case cases[] = {
        {"abcdef", "2", "3", "bcd"},
        {"abc|defg", "2", "", "bc|efg"},
        {"abcdef", "1+1", "", "bcdef"},
        {"abc", "5", "", ""},
        {"abc", "0", "2", "ab"},
        {"abc|xyz", "1|3", "1", "a|z"},
        {"abc", "2", "0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstringSequences(c.strings, c.starts, c.lengths, context), c.result) << c.strings.toStdString();
}

} // namespace
