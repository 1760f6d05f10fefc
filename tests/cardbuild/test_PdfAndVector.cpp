// LOADPDF and VECTOR in builds: a PDF page and an SVG drawing placed in a rectangle by each
// engine, and the lines they refuse. Ghostscript and Inkscape cases skip without the program.
#include "cardbuild/BuildFixture.h"

#include "TestFiles.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

bool Near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PdfAndVectorTest : public FileBuildTest {
protected:
    void SetUp() override
    {
        FileBuildTest::SetUp();
        WritePdf();
        WriteBytes(m_dir.filePath("wide.svg"),
            "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
            "<rect x='0' y='0' width='200' height='100' fill='#FF0000'/></svg>");
    }
    void TearDown() override
    {
        MainWindow().PdfConvertExe.clear();
        MainWindow().InkscapeExe.clear();
        FileBuildTest::TearDown();
    }

    // One portrait page, its top half red and its bottom half blue.
    void WritePdf()
    {
        QPdfWriter writer(m_dir.filePath("page.pdf"));
        writer.setPageSize(QPageSize(QSizeF(2, 4), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        painter.fillRect(QRect(page.topLeft(), QSize(page.width(), page.height() / 2)), Qt::red);
        painter.fillRect(QRect(QPoint(0, page.height() / 2), QSize(page.width(), page.height() - page.height() / 2)), Qt::blue);
    }

    QStringList BuildCard(const QStringList& lines)
    {
        deck.Folder = m_dir.path();
        Validate(QStringList { "UNIT=INCH", "CARDSIZE=1,1", "DPI=100", "BORDER=NONE" } + lines);
        deck.Folder = m_dir.path();
        SetCards(1);
        const qsizetype before = log.History().size();
        engine.Build(deck);
        static const QRegularExpression origin(QStringLiteral("^\\d+: "));
        return log.History().mid(before).filter(origin);
    }

    static bool Has(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

};

TEST_F(PdfAndVectorTest, PdfPageFillsItsRectangle)
{
    EXPECT_TRUE(BuildCard({ "LOADPDF=1,page.pdf,0,0,1,1,1,72" }).isEmpty());
    const QImage card = StoredCard(1);
    EXPECT_TRUE(Near(card.pixel(50, 10), Red)) << std::hex << card.pixel(50, 10);
    EXPECT_TRUE(Near(card.pixel(50, 90), Blue)) << std::hex << card.pixel(50, 90);
}

TEST_F(PdfAndVectorTest, PageOutsideTheDocumentDrawsNothing)
{
    for (const char* line : { "LOADPDF=1,page.pdf,0,0,1,1,0,72", "LOADPDF=1,page.pdf,0,0,1,1,2,72" }) {
        EXPECT_TRUE(BuildCard({ line }).isEmpty()) << line;
        EXPECT_EQ(StoredCard(1).pixel(50, 50), White) << line;
    }
}

TEST_F(PdfAndVectorTest, QuarterTurnSwapsThePagesSides)
{
    BuildCard({ "LOADPDF=1,page.pdf,0,0,1,1,1,72,450" });
    const QImage card = StoredCard(1);
    // The halves now lie side by side.
    EXPECT_TRUE(Near(card.pixel(10, 10), card.pixel(10, 90)));
    EXPECT_FALSE(Near(card.pixel(10, 50), card.pixel(90, 50)));
}

TEST_F(PdfAndVectorTest, BadPdfLinesAreReported)
{
    EXPECT_EQ(BuildCard({ "LOADPDF=1,none.pdf,0,0,1,1" }).filter("Missing PDF file <none.pdf>").size(), 1);
    EXPECT_EQ(BuildCard({ "LOADPDF=1,page.pdf,0,0,1,1,1,0" }).filter("DPI value not valid <0>").size(), 1);
}

TEST_F(PdfAndVectorTest, GhostscriptRendersThePageAsPopplerDoes)
{
    if (!Has("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    BuildCard({ "LOADPDF=1,page.pdf,0,0,1,1,1,72" });
    const QImage poppler = StoredCard(1);
    EXPECT_TRUE(BuildCard({ "LOADPDF=1,page.pdf,0,0,1,1,1,72,0,IE" }).isEmpty());
    const QImage ghostscript = StoredCard(1);
    for (const QPoint at : { QPoint(50, 10), QPoint(50, 90), QPoint(10, 40), QPoint(90, 60) })
        EXPECT_TRUE(Near(ghostscript.pixel(at), poppler.pixel(at))) << at.x() << "," << at.y();
}

TEST_F(PdfAndVectorTest, SvgKeepsItsProportions)
{
    EXPECT_TRUE(BuildCard({ "VECTOR=1,wide.svg,0,0,1,1" }).isEmpty());
    const QImage card = StoredCard(1);
    EXPECT_EQ(card.pixel(50, 50), Red);
    EXPECT_EQ(card.pixel(50, 10), White);
    EXPECT_EQ(card.pixel(50, 90), White);
}

TEST_F(PdfAndVectorTest, SvgTextIsReplacedWithoutRegardToCase)
{
    BuildCard({ "VECTOR=1,wide.svg,0,0,1,1,0,100,I,#ff0000,#0000FF" });
    EXPECT_EQ(StoredCard(1).pixel(50, 50), Blue);
}

TEST_F(PdfAndVectorTest, ExtensionMustBeWrittenInLowerCase)
{
    WriteBytes(m_dir.filePath("upper.SVG"), ReadBytes(m_dir.filePath("wide.svg")));
    const QStringList messages = BuildCard({ "VECTOR=1,upper.SVG,0,0,1,1" });
    EXPECT_EQ(messages.filter("Wrong extension <.SVG> instead of <.svg>").size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(StoredCard(1).pixel(50, 50), White);
}

TEST_F(PdfAndVectorTest, InkscapeConversionIsDrawnProportionally)
{
    if (!Has("inkscape"))
        GTEST_SKIP() << "Inkscape is not installed";
    EXPECT_TRUE(BuildCard({ "VECTOR=1,wide.svg,0,0,1,1,0,100,E" }).isEmpty());
    const QImage card = StoredCard(1);
    EXPECT_TRUE(Near(card.pixel(50, 50), Red));
    EXPECT_EQ(card.pixel(50, 10), White);
}

} // namespace
