// Tests of the script-function, visual-kind, frame-anchor and editor tables and their lookups.
#include "core/u_Const_Functions.h"

#include "core/u_Const.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kLabelPart = "[label]=";

bool IsFrameFunction(std::string_view name)
{
    return name.substr(0, 5) == "FRAME";
}

} // namespace

TEST(ConstFunctionTables, FunctionRowsAreOrdinalAndSplitIntoEvaluatedAndFrameFunctions)
{
    int frameRows = 0;
    for (int row = 0; row < FunctionSyntaxCount; ++row) {
        const std::string_view name = FunctionSyntaxTable[row].Name;
        const std::string_view syntax = FunctionSyntaxTable[row].Syntax;
        SCOPED_TRACE(std::string(name));
        if (row > 0) {
            EXPECT_LT(std::string_view(FunctionSyntaxTable[row - 1].Name), name);
        }
        for (const char c : name)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << "not a capital: " << c;
        // "[label]=" NAME "(" arguments ")".
        EXPECT_EQ(syntax.substr(0, kLabelPart.size()), kLabelPart);
        EXPECT_EQ(syntax.substr(kLabelPart.size(), name.size() + 1), std::string(name) + "(");
        EXPECT_EQ(syntax.back(), ')');
        EXPECT_EQ(FindFunction(ConstText(name.data())), row + 1);
        EXPECT_EQ(FunctionByRow(row + 1), &FunctionSyntaxTable[row]);

        const int code = FunctionCode(QString(ConstText(name.data()) + QLatin1Char('(')));
        if (IsFrameFunction(name)) {
            ++frameRows;
            EXPECT_EQ(code, 0);
        } else {
            ASSERT_GE(code, 1);
            EXPECT_EQ(FunctionByCode(code), &FunctionSyntaxTable[row]);
        }
    }
    EXPECT_EQ(frameRows, FrameFunctionCount);
    EXPECT_EQ(FunctionSyntaxCount - frameRows, ScriptFunctionCount);
}

TEST(ConstFunctionTables, ScriptFunctionNamesAreOrdinalCallPrefixesOfTableNames)
{
    std::set<std::string_view> tableNames;
    for (const TFunction& function : FunctionSyntaxTable)
        tableNames.insert(function.Name);
    for (int i = 0; i < ScriptFunctionCount; ++i) {
        const std::string_view prefix = ScriptFunctionNames[i];
        SCOPED_TRACE(std::string(prefix));
        ASSERT_GE(prefix.size(), 2u);
        EXPECT_EQ(prefix.back(), '(');
        EXPECT_EQ(tableNames.count(prefix.substr(0, prefix.size() - 1)), 1u);
        if (i > 0) {
            EXPECT_LT(std::string_view(ScriptFunctionNames[i - 1]), prefix);
        }
        EXPECT_EQ(FunctionCode(ConstText(prefix.data())), i + 1);
        // At most one call prefix may end at a given parenthesis.
        for (int j = 0; j < ScriptFunctionCount; ++j) {
            const std::string_view other = ScriptFunctionNames[j];
            if (j != i && other.size() > prefix.size()) {
                EXPECT_NE(other.substr(other.size() - prefix.size()), prefix) << other;
            }
        }
    }
}

TEST(ConstFunctionTables, TableCounts)
{
    EXPECT_EQ(std::size(FunctionSyntaxTable), 81u);
    EXPECT_EQ(std::size(ScriptFunctionNames), 60u);
    EXPECT_EQ(FrameFunctionCount, 21);
    EXPECT_EQ(std::size(VisualKinds), 41u);
    EXPECT_EQ(std::size(FrameAnchorTable), 46u);
    EXPECT_EQ(std::size(HtmlStyleTags), 12u);
    EXPECT_EQ(std::size(PlaceholderColors), 56u);
    EXPECT_EQ(std::size(QuoteTriggerChars), 3u);
    EXPECT_EQ(std::size(BlockKeywords), 15u);
    EXPECT_EQ(std::size(BlockOpeners), 10u);
    EXPECT_EQ(std::size(BlockMiddles), 3u);
    EXPECT_EQ(std::size(BlockClosers), 10u);
    EXPECT_EQ(std::size(HintTexts), 20u);
}

