// The deck's page report: margins, columns and rows, centring, per-page offsets, guide
// positions, the cards on each page, and the PDF and page-image files read back with poppler's
// tools and by their bytes.
#include "output/u_TPageReport.h"

#include "OutsideTools.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <poppler/qt6/poppler-qt6.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The card colours: card n is painted with entry n modulo the count, so neighbours differ.
const QRgb CardColours[] = { qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0), qRgb(255, 160, 0) };

class PageReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
        deck = std::make_unique<TDeck>();
        report = &PageReportOf(*deck);
        report->SetMessageHandler([this](const QString& text) { messages.append(text); });
    }

    void Layout(double markSize = 0, double gapCrossSize = 0)
    {
        report->SetPaper(deck->Portrait, deck->PageHeight, deck->PageWidth);
        report->SetupPageLayout(markSize, gapCrossSize);
    }

    // Cards 1 to count in the store, each a small image of its own colour.
    void StoreCards(int32_t count)
    {
        TDMData& store = *deck->Store;
        store.OpenStore();
        for (int32_t card = 1; card <= count; ++card) {
            QImage image(30, 45, QImage::Format_RGB32);
            image.fill(CardColours[card % 4]);
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
        store.First();
    }

    std::vector<int32_t> CardsPerPage()
    {
        std::vector<int32_t> counts;
        for (const PlannedPage& page : report->LayoutPages())
            counts.push_back(int32_t(page.Cards.size()));
        return counts;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TDeck> deck;
    TPageReport* report = nullptr;
    QStringList messages;
};

// ---- Layout --------------------------------------------------------------------------------

struct LayoutCase {
    const char* Name;
    double CardWidth;
    double GapX;
    double MarginLeft;
    double MarginRight;
    bool CentreH;
    int32_t Columns;
    double Left; // report units
    double Right;
};

TEST_F(PageReportTest, ColumnsAndSideMarginsFollowTheDecksSettings)
{
    const LayoutCase cases[] = {
        // 19 cm between the standard margins hold three 6 cm cards.
        { "standard", 6, 0, -1, -1, false, 3, 10000, 10000 },
        // The gap after the last column comes out of the right margin, which leaves 20 cm.
        { "gap of 1 cm", 6, 1, -1, -1, false, 3, 10000, 0 },
        // 6.3 x 3 + 0.5 x 2 = 19.9 cm do not fit in 19.5 cm.
        { "6.3 cm cards, 0.5 cm gap", 6.3, 0.5, -1, -1, false, 2, 10000, 5000 },
        // Without margins the page is divided: 21 / 6 = 3.5 columns, centred in 3 cm.
        { "centred", 6, 0, -1, -1, true, 3, 15000, 15000 },
        // Centring would leave 1.5 cm, under the 2 cm asked for: two cards fit between 2 cm
        // margins and are centred.
        { "centred within 2 cm", 6, 0, 2, 2, true, 2, 45000, 45000 },
        { "card wider than the page", 25, 0, -1, -1, false, 0, 10000, 10000 },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        deck->CardWidth = c.CardWidth;
        deck->GapX = c.GapX;
        deck->MarginLeft = c.MarginLeft;
        deck->MarginRight = c.MarginRight;
        deck->PageCenterH = c.CentreH;
        Layout();
        EXPECT_EQ(report->Columns, c.Columns);
        EXPECT_NEAR(report->MarginLeft, c.Left, 1e-6);
        EXPECT_NEAR(report->MarginRight, c.Right, 1e-6);
    }
}

TEST_F(PageReportTest, CentringWithinGivenMarginsLaysOutAgainWithTheLargerMargin)
{
    // 3 cm and 1 cm: centring three 6 cm cards would leave 1.5 cm on the left, under the 3 cm
    // asked for, so both margins become 3 cm and two cards are centred between them.
    deck->MarginLeft = 3;
    deck->MarginRight = 1;
    deck->PageCenterH = true;
    Layout();
    EXPECT_EQ(report->Columns, 2);
    EXPECT_NEAR(report->MarginLeft, 45000, 1e-6);
    EXPECT_EQ(report->ColumnPositions, QList<double>({ 45000, 105000 }));
}

TEST_F(PageReportTest, CentringWithoutEdgesCentresBetweenThem)
{
    // A 2 cm edge on the left only: three cards leave 1 cm beside them between the edges.
    deck->PageEdgeSet = true;
    deck->PageEdgeColor = QStringLiteral("#00FF00");
    deck->PageEdgeLeft = 2;
    deck->PageCenterH = true;
    deck->PageCenterV = true;
    Layout();
    EXPECT_NEAR(report->MarginLeft, 15000, 1e-6);
    EXPECT_NEAR(report->MarginTop, 13500, 1e-6);
    EXPECT_NEAR(report->MarginBottom, 13500, 1e-6);
    deck->PageCenterIgnoreEdges = true;
    Layout();
    EXPECT_NEAR(report->MarginLeft, 25000, 1e-6);
    EXPECT_NEAR(report->MarginRight, 5000, 1e-6);
    EXPECT_EQ(report->EdgeLeft, 20000);
}

TEST_F(PageReportTest, StandardA4PageAndLandscape)
{
    Layout();
    EXPECT_EQ(report->Columns, 3);
    EXPECT_EQ(report->Rows, 3);
    EXPECT_EQ(report->ColumnPositions, QList<double>({ 10000, 70000, 130000 }));
    EXPECT_EQ(report->PaperSize(), QSizeF(210000, 297000));
    EXPECT_TRUE(report->CardFitsWidth());
    EXPECT_TRUE(report->CardFitsHeight());

    deck->Portrait = false;
    Layout();
    EXPECT_EQ(report->PaperSize(), QSizeF(297000, 210000));
    EXPECT_EQ(report->Columns, 4);
    EXPECT_EQ(report->Rows, 2);
}

TEST_F(PageReportTest, AGapLargerThanTheRightMarginMovesTheRightMarksIntoIt)
{
    deck->GapX = 1.5;
    Layout();
    EXPECT_TRUE(report->GapBeyondRight);
    EXPECT_EQ(report->RightMarkWidth, 10000);
    EXPECT_EQ(report->MarginRight, 0);
}

TEST_F(PageReportTest, CardsTooLargeForThePrintablePageFailTheFitTests)
{
    deck->CardWidth = 25;
    Layout();
    EXPECT_FALSE(report->CardFitsWidth());
    EXPECT_TRUE(report->CardFitsHeight());
    deck->CardWidth = 6;
    deck->CardHeight = 28;
    Layout();
    EXPECT_TRUE(report->CardFitsWidth());
    EXPECT_FALSE(report->CardFitsHeight());
}

TEST_F(PageReportTest, GuidesLieAtTheCardSidesAndGapMiddles)
{
    deck->GuideType = 1;
    deck->GapX = 1;
    deck->GapLine = true;
    deck->GapGuideType = 7;
    deck->GapGuideColor = QStringLiteral("#FF0000");
    Layout(0.5, 0.25);
    // Columns at 1, 8 and 15 cm: each card's sides, and the middle of the two gaps.
    const std::vector<std::pair<double, char>> expected { { 10000, 'L' }, { 70000, 'R' }, { 75000, 'C' },
        { 80000, 'L' }, { 140000, 'R' }, { 145000, 'C' }, { 150000, 'L' }, { 210000, 'R' } };
    ASSERT_EQ(report->VertGuides.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report->VertGuides[i].Position, expected[i].first);
        EXPECT_EQ(report->VertGuides[i].Where, QChar(expected[i].second));
    }
    EXPECT_EQ(report->VertGuides[0].Guide.Size, 5000);
    EXPECT_EQ(report->VertGuides[2].Guide.Kind, 7);
    EXPECT_EQ(report->VertGuides[2].Guide.Size, 2500);
    EXPECT_EQ(report->VertGuides[2].Guide.Color, QStringLiteral("#FF0000"));
    // Three rows with no gap: a top guide, each row's bottom and the gap guide between rows.
    ASSERT_EQ(report->HorzGuides.size(), 6u);
    EXPECT_EQ(report->HorzGuides[2].Position, 100000);
    EXPECT_EQ(report->HorzGuides[2].Where, QChar(u'M'));
    EXPECT_EQ(report->HorzGuides[5].Position, 280000);
    EXPECT_EQ(report->HorzGuides[5].Where, QChar(u'B'));

    deck->GuideType = 0;
    deck->GapLine = false;
    Layout();
    EXPECT_TRUE(report->VertGuides.empty());
    EXPECT_TRUE(report->HorzGuides.empty());
}

