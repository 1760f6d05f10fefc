// HTMLFONT, HTMLFONTSTEP, HTMLBORDER and HTMLMARGINS: the CSS each writes into the deck's HTML
// font table for a card, and the table's life across builds.
#include "ShapeFixture.h"

#include "GuiFonts.h"

#include "core/u_Function_Html.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_HtmlFonts.h"

#include <vector>

namespace {

class HtmlFontTest : public ShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    void SetUp() override
    {
        ShapeTest::SetUp();
        // 2.54 cm at 300 DPI: 300 pixels a side, so shares of the card are whole pixels.
        Prepare({ "; html" }, 2.54);
    }

    void HtmlFont(const QString& params, int32_t card = 1) { engine.DoHtmlFont(deck, params, card, 1); }
    const THtmlFontRow& Row(const QString& tag) const
    {
        return deck.HtmlFonts->Row(deck.HtmlFonts->IndexOf(tag));
    }
    QString Style(const QString& tag) const { return Row(tag).Font.Style; }
};

// The main window for one test: the icon font it knows, and the hints it shows (every hint
// pending).
class TestWindow final : public MainWindowServices {
public:
    explicit TestWindow(const QString& iconFont = QString())
    {
        IconFontName = iconFont;
        SetMainWindow(this);
    }
    ~TestWindow() override { SetMainWindow(nullptr); }
    void ShowHintPanel(bool) override { }
    bool HintPending(int32_t) const override { return true; }
    void ShowHintBar(int32_t hint) override { Shown.push_back(hint); }
    std::vector<int32_t> Shown;
};

const QString kPlainLook = QStringLiteral("font-weight:normal; font-style:normal; text-decoration:none; ");

TEST_F(HtmlFontTest, StyleTextOfTheMainParameters)
{
    HtmlFont(QStringLiteral("t,Arial,12,,#FF0000"));
    // 12 points at 300 DPI are 37.5 pixels, 16.59 CSS pixels.
    EXPECT_EQ(Style("t"), "style=\"font:17px 'Arial'; color: #FF0000; " + kPlainLook + "\"");
    EXPECT_EQ(Row("T").Font.Element, u"span");
    EXPECT_EQ(Row("t").Font.Size, 17.0);
    EXPECT_EQ(deck.MinHtmlFontSize, 17);

    HtmlFont(QStringLiteral("big,Times New Roman,12,BIUSAXCHZW2,,center"));
    EXPECT_EQ(Style("big"),
        "style=\"font:17px 'Times New Roman'; color: #000000; font-weight:bold; font-style:italic; "
        "text-decoration:underline; text-decoration:line-through; font-variant: small-caps; overflow: auto; "
        "text-align:center; height:100vh; word-break: break-all; -ms-hyphens: auto; white-space: nowrap; "
        "text-transform: uppercase; \"");
    EXPECT_EQ(Row("big").Font.Element, u"div");
    EXPECT_EQ(Row("big").Font.ListKind, u"O");

    // Another word still makes a div, without a text-align; 1 wins over 2; a gradient colour
    // clips its background to the text.
    HtmlFont(QStringLiteral("m,It's Font,12,12G,#FF0000#0000FF@90,middle"));
    EXPECT_EQ(Style("m"),
        "style=\"font:17px &quot;It's Font&quot;; background-image: linear-gradient(0deg, #FF0000, #0000FF); "
        "background-clip: text; color: transparent; "
            + kPlainLook + "\"");
    EXPECT_EQ(Row("m").Font.Element, u"div");
    EXPECT_EQ(Row("m").Font.ListKind, u"U");
}

TEST_F(HtmlFontTest, GameIconsNetIsTheIconFontTheProgramRegistered)
{
    const QString look = QStringLiteral("color: #000000; ") + kPlainLook + u'"';
    HtmlFont(QStringLiteral("i,game-icons-net,12,,#000000"));
    EXPECT_EQ(Style("i"), "style=\"font:17px 'game-icons-net'; " + look);

    TestWindow window(QStringLiteral("Game Icons 2024"));
    HtmlFont(QStringLiteral("i,Game-Icons-Net,12,,#000000"));
    EXPECT_EQ(Style("i"), "style=\"font:17px 'Game Icons 2024'; " + look);
    // The registered name goes through FONTCHANGE still.
    deck.SetFontChange(QStringLiteral("Game Icons 2024"), QStringLiteral("Arial"));
    HtmlFont(QStringLiteral("i,game-icons-net,12,,#000000"));
    EXPECT_EQ(Style("i"), "style=\"font:17px 'Arial'; " + look);
}

