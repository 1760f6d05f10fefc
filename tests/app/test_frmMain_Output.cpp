// The main window's output actions, offscreen: the write parts with the values their dialogs
// give, read back with independent readers (pdfinfo, giflib, libtiff, Qt's image readers).
#include "app/u_frmMain.h"

#include "OutsideTools.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_Ghostscript.h"
#include "widgets/u_DialogControls.h"
#include "app/u_frmSaveGIF.h"
#include "app/u_frmSaveImg.h"
#include "app/u_frmSavePDF.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"
#include <Qsci/qsciprinter.h>

namespace {

const QChar kCardChar(0xA7);
const QByteArray kDeck = "CARDS=3\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n";

class MainOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        DMBase().PdfOpen = false;
    }
    void TearDown() override { main.reset(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The three-card deck, validated and built from a script in the temporary folder.
    TDeck& BuiltDeck()
    {
        WriteBytes(Path("deck.txt"), kDeck);
        EXPECT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        main->actValidateExecute();
        main->edStart->setText(QStringLiteral("1"));
        main->edEnd->setText(QStringLiteral("3"));
        main->actBuildExecute();
        EXPECT_EQ(Deck().Store->RecordCount(), 3);
        return Deck();
    }

    TDeck& Deck() const { return *main->CurrentDeck(); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(MainOutputTest, AnEmptyStoreStopsEveryOutputActionWithTheMessage)
{
    for (const char* name : { "actCreatePDF", "actCreateGIF", "actCreateTIFF", "actSaveImg" }) {
        messages.Shown.clear();
        auto* action = main->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        EXPECT_EQ(messages.Shown, QStringList { "No cards were created with this script." }) << name;
        EXPECT_TRUE(main->edStart->isEnabled()) << name;
    }
}

TEST_F(MainOutputTest, PdfIsWrittenWithTheScriptsTitleAndTheOptionsAreKept)
{
    TDeck& deck = BuiltDeck();
    PdfOutputChoice choice;
    choice.FileName = Path("out/cards.txt");
    choice.Author = QStringLiteral("Ann");
    choice.PdfA = true;
    choice.Level = 1;
    ASSERT_TRUE(main->WriteDeckPdf(deck, choice));
    const QString pdf = Path("out/cards.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")), QStringLiteral("deck"));
    EXPECT_EQ(DMBase().PdfAuthor, QStringLiteral("Ann"));
    EXPECT_TRUE(DMBase().PdfA);
    EXPECT_EQ(DMBase().PdfLevel, 1);
}

TEST_F(MainOutputTest, SaveAsBmpWritesThePagesAtTheDecksDpi)
{
    TDeck& deck = BuiltDeck();
    PdfOutputChoice choice;
    choice.FileName = Path("pages.bmp");
    choice.SaveAsBmp = true;
    ASSERT_TRUE(main->WriteDeckPdf(deck, choice));
    EXPECT_FALSE(QFileInfo::exists(Path("pages.pdf")));
    const QImage page(Path("pages_1.bmp"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.dotsPerMeterX(), 1969, 1); // 50 DPI
    EXPECT_FALSE(QFileInfo::exists(Path("pages_2.bmp")));
}

TEST_F(MainOutputTest, CmykCopyOfTheWrittenPdf)
{
    if (GhostscriptProgram(QString()).isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    TDeck& deck = BuiltDeck();
    PdfOutputChoice choice;
    choice.FileName = Path("cards.pdf");
    choice.CmykCopy = true;
    ASSERT_TRUE(main->WriteDeckPdf(deck, choice)) << messages.Shown.join(u'\n').toStdString();
    EXPECT_EQ(PdfInfoField(Path("cards_CMYK.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(Path("gscript_cmd.bat")));
}

TEST_F(MainOutputTest, ConvertPdfThroughGhostscript)
{
    if (GhostscriptProgram(QString()).isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    TDeck& deck = BuiltDeck();
    PdfOutputChoice choice;
    choice.FileName = Path("cards.pdf");
    ASSERT_TRUE(main->WriteDeckPdf(deck, choice));
    const QString pattern = Path("img/p") + kCardChar + QStringLiteral(".png");
    ASSERT_TRUE(main->ConvertPdfToImages(QString(), Path("cards.pdf"), pattern, 20));
    EXPECT_EQ(messages.Shown, QStringList { "Operation complete" });
    EXPECT_FALSE(QImage(Path("img/p1.png")).isNull());

    messages.Shown.clear();
    EXPECT_FALSE(main->ConvertPdfToImages(QString(), Path("none.pdf"), pattern, 20));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.at(0).contains(Path("none.pdf")));
}

TEST_F(MainOutputTest, AnimatedGifWithTheGifDialogsValues)
{
    BuiltDeck();
    TfrmSaveGIF dialog(Path("deck.gif"));
    dialog.seMSec->setValue(250);
    dialog.btnSaveClick();
    ASSERT_TRUE(main->SaveAnimatedGif(dialog.FileName(), dialog.TransColor(), dialog.Transparent(),
        dialog.PackPalette(), dialog.SinglePalette(), dialog.DelayMs()));

    int error = 0;
    GifFileType* gif = DGifOpenFileName(qPrintable(Path("deck.gif")), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 3);
    GraphicsControlBlock control {};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 2, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 25);
    // The looping extension of the first frame: NETSCAPE2.0, then the loop count 0.
    const SavedImage& first = gif->SavedImages[0];
    bool loopsEndlessly = false;
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
            && QByteArray(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0"
            && next.ByteCount == 3)
            loopsEndlessly = next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0;
    }
    EXPECT_TRUE(loopsEndlessly);
    DGifCloseFile(gif, &error);
}

TEST_F(MainOutputTest, MultipageTiffHasAPagePerCardOfTheRange)
{
    TDeck& deck = BuiltDeck();
    deck.SetRangeStart(2);
    deck.SetRangeEnd(3);
    ASSERT_TRUE(main->SaveDeckTiff(deck, Path("deck.tiff"), true))
        << messages.Shown.join(u'\n').toStdString();
    TIFF* tiff = TIFFOpen(qPrintable(Path("deck.tiff")), "r");
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(tiff), 2);
    TIFFClose(tiff);

    // A folder that is a file: the message names the file.
    EXPECT_FALSE(main->SaveDeckTiff(deck, Path("deck.txt/x.tiff"), true));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.at(0).contains(QStringLiteral("x.tiff")))
        << messages.Shown.at(0).toStdString();
}

TEST_F(MainOutputTest, SaveImagesIntoAnExistingFolderKeepsTheCardShown)
{
    TDeck& deck = BuiltDeck();
    deck.Store->LocateCard(2);
    ASSERT_TRUE(QDir().mkpath(Path("images")));
    TfrmSaveImg dialog;
    dialog.rgImageType->SetItemIndex(2);
    dialog.SetPath(Path("images"));
    dialog.btnSaveClick();
    ASSERT_TRUE(main->SaveImagesOfDialog(deck, dialog.Path(), dialog.CountNumbering(), dialog.Kind()));
    for (const char* name : { "images/deck_1.png", "images/deck_2.png", "images/deck_3.png" })
        EXPECT_FALSE(QImage(Path(QString::fromLatin1(name))).isNull()) << name;
    EXPECT_EQ(deck.Store->CurrentCard(), 2);
    EXPECT_TRUE(main->LogText().contains(QStringLiteral("Saving done")));
}

TEST_F(MainOutputTest, PrintScriptTitlesTheDocumentWithTheDecksFile)
{
    TDeck& deck = BuiltDeck();
    QsciPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("script.pdf"));
    ASSERT_TRUE(main->PrintScriptTo(deck, printer));
    EXPECT_EQ(PdfInfoField(Path("script.pdf"), QStringLiteral("Title")), Path("deck.txt"));
}

TEST_F(MainOutputTest, DialogSettingsOutliveTheMainWindow)
{
    {
        TfrmSaveImg dialog;
        dialog.rgImageType->SetItemIndex(3);
    }
    main.reset();
    EXPECT_EQ(IniReadInteger(QStringLiteral("main"), QStringLiteral("output_images"), -1), 3);
}

} // namespace
