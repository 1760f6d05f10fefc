// The program run in batch on small decks: the files it writes, its exit code and its errors.
#include "BatchRunFixture.h"
#include "OutsideTools.h"
#include "QrReadBack.h"
#include "TestFiles.h"
#include "output/ImageReadBack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A deck of 1 x 1.5 cm cards at 100 DPI with the given lines after its settings.
QString BlankDeck(const QString& lines, int cards = 1)
{
    // The three settings come first, so anything in `lines` starts on the script's fourth line,
    // and the "4:" in ProblemsTheBuildOnlyLogged's expected messages depends on that. At 100 DPI,
    // 1 x 1.5 cm comes to 39.37 x 59.06 pixels, which the tests expect as 39 x 59.
    return QStringLiteral("CARDS=%1\nCARDSIZE=1,1.5\nDPI=100\n").arg(cards) + lines;
}

// A deck of `cards` such cards, filled with the colours of the label [FILL].
QString SmallDeck(int cards)
{
    // [FILL] holds two values, red then blue, and a RECTANGLE with an empty range draws on every
    // card. So card 1 is red, card 2 blue and card 3 red again. Other tests remove the [FILL] line
    // by its exact text, so it must stay exactly as written here.
    return BlankDeck(QStringLiteral("[FILL]=#FF0000|#0000FF\nRECTANGLE=,0,0,100%,100%,#000000,[FILL],0\n"), cards);
}

