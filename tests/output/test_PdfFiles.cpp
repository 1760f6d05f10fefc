// Merged PDF files and PDF form fields, read back with pdfinfo and poppler, and the form fields
// read into script lines.
#include "output/u_PdfFiles.h"

#include "GuiFonts.h"
#include "OutsideTools.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_PageDecorations.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TLog.h"
#include "input/u_PdfDocuments.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <poppler/qt6/poppler-form.h>
#include <poppler/qt6/poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the merge and form-field tests. Each test builds its source PDFs in its own
// temporary folder, hands merges or fields to a fresh TDeck, and checks the files written and the
// TLog history.
class PdfFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void SetUp() override
    {
        // A fatal failure here stops the test before its body runs, so no test writes files
        // without its scoped settings or its temporary folder.
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A PDF whose page n is 100 + 10 n points wide, so that pdfinfo tells the pages apart.
    QString MakeSource(const QString& name, int pages)
    {
        const QString file = Path(name);
        // Page 1 takes its size before the painter opens the writer. Each later page gets its size
        // just before newPage() so that the new page uses it. Four pages come out 110, 120, 130
        // and 140 points wide, all 200 high.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(110, 200), QPageSize::Point));
        QPainter painter(&writer);
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) {
                writer.setPageSize(QPageSize(QSizeF(100 + 10 * n, 200), QPageSize::Point));
                writer.newPage();
            }
            painter.drawText(QPointF(20, 20), QStringLiteral("page %1").arg(n));
        }
        // Ending the painter finishes the PDF before any test reads it back.
        painter.end();
        return file;
    }

    // Per page of the file: its width in points and its turn, as pdfinfo gives them.
    std::vector<std::pair<int, int>> PageSizesAndTurns(const QString& file)
    {
        std::vector<std::pair<int, int>> pages;
        const int count = PdfPageCount(file);
        // Asking pdfinfo for pages 1 to count makes it print a size and a rot line for every page.
        // A failed run gives an empty report, so each page reads as width 0 and turn 0.
        const QString report = PdfInfo(file, { "-f", "1", "-l", QString::number(count) }).value_or(QString());
        for (int n = 1; n <= count; ++n) {
            // pdfinfo right-aligns page numbers, so the key is padded to four places, as in "Page
            // 1".
            const QString key = QStringLiteral("Page %1").arg(n, 4);
            const QString size = PdfInfoValue(report, key + QStringLiteral(" size"));
            const QString turn = PdfInfoValue(report, key + QStringLiteral(" rot"));
            // The width is the first word of the size value, such as 110 from "110 x 200 pts". It
            // is cut to an int in the pair, and an empty value gives 0.
            pages.emplace_back(size.section(u' ', 0, 0).toDouble(), turn.toInt());
        }
        return pages;
    }

    // Places a field 96 screen pixels (one inch, 2.54 cm) from the page's top left. It is 48 by 24
    // pixels, which is 1.27 by 0.635 cm in the script lines below.
    TModulePDF Field(const QString& result, const QString& source, int32_t page)
    {
        TModulePDF field;
        field.ResultFile = result;
        field.SourceFile = source;
        field.Page = page;
        field.PosX = 96;
        field.PosY = 96;
        field.Width = 48;
        field.Height = 24;
        return field;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    TDeck deck;
    TLog log;
};

// A missing file and a file that is no PDF both count as 0 pages rather than failing.
TEST_F(PdfFilesTest, PageCountOfAFileThatIsNoPdfIsZero)
{
    EXPECT_EQ(PdfPageCount(MakeSource("two.pdf", 2)), 2);
    EXPECT_EQ(PdfPageCount(Path("missing.pdf")), 0);
    QFile text(Path("text.pdf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a PDF at all");
    text.close();
    EXPECT_EQ(PdfPageCount(Path("text.pdf")), 0);
}

// In case a, source one gives page 1 unturned and source two gives pages 1-2 turned 90. In case c,
// "3#2" yields pages 3 and 4 (130 and 140 wide). The turns -90, 30 and 350 come out as 0. In case
// d, an empty range takes the whole file, and two turns for one source take it twice.
TEST_F(PdfFilesTest, MergesTakeRangesAndQuarterTurnsOfEachExtract)
{
    if (!HasPdfInfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    const QString two = MakeSource("src.pdf", 2);
    const QString four = MakeSource("four.pdf", 4);
    struct MergeCase {
        TDeck::PdfMerge Merge;
        std::vector<std::pair<int, int>> Pages;
    };
    const std::vector<MergeCase> cases = {
        { { Path("a.pdf"), two + u'|' + two, "1|1-2", "0|90" }, { { 110, 0 }, { 110, 90 }, { 120, 90 } } },
        // One range for two sources; one source for three ranges.
        { { Path("b.pdf"), two + u'|' + four, "2", "" }, { { 120, 0 }, { 120, 0 } } },
        { { Path("c.pdf"), four, "1|3#2|4-", "180|270|-90" }, { { 110, 180 }, { 130, 270 }, { 140, 270 }, { 140, 0 } } },
        { { Path("d.pdf"), two, "", "30|350" }, { { 110, 0 }, { 120, 0 }, { 110, 0 }, { 120, 0 } } },
    };
    for (const MergeCase& c : cases)
        deck.AddPdfMerge(c.Merge);
    MergePdfFiles(deck, log);
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.Merge.Result.toStdString());
        EXPECT_EQ(PageSizesAndTurns(c.Merge.Result), c.Pages);
    }
    // No merge may report anything, so an empty history shows that each extract was read and
    // written.
    EXPECT_TRUE(log.History().isEmpty()) << log.History().join('\n').toStdString();
}

