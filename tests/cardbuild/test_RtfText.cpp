// RTFTEXT and RTFFILE: RTF laid out at the deck's resolution over the background colour, its
// styles, the comma code, gradient backgrounds, and the zoom chosen by the file's extension.
#include "ShapeFixture.h"

#include "GuiFonts.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class RtfTextTest : public ShapeTest {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    void SetUp() override
    {
        ShapeTest::SetUp();
        Prepare({ "; rtf" }, 6.0);
        ASSERT_TRUE(folder.isValid());
        deck.Folder = folder.path() + u'/';
    }

    bool RtfText(const QString& params) { return engine.DoRtfText(card, deck, params, 1, false, -1, 1); }
    bool RtfFile(const QString& params) { return engine.DoRtfFile(card, deck, params, 1, false, 1); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Pixels of exactly the colour inside the area.
    int64_t CountOf(const QRect& area, QRgb colour) const
    {
        int64_t n = 0;
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(card.constScanLine(y));
            for (int32_t x = area.left(); x <= area.right(); ++x)
                n += (row[x] & 0xFFFFFF) == colour;
        }
        return n;
    }

    // Pixels darker than mid grey inside the area.
    int64_t DarkIn(const QRect& area) const
    {
        int64_t n = 0;
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(card.constScanLine(y));
            for (int32_t x = area.left(); x <= area.right(); ++x)
                n += qGray(row[x]) < 128;
        }
        return n;
    }

    // The longest run of dark pixels along one row of the area.
    int32_t LongestDarkRow(const QRect& area) const
    {
        int32_t longest = 0;
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(card.constScanLine(y));
            int32_t run = 0;
            for (int32_t x = area.left(); x <= area.right(); ++x) {
                run = qGray(row[x]) < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    QTemporaryDir folder;
    // 1 cm is 118.11 pixels at 300 DPI: a box at (1, 1) of 4 x 3 cm, its far edges drawn.
    const QRect box { QPoint(118, 118), QPoint(591, 473) };
};

TEST_F(RtfTextTest, TextIsDrawnOverTheBackgroundInTheBox)
{
    ASSERT_TRUE(RtfText(uR"(1,{\rtf1\ansi\fs48 Hello\par},1,1,4,3,#FFFF00)"_s));
    EXPECT_EQ(At(550, 430), 0xFFFF00u);
    EXPECT_GT(CountOf(box, 0x000000), 0);
    EXPECT_TRUE(box.contains(::InkBounds(card)));
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
    EXPECT_EQ(deck.LastDrawnRect.Left, 118);
    EXPECT_EQ(deck.LastDrawnRect.Bottom, 473);
    EXPECT_EQ(deck.FontBackColor, "#FFFF00");
}

TEST_F(RtfTextTest, FourParagraphsTakeTheirStylesAtTheDeckResolution)
{
    ASSERT_TRUE(RtfText(uR"(1,{\rtf1\ansi\fs48 Hello\par\b Hello\b0\par\i Hello\i0\par\ul Hello\ul0\par},1,1,4,5)"_s));
    // The dark rows fall into four bands, one per 24 point line of about 100 pixels.
    std::vector<QRect> bands;
    for (int32_t y = box.top(); y < 708; ++y) {
        const bool dark = DarkIn(QRect(box.left(), y, box.width(), 1)) > 0;
        // An underline's gap below its word is smaller than the gap between lines.
        if (dark && (bands.empty() || y > bands.back().bottom() + 12))
            bands.push_back(QRect(box.left(), y, box.width(), 1));
        else if (dark)
            bands.back().setBottom(y);
    }
    ASSERT_EQ(bands.size(), 4u);
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_NEAR(bands[i].top() - bands[i - 1].top(), 110, 15) << i;
    const int64_t plain = DarkIn(bands[0]);
    EXPECT_GT(DarkIn(bands[1]), plain * 5 / 4); // bold
    const QRect plainInk = ::InkBounds(card.copy(bands[0]));
    const QRect italicInk = ::InkBounds(card.copy(bands[2]));
    EXPECT_NE(card.copy(bands[0]), card.copy(bands[2]));
    EXPECT_NEAR(italicInk.width(), plainInk.width(), 12);
    // The underline runs unbroken under the whole word.
    EXPECT_GT(LongestDarkRow(bands[3]), plainInk.width() * 9 / 10);
    EXPECT_LT(LongestDarkRow(bands[0]), plainInk.width() / 2);
}

TEST_F(RtfTextTest, CommaCodeBecomesAComma)
{
    ASSERT_TRUE(RtfText(uR"(1,{\rtf1\fs48 a\44\b},1,1,4,3)"_s));
    const QImage coded = card;
    card.fill(Qt::white);
    // A comma in the parameter list ends the text; written through RTF's own escape it draws
    // the same.
    ASSERT_TRUE(RtfText(uR"(1,{\rtf1\fs48 a\'2cb},1,1,4,3)"_s));
    EXPECT_EQ(coded, card);
    EXPECT_FALSE(::InkBounds(card).isEmpty());
}

TEST_F(RtfTextTest, GradientRepaintsExactlyThePlaceholderPixels)
{
    ASSERT_TRUE(RtfText(uR"(1,{\rtf1\fs48 Hello},1,1,4,3,#FF0000#0000FF@0)"_s));
    EXPECT_EQ(CountOf(box, 0xFFFFFE), 0);
    const QRgb left = At(box.left() + 2, box.bottom() - 2);
    const QRgb right = At(box.right() - 2, box.bottom() - 2);
    EXPECT_GT(std::abs(qRed(left) - qRed(right)), 200);
    EXPECT_GT(std::abs(qBlue(left) - qBlue(right)), 200);
    EXPECT_GT(CountOf(box, 0x000000), 0);
    EXPECT_EQ(At(box.left() - 2, box.top() + 5), 0xFFFFFFu);
}

TEST_F(RtfTextTest, FileZoomFollowsTheExtension)
{
    deck.Dpi = 150;
    const QByteArray rtf = R"({\rtf1\fs24 Hello})";
    WriteFile(u"a.rtf"_s, rtf);
    WriteFile(u"a.txt"_s, rtf);
    ASSERT_TRUE(RtfFile(u"1,a.rtf,0,0,6,6"_s));
    const QRect atDeckResolution = InkBounds();
    card.fill(Qt::white);
    ASSERT_TRUE(RtfFile(u"1,a.txt,0,0,6,6"_s));
    const QRect atHtmlZoom = InkBounds();
    ASSERT_FALSE(atDeckResolution.isEmpty());
    // 150 DPI lays out at 156 %, the HTML zoom at 312 %.
    EXPECT_NEAR(double(atHtmlZoom.width()) / atDeckResolution.width(), 2.0, 0.15);
}

TEST_F(RtfTextTest, MissingFileIsLoggedAndDrawsNothing)
{
    ASSERT_TRUE(RtfFile(u"1,nosuch.rtf,1,1,4,3,#FFFF00"_s));
    EXPECT_TRUE(LogHas(u"Missing RTF text file <nosuch.rtf>"_s));
    EXPECT_EQ(InkBounds(), QRect());
    EXPECT_EQ(deck.LastDrawnRect.Right, 591);
}

TEST_F(RtfTextTest, NoFileIsLeftBehind)
{
    const QStringList before = QDir(deck.Folder).entryList(QDir::Files);
    ASSERT_TRUE(RtfText(uR"(1,{\rtf1 x},1,1,4,3)"_s));
    EXPECT_EQ(QDir(deck.Folder).entryList(QDir::Files), before);
}

TEST_F(RtfTextTest, RangeDecides)
{
    EXPECT_FALSE(RtfText(uR"(2,{\rtf1 x},1,1,4,3)"_s));
    EXPECT_EQ(InkBounds(), QRect());
}

} // namespace
