// HTMLFILE: its flag letters, the file's text as the builders get it, and the file drawn into
// its rectangle by the engines over the page colour, with TEXTLIMIT's bounds and a missing file.
#include "HtmlEngineFixture.h"
#include "ShapeFixture.h"

#include "GuiFonts.h"

#include "cardbuild/u_TEngine_HtmlFile_p.h"
#include "core/u_DMBase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class HtmlFileTest : public ShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    void SetUp() override
    {
        ShapeTest::SetUp();
        // 6 x 9 cm at 300 DPI: 1 cm is 118.11 pixels.
        PrepareSized({ "; html file" }, 6.0, 9.0);
        ASSERT_TRUE(folder.isValid());
        deck.Folder = folder.path() + u'/';
    }

    bool HtmlFile(const QString& params) { return engine.DoHtmlFile(card, deck, params, 1, false, 1); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The bounds of the pixels within area that are neither the page colour nor white.
    QRect InkWithin(const QRect& area, QRgb page) const
    {
        QRect bounds;
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(card.constScanLine(y));
            for (int32_t x = area.left(); x <= area.right(); ++x) {
                const QRgb c = row[x] & 0xFFFFFF;
                if (c != page && c != 0xFFFFFF)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }

    QTemporaryDir folder;
};

TEST_F(HtmlFileTest, FlagLettersChooseEngineWaitAndFactor)
{
    const struct {
        const char* flags;
        HtmlEngineKind option;
        bool browser;
        HtmlEngineKind engine;
        int32_t waitMs;
        int32_t factor;
    } cases[] = {
        { "EI", HtmlEngineKind::A, true, HtmlEngineKind::I, 0, 0 },
        { "WW", HtmlEngineKind::I, true, HtmlEngineKind::I, 200, 0 },
        { "AE", HtmlEngineKind::I, true, HtmlEngineKind::E, 0, 0 },
        // Without the browser E is drawn by A, whether asked by letter or by the option.
        { "E", HtmlEngineKind::I, false, HtmlEngineKind::A, 0, 0 },
        { "", HtmlEngineKind::E, false, HtmlEngineKind::A, 0, 0 },
        { "248", HtmlEngineKind::A, true, HtmlEngineKind::A, 0, 8 },
        // Letters HTMLFILE does not have change nothing.
        { "KFSY", HtmlEngineKind::A, true, HtmlEngineKind::A, 0, 0 },
    };
    for (const auto& c : cases) {
        const HtmlTextFlags f = ParseHtmlFileFlags(QString::fromLatin1(c.flags), c.option, false, c.browser);
        EXPECT_EQ(f.Engine, c.engine) << c.flags;
        EXPECT_EQ(f.WaitMs, c.waitMs) << c.flags;
        EXPECT_EQ(f.RenderFactor, c.factor) << c.flags;
        EXPECT_EQ(f.Fit, HtmlFitMode::None) << c.flags;
        EXPECT_FALSE(f.KeepFiles) << c.flags;
    }
    EXPECT_TRUE(ParseHtmlFileFlags(u"N", HtmlEngineKind::A, false, true).NewInstance);
}

TEST_F(HtmlFileTest, ByteOrderMarkTurnsTheTextIntoReferencesAndBreaks)
{
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        { "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xE2\x82\xAC 5\n", u"caf&#233;<br>\n&#8364; 5<br>\n"_s },
        { "\xEF\xBB\xBF" "<b>x</b>", u"<b>x</b>"_s },
        // Without the mark the text keeps its characters and line breaks.
        { "caf\xC3\xA9\r\n\xE2\x82\xAC 5\n", u"caf\u00E9\r\n\u20AC 5\n"_s },
        { "caf\xE9 \x80", u"caf\u00E9 \u20AC"_s },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlFileText(c.bytes), c.expected) << c.bytes.toStdString();
    // A UTF-8 file without the mark is written for the engines with its very bytes.
    const QByteArray utf8("<p>caf\xC3\xA9</p>\n<p>\xE2\x82\xAC</p>");
    EXPECT_EQ(HtmlFileText(utf8).toUtf8(), utf8);
}

// Each engine fills the rectangle with the page colour and draws the file's text in it; the
// file is found in the script's folder.
using HtmlFileEngineTest = HtmlEngineTest<HtmlFileTest>;

