// Directive lines as text: parameter splitting, joining and spans, the range parameter, and the
// directive-table queries.
#include "core/u_Function_Lines.h"

#include "core/u_Const.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QString Q = QStringLiteral("\"");

int Code(const char16_t* name)
{
    const int code = DirectiveCode(QStringView(name));
    EXPECT_GT(code, 0) << Str(QString::fromUtf16(name));
    return code;
}

struct SplitCase {
    QString text;
    QStringList parts;
};

} // namespace

TEST(FunctionLines, SplitParamListSplitsAtTopLevelCommas)
{
    const SplitCase cases[] = {
        {"1," + Q + "a,b" + Q + ",c", {"1", Q + "a,b" + Q, "c"}},
        {"f(1,2),3", {"f(1,2)", "3"}},
        {"[a,b],c", {"[a", "b]", "c"}},
        {"{a,b},c", {"{a", "b}", "c"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",,a", {"", "", "a"}},
        {" a , b ", {" a ", " b "}},
        {"f(g(1,2),3),4", {"f(g(1,2),3)", "4"}},
        // Parentheses count inside quotes too, and a surplus ")" keeps later commas together.
        {"f(" + Q + ")" + Q + ",1),2", {"f(" + Q + ")" + Q, "1),2"}},
        {Q + "(" + Q + ",1", {Q + "(" + Q + ",1"}},
        {"a),b,c", {"a),b,c"}},
        // An unclosed quote runs to the end.
        {Q + "a,b", {Q + "a,b"}},
    };
    for (const SplitCase& c : cases) {
        const TStringListD parts = SplitParamList(c.text);
        EXPECT_EQ(static_cast<const QStringList&>(parts), c.parts) << Str(c.text);
    }
}

TEST(FunctionLines, JoinDirectiveLineAddsTheEqualsSignToPartZero)
{
    QStringList parts {"TEXT", "1", "x"};
    EXPECT_EQ(Str(JoinDirectiveLine(parts)), "TEXT=,1,x");
    EXPECT_EQ(Str(parts.first()), "TEXT=");

    QStringList withEquals {"TEXT=1", "x"};
    EXPECT_EQ(Str(JoinDirectiveLine(withEquals)), "TEXT=1,x");
    EXPECT_EQ(Str(withEquals.first()), "TEXT=1");

    QStringList single {"ENDIF"};
    EXPECT_EQ(Str(JoinDirectiveLine(single)), "ENDIF=");

    QStringList none;
    EXPECT_EQ(Str(JoinDirectiveLine(none)), "");
    EXPECT_TRUE(none.isEmpty());

    // Splitting the parameters and joining them back gives the line again.
    const QString params = "1," + Q + "a,b" + Q + ",f(2,3),";
    QStringList rebuilt = SplitParamList(params);
    rebuilt.first().prepend(QStringLiteral("TEXT="));
    EXPECT_EQ(JoinDirectiveLine(rebuilt), "TEXT=" + params);
}

TEST(FunctionLines, ParamIndexAtColumn)
{
    const QString line = QStringLiteral("TEXT=1,{a,b},3");
    for (int column = 1; column <= 5; ++column)
        EXPECT_EQ(ParamIndexAtColumn(line, column), 0) << column;
    for (int column = 6; column <= 7; ++column)
        EXPECT_EQ(ParamIndexAtColumn(line, column), 1) << column;
    for (int column = 8; column <= 13; ++column)
        EXPECT_EQ(ParamIndexAtColumn(line, column), 2) << column;
    EXPECT_EQ(ParamIndexAtColumn(line, 14), 3);
    EXPECT_EQ(ParamIndexAtColumn(line, 15), 3);
    EXPECT_EQ(ParamIndexAtColumn(line, 99), 3);

    // Quotes, parentheses and square brackets protect commas as braces do.
    EXPECT_EQ(ParamIndexAtColumn(u"T=\"a,b\",c", 8), 1);
    EXPECT_EQ(ParamIndexAtColumn(u"T=\"a,b\",c", 9), 2);
    EXPECT_EQ(ParamIndexAtColumn(u"T=f(a,b),[c,d],e", 15), 2);
    EXPECT_EQ(ParamIndexAtColumn(u"T=f(a,b),[c,d],e", 16), 3);
    // A line without "=" has no name part.
    EXPECT_EQ(ParamIndexAtColumn(u"ENDIF", 1), 1);
    EXPECT_EQ(ParamIndexAtColumn(u"a,b", 3), 2);
    EXPECT_EQ(ParamIndexAtColumn(u"", 1), 1);
    // Only the first "=" ends the name; a later one in a parameter does not.
    EXPECT_EQ(ParamIndexAtColumn(u"TEXT=1,a=b", 6), 1);
    EXPECT_EQ(ParamIndexAtColumn(u"TEXT=1,a=b", 9), 2);
}

TEST(FunctionLines, ParamSpan)
{
    const QString line = QStringLiteral("TEXT=1,abc,3");
    EXPECT_EQ(ParamSpan(line, 0), (ParamBounds {1, 4}));
    EXPECT_EQ(ParamSpan(line, 1), (ParamBounds {6, 6}));
    EXPECT_EQ(ParamSpan(line, 2), (ParamBounds {8, 10}));
    EXPECT_EQ(ParamSpan(line, 3), (ParamBounds {12, 12}));
    EXPECT_EQ(ParamSpan(line, 4), (ParamBounds {0, 0}));
    EXPECT_EQ(ParamSpan(line, -1), (ParamBounds {0, 0}));

    EXPECT_EQ(ParamSpan(u"TEXT=1,{a,b},3", 2), (ParamBounds {8, 12}));
    EXPECT_EQ(ParamSpan(u"T=\"a,b\",c", 1), (ParamBounds {3, 7}));
    // Empty parameters: the end stands before the start.
    EXPECT_EQ(ParamSpan(u"TEXT=1,", 2), (ParamBounds {8, 7}));
    EXPECT_EQ(ParamSpan(u"TEXT=", 1), (ParamBounds {6, 5}));
    EXPECT_EQ(ParamSpan(u"TEXT=,,x", 2), (ParamBounds {7, 6}));
    // Without "=", the name ends at 0 - 1 and parameter 1 starts at 0 + 1.
    EXPECT_EQ(ParamSpan(u"ENDIF", 0), (ParamBounds {1, -1}));
    EXPECT_EQ(ParamSpan(u"ENDIF", 1), (ParamBounds {1, 5}));
    EXPECT_EQ(ParamSpan(u"", 1), (ParamBounds {1, 0}));
}

TEST(FunctionLines, ParamSpanAgreesWithParamIndexAtColumn)
{
    const QString lines[] = {
        "TEXT=1,{a,b},3",
        "T=f(a,(b,c)),[x,y],\"q,(\",z",
        "A=a)b,c,d",
        "IMAGE=1-5,\"a.png\",0,0,100%,100%,,N",
        "FONT=Arial,12,,#000000",
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(Str(line));
        for (int index = 1; index <= 10; ++index) {
            const ParamBounds bounds = ParamSpan(line, index);
            if (bounds.start == 0)
                break;
            for (int column = bounds.start; column <= bounds.end; ++column)
                EXPECT_EQ(ParamIndexAtColumn(line, column), index) << "column " << column;
        }
        const ParamBounds name = ParamSpan(line, 0);
        for (int column = name.start; column <= name.end + 1; ++column)
            EXPECT_EQ(ParamIndexAtColumn(line, column), 0) << "column " << column;
    }
}

TEST(FunctionLines, ReplaceRangeParam)
{
    EXPECT_EQ(Str(ReplaceRangeParam(u" text = 1-10 , \"x\"", 3)), "TEXT=3,x");
    // PAGESHAPE's range follows a four-value position, a flag and a colour: the seventh parameter.
    EXPECT_EQ(Str(ReplaceRangeParam(u"PAGESHAPE=1,2,3,4,E,#000000,1-5", 2)), "PAGESHAPE=1,2,3,4,E,#000000,2");
    EXPECT_EQ(Str(ReplaceRangeParam(u"FOO", 2)), "FOO=");
    EXPECT_EQ(Str(ReplaceRangeParam(u"  foo = a , b ", 2)), "FOO=a , b");
    // Too few parameters: only normalised.
    EXPECT_EQ(Str(ReplaceRangeParam(u"PAGESHAPE=1,2,3,4,E,#000000", 2)), "PAGESHAPE=1,2,3,4,E,#000000");
    EXPECT_EQ(Str(ReplaceRangeParam(u"TEXT=", 5)), "TEXT=");
    EXPECT_EQ(Str(ReplaceRangeParam(u"TEXT=,", 5)), "TEXT=5,");
    EXPECT_EQ(Str(ReplaceRangeParam(u"TEXT", 5)), "TEXT=");
    // No range template: the parameters stay as written, quotes included.
    EXPECT_EQ(Str(ReplaceRangeParam(u"FONT= \"Arial\",12", 5)), "FONT=\"Arial\",12");
    // DUPLEX has two range templates; the last one is the second parameter.
    EXPECT_EQ(Str(ReplaceRangeParam(u"DUPLEX=1-5,6-10,2", 7)), "DUPLEX=1-5,7,2");
    // DISPLAY's range comes after three one-value templates.
    EXPECT_EQ(Str(ReplaceRangeParam(u"DISPLAY=a,b,c,d,e,f", 9)), "DISPLAY=a,b,c,9,e,f");
    // Items that need quotes keep them on the way back; negative numbers are written as they are.
    EXPECT_EQ(Str(ReplaceRangeParam(u"TEXT=1,\"a,b\"", -4)), "TEXT=-4,\"a,b\"");
}

TEST(FunctionLines, DescriptorParamPos)
{
    const int rectangle = Code(u"RECTANGLE");
    EXPECT_EQ(DescriptorParamPos(rectangle, 1), 1);
    EXPECT_EQ(DescriptorParamPos(rectangle, 2), 2);
    EXPECT_EQ(DescriptorParamPos(rectangle, 3), 6);
    EXPECT_EQ(DescriptorParamPos(rectangle, 5), 8);
    // Past the last template the count stops growing.
    EXPECT_EQ(DescriptorParamPos(rectangle, 6), 9);
    EXPECT_EQ(DescriptorParamPos(rectangle, 40), 9);
    EXPECT_EQ(DescriptorParamPos(rectangle, 0), 1);
    EXPECT_EQ(DescriptorParamPos(Code(u"PAGESHAPE"), 4), 7);
    // The margin templates name four values but stand for one parameter each.
    EXPECT_EQ(DescriptorParamPos(Code(u"MARGINS"), 2), 2);
    EXPECT_EQ(DescriptorParamPos(0, 1), 0);
    EXPECT_EQ(DescriptorParamPos(DirectiveCount + 1, 1), 0);
}

TEST(FunctionLines, DirectiveDefaults)
{
    EXPECT_EQ(DirectiveDefaults(Code(u"RECTANGLE")),
        QStringList({"", "0", "0", "100%", "100%", "#000000", "#000000", "5%"}));
    EXPECT_EQ(DirectiveDefaults(Code(u"MARGINS")), QStringList({"1", "0"}));
    EXPECT_EQ(DirectiveDefaults(Code(u"LAYER")), QStringList({"100", "0", "0", "0", "TEXT", "0", "0", ""}));
    EXPECT_TRUE(DirectiveDefaults(Code(u"ENDIF")).isEmpty());
    EXPECT_TRUE(DirectiveDefaults(0).isEmpty());
    EXPECT_TRUE(DirectiveDefaults(DirectiveCount + 1).isEmpty());

    // One default per script parameter, for every directive.
    for (int code = 1; code <= DirectiveCount; ++code) {
        const TKeyword& keyword = *KeywordByCode(code);
        const int templates = KeywordTemplateCount(keyword);
        EXPECT_EQ(DirectiveDefaults(code).size(), DescriptorParamPos(code, templates + 1) - 1)
            << keyword.Name;
    }
}

TEST(FunctionLines, DirectiveFlagHelp)
{
    const int layer = Code(u"LAYER");
    EXPECT_EQ(Str(DirectiveFlagHelp(layer, 119)), "C) Canvas");
    EXPECT_EQ(Str(DirectiveFlagHelp(layer, 119 + 65536)), "C) Canvas");
    EXPECT_EQ(Str(DirectiveFlagHelp(layer, 118)), "");
    EXPECT_EQ(Str(DirectiveFlagHelp(layer, 0)), "");
    const QString dice = DirectiveFlagHelp(Code(u"DICE"), 79);
    EXPECT_EQ(dice.split(QLatin1Char('|')).value(4), QStringLiteral(u"\u00A3) Concat"));
    EXPECT_EQ(Str(DirectiveFlagHelp(Code(u"RECTANGLE"), 0)), "");
    EXPECT_EQ(Str(DirectiveFlagHelp(0, 119)), "");
    for (int code = 1; code <= DirectiveCount; ++code) {
        const TKeyword_flags& flags = *KeywordFlagsByCode(code);
        EXPECT_EQ(DirectiveFlagHelp(code, flags.FlagTemplate), ConstText(flags.FlagHelp)) << flags.Name;
    }
}

TEST(FunctionLines, DirectiveSyntax)
{
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"MARGINS"))),
        "MARGINS=left margin, right margin, top margin, bottom margin, "
        "{odd horiz., odd vert., even horiz., even vert.}");
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"LAYER"))),
        "LAYER={alpha, offset x, offset y, angle, name, width, height, flag C}");
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"CASEELSE"))), "CASEELSE");
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"ELSE"))), "ELSE");
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"ENDIF"))), "ENDIF");
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"NEXT"))), "NEXT");
    EXPECT_EQ(Str(DirectiveSyntax(Code(u"RECTANGLE"))),
        "RECTANGLE=\"range\", pos x, pos y, width, height, html color | html gradient, "
        "{html color | EMPTY, thickness}");
    EXPECT_EQ(Str(DirectiveSyntax(0)), "");
    EXPECT_EQ(Str(DirectiveSyntax(DirectiveCount + 1)), "");

    // The braces: around everything for Required 0, none when every template is mandatory
    // (TABLE and HTMLFONTSTEP demand more than they have).
    for (int code = 1; code <= DirectiveCount; ++code) {
        const TKeyword& keyword = *KeywordByCode(code);
        const QString syntax = DirectiveSyntax(code);
        const int templates = KeywordTemplateCount(keyword);
        SCOPED_TRACE(keyword.Name);
        EXPECT_TRUE(syntax.startsWith(ConstText(keyword.Name)));
        if (templates == 0) {
            EXPECT_EQ(syntax, ConstText(keyword.Name));
            continue;
        }
        const bool optional = keyword.Required < templates;
        EXPECT_EQ(syntax.endsWith(u'}'), optional);
        if (keyword.Required == 0) {
            EXPECT_EQ(syntax.mid(qstrlen(keyword.Name), 2), QStringLiteral("={"));
        }
    }
}

TEST(FunctionLines, MessagePrefixes)
{
    EXPECT_EQ(Str(WrongFunctionMsg(u"LENGTH(sequence)")), "Wrong function <LENGTH(sequence)> : ");
    EXPECT_EQ(Str(WrongDirectiveMsg(u"CASEELSE")), "Wrong directive <CASEELSE> : ");
    EXPECT_EQ(Str(WrongDirectiveMsg(u"")), "Wrong directive <> : ");
    EXPECT_EQ(WrongFunctionMsg(u"JOIN(a, \u0085b)"), QStringLiteral(u"Wrong function <JOIN(a, \u0085b)> : "));
}