TEST_F(PdfFilesTest, ADamagedSourceIsToldByNameAndTheOtherMergesGoOn)
{
    const QString two = MakeSource("src.pdf", 2);
    QFile bad(Path("bad.pdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("%PDF-1.4 broken");
    bad.close();
    deck.AddPdfMerge({ Path("x.pdf"), Path("bad.pdf"), "", "" });
    // The result has 2 + 2 = 4 pages, so both copies of src.pdf were read before it was
    // overwritten.
    deck.AddPdfMerge({ two, two + u'|' + two, "", "" }); // the result is one of its sources
    MergePdfFiles(deck, log);
    ASSERT_EQ(log.History().size(), 1);
    // Only the damaged merge is told, naming its source; x.pdf is never created.
    EXPECT_TRUE(log.History()[0].startsWith("Unable to read PDF <" + Path("bad.pdf") + ">"));
    EXPECT_FALSE(QFile::exists(Path("x.pdf")));
    EXPECT_EQ(PdfPageCount(two), 4);
}

TEST_F(PdfFilesTest, FormFieldsAreNumberedPerResultAndKeptOnTheDocumentsPages)
{
    const QString source = MakeSource("src.pdf", 2);
    const QString result = Path("form.pdf");
    TModulePDF first = Field(result, source, 0);
    first.Text = QStringLiteral("Hello");
    first.Alignment = QStringLiteral("CENTER");
    // Page 0 lands on the first page and page 99 on the last, page 2 of this two-page source.
    // Field names count up per result file: field1, field2.
    TModulePDF second = Field(result, source, 99);
    second.FieldType = TModulePDF::CheckBox;
    second.Text = QStringLiteral("ON");
    deck.AddPdfFormField(first);
    deck.AddPdfFormField(second);
    // A field whose source is missing writes no result.
    deck.AddPdfFormField(Field(Path("none.pdf"), Path("missing.pdf"), 1));
    WritePdfFormFields(deck, log);
    EXPECT_FALSE(QFile::exists(Path("none.pdf")));

    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(result));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    const std::unique_ptr<Poppler::Page> page1(document->page(0));
    const std::unique_ptr<Poppler::Page> page2(document->page(1));
    const std::vector<std::unique_ptr<Poppler::FormField>> fields1 = page1->formFields();
    const std::vector<std::unique_ptr<Poppler::FormField>> fields2 = page2->formFields();
    ASSERT_EQ(fields1.size(), 1u);
    ASSERT_EQ(fields2.size(), 1u);
    EXPECT_EQ(fields1[0]->name(), u"field1");
    ASSERT_EQ(fields1[0]->type(), Poppler::FormField::FormText);
    // The type check above stops the test before a cast to the wrong subclass.
    const auto* text = static_cast<const Poppler::FormFieldText*>(fields1[0].get());
    EXPECT_EQ(text->text(), u"Hello");
    EXPECT_EQ(text->textAlignment(), Qt::AlignHCenter);
    // 96 screen pixels are an inch from the page's top left corner: 72 points of 110.
    EXPECT_NEAR(fields1[0]->rect().left() * 110, 72, 0.5);
    // Poppler gives the rectangle as fractions of the page, so it is scaled by 110 and 200 points.
    // 48 pixels are half an inch, 36 points.
    EXPECT_NEAR(fields1[0]->rect().top() * 200, 72, 0.5);
    EXPECT_NEAR(fields1[0]->rect().width() * 110, 36, 0.5);
    EXPECT_EQ(fields2[0]->name(), u"field2");
    ASSERT_EQ(fields2[0]->type(), Poppler::FormField::FormButton);
    // The text ON sets the check box.
    EXPECT_TRUE(static_cast<const Poppler::FormFieldButton*>(fields2[0].get())->state());
}

TEST_F(PdfFilesTest, FormFieldsReadBackAsScriptLines)
{
    const QString source = MakeSource("src.pdf", 2);
    const QString result = Path("form.pdf");
    TModulePDF field = Field(result, source, 2);
    field.Alignment = QStringLiteral("CENTER");
    field.Transparent = true;
    field.FontSize = 12;
    field.FontColor = 0x0000FF;
    deck.AddPdfFormField(field);
    WritePdfFormFields(deck, log);
    // Font colour 0x0000FF is written as #FF0000, with the bytes in the other order. The place is
    // in cm, and with names on, the field name fills its slot.
    EXPECT_EQ(ReadPdfModule(result, QStringLiteral("// "), true),
        "// field1\nFONT=Arial,12,,#FF0000,#FFFFFF\n"
        "MODULEPDF=\"[des]\",\"[sou]\",2,2.54,2.54,1.27,0.635,\"field1\",CENTER,OFF,ON");
    // Skipping the first two lines leaves the MODULEPDF line, whose name slot stays empty with
    // names off.
    EXPECT_EQ(ReadPdfModule(result, QStringLiteral("' "), false).section(u'\n', 2),
        "MODULEPDF=\"[des]\",\"[sou]\",2,2.54,2.54,1.27,0.635,,CENTER,OFF,ON");
    // A missing file reads as no text at all.
    EXPECT_TRUE(ReadPdfModule(Path("missing.pdf"), QString(), true).isEmpty());
}

// 18 screen pixels are 0.47625 cm: a half in the fifth decimal goes to the even fourth one.
TEST_F(PdfFilesTest, FormFieldPlacesRoundTheirLastDecimalHalfToEven)
{
    const QString source = MakeSource("src.pdf", 1);
    const struct {
        double PosX, PosY, Width, Height;
        const char* Place;
    } cases[] = {
        { 18, 6, 42, 66, "0.4762,0.1588,1.1112,1.7462" },
        { -18, 30, 90, 102, "-0.4762,0.7938,2.3812,2.6988" },
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString result = Path(QStringLiteral("form%1.pdf").arg(++n));
        TModulePDF field = Field(result, source, 1);
        field.PosX = c.PosX;
        field.PosY = c.PosY;
        field.Width = c.Width;
        field.Height = c.Height;
        deck.AddPdfFormField(field);
        WritePdfFormFields(deck, log);
        // Clearing keeps the next run from writing this case's field again.
        deck.PdfFormFields.clear();
        EXPECT_EQ(ReadPdfModule(result, QString(), false).section(u'\n', 2),
            QString(QStringLiteral("MODULEPDF=\"[des]\",\"[sou]\",1,") + c.Place
                + QStringLiteral(",,LEFT,OFF,OFF")));
    }
}

} // namespace

