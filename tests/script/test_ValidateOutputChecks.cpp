// Checks of the card-file, stored-card and run directives: their messages, and what FOLDER,
// DEPTH, STORELOAD, DOWNLOAD and BATCH do while the script is validated.
#include "CheckFixture.h"

#include "LocalHttpServer.h"
#include "TestFiles.h"

#include "core/u_DMBase.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck_Build.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Each test runs in its own temporary directory, which holds the script's file name, becomes the
// deck's folder and is made the process's current directory, so relative names in directives
// resolve there and files written by downloads or batches land there.
class OutputChecks : public CheckTest {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        // Only the name deck.txt is set and the test never creates that file; the batch test
        // expects this base name as the script argument.
        deck.FileName = m_dir.filePath("deck.txt");
        deck.Folder = m_dir.path();
        // Making the temporary directory current lets the folder test compare the process
        // directory before and after a validation that uses FOLDER.
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override
    {
        // Batch permission is a global on DMBase; it goes back to 0, which refuses in silence, so
        // a test that raised it cannot let later tests run batch files.
        DMBase().EnableBatch = 0;
        CheckTest::TearDown();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The log lines of one validation that hold text.
    QStringList Messages(const QStringList& lines, const QString& text)
    {
        // QStringList::filter keeps every line that holds the text as a case-sensitive substring.
        return Check(lines).filter(text);
    }

    // Created when the fixture is constructed, before SetUp, and removed with its contents when
    // the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(OutputChecks, Messages)
{
    // other.txt is a script the QUARVEX and COMPARE cases can find, and run.cmd exists so the
    // BATCH case fails on its extension rather than on its absence.
    WriteBytes(Path("other.txt"), "CARDS=1\n");
    WriteBytes(Path("run.cmd"), "echo\n");
    struct Case {
        QString line;
        QString message; // empty: the line passes
    };
    const Case cases[] = {
        {"SAVE=1,card.png", ""},
        {"SAVE=1,card.png,0,0,6", "Wrong directive"},
        {"SAVE=1,a.png,0,0,6,9,,,,,,,G", "Invalid SAVE flags <G>, only A/S/K/F/C/R/T/L/W/E/B/N are accepted"},
        {"SAVE=1,a.png,0,0,6,9,#FF00Q0", "Invalid color <#FF00Q0>"},
        {"STORE=1,maybe", "Invalid store value <maybe>, only ON/OFF are accepted"},
        {"CMYK=1,ON,missing.icc", "ICC profile not found: missing.icc"},
        {"CMYK=1,ON,,lab", "Invalid color space <LAB>, only AUTO/GRAY/RGB/CMYK/YCBCR/YCBCRK/YCCK are accepted"},
        {"CMYK=1,ON,,,high", "Invalid integer value <high>"},
        {"PNGCOMP=1,10", "Invalid compression level <10>"},
        {"PNGCOMP=1,{A},paeth", ""},
        {"PNGCOMP=1,6,best", "Invalid filter <BEST>, only NONE/SUB/UP/AVERAGE/PAETH are accepted"},
        {"COLORS=1,#FF0000,#00FF00,#0000FF,#FFFFFF,#000000", ""},
        {"COLORS=1,#FF0000,pink", "Invalid color <pink>"},
        {"COLOR=1,#FF0000,x", "Invalid Brightness/Contrast/Saturation <x>"},
        {"LOG=1-5,x.txt", ""},
        {"QUARVEX=*other.txt,png", ""},
        {"QUARVEX=other.txt,webp", "Invalid output <webp>, only BMP/JPG/PNG/GIF/GIFA/TIF/PDF are accepted"},
        {"QUARVEX=nothere.txt", "Quarvex script not found: nothere.txt"},
        {"COMPARE=other.txt", ""},
        {"COMPARE=\"nothere, too.txt\"", "Quarvex script not found: \"nothere, too.txt\""},
        {"QUARVEX=other.txt,PNG,,x", "Invalid DPI value: x"},
        {"QUARVEX=other.txt,PNG,,,x", "Invalid oversample value: x"},
        {"QUARVEX=other.txt,PNG,,,,,,,1-", "Wrong range: 1-"},
        {"BATCH=run.cmd", "Only batch files are allowed <run.cmd>"},
        {"BATCH=gone.sh", "Batch file not found <gone.sh>"},
        {"FOLDER=Z:\\nowhere", "Folder not found: Z:\\nowhere"},
        {"DEPTH=0,12", ""},
    };
    // Each case is its own validation, with CARDS=1 placed before its line.
    for (const Case& c : cases) {
        const QStringList lines = Check({ "CARDS=1", c.line });
        // A passing line is judged by its directive name, the text before '=': for SAVE=1,card.png
        // no log line may contain SAVE or Invalid.
        if (c.message.isEmpty())
            EXPECT_TRUE(lines.filter(c.line.section(u'=', 0, 0)).isEmpty() && lines.filter("Invalid").isEmpty())
                << c.line.toStdString() << ": " << lines.join(" / ").toStdString();
        else
            EXPECT_EQ(lines.filter(c.message).size(), 1) << c.line.toStdString() << ": " << lines.join(" / ").toStdString();
    }
}

TEST_F(OutputChecks, CompareKeepsTheScriptAndVisualMarksItsFirstBlock)
{
    WriteBytes(Path("old deck.txt"), "CARDS=1\n");
    // The file name holds a space, so the directive quotes it; the expected empty list means no
    // log line at all.
    const QStringList lines = Check({ "CARDS=1", "COMPARE=\"old deck.txt\"", "VISUAL=", "ENDVISUAL=", "VISUAL=", "ENDVISUAL=" });
    EXPECT_EQ(lines, QStringList()) << lines.join(" / ").toStdString();
    // The quoted name is stored as a path resolved against the deck's folder.
    EXPECT_EQ(deck.CompareScript, Path("old deck.txt"));
    // The second block leaves the bookmark where the first put it.
    EXPECT_EQ(MainWindow().Bookmarks[4], QPoint(1, 4));
}

TEST_F(OutputChecks, DepthStoresTheCanvasDepthAndRaisesTheHighestCard)
{
    // The highest card of the range, 5, becomes the deck's card count.
    Check({ "DEPTH=0-5,8" });
    EXPECT_EQ(deck.CanvasDepth, 1);
    EXPECT_EQ(deck.Cards, 5);
    Check({ "DEPTH=1-5,8" });
    EXPECT_EQ(deck.CanvasDepth, 3);
    // With RANGE=10 before it, the same range 1-5 counts 15 cards, ten more than without RANGE.
    Check({ "RANGE=10", "DEPTH=1-5,8" });
    EXPECT_EQ(deck.Cards, 15);
    Check({ "RANGE=10", "DEPTH=0-5,8" });
    EXPECT_EQ(deck.CanvasDepth, 1);
    // A LOG range raises the card count in the same way as a DEPTH range.
    Check({ "RANGE=10", "LOG=1-5,x.txt" });
    EXPECT_EQ(deck.Cards, 15);
}

TEST_F(OutputChecks, FolderChangesTheDecksFolderOnlyAndResolvesFromTheScript)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("art/more"));
    // Taken before validating, to show that FOLDER leaves the process directory alone.
    const QString before = QDir::currentPath();
    // The second FOLDER resolves against the first and accepts a backslash: art, then art\more,
    // gives the cleaned path art/more.
    const QStringList lines = Check({ "FOLDER=art", "FOLDER=art\\more" });
    EXPECT_EQ(deck.Folder, QDir::cleanPath(Path("art/more"))) << lines.join(" / ").toStdString();
    EXPECT_EQ(QDir::currentPath(), before);
    // Each validation starts again from the script's folder.
    EXPECT_EQ(Check({ "FOLDER=Z:\\nowhere", "FOLDER=art" }).filter("Folder not found: Z:\\nowhere").size(), 1);
    EXPECT_EQ(deck.Folder, QDir::cleanPath(Path("art")));
}

