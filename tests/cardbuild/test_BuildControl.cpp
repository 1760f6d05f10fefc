// The lines that steer a build: FOR ... NEXT loops, the card copies laid out before the first
// card, the BORDER of each card and the steps at the end of a build.
#include "cardbuild/BuildFixture.h"
#include "cardbuild/u_ChangedCards.h"
#include "core/u_ChildInstance.h"

#include "TestImages.h"
#include "RecordedMessages.h"
#include "OutsideTools.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A 100 x 100 pixel card without border.
QStringList SmallCard(const QStringList& lines)
{
    return QStringList { "CARDSIZE=1,1", "DPI=254", "BORDER=NONE" } + lines;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST_F(BuildTest, AForLoopDrawsItsBodyOncePerValue)
{
    Build(SmallCard({ "FOR=A,0,3", "RECTANGLE=1,{A*0.25},0.2,0.1,0.1,#000000", "NEXT" }), 1);
    const QImage card = StoredCard(1);
    for (const int x : { 5, 30, 55, 80 })
        EXPECT_EQ(At(card, x, 25), 0x000000u) << x;
    EXPECT_EQ(At(card, 15, 25), 0xFFFFFFu);
    EXPECT_EQ(At(card, 95, 25), 0xFFFFFFu);
}

// The counter after the loop tells how often the body ran: COUNTER B adds one per run.
TEST_F(BuildTest, ForLoopsRunAsOftenAsTheirBoundsAndStepSay)
{
    struct Case {
        const char* For;
        int32_t Runs;
        int32_t CounterAfter;
    };
    for (const Case& c : { Case { "FOR=A,1,4", 4, 5 }, Case { "FOR=A,5,1", 0, 0 }, Case { "FOR=A,5,1,-1", 5, 0 },
             Case { "FOR=A,1,4,0", 0, 0 }, Case { "FOR=A,1,10,{1+2}", 4, 13 } }) {
        Build(SmallCard({ "COUNTER=1,B,0", c.For, "COUNTER=1,B,{B+1}", "NEXT", "COUNTER=1,C,{A}" }), 1);
        EXPECT_EQ(deck.Counters.Counters[1].Value, c.Runs) << c.For;
        if (c.Runs > 0) {
            EXPECT_EQ(deck.Counters.Counters[2].Value, c.CounterAfter) << c.For;
        }
    }
}

TEST_F(BuildTest, NestedLoopsCloseInsideOut)
{
    Build(SmallCard({ "COUNTER=1,C,0", "FOR=A,1,3", "FOR=B,1,2", "COUNTER=1,C,{C+1}", "NEXT", "NEXT" }), 1);
    EXPECT_EQ(deck.Counters.Counters[2].Value, 6);
    EXPECT_EQ(deck.Counters.Counters[0].Value, 4);
    EXPECT_EQ(deck.Counters.Counters[1].Value, 3);
}

// Declining the question ends the endless inner loop without taking over the outer NEXT.
TEST_F(BuildTest, AnEndlessLoopEndsWhenTheUserSaysNo)
{
    RecordedMessages no;
    Build(SmallCard({ "COUNTER=1,C,0", "FOR=A,1,2", "FOR=B,1,1", "COUNTER=1,B,0", "NEXT",
                        "COUNTER=1,C,{C+1}", "NEXT" }),
        1);
    EXPECT_EQ(no.Asked.size(), 2);
    EXPECT_EQ(no.Asked.value(0),
        "It seems to me that there is an infinite FOR..NEXT loop, do you want to continue?");
    EXPECT_EQ(deck.Counters.Counters[2].Value, 2);
    EXPECT_EQ(deck.Counters.Counters[0].Value, 3);
}

// Cards 1 and 2 red and blue over the whole 6 x 9 cm card (nine to an A4 page), the rest white.
QStringList TwoColouredCards(const QStringList& lines)
{
    return QStringList { "BORDER=NONE", "RECTANGLE=1,0,0,6,9,#FF0000", "RECTANGLE=2,0,0,6,9,#0000FF" } + lines;
}

QRgb Centre(const QImage& image)
{
    return At(image, image.width() / 2, image.height() / 2);
}

TEST_F(BuildTest, CopyCardsCycleTheSourceCardsAndTurnThemWithFlagF)
{
    Validate(TwoColouredCards({ "RECTANGLE=1,0,0,6,1,#00FF00", "COPYCARD=5-8,1-2", "COPYCARD=9,1,F" }));
    SetCards(9);
    engine.Build(deck);
    for (const auto& [card, colour] : { std::pair { 5, 0xFF0000u }, { 6, 0x0000FFu }, { 7, 0xFF0000u },
             { 8, 0x0000FFu }, { 4, 0xFFFFFFu } })
        EXPECT_EQ(Centre(StoredCard(card)), colour) << card;
    // The green band at the top of card 1 is at the bottom of its turned copy.
    const QImage turned = StoredCard(9);
    EXPECT_EQ(At(turned, 300, 10), 0xFF0000u);
    EXPECT_EQ(At(turned, 300, turned.height() - 10), 0x00FF00u);
    EXPECT_EQ(At(StoredCard(5), 300, 10), 0x00FF00u);
}

TEST_F(BuildTest, ADuplexBackGoesToTheMirroredColumnOfTheNextPage)
{
    Validate(TwoColouredCards({ "DUPLEX=1,2" }));
    // Fronts start after the ninth card: card 10 is in column 1 of page 2.
    deck.LastCard = 9;
    SetCards(27);
    engine.Build(deck);
    EXPECT_EQ(Centre(StoredCard(10)), 0xFF0000u);
    EXPECT_EQ(Centre(StoredCard(21)), 0x0000FFu);
    EXPECT_EQ(Centre(StoredCard(19)), 0xFFFFFFu);
    EXPECT_EQ(deck.LastCard, 9);

    // A second build without validation places the same copies.
    engine.Build(deck);
    EXPECT_EQ(Centre(StoredCard(21)), 0x0000FFu);
}

TEST_F(BuildTest, AHorizontalFoldNeedsAnEvenNumberOfRows)
{
    RecordedMessages answers;
    const QStringList history = Build(TwoColouredCards({ "FOLD=1,2,1,H" }), 9);
    EXPECT_TRUE(history.contains("4: FOLD can only be used with an even number of rows of cards"))
        << history.join('\n').toStdString();
    EXPECT_TRUE(answers.Shown.contains("Horizontal folding works only with an even number of rows of cards."));
    EXPECT_FALSE(deck.FoldFront.isEmpty());
}

// Validation comments such lines out; one that reaches the build anyway places nothing.
TEST_F(BuildTest, InlineFunctionsInDuplexAreRefused)
{
    RecordedMessages answers;
    Validate(TwoColouredCards({ "DUPLEX=1,2" }));
    deck.WorkLines.last() = QStringLiteral("DUPLEX=1,RANGEADD(\"1\",\"2\")");
    SetCards(9);
    engine.Build(deck);
    EXPECT_TRUE(answers.Shown.contains(
        "Inline functions in DUPLEX directive are not supported, define a label(s) with that function instead."));
    EXPECT_EQ(Centre(StoredCard(3)), 0xFFFFFFu);
}

TEST_F(BuildTest, EveryCardGetsAOnePixelBlackOutlineUnlessBorderIsNone)
{
    Build({ "CARDSIZE=1,1", "DPI=254" }, 2);
    for (const int32_t card : { 1, 2 }) {
        const QImage image = StoredCard(card);
        for (const QPoint p : { QPoint(0, 60), QPoint(99, 50), QPoint(50, 99), QPoint(50, 0) })
            EXPECT_EQ(At(image, p.x(), p.y()), 0x000000u) << card << " " << p.x() << "," << p.y();
        EXPECT_EQ(At(image, 1, 60), 0xFFFFFFu);
        EXPECT_EQ(At(image, 98, 50), 0xFFFFFFu);
    }
    Build({ "CARDSIZE=1,1", "DPI=254", "BORDER=NONE" }, 1);
    EXPECT_EQ(InkBounds(StoredCard(1)), QRect());
}

TEST_F(BuildTest, BorderColourThicknessAndTheCardsWithoutBorder)
{
    Build({ "CARDSIZE=1,1", "DPI=254", "BORDER=RECTANGLE,#FF0000,0.05", "PAGE=21,29.7,PORTRAIT,,,2" }, 2);
    const QImage image = StoredCard(1);
    EXPECT_EQ(At(image, 0, 50), 0xFF0000u);
    // Five pixels wide, centred on the card's edge.
    EXPECT_EQ(At(image, 2, 50), 0xFF0000u);
    EXPECT_EQ(At(image, 3, 50), 0xFFFFFFu);
    EXPECT_EQ(InkBounds(StoredCard(2)), QRect());
}

TEST_F(BuildTest, RoundedBordersCutTheCornersAndMarksDrawOnlyThem)
{
    Build({ "CARDSIZE=1,1", "DPI=254", "BORDER=ROUNDED" }, 1);
    QImage image = StoredCard(1);
    EXPECT_EQ(At(image, 0, 50), 0x000000u);
    EXPECT_EQ(At(image, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(image, 99, 99), 0xFFFFFFu);

    Build({ "CARDSIZE=1,1", "DPI=254", "BORDER=MARK" }, 1);
    image = StoredCard(1);
    // Marks of 10 pixels from each corner along both edges (the one-pixel pen leaves each
    // mark's last point), nothing between them.
    for (const QPoint p : { QPoint(0, 0), QPoint(0, 9), QPoint(9, 0), QPoint(99, 9), QPoint(90, 0), QPoint(99, 99),
             QPoint(91, 99), QPoint(0, 91) })
        EXPECT_EQ(At(image, p.x(), p.y()), 0x000000u) << p.x() << "," << p.y();
    for (const QPoint p : { QPoint(0, 50), QPoint(50, 0), QPoint(99, 50), QPoint(50, 99), QPoint(0, 11), QPoint(90, 99), QPoint(0, 90) })
        EXPECT_EQ(At(image, p.x(), p.y()), 0xFFFFFFu) << p.x() << "," << p.y();
}

// A card twice as wide as high divides its height by 5 x 1/2 = 2.5 rounded to 2, not 3: the
// corners take 25 pixels of each side, so the left side is straight only from 25 down.
TEST_F(BuildTest, RoundedBorderCornersRoundTheirHeightRatioHalfToEven)
{
    Build({ "CARDSIZE=2,1", "DPI=254", "BORDER=ROUNDED" }, 1);
    const QImage image = StoredCard(1);
    EXPECT_EQ(At(image, 0, 15), 0xFFFFFFu);
    EXPECT_EQ(At(image, 0, 30), 0x000000u);
}

// A build of a script saved in a folder of its own, which is the current folder.
class BuildInFolderTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        deck.FileName = Path("deck.txt");
        deck.Folder = m_dir.path();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override
    {
        DMBase().EnableBatch = 0;
        BuildTest::TearDown();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QStringList Runs() const
    {
        QFile ran(Path("ran.txt"));
        return ran.open(QIODevice::ReadOnly) ? QString::fromUtf8(ran.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                             : QStringList();
    }

    QTemporaryDir m_dir;
};

TEST_F(BuildInFolderTest, BatchesRunAtTheStartAfterEachPassAndAtTheEnd)
{
    WriteBytes(Path("go.sh"), "echo \"$1 $2 $(basename \"$3\")\" >> ran.txt\n");
    DMBase().EnableBatch = 2;
    Build({ "BORDER=NONE", "BATCH=go.sh,SE" }, 3);
    EXPECT_EQ(Runs(), (QStringList { "0 3 deck.txt", "3 3 deck.txt" }));
    QFile::remove(Path("ran.txt"));
    // The canvas pass counts as card 0.
    Build({ "BORDER=NONE", "BATCH=go.sh,C" }, 2);
    EXPECT_EQ(Runs(), (QStringList { "0 2 deck.txt", "1 2 deck.txt", "2 2 deck.txt" }));
}

TEST_F(BuildInFolderTest, ThePdfAndTheAnimationFollowTheDeckBuiltReport)
{
    const QStringList history = Build({ "BORDER=NONE", "RECTANGLE=1-3,0,0,6,9,#FF0000|#00FF00|#0000FF",
                                          "SAVEPDF=deck.pdf", "SAVEGIFA=anim,100" },
        3);
    const qsizetype built = history.indexOf(QRegularExpression("^Deck built \\(.*"));
    ASSERT_GE(built, 0) << history.join('\n').toStdString();
    EXPECT_GT(history.indexOf("Saving PDF..."), built) << history.join('\n').toStdString();
    EXPECT_TRUE(history.contains("...<" + Path("deck.pdf") + "> saved."));
    EXPECT_TRUE(history.contains("...<" + Path("anim.gif") + "> saved."));
    if (HasPdfInfo()) {
        EXPECT_EQ(PdfInfoField(Path("deck.pdf"), "Pages"), "1");
    }
    QFile gif(Path("anim.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    EXPECT_EQ(gif.read(6), "GIF89a");
    EXPECT_TRUE(deck.UnsavedOutputs.isEmpty());
}

TEST_F(BuildInFolderTest, AnOutputWhoseFolderCannotBeMadeIsNotSaved)
{
    WriteBytes(Path("taken"), "a file, not a folder");
    const QStringList history = Build({ "BORDER=NONE", "SAVEPDF=taken/deck.pdf" }, 1);
    const QString line = "...<taken/deck.pdf> not saved: its folder cannot be created";
    EXPECT_TRUE(history.contains(line)) << history.join('\n').toStdString();
    EXPECT_EQ(deck.UnsavedOutputs, QStringList { line });
    EXPECT_TRUE(DMBase().BuildOK);
}

TEST_F(BuildInFolderTest, APdfThatCannotBeWrittenIsNotSavedWithTheReportsReason)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("deck.pdf"));
    const QStringList history
        = Build({ "BORDER=NONE", "RECTANGLE=1,0,0,6,9,#FF0000", "SAVEPDF=deck.pdf" }, 1);
    const QString line = "...<" + Path("deck.pdf") + "> not saved: the PDF could not be written: "
        + "Please check if the file is already open in your PDF Viewer";
    EXPECT_TRUE(history.contains(line)) << history.join('\n').toStdString();
    EXPECT_EQ(deck.UnsavedOutputs, QStringList { line });
}

// The CMYK copy goes beside the PDF through the interpreter of the settings; one that cannot run
// leaves the PDF saved and names the copy as not saved.
TEST_F(BuildInFolderTest, SavePdfWithCmykWritesTheCopyThroughGhostscript)
{
    struct Case {
        const char* Interpreter;
        bool Written;
    };
    for (const Case& c : { Case { "gs", true }, Case { "/no/such/gs", false } }) {
        if (c.Written && QStandardPaths::findExecutable(c.Interpreter).isEmpty())
            continue;
        const QString copy = Path("deck_CMYK.pdf");
        QFile::remove(copy);
        MainWindow().PdfConvertExe = QString::fromLatin1(c.Interpreter);
        const QStringList history = Build({ "BORDER=NONE", "RECTANGLE=1,0,0,6,9,#FF0000", "SAVEPDF=deck.pdf,C" }, 1);
        MainWindow().PdfConvertExe.clear();
        EXPECT_TRUE(history.contains("...<" + Path("deck.pdf") + "> saved.")) << history.join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(copy), c.Written) << c.Interpreter;
        EXPECT_EQ(deck.UnsavedOutputs.size(), c.Written ? 0 : 1) << history.join('\n').toStdString();
        if (c.Written && HasPdfInfo()) {
            EXPECT_EQ(PdfInfoField(copy, "Pages"), "1");
        }
        if (!c.Written) {
            EXPECT_TRUE(deck.UnsavedOutputs.value(0).startsWith("...<" + copy + "> not saved: "));
        }
    }
}

TEST_F(BuildTest, ACounterReadBeforeItWasSetIsReportedOnce)
{
    const QStringList history = Build(SmallCard({ "RECTANGLE=1-2,{B*0},0,0.5,0.5,#000000" }), 2);
    EXPECT_EQ(history.filter("Warning: counter B used without initialization: ").size(), 1)
        << history.join('\n').toStdString();
}

// The comparison builds both scripts in child instances; when they cannot run, every card is
// printed rather than none.
TEST_F(BuildTest, AComparisonThatCannotRunPrintsTheWholeDeck)
{
    Validate({ "BORDER=NONE" });
    deck.PrintCompare = true;
    deck.CompareScript = QStringLiteral("older.txt");
    SetCards(2);
    qputenv(ChildDepthVariable, QByteArray::number(MaxChildDepth));
    engine.Build(deck);
    qunsetenv(ChildDepthVariable);
    EXPECT_EQ(log.History().filter("COMPARE failed, printing full deck: older.txt: ").size(), 1)
        << log.History().join('\n').toStdString();
    EXPECT_EQ(deck.Store->FilterRange(), QString());
    EXPECT_FALSE(StoredCard(2).isNull());
}

TEST(ChangedCards, TheCardNumberOfAnImageName)
{
    const std::pair<const char*, int32_t> cases[] = { { "deck_12.png", 12 }, { "a_b_007.PNG", 7 },
        { "XYZ123_deck_3.png", 3 }, { "deck12.png", 0 }, { "deck_x.png", 0 }, { "deck_3.bmp", 0 },
        { "deck.png_3", 0 } };
    for (const auto& [name, card] : cases)
        EXPECT_EQ(CardNumberFromPngName(QString::fromLatin1(name)), card) << name;
}

TEST_F(BuildTest, APrintRangeClearsTheOtherCardsAndFiltersTheStore)
{
    Build({ "BORDER=NONE", "PRINT=2-3", "RECTANGLE=1-4,0,0,6,9,#FF0000" }, 4);
    EXPECT_EQ(deck.Store->FilterRange(), "2-3");
    EXPECT_EQ(Centre(StoredCard(2)), 0xFF0000u);
    EXPECT_EQ(Centre(StoredCard(3)), 0xFF0000u);
    deck.Store->SetFiltered(false);
    for (const int32_t card : { 1, 4 })
        EXPECT_TRUE(StoredCard(card).isNull()) << card;
}

// Cards 1 to 10 of 100 x 100 pixels in five colours, then the lines.
QStringList ColouredCards(const QStringList& lines)
{
    return SmallCard({ "RECTANGLE=1-10,0,0,1,1,#FF0000|#00FF00|#0000FF|#FFFF00|#00FFFF" }) + lines;
}

TEST_F(BuildInFolderTest, DisplayPutsTheCardsSideBySideOnSheets)
{
    const QStringList history = Build(ColouredCards({ "DISPLAY=sheet_#.png,1,5,3x2" }), 10);
    const QImage sheet(Path("sheet_5.png"));
    ASSERT_EQ(sheet.size(), QSize(300, 200)) << history.join('\n').toStdString();
    const QRgb colours[] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFFFFFF };
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(At(sheet, cell % 3 * 100 + 50, cell / 3 * 100 + 50), colours[cell]) << cell;

    Build(ColouredCards({ "DISPLAY=all_§_#.png,1,10,3x2" }), 10);
    EXPECT_TRUE(QFileInfo::exists(Path("all_1_6.png")));
    const QImage second(Path("all_2_4.png"));
    ASSERT_EQ(second.size(), QSize(300, 200));
    // The second sheet was cleared: cards 7 to 10, then white where sheet 1 had cards 5 and 6.
    EXPECT_EQ(At(second, 50, 50), 0x00FF00u);
    EXPECT_EQ(At(second, 150, 150), 0xFFFFFFu);
    EXPECT_EQ(At(second, 250, 150), 0xFFFFFFu);
}

// Half pixels go to the even neighbour: two cards of 10.5 pixels make a sheet of 21 whose
// second cell starts at 10; with OVERSAMPLE 2 a saved area from 2.5 pixels starts at 2.
TEST_F(BuildInFolderTest, DisplayRoundsHalfPixelsOfCellsAndAreasToEven)
{
    Build({ "CARDSIZE=1.27,1.27", "DPI=21", "BORDER=NONE", "RECTANGLE=1-2,0,0,1.27,1.27,#FF0000|#00FF00",
              "DISPLAY=cells.png,1,2,2x1" },
        2);
    const QImage cells(Path("cells.png"));
    ASSERT_EQ(cells.width(), 21);
    EXPECT_EQ(At(cells, 9, 5), 0xFF0000u);
    EXPECT_EQ(At(cells, 10, 5), 0x00FF00u);

    Build(SmallCard({ "OVERSAMPLE=2", "RECTANGLE=1,0,0,0.03,1,#FF0000",
              "DISPLAY=area.png,1,1,1,,,,,0.025,0,0.5,1" }),
        1);
    const QImage area(Path("area.png"));
    ASSERT_FALSE(area.isNull());
    // The sheet's first column shows the card's red column 2 (the oversampled sheet's scaling
    // blends in a little of the white column 3 beside it).
    EXPECT_LT(qGreen(At(area, 0, 50)), 0x40);
}

TEST_F(BuildInFolderTest, ARotationPrefixTurnsTheSheetAndLeavesTheName)
{
    Build(ColouredCards({ "DISPLAY=(R90)turned.png,1,3,3x1" }), 3);
    const QImage sheet(Path("turned.png"));
    EXPECT_EQ(sheet.size(), QSize(100, 300));
    EXPECT_FALSE(QFileInfo::exists(Path("(R90)turned.png")));
}

} // namespace