// ---- Cards on pages ------------------------------------------------------------------------

TEST_F(PageReportTest, NineStandardCardsFillAnA4Page)
{
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {
        { 0, {} },
        { 9, { 9 } },
        { 10, { 9, 1 } },
        { 19, { 9, 9, 1 } },
    };
    for (const auto& [cards, pages] : cases) {
        SCOPED_TRACE(cards);
        deck = std::make_unique<TDeck>();
        report = &PageReportOf(*deck);
        StoreCards(cards);
        Layout();
        EXPECT_EQ(CardsPerPage(), pages);
        EXPECT_EQ(report->PageCount(), int32_t(pages.size()));
    }
}

TEST_F(PageReportTest, CardsFillRowsLeftToRightAtTheirTrueSize)
{
    StoreCards(10);
    deck->GapX = 0.5;
    deck->GapY = 0.5;
    Layout();
    const std::vector<PlannedPage> pages = report->LayoutPages();
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<PlacedCard>& cards = pages[0].Cards;
    ASSERT_EQ(cards.size(), 9u);
    EXPECT_EQ(cards[0].Card, 1);
    EXPECT_EQ(cards[0].Rect, QRectF(10000, 10000, 60000, 90000));
    EXPECT_EQ(cards[1].Rect.topLeft(), QPointF(75000, 10000));
    EXPECT_EQ(cards[3].Rect.topLeft(), QPointF(10000, 105000));
    // The last row needs no gap below it, so it still fits above the bottom margin.
    EXPECT_EQ(cards[8].Rect.topLeft(), QPointF(140000, 200000));
    EXPECT_EQ(pages[1].Cards[0].Card, 10);
    EXPECT_EQ(pages[1].Cards[0].Rect.topLeft(), QPointF(10000, 10000));
}

