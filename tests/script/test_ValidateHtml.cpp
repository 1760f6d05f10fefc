// The checks of the HTML and RTF directives: accepted counts, the text box's size warnings,
// every item's test and message, tests that run only on given or given non-empty items, the
// rich-text mark, the hyphenation language and the image files of HTMLIMAGE.
#include "CheckFixture.h"


namespace {

// One single-line script and every message it must log, in order. An empty list means the line
// passes silently.
struct LineCase {
    const char* line;
    QStringList messages;
};

class ValidateHtmlTest : public GuiCheckTest {
protected:
    // Each line is checked as a script of its own. Because the whole list is compared, a missing,
    // extra or reordered message all fail.
    void ExpectMessages(const std::vector<LineCase>& cases)
    {
        for (const LineCase& c : cases)
            EXPECT_EQ(Check({ QString::fromUtf8(c.line) }), c.messages) << c.line;
    }

    // A wrong count must yield exactly the one message WrongCount builds from the directive and
    // the line, with no item tests reported beside it.
    void ExpectWrongCounts(QStringView directive, std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            EXPECT_EQ(Check({ line }), QStringList { WrongCount(directive, line) }) << line;
    }
};

// The tail of the flag message, appended after the offending flags as in "<E1" plus this text.
const QString kHtmlTextFlags = QStringLiteral(
    ">, only T/H/V/A/E/I/K/2/4/8/R/B/F/M/S/L/W/O/C/N/Z/X/Q/Y/P/J/G/U/D are accepted");
// The head of the style message; cases append the bad style and the closing ">".
const QString kHtmlStyle = QStringLiteral("1: Invalid style (B/I/U/S/O/N/R/C/T/A/M/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2) <");
// Appended after the border word, which the message shows upper-cased, e.g. "<WAVY".
const QString kBorderTail = QStringLiteral(">, only RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE are accepted");

TEST_F(ValidateHtmlTest, RichTextDirectives)
{
    // For HTMLTEXT, 5 and 16 items are refused here, while 6 and 15 are accepted below.
    ExpectWrongCounts(u"HTMLTEXT", { "HTMLTEXT=1,text,0,0,6", "HTMLTEXT=1,t,0,0,6,6,#FFFFFF,0,T,100,a,b,c,d,e,f" });
    ExpectWrongCounts(u"HTMLFILE", { "HTMLFILE=1,f.html,0,0,6", "HTMLFILE=1,f.html,0,0,6,6,#FFFFFF,0,T,100,a" });
    ExpectWrongCounts(u"RTFTEXT", { "RTFTEXT=1,t,0,0,6", "RTFTEXT=1,t,0,0,6,6,#FFFFFF,0,T,100,a" });
    ExpectWrongCounts(u"RTFFILE", { "RTFFILE=1,a.rtf,0,0,6" });
    // When several items are bad, their messages follow the order of the items on the line.
    ExpectMessages({
        { "HTMLTEXT=1,text,0,0,6,6", {} },
        { "HTMLTEXT=1,t,0,0,6,6,#FFFFFF,0,T,100,a,b,c,d,e", {} },
        { "HTMLTEXT=1,text,0,0,6,6,#FFFFFF,0,EZ", {} },
        { "HTMLTEXT=1,text,0,0,6,6,#FFFFFF,0,E|B", {} },
        { "HTMLTEXT=1,text,0,0,6,6,#FFFFFF,0,{fl}", {} },
        { "HTMLTEXT=1,text,0,0,6,6,#FFFFFF,0,E1", { "1: Invalid HTMLTEXT flags <E1" + kHtmlTextFlags } },
        // The alpha is tested when given, even empty; nine items stop before it.
        { "HTMLTEXT=1,text,0,0,6,6,#FFFFFF,0,T,", { "1: Invalid expression <>" } },
        { "HTMLTEXT=1,text,0,0,6,6,#FFFFFF,0,T", {} },
        { "HTMLTEXT=x-,t,a?,0,6,6,#QQ,b?,,c?",
            { "1: Wrong range <x->", "1: Invalid expression <a?>", "1: Invalid color <#QQ>",
                "1: Invalid expression <b?>", "1: Invalid expression <c?>" } },
        // The size warnings come first and leave the line valid.
        { "HTMLTEXT=x-,t,0,0,0,0",
            { "1: Warning - element's width equal to zero", "1: Warning - element's height equal to zero",
                "1: Wrong range <x->" } },
        { "HTMLFILE=1,missing.html,0,0,6,6", {} },
        { "HTMLFILE=1,f.html,0,0,6,6,#FFFFFF,0,K",
            { "1: Invalid HTMLFILE flags <K>, only T/H/V/A/E/I/2/4/8/R/B/W/O/C/N are accepted" } },
        { "HTMLFILE=1,f.html,0,0,6,0", { "1: Warning - element's height equal to zero" } },
        { "RTFFILE=1,a.rtf,0,0,6,6,#FFFFFF,0,E", { "1: Invalid RTFFILE flags <E>, only T/H/V are accepted" } },
        { "RTFTEXT=1,a,0,0,6,6,#FFFFFF,0,V", {} },
        { "RTFTEXT=1,a,0,0,6,6,#FFFFFF,0,I", { "1: Invalid RTFTEXT flags <I>, only T/H/V are accepted" } },
    });
}

TEST_F(ValidateHtmlTest, RichTextMarksTheDeckUnlessTheCountIsWrong)
{
    // Each of the four directives is tried first with a wrong count and then with a bad colour.
    for (const char* directive : { "HTMLTEXT", "HTMLFILE", "RTFTEXT", "RTFFILE" }) {
        const QString name = QString::fromLatin1(directive);
        // Only five items: the count is wrong, and the deck stays unmarked.
        Check({ name + "=1,text,0,0,6" });
        EXPECT_FALSE(deck.HasHtmlText) << directive;
        // Bad items still mark it.
        Check({ name + "=1,text,0,0,6,6,#QQ" });
        EXPECT_TRUE(deck.HasHtmlText) << directive;
    }
    // A line inside a false IF still marks the deck when its count is right.
    Check({ "IF=1=2", "HTMLTEXT=1,a,0,0,6,6", "ENDIF" });
    EXPECT_TRUE(deck.HasHtmlText);
    // With a wrong count inside the IF block, the deck is not marked.
    Check({ "IF=1=2", "HTMLTEXT=1,a", "ENDIF" });
    EXPECT_FALSE(deck.HasHtmlText);
    // With ValidateIf off, the same short line inside the IF block does mark the deck.
    DMBase().ValidateIf = false;
    Check({ "IF=1=2", "HTMLTEXT=1,a", "ENDIF" });
    EXPECT_TRUE(deck.HasHtmlText);
    // Each validation starts unmarked, so a script with plain TEXT only leaves the flag false.
    Check({ "TEXT=1,a,0,0,6,6" });
    EXPECT_FALSE(deck.HasHtmlText);
}

TEST_F(ValidateHtmlTest, HtmlFontAndStep)
{
    // HTMLFONT lines of 4 and 7 items are refused, while the cases below pass 5, 6, 8 and 17
    // items.
    ExpectWrongCounts(u"HTMLFONT",
        { "HTMLFONT=a,Arial,12,B", "HTMLFONT=a,Arial,12,,#000000,left,1",
            "HTMLFONT=a,Arial,12,,#000000,,,,,,,,,,,,,," });
    // HTMLFONTSTEP refuses 1 and 5 items and accepts 4.
    ExpectWrongCounts(u"HTMLFONTSTEP", { "HTMLFONTSTEP=1", "HTMLFONTSTEP=1,1,2,3,4" });
    ExpectMessages({
        { "HTMLFONT=a,Arial,12,,#000000", {} },
        { "HTMLFONT=a,Arial,12,BIUSONRCTAMDLGEJHYZKWVFXP12,#000000,left", {} },
        { "HTMLFONT=a,Arial,12,,#000000,justify,1,1", {} },
        { "HTMLFONT=a,{f},{s},{st},#000000", {} },
        // Everything after the alignment is tested only when not empty.
        { "HTMLFONT=a,Arial,12,B,#000000,,,,,,,,,,,,", {} },
        { "HTMLFONT=a,Arial,12,B|I,#000000", { kHtmlStyle + "B|I>" } },
        { "HTMLFONT=a,Arial,ten,Q,#QQ,middle",
            { "1: Invalid size <ten>", kHtmlStyle + "Q>", "1: Invalid color <#QQ>",
                "1: Invalid alignment <middle>, only LEFT/CENTER/RIGHT/JUSTIFY are accepted" } },
        { "HTMLFONT=a,Arial,12,B,#000000,center,a?,b?,c?,#Q,#R,d?,e?,#S,f?,g?,any: css",
            { "1: Invalid expression <a?>", "1: Invalid expression <b?>", "1: Invalid expression <c?>",
                "1: Invalid color <#Q>", "1: Invalid color <#R>", "1: Invalid expression <d?>",
                "1: Invalid expression <e?>", "1: Invalid color <#S>", "1: Invalid expression <f?>",
                "1: Invalid expression <g?>" } },
        { "HTMLFONTSTEP=1-4,0.5,2,3", {} },
        { "HTMLFONTSTEP=x-,a?,b?,c?",
            { "1: Wrong range <x->", "1: Invalid expression <a?>", "1: Invalid expression <b?>",
                "1: Invalid expression <c?>" } },
    });
    // The font in braces is not looked up, so only the first line reports, and the unknown name is
    // also kept in MissingFonts.
    EXPECT_EQ(Check({ "HTMLFONT=a,NoSuchFontXyz,12,B,#000000", "HTMLFONT=b,{f},12,B,#000000" }),
        QStringList { "1: Unknown font <NoSuchFontXyz>" });
    EXPECT_EQ(deck.MissingFonts, QStringList { "NoSuchFontXyz" });
    // An earlier FONTCHANGE maps the name to an installed font.
    EXPECT_TRUE(Check({ "FONTCHANGE=NoSuchFontXyz,Arial", "HTMLFONT=a,NoSuchFontXyz,12,B,#000000" }).isEmpty());
}

TEST_F(ValidateHtmlTest, HtmlImageKeyAndLanguage)
{
    // HTMLIMAGE refuses 4 items and accepts 5 below.
    ExpectWrongCounts(u"HTMLIMAGE", { "HTMLIMAGE=1,(x),{f},1", "HTMLIMAGE=1,(x),{f},1,1,,,,,,,,,,,,," });
    // HTMLKEY refuses 1 and 9 items, while 2 and 8 items pass below.
    ExpectWrongCounts(u"HTMLKEY", { "HTMLKEY=1", "HTMLKEY=1,(k),t,,C,#,a,b,c" });
    ExpectWrongCounts(u"HTMLLANG", { "HTMLLANG=it,en" });
    ExpectMessages({
        { "HTMLIMAGE=1,(x),{f},1,1", {} },
        { "HTMLIMAGE=1,(x),{f},1,1,PTMBLREICDHAXGU,,,,,,,,,,", {} },
        { "HTMLIMAGE=1, ,{f},1,1", { "1: Image name can't be empty" } },
        { "HTMLIMAGE=y-,(x),{f},a?,1,Q,b?,c?,d?,e?,f?,g?,font,h?,i?,css",
            { "1: Wrong range <y->", "1: Invalid expression <a?>",
                "1: Invalid HTMLIMAGE flags <Q>, only P/T/M/B/L/R/E/I/C/D/H/A/X/G/U are accepted",
                "1: Invalid expression <b?>", "1: Invalid margin <c?>", "1: Invalid margin <d?>",
                "1: Invalid margin <e?>", "1: Invalid margin <f?>", "1: Invalid expression <g?>",
                "1: Invalid expression <h?>", "1: Invalid expression <i?>" } },
        { "HTMLKEY=1,(k)", {} },
        { "HTMLKEY=1,(k),text,big,CRFZD,#,a|b,c|d", {} },
        { "HTMLKEY=1,(k),text,,{fl}", {} },
        { "HTMLKEY=1,(k),t,,Q", { "1: Invalid HTMLKEY flags (C/R/F/Z/D) <Q>" } },
        { "HTMLKEY=z-,(k),t", { "1: Wrong range <z->" } },
    });

    // A missing image is told but the line stays for the build; a SAVE line may write it.
    const QStringList missing { "HTMLIMAGE=1,(x),nofile.png,1,1" };
    // A missing file yields two messages, the second naming the image as invalid.
    EXPECT_EQ(Check(missing), (QStringList { "1: Missing image file <nofile.png>", "1: Invalid image <nofile.png>" }));
    // The line is kept as written, not commented out, so the build still sees it.
    EXPECT_EQ(deck.WorkLines[0], missing[0]);
    // After a SAVE line, neither message is given for the same file.
    EXPECT_TRUE(Check({ "SAVE=1,card.png", "HTMLIMAGE=1,(x),nofile.png,1,1" }).isEmpty());

    // The last HTMLLANG wins; a wrong one changes nothing; every validation starts without.
    Check({ "HTMLLANG=de", "HTMLLANG=\"it\"", "HTMLLANG=it,en" });
    // The second line's quotes are stripped to give "it". The third line has a wrong count and
    // leaves that value as it was.
    EXPECT_EQ(deck.HtmlLanguage, u"it");
    Check({ "IF=1=2", "HTMLLANG=fr", "ENDIF" });
    // A false IF does not keep HTMLLANG from setting the language.
    EXPECT_EQ(deck.HtmlLanguage, u"fr");
    Check({ "TEXT=1,a,0,0,6,6" });
    // The language is cleared at the start of each validation.
    EXPECT_TRUE(deck.HtmlLanguage.isEmpty());
}

TEST_F(ValidateHtmlTest, HtmlMarginsAndBorder)
{
    // HTMLMARGINS refuses 1 and 13 items and accepts 2 and 12 below.
    ExpectWrongCounts(u"HTMLMARGINS", { "HTMLMARGINS=a", "HTMLMARGINS=a,1,1,1,1,top,1,1,1,1,1,1,1" });
    // HTMLBORDER refuses 3 items, while 4 and 13 items pass below.
    ExpectWrongCounts(u"HTMLBORDER", { "HTMLBORDER=a,dotted,#FF0000", "HTMLBORDER=a,none,#000,1,,,,,,,,,,," });
    ExpectMessages({
        { "HTMLMARGINS=a,0.5", {} },
        { "HTMLMARGINS=a,0.5,1,1,1,", {} },
        { "HTMLMARGINS=a,0.5,1,1,1,center|top,120,2,2,100,100,45", {} },
        { "HTMLMARGINS=a,0.5,1,1,1,middle",
            { "1: Invalid alignment <middle>, only TOP/CENTER/BOTTOM are accepted" } },
        { "HTMLMARGINS=a,m?,n?,o?,p?,top,s?,w?,h?,a?,b?,c?",
            { "1: Invalid margin <m?>", "1: Invalid margin <n?>", "1: Invalid margin <o?>",
                "1: Invalid margin <p?>", "1: Invalid line spacing <s?>", "1: Invalid cell width <w?>",
                "1: Invalid cell height <h?>", "1: Invalid expression <a?>", "1: Invalid expression <b?>",
                "1: Invalid expression <c?>" } },
        { "HTMLBORDER=a,dotted,#FF0000,0.1", {} },
        { "HTMLBORDER=a,Rectangle|dashed,#FF0000|#00FF00,0.1|0.2,0.1,0.1,0.1,0.1,0.2,#FFFFFF,50,1,2", {} },
        { "HTMLBORDER=a,wavy,#FF0000,0.1", { "1: Invalid HTML border <WAVY" + kBorderTail } },
        // SOLID is no border word here, although a tag's border may be written with it.
        { "HTMLBORDER=a,solid,#FF0000,0.1", { "1: Invalid HTML border <SOLID" + kBorderTail } },
        { "HTMLBORDER=a,none,#QQ,t?,a?,b?,c?,d?,r?,#Q,e?,m?,n?",
            { "1: Invalid color <#QQ>", "1: Invalid thickness <t?>", "1: Invalid margin <a?>",
                "1: Invalid margin <b?>", "1: Invalid margin <c?>", "1: Invalid margin <d?>",
                "1: Invalid corner rounding <r?>", "1: Invalid color <#Q>", "1: Invalid expression <e?>",
                "1: Invalid min. height <m?>", "1: Invalid max. height <n?>" } },
        // The gaps and the rounding are tested when given, even empty; the alpha and the
        // heights only when not empty.
        { "HTMLBORDER=a,none,#000000,0.1,,,,,,,,,",
            { "1: Invalid margin <>", "1: Invalid margin <>", "1: Invalid margin <>", "1: Invalid margin <>",
                "1: Invalid corner rounding <>" } },
        { "HTMLBORDER=a,none,#000000,0.1,0,0,0,0,0,,,,", {} },
    });
}

} // namespace