TEST_P(HtmlFileEngineTest, FileIsDrawnOverThePageColour)
{
    WriteFile(u"page.html"_s, "<p style=\"font-size:40px\">Hello</p>");
    ASSERT_TRUE(HtmlFile(u"1,page.html,1,1,4,3,#0000FF,0,"_s + EngineFlag()));
    // The rectangle runs from (118, 118) to (591, 472).
    const QRect box(118, 118, 472, 354);
    EXPECT_EQ(At(500, 400), 0x0000FFu);
    EXPECT_EQ(At(box.left() - 3, 300), 0xFFFFFFu);
    EXPECT_EQ(At(300, box.bottom() + 4), 0xFFFFFFu);
    const QRect ink = InkWithin(box.adjusted(1, 1, -1, -1), 0x0000FF);
    ASSERT_FALSE(ink.isEmpty());
    // The paragraph's margin comes first; the text starts at the left.
    EXPECT_LT(ink.top(), box.top() + 200);
    EXPECT_LT(ink.left(), box.left() + 60);
    EXPECT_GT(ink.width(), 100);
    EXPECT_EQ(deck.TextRect.Left, 118);
    EXPECT_EQ(deck.TextRect.Top, 118);
    EXPECT_NEAR(deck.TextRect.Right, 591, 1);
    EXPECT_NEAR(deck.TextRect.Bottom, 472, 1);
    EXPECT_EQ(deck.LastDrawnRect.Left, 118);
    EXPECT_EQ(deck.LastDrawnRect.Right, deck.TextRect.Right);
    EXPECT_FALSE(LogHas(u"Missing"_s));
}

INSTANTIATE_TEST_SUITE_P(Engines, HtmlFileEngineTest, ::testing::Values("I", "A", "E"));

TEST_F(HtmlFileTest, FontTagsOfTheFileAreBuilt)
{
    engine.DoHtmlFont(deck, u"red,Arial,40,B,#FF0000"_s, 1, 1);
    WriteFile(u"page.html"_s, "<red>HHH</red>");
    ASSERT_TRUE(HtmlFile(u"1,page.html,1,1,4,3,#FFFFFF,0,A"_s));
    int64_t red = 0;
    for (int32_t y = 118; y < 472; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(card.constScanLine(y));
        for (int32_t x = 118; x < 591; ++x)
            red += qRed(row[x]) > 200 && qGreen(row[x]) < 60 && qBlue(row[x]) < 60;
    }
    EXPECT_GT(red, 200);
}

TEST_F(HtmlFileTest, MissingFileIsLoggedAndDrawsNothing)
{
    deck.TextRect = { 1, 2, 3, 4 };
    EXPECT_TRUE(HtmlFile(u"1,nofile.html,1,1,4,3,#0000FF,0,A"_s));
    EXPECT_TRUE(LogHas(u"Missing HTML text file <nofile.html>"_s));
    EXPECT_EQ(InkBounds(), QRect());
    EXPECT_EQ(deck.TextRect.Left, 1);
    EXPECT_EQ(deck.TextRect.Bottom, 4);
    // The rectangle is still recorded, and the next line draws.
    EXPECT_EQ(deck.LastDrawnRect.Left, 118);
    EXPECT_EQ(deck.LastDrawnRect.Top, 118);
    WriteFile(u"page.html"_s, "x");
    EXPECT_TRUE(HtmlFile(u"1,page.html,1,1,4,3,#0000FF,0,A"_s));
    EXPECT_EQ(At(500, 400), 0x0000FFu);
}

TEST_F(HtmlFileTest, TextLimitTakesTheRectangleAndAnEmptyColourIsWhite)
{
    WriteFile(u"page.html"_s, "<p>Hi</p>");
    deck.AutoHtmlTextLimit = true;
    deck.FontBackColor = u"#123456"_s;
    ASSERT_TRUE(HtmlFile(u"1,page.html,1,1.5,4,3,,0,A"_s));
    EXPECT_EQ(deck.FontBackColor, u"#FFFFFF"_s);
    // Thousandths of a centimetre.
    EXPECT_NEAR(deck.Counters.TL, 1000, 5);
    EXPECT_NEAR(deck.Counters.TT, 1500, 5);
    EXPECT_NEAR(deck.Counters.TR, 5000, 5);
    EXPECT_NEAR(deck.Counters.TB, 4500, 5);
}

TEST_F(HtmlFileTest, GradientBackgroundIsPaintedOverThePlaceholder)
{
    WriteFile(u"page.html"_s, "<p>x</p>");
    ASSERT_TRUE(HtmlFile(u"1,page.html,1,1,4,3,#FF0000#0000FF@0,0,I"_s));
    const QRgb left = At(125, 440);
    const QRgb right = At(580, 440);
    EXPECT_GT(std::abs(qRed(left) - qRed(right)), 200);
    EXPECT_GT(std::abs(qBlue(left) - qBlue(right)), 200);
    EXPECT_EQ(deck.FontBackColor, u"#FF0000#0000FF@0"_s);
}

TEST_F(HtmlFileTest, EngineKindThreeDrawsNothingAndSaysSo)
{
    WriteFile(u"page.html"_s, "<p>Hi</p>");
    const uint8_t option = DMBase().HtmlEngine;
    DMBase().HtmlEngine = 3;
    const bool drawn = HtmlFile(u"1,page.html,1,1,4,3,#0000FF"_s);
    DMBase().HtmlEngine = option;
    EXPECT_TRUE(drawn);
    EXPECT_NE(At(500, 400), 0x0000FFu);
    EXPECT_TRUE(LogHas(u"engine K (3) drew nothing"_s));
}

} // namespace