TEST_F(PageReportTest, OneColumnKeepsTheGapBelowEveryRow)
{
    // 15 cm cards take one column; its bands always carry the gap, so a third row does not fit.
    StoreCards(3);
    deck->CardWidth = 15;
    deck->GapY = 0.5;
    Layout();
    EXPECT_FALSE(report->LastRowGap);
    EXPECT_EQ(CardsPerPage(), std::vector<int32_t>({ 2, 1 }));
}

TEST_F(PageReportTest, OddAndEvenPagesShiftByTheirOffsetsAndMirrorMargins)
{
    StoreCards(10);
    deck->MarginLeft = 2;
    deck->MarginOddX = 0.5;
    deck->MarginEvenX = -0.5;
    deck->MarginEvenY = 1;
    Layout();
    std::vector<PlannedPage> pages = report->LayoutPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Cards[0].Rect.topLeft(), QPointF(25000, 10000));
    EXPECT_EQ(pages[1].Cards[0].Rect.topLeft(), QPointF(15000, 20000));

    deck->MarginOddX = 0;
    deck->MarginEvenX = 0;
    deck->MarginEvenY = 0;
    deck->PageMirrorMargins = true;
    Layout();
    pages = report->LayoutPages();
    // Even pages move right by right margin - left margin + gap: 1 - 2 cm.
    EXPECT_EQ(pages[0].Cards[0].Rect.left(), 20000);
    EXPECT_EQ(pages[1].Cards[0].Rect.left(), 10000);
}

TEST_F(PageReportTest, AChangedPageBreakValueStartsANewPage)
{
    StoreCards(6);
    deck->PageBreakRange = QStringLiteral("A|A|B|B|B|C");
    Layout();
    EXPECT_EQ(CardsPerPage(), std::vector<int32_t>({ 2, 3, 1 }));
}

TEST_F(PageReportTest, TheStoresFilterAndCurrentCardAreKept)
{
    StoreCards(12);
    deck->Store->SetFilterRange(QStringLiteral("2-4"));
    deck->Store->ApplyFilter();
    deck->Store->LocateCard(3);
    Layout();
    const std::vector<PlannedPage> pages = report->LayoutPages();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].Cards.size(), 3u);
    EXPECT_EQ(pages[0].Cards[0].Card, 2);
    EXPECT_EQ(deck->Store->CurrentCard(), 3);
}

// ---- Files -------------------------------------------------------------------------------

