// Printing the deck's pages from the card preview window, offscreen: the fit tests that refuse
// or skip a print, the print preview's pages, and printing to a printer that writes a PDF file,
// read back with poppler's pdfinfo.
#include "app/u_frmReport.h"

#include "OutsideTools.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_TPageReport.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
        deck = std::make_unique<TDeck>();
        preview = std::make_unique<TfrmReport>(*deck);
        PageReportOf(*deck).SetMessageHandler([this](const QString& text) { messages.append(text); });
    }

    void TearDown() override
    {
        preview.reset();
        deck.reset();
    }

    // count cards in the store, then the layout of the deck's settings.
    void StoreCardsAndLayout(int32_t count)
    {
        TDMData& store = *deck->Store;
        store.OpenStore();
        for (int32_t card = 1; card <= count; ++card) {
            QImage image(30, 45, QImage::Format_RGB32);
            image.fill(QColor(card * 20, 0, 0));
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
        TPageReport& report = PageReportOf(*deck);
        report.SetPaper(deck->Portrait, deck->PageHeight, deck->PageWidth);
        report.SetupPageLayout(0, 0);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TDeck> deck;
    std::unique_ptr<TfrmReport> preview;
    QStringList messages;
};

TEST_F(PrintTest, ThePreviewRefusesACardThePageCannotHold)
{
    struct Case {
        double Width;
        double Height;
        const char* Message;
    };
    const Case cases[] = {
        { 25, 9, "Unable to print: the card width is greater than the page." },
        { 6, 28, "Unable to print: the card height is greater than the page." },
        { 25, 28, "Unable to print: the card width is greater than the page." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        messages.clear();
        deck->CardWidth = c.Width;
        deck->CardHeight = c.Height;
        StoreCardsAndLayout(1);
        EXPECT_EQ(preview->MakePrintPreview(), nullptr);
        EXPECT_EQ(messages, QStringList({ QString::fromLatin1(c.Message) }));
    }
}

TEST_F(PrintTest, ThePreviewShowsEveryPage)
{
    StoreCardsAndLayout(10);
    const std::unique_ptr<QPrintPreviewDialog> dialog = preview->MakePrintPreview();
    ASSERT_NE(dialog, nullptr);
    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->updatePreview();
    EXPECT_EQ(pages->pageCount(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintTest, PrintingGoesToThePrinterWithThePapersLayout)
{
    if (!HasPdfInfo())
        GTEST_SKIP() << "poppler-utils are not installed";
    // A card wider than the page is printed all the same, one column of two rows to a page:
    // only the height is tested.
    deck->CardWidth = 25;
    deck->Portrait = false;
    StoreCardsAndLayout(3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    ASSERT_TRUE(preview->PrintTo(printer));
    const std::optional<QString> info = PdfInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(PdfInfoValue(*info, QStringLiteral("Pages")), QStringLiteral("2"));
    // The printer's own PDF output states the paper in whole points.
    EXPECT_TRUE(PdfInfoValue(*info, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595 pts")))
        << info->toStdString();
}

TEST_F(PrintTest, CardsTallerThanThePageAreNotPrintedAndNothingIsSaid)
{
    deck->CardHeight = 28;
    StoreCardsAndLayout(2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir.filePath(QStringLiteral("never.pdf"));
    printer.setOutputFileName(file);
    EXPECT_FALSE(preview->PrintTo(printer));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
