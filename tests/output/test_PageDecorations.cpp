// The page decorations on rendered pages: guides, paper colour, page shapes, texts, the page
// image, and header and footer texts, read on the pixels (254 DPI: a pixel is 100 report
// units) and, for the header, with pdftotext from a written PDF.
#include "output/u_TPageReport.h"

#include "GuiFonts.h"
#include "OutsideTools.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Dpi = 254;
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb CardGrey = qRgb(128, 128, 128);

class PageDecorationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
        deck = std::make_unique<TDeck>();
        report = &PageReportOf(*deck);
        report->SetMessageHandler([this](const QString& text) { messages.append(text); });
    }

    // Cards 1 to count, grey, laid out on the deck's pages.
    void StoreCards(int32_t count, double markSize = 0)
    {
        ASSERT_FALSE(deck->Store->IsOpen());
        TDMData& store = *deck->Store;
        store.OpenStore();
        for (int32_t card = 1; card <= count; ++card) {
            QImage image(30, 45, QImage::Format_RGB32);
            image.fill(CardGrey);
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
        store.First();
        Layout(markSize);
    }

    void Layout(double markSize = 0)
    {
        report->SetPaper(deck->Portrait, deck->PageHeight, deck->PageWidth);
        report->SetupPageLayout(markSize, 0);
    }

    std::vector<QImage> Pages()
    {
        std::vector<QImage> images;
        for (const PlannedPage& page : report->LayoutPages())
            images.push_back(report->RenderPage(page, Dpi, QStringLiteral("page")));
        return images;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TDeck> deck;
    TPageReport* report = nullptr;
    QStringList messages;
};

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// ---- Guides ------------------------------------------------------------------------------------

TEST_F(PageDecorationsTest, CrossGuidesDrawThreeThickLinesInTheFirstThreeColours)
{
    deck->GuideType = 7; // CROSS
    deck->GuideColor = QStringLiteral("#FF0000#00FF00#0000FF#000000");
    deck->GuideThickness = 0.1;
    deck->GuideCount = 1;
    StoreCards(1, 0.5);
    // Line k of a guide at p lies at round(t k + p - t / 2): p - 1500, p - 500 and p + 500.
    const double p = report->HorzGuides.front().Position;
    EXPECT_EQ(p, 10000);
    EXPECT_EQ(report->GuideLinePosition(p, -1), p - 1500);
    EXPECT_EQ(report->GuideLinePosition(p, 0), p - 500);
    EXPECT_EQ(report->GuideLinePosition(p, 1), p + 500);
    EXPECT_NEAR(TPageReport::ThicknessToPoints(1000), 2.83, 0.01);
    const QImage page = Pages().at(0);
    // The left margin mark of the top guide (row 100): 10 pixels a line.
    EXPECT_EQ(At(page, 50, 90), Red);
    EXPECT_EQ(At(page, 50, 100), Green);
    EXPECT_EQ(At(page, 50, 110), Blue);
    EXPECT_EQ(At(page, 50, 80), White);
    EXPECT_EQ(At(page, 50, 120), White);
    // The cross arm at the card's left side (x 100) reaches 0.5 cm either way.
    EXPECT_EQ(At(page, 140, 100), Green);
    EXPECT_EQ(At(page, 160, 100) == Green, false);
}

TEST_F(PageDecorationsTest, ThinSolidGuidesAndTheGuideColourText)
{
    deck->GuideType = 1; // SOLID
    StoreCards(1);
    const double p = report->VertGuides.front().Position;
    EXPECT_EQ(report->GuideLinePosition(p, 0), p - 50);
    EXPECT_EQ(TPageReport::GuideLineColor(QString(), 3), 0u);
    EXPECT_EQ(TPageReport::GuideLineColor(QStringLiteral("#FF0000#0000FF"), 3), 0xFF0000u); // blue, BGR
    const QImage page = Pages().at(0);
    // A full-height hair line at x = 1 cm - 50 units, above the card too.
    const int x = int((p - 50) / 100);
    EXPECT_NE(At(page, x, 20), White);
    EXPECT_EQ(At(page, x + 3, 20), White);
}

TEST_F(PageDecorationsTest, HalfPageAndEvenPageFlagsLeaveGuidesOut)
{
    deck->GuideType = 4; // MARK
    deck->GuideThickness = 0.1;
    deck->PageGuideHalf = 3; // no guides left of the centre
    StoreCards(10);
    std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    // Horizontal marks on the right margin only, no left-margin marks.
    EXPECT_EQ(At(pages[0], 50, 100), White);
    EXPECT_NE(At(pages[0], 2050, 100), White);

    deck->PageGuideHalf = 0;
    deck->PageNoGuidesEven = true;
    Layout();
    pages = Pages();
    EXPECT_NE(At(pages[0], 50, 100), White);
    EXPECT_EQ(At(pages[1], 50, 100), White);
}

TEST_F(PageDecorationsTest, AGuideCountBeyondTheBoundIsDrawnBoundedAndToldOnce)
{
    deck->GuideType = 1;
    deck->GuideCount = 1000000;
    StoreCards(10);
    const std::vector<QImage> pages = Pages();
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(messages, QStringList { "Guide count <1000000> drawn as 100 lines on each side" });
}

// ---- Paper, shapes, texts and image --------------------------------------------------------------

TEST_F(PageDecorationsTest, PaperColoursFollowThePages)
{
    deck->PageColor = QStringLiteral("#FFFFFF|#FFFF00");
    StoreCards(10);
    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(At(pages[0], 5, 5), White);
    EXPECT_EQ(At(pages[1], 5, 5), qRgb(255, 255, 0));
    // The cards lie over the paper.
    EXPECT_EQ(At(pages[1], 400, 500), CardGrey);
}

TEST_F(PageDecorationsTest, ShapeLettersApplyToTheShapesAfterThem)
{
    TObjShape shape;
    shape.PosX = 10; // right of the only card
    shape.PosY = 2;
    shape.Width = 4;
    shape.Height = 2;
    shape.Color = 0xFF0000; // blue
    deck->Decorations->PageShapes = { { QStringLiteral("M2A"), shape } };
    shape.PosY = 10;
    deck->Decorations->PageShapes.push_back({ QStringLiteral("A2"), shape });
    shape.PosY = 20;
    deck->Decorations->PageShapes.push_back({ QStringLiteral("QI"), shape });
    StoreCards(1);
    const QImage page = Pages().at(0);
    EXPECT_EQ(At(page, 1200, 300), White); // the empty rectangle's inside
    int drawn = 0; // its top side, dotted: some pixels of it
    for (int x = 1100; x < 1300; ++x)
        drawn += At(page, x, 200) != White || At(page, x, 199) != White ? 1 : 0;
    EXPECT_GT(drawn, 20);
    EXPECT_LT(drawn, 180);
    EXPECT_EQ(At(page, 1200, 1100), Blue); // the filled one
    EXPECT_EQ(At(page, 1200, 2100), Blue); // Q on a one-page deck: the first page is the last
}

TEST_F(PageDecorationsTest, PageTextsAndTheImageKeepToTheirPages)
{
    TObjText text;
    text.PosX = 2;
    text.PosY = 20;
    text.Width = 10;
    text.Height = 3;
    text.Text = QStringLiteral("MMMMMM");
    text.FontName = QStringLiteral("Arial");
    text.FontSize = 60;
    text.Color = 0x0000FF; // red
    deck->Decorations->PageTexts = { { QStringLiteral("E"), text } };
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Green);
    ASSERT_TRUE(image.save(m_dir.filePath("mark.png")));
    deck->Decorations->PageImage = m_dir.filePath("mark.png");
    deck->Decorations->PageImageProportional = true;
    deck->Decorations->PageImageSkipOdd = true;
    StoreCards(10);
    std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    const QRect textBox(200, 2000, 1000, 300);
    bool red = false;
    for (int y = textBox.top(); y < textBox.bottom(); y += 3)
        for (int x = textBox.left(); x < textBox.right(); x += 3)
            red = red || At(pages[0], x, y) == Red;
    EXPECT_TRUE(red);
    EXPECT_NE(At(pages[0], 5, 1485), Green);
    // Page 2: no text (E), the image centred over the paper with its proportions: 21 x 10.5 cm.
    EXPECT_EQ(At(pages[1], 5, 1485), Green);
    EXPECT_EQ(At(pages[1], 5, 900), White);

    deck->Decorations->PageImage = m_dir.filePath("gone.png");
    pages = Pages();
    EXPECT_EQ(At(pages[1], 5, 1485), White);
}