bool HasPoppler()
{
    return HasPdfInfo() && !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// The first and last column and row of pixels of the colour (with a little tolerance).
QRect ColourBounds(const QImage& image, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40
                && std::abs(qBlue(p) - qBlue(colour)) < 40)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST_F(PageReportTest, APdfHoldsThePagesOfTheDeckAtTheirTrueSize)
{
    if (!HasPoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    StoreCards(10);
    Layout();
    const QString file = Path(QStringLiteral("deck.pdf"));
    ASSERT_TRUE(report->WritePDF(QStringLiteral("deck"), file, false, false, false, 2, false, QString()));
    const std::optional<QString> info = PdfInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(PdfInfoValue(*info, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(
        PdfInfoValue(*info, QStringLiteral("Page size")).startsWith(QStringLiteral("595.276 x 841.89 pts")))
        << info->toStdString();
    EXPECT_EQ(PdfInfoValue(*info, QStringLiteral("Title")), QStringLiteral("deck"));
    EXPECT_EQ(PdfInfoValue(*info, QStringLiteral("Creator")), QStringLiteral("Quarvex"));

    // At 254 DPI a centimetre is 100 pixels: card 1 (blue) lies at 1 cm and is 6 x 9 cm.
    const QString png = Path(QStringLiteral("page"));
    ASSERT_TRUE(ToolOutput(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
            file, png }));
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // The rasteriser rounds a partly covered last pixel up.
    EXPECT_NEAR(page.width(), 2100, 1);
    EXPECT_NEAR(page.height(), 2970, 1);
    const QRect card = ColourBounds(page.copy(0, 0, 700, 1000), CardColours[1]);
    EXPECT_NEAR(card.left(), 100, 2);
    EXPECT_NEAR(card.top(), 100, 2);
    EXPECT_NEAR(card.width(), 600, 2);
    EXPECT_NEAR(card.height(), 900, 2);
}

TEST_F(PageReportTest, APdfAFileDeclaresItsConformanceAndLandscapePagesTurn)
{
    if (!HasPoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    StoreCards(3);
    deck->Portrait = false;
    Layout();
    const QString file = Path(QStringLiteral("out/sub/deck-a.pdf"));
    ASSERT_TRUE(
        report->WritePDF(QStringLiteral("A"), file, false, true, false, 3, true, QStringLiteral("me")));
    const std::optional<QString> info = PdfInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(PdfInfoValue(*info, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(
        PdfInfoValue(*info, QStringLiteral("Page size")).startsWith(QStringLiteral("841.89 x 595.276 pts")))
        << info->toStdString();
    const std::optional<QString> meta = PdfInfo(file, { QStringLiteral("-meta") });
    ASSERT_TRUE(meta);
    EXPECT_TRUE(
        meta->contains(QStringLiteral("pdfaid:part")) || meta->contains(QStringLiteral("<pdfaid:part>1")))
        << meta->toStdString();
}

TEST_F(PageReportTest, AFileThatCannotBeWrittenIsReportedByNameAndLeavesNothing)
{
    StoreCards(2);
    Layout();
    WriteBytes(Path(QStringLiteral("blocker")), {});
    // A folder cannot be made where a file is.
    const QString file = Path(QStringLiteral("blocker/deck.pdf"));
    EXPECT_FALSE(report->WritePDF(QStringLiteral("deck"), file, false, false, false, 2, false, QString()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Unable to create <") + file + u'>'))
        << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(file));

    const QString pages = Path(QStringLiteral("blocker/pages.bmp"));
    EXPECT_FALSE(report->WriteBMPPages(pages, 50, true));
    EXPECT_TRUE(report->LastMessage().contains(pages));
}

TEST_F(PageReportTest, ADeckWithoutCardsWritesNoPdf)
{
    Layout();
    const QString file = Path(QStringLiteral("empty.pdf"));
    EXPECT_FALSE(report->WritePDF(QStringLiteral("empty"), file, false, false, false, 2, false, QString()));
    EXPECT_TRUE(report->LastMessage().startsWith(QStringLiteral("Unable to create <") + file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PageReportTest, AnEarlierPdfIsReplacedWhole)
{
    StoreCards(19);
    Layout();
    const QString file = Path(QStringLiteral("deck.pdf"));
    WriteBytes(file, "not a pdf");
    ASSERT_TRUE(report->WritePDF(QStringLiteral("deck"), file, false, true, false, 2, false, QString()));
    EXPECT_TRUE(ReadBytes(file).startsWith("%PDF-"));
    // Nothing else is left in the folder: the temporary file was renamed into place.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({ QStringLiteral("deck.pdf") }));
}

// Little-endian integers of a BMP header.
int32_t HeaderInt(const QByteArray& bytes, int offset, int size)
{
    int32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value * 256 + uint8_t(bytes[offset + i]);
    return value;
}

TEST_F(PageReportTest, PageImagesAreNumberedBmpFilesAtTheResolution)
{
    StoreCards(19);
    Layout();
    ASSERT_TRUE(report->WriteBMPPages(Path(QStringLiteral("deck.bmp")), 50, true));
    EXPECT_EQ(report->PageCount(), 3);
    EXPECT_EQ(messages,
        QStringList({ QStringLiteral("Export to BMP complete, filename(s): ")
            + Path(QStringLiteral("deck_(n).bmp")) }));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("deck_4.bmp"))));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QByteArray bytes = ReadBytes(Path(QStringLiteral("deck_%1.bmp").arg(n)));
        ASSERT_GT(bytes.size(), 54);
        EXPECT_TRUE(bytes.startsWith("BM"));
        // 21 x 29.7 cm at 50 DPI; 24 bits a pixel; 1969 pixels per metre.
        EXPECT_EQ(HeaderInt(bytes, 18, 4), 413);
        EXPECT_EQ(std::abs(HeaderInt(bytes, 22, 4)), 585);
        EXPECT_EQ(HeaderInt(bytes, 28, 2), 24);
        EXPECT_EQ(HeaderInt(bytes, 38, 4), 1969);
    }
    // The first card of page 3 (card 19) lies 1 cm in: its centre at 4 cm, 5.5 cm.
    const QImage page(Path(QStringLiteral("deck_3.bmp")));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixel(79, 108), CardColours[19 % 4]);
    EXPECT_EQ(page.pixel(300, 400), qRgb(255, 255, 255));
}

// ---- Card images of the PDF --------------------------------------------------------------------

// A colour of its own for each of up to 20 cards, far enough from the others to survive JPEG.
QRgb DistinctColour(int32_t card)
{
    return QColor::fromHsv(card * 18 % 360, 255, 230).rgb();
}

// The card whose colour lies nearest to the pixel.
int32_t NearestCard(QRgb pixel, int32_t cards)
{
    const auto distance = [pixel](QRgb colour) {
        return std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour))
            + std::abs(qBlue(pixel) - qBlue(colour));
    };
    int32_t nearest = 1;
    for (int32_t card = 2; card <= cards; ++card) {
        if (distance(DistinctColour(card)) < distance(DistinctColour(nearest)))
            nearest = card;
    }
    return nearest;
}

// Page index (from 0) of the file as poppler draws it at dpi; null when it cannot.
QImage RenderPdfPage(const QString& file, int index, double dpi)
{
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(file));
    if (!document || index >= document->numPages())
        return QImage();
    const std::unique_ptr<Poppler::Page> page(document->page(index));
    return page->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a colour channel between two pictures of one size; 256 otherwise.
int MaxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            most = std::max({ most, std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                std::abs(qGreen(rowA[x]) - qGreen(rowB[x])), std::abs(qBlue(rowA[x]) - qBlue(rowB[x])) });
        }
    }
    return most;
}