TEST(ConstFunctionLookups, FindFunctionAndFunctionCode)
{
    const struct {
        const char16_t* text;
        int row;
        int code;
    } cases[] = {
        {u"AUTOLABEL", 1, 0},
        {u"AUTOLABEL(", 0, 1},
        {u"CALC", 3, 0},
        {u"CALC(", 0, 3},
        {u"calc", 0, 0},
        {u"calc(", 0, 0},
        {u"FRAMEBOX", 19, 0},
        {u"FRAMEBOX(", 0, 0},
        {u"FRAMETRI", 37, 0},
        {u"GRADIENTSEQ", 38, 0},
        {u"GRADIENTSEQ(", 0, 17},
        {u"INFO(", 0, 22},
        {u"INFOFIELDS", 44, 0},
        {u"INFOFIELDS(", 0, 23},
        {u"INFOFILE", 45, 0},
        {u"INFOFILE(", 0, 24},
        {u"CONCAT(", 0, 6},
        {u"CONCAT1(", 0, 7},
        {u"TOKENIZE(", 0, 57},
        {u"TOKENIZESEQ(", 0, 58},
        {u"TRIMSTRING", 81, 0},
        {u"TRIMSTRING(", 0, 60},
        {u" CALC", 0, 0},
        {u"CALC ", 0, 0},
        {u"CALC (", 0, 0},
        {u"", 0, 0},
        {u"(", 0, 0},
        {u"A", 0, 0},
        {u"ZZZ(", 0, 0},
        {u"CALC\u00c9", 0, 0},
    };
    for (const auto& c : cases) {
        const QStringView text(c.text);
        SCOPED_TRACE(Str(text.toString()));
        EXPECT_EQ(FindFunction(text), c.row);
        EXPECT_EQ(FunctionCode(text), c.code);
    }
    for (const int outside : {-1, 0, FunctionSyntaxCount + 1})
        EXPECT_EQ(FunctionByRow(outside), nullptr);
    for (const int outside : {-1, 0, ScriptFunctionCount + 1})
        EXPECT_EQ(FunctionByCode(outside), nullptr);
    EXPECT_STREQ(FunctionByCode(17)->Name, "GRADIENTSEQ");
    EXPECT_STREQ(FunctionByCode(60)->Name, "TRIMSTRING");
}

TEST(ConstFunctionLookups, SyntaxByName)
{
    EXPECT_EQ(Str(FunctionSyntax(u"AUTOLABEL")), "[label]=AUTOLABEL(start, end{, step, separator, padding})");
    EXPECT_EQ(Str(FunctionCallSyntax(u"AUTOLABEL")), "AUTOLABEL(start, end{, step, separator, padding})");
    EXPECT_EQ(Str(FunctionCallSyntax(u"LENGTH")), "LENGTH(sequence)");
    EXPECT_EQ(Str(FunctionSyntax(u"FRAMEIMAGE")),
        "[label]=FRAMEIMAGE(frames, \"image file\", color{, level, perc.})");
    // Kept exactly as stored, the odd blank and the misspelt "pox" included.
    EXPECT_EQ(Str(FunctionCallSyntax(u"LABELSUB")), "LABELSUB(sequence , \"range\")");
    EXPECT_EQ(Str(FunctionCallSyntax(u"FRAMEMOSAIC")),
        "FRAMEMOSAIC(folder, pox x, pos y, width, height{, page, flags HVS, zoom})");
    EXPECT_EQ(Str(FunctionCallSyntax(u"INFOFIELDS")), "INFOFIELDS(filename1{, filename2, ...filenameN})");
    EXPECT_TRUE(FunctionSyntax(u"length").isEmpty());
    EXPECT_TRUE(FunctionCallSyntax(u"LENGTH(").isEmpty());
    EXPECT_TRUE(FunctionCallSyntax(u"").isEmpty());
}