TEST_F(OutputChecks, StoreLoadFindsTheBareNameInTheDecksFolder)
{
    // A separate deck writes a two-card store file into the test directory.
    TDeck source;
    ASSERT_TRUE(source.Store->OpenStore());
    ASSERT_TRUE(source.Store->AppendCard(1) && source.Store->AppendCard(2));
    ASSERT_EQ(source.SaveStore(Path("deck.qvs"), true), QString());
    // sub\deck.qvs does not exist; the store is found under its bare name deck.qvs in the deck's
    // folder.
    const QStringList lines = Check({ "STORELOAD=sub\\deck.qvs" });
    EXPECT_TRUE(lines.filter("Missing").isEmpty()) << lines.join(" / ").toStdString();
    EXPECT_TRUE(deck.StoreLoaded);
    // Loading the store makes its two cards the deck's card count.
    EXPECT_EQ(deck.Cards, 2);
    // A store found nowhere logs one Missing message and clears StoreLoaded left by the previous
    // validation.
    EXPECT_EQ(Check({ "STORELOAD=none.qvs" }).filter("Missing store file <none.qvs>").size(), 1);
    EXPECT_FALSE(deck.StoreLoaded);
}

TEST_F(OutputChecks, StoreSaveRecordsTheFileForTheBuild)
{
    // Surrounding spaces are trimmed and the files are kept in script order.
    Check({ "STORESAVE= out/cards.qvs ", "STORESAVE=more.qvs" });
    EXPECT_EQ(deck.StoreSaveFiles, QStringList({ "out/cards.qvs", "more.qvs" }));
    // A validation without STORESAVE leaves the list empty, so the list is rebuilt on every run.
    Check({ "CARDS=1" });
    EXPECT_TRUE(deck.StoreSaveFiles.isEmpty());
}

