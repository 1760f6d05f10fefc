// Text search, counting, filter and bracket helpers.
#include "core/u_Function_Search.h"

#include <string>

namespace {

// std::string makes gtest print the texts readably on failure.
QString Latin1(const char* text)
{
    // Converts the test tables' 8-bit literals into QString.
    return QString::fromLatin1(text);
}

// Positions are 1-based, and 0 means "not found".
struct PositionCase {
    const char* sub;
    const char* text;
    int32_t expected;
};

} // namespace

TEST(FunctionSearch, UpperAsciiMapsOnlyAToZ)
{
    // Only a to z change; é and ß stay as they are.
    EXPECT_EQ(UpperAscii(u"aZ1-\u00e9\u00df"), QString::fromUtf16(u"AZ1-\u00e9\u00df"));
    EXPECT_EQ(Str(UpperAscii(u"")), "");
}

TEST(FunctionSearch, LastPos)
{
    // "aa" in "aaa" gives 2, so overlapping copies count. An empty or longer search text gives 0.
    const PositionCase cases[] = {
        { "ab", "xabyab", 5 },
        { "zz", "xabyab", 0 },
        { "abc", "ab", 0 },
        { "", "ab", 0 },
        { "aa", "aaa", 2 },
    };
    for (const PositionCase& c : cases)
        EXPECT_EQ(LastPos(Latin1(c.sub), Latin1(c.text)), c.expected) << c.sub << " in " << c.text;
}