TEST(ConstFunctionTables, EllipsisIsTheCharacterOfCode133)
{
    const QString ellipsis(QChar(0x0085));
    EXPECT_EQ(FunctionCallSyntax(u"JOIN"), QStringLiteral(u"JOIN(sequence1, sequence2, \u0085sequenceN)"));
    EXPECT_EQ(FunctionCallSyntax(u"FRAMELIST"), QStringLiteral(u"FRAMELIST(frame1, frame2, \u0085frameN)"));
    EXPECT_EQ(FunctionCallSyntax(u"RANGEMUL"),
        QStringLiteral(u"RANGEMUL(\"range1\", num1, \"range2\", num2, \u0085\"rangeN\", numN)"));
    EXPECT_EQ(FunctionCallSyntax(u"SAVELABEL"),
        QStringLiteral(u"SAVELABEL(\"filename\", label1{, label2, \u0085labelN})"));

    int rowsWithEllipsis = 0;
    for (const TFunction& function : FunctionSyntaxTable) {
        const QString syntax = ConstText(function.Syntax);
        rowsWithEllipsis += syntax.contains(ellipsis) ? 1 : 0;
        for (const QChar c : syntax)
            EXPECT_TRUE(c == ellipsis.front() || (c.unicode() >= 32 && c.unicode() < 127)) << function.Name;
    }
    EXPECT_EQ(rowsWithEllipsis, 15);
}

TEST(ConstFunctionTables, VisualKinds)
{
    for (int row = 0; row < VisualKindCount; ++row) {
        const TVisualTools& kind = VisualKinds[row];
        SCOPED_TRACE(row);
        EXPECT_EQ(VisualKindByRow(row), &kind);
        // Every kind is written as a real directive.
        EXPECT_GT(DirectiveCode(ConstText(kind.Directive)), 0) << kind.Directive;
        EXPECT_LE(kind.DrawMode, 3);
        EXPECT_LE(kind.EngineRender, 1);
        EXPECT_LE(kind.Geometry, 3);
        EXPECT_LE(kind.HasRange, 1);
        EXPECT_GE(kind.Icon, -1);
        if (row >= 2) {
            // The caption is the directive in mixed case.
            EXPECT_EQ(ConstText(kind.Caption).toUpper(), ConstText(kind.Directive));
        }
    }
    for (const int row : {0, 1}) {
        EXPECT_STREQ(VisualKinds[row].Caption, "");
        EXPECT_STREQ(VisualKinds[row].Directive, "COMMENT");
        EXPECT_EQ(VisualKinds[row].Geometry, 1);
        EXPECT_EQ(VisualKinds[row].Icon, -1);
    }
    EXPECT_EQ(VisualKindByRow(-1), nullptr);
    EXPECT_EQ(VisualKindByRow(VisualKindCount), nullptr);
    // The named rows: the first, the last and a few between.
    EXPECT_STREQ(VisualKinds[VisualKind::Brush].Directive, "BRUSH");
    EXPECT_STREQ(VisualKinds[VisualKind::HtmlText].Directive, "HTMLTEXT");
    EXPECT_STREQ(VisualKinds[VisualKind::Rectangle].Directive, "RECTANGLE");
    EXPECT_STREQ(VisualKinds[VisualKind::TrackRect].Directive, "TRACKRECT");
    EXPECT_EQ(VisualKind::Vector + 1, VisualKindCount);

    std::set<int> contentKinds;
    for (int row = 0; row < VisualKindCount; ++row)
        if (*VisualKinds[row].ContentLabel != '\0')
            contentKinds.insert(row);
    EXPECT_EQ(contentKinds, (std::set<int> {13, 18, 20, 21, 28, 32, 33, 35, 36, 37, 40}));

    const TVisualTools& htmlText = VisualKinds[18];
    EXPECT_STREQ(htmlText.Caption, "HTMLText");
    EXPECT_STREQ(htmlText.Directive, "HTMLTEXT");
    EXPECT_EQ(htmlText.DrawMode, 3);
    EXPECT_EQ(htmlText.EngineRender, 1);
    EXPECT_EQ(htmlText.Geometry, 1);
    EXPECT_EQ(htmlText.HasRange, 1);
    EXPECT_EQ(htmlText.Icon, 22);
    EXPECT_STREQ(htmlText.ContentLabel, "Text");
    EXPECT_STREQ(VisualKinds[24].Directive, "LINE");
    EXPECT_EQ(VisualKinds[24].Geometry, 2);
    EXPECT_EQ(VisualKinds[39].Geometry, 3);
    EXPECT_EQ(VisualKinds[39].Icon, 35);
    EXPECT_EQ(VisualKinds[38].Icon, 35);
    EXPECT_STREQ(VisualKinds[40].ContentLabel, "Image");
    EXPECT_EQ(VisualKinds[7].HasRange, 0);
}