TEST_F(HtmlFontTest, SizeIsRoundedCutOrKeptWithItsDecimals)
{
    deck.HtmlFontFactor = 12.6 * 2.26 / 37.5; // 12 points become 12.6 CSS pixels
    const struct {
        const char* flags;
        const char* size;
    } cases[] = { { "", "font:13px " }, { "L", "font:12px " }, { "D", "font:12.6px " },
        { "K", "font:«««13»»»px " }, { "DK", "font:«««12.6»»»px " } };
    for (const auto& c : cases) {
        HtmlFont(QStringLiteral("t,Arial,12,") + QString::fromLatin1(c.flags) + QStringLiteral(",#000000"));
        EXPECT_TRUE(Style("t").startsWith(u"style=\"" + QString::fromUtf8(c.size))) << c.flags << Style("t").toStdString();
    }
    EXPECT_EQ(Row("t").Font.Size, 12.6);
    EXPECT_EQ(deck.MinHtmlFontSize, 12);
    EXPECT_TRUE(Row("t").Font.KeepDecimals);
}

TEST_F(HtmlFontTest, ShadowsAndOutline)
{
    // Seven items: a shadow x without its y writes no shadow at all.
    HtmlFont(QStringLiteral("t,Arial,12,,#000000,,1"));
    EXPECT_FALSE(Style("t").contains(u"text-shadow"));

    // No shadow but an outline of width 0: one pixel each way, with its doubled blanks.
    const QString outline = QStringLiteral("-1px -1px 0 #FFFFFF,  0px -1px 0 #FFFFFF,  1px -1px 0 #FFFFFF, "
                                           "-1px  0px 0 #FFFFFF,  1px  0px 0 #FFFFFF, -1px  1px 0 #FFFFFF,  "
                                           "0px  1px 0 #FFFFFF,  1px  1px 0 #FFFFFF");
    HtmlFont(QStringLiteral("t,Arial,12,,#000000,,0,0,0,,#FFFFFF,0"));
    EXPECT_EQ(Style("t"), "style=\"font:17px 'Arial'; color: #000000; " + kPlainLook + "text-shadow: " + outline + "; \"");
    HtmlFont(QStringLiteral("t,Arial,12,R,#000000,,0,0,0,,#FFFFFF,0"));
    const QString refined = Style("t").section(QStringLiteral("text-shadow: "), 1).chopped(3);
    EXPECT_EQ(refined.split(QStringLiteral(", ")).size(), 16);
    EXPECT_EQ(refined, BuildOutlineShadowCss(u"#FFFFFF", true, 1, 1));
    EXPECT_TRUE(refined.startsWith(u"-1px -1px 0 #FFFFFF, -0.5px -1px 0 #FFFFFF, 0px -1px 0 #FFFFFF"));

    // A shadow of 0.3175 cm: 37.5 card pixels, 11.98 CSS pixels; the outline goes before it
    // unless O puts it after.
    HtmlFont(QStringLiteral("t,Arial,12,,#000000,,0.3175,0,0,#00FF00,#FFFFFF,0"));
    const QString shadow = QStringLiteral("11.9760479041916px 0px #00FF00");
    EXPECT_TRUE(Style("t").endsWith("text-shadow: " + outline + ", " + shadow + "; \"")) << Style("t").toStdString();
    HtmlFont(QStringLiteral("t,Arial,12,O,#000000,,0.3175,0,0,#00FF00,#FFFFFF,0"));
    EXPECT_TRUE(Style("t").endsWith("text-shadow: " + shadow + ", " + outline + "; \"")) << Style("t").toStdString();

    // With M the lists run side by side: two x values, one y, three colours give three shadows.
    HtmlFont(QStringLiteral("t,Arial,12,M,#000000,,0.3175|0,0,,#F00|#0F0|#00F"));
    EXPECT_TRUE(Style("t").endsWith(
        "text-shadow: 11.9760479041916px 0px #F00, 0px 0px #0F0, 11.9760479041916px 0px #00F; \""))
        << Style("t").toStdString();
}

