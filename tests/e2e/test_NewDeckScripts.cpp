// Starting scripts of the new-deck wizard built by the program in batch: a grid of cells drawn on
// the cards, and the automatic layout of a linked CSV file.
#include "BatchRunFixture.h"
#include "OutsideTools.h"
#include "TestFiles.h"
#include "script/u_NewDeckScript.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Whether some pixel of the row from x0 to x1 is dark, or of the column from y0 to y1.
bool DarkInRow(const QImage& image, int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            return true;
    return false;
}

bool DarkInColumn(const QImage& image, int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        if (qGray(image.pixel(x, y)) < 128)
            return true;
    return false;
}

QString ScriptText(const NewDeckChoices& choices)
{
    QString failure;
    const QStringList lines = NewDeckScript(choices, failure);
    EXPECT_EQ(failure, QString());
    return lines.join(u'\n') + u'\n';
}

void WriteSolidPng(const QString& file, QRgb colour)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(file));
}

} // namespace

class NewDeckScriptRun : public BatchRunTest { };

TEST_F(NewDeckScriptRun, GridLabelsWithAVisibleGridDrawTheCellsOnEveryCard)
{
    NewDeckChoices choices;
    choices.CardCount = "2";
    choices.GridLabels = true;
    choices.GridRows = "2";
    choices.GridColumns = "3";
    choices.GridVisible = true;
    const QString script = WriteDeck("deck.txt", ScriptText(choices));
    const RunResult result = Run({ script, "/CREATEPNG", "/CREATEPDF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QStringList images = FilesIn(m_dir.path(), "deck_*.png");
    ASSERT_EQ(images.size(), 2) << images.join(' ').toStdString();
    for (const QString& name : images) {
        SCOPED_TRACE(name.toStdString());
        const QImage card(Path(name));
        ASSERT_EQ(card.size(), QSize(709, 1063));
        // 6 x 9 cm at 300 DPI: lines at 236 and 472 px across, 531 px down; none inside a cell.
        EXPECT_TRUE(DarkInRow(card, 200, 232, 240));
        EXPECT_TRUE(DarkInRow(card, 200, 468, 476));
        EXPECT_TRUE(DarkInColumn(card, 100, 527, 535));
        EXPECT_TRUE(DarkInColumn(card, 600, 527, 535));
        EXPECT_FALSE(DarkInRow(card, 200, 20, 220));
        EXPECT_FALSE(DarkInRow(card, 800, 250, 460));
        EXPECT_FALSE(DarkInColumn(card, 350, 20, 520));
    }

    ASSERT_TRUE(QFileInfo::exists(Path("deck.pdf"))) << result.Errors.toStdString();
    if (!HasPdfInfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(PdfInfoField(Path("deck.pdf"), "Pages").toInt(), 1);
    EXPECT_TRUE(PdfInfoField(Path("deck.pdf"), "Page size").contains("A4"))
        << PdfInfoField(Path("deck.pdf"), "Page size").toStdString();
}

TEST_F(NewDeckScriptRun, TheAutomaticLayoutOfACsvFileBuilds)
{
    WriteSolidPng(Path("orc.png"), qRgb(255, 0, 255));
    WriteSolidPng(Path("elf.png"), qRgb(0, 255, 255));
    WriteBytes(Path("cards.csv"),
        "name,colour,picture,note,back\n"
        "Orc,#FF0000,orc.png,A big one,#0000FF\n"
        "Elf,#00FF00,elf.png,Thin,#FFFF00\n");
    NewDeckChoices choices;
    choices.LinkFile = Path("cards.csv");
    choices.AutoLayout = true;
    const QString text = ScriptText(choices);
    ASSERT_TRUE(text.contains("ENDVISUAL")) << text.toStdString();
    const QString script = WriteDeck("deck.txt", text);
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QStringList images = FilesIn(m_dir.path(), "deck_*.png");
    ASSERT_EQ(images.size(), 2) << images.join(' ').toStdString() << result.Errors.toStdString();

    // Three rows of two columns: the colour in the first column's middle frame, the back colour
    // in the second column's, the picture in the first column's last frame.
    struct Expected {
        QRgb Colour;
        QRgb Back;
        QRgb Picture;
    };
    const Expected rows[] = { { qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 255) },
        { qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 255, 255) } };
    for (int card = 0; card < 2; ++card) {
        SCOPED_TRACE(card);
        const QImage image(Path(images[card]));
        ASSERT_EQ(image.size(), QSize(709, 1063));
        EXPECT_EQ(image.pixel(177, 526), rows[card].Colour);
        EXPECT_EQ(image.pixel(80, 450), rows[card].Colour);
        EXPECT_EQ(image.pixel(532, 526), rows[card].Back);
        EXPECT_EQ(image.pixel(600, 600), rows[card].Back);
        EXPECT_EQ(image.pixel(177, 877), rows[card].Picture);
    }
}