TEST_F(PdfFilesTest, WholeFilesMergeInOrderAndAnUnreadableOneWritesNothing)
{
    // Whole files join in list order: 1 + 3 + 2 = 6 pages.
    const QStringList sources { MakeSource("a.pdf", 1), MakeSource("b.pdf", 3), MakeSource("c.pdf", 2) };
    ASSERT_TRUE(MergeWholePdfFiles(sources, Path("all.pdf"), log));
    EXPECT_EQ(PdfPageCount(Path("all.pdf")), 6);
    // Only the widths need pdfinfo; the page count above does not.
    if (HasPdfInfo()) {
        std::vector<int> widths;
        for (const auto& [width, turn] : PageSizesAndTurns(Path("all.pdf")))
            widths.push_back(width);
        // The widths run a.pdf's 110, then b.pdf's 110, 120, 130, then c.pdf's 110, 120.
        EXPECT_EQ(widths, (std::vector<int> { 110, 110, 120, 130, 110, 120 }));
    }
    // A source that is no PDF: named, and the old result stays.
    WriteBytes(Path("bad.pdf"), "not a PDF");
    // The merge fails and returns false. all.pdf keeps its 6 pages, and the log names bad.pdf.
    EXPECT_FALSE(MergeWholePdfFiles({ sources[0], Path("bad.pdf") }, Path("all.pdf"), log));
    EXPECT_EQ(PdfPageCount(Path("all.pdf")), 6);
    EXPECT_TRUE(log.History().join('\n').contains("bad.pdf"));
}