TEST(ConstFunctionTables, FrameAnchors)
{
    // The groups come in runs: TL..BR 1, TW..BS 3, HL..SR 2, PTL..PBR 4, HTL..TBR 5, ET..EG 6.
    QStringList names;
    int groupSizes[7] = {};
    std::set<std::string_view> distinct;
    for (const TFrameInfo& info : FrameAnchorTable) {
        names.append(ConstText(info.Anchor));
        ASSERT_GE(info.Group, 1);
        ASSERT_LE(info.Group, 6);
        ++groupSizes[info.Group];
        distinct.insert(info.Anchor);
        EXPECT_EQ(FrameAnchorGroup(ConstText(info.Anchor)), info.Group) << info.Anchor;
    }
    EXPECT_EQ(distinct.size(), 46u);
    EXPECT_EQ((std::vector<int>(groupSizes + 1, groupSizes + 7)), (std::vector<int> {9, 5, 5, 9, 12, 6}));
    EXPECT_EQ(Str(names.join(QLatin1Char(','))),
        "TL,TC,TR,CL,CC,CR,BL,BC,BR,TW,CW,BW,TS,BS,HL,HC,HR,SL,SR,PTL,PTC,PTR,PCL,PCC,PCR,PBL,PBC,PBR,"
        "HTL,HTR,HBL,HBR,TTL,TTC,TTR,TCL,TCR,TBL,TBC,TBR,ET,EB,EL,ER,ED,EG");

    const struct {
        const char16_t* anchor;
        int group;
    } cases[] = {
        {u"TL", 1},
        {u"BR", 1},
        {u"TW", 3},
        {u"BS", 3},
        {u"HL", 2},
        {u"SR", 2},
        {u"PCC", 4},
        {u"TBR", 5},
        {u"ET", 6},
        {u"EG", 6},
        {u"tl", 0},
        {u"", 0},
        {u"T", 0},
        {u"TLX", 0},
        {u" TL", 0},
        {u"PT", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameAnchorGroup(c.anchor), c.group) << Str(QString::fromUtf16(c.anchor));
}

TEST(ConstFunctionTables, PlaceholderColors)
{
    for (const char* colour : PlaceholderColors) {
        const std::string_view text = colour;
        ASSERT_EQ(text.size(), 7u);
        EXPECT_EQ(text[0], '#');
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF", 1), std::string_view::npos) << text;
    }
    EXPECT_STREQ(PlaceholderColorsOf(0).Background, "#000000");
    EXPECT_STREQ(PlaceholderColorsOf(0).Text, "#FFFFFF");
    EXPECT_STREQ(PlaceholderColorsOf(6).Background, "#FFFF00");
    EXPECT_STREQ(PlaceholderColorsOf(6).Text, "#000000");
    EXPECT_STREQ(PlaceholderColorsOf(27).Background, "#FF00CC");
    EXPECT_STREQ(PlaceholderColorsOf(27).Text, "#FFFFFF");
    // The 29th placeholder takes pair 0 again.
    EXPECT_STREQ(PlaceholderColorsOf(28).Background, "#000000");
    EXPECT_STREQ(PlaceholderColorsOf(28 + 12).Background, "#CC0000");
    EXPECT_STREQ(PlaceholderColorsOf(28 + 12).Text, "#000000");
    EXPECT_STREQ(PlaceholderColorsOf(-1).Background, "#FF00CC");
}

TEST(ConstFunctionTables, EditorWordsAndTags)
{
    EXPECT_STREQ(HtmlStyleTags[0], "<b>");
    EXPECT_STREQ(HtmlStyleTags[9], "</sup>");
    EXPECT_STREQ(HtmlStyleTags[11], "</sub>");
    for (int i = 0; i < HtmlStyleTagCount; i += 2) {
        const std::string open = HtmlStyleTags[i];
        EXPECT_EQ("</" + open.substr(1), std::string(HtmlStyleTags[i + 1]));
    }
    EXPECT_EQ(std::string(QuoteTriggerChars, QuoteTriggerCharCount), "\",;");
    EXPECT_STREQ(BlockKeywords[0], "IF");
    EXPECT_STREQ(BlockKeywords[14], "IMAGEENC");
    EXPECT_STREQ(BlockOpeners[3], "FRAME");
    EXPECT_STREQ(BlockOpeners[9], "IMAGEENC");
    EXPECT_STREQ(BlockMiddles[0], "ELSEIF=");
    EXPECT_STREQ(BlockMiddles[2], "CASE=");
    EXPECT_STREQ(BlockClosers[2], "END");
    EXPECT_STREQ(BlockClosers[9], "ENDIMAGEENC");
    // Every closer but END (which ends a MACRO) is a directive; each opener begins with a block keyword.
    for (const char* closer : BlockClosers) {
        const std::string_view text = closer;
        EXPECT_EQ(DirectiveCode(ConstText(closer)) > 0, text != "END") << closer;
    }
    for (const char* opener : BlockOpeners) {
        bool found = false;
        for (const char* keyword : BlockKeywords)
            found = found || std::string_view(opener).starts_with(keyword);
        EXPECT_TRUE(found) << opener;
    }
}

TEST(ConstFunctionTables, HintTexts)
{
    EXPECT_EQ(HintText(0), nullptr);
    EXPECT_EQ(HintText(HintTextCount + 1), nullptr);
    EXPECT_TRUE(ConstText(HintText(21)).isEmpty());
    for (int n = 1; n <= HintTextCount; ++n) {
        ASSERT_NE(HintText(n), nullptr);
        const std::string_view text = HintText(n);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.') << n;
        EXPECT_EQ(text.find('\n'), std::string_view::npos);
    }
    EXPECT_TRUE(std::string_view(HintText(1)).starts_with("as a start, you can enter all card data"));
    EXPECT_STREQ(HintText(12),
        "you can get the same results as the \"Save images\" button using the command SAVE in the script.");
    EXPECT_STREQ(HintText(19),
        "if you save a script with the name \"newScriptTemplate.txt\" in the same folder as the program, it "
        "will be displayed every time you press the \"New\" button, instead of an empty script.");
    EXPECT_STREQ(HintText(11),
        "remember that <b>LINKMULTI</b> makes copies of all duplicate cards. If you want to actually create "
        "them, you need to add a line <b>LINKMULCOPY=OFF</b> before it.");
    EXPECT_STREQ(HintText(20),
        "in the PAGE directive it is better to specify the HV flags so the result is always centered on the "
        "page.");
}