TEST_F(PageReportTest, EveryPdfPageHoldsItsOwnCardsInTheirOrder)
{
    constexpr int32_t Cards = 19;
    constexpr double Dpi = 20;
    TDMData& store = *deck->Store;
    store.OpenStore();
    for (int32_t card = 1; card <= Cards; ++card) {
        QImage image(30, 45, QImage::Format_RGB32);
        image.fill(DistinctColour(card));
        store.AppendCard(card);
        store.Edit();
        store.SetCardImage(image);
        store.Post();
    }
    store.First();
    Layout();
    const std::vector<PlannedPage> pages = report->LayoutPages();
    ASSERT_EQ(pages.size(), 3u);
    for (const bool jpeg : { true, false }) {
        SCOPED_TRACE(jpeg ? "JPEG" : "lossless");
        const QString file = Path(jpeg ? QStringLiteral("jpeg.pdf") : QStringLiteral("lossless.pdf"));
        ASSERT_TRUE(report->WritePDF(QStringLiteral("deck"), file, false, jpeg, false, 2, false, QString()));
        for (size_t p = 0; p < pages.size(); ++p) {
            const QImage page = RenderPdfPage(file, int(p), Dpi);
            ASSERT_FALSE(page.isNull());
            for (const PlacedCard& placed : pages[p].Cards) {
                const QPointF centre = placed.Rect.center() * Dpi / 25400.0;
                EXPECT_EQ(NearestCard(page.pixel(centre.toPoint()), Cards), placed.Card) << "page " << p + 1;
            }
        }
        EXPECT_TRUE(RenderPdfPage(file, 3, Dpi).isNull());
    }
}