TEST_F(HtmlFontTest, IndentHighlightSpacingAngleAndCss)
{
    HtmlFont(QStringLiteral("t,Arial,12,,#000000,,0,0,0,,,,-10%,#FFFF00,0,{5*9},\"color: red; \""));
    EXPECT_EQ(Style("t"),
        "style=\"font:17px 'Arial'; color: #000000; " + kPlainLook
            + "padding-left: 10%; text-indent: -10%; background-color: #FFFF00; letter-spacing: 0px; "
              "-ms-transform: rotate(45deg); color: red; \"");
    EXPECT_EQ(Row("t").Font.Highlight, u"#FFFF00");
    EXPECT_EQ(Row("t").Font.ExtraCss, u"color: red; ");

    // A table tag is marked as one, whatever its case; the flags are stored.
    HtmlFont(QStringLiteral("TD,Arial,12,NTP,#000000"));
    EXPECT_TRUE(Row("td").Font.IsTableTag);
    EXPECT_TRUE(Row("td").Font.NoResize && Row("td").Font.TableCell && Row("td").Font.Proportional);
    EXPECT_FALSE(Row("t").Font.IsTableTag);
}

TEST_F(HtmlFontTest, HtmlFontStepSetsItsThreeValues)
{
    EXPECT_TRUE(engine.DoHtmlFontStep(deck, QStringLiteral("1-2,0.5,2.6,3"), 2, false, 1));
    EXPECT_EQ(deck.HtmlFontStep, 0.5);
    EXPECT_EQ(deck.HtmlWidthMin, 3);
    EXPECT_EQ(deck.HtmlAdjustMulti, 3);
    EXPECT_FALSE(engine.DoHtmlFontStep(deck, QStringLiteral("1,0.25"), 2, false, 1));
    EXPECT_EQ(deck.HtmlFontStep, 0.5);
}

TEST_F(HtmlFontTest, BorderDeclarationsAndExtent)
{
    HtmlFont(QStringLiteral("t,Arial,12,,#000000"));
    engine.DoHtmlBorder(deck, QStringLiteral("t,dotted,#FF0000,0.1"), 1, 1);
    // 0.1 cm at 300 DPI is 11.811 card pixels, 11.811 / 3.125 CSS pixels.
    EXPECT_EQ(Row("t").Border.Css,
        u" border-style: dotted; border-color: #FF0000; border-width: 3.77952755905512px; ");
    EXPECT_NEAR(*Row("t").Border.Extent, 23.6220472440945, 1e-9);

    engine.DoHtmlBorder(deck,
        QStringLiteral("T,dotted|solid|Rectangle,#ff0000|#00f,0.1|0.2,0.254,0.127,0.254,,0.254|0,#FFFFFF,50,0.254,"), 1,
        1);
    EXPECT_EQ(Row("t").Border.Css,
        u" border-style: dotted  solid; border-color: #FF0000 #00F; border-width: 3.77952755905512px "
        "7.55905511811024px; padding-top: 9.6px; padding-left: 4.8px; padding-right: 9.6px; border-radius: "
        "9.6px 0px; background: rgba(255, 255, 255, 0.5); min-height: 9.6px; ");
    // Twice the widest border and both gaps.
    EXPECT_NEAR(*Row("t").Border.Extent, 2 * 23.6220472440945 + 15 + 30, 1e-9);

    engine.DoHtmlBorder(deck, QStringLiteral("t,none,,,,,,,,#FF0000#0000FF@90,x"), 1, 1);
    EXPECT_EQ(Row("t").Border.Css, u" border-style: none; border-color: #000000; border-width: 0px; "
                                   "background-image: linear-gradient(0deg, #FF0000, #0000FF); ");

    const qsizetype before = log.History().size();
    engine.DoHtmlBorder(deck, QStringLiteral("zz,dotted,#FF0000,0.1"), 1, 1);
    engine.DoHtmlMargins(deck, QStringLiteral("zz,1"), 1, 1);
    EXPECT_EQ(log.History().mid(before),
        QStringList(2, QStringLiteral("Warning - HTMLFONT tag not found <zz>")));
}

