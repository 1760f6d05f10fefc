// The script editor's tokens, bracket pairs and auto-closed texts.
#include "core/u_ScriptTokens.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One letter per character: s space, c comment, i identifier, k keyword, n number, q string,
// y symbol.
QString Kinds(const QString& line, int32_t commentStyle)
{
    std::vector<ScriptTokenSpan> tokens;
    ScriptLineTokens(line, commentStyle, tokens);
    QString kinds;
    for (const ScriptTokenSpan& token : tokens) {
        // Each token must start where the previous one ended, so the kinds string lines up with
        // the characters.
        EXPECT_EQ(token.Start, kinds.size()) << "tokens leave no gap";
        // The letter is picked by the Kind's numeric value, so this string must follow the enum's
        // order.
        kinds += QString(token.Length, QChar(u"sciknqy"[int(token.Kind)]));
    }
    return kinds;
}

TEST(ScriptTokens, LinesSplitIntoCommentsKeywordsNumbersStringsAndSymbols)
{
    struct Case {
        const char* line;
        int32_t commentStyle;
        const char* kinds;
    };
    // Comment style 1 starts comments at ';', style 0 at an apostrophe, and style 2 has none;
    // quotes shield a ';', and an unclosed quote runs to the line end.
    const Case cases[] = {
        { "", 1, "" },
        { "rectangle=1,#FF0000", 1, "kkkkkkkkkyny#######" },
        { "TEXT=1,\"a;(b\" ;(c)", 1, "kkkkynyqqqqqqscccc" },
        { "x='a' 'b", 0, "iycccccc" },
        { "x='a' ;b", 2, "iyyiysyi" },
        { "[lab.el]=12.5", 1, "yiiiiiiyynnnn" },
        { "\"open", 1, "qqqqq" },
        { "\tIF = 2", 1, "skksysn" },
    };
    for (const Case& c : cases) {
        // A '#' in an expected string stands for an identifier letter and marks where a colour
        // code sits.
        const QString expected = QString::fromLatin1(c.kinds).replace(u'#', u'i');
        EXPECT_EQ(Kinds(QString::fromLatin1(c.line), c.commentStyle), expected) << c.line;
    }
    // Keyword checks ignore case.
    EXPECT_TRUE(IsScriptKeyword(u"wwcenter"));
    EXPECT_TRUE(IsScriptKeyword(u"Autolabel"));
    EXPECT_FALSE(IsScriptKeyword(u"MASK"));
    EXPECT_FALSE(IsScriptKeyword(u""));
}

TEST(ScriptTokens, TheCaretMarksTheBracketAfterItFirst)
{
    // A bracket just after the caret is chosen first, otherwise the one just before it, so caret 2
    // in "a(b)" still finds column 1.
    EXPECT_EQ(CaretBracketColumn(u"a(b)", 1), 1);
    EXPECT_EQ(CaretBracketColumn(u"a(b)", 2), 1);
    EXPECT_EQ(CaretBracketColumn(u"a(b)", 4), 3);
    EXPECT_EQ(CaretBracketColumn(u"a<b", 1), 1);
    EXPECT_EQ(CaretBracketColumn(u"ab", 1), std::nullopt);
    EXPECT_EQ(CaretBracketColumn(u"", 0), std::nullopt);
    // '<' is marked at the caret but has no partner.
    EXPECT_TRUE(BracketPartner(u'<').isNull());
    EXPECT_EQ(BracketPartner(u'}'), u'{');
}

TEST(ScriptTokens, BracketsPairAcrossLinesOutsideStringsAndComments)
{
    const QStringList lines { "A=(1,\"(\",[2]", ";)", "{x})", "B=((" };
    const auto text = [&lines](int32_t n) { return lines[n]; };
    const int32_t count = int32_t(lines.size());
    // The first line's '(' at column 2 passes the "(" in quotes and the ")" after ';' on the
    // second line, reaching column 3 of the third.
    EXPECT_EQ(MatchingBracket(text, count, { 0, 2 }, 1), (TextPosition { 2, 3 }));
    EXPECT_EQ(MatchingBracket(text, count, { 2, 3 }, 1), (TextPosition { 0, 2 }));
    EXPECT_EQ(MatchingBracket(text, count, { 0, 9 }, 1), (TextPosition { 0, 11 }));
    EXPECT_EQ(MatchingBracket(text, count, { 2, 2 }, 1), (TextPosition { 2, 0 }));
    // In a string, in a comment, unbalanced, not a bracket, outside the text.
    EXPECT_EQ(MatchingBracket(text, count, { 0, 6 }, 1), std::nullopt);
    EXPECT_EQ(MatchingBracket(text, count, { 1, 1 }, 1), std::nullopt);
    EXPECT_EQ(MatchingBracket(text, count, { 3, 2 }, 1), std::nullopt);
    EXPECT_EQ(MatchingBracket(text, count, { 0, 0 }, 1), std::nullopt);
    EXPECT_EQ(MatchingBracket(text, count, { 7, 0 }, 1), std::nullopt);
    // With comments off the ";)" closes the first bracket.
    EXPECT_EQ(MatchingBracket(text, count, { 0, 2 }, 2), (TextPosition { 1, 1 }));
}

TEST(ScriptTokens, LongAndUnbalancedLinesStayLinear)
{
    // 100000 open brackets and then an unclosed quote give one symbol token per bracket plus one
    // string token.
    const QString line = QString(100'000, u'(') + u'"';
    std::vector<ScriptTokenSpan> tokens;
    ScriptLineTokens(line, 1, tokens);
    EXPECT_EQ(tokens.size(), size_t(100'001));
    const auto text = [&line](int32_t) { return line; };
    // No bracket is ever closed, so the search must reach the end and report none.
    EXPECT_EQ(MatchingBracket(text, 1, { 0, 0 }, 1), std::nullopt);
}

TEST(ScriptTokens, AutoClosingWrapsTheSelection)
{
    // An opening round, square or curly bracket wraps the selection in its pair, while '<' and
    // closing brackets give nothing.
    EXPECT_EQ(AutoClosedText(u'(', QStringLiteral("word")), QStringLiteral("(word)"));
    EXPECT_EQ(AutoClosedText(u'[', QString()), QStringLiteral("[]"));
    EXPECT_EQ(AutoClosedText(u'{', QString()), QStringLiteral("{}"));
    EXPECT_EQ(AutoClosedText(u'<', QString()), std::nullopt);
    EXPECT_EQ(AutoClosedText(u')', QString()), std::nullopt);
}

TEST(ScriptTokens, Utf8OffsetsMapToColumns)
{
    const QString text = QString::fromUtf8("a\u00e9\u20ac\U0001F600b");
    // é, € and the emoji take 2, 3 and 4 UTF-8 bytes, and the emoji takes two UTF-16 columns, so
    // offset 10 lands on column 5.
    EXPECT_EQ(Utf8Length(text), 1 + 2 + 3 + 4 + 1);
    EXPECT_EQ(ColumnOfUtf8Offset(text, 0), 0);
    EXPECT_EQ(ColumnOfUtf8Offset(text, 1), 1);
    EXPECT_EQ(ColumnOfUtf8Offset(text, 3), 2);
    EXPECT_EQ(ColumnOfUtf8Offset(text, 6), 3);
    EXPECT_EQ(ColumnOfUtf8Offset(text, 10), 5);
    // An offset past the end gives the length in columns.
    EXPECT_EQ(ColumnOfUtf8Offset(text, 99), 6);
}

} // namespace