TEST(FunctionSearch, LastPosFromFindsOccurrencesStartingAtOrBeforeStart)
{
    struct Case {
        const char* sub;
        const char* text;
        int32_t start;
        int32_t expected;
    };
    // A match counts when it begins at or before start. From 4 only the copy at 2 qualifies, and
    // from 1 none does. A start past the end acts like the end.
    const Case cases[] = {
        { "ab", "xabyab", 4, 2 },
        { "ab", "xabyab", 5, 5 },
        { "ab", "xabyab", 6, 5 }, // an occurrence must lie wholly inside the text
        { "ab", "xabyab", 100, 5 },
        { "ab", "xabyab", 1, 0 },
        { "ab", "xabyab", 0, 0 },
        { "b", "abc", 2, 2 },
        { "abc", "ab", 5, 0 },
        { "", "ab", 2, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastPosFrom(Latin1(c.sub), Latin1(c.text), c.start), c.expected)
            << c.sub << " in " << c.text << " from " << c.start;
}

TEST(FunctionSearch, PosUnquotedSkipsQuotedParts)
{
    // Quoted parts are skipped, so in "\"a;b\";c" the first ";" found is at 6. Searching for a
    // quote character itself finds nothing.
    const PositionCase cases[] = {
        { ";", "\"a;b\";c", 6 },
        { ";", "a;b", 2 },
        { "b;", "a\"b;\"b;", 6 },
        { "x", "\"x\"", 0 },
        { ";", "\"a;b", 0 }, // an unclosed quote runs to the end
        { "\"", "a\"b", 0 },
        { "abc", "ab", 0 },
        { "", "ab", 0 },
    };
    for (const PositionCase& c : cases)
        EXPECT_EQ(PosUnquoted(Latin1(c.sub), Latin1(c.text)), c.expected) << c.sub << " in " << c.text;
}

TEST(FunctionSearch, FindClosingParenClosesTheFirstOpener)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Parentheses inside quotes are ignored. In "f(a,\"x)\",g(b))" the closer of the first "(" is
    // the last character, 14. Text with no opener, an unclosed opener or a leading ")" gives 0.
    const Case cases[] = {
        { "f(a,\"x)\",g(b))", 14 },
        { "(a)", 3 },
        { "((a)b)c)", 6 },
        { "a(b)(c)", 4 },
        { "(\"(\")", 5 },
        { "abc", 0 },
        { "(a", 0 },
        { ")(a)", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindClosingParen(Latin1(c.text)), c.expected) << c.text;
}

TEST(FunctionSearch, FindOuterPairGivesTheLastTopLevelPair)
{
    struct Case {
        const char* text;
        PairPositions expected;
    };
    // The result is the opener and closer positions, 1-based. "(a)(b)" gives 4 and 6. A stray
    // extra closer becomes the pair's end ("(a))" gives 1 and 4). An unclosed opener keeps its
    // position with closer 0.
    const Case cases[] = {
        { "(a)(b)", { 4, 6 } },
        { "(a(b))", { 1, 6 } },
        { "(a))", { 1, 4 } },
        { "abc", { 0, 0 } },
        { "(a", { 1, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindOuterPair(u'(', u')', Latin1(c.text)), c.expected) << c.text;
    // The top-level pairs are [1] and [2[3]]; the last one starts at 6 and ends at 11.
    EXPECT_EQ(FindOuterPair(u'[', u']', u"x[1]y[2[3]]"), (PairPositions { 6, 11 }));
}

TEST(FunctionSearch, CountingSubstringsIsNonOverlapping)
{
    // A match consumes its characters, so "aaaa" holds two copies of "aa" and "aaa" only one.
    EXPECT_EQ(CountSubstring(u"aaaa", u"aa"), 2);
    EXPECT_EQ(CountSubstring(u"aaa", u"aa"), 1);
    EXPECT_EQ(CountSubstring(u"abcabc", u"bc"), 2);
    EXPECT_EQ(CountSubstring(u"abc", u""), 0);
    EXPECT_EQ(CountSubstring(u"", u"a"), 0);
    // CountOccurrences takes the search text first, the reverse of CountSubstring.
    EXPECT_EQ(CountOccurrences(u"aa", u"aaaaa"), 2);
    EXPECT_EQ(CountOccurrences(u"", u"abc"), 0);
    // CountTextOccurrences ignores case and finds ab, AB and aB; CountOccurrences matches case
    // exactly and finds none.
    EXPECT_EQ(CountTextOccurrences(u"Ab", u"abABaBx"), 3);
    EXPECT_EQ(CountOccurrences(u"Ab", u"abABaBx"), 0);
}

TEST(FunctionSearch, CountingCharacters)
{
    EXPECT_EQ(CountChar(u"a,b,c", u','), 2);
    EXPECT_EQ(CountChar(u"", u','), 0);
    EXPECT_EQ(CountUnquotedChar(u"a,\"b,c\",d", u','), 2);
    // An unclosed quote hides everything after it, so only the first comma counts.
    EXPECT_EQ(CountUnquotedChar(u"a,\"b,c", u','), 1);
    // The balance is openers minus closers: 2 - 1 = 1.
    EXPECT_EQ(CountBalance(u"(()", u'(', u')'), 1);
    EXPECT_EQ(CountBalance(u"())", u'(', u')'), -1);
}

TEST(FunctionSearch, CountTopLevelCharIgnoresQuotesAndNesting)
{
    struct Case {
        const char* text;
        char ch;
        int32_t expected;
    };
    // A character counts only outside quotes and outside any (), [] or {} nesting. The opening "("
    // itself is counted at top level, so "(a)(b)" gives 2. After an unmatched ")", the depth never
    // returns to zero.
    const Case cases[] = {
        { "a,(b,c),\"d,e\",f", ',', 3 },
        { "a,[b,c],{d,e},f", ',', 3 },
        { "(a,[b,{c,d}]),e", ',', 1 },
        { "\"(\",a", ',', 1 }, // a bracket inside quotes does not nest
        { "(a,b", ',', 0 },
        { "a,)b,c", ',', 1 }, // an unmatched closer leaves the rest nested
        { "(a)(b)", '(', 2 },
        { "", ',', 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountTopLevelChar(Latin1(c.text), QChar(c.ch)), c.expected) << c.text;
}

TEST(FunctionSearch, DistanceBetweenCopies)
{
    // The copies start at 2 and 5, which gives a distance of 3.
    EXPECT_EQ(DistanceBetweenCopies(u"xabyab", u"ab"), 3);
    EXPECT_EQ(DistanceBetweenCopies(u"aaa", u"aa"), 1); // copies may overlap
    // With a single copy, or an empty search text, the distance is 0.
    EXPECT_EQ(DistanceBetweenCopies(u"ab", u"ab"), 0);
    EXPECT_EQ(DistanceBetweenCopies(u"abc", u""), 0);
}

TEST(FunctionSearch, CharacterTests)
{
    EXPECT_TRUE(HasUnquotedSemicolon(u"a;b"));
    // The quoted part ends before the ";", so it counts as unquoted.
    EXPECT_TRUE(HasUnquotedSemicolon(u"\"a\";b"));
    EXPECT_FALSE(HasUnquotedSemicolon(u"\"a;b\""));
    EXPECT_TRUE(HasSquareBracket(u"a]"));
    EXPECT_FALSE(HasSquareBracket(u"(a)"));
    EXPECT_TRUE(HasBrace(u"{a"));
    EXPECT_FALSE(HasBrace(u"[a]"));
    EXPECT_TRUE(HasAngleBracket(u"a>b"));
    EXPECT_FALSE(HasAngleBracket(u"a=b"));
}

TEST(FunctionSearch, OutputFormatNamesAreExact)
{
    // Only these exact upper-case names are output formats.
    for (const char16_t* name : { u"BMP", u"JPG", u"PNG", u"GIF", u"GIFA", u"TIF", u"PDF" })
        EXPECT_TRUE(IsOutputFormatName(name)) << Str(QString::fromUtf16(name));
    // Lower case, a trailing blank and longer spellings are all refused.
    for (const char16_t* name : { u"png", u"PNG ", u"JPEG", u"TIFF", u"" })
        EXPECT_FALSE(IsOutputFormatName(name)) << Str(QString::fromUtf16(name));
}

TEST(FunctionSearch, CommentedRows)
{
    EXPECT_TRUE(IsCommentedRow(u";x"));
    // A row counts as commented when it starts with ";", or with a quote followed by ";". A
    // leading blank or an empty quoted field does not count.
    EXPECT_TRUE(IsCommentedRow(u"\";x"));
    EXPECT_FALSE(IsCommentedRow(u"x;"));
    EXPECT_FALSE(IsCommentedRow(u" ;x"));
    EXPECT_FALSE(IsCommentedRow(u"\"\";x"));
    EXPECT_FALSE(IsCommentedRow(u""));
}

TEST(FunctionSearch, NumericSequenceTextNeedsCommaAndBar)
{
    // Both a comma and a bar must appear. Digits, ".", blanks, "," and "|" are accepted; a minus
    // or a letter is not.
    EXPECT_TRUE(IsNumericSequenceText(u"1,2|3"));
    EXPECT_TRUE(IsNumericSequenceText(u"1.5, 2 | 3"));
    EXPECT_FALSE(IsNumericSequenceText(u"1|2"));
    EXPECT_FALSE(IsNumericSequenceText(u"1,2"));
    EXPECT_FALSE(IsNumericSequenceText(u"1,a|2"));
    EXPECT_FALSE(IsNumericSequenceText(u"-1,2|3"));
    EXPECT_FALSE(IsNumericSequenceText(u""));
}

TEST(FunctionSearch, CharacterFilters)
{
    EXPECT_EQ(Str(KeepChars(u"a1b2c3", u"0123456789")), "123");
    EXPECT_EQ(Str(DropChars(u"a1b2c3", u"0123456789")), "abc");
    EXPECT_EQ(Str(KeepChars(u"abc", u"")), "");
    EXPECT_EQ(Str(RemoveLineBreaks(u"a\r\nb\nc\r")), "abc");
    // Only blanks are removed; the tab stays, and é is left as it is.
    EXPECT_EQ(Str(UpperCaseNoSpaces(u" a b\tc\u00e9 ")), "AB\tC\u00e9");
}

TEST(FunctionSearch, RemoveRtfLineBreaksKeepsControlWordsEnded)
{
    // After a control word, including one with a number such as "\\li-20", a run of line breaks
    // becomes a single space so the word stays ended. "\\li-" has no digit yet and takes no space.
    const struct {
        const char16_t* Text;
        const char* Joined;
    } cases[] = {
        { u"\\par\r\nHello", "\\par Hello" },
        { u"\\par\nHello", "\\par Hello" },
        { u"\\par\rHello", "\\par Hello" },
        { u"\\par\r\n\r\n\nHello", "\\par Hello" },
        { u"{\\rtf1\\ansi\r\n{\\fs24\r\nBig}\\li-20\r\nx}", "{\\rtf1\\ansi {\\fs24 Big}\\li-20 x}" },
        { u"\\par\r\n", "\\par " },
        { u"\\b0\r\nplain", "\\b0 plain" },
        // After text, a group's end or a control symbol the break only goes.
        { u"one\r\ntwo", "onetwo" },
        { u"{\\b bold}\r\n{x}", "{\\b bold}{x}" },
        { u"\\{\r\nx\\}\r\ny", "\\{x\\}y" },
        { u"\\\\\r\npar", "\\\\par" },
        { u"\\\\par\r\nx", "\\\\parx" },
        { u"\\'e9\r\nt", "\\'e9t" },
        { u"\\li-\r\n5", "\\li-5" },
        { u"\\fs24 text\r\nmore", "\\fs24 textmore" },
        { u"\r\n\r\n", "" },
        { u"", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(RemoveRtfLineBreaks(c.Text)), c.Joined) << Str(QString::fromUtf16(c.Text));
}

TEST(FunctionSearch, StripQuotedReplaceChar)
{
    // Quoted parts vanish together with their quotes, and each remaining ";" becomes ",".
    EXPECT_EQ(Str(StripQuotedReplaceChar(u"a;\"b;c\";d", u';', u',')), "a,,d");
    // An unclosed quote removes the rest of the text.
    EXPECT_EQ(Str(StripQuotedReplaceChar(u"a;\"b", u';', u',')), "a,");
    EXPECT_EQ(Str(StripQuotedReplaceChar(u"", u';', u',')), "");
}

TEST(FunctionSearch, RecodeDistinctCharsNumbersCharactersFrom127)
{
    // Each distinct character gets the next code from 127 in order of first appearance, so texts
    // with the same shape, such as "hello" and "jeddo", recode alike.
    EXPECT_EQ(RecodeDistinctChars(u"abca"), QString::fromUtf16(u"\u007f\u0080\u0081\u007f"));
    EXPECT_EQ(RecodeDistinctChars(u"hello"), RecodeDistinctChars(u"jeddo"));
    // An original character equal to an earlier replacement counts as that replacement.
    EXPECT_EQ(RecodeDistinctChars(u"ab\u007f"), QString::fromUtf16(u"\u007f\u0080\u007f"));
    EXPECT_EQ(Str(RecodeDistinctChars(u"")), "");
    // Past 129 distinct characters the codes go on beyond 255 and stay distinct.
    QString many;
    // 131 distinct characters take the codes 127 up to 127 + 130 = 257.
    for (char16_t c = 0x4E00; c < 0x4E00 + 131; ++c)
        many.append(QChar(c));
    const QString recoded = RecodeDistinctChars(many);
    ASSERT_EQ(recoded.size(), 131);
    EXPECT_EQ(recoded.front().unicode(), 127);
    EXPECT_EQ(recoded.back().unicode(), 257);
}

TEST(FunctionSearch, RepeatText)
{
    EXPECT_EQ(Str(RepeatText(u"ab", 3)), "ababab");
    EXPECT_EQ(Str(RepeatText(u"ab", 1)), "ab");
    // A count of zero or below gives an empty text.
    EXPECT_EQ(Str(RepeatText(u"ab", 0)), "");
    EXPECT_EQ(Str(RepeatText(u"ab", -2)), "");
    EXPECT_EQ(Str(RepeatText(u"", 5)), "");
}

TEST(FunctionSearch, StripFileExtRemovesOnlyTheNamesExtension)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // Dots inside folder names are ignored for both "/" and "\\". A trailing dot is removed, and a
    // name that is only an extension becomes empty.
    const Case cases[] = {
        { "deck.txt", "deck" },
        { "a.b.c", "a.b" },
        { "dir.v2/deck", "dir.v2/deck" },
        { "dir.v2\\deck", "dir.v2\\deck" },
        { "dir/deck.qvx", "dir/deck" },
        { "deck", "deck" },
        { "deck.", "deck" },
        { ".txt", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(StripFileExt(Latin1(c.name))), c.expected) << c.name;
}

TEST(FunctionSearch, BracketHelpers)
{
    // Only the first bracket pair is read.
    EXPECT_EQ(Str(BracketContent(u"x[ab]y[cd]")), "ab");
    EXPECT_EQ(Str(BracketContent(u"[]")), "");
    // A "]" before any "[" gives an empty result.
    EXPECT_EQ(Str(BracketContent(u"]a[b]")), "");
    EXPECT_EQ(Str(BracketContent(u"[ab")), "");
    EXPECT_EQ(Str(BracketContent(u"ab]")), "");
    EXPECT_EQ(Str(Bracketed(u"a")), "[a]");
    // An empty text is not wrapped.
    EXPECT_EQ(Str(Bracketed(u"")), "");
}

TEST(FunctionSearch, ExtractBracketPrefixRemovesEveryCopyOfTheName)
{
    struct Case {
        const char* text;
        const char* name;
        const char* rest;
    };
    // A name is taken only when the text starts with a closed "[...]". Every copy of that
    // bracketed name is then cut out of the text. Otherwise the text stays as it was.
    const Case cases[] = {
        { "[red]x[red]y[blue]", "red", "xy[blue]" },
        { "[red]", "red", "" },
        { "x[red]", "", "x[red]" },
        { "[red", "", "[red" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        QString text = Latin1(c.text);
        EXPECT_EQ(Str(ExtractBracketPrefix(text)), c.name) << c.text;
        EXPECT_EQ(Str(text), c.rest) << c.text;
    }
}

TEST(FunctionSearch, PartsAroundTheFirstSlash)
{
    EXPECT_EQ(Str(PartBeforeSlash(u"a/b/c")), "a");
    EXPECT_EQ(Str(PartAfterSlash(u"a/b/c")), "b/c");
    EXPECT_EQ(Str(PartBeforeSlash(u"/x")), "");
    EXPECT_EQ(Str(PartAfterSlash(u"/x")), "x");
    // Without a slash, both parts are empty.
    EXPECT_EQ(Str(PartBeforeSlash(u"abc")), "");
    EXPECT_EQ(Str(PartAfterSlash(u"abc")), "");
}