// ---- Header and footer ----------------------------------------------------------------------------

TEST_F(PageDecorationsTest, HeaderTextsNamePageAndCountWithinTheirRange)
{
    StoreCards(20);
    report->LayoutPages();
    ASSERT_EQ(report->PageCount(), 3);
    TPageLabel label { QStringLiteral("Page {p} of {N} {1+1}"), QString(), {} };
    EXPECT_EQ(report->PageLabelText(label, 1), u"Page 1 of 3 2");
    label.PageRange = QStringLiteral("2-3");
    EXPECT_TRUE(report->PageLabelText(label, 1).isEmpty());
    EXPECT_EQ(report->PageLabelText(label, 3), u"Page 3 of 3 2");
}

TEST_F(PageDecorationsTest, HeaderTextIsTextInThePdf)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    StoreCards(10);
    PageDecorations::AddLabel(deck->Decorations->Header, u"RIGHT", { QStringLiteral("Page {P} of {N}"), {}, {} });
    PageDecorations::AddLabel(deck->Decorations->Footer, u"LEFT", { QStringLiteral("Foot {P}"), QStringLiteral("2"), {} });
    EXPECT_FALSE(PageDecorations::AddLabel(deck->Decorations->Footer, u"MIDDLE", {}));
    const QString file = m_dir.filePath("deck.pdf");
    ASSERT_TRUE(report->WritePDF(QStringLiteral("deck"), file, false, false, false, 2, false, QString()));
    const std::optional<QByteArray> text = ToolOutput("pdftotext", { "-layout", file, "-" });
    ASSERT_TRUE(text);
    const QString all = QString::fromUtf8(*text);
    EXPECT_TRUE(all.contains("Page 1 of 2")) << all.toStdString();
    EXPECT_TRUE(all.contains("Page 2 of 2")) << all.toStdString();
    EXPECT_EQ(all.count("Foot"), 1);
    EXPECT_TRUE(all.contains("Foot 2"));
}

} // namespace
