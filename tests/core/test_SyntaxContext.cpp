// The syntax context of a script line: directive and function look-up, the bold parameter, the
// styled syntax line, the flag parameter read and written, and the value under the caret.
#include "core/u_SyntaxContext.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"

#include <gtest/gtest.h>

namespace {

int Code(QStringView name)
{
    const int code = DirectiveCode(name);
    EXPECT_GT(code, 0) << name.toString().toStdString();
    return code;
}

TEST(SyntaxContext, LinesNameTheirDirectiveOrFunction)
{
    EXPECT_EQ(DirectiveRowOfLine(u"RECTANGLE=1,0,0,6,9"), Code(u"RECTANGLE"));
    EXPECT_EQ(DirectiveRowOfLine(u"  ENDIF  "), Code(u"ENDIF"));
    EXPECT_EQ(DirectiveRowOfLine(u"RECTANGLES=1"), 0);
    EXPECT_EQ(DirectiveRowOfLine(u""), 0);
    EXPECT_EQ(FunctionIndexOfLine(u"[x]=concat (a,b)"), FindFunction(u"CONCAT"));
    EXPECT_EQ(FunctionIndexOfLine(u"[x]=CONCAT"), FindFunction(u"CONCAT"));
    EXPECT_EQ(FunctionIndexOfLine(u"CONCAT(a,b)"), 0);
    EXPECT_EQ(FunctionIndexOfLine(u"[x]=nothing(1)"), 0);
}

struct BoldCase {
    const char16_t* line;
    int32_t column;
    BoldParams bold;
};

TEST(SyntaxContext, TheBoldParameterFollowsTheCaret)
{
    const BoldCase cases[] = {
        { u"RECTANGLE=1,0,0", 4, { -1, -1 } }, // on the name
        { u"RECTANGLE=1,0,0", 9, { -1, -1 } }, // just before "="
        { u"RECTANGLE=1,0,0", 10, { 0, 0 } },
        { u"RECTANGLE=1,", 12, { 1, 1 } },
        { u"RECTANGLE=1,<box>,#FF0000", 14, { 1, 1 } }, // on the frame at index 1
        { u"RECTANGLE=1,<box>,#FF0000", 20, { 5, 5 } }, // the colour, three further
        { u"TEXT=1,\"a\",<box>,CENTER", 14, { 2, 5 } }, // the frame at index 2 stands for four
        { u"TEXT=1,\"a,b\",x", 13, { 2, 2 } }, // a comma in quotes
        { u"TEXT=1,[a,b],(c,d),x", 19, { 3, 3 } }, // commas in brackets
        { u"ENDIF", 2, { 0, 0 } }, // no "=": the first parameter
        { u"TEXT=\"open,", 100, { 0, 0 } }, // past the end, an open quote
    };
    for (const BoldCase& c : cases)
        EXPECT_EQ(HintBoldParams(c.line, c.column), c.bold) << QString::fromUtf16(c.line).toStdString() << " @" << c.column;
}

TEST(SyntaxContext, ASyntaxLineShowsTheBoldAndOptionalParameters)
{
    const std::vector<SyntaxRun> runs = SyntaxLineRuns(u"name=a, b, {c, d}", { 1, 1 });
    const std::vector<SyntaxRun> expected {
        { "name=a, ", false, false },
        { "b", true, false },
        { ", ", false, false },
        { "c, d", false, true },
    };
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(SyntaxLineHtml(runs), "name=a, <b>b</b>, <i>c, d</i>");
}

TEST(SyntaxContext, FunctionsAndLinesWithoutEqualsAreShownPlainly)
{
    const std::vector<SyntaxRun> function = SyntaxLineRuns(u"[l]=CONCAT(a{, b})", { -1, -1 });
    const std::vector<SyntaxRun> expected { { "[l]=CONCAT(a", false, false }, { ", b", false, true }, { ")", false, false } };
    EXPECT_EQ(function, expected);
    const std::vector<SyntaxRun> plain { { "ENDIF", false, false } };
    EXPECT_EQ(SyntaxLineRuns(u"ENDIF", { 0, 0 }), plain);
    EXPECT_TRUE(SyntaxLineRuns(u"", { 0, 0 }).empty());
    EXPECT_EQ(SyntaxLineHtml(SyntaxLineRuns(u"a<b=x", { 0, 0 })), "a&lt;b=<b>x</b>");
}

struct FlagCase {
    const char16_t* line;
    const char16_t* letters;
    const char16_t* written;
    const char16_t* read; // the flag text read back from the written line
};

TEST(SyntaxContext, FlagLettersAreWrittenInTheirParameter)
{
    const int image = Code(u"IMAGE");
    const FlagCase cases[] = {
        { u"IMAGE=1,a.png,0,0,50%,50%,0,X", u"PT", u"IMAGE=1,a.png,0,0,50%,50%,0,PT", u"PT" },
        // the defaults fill the parameters before the flag
        { u"IMAGE=1,a.png", u"T", u"IMAGE=1,a.png,0,0,100%,100%,0,T", u"T" },
        // the frame stands for four positions: the flag is three items earlier
        { u"IMAGE=1,a.png,<box>", u"T", u"IMAGE=1,a.png,<box>,0,T", u"T" },
        { u"IMAGE=1,a.png,<box>,45,G", u"", u"IMAGE=1,a.png,<box>,45,", u"" },
        // lines that cannot be split safely stay as they are
        { u"IMAGE=1,\"a.png,0", u"T", u"IMAGE=1,\"a.png,0", u"" },
        { u"IMAGE=1,(a.png,0", u"T", u"IMAGE=1,(a.png,0", u"" },
        { u"IMAGE=1,a.png)(,0", u"T", u"IMAGE=1,a.png)(,0", u"" },
    };
    for (const FlagCase& c : cases) {
        const QString written = WithFlagLetters(c.line, image, c.letters);
        EXPECT_EQ(written, QString::fromUtf16(c.written));
        EXPECT_EQ(FlagParamText(written, image), QString::fromUtf16(c.read)) << written.toStdString();
    }
}

TEST(SyntaxContext, AFlagInTheFirstParameterKeepsTheName)
{
    const int visual = Code(u"VISUAL");
    EXPECT_EQ(FlagItemIndex(u"VISUAL=HV", visual), 0);
    EXPECT_EQ(FlagParamText(u"VISUAL=HV", visual), "HV");
    EXPECT_EQ(WithFlagLetters(u"VISUAL=HV", visual, u"G"), "VISUAL=G");
    EXPECT_EQ(WithFlagLetters(u"VISUAL", visual, u"G"), "VISUAL=G");
    // RECTANGLE has no flag parameter
    EXPECT_EQ(FlagItemIndex(u"RECTANGLE=1", Code(u"RECTANGLE")), -1);
    EXPECT_EQ(WithFlagLetters(u"RECTANGLE=1", Code(u"RECTANGLE"), u"T"), "RECTANGLE=1");
    EXPECT_EQ(WithFlagLetters(u"", 0, u"T"), "");
}

TEST(SyntaxContext, LongLinesAreWrittenWhole)
{
    const QString tail(100000, u'x');
    const QString line = QStringLiteral("IMAGE=1,") + tail;
    EXPECT_EQ(WithFlagLetters(line, Code(u"IMAGE"), u"T"), line + QStringLiteral(",0,0,100%,100%,0,T"));
    EXPECT_EQ(TokenAtColumn(line, 50000), tail);
}

struct TokenCase {
    const char16_t* line;
    int32_t column;
    const char16_t* token;
};

TEST(SyntaxContext, TheTokenUnderTheCaret)
{
    const TokenCase cases[] = {
        { u"TEXT=1,[LABEL],0", 10, u"[LABEL]" },
        { u"TEXT=1,x[LABEL]y,0", 11, u"[LABEL]" },
        { u"RECTANGLE=1, #FF0000 ,0", 15, u"#FF0000" },
        { u"IMAGE=1,\"pic.png\",0", 12, u"pic.png" },
        { u"a|b|c", 3, u"b" },
        { u"abc", 0, u"abc" },
        { u"abc", 3, u"abc" },
        { u"", 0, u"" },
        { u"abc", 99, u"abc" },
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(TokenAtColumn(c.line, c.column), QString::fromUtf16(c.token)) << c.column;
}

} // namespace