TEST_F(OutputChecks, DownloadsNameTheirFilesFromTheAddressOrTheCardNumber)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The PNG bytes of a 3x2 red image, served under two names; the inner scope ends the buffer
    // before the bytes are handed to the server.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    server.Serve("/x/a.png", 200, png);
    server.Serve("/x/b.png", 200, png);
    // Answers 200 with bytes that are no picture, so the download succeeds but the content cannot
    // be used.
    server.Serve("/x/bad.png", 200, "not a picture");
    const QString base = server.BaseUrl() + "/x/";
    // Two addresses joined by '|' and no name pattern: each file is named from its address, a.png
    // and b.png, and no log line mentions a download.
    EXPECT_EQ(Check({ "DOWNLOAD=" + base + "a.png|" + base + "b.png" }).filter("download").size(), 0);
    EXPECT_TRUE(QFileInfo::exists(Path("a.png")) && QFileInfo::exists(Path("b.png")));
    // With the pattern img{§}.png the two addresses give img1.png and img2.png.
    Check({ "DOWNLOAD=" + base + "a.png|" + base + "b.png,img{\u00A7}.png" });
    EXPECT_TRUE(QFileInfo::exists(Path("img1.png")) && QFileInfo::exists(Path("img2.png")));
    // The bad content logs one error naming the address and leaves no file behind.
    EXPECT_EQ(Check({ "DOWNLOAD=" + base + "bad.png" }).filter("Error during download of <" + base + "bad.png>").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(Path("bad.png")));
    // An address with another scheme than http is refused with a message.
    EXPECT_EQ(Check({ "DOWNLOAD=ftp://host/a.png,z.png" }).filter("must start with <http://>").size(), 1);
}

TEST_F(OutputChecks, BatchesRunOnlyWhenPermittedAndNeverInAPreview)
{
    // The script appends its first two arguments and the base name of its third to ran.txt, one
    // line per run.
    WriteBytes(Path("go.sh"), "echo \"$1 $2 $(basename \"$3\")\" >> ran.txt\n");
    // Reads the lines of ran.txt so far; an absent file means no run yet.
    const auto runs = [&] {
        QFile ran(Path("ran.txt"));
        return ran.open(QIODevice::ReadOnly) ? QString::fromUtf8(ran.readAll()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
    };
    // The default refuses, in silence.
    EXPECT_TRUE(Check({ "CARDS=3", "BATCH=go.sh" }).filter("BATCH").isEmpty());
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_TRUE(deck.Batches.empty());

    // EnableBatch 2 lets the batch run during validation.
    DMBase().EnableBatch = 2;
    Check({ "CARDS=3", "BATCH=go.sh" });
    // The single line traced: go.sh received 0, 3 and a path whose base name is deck.txt.
    EXPECT_EQ(runs(), QStringList { "0 3 deck.txt" });
    // With flags SE the batch is recorded on the deck, but ran.txt still holds one line, so
    // nothing ran during this validation.
    Check({ "CARDS=3", "BATCH=go.sh,SE" });
    EXPECT_EQ(runs().size(), 1);
    ASSERT_EQ(deck.Batches.size(), 1u);
    EXPECT_EQ(deck.Batches[0].Flags, "SE");
    EXPECT_EQ(Check({ "BATCH=go.sh,X" }).filter("Invalid BATCH flags <X>, only V/S/C/E are accepted").size(), 1);
    // Not in an inactive branch, not in a preview.
    Check({ "IF=1=2", "BATCH=go.sh", "ENDIF" });
    // QuickBuild marks a preview; it is cleared again at once so later checks in this test build
    // normally.
    MainWindow().QuickBuild = true;
    Check({ "BATCH=go.sh" });
    MainWindow().QuickBuild = false;
    // Neither the inactive IF branch nor the preview added a run.
    EXPECT_EQ(runs().size(), 1);

    // A batch run with nobody to ask answers No.
    DMBase().EnableBatch = 1;
    // Still one line afterwards: with EnableBatch 1 the question gets No and the batch does not
    // run.
    Check({ "BATCH=go.sh" });
    EXPECT_EQ(runs().size(), 1);
}

} // namespace
