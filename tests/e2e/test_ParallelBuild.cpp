// THREADS with the real program: workers build the parts of the deck, the cards come out as a
// serial build makes them, and no worker outlives the run.
#include "BatchRunFixture.h"
#include "core/u_ChildInstance.h"

#include <QImage>

namespace {

// Ten cards whose colours repeat every three and every four cards, so that each card of a part
// differs from its neighbours; the inner colour comes from the command line.
QString ColouredDeck(const QString& threadsLine, int cards = 10)
{
    return QStringLiteral("CARDS=%1\nCARDSIZE=1,1.5\nDPI=100\n").arg(cards) + threadsLine
        + QStringLiteral(
            "[FILL]=#FF0000|#0000FF|#00FF00\n[INNER]=#000000|#FFFFFF|#808080|#00FFFF\n"
            "RECTANGLE=,0,0,100%,100%,#000000,[FILL],0\nRECTANGLE=,20%,20%,50%,50%,#000000,[INNER],0\n");
}

class ParallelBuildTest : public BatchRunTest {
protected:
    void TearDown() override { qunsetenv(ChildDepthVariable); }

    QImage Card(const QString& file) const { return QImage(file).convertToFormat(QImage::Format_RGB32); }
};

TEST_F(ParallelBuildTest, ThreeWorkersGiveTheCardsOfASerialBuildAndLeaveNoProcess)
{
    const QString parallel = WriteDeck("parallel.txt", ColouredDeck("THREADS=3\n"));
    const QString serial = WriteDeck("serial.txt", ColouredDeck(QString()));
    // The workers must get the value only the command line gives.
    const QString inner = "/[INNER]=#000000|#FFFFFF|#808080|#FF00FF";
    const RunResult built = Run({ parallel, "/CREATEPNG", inner, "/OUTPUT=" + Path("parallel") + '/' });
    ASSERT_TRUE(built.Finished);
    EXPECT_EQ(built.ExitCode, 0) << built.Errors.toStdString();
    const RunResult reference = Run({ serial, "/CREATEPNG", inner, "/OUTPUT=" + Path("serial") + '/' });
    ASSERT_EQ(reference.ExitCode, 0) << reference.Errors.toStdString();

    const QStringList cards = FilesIn(Path("parallel"), "parallel_*.png");
    ASSERT_EQ(cards.size(), 10) << cards.join(' ').toStdString();
    for (int card = 1; card <= 10; ++card) {
        const QString number = QStringLiteral("%1.png").arg(card, 2, 10, QLatin1Char('0'));
        const QImage image = Card(Path("parallel/parallel_") + number);
        ASSERT_FALSE(image.isNull()) << card;
        EXPECT_EQ(image, Card(Path("serial/serial_") + number)) << card;
    }
    EXPECT_EQ(Card(Path("parallel/parallel_08.png")).pixel(19, 29), qRgb(255, 0, 255));
    EXPECT_EQ(ProcessesNaming(m_dir.path()), QStringList());
}

TEST_F(ParallelBuildTest, MoreThreadsThanCardsBuildEachCardOnce)
{
    const QString script = WriteDeck("few.txt", ColouredDeck("THREADS=5\n", 2));
    const RunResult result = Run({ script, "/CREATEPNG", "/OUTPUT=" + Path("out") + '/' });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(Path("out"), "*.png"), (QStringList { "few_1.png", "few_2.png" }));
    EXPECT_EQ(Card(Path("out/few_2.png")).pixel(2, 2), qRgb(0, 0, 255));
}

TEST_F(ParallelBuildTest, WorkersThatCannotRunFailTheRunNamingTheirCards)
{
    // Nested as deep as allowed already: no worker may start.
    qputenv(ChildDepthVariable, QByteArray::number(MaxChildDepth));
    const QString script = WriteDeck("deck.txt", ColouredDeck("THREADS=3\n"));
    const RunResult result = Run({ script, "/CREATEPNG", "/OUTPUT=" + Path("out") + '/' });
    ASSERT_TRUE(result.Finished);
    EXPECT_NE(result.ExitCode, 0);
    for (const char* range : { "1-3", "4-6", "7-10" })
        EXPECT_TRUE(result.Errors.contains(QStringLiteral("Worker for cards <%1> failed: ").arg(range)))
            << result.Errors.toStdString();
    EXPECT_TRUE(FilesIn(Path("out"), "*.png").isEmpty());
}

} // namespace
