// List items, tokens, FILTER straights and masks, parameter texts and linked-data rows.
#include "core/u_Function_Items.h"

#include <limits>
#include <string>

// CommaItem counts from 0 and drops the blank before an item but keeps the one after it, as "b "
// shows. DelimitedItem counts from 1 and trims both sides, so n = 0 or past the last item gives an
// empty text.
TEST(FunctionItems, CommaAndDelimitedItems)
{
    const QString text = T(u"a, b ,\"c,d\"");
    EXPECT_EQ(Str(CommaItem(text, 0)), "a");
    EXPECT_EQ(Str(CommaItem(text, 1)), "b ");
    EXPECT_EQ(Str(CommaItem(text, 2)), "c,d");
    EXPECT_EQ(Str(CommaItem(text, 3)), "");
    EXPECT_EQ(Str(CommaItem(text, -1)), "");

    struct Case {
        const char16_t* text;
        QChar delimiter;
        int32_t n;
        const char* expected;
    };
    // The quoted "x;y" comes back without its quotes and with its delimiter intact, so quotes
    // protect the delimiter.
    const Case cases[] = {
        { u"a ; b ; c", u';', 2, "b" },
        { u"a ; b ; c", u';', 1, "a" },
        { u"a ; b ; c", u';', 3, "c" },
        { u"a ; b ; c", u';', 0, "" },
        { u"a ; b ; c", u';', 4, "" },
        { u"\"x;y\" ; z", u';', 1, "x;y" },
        { u"", u';', 1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(DelimitedItem(T(c.text), c.delimiter, c.n)), c.expected) << Str(T(c.text)) << " " << c.n;
}

TEST(FunctionItems, FindAngleParam)
{
    struct Case {
        const char16_t* text;
        int32_t from;
        int32_t to;
        int32_t expected;
    };
    // Each found result lies between from and to. Narrowing the range to 3..3 gives -1 although 3
    // is found with to = 10, and a reversed range or an empty text also gives -1.
    const Case cases[] = {
        { u"a, <b> ,\"<c>\",<d>", 1, 10, 1 },
        { u"a, <b> ,\"<c>\",<d>", 3, 10, 3 }, // double quotes are ordinary characters
        { u"a, <b> ,\"<c>\",<d>", 3, 3, -1 },
        { u"a,<b>", 0, 2, 1 },
        { u"<,>,<>", 1, 3, 2 },
        { u"a,<b>", 2, 1, -1 },
        { u"", 1, 5, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAngleParam(T(c.text), c.from, c.to), c.expected) << Str(T(c.text)) << " " << c.from;
}

// ItemsAllDiffer is true only when no item of the first list occurs in the second. Order does not
// matter, case is told apart, and an empty list on either side gives true.
TEST(FunctionItems, ItemsAllDifferAndLoopEntry)
{
    EXPECT_TRUE(ItemsAllDiffer({ "a", "b" }, { "b", "a" }));
    EXPECT_FALSE(ItemsAllDiffer({ "a", "b" }, { "a", "c" }));
    EXPECT_FALSE(ItemsAllDiffer({ "a", "b", "c" }, { "x", "b" }));
    EXPECT_TRUE(ItemsAllDiffer({ "a" }, { "A" }));
    EXPECT_TRUE(ItemsAllDiffer({}, { "a" }));
    EXPECT_TRUE(ItemsAllDiffer({ "a" }, {}));

    // The name and the three numbers are joined with "|", and a negative number keeps its sign.
    EXPECT_EQ(Str(JoinLoopEntry(u"I", 10, -2, 7)), "I|10|-2|7");
}

TEST(FunctionItems, TokenItem)
{
    struct Case {
        const char16_t* text;
        int32_t index;
        const char* expected;
    };
    // TokenItem counts from 0. Index -1 gives every token joined by "|", while 3, 5 and -2 fall
    // outside a-b-c and give the default "def". An empty text gives an empty result rather than
    // the default.
    const Case cases[] = {
        { u"a-b-c", -1, "a|b|c" },
        { u"a-b-c", 0, "a" },
        { u"a-b-c", 2, "c" },
        { u"a-b-c", 3, "def" },
        { u"a-b-c", 5, "def" },
        { u"a-b-c", -2, "def" },
        { u"\"x-y\"-z", 0, "x-y" },
        { u"", 0, "" },
        { u"", -1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(TokenItem(T(c.text), u"def", c.index, u'-')), c.expected) << Str(T(c.text)) << " " << c.index;
}

TEST(FunctionItems, TokenItems)
{
    struct Case {
        const char16_t* text;
        const char16_t* indexes;
        const char* expected;
    };
    // Indexes count from 1 and wrap with the token count: for a,b,c, 4 gives a, 0 gives c and -1
    // gives b. The int32 extremes wrap the same way (2147483647 leaves 1 after dividing by 3). An
    // index that is not a whole number, such as x or 2.5, gives an empty part; blanks around 2 are
    // accepted.
    const Case cases[] = {
        { u"a,b,c", u"1|4|x", "a|a|" },
        { u"a,b,c", u"3| 2 |2.5", "c|b|" },
        { u"a,b,c", u"2147483647|-2147483648", "a|a" },
        // Indexes below 1 wrap backwards.
        { u"a,b,c", u"0|-1", "c|b" },
        { u"a,b,c", u"", "" },
        { u"   ", u"1", "" },
        { u"", u"1", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(TokenItems(T(c.text), T(c.indexes), u',')), c.expected)
            << Str(T(c.text)) << " / " << Str(T(c.indexes));
}

TEST(FunctionItems, TokenItemOfEach)
{
    struct Case {
        const char16_t* sequence;
        int32_t index;
        const char* expected;
    };
    // Each "|" element is cut at "-" and keeps its token at the 0-based index, with the default x
    // where an element is too short. Unlike TokenItem, index -1 gives the default for every
    // element, and a result that holds a blank is put inside quotes.
    const Case cases[] = {
        { u"Alpha-Beta-Gamma|Delta-Epsilon-Zeta|Eta-Theta-Iota", 1, "Beta|Epsilon|Theta" },
        { u"a-b-c|d-e", 2, "c|x" },
        { u"a-b|c", -1, "x|x" },
        { u"a b-c|d", 0, "\"a b|d\"" },
        { u"", 0, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(TokenItemOfEach(T(c.sequence), u"x", c.index, u'-')), c.expected) << Str(T(c.sequence));
}

TEST(FunctionItems, TokenItemsOfEach)
{
    struct Case {
        const char16_t* sequence;
        const char16_t* indexes;
        const char* expected;
    };
    // Indexes pair up with elements and start over when they run out: with 1|3, the first element
    // takes 1 (a), the second takes 3 (f) and the third takes 1 again (g). Each index wraps within
    // its own element, so 4 gives e in d-e. A result that holds a comma is quoted.
    const Case cases[] = {
        { u"a-b-c|d-e-f|g-h-i", u"1|3", "a|f|g" },
        { u"a-b-c|d-e", u"4", "a|e" },
        { u"a-b-c|d-e", u"x|0", "|e" },
        { u"a,b-c", u"1", "\"a,b\"" },
        { u"a-b", u"", "" },
        { u"", u"1", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(TokenItemsOfEach(T(c.sequence), T(c.indexes), u'-')), c.expected)
            << Str(T(c.sequence)) << " / " << Str(T(c.indexes));
}

TEST(FunctionItems, NextInStraight)
{
    struct Case {
        const char16_t* key;
        int32_t width;
        const char16_t* groups;
        const char* expected;
    };
    // The groups are cut into pieces of width characters and sorted, and the piece after the key
    // is returned; a duplicate of the key counts as that piece. When nothing follows, the
    // character at position width of the key is raised by one code point: ZZ becomes Z[, and at
    // width 1 AB becomes BB. A width of 0 or a width past the key leaves the key as it is.
    const Case cases[] = {
        { u"AB", 2, u"", "AC" },
        { u"AB", 2, u"AAABAC", "AC" },
        { u"AB", 2, u"ABAB", "AB" },
        { u"BC", 2, u"BCABCD", "CD" }, // the groups are sorted first
        { u"ab", 2, u"ACAB", "AC" }, // without regard to case
        { u"AC", 2, u"AAABAC", "AD" }, // the last group
        { u"ZZ", 2, u"AAAB", "Z[" }, // not found
        { u"AB", 2, u"ABA", "AC" }, // the shorter piece "A" sorts first
        { u"AB", 1, u"", "BB" },
        { u"AB", 0, u"ABAC", "AB" },
        { u"AB", 3, u"", "AB" },
        { u"", 1, u"AB", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(NextInStraight(T(c.key), c.width, T(c.groups))), c.expected)
            << Str(T(c.key)) << " in " << Str(T(c.groups));
}

TEST(FunctionItems, ApplyFilterMasks)
{
    struct Case {
        const char* text;
        int32_t index;
        QStringList masks;
        QStringList selectors;
        const char* expected;
    };
    // A mask repeats over the text and keeps the characters under its 1s. Every mask that applies
    // must pass a character, so 1110 and 0111 over abcdefgh keep only bc and fg. A selector of x
    // applies nothing, and an empty mask keeps nothing.
    const Case cases[] = {
        { "abcdef", 0, { "10" }, { "0" }, "ace" },
        { "abcdef", 0, {}, {}, "abcdef" },
        { "abcdef", 1, { "01" }, { "2" }, "bdf" },
        { "abcdef", 0, { "01" }, { "2" }, "abcdef" }, // no mask applies
        { "abcdefgh", 0, { "1110", "0111" }, { "0", "1" }, "bcfg" },
        { "abcdef", 0, { "1111", "11" }, { "0", "0" }, "abef" }, // past a mask's end counts as "0"
        { "abcdef", 0, { "10", "1111" }, { "0", "0" }, "ace" }, // the first mask's length holds
        { "abcdef", 0, { "10", "01" }, { "0", "x" }, "ace" },
        { "abcdef", 0, { "10", "01" }, { "0" }, "ace" }, // a mask without selector
        { "abcdef", 0, { "" }, { "0" }, "" },
        { "", 0, { "1" }, { "0" }, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(ApplyFilterMasks(QString::fromLatin1(c.text), c.index, c.masks, c.selectors)), c.expected)
            << c.text << " " << Str(c.masks.join(u' '));
}

TEST(FunctionItems, PlaceholderRectParams)
{
    // The range and the four positions stay, while the second parameter and any after the sixth
    // are dropped, and #000000 is added. Fewer than six parameters give an empty text.
    EXPECT_EQ(Str(PlaceholderRectParams(u"1-5,Hello,1,2,3,4,extra")), "1-5,1,2,3,4,#000000");
    EXPECT_EQ(Str(PlaceholderRectParams(u"\"1,3\",\"a,b\",0,0.5,1,1")), "\"1,3\",0,0.5,1,1,#000000");
    EXPECT_EQ(Str(PlaceholderRectParams(u"1,2,3,4,5")), "");
}

TEST(FunctionItems, SizeUnsetMark)
{
    struct Case {
        const char16_t* rect;
        const char* expected;
    };
    // The third and fourth items become a quoted " 000 " mark, and all items are joined with
    // commas again, so blank-separated input comes back comma-separated. Quoted items keep their
    // form, doubled quotes included, and fewer than four items leave the text unchanged.
    const Case cases[] = {
        { u"1,2,3,4", "1,2,\" 000 \",\" 000 \"" },
        { u"0.5 1 2 3", "0.5,1,\" 000 \",\" 000 \"" },
        { u"\"a b\",1,2,3,4", "\"a b\",1,\" 000 \",\" 000 \",4" },
        { u"\"a\"\"b\",1,2,3", "\"a\"\"b\",1,\" 000 \",\" 000 \"" },
        { u"1,2,3", "1,2,3" },
    };
    for (const Case& c : cases) {
        const QString marked = MarkSizeUnset(T(c.rect));
        EXPECT_EQ(Str(marked), c.expected) << Str(T(c.rect));
        // The mark is found exactly when MarkSizeUnset changed the text. The lines below show that
        // only two marks count: a third mark, or a 000 inside other text, gives false.
        EXPECT_EQ(HasSizeUnsetMark(marked), marked != T(c.rect)) << Str(marked);
    }
    EXPECT_FALSE(HasSizeUnsetMark(u"a 000 b"));
    EXPECT_FALSE(HasSizeUnsetMark(u" 000  000  000 "));
    EXPECT_TRUE(HasSizeUnsetMark(u" 000  000 "));
}

TEST(FunctionItems, StripElementQuotes)
{
    struct Case {
        const char16_t* input;
        const char16_t* expected;
    };
    // Each "|" element loses its surrounding quotes, so an element made of a single quote becomes
    // empty. A no-break space becomes a plain space.
    const Case cases[] = {
        { u"\"a b\"|\"c|d\"", u"a b|c|d" },
        { u" a |\"b\"", u" a |b" }, // blanks are kept
        { u"\"|a", u"|a" },
        { u"a\u00a0b", u"a b" },
        { u"\"\"", u"\"\"" }, // a single empty element is written as two quotes
        { u"", u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(StripElementQuotes(T(c.input))), Str(T(c.expected))) << Str(T(c.input));
}

TEST(FunctionItems, DropTrailingFillLines)
{
    struct Case {
        QStringList lines;
        QChar fill;
        QStringList expected;
    };
    // Only trailing lines that are empty or made solely of the fill character are dropped; such
    // lines before a kept line stay, and "-," stays because it holds another character. The count
    // of lines left is returned.
    const Case cases[] = {
        { { "a,b", ",,", "" }, u',', { "a,b" } },
        { { "", "" }, u',', {} },
        { { "x", "--", "-", "a" }, u'-', { "x", "--", "-", "a" } },
        { { "x", "-,", "" }, u'-', { "x", "-," } },
        { {}, u',', {} },
    };
    // c is a copy because the call changes its list and the cases array is const.
    for (Case c : cases) {
        const int32_t remaining = DropTrailingFillLines(c.lines, c.fill);
        EXPECT_EQ(c.lines, c.expected);
        EXPECT_EQ(remaining, c.expected.size());
    }
}

TEST(FunctionItems, ColumnOfRows)
{
    // The first row is a header and is never read. The third argument is the row where reading
    // stops, with -1 meaning the end, so 3 takes rows 1 and 2, while 1 or -2 take nothing. A
    // column of -1 gives an empty text.
    const QStringList rows { "h1;h2", "a;b", "c;d", "e", "f;g" };
    EXPECT_EQ(Str(ColumnOfRows(rows, 1, -1, u';')), "b|d|g"); // a row without the column is skipped
    EXPECT_EQ(Str(ColumnOfRows(rows, 0, 3, u';')), "a|c");
    EXPECT_EQ(Str(ColumnOfRows(rows, 0, 1, u';')), "");
    EXPECT_EQ(Str(ColumnOfRows(rows, 0, -2, u';')), "");
    EXPECT_EQ(Str(ColumnOfRows(rows, -1, -1, u';')), "");
    EXPECT_EQ(Str(ColumnOfRows({ "h" }, 0, -1, u';')), "");
    // The separator goes before every row but the first, even when the first had no item.
    EXPECT_EQ(Str(ColumnOfRows({ "h", "x", "y;z" }, 1, -1, u';')), "|z");
    // The platform reader also splits at blanks and collapses tabs.
    EXPECT_EQ(Str(ColumnOfRows({ "h", "a b;c" }, 1, -1, u';')), "b");
    EXPECT_EQ(Str(ColumnOfRows({ "h", "a\t\tb" }, 1, -1, u'\t')), "b");
    // Quotes keep both the separator and the blank inside the item, and they are removed from the
    // result.
    EXPECT_EQ(Str(ColumnOfRows({ "h", "\"a b;c\";d" }, 0, -1, u';')), "a b;c");
}

TEST(FunctionItems, ReflowTabRows)
{
    struct Case {
        QStringList lines;
        int32_t columns;
        QStringList expected;
    };
    const Case cases[] = {
        { { "h1\th2", "a", "b\tc", "d" }, 0, { "h1\th2", "a\tb", "c\td" } },
        { { "h1\th2", "a\tb\tc" }, 0, { "h1\th2", "a\tb", "c" } },
        // A trailing empty item does not make a last line.
        { { "h1\th2", "a\tb", "" }, 0, { "h1\th2", "a\tb" } },
        // Lines that end in empty fields and lines that omit them give the same records.
        { { "h1\th2\th3", "a", "b\t\t", "c\td\te" }, 3, { "h1\th2\th3", "a\t\t", "b\t\t", "c\td\te" } },
        { { "h1\th2", "a\t\t\t" }, 0, { "h1\th2", "a" } },
        // An empty header counts as one column.
        { { "", "a\tb" }, 0, { "", "a", "b" } },
        { { "h1\th2" }, 0, { "h1\th2" } },
        { {}, 0, {} },
    };
    // Each case is copied so that ReflowTabRows can change its lines.
    for (Case c : cases) {
        ReflowTabRows(c.lines, c.columns);
        EXPECT_EQ(c.lines, c.expected) << Str(c.expected.join(u'/'));
    }
}

TEST(FunctionItems, ReflowTabRowsCapsTheFillWidth)
{
    // A linked sheet is at most 16384 columns wide, whatever LINKFILL asks for.
    QStringList lines { "h", "a" };
    ReflowTabRows(lines, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(lines.size(), 1 + 16384);
}