TEST_F(HtmlFontTest, MarginsAndParagraphAlignment)
{
    HtmlFont(QStringLiteral("t,Arial,12,,#000000"));
    // Only an alignment: nothing stored.
    engine.DoHtmlMargins(deck, QStringLiteral("t,,,,,center"), 1, 1);
    EXPECT_TRUE(Row("t").Margins.Margins.isEmpty());

    engine.DoHtmlMargins(deck, QStringLiteral("t,10%,,,20%,center"), 1, 1);
    const HtmlFontMargins& m = Row("t").Margins;
    EXPECT_EQ(m.Margins, u"  margin-top: 10%;  margin-bottom: 20%; ");
    EXPECT_EQ(m.AlignDiv, u"<div style=\"position: absolute; width: 100%; top: 45%; left: 0%; "
                          "transform: translatey(-50%); margin-left: 0%; margin-right: 0%;   \">");
    EXPECT_EQ(m.AlignDivAlt, m.AlignDiv);
    EXPECT_EQ(m.AlignDivTop,
        u"<div style=\"position: absolute; width: 100%; top: 10%; left: 0%; margin-left: 0%; margin-right: 0%;   \">");
    EXPECT_EQ(m.AlignCode, 1);
    EXPECT_EQ(m.MarginTopPx, 30);
    EXPECT_EQ(m.MarginBottomPx, 60);
    EXPECT_TRUE(m.Transform.isEmpty());

    // Left and right narrow the div; the highlight and the CSS of the tag go into it.
    HtmlFont(QStringLiteral("h,Arial,12,,#000000,,0,0,0,,,,,#FFFF00,,,\"x: y;\""));
    engine.DoHtmlMargins(deck, QStringLiteral("h,0,10%,5%,30%,BOTTOM,120,,,150,,45"), 1, 1);
    const HtmlFontMargins& b = Row("h").Margins;
    EXPECT_EQ(b.AlignDiv, u"<div style=\"position: absolute; width: 85%; bottom: 30%; left: 0%; margin-left: 10%; "
                          "margin-right: 5%; background-color: #FFFF00;  x: y; \">");
    EXPECT_EQ(b.AlignCode, 2);
    EXPECT_EQ(b.LineHeight, u"line-height: 120%; ");
    EXPECT_EQ(b.Transform, u"-ms-transform: scalex(1.5) scaley(0) rotate(45deg) ; ");

    // Table cells take padding and vertical-align, with their sizes.
    HtmlFont(QStringLiteral("c,Arial,12,T,#000000"));
    engine.DoHtmlMargins(deck, QStringLiteral("c,10%,,,,top,,50%,0.254"), 1, 1);
    EXPECT_EQ(Row("c").Margins.Margins, u"  padding-top: 10%; ");
    EXPECT_EQ(Row("c").Margins.AlignDiv, u"vertical-align: top;  width: 50%;  height: 9px; ");

    // A redefinition keeps the border and margins.
    HtmlFont(QStringLiteral("T,Arial,14,,#000000"));
    EXPECT_EQ(Row("t").Margins.AlignCode, 1);
    EXPECT_EQ(deck.HtmlFonts->Count(), 3);
}

TEST_F(HtmlFontTest, VerticalAlignmentsShowTheEngineHint)
{
    TestWindow window;
    HtmlFont(QStringLiteral("t,Arial,12,,#000000"));
    HtmlFont(QStringLiteral("c,Arial,12,T,#000000"));
    const std::pair<const char*, bool> cases[] = {
        { "t,10%", false },
        // Not an alignment word.
        { "t,10%,,,,middle", false },
        // Shown also when no margin is given and nothing is stored.
        { "t,,,,,center", true },
        { "t,10%,,,, Bottom", true },
        { "c,10%,,,,top", true },
    };
    for (const auto& [params, shown] : cases) {
        window.Shown.clear();
        engine.DoHtmlMargins(deck, QString::fromLatin1(params), 1, 1);
        EXPECT_EQ(window.Shown, shown ? std::vector<int32_t> { 15 } : std::vector<int32_t> {}) << params;
    }
}

TEST_F(HtmlFontTest, ABuildFillsTheTableAndTheNextStartsEmpty)
{
    deck.HtmlFonts->Add({ .Tag = QStringLiteral("old") });
    deck.ResetDrawState();
    EXPECT_EQ(deck.HtmlFonts->Count(), 0);
}

} // namespace