TEST_F(BatchRunTest, PngImagesThenPdfBesideTheScript)
{
    const QString script = WriteDeck("deck.txt", SmallDeck(12));
    // Both output switches go in one run, and with no /OUTPUT the numbered PNGs and the single PDF
    // named after the script are written in the script's folder.
    const RunResult result = Run({ script, "/CREATEPNG", "/CREATEPDF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // Twelve cards give two-digit numbers, deck_01 to deck_12, while the smaller decks elsewhere
    // give deck_1. The first() and last() checks rely on FilesIn returning the names in sorted
    // order.
    const QStringList images = FilesIn(m_dir.path(), "deck_*.png");
    ASSERT_EQ(images.size(), 12) << images.join(' ').toStdString();
    EXPECT_EQ(images.first(), "deck_01.png");
    EXPECT_EQ(images.last(), "deck_12.png");
    // 1 x 1.5 cm at 100 DPI; the sequence colours the cards in turn.
    const QImage first(Path("deck_01.png"));
    const QImage second(Path("deck_02.png"));
    EXPECT_EQ(first.size(), QSize(39, 59));
    EXPECT_EQ(first.pixel(20, 30), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(20, 30), qRgb(0, 0, 255));
    // 3937 dots per metre is 100 dots per inch (100 / 0.0254 = 3937.0), so the deck's DPI is
    // written into the PNG header and not only used for the pixel size.
    EXPECT_NEAR(first.dotsPerMeterX(), 3937, 1);

    ASSERT_TRUE(QFileInfo::exists(Path("deck.pdf"))) << result.Errors.toStdString();
    // The file's existence is asserted before the tool check, so a skipped run still proves the
    // PDF was written; only the page count needs pdfinfo.
    if (!HasPdfInfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_GE(PdfInfoField(Path("deck.pdf"), "Pages").toInt(), 1);
}

TEST_F(BatchRunTest, RangeOutputFolderAndLabelOverride)
{
    // The label is given on the command line only.
    const QString script = WriteDeck("deck.txt", SmallDeck(12).remove("[FILL]=#FF0000|#0000FF\n"));
    const QString out = Path("out/nested") + '/';
    // The switches come in lower case and before the script, which shows that neither case nor
    // order matters. The output path ends in '/' and names two folder levels that do not exist
    // yet, so the run must create both.
    const RunResult result = Run({ "/createbmp", "/RANGE=5-8", "/OUTPUT=" + out, "/[FILL]=#00FF00", script });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // The range keeps the twelve-card deck's two-digit numbering even though only four cards are
    // written.
    EXPECT_EQ(FilesIn(out, "*.bmp"), (QStringList { "deck_05.bmp", "deck_06.bmp", "deck_07.bmp", "deck_08.bmp" }));
    // When /OUTPUT is given, no card file is written beside the script.
    EXPECT_TRUE(FilesIn(m_dir.path(), "*.bmp").isEmpty());
    // Only the command line defines [FILL], so card 6 is green; a script sequence would have given
    // it a colour of its own.
    EXPECT_EQ(QImage(out + "deck_06.bmp").pixel(20, 30), qRgb(0, 255, 0));
}

TEST_F(BatchRunTest, AScriptErrorWritesNothingAndFails)
{
    // The appended CARDSIZE line overrides SmallDeck's valid one, and the zero width is reported
    // with its value in angle brackets.
    const QString script = WriteDeck("broken.txt", SmallDeck(3) + "CARDSIZE=0,9\n");
    const RunResult result = Run({ script, "/CREATEPNG", "/CREATEPDF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_TRUE(result.Errors.contains("Invalid card width <0>")) << result.Errors.toStdString();
    // Neither the PNGs nor the PDF exist, so the error stops the run before any output is written.
    EXPECT_TRUE(FilesIn(m_dir.path(), "broken*.png").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("broken.pdf")));
}

TEST_F(BatchRunTest, RequestsThatCannotBeMetFailWithTheirReason)
{
    const QString script = WriteDeck("deck.txt", SmallDeck(2));
    struct Case {
        QStringList arguments;
        const char* reason;
    };
    // Each case is a separate run of the same two-card script. Reasons are matched without regard
    // to case.
    const Case cases[] = {
        // Without a printer the pages go nowhere: said at once, no dialog, no wait.
        { { script, "/PRINT" }, "/PRINT: there is no default printer" },
        { { Path("missing.txt"), "/CREATEPNG" }, "no script" },
        // A folder in the place of the canvas file.
        { { script, "/SAVECANVAS" }, "/SAVECANVAS: the canvas was not written" },
    };
    // A folder named like the canvas file (card 0 is deck_0.png) blocks the /SAVECANVAS write. It
    // is made before the loop; the /PRINT and missing-script cases never write a canvas, so it
    // does not affect them.
    ASSERT_TRUE(QDir().mkpath(Path("deck_0.png")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RunResult result = Run(c.arguments);
        ASSERT_TRUE(result.Finished);
        EXPECT_NE(result.ExitCode, 0);
        EXPECT_TRUE(result.Errors.contains(QLatin1String(c.reason), Qt::CaseInsensitive)) << result.Errors.toStdString();
    }
    // The other outputs of the run are still written.
    const RunResult result = Run({ script, "/PRINT", "/CREATEBMP" });
    // The unmet /PRINT still fails the run, yet both BMPs of the two-card deck are written. One
    // failed request does not cancel the other outputs.
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.bmp").size(), 2);
}

// The colour of a GIF's pixel from its palette.
QRgb GifPixel(const GifFileType& gif, int image, int x, int y)
{
    const SavedImage& frame = gif.SavedImages[image];
    // A frame's own colour map takes precedence over the screen's global map. The RasterBits index
    // treats the frame as starting at the screen's top-left corner and using the frame's width for
    // each row.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif.SColorMap;
    const GifColorType& c = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
    return qRgb(c.Red, c.Green, c.Blue);
}

TEST_F(BatchRunTest, GifAndTiffImages)
{
    const QString script = WriteDeck("deck.txt", SmallDeck(3));
    const QString cmyk = Path("cmyk") + '/';
    // The first run writes GIFs and RGB TIFFs beside the script. The second writes CMYK TIFFs into
    // a separate folder, so the two sets of deck_N.tiff names do not overwrite each other.
    RunResult result = Run({ script, "/CREATEGIF", "/CREATETIF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    result = Run({ script, "/CREATETIFCMYK", "/OUTPUT=" + cmyk });
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();

    EXPECT_EQ(FilesIn(m_dir.path(), "*.gif"), (QStringList { "deck_1.gif", "deck_2.gif", "deck_3.gif" }));
    const Gif gif = SlurpGif(Path("deck_2.gif"));
    // The handle is checked before any -> use, so an unreadable file ends the test here.
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SWidth, 39);
    EXPECT_EQ(gif->SHeight, 59);
    // Card 2 of the red/blue sequence is blue, and the GIF screen keeps the card's 39 x 59 size.
    EXPECT_EQ(GifPixel(*gif, 0, 20, 30), qRgb(0, 0, 255));

    EXPECT_EQ(FilesIn(m_dir.path(), "*.tiff"), (QStringList { "deck_1.tiff", "deck_2.tiff", "deck_3.tiff" }));
    EXPECT_EQ(FilesIn(cmyk, "*.tiff"), (QStringList { "deck_1.tiff", "deck_2.tiff", "deck_3.tiff" }));
    for (const QString& file : QStringList { Path("deck_3.tiff"), cmyk + "deck_3.tiff" }) {
        SCOPED_TRACE(file.toStdString());
        const Tiff tiff = OpenTiff(file);
        ASSERT_TRUE(tiff);
        // A single directory means each TIFF holds exactly one image, one card per file.
        EXPECT_EQ(TIFFNumberOfDirectories(tiff.get()), 1);
        const TiffFields f = ReadTiffFields(tiff.get());
        EXPECT_EQ(f.Width, 39u);
        EXPECT_EQ(f.Height, 59u);
        // The CMYK files use the separated (ink) photometric and the others RGB. Both record 100
        // pixels per inch.
        EXPECT_EQ(f.Photometric, file.startsWith(cmyk) ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
        EXPECT_FLOAT_EQ(f.XResolution, 100.0f);
        EXPECT_EQ(f.Unit, RESUNIT_INCH);
        const uint32_t width = f.Width;
        const uint32_t height = f.Height;
        std::vector<uint32_t> raster(size_t(width) * height);
        ASSERT_TRUE(
            TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0));
        const uint32_t middle = raster[30 * width + 20];
        // Card 3 is red because the two-value sequence starts over at card 3, in both the RGB and
        // the CMYK file.
        EXPECT_EQ(qRgb(int(TIFFGetR(middle)), int(TIFFGetG(middle)), int(TIFFGetB(middle))), qRgb(255, 0, 0));
    }
}

TEST_F(BatchRunTest, AnimatedGifAndCanvasBesideTheScript)
{
    // Card 0 is the canvas, as large as a card unless the script says otherwise.
    const QString script
        = WriteDeck("deck.txt", SmallDeck(3) + QStringLiteral("RECTANGLE=0,0,0,50%,50%,#000000,#00FF00,0\n"));
    const QString out = Path("elsewhere") + '/';
    // /OUTPUT is given, but the animated GIF and the canvas are both expected beside the script,
    // leaving the output folder empty.
    const RunResult result = Run({ script, "/CREATEGIFA", "/SAVECANVAS", "/OUTPUT=" + out });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_TRUE(FilesIn(out, "*").isEmpty());

    // The animated GIF is a single file named after the script, with one frame per card in card
    // order.
    const Gif gif = SlurpGif(Path("deck.gif"));
    ASSERT_TRUE(gif) << result.Errors.toStdString();
    ASSERT_EQ(gif->ImageCount, 3);
    for (int frame = 0; frame < 3; ++frame) {
        GraphicsControlBlock control {};
        // DGifSavedExtensionToGCB reads each frame's graphics control block, which holds the frame
        // delay and the transparent index.
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), frame, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 100); // the default second, in hundredths
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    }
    // Frame 0 is card 1 (red) and frame 1 is card 2 (blue), so frames follow card order.
    EXPECT_EQ(GifPixel(*gif, 0, 20, 30), qRgb(255, 0, 0));
    EXPECT_EQ(GifPixel(*gif, 1, 20, 30), qRgb(0, 0, 255));

    const QImage canvas(Path("deck_0.png"));
    ASSERT_FALSE(canvas.isNull()) << result.Errors.toStdString();
    EXPECT_EQ(canvas.size(), QSize(39, 59));
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(30, 50), qRgb(255, 255, 255));
}

TEST_F(BatchRunTest, ACommandLineLabelOverridesTheScriptsOwn)
{
    // The script defines both labels; the command line's values hold for this run.
    const QString script = WriteDeck(
        "deck.txt", QStringLiteral("[COUNT]=5\nCARDS=[COUNT]\n") + SmallDeck(0).remove("CARDS=0\n"));
    // The label is written as [count] in lower case and still replaces the script's [COUNT], so
    // label names match without regard to case. The run then makes 2 cards instead of 5, green
    // instead of red and blue.
    const RunResult result = Run({ script, "/CREATEBMP", "/[count]=2", "/[FILL]=#00FF00" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // Two cards give one-digit names, deck_1 and deck_2.
    EXPECT_EQ(FilesIn(m_dir.path(), "*.bmp"), (QStringList { "deck_1.bmp", "deck_2.bmp" }));
    EXPECT_EQ(QImage(Path("deck_2.bmp")).pixel(20, 30), qRgb(0, 255, 0));
}

TEST_F(BatchRunTest, InputLinesTakeTheirStoredValuesAndMissingLinkedFilesAreNotCreated)
{
    // No dialog is shown: the value stored for the script holds.
    WriteBytes(Path("deck.ini"), "[Parameters]\nFILL=#00FF00\n");
    const QString script = WriteDeck("deck.txt",
        BlankDeck("INPUTTEXT=FILL,Colour,#FF0000,C\n"
                  "RECTANGLE=,0,0,100%,100%,#000000,[FILL],0\n"));
    const RunResult result = Run({ script, "/CREATEBMP" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // The whole card is filled with the input colour, so its centre shows which value won.
    EXPECT_EQ(QImage(Path("deck_1.bmp")).pixel(20, 30), qRgb(0, 255, 0));

    // The question is printed and answered No; nothing is written and the run fails.
    const QString linking
        = WriteDeck("linked.txt", BlankDeck("LINK=new.csv,name\nTEXT=,[name],0,0,100%,100%\n"));
    const RunResult missing = Run({ linking, "/CREATEBMP" });
    ASSERT_TRUE(missing.Finished);
    EXPECT_NE(missing.ExitCode, 0);
    EXPECT_TRUE(missing.Errors.contains(
        "question answered No: CSV file <new.csv> not found, do you want to create it?"))
        << missing.Errors.toStdString();
    // Because the answer is No, the linked CSV is not created.
    EXPECT_FALSE(QFileInfo::exists(Path("new.csv")));
}

TEST_F(BatchRunTest, ACompleteRunSaysNothingAndLeavesNothingInTheTemporaryFolder)
{
    // Without a session's runtime folder the program makes a private one for Qt, which would
    // otherwise complain on stderr, and removes it at the end.
    const QString script = WriteDeck("deck.txt", SmallDeck(1));
    // A one-card deck gives the single file deck_1.png, without padding.
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0);
    // Errors must equal an empty string exactly, so any text on stderr, even a notice from the
    // toolkit, fails the test.
    EXPECT_EQ(result.Errors, QString());
    EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.png"), QStringList { "deck_1.png" });
    // The temporary folder must be empty after the program exits, hidden entries included, which
    // covers the private runtime folder made for the run.
    EXPECT_EQ(
        QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(BatchRunTest, ProblemsTheBuildOnlyLoggedAreNamedOnceAfterTheOutputs)
{
    // A real 4 x 4 picture for the "clean" case, which must build without any message.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(Path("present.png")));
    // 5000 characters is more than QRCODE accepts, so the text is reported as too long, and the
    // message repeats it in full.
    const QString longText(5000, u'Q');
    struct Case {
        QString name;
        QString line; // line 4, on both cards
        QString errors;
    };
    const Case cases[] = {
        // Nothing listens on the discard port: the download is refused at once.
        { "url", R"(IMAGE=1-2,"http://127.0.0.1:9/x.png",0,0,100%,100%)",
            "4: Image not found <http://127.0.0.1:9/x.png>\n" },
        { "qr", "QRCODE=1-2,\"" + longText + "\",0,0,100%,100%",
            "4: QRCODE text too long <" + longText + ">\n" },
        // The missing picture is made as a placeholder, which the toolkit's offscreen platform
        // comments on: that notice is not ours to print.
        { "picture", "IMAGE=1-2,missing.png,0,0,100%,100%",
            "4: Create placeholder image for file <missing.png>\n" },
        { "clean", "IMAGE=1-2,present.png,0,0,100%,100%", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case gets its own script name, so its cards (url_1.png and so on) stay apart from
        // the other cases'. BlankDeck's three settings put the tested line on the script's fourth
        // line, hence the "4:" at the start of each expected message.
        const QString script = WriteDeck(c.name + ".txt", BlankDeck(c.line + '\n', 2));
        const RunResult result = Run({ script, "/CREATEPNG" });
        ASSERT_TRUE(result.Finished);
        // The cards were written as the script asks, with what could be drawn.
        EXPECT_EQ(result.ExitCode, 0);
        // The exact comparison proves each problem is reported once, though the line applies to
        // cards 1 and 2, and that nothing else reaches stderr.
        EXPECT_EQ(result.Errors, c.errors);
        EXPECT_EQ(
            FilesIn(m_dir.path(), c.name + "_*.png"), QStringList({ c.name + "_1.png", c.name + "_2.png" }));
    }
}

TEST_F(BatchRunTest, HtmlFileIsDrawnAfterAMissingOneIsPassedOver)
{
    // page.html sits beside the script, where the second HTMLFILE line names it by a relative
    // path.
    QFile page(Path("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>x</p>");
    page.close();
    // Both lines cover the whole of card 1: the missing file with red first, then the real page
    // with blue. A blue centre and exit code 0 show the missing file was passed over and the next
    // line still drawn.
    const QString script = WriteDeck("deck.txt",
        BlankDeck("HTMLFILE=1,nofile.html,0,0,1,1.5,#FF0000,0,A\nHTMLFILE=1,page.html,0,0,1,1.5,#0000FF,0,A\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage card(Path("deck_1.png"));
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card.pixel(30, 50), qRgb(0, 0, 255));
}

TEST_F(BatchRunTest, LinesPolygonsAndButtonsOnTheCards)
{
    // 100 x 100 pixel cards: 1 cm at 254 DPI.
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n"
                       "LINE=1,0,0.5,0.3,0.5,#000000,0.01,DS,,,,,0.04\n"
                       "POLYGON=2,0,0,1,1,4,0,#000000\n"
                       "RECTANGLE=3,0,0,1,1,#808080,#808080,0\nBUTTON=3,0,0,1,1,0.02,O\n"
                       "RECTANGLE=4,0.2,0.2,0.6,0.6,#000000,EMPTY\nFILL=4,0.5,0.5,#00FF00,#000000\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage line(Path("deck_1.png"));
    // At 254 DPI one centimetre is exactly 100 pixels, so the cm coordinates in the script times
    // 100 give pixel positions.
    ASSERT_EQ(line.size(), QSize(100, 100));
    for (const int x : { 3, 15, 27 })
        EXPECT_EQ(line.pixel(x, 50), qRgb(0, 0, 0)) << x;
    for (const int x : { 9, 21, 40 })
        EXPECT_EQ(line.pixel(x, 50), qRgb(255, 255, 255)) << x;
    const QImage diamond(Path("deck_2.png"));
    // The four-sided polygon draws a diamond. Its centre and a point near the top middle are
    // black, while (20, 20), toward the corner, lies outside.
    EXPECT_EQ(diamond.pixel(50, 50), qRgb(0, 0, 0));
    EXPECT_EQ(diamond.pixel(50, 8), qRgb(0, 0, 0));
    EXPECT_EQ(diamond.pixel(20, 20), qRgb(255, 255, 255));
    const QImage button(Path("deck_3.png"));
    // The button's left edge is lighter and its right edge darker than the grey face, and its
    // top-left corner lighter still. The middle keeps the rectangle's #808080.
    EXPECT_EQ(button.pixel(0, 50), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(button.pixel(99, 50), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(button.pixel(0, 0), qRgb(0xD3, 0xD3, 0xD3));
    EXPECT_EQ(button.pixel(50, 50), qRgb(0x80, 0x80, 0x80));
    const QImage filled(Path("deck_4.png"));
    // FILL floods from the centre up to the black outline at 0.2 cm. Inside is green, the outline
    // at 20 pixels stays black, and the outside at 10 pixels stays white.
    EXPECT_EQ(filled.pixel(50, 50), qRgb(0, 255, 0));
    EXPECT_EQ(filled.pixel(20, 50), qRgb(0, 0, 0));
    EXPECT_EQ(filled.pixel(10, 50), qRgb(255, 255, 255));
}

TEST_F(BatchRunTest, CountersAndLogFilesBesideTheScript)
{
    // old.txt exists before the run so the test can see the text-less LOG line delete it.
    WriteBytes(Path("old.txt"), "stale\n");
    const QString script = WriteDeck("deck.txt",
        SmallDeck(5) + QStringLiteral("COUNTER=1,A,0,1,3\nLOG=1-5,c.txt,{A}\nLOG=1,old.txt\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // COUNTER=1,A,0,1,3 starts A at 0 and steps by 1, going back to 0 on reaching 3. Cards 1 to 5
    // therefore log 0, 1, 2, 0, 1, one value per line.
    EXPECT_EQ(ReadBytes(Path("c.txt")), QByteArray("0\n1\n2\n0\n1\n"));
    // A LOG line with a file name but no text removes that file.
    EXPECT_FALSE(QFileInfo::exists(Path("old.txt")));
}

TEST_F(BatchRunTest, OneSeedRollsTheSameDiceOnEveryRun)
{
    const QString script = WriteDeck("deck.txt",
        SmallDeck(20) + QStringLiteral("SEED=3\nDICE=1-20,A,1-6,3\nLOG=1-20,d.txt,{A}\n"));
    QByteArray first;
    for (int run = 0; run < 2; ++run) {
        // d.txt is removed before each run so that each file holds only that run's 20 rolls.
        QFile::remove(Path("d.txt"));
        const RunResult result = Run({ script, "/CREATEPNG" });
        ASSERT_TRUE(result.Finished);
        EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
        const QByteArray rolls = ReadBytes(Path("d.txt"));
        if (run == 0)
            first = rolls;
        else
            EXPECT_EQ(rolls, first);
    }
    const QList<QByteArray> values = first.trimmed().split('\n');
    ASSERT_EQ(values.size(), 20);
    QSet<int> seen;
    for (const QByteArray& value : values) {
        EXPECT_GE(value.toInt(), 3);
        EXPECT_LE(value.toInt(), 18);
        seen.insert(value.toInt());
    }
    // More than three distinct sums among 20 rolls shows the dice really vary rather than
    // repeating one value.
    EXPECT_GT(seen.size(), 3);
}

TEST_F(BatchRunTest, PngCompressionAndFilterReachTheSavedFile)
{
    // A 1 x 1.5 cm card at 100 DPI is 39 x 59 pixels.
    const QString script = WriteDeck("deck.txt", SmallDeck(1) + QStringLiteral("PNGCOMP=1,9,PAETH\nSAVE=1,p.png\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage saved(Path("p.png"));
    ASSERT_FALSE(saved.isNull());
    // Each PNG row is one filter byte plus width times bytes per pixel: 1 + 39 x 3 = 118 without
    // alpha, 1 + 39 x 4 = 157 with it. PngRowFilters is given that row length to find each row's
    // filter byte.
    const int bytesPerPixel = saved.hasAlphaChannel() ? 4 : 3;
    const std::vector<int> filters = PngRowFilters(ReadBytes(Path("p.png")), 1 + saved.width() * bytesPerPixel);
    ASSERT_EQ(int(filters.size()), saved.height());
    // Filter type 4 is Paeth in the PNG format, and every one of the 59 rows must use it.
    for (const int filter : filters)
        EXPECT_EQ(filter, 4);
}

TEST_F(BatchRunTest, LabelFunctionsColourTheCards)
{
    const QString script = WriteDeck("deck.txt",
        BlankDeck("[c]=COLRGB(255, 128/2, 0)\n[q]=CONCAT(#, 1, 40, 3)\n"
                    "RECTANGLE=,0,0,50%,100%,[c],[c],0\nRECTANGLE=,50%,0,50%,100%,[q],[q],0\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage card(Path("deck_1.png"));
    ASSERT_FALSE(card.isNull());
    // On the 39-pixel-wide card, x = 8 lies in the left half and x = 30 in the right half.
    EXPECT_EQ(card.pixel(8, 30), qRgb(255, 64, 0));
    EXPECT_EQ(card.pixel(30, 30), qRgb(64, 64, 64));
}

TEST_F(BatchRunTest, FilteredAndTranslatedSequenceColoursEachCard)
{
    const QString script = WriteDeck("deck.txt",
        BlankDeck("[k]=TRANSLATE(FILTER(red|green|blue|gold, g*, b*), GREEN|BLUE|GOLD, #00FF00|#0000FF|#FFD700)\n"
                    "RECTANGLE=1-3,0,0,100%,100%,[k],[k],0\n",
            3));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(QImage(Path("deck_1.png")).pixel(20, 30), qRgb(0, 255, 0));
    EXPECT_EQ(QImage(Path("deck_2.png")).pixel(20, 30), qRgb(0, 0, 255));
    // Gold is #FFD700, that is 255, 215, 0.
    EXPECT_EQ(QImage(Path("deck_3.png")).pixel(20, 30), qRgb(255, 215, 0));
}

TEST_F(BatchRunTest, SavedLabelValuesReadBackLineByLine)
{
    // JOIN pairs the shorter list cyclically with the longer one, and GROUP keeps each value once
    // in ascending order. RANGEADD merges the ranges into "1-5,9", RANGEINS puts 20 after every
    // second value, and LABELRANGE lists the 1-based positions of the non-zero values. EXPAND
    // repeats a, b and c once, twice and three times.
    const struct {
        const char* label;
        const char* call;
        QStringList lines;
    } cases[] = {
        { "j", "JOIN(A|B, 1|2|3|4)", { "A1", "B2", "A3", "B4" } },
        { "g", "GROUP(10|9|10)", { "9", "10" } },
        { "a", "RANGEADD(\"1-3\", \"2-5\", \"9\")", { "\"1-5,9\"" } },
        { "i", "RANGEINS(\"1-6\", 2, \"20\")", { "\"1,2,20,3,4,20,5,6,20\"" } },
        { "l", "LABELRANGE(0|1|1|0|0|1)", { "\"2,3,6\"" } },
        { "r", "ROUND(2.567, 2)", { "2.57" } },
        { "e", "EXPAND(a|b|c, 1, 1|2|3)", { "a", "b", "b", "c", "c", "c" } },
    };
    QString lines;
    for (const auto& c : cases)
        lines += QStringLiteral("[%1]=%2\n[save_%1]=SAVELABEL(%1.csv, %1)\n").arg(c.label, c.call);
    const QString script
        = WriteDeck("deck.txt", BlankDeck(lines + "RECTANGLE=,0,0,100%,100%,#000000,#FFFFFF,0\n", 6));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(ReadBytes(Path(QString(c.label) + ".csv"))).split(u'\n', Qt::SkipEmptyParts), c.lines)
            << c.call;
}

TEST_F(BatchRunTest, HexGridFramesPlaceRectanglesAndCountTheCards)
{
    const QString script = WriteDeck("deck.txt",
        "[hex]=FRAMEHEX(0, 0, 6, 9, 1, E)\n[n]=FRAMECOUNT(hex*)\nRECTANGLE=1-[n],0,0,6,9,#FFFFFF\n"
        "RECTANGLE=1,<HEXA1>,#FF0000\nRECTANGLE=1,<HEXB1>,#00FF00\n");
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // Three columns of five hexagons.
    EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.png").size(), 15);
    const QImage first(Path("deck_01.png"));
    // The probe positions use 300 dots per inch, where 1 cm is about 118 pixels, so (59, 59) is
    // 0.5 cm in from the corner.
    EXPECT_EQ(first.pixel(59, 59), qRgb(255, 0, 0));
    EXPECT_EQ(first.pixel(295, 201), qRgb(0, 255, 0));
}

TEST_F(BatchRunTest, BarAndClockFramesPlaceRectangles)
{
    const QString script = WriteDeck("deck.txt",
        "[bar]=FRAMEBAR(1, 1, 5, 8, 1, 1, 3)\n[ck]=FRAMECLOCK(1, 2.5, 4, 4, 1, 1, 4)\n"
        "RECTANGLE=1,<BAR2>,#FF0000\nRECTANGLE=1,<CK1>,#000000\n");
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QStringList images = FilesIn(m_dir.path(), "deck_*.png");
    ASSERT_FALSE(images.isEmpty());
    // BAR2 is 2.5,4,1,1 and CK1 4.5,4,1,1.
    const QImage first(Path(images.first()));
    // The probes are the centres of BAR2 (3, 4.5 cm) and CK1 (5, 4.5 cm). At 300 DPI, 3 cm is
    // 354.3 pixels, 4.5 cm is 531.5 and 5 cm is 590.6.
    EXPECT_EQ(first.pixel(354, 531), qRgb(255, 0, 0));
    EXPECT_EQ(first.pixel(591, 531), qRgb(0, 0, 0));
}

TEST_F(BatchRunTest, ImageChecksDisableLinesAndPlaceholdersStandInForMissingImages)
{
    // A line the image check disables fails the run, with its message.
    const QString filtered = WriteDeck("filter.txt", SmallDeck(1) + "IMAGEFILTER=LINEAR,normal\n");
    const RunResult failed = Run({ filtered, "/CREATEPNG" });
    ASSERT_TRUE(failed.Finished);
    EXPECT_NE(failed.ExitCode, 0);
    EXPECT_TRUE(failed.Errors.contains("Invalid blend <NORMAL>")) << failed.Errors.toStdString();

    // A missing brush picture becomes a black placeholder in its folder for the build, which
    // deletes it at its end.
    const QString script = WriteDeck("goblin.txt",
        BlankDeck("BRUSH=1,CUSTOM,art/goblin.png,1,1.5\nRECTANGLE=1,0,0,100%,100%,#FF0000,#FF0000,0\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QStringList cards = FilesIn(m_dir.path(), "goblin_*.png");
    ASSERT_EQ(cards.size(), 1) << result.Errors.toStdString();
    const QImage card(Path(cards.first()));
    ASSERT_FALSE(card.isNull());
    // A pixel counts as dark only when both its grey level and its red are below 128, so the red
    // rectangle's pixels never count. More than half dark shows the black placeholder brush covers
    // the card.
    int dark = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            dark += qGray(card.pixel(x, y)) < 128 && qRed(card.pixel(x, y)) < 128;
    EXPECT_GT(dark, card.width() * card.height() / 2);
    // The placeholder's folder is left in place, but the picture inside it is gone after the
    // build.
    EXPECT_TRUE(QFileInfo(Path("art")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path("art/goblin.png")));
}

TEST_F(BatchRunTest, BadHtmlLinesAreNamedAndNothingIsWritten)
{
    const QString script = WriteDeck("html.txt",
        SmallDeck(1)
            + "HTMLTEXT=1,Hello,0,0,6,6,#FFFFFF,0,E1\nHTMLTEXT=1,Hello,0,0,6\n"
              "HTMLFONT=a,NoSuchFontXyz,12,B,#000000\nHTMLBORDER=a,wavy,#FF0000,0.1\n");
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_NE(result.ExitCode, 0);
    // All five texts appear in one run, so checking goes on past the first bad line. The short
    // HTMLTEXT line is reported as a wrong directive together with its text, and the bad flags and
    // border are given in capitals next to the accepted choices.
    for (const char* text :
        { "Invalid HTMLTEXT flags <E1>, only T/H/V/A/E/I/K/2/4/8/R/B/F/M/S/L/W/O/C/N/Z/X/Q/Y/P/J/G/U/D are accepted",
            "Wrong directive <", "> : HTMLTEXT=1,Hello,0,0,6", "Unknown font <NoSuchFontXyz>",
            "Invalid HTML border <WAVY>, only RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE "
            "are accepted" })
        EXPECT_TRUE(result.Errors.contains(QString::fromUtf8(text))) << text << result.Errors.toStdString();
    EXPECT_TRUE(FilesIn(m_dir.path(), "html*.png").isEmpty());
}

} // namespace

namespace {

// The member names of a zip as unzip lists them; nothing when unzip is not installed.
std::optional<QStringList> ZipMembers(const QString& zip)
{
    // unzip -Z1 prints one member name per line. When ToolOutput returns nothing, the callers skip
    // the member check and keep only their existence check.
    const std::optional<QByteArray> listing = ToolOutput(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip });
    if (!listing)
        return std::nullopt;
    return QString::fromUtf8(*listing).split(u'\n', Qt::SkipEmptyParts);
}

// ---- Page decorations and the PDF outputs of the build's end ---------------------------------

TEST_F(BatchRunTest, SavePagesWritesEveryPageWithItsShapes)
{
    // The deck has ten 6 x 9 cm cards at 300 DPI. /EXEC runs the script without a card-image
    // switch, and SAVEPAGES writes each page as a numbered PNG.
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=10\nCARDSIZE=6,9\nDPI=300\nRECTANGLE=1-10,0,0,6,9,#FF0000\n"
                       "PAGESHAPE=0,0,21,1,A,#0000FF\nSAVEPAGES=page.png\n"));
    const RunResult result = Run({ script, "/EXEC" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(m_dir.path(), "page_*.png"), (QStringList { "page_1.png", "page_2.png" }));
    const QImage first(Path("page_1.png"));
    const QImage second(Path("page_2.png"));
    // 2480 x 3508 pixels is 21 x 29.7 cm at 300 DPI, and the ten cards fill two such pages.
    ASSERT_EQ(first.size(), QSize(2480, 3508));
    // Alpha is forced to opaque before comparing, so only the colour counts. The PAGESHAPE band is
    // 21 cm wide and 1 cm tall at the top, so y = 50 falls in it on both pages. The page centre
    // holds a red card on page 1 and nothing on page 2.
    EXPECT_EQ(first.pixel(1240, 50) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(first.pixel(1240, 1754) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(1240, 50) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(second.pixel(1240, 1754) | 0xFF000000u, qRgb(255, 255, 255));
}

TEST_F(BatchRunTest, HeadersNameThePagesOfThePdf)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString cards = QStringLiteral("CARDS=10\nCARDSIZE=6,9\nDPI=50\nRECTANGLE=1-10,0,0,6,9,#FF0000\n");
    // pdftotext with "-" writes the text to stdout. A failed call gives empty text, so contains()
    // returns false instead of the test crashing.
    const auto pdfText = [this](const QString& file) {
        return QString::fromUtf8(ToolOutput("pdftotext", { Path(file) + ".pdf", "-" }).value_or(QByteArray()));
    };
    // {P} and {N} become the page number and page count, and a header with an empty range goes on
    // every page.
    const QString all = WriteDeck("all.txt", cards + QStringLiteral("HEADER=,Page {P} of {N},RIGHT\n"));
    const RunResult first = Run({ all, "/CREATEPDF" });
    ASSERT_TRUE(first.Finished);
    EXPECT_EQ(first.ExitCode, 0) << first.Errors.toStdString();
    EXPECT_TRUE(pdfText("all").contains("Page 1 of 2"));
    EXPECT_TRUE(pdfText("all").contains("Page 2 of 2"));
    const QString some = WriteDeck("some.txt", cards + QStringLiteral("HEADER=2-3,Page {P} of {N},RIGHT\n"));
    ASSERT_EQ(Run({ some, "/CREATEPDF" }).ExitCode, 0);
    // Range 2-3 on a two-page PDF covers only page 2, so page 1 carries no header text.
    EXPECT_FALSE(pdfText("some").contains("Page 1 of 2"));
    EXPECT_TRUE(pdfText("some").contains("Page 2 of 2"));
}

TEST_F(BatchRunTest, PdfFunctionsAndDirectivesWriteTheirFilesAfterTheBuild)
{
    if (!HasPdfInfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    const QString source
        = WriteDeck("src.txt", QStringLiteral("CARDS=10\nCARDSIZE=6,9\nDPI=50\nRECTANGLE=1-10,0,0,6,9,#FF0000\n"));
    ASSERT_EQ(Run({ source, "/CREATEPDF" }).ExitCode, 0);
    ASSERT_EQ(PdfInfoField(Path("src.pdf"), "Pages"), "2");
    const QString script = WriteDeck("deck.txt",
        SmallDeck(1)
            + QStringLiteral("[n]=PDFPAGES(\"src.pdf\")\n"
                             "[m]=PDFMERGE(\"merged.pdf\", \"src.pdf|src.pdf\", \"1|1-2\", \"0|90\")\n"
                             "TEXT=1,[n] [m],0,0,1,1\n"
                             "MODULEPDF=form.pdf,src.pdf,1,0.2,0.2,0.5,0.2,Hello\n"));
    const RunResult result = Run({ script, "/EXEC" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // With -f and -l, pdfinfo lists each page of 1 to 3 with its rotation, and PdfInfoValue picks
    // those entries by their exact names.
    const QString merged = PdfInfo(Path("merged.pdf"), { "-f", "1", "-l", "3" }).value_or(QString());
    EXPECT_EQ(PdfInfoValue(merged, "Pages"), "3");
    EXPECT_EQ(PdfInfoValue(merged, "Page    1 rot"), "0");
    EXPECT_EQ(PdfInfoValue(merged, "Page    2 rot"), "90");
    EXPECT_EQ(PdfInfoValue(merged, "Page    3 rot"), "90");
    // MODULEPDF makes form.pdf from src.pdf with a text field, which pdfinfo reports as an
    // AcroForm.
    EXPECT_EQ(PdfInfoField(Path("form.pdf"), "Form"), "AcroForm");
}

} // namespace

TEST_F(BatchRunTest, AStoredDeckIsBuiltOnByAnotherScript)
{
    const QString settings = QStringLiteral("CARDSIZE=6,9\nDPI=50\n");
    // There is no CARDS line: the range 1-3 makes three blue cards, and STORESAVE writes them to
    // cards.qvs.
    const QString first = WriteDeck("a.txt", settings + "RECTANGLE=1-3,0,0,6,9,#0000FF,#0000FF\nSTORESAVE=cards.qvs\n");
    const RunResult saved = Run({ first, "/EXEC" });
    ASSERT_TRUE(saved.Finished);
    EXPECT_EQ(saved.ExitCode, 0) << saved.Errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(Path("cards.qvs"))) << saved.Errors.toStdString();
    // The store is a zip holding a single member; without unzip only its existence is checked.
    if (const std::optional<QStringList> members = ZipMembers(Path("cards.qvs"))) {
        EXPECT_EQ(*members, QStringList { "store.qvs" });
    }

    // STORELOAD brings back the three stored blue cards, and the red rectangle is then drawn over
    // the left half of card 1.
    const QString second = WriteDeck("b.txt", settings + "STORELOAD=cards.qvs\nRECTANGLE=1,0,0,3,9,#FF0000,#FF0000\n");
    const RunResult built = Run({ second, "/CREATEPNG" });
    ASSERT_TRUE(built.Finished);
    EXPECT_EQ(built.ExitCode, 0) << built.Errors.toStdString();
    const QStringList images = FilesIn(m_dir.path(), "b_*.png");
    ASSERT_EQ(images.size(), 3) << images.join(' ').toStdString() << built.Errors.toStdString();
    // 6 x 9 cm at 50 DPI is 118 x 177 pixels; the red half covers the left of card 1 only.
    const QImage card1(Path(images[0]));
    const QImage card2(Path(images[1]));
    // 6 cm at 50 DPI is 118 pixels and the red half is 3 cm, 59 pixels, so x = 20 is red and x =
    // 100 blue on card 1, while card 2 is all blue.
    EXPECT_EQ(card1.pixel(20, 90), qRgb(255, 0, 0));
    EXPECT_EQ(card1.pixel(100, 90), qRgb(0, 0, 255));
    EXPECT_EQ(card2.pixel(20, 90), qRgb(0, 0, 255));
}

TEST_F(BatchRunTest, AStoreSavedAgainReplacesTheOldFile)
{
    // A file that is not a store already has the name, and saving again must replace it.
    WriteBytes(Path("cards.qvs"), "not a store");
    const QString deck = WriteDeck("a.txt", "CARDSIZE=1,1\nDPI=50\nCARDS=2\nSTORESAVE=cards.qvs\n");
    const RunResult saved = Run({ deck, "/EXEC" });
    ASSERT_TRUE(saved.Finished);
    EXPECT_EQ(saved.ExitCode, 0) << saved.Errors.toStdString();
    if (const std::optional<QStringList> members = ZipMembers(Path("cards.qvs"))) {
        EXPECT_EQ(*members, QStringList { "store.qvs" });
    }
    // After the save, no file ending in .partial remains in the folder.
    EXPECT_TRUE(FilesIn(m_dir.path(), "*.partial").isEmpty());
}

TEST_F(BatchRunTest, AScriptBuildsAnotherOneAndWaitsForIt)
{
    WriteDeck("child.txt", SmallDeck(1));
    // The parent asks for child.txt and then for itself. Only the child's build runs.
    const QString parent = WriteDeck("parent.txt", BlankDeck("QUARVEX=child.txt,PNG\nQUARVEX=parent.txt,PNG\n"));
    const RunResult result = Run({ parent, "/EXEC" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(m_dir.path(), "child_*.png"), QStringList { "child_1.png" });
    // The parent never started itself: it made no card files of its own.
    EXPECT_TRUE(FilesIn(m_dir.path(), "parent_*").isEmpty());
}

TEST_F(BatchRunTest, AScriptRunsAnotherOncePerCardOfItsRangeAndLoopsEnd)
{
    // Each build of the child logs one line to runs.txt.
    WriteDeck("child.txt", BlankDeck("LOG=1,runs.txt,run\n"));
    // The ninth QUARVEX parameter, 1-3, runs the child once for each of cards 1 to 3, so runs.txt
    // gets three lines.
    const QString parent = WriteDeck("parent.txt", BlankDeck("QUARVEX=child.txt,,,,,,,,1-3\n", 3));
    const RunResult result = Run({ parent, "/EXEC" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    QFile runs(Path("runs.txt"));
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    EXPECT_EQ(runs.readAll().count('\n'), 3);

    // Two scripts that start each other stop at the nesting limit.
    WriteDeck("ping.txt", BlankDeck("QUARVEX=pong.txt\n"));
    // Each pong build logs one line, and fewer than three lines shows the mutual chain stops
    // early.
    WriteDeck("pong.txt", BlankDeck("QUARVEX=ping.txt\nLOG=1,pongs.txt,pong\n"));
    const RunResult loop = Run({ Path("ping.txt"), "/EXEC" });
    ASSERT_TRUE(loop.Finished);
    QFile pongs(Path("pongs.txt"));
    ASSERT_TRUE(pongs.open(QIODevice::ReadOnly));
    // The exit code is not checked here: the test needs only the loop to finish and to stop within
    // the limit.
    EXPECT_LE(pongs.readAll().count('\n'), 2);
}

TEST_F(BatchRunTest, AnImageOfAnotherScriptIsMadeOncePerBuild)
{
    WriteDeck("child.txt", "LOG=1,childruns.txt,made\nRECTANGLE=1,0,0,6,9,#00FF00,#00FF00\n");
    const QString parent = WriteDeck("parent.txt",
        BlankDeck("[W]=INFOFILE(EW, IMAGECREATE(\"child.txt\"))\n[AGAIN]=INFOFILE(E, IMAGECREATE(child.txt))\n"
                  "LOG=1,widths.txt,[W] [AGAIN]\n"));
    const RunResult result = Run({ parent, "/EXEC" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    QFile widths(Path("widths.txt"));
    ASSERT_TRUE(widths.open(QIODevice::ReadOnly)) << result.Errors.toStdString();
    // 1709 is the created image's width, and 1 says the file exists.
    EXPECT_EQ(widths.readAll().trimmed(), "1709 1");
    QFile runs(Path("childruns.txt"));
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    EXPECT_EQ(runs.readAll().count('\n'), 1);
    // The images lived in the run's own temporary folder, and went with the build.
    EXPECT_TRUE(FilesIn(m_dir.path(), "*.png").isEmpty());
    // Neither the script's folder nor the temporary folder keeps any PNG once the run ends.
    EXPECT_TRUE(QDir(TempFolder()).entryList({ "*.png" }, QDir::Files).isEmpty());
}

TEST_F(BatchRunTest, QrCodesVoronoiCellsSymbolsAndOutlinesOnTheCards)
{
    // 210 x 210 pixel cards: 2.1 cm at 254 DPI.
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=4\nCARDSIZE=2.1,2.1\nDPI=254\nBORDER=NONE\n"
                       "<V1>=0,0,0.2,0.2,#FF0000\n<V2>=0.8,0.8,0.2,0.2,#0000FF\n"
                       "QRCODE=1,HELLO,0,0,2.1,2.1\n"
                       "VORONOI=2,0,0,1,1,V*\n"
                       "SYMBOL=3,INF,0.1,0.1,0.8,0.8,#000000\n"
                       "RECTANGLE=4,0.5,0.5,1,1,#00FF00,#00FF00\nCONTOUR=4,0,0,2.1,2.1,#FF0000#0000FF,0.1\n"
                       "BLEED=4,0.5,0.5,1,1,0.4,0.4,1.2,1.2\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage qr(Path("deck_1.png"));
    ASSERT_EQ(qr.size(), QSize(210, 210));
    // A QR code has finder squares in three corners and not the fourth. (5,5), (205,5) and (5,205)
    // are dark and (35,35) is the centre of the top-left one, while (15,15) is its inner white
    // ring and (75,5) and (5,75) lie just past it.
    for (const QPoint dark : { QPoint(5, 5), QPoint(35, 35), QPoint(205, 5), QPoint(5, 205) })
        EXPECT_EQ(qr.pixel(dark), qRgb(0, 0, 0)) << dark.x() << "," << dark.y();
    for (const QPoint light : { QPoint(15, 15), QPoint(75, 5), QPoint(5, 75) })
        EXPECT_EQ(qr.pixel(light), qRgb(255, 255, 255)) << light.x() << "," << light.y();
    // When zbarimg is present, the card is also decoded back to its text.
    if (HasZbarImg()) {
        EXPECT_EQ(DecodeQr(qr, 1, 40), QByteArray("HELLO"));
    }
    const QImage cells(Path("deck_2.png"));
    // Each cell takes its seed's colour. Within the 1 x 1 cm area, (20, 20) is nearest V1 and (80,
    // 80) nearest V2.
    EXPECT_EQ(cells.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(cells.pixel(80, 80), qRgb(0, 0, 255));
    const QImage symbol(Path("deck_3.png"));
    // The INF symbol is black at its centre and on its lower-left loop, with white inside the loop
    // at (30, 50).
    EXPECT_EQ(symbol.pixel(50, 50), qRgb(0, 0, 0));
    EXPECT_EQ(symbol.pixel(30, 70), qRgb(0, 0, 0));
    EXPECT_EQ(symbol.pixel(30, 50), qRgb(255, 255, 255));
    const QImage outline(Path("deck_4.png"));
    EXPECT_EQ(outline.pixel(100, 50), qRgb(255, 0, 0)); // red inside blue on the square's top side
    EXPECT_EQ(outline.pixel(100, 54), qRgb(0, 0, 255));
    // The bleed extends the square's border rows from 50 out to 40: the red outline's row.
    EXPECT_EQ(outline.pixel(100, 40), qRgb(255, 0, 0));
    EXPECT_EQ(outline.pixel(100, 39), qRgb(255, 255, 255));
}

namespace {

TEST_F(BatchRunTest, AMazeThroughAFrameGridMakesAsManyCardsAsItsFramesWhateverTheSeed)
{
    // 40 edges, 25 walls (a 4 x 4 maze opens 15), one start and one end.
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDSIZE=1,1\n[cell]=FRAMEBOX(0, 0, 4, 4, 1, 1)\n[edge]=FRAMEPER(cell, 0.1)\n"
                       "[maze]=FRAMEMAZE(edge, 4, 4, 1, 1, S)\n[n]=FRAMECOUNT(edge, maze, mazestart, mazeend)\n"
                       "RECTANGLE=1-[n],0,0,1,1,#000000\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // A 4 x 4 grid has 5 rows of 4 horizontal edges and 5 columns of 4 vertical ones, 40 in all. A
    // maze joining 16 cells opens 15, leaving 25 walls. With one start and one end, 40 + 25 + 1 +
    // 1 = 67 cards, whichever walls are opened.
    EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.png").size(), 67) << result.Errors.toStdString();
}

TEST_F(BatchRunTest, AFramesCoordinatesStandForFourParametersOfADirective)
{
    // COOFRAME(a) stands for the frame's four values 1,1,2,2, a 2 x 2 cm rectangle starting at 1
    // cm. Its middle, 2 cm in, is 236 pixels at 300 DPI.
    const QString script = WriteDeck("deck.txt", QStringLiteral("<a>=1,1,2,2\nRECTANGLE=1,COOFRAME(a),#FF0000\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage card(Path("deck_1.png"));
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card.pixel(236, 236), qRgb(255, 0, 0));
}

} // namespace

TEST_F(BatchRunTest, OversampledCardsAreWrittenAtTheDecksPixelSize)
{
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=1\nUNIT=INCH\nCARDSIZE=1,1.5\nDPI=100\nBORDER=NONE\n"
                       "RECTANGLE=1,0,0,0.5,1.5,#FF0000,#FF0000\n"));
    // With /OVERSAMPLE=2 the saved card must still be 100 x 150, with pure colours on either side
    // of the edge at x = 50.
    const RunResult result = Run({ script, "/CREATEPNG", "/OVERSAMPLE=2" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage card(Path("deck_1.png"));
    ASSERT_EQ(card.size(), QSize(100, 150));
    EXPECT_EQ(card.pixel(25, 75), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(75, 75), qRgb(255, 255, 255));
}

// Solid 20 x 20 icons in the test's folder, one per colour name.
void WriteSolidIcons(const QString& folder, const QList<std::pair<QString, QRgb>>& icons)
{
    for (const auto& [name, colour] : icons) {
        QImage icon(20, 20, QImage::Format_RGB32);
        icon.fill(colour);
        // An ASSERT in a void helper ends only the helper when it fails. The calling test carries
        // on, and its own checks then fail on the missing icon.
        ASSERT_TRUE(icon.save(folder + u'/' + name + QStringLiteral(".png")));
    }
}

TEST_F(BatchRunTest, IconsOfKeyTextsLaidOutOnTheCards)
{
    constexpr QRgb red = qRgb(255, 0, 0);
    constexpr QRgb blue = qRgb(0, 0, 255);
    constexpr QRgb green = qRgb(0, 255, 0);
    constexpr QRgb white = qRgb(255, 255, 255);
    WriteSolidIcons(m_dir.path(), { { "red", red }, { "blue", blue }, { "green", green } });
    // 100 x 100 pixel cards; objects of 50 pixels unless the line says otherwise.
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=8\nUNIT=INCH\nCARDSIZE=1,1\nDPI=100\nBORDER=NONE\n"
                       "ICON=,A,red.png\nICON=,B,blue.png\nICON=,P,red.png\nICON=,2,blue.png\n"
                       "ICON=,A1,red.png\nICON=,B2,blue.png\nICON=,AB,green.png\n"
                       "<F1>=0,0,0.5,0.5\n<F2>=0.5,0.5,0.5,0.5\n"
                       "ICONS=1,AB,0,0,1,1,0.5,0.5\n"
                       "ICONS=2,P<2,0,0,1,1,0.5,0.5\n"
                       "ICONS=3,A>BB,0,0,1,1,0.5,0.5\n"
                       "ICONS=4,_A,0,0,1,1,0.5,0.5\n"
                       "ICONS=5,A1B2,0,0,1,1,0.5,0.5,0,,CENTER,CENTER,255,2\n"
                       "ICONS=6,AB,0,0,1,1,0.5,0.5,0,X\n"
                       "ICONS=7,AAB,0,0,1,1,0.5,0.5,0,,CENTER,CENTER,255,1,100,100,F*\n"
                       "ICONS=8,AAA,0,0,1,1,0.3,0.3,0,,CENTER,CENTER,255,1,110.5,100\n"));
    // Each key in an ICONS text is looked up among the ICON lines. A1, B2 and AB are two-character
    // keys next to the single-character ones, and F* collects frames F1 and F2 for card 7.
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    struct Probe {
        int Card;
        int X;
        int Y;
        QRgb Colour;
    };
    // Each probe reads one pixel of deck_<Card>.png, and white means nothing was drawn there.
    const Probe probes[] = {
        // Two keys side by side, centred vertically.
        { 1, 25, 50, red }, { 1, 75, 50, blue }, { 1, 50, 10, white },
        // "<": 2 over P in one centred space.
        { 2, 50, 50, blue }, { 2, 10, 50, white },
        // ">": B B on the second row.
        { 3, 25, 25, red }, { 3, 75, 25, white }, { 3, 25, 75, blue }, { 3, 75, 75, blue },
        // "_": A over both spaces.
        { 4, 25, 50, red }, { 4, 75, 50, red },
        // Keys of two characters.
        { 5, 25, 50, red }, { 5, 75, 50, blue },
        // X: the shortest key wins, so AB is A then B, not the green AB.
        { 6, 25, 50, red }, { 6, 75, 50, blue },
        // Two frames for three keys: B goes into the first frame again.
        { 7, 25, 25, blue }, { 7, 75, 75, red },
        // Cells of 33.15 pixels: the third icon starts at 69 (whole-pixel cells: 67).
        { 8, 68, 50, white }, { 8, 98, 50, red } };
    for (const Probe& p : probes) {
        const QImage card(Path(QStringLiteral("deck_%1.png").arg(p.Card)));
        ASSERT_EQ(card.size(), QSize(100, 100)) << p.Card;
        EXPECT_EQ(card.pixel(p.X, p.Y), p.Colour) << "card " << p.Card << " at " << p.X << "," << p.Y;
    }
}

TEST_F(BatchRunTest, PatternsRepeatTheirImageAsOftenAsTheCardAsks)
{
    WriteSolidIcons(m_dir.path(), { { "red", qRgb(255, 0, 0) } });
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=7\nUNIT=INCH\nCARDSIZE=1,1\nDPI=100\nBORDER=NONE\n"
                       "PATTERN=1-5,red.png,1|1|1|2|3,0,0,1,1,0.2,0.2\n"
                       "PATTERN=6,red.png,0,0,0,1,1,0.2,0.2\n"
                       "PATTERN=7,red.png,2,0,0,1,1,0,0.2\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const int copies[] = { 1, 1, 1, 2, 3, 0, 0 };
    for (int card = 1; card <= 7; ++card) {
        const QImage image(Path(QStringLiteral("deck_%1.png").arg(card)));
        ASSERT_EQ(image.size(), QSize(100, 100)) << card;
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        // Each icon is 20 x 20, 400 red pixels, so the red count gives the number of copies. Cards
        // 1-5 take the counts 1|1|1|2|3 in turn, card 6 asks for 0, and card 7 asks for 2 but
        // gives a width of 0.
        EXPECT_EQ(red, copies[card - 1] * 400) << card;
    }
}

TEST_F(BatchRunTest, MosaicsDrawOnePageOfTheFoldersPackedImages)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("art"));
    const std::pair<const char*, int> squares[] = { { "red", 60 }, { "blue", 50 }, { "green", 40 } };
    for (const auto& [name, side] : squares) {
        QImage square(side, side, QImage::Format_RGB32);
        // QColor names follow the SVG colour names, where "green" is 0, 128, 0, which is why the
        // expected green below is not 0, 255, 0.
        square.fill(QColor(QString::fromLatin1(name)));
        // 100 DPI, the deck's: the pictures keep their pixel sizes.
        square.setDotsPerMeterX(3937);
        square.setDotsPerMeterY(3937);
        ASSERT_TRUE(square.save(Path(QStringLiteral("art/%1.png").arg(QString::fromLatin1(name)))));
    }
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=4\nUNIT=INCH\nCARDSIZE=1,1\nDPI=100\nBORDER=NONE\n"
                       "MOSAIC=1,art,0,0,1,1\nMOSAIC=2,art,0,0,1,1,2\nMOSAIC=3,art,0,0,1,1,2,H\n"
                       "MOSAIC=4,art,0,0,1,1,1,,0\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    const auto at = [&](int card, int x, int y) {
        return QImage(Path(QStringLiteral("deck_%1.png").arg(card))).pixel(x, y);
    };
    constexpr QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 128, 0), white = qRgb(255, 255, 255);
    // The tallest first; 50 fits neither beside nor below 60 on a 100-pixel page, 40 does.
    EXPECT_EQ(at(1, 30, 30), red);
    EXPECT_EQ(at(1, 80, 20), green);
    EXPECT_EQ(at(1, 80, 70), white);
    EXPECT_EQ(at(2, 25, 25), blue);
    // The parameter 2 selects the second page of the packing, which holds only the 50-pixel blue
    // square in its top-left corner.
    EXPECT_EQ(at(2, 75, 75), white);
    // H mirrors the page: the first image starts at the right edge.
    EXPECT_EQ(at(3, 75, 25), blue);
    EXPECT_EQ(at(3, 25, 25), white);
    // A zoom of 0 draws nothing.
    EXPECT_EQ(at(4, 30, 30), white);
}

TEST_F(BatchRunTest, AnSvgIconConvertedByTheVectorEditorKeepsItsAlpha)
{
    if (QStandardPaths::findExecutable(QStringLiteral("inkscape")).isEmpty())
        GTEST_SKIP() << "no inkscape";
    WriteBytes(Path("dot.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
        "<circle cx=\"20\" cy=\"20\" r=\"20\" fill=\"#FF0000\"/></svg>");
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=1\nUNIT=INCH\nCARDSIZE=1,1\nDPI=100\nBORDER=NONE\n"
                       "RECTANGLE=1,0,0,1,1,#0000FF,#0000FF\nICON=,D,dot.svg\nICONS=1,D,0,0,1,1,0.5,0.5\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage card(Path("deck_1.png"));
    ASSERT_EQ(card.size(), QSize(100, 100));
    // The circle fills the centre of its 50-pixel space; the corners outside it stay blue.
    EXPECT_EQ(card.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(27, 27), qRgb(0, 0, 255));
    EXPECT_EQ(card.pixel(73, 73), qRgb(0, 0, 255));
}

// Both scripts are built by child instances; only the cards that differ are written, and neither
// the children's images nor the copy of the script stay behind.
TEST_F(BatchRunTest, PrintCompareWritesOnlyTheCardsThatChanged)
{
    // old.txt is the three-card red, blue, red deck.
    WriteDeck("old.txt", SmallDeck(3));
    const QString compared = BlankDeck(QStringLiteral("[FILL]=#FF0000|#00FF00|#FF0000\n"
                                                      "RECTANGLE=,0,0,100%,100%,#000000,[FILL],0\n"),
        4);
    // The new deck has four cards whose three fill values repeat: red, green, red, red. Compared
    // with old.txt, card 2 changed from blue to green and card 4 has no old card, while cards 1
    // and 3 match.
    const QString script = WriteDeck("deck.txt", compared + QStringLiteral("COMPARE=old.txt\nPRINT=COMPARE\n"));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.png"), (QStringList { "deck_2.png", "deck_4.png" }));
    // The only .txt files left are the two scripts, so the copy of the script made for the
    // comparison is gone.
    EXPECT_EQ(FilesIn(m_dir.path(), "*.txt"), (QStringList { "deck.txt", "old.txt" }));
    EXPECT_EQ(
        QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// The settings file lives beside the program: a link to the program in a folder of the test's
// own gives a run settings that no other test sees.
TEST_F(BatchRunTest, BatchesRunOnlyWhenTheSettingsAllowThemWithTheCardNumbers)
{
    ASSERT_TRUE(QDir().mkpath(Path("bin")));
    m_program = Path("bin/quarvex");
    // ::link makes a hard link, which can fail, for example across file systems, and the test is
    // then skipped.
    if (::link(QUARVEX_BINARY, m_program.toLocal8Bit().constData()) != 0)
        GTEST_SKIP() << "the program cannot be linked into the test's folder";
    // go.sh appends its first two arguments and the base name of its third to ran.txt, one line
    // per call.
    WriteBytes(Path("go.sh"), "echo \"$1 $2 $(basename \"$3\")\" >> ran.txt\n");
    const QString script = WriteDeck("deck.txt", SmallDeck(3) + QStringLiteral("BATCH=go.sh,SE\n"));
    for (const auto& [setting, runs] : { std::pair { "0", QStringList {} },
             std::pair { "2", QStringList { "0 3 deck.txt", "3 3 deck.txt" } } }) {
        // With enable_batch=0 the batch does not run at all. With 2 it runs twice for the
        // three-card deck, receiving 0 3 and then 3 3 before the script.
        WriteBytes(Path("bin/Quarvex.ini"), QByteArray("[main]\nenable_batch=") + setting + "\n");
        QFile::remove(Path("ran.txt"));
        const RunResult result = Run({ script, "/CREATEPNG" });
        ASSERT_TRUE(result.Finished);
        EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
        QFile ran(Path("ran.txt"));
        // A missing ran.txt is read as no lines.
        const QStringList lines = ran.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(ran.readAll()).split(u'\n', Qt::SkipEmptyParts)
            : QStringList();
        EXPECT_EQ(lines, runs) << setting;
    }
}

TEST_F(BatchRunTest, AListRunsItsScriptsInOrderAndStopsAtOneThatFails)
{
    ASSERT_TRUE(QDir().mkpath(Path("scripts")) && QDir().mkpath(Path("lists")) && QDir().mkpath(Path("elsewhere")));
    WriteDeck("scripts/a.txt", SmallDeck(2));
    // b.txt holds two VISUAL lines and fails. a.txt before it is built, and c.txt after it is not.
    WriteDeck("scripts/b.txt", QStringLiteral("CARDS=2\nVISUAL=\nVISUAL=\nENDVISUAL\n"));
    WriteDeck("scripts/c.txt", SmallDeck(1));
    // Relative names stand for the list file's folder, wherever the program runs from.
    WriteBytes(Path("lists/list.txt"), "../scripts/a.txt\n../scripts/b.txt\n../scripts/c.txt\n");
    // /LIST comes first and the list file last. The script names in the list are relative to
    // lists/, not to the folder the program runs from.
    const RunResult result = Run({ "/LIST", "/CREATEPNG", Path("lists/list.txt") });
    ASSERT_TRUE(result.Finished);
    EXPECT_NE(result.ExitCode, 0);
    // The "List completed (" summary is printed even though the run fails.
    EXPECT_TRUE(result.Errors.contains("List completed (")) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(Path("scripts"), "*.png"), (QStringList { "a_1.png", "a_2.png" }));

    // Every script written: each gets its PDF, titled with its name; a missing one fails the run
    // by name.
    WriteBytes(Path("lists/list.txt"), "../scripts/a.txt\n../scripts/c.txt\n../scripts/gone.txt\n");
    const RunResult pdfs = Run({ "/LIST", "/CREATEPDF", Path("lists/list.txt") });
    EXPECT_NE(pdfs.ExitCode, 0);
    EXPECT_TRUE(pdfs.Errors.contains("File not found <../scripts/gone.txt>")) << pdfs.Errors.toStdString();
    // a.pdf and c.pdf are still written although gone.txt is missing.
    ASSERT_TRUE(QFileInfo::exists(Path("scripts/a.pdf")) && QFileInfo::exists(Path("scripts/c.pdf")));
    if (!HasPdfInfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    // The PDF's Title is the script's name without its extension.
    EXPECT_EQ(PdfInfoField(Path("scripts/c.pdf"), "Title"), "c");
}

TEST_F(BatchRunTest, ACycleBuildBuildsEachSectionAloneAndLeavesTheScriptAsItWas)
{
    // Sections A and C are on and B is off. C's opening line is in lower case, so directive names
    // and ON/OFF are read without regard to case.
    const QByteArray script = "CARDS=1\nCARDSIZE=1,1\nDPI=50\n"
                              "SECTION=A,ON\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\nENDSECTION\n"
                              "SECTION=B,OFF,N\nRECTANGLE=,0,0,50%,50%,#000000,#00FF00,0\nENDSECTION\n"
                              "section=C,on\nRECTANGLE=,0,0,100%,100%,#000000,#0000FF,0\nENDSECTION\n";
    WriteBytes(Path("deck.txt"), script);
    // /CYCLEBUILD builds once per section with only that section on. deck_1.png is rewritten by
    // each build and ends with C's blue.
    const RunResult result = Run({ Path("deck.txt"), "/CYCLEBUILD", "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // The last build drew C alone.
    EXPECT_EQ(QImage(Path("deck_1.png")).pixel(10, 10), qRgb(0, 0, 255));
    // The script must read back exactly as written, although the builds changed which sections
    // were on.
    EXPECT_EQ(ReadBytes(Path("deck.txt")), script);
}

TEST_F(BatchRunTest, AnAutomaticLayoutIsAppendedAndSavedAndNothingElseIsWritten)
{
    // The script has labels but no drawing lines, and /AUTOMONO makes a layout for them.
    const QByteArray script = "CARDS=2\nCARDSIZE=2,2\nDPI=50\n[NAME]=Ann|Bob\n[COST]=1|2\n";
    WriteBytes(Path("deck.txt"), script);
    const RunResult result = Run({ Path("deck.txt"), "/AUTOMONO", "/CREATEPDF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QString saved = QString::fromUtf8(ReadBytes(Path("deck.txt")));
    EXPECT_TRUE(saved.startsWith(QString::fromUtf8(script)));
    // The layout gives [NAME] a frame covering the top half of the card.
    EXPECT_TRUE(saved.contains("<FRAME_NAME>=0%,0%,100%,50%")) << saved.toStdString();
    EXPECT_TRUE(saved.trimmed().endsWith("ENDVISUAL"));
    // Only the script changes: the /CREATEPDF switch writes no PDF in this run.
    EXPECT_FALSE(QFileInfo::exists(Path("deck.pdf")));

    // A script that does not validate gets nothing appended.
    const QByteArray broken = "CARDS=2\nVISUAL=\nVISUAL=\nENDVISUAL\n";
    WriteBytes(Path("broken.txt"), broken);
    // /AUTOCOLOR on this failing script must leave the file unchanged, byte for byte.
    const RunResult failed = Run({ Path("broken.txt"), "/AUTOCOLOR" });
    EXPECT_NE(failed.ExitCode, 0);
    EXPECT_EQ(ReadBytes(Path("broken.txt")), broken);
}
