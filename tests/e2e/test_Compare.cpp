// PRINT=COMPARE run in batch: the program builds both scripts in children of its own and prints
// only the cards that differ, saying which in its log.
#include "BatchRunFixture.h"
#include "TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Cards alike (ten unless told), then the lines.
QString RedCards(const QString& lines, int cards = 10)
{
    return QStringLiteral("CARDS=%1\nCARDSIZE=1,1.5\nDPI=100\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n")
               .arg(cards)
        + lines;
}

struct CompareCase {
    const char* Name;
    QString Compared; // the compared script; empty: the script itself
    QString Script;
    const char* LogLine;
    QStringList Written;
};

// The settings file lives beside the program: a link to the program in the test's own folder
// keeps the run's log there, where the test reads it.
TEST_F(BatchRunTest, PrintCompareLogsAndPrintsTheChangedCards)
{
    ASSERT_TRUE(QDir().mkpath(Path("bin")));
    m_program = Path("bin/quarvex");
    if (::link(QUARVEX_BINARY, m_program.toLocal8Bit().constData()) != 0)
        GTEST_SKIP() << "the program cannot be linked into the test's folder";
    WriteBytes(Path("bin/Quarvex.ini"), "[main]\nwritelog=1\n");
    const QString printCompare = QStringLiteral("PRINT=COMPARE\n");
    const QStringList allCards { "deck_01.png", "deck_02.png", "deck_03.png", "deck_04.png", "deck_05.png",
        "deck_06.png", "deck_07.png", "deck_08.png", "deck_09.png", "deck_10.png" };
    const CompareCase cases[] = {
        { "itself", QString(), RedCards(QStringLiteral("COMPARE=deck.txt\n") + printCompare),
            "COMPARE: no difference, printing full deck", allCards },
        { "card 5 edited", RedCards(QString()),
            RedCards(QStringLiteral("RECTANGLE=5,0,0,50%,50%,#00FF00\nCOMPARE=old.txt\n") + printCompare),
            "COMPARE: printing range 5", { "deck_05.png" } },
        { "two cards added", RedCards(QString()),
            RedCards(QStringLiteral("COMPARE=old.txt\n") + printCompare, 12), "COMPARE: printing range 11-12",
            { "deck_11.png", "deck_12.png" } },
    };
    for (const CompareCase& c : cases) {
        for (const QString& image : FilesIn(m_dir.path(), "deck_*.png"))
            QFile::remove(Path(image));
        QFile::remove(Path("bin/Quarvex.log"));
        if (!c.Compared.isEmpty())
            WriteDeck("old.txt", c.Compared);
        const QString script = WriteDeck("deck.txt", c.Script);
        const RunResult result = Run({ script, "/CREATEPNG" });
        ASSERT_TRUE(result.Finished) << c.Name;
        EXPECT_EQ(result.ExitCode, 0) << c.Name << result.Errors.toStdString();
        const QString log = QString::fromUtf8(ReadBytes(Path("bin/Quarvex.log")));
        EXPECT_TRUE(log.split(u'\n').contains(QLatin1String(c.LogLine))) << c.Name << log.toStdString();
        EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.png"), c.Written) << c.Name;
    }
}

} // namespace
