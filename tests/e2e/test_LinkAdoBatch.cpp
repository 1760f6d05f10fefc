// A batch run of a deck that links a workbook's sheet as a table (LINKADO).
#include "BatchRunFixture.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

// One card per row of the sheet Tokens (Gold 5, Silver 1), each 6 cm wide and filled green over
// [Value] cm of its width.
TEST_F(BatchRunTest, LinkAdoCardsComeFromTheSheetTheTableNames)
{
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/cards.xlsx"), Path("cards.xlsx")));
    for (const char* sheet : { "Tokens$", "tokens" }) {
        SCOPED_TRACE(sheet);
        const QString script = WriteDeck("deck.txt",
            QStringLiteral("CARDSIZE=6,1\nDPI=50\nLINKADO=ON\nLINK=cards.xlsx!%1\n"
                           "RECTANGLE=,0,0,[Value],100%,#00FF00,#00FF00,0\n")
                .arg(QString::fromLatin1(sheet)));
        for (const QString& old : FilesIn(m_dir.path(), "*.png"))
            QFile::remove(Path(old));
        const RunResult result = Run({ script, "/CREATEPNG" });
        ASSERT_TRUE(result.Finished);
        EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
        ASSERT_EQ(FilesIn(m_dir.path(), "*.png"), (QStringList { "deck_1.png", "deck_2.png" }));
        const QImage gold(Path("deck_1.png"));
        const QImage silver(Path("deck_2.png"));
        EXPECT_EQ(gold.pixel(70, 10), qRgb(0, 255, 0));
        EXPECT_EQ(silver.pixel(5, 10), qRgb(0, 255, 0));
        EXPECT_EQ(silver.pixel(70, 10), qRgb(255, 255, 255));
    }
}