TEST_F(PageReportTest, PdfPagesLookAsWhenQtsWriterCompressesTheCardsItself)
{
    TDMData& store = *deck->Store;
    store.OpenStore();
    for (int32_t card = 1; card <= 10; ++card) {
        // Stripes and a gradient: a card turned, moved or scaled wrongly would show.
        QImage image(60, 90, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = (y / 10) % 2 ? DistinctColour(card) : qRgb(x * 4, y * 2, 255 - x * 4);
        }
        store.AppendCard(card);
        store.Edit();
        store.SetCardImage(image);
        store.Post();
    }
    store.First();
    // Letter paper is a whole number of points, which Qt's writer states exactly.
    deck->PageWidth = 21.59;
    deck->PageHeight = 27.94;
    Layout();
    const QString file = Path(QStringLiteral("parallel.pdf"));
    ASSERT_TRUE(report->WritePDF(QStringLiteral("deck"), file, false, true, false, 2, false, QString()));
    const QString serial = Path(QStringLiteral("serial.pdf"));
    {
        QPdfWriter writer(serial);
        writer.setPageLayout(report->PaperLayout());
        ASSERT_TRUE(report->PaintPages(writer));
    }
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QImage expected = RenderPdfPage(serial, p, 60);
        const QImage actual = RenderPdfPage(file, p, 60);
        ASSERT_FALSE(expected.isNull());
        EXPECT_LE(MaxChannelDifference(actual, expected), 6);
    }
}

TEST_F(PageReportTest, ATransparentCardLooksTheSameInPdfAndPdfA)
{
    // A card read from another program's store file may keep its transparency: half-covering
    // red over the white paper, which PDF/A gets flattened beforehand.
    QImage image(30, 45, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 128));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    TDMData& store = *deck->Store;
    store.OpenStore();
    store.AppendCard(1);
    store.Edit();
    ASSERT_TRUE(store.SetCompressedCardImage(png));
    store.Post();
    store.First();
    Layout();
    for (const bool pdfA : { false, true }) {
        for (const bool jpeg : { true, false }) {
            SCOPED_TRACE(QStringLiteral("PDF/A %1, JPEG %2").arg(pdfA).arg(jpeg).toStdString());
            const QString file = Path(QStringLiteral("card.pdf"));
            ASSERT_TRUE(
                report->WritePDF(QStringLiteral("deck"), file, false, jpeg, false, 2, pdfA, QString()));
            const QImage page = RenderPdfPage(file, 0, 20);
            ASSERT_FALSE(page.isNull());
            const QPointF place = report->LayoutPages()[0].Cards[0].Rect.center() * 20 / 25400.0;
            const QRgb centre = page.pixel(place.toPoint());
            EXPECT_NEAR(qRed(centre), 255, 4);
            EXPECT_NEAR(qGreen(centre), 127, 6);
            EXPECT_NEAR(qBlue(centre), 127, 6);
            // PDF/A-1 allows no soft mask images.
            const QRegularExpression softMask(QStringLiteral("/SMask \\d+ 0 R"));
            EXPECT_EQ(QString::fromLatin1(ReadBytes(file)).contains(softMask), !pdfA);
        }
    }
}

TEST_F(PageReportTest, ACardWhoseImageCannotBeReadFailsThePdfByItsNumber)
{
    StoreCards(12);
    TDMData& store = *deck->Store;
    store.LocateCard(10);
    store.Edit();
    ASSERT_TRUE(store.SetCompressedCardImage("damaged record"));
    store.Post();
    Layout();
    const QString file = Path(QStringLiteral("deck.pdf"));
    WriteBytes(file, "earlier");
    EXPECT_FALSE(report->WritePDF(QStringLiteral("deck"), file, false, true, false, 2, false, QString()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
        QStringLiteral("Unable to write <") + file
            + QStringLiteral(">\nCard 10: its stored image cannot be read"));
    // The earlier file stays whole, and nothing else is left beside it.
    EXPECT_EQ(ReadBytes(file), "earlier");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({ QStringLiteral("deck.pdf") }));
}

} // namespace
