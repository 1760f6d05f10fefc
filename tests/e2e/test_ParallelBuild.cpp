// THREADS with the real program: workers build the parts of the deck, the cards come out as a
// serial build makes them, and no worker outlives the run.
#include "BatchRunFixture.h"
#include "core/u_ChildInstance.h"

#include <QImage>
#include <QThread>

#include <csignal>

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

TEST_F(ParallelBuildTest, ProblemsOfTheWorkersAreNamedOnceInCardOrderAsASerialBuildNamesThem)
{
    // Cards 5 and 11 (in the second and third part) carry a text too long for any QR version,
    // which only drawing finds; every card meets the picture that cannot be downloaded (nothing
    // listens on the discard port).
    QStringList texts(12, QStringLiteral("fits"));
    texts[4] = QString(5000, u'Q');
    texts[10] = QString(5000, u'R');
    const auto deck = [&texts](const QString& threads) -> QString {
        return "CARDS=12\nCARDSIZE=1,1.5\nDPI=100\nTHREADS=" + threads + "\n[T]=" + texts.join(u'|')
            + "\nQRCODE=1-12,\"[T]\",0,0,100%,100%\nIMAGE=1-12,\"http://127.0.0.1:9/x.png\",0,0,1,1\n";
    };
    const RunResult parallel = Run({ WriteDeck("parallel.txt", deck("3")), "/CREATEPNG" });
    const RunResult serial = Run({ WriteDeck("serial.txt", deck("1")), "/CREATEPNG" });
    ASSERT_TRUE(parallel.Finished && serial.Finished);
    // Problems the build passed over leave the exit code as it is, with workers or without.
    EXPECT_EQ(parallel.ExitCode, 0) << parallel.Errors.toStdString();
    EXPECT_EQ(serial.ExitCode, 0) << serial.Errors.toStdString();
    EXPECT_EQ(parallel.Errors.count(u'\n'), 3) << parallel.Errors.toStdString();
    const qsizetype card5 = parallel.Errors.indexOf(QStringLiteral("6: QRCODE text too long <") + texts[4] + '>');
    const qsizetype card11 = parallel.Errors.indexOf(QStringLiteral("6: QRCODE text too long <") + texts[10] + '>');
    EXPECT_TRUE(card5 >= 0 && card11 > card5) << parallel.Errors.toStdString();
    EXPECT_TRUE(parallel.Errors.contains("7: Image not found <http://127.0.0.1:9/x.png>\n"));
    EXPECT_EQ(parallel.Errors, serial.Errors);
    EXPECT_EQ(FilesIn(m_dir.path(), "parallel_*.png").size(), 12);
}

TEST_F(ParallelBuildTest, AKilledWorkerFailsTheRunNamingItsCardsAndNothingIsWritten)
{
    // Enough cards that the workers are still at work when one of them is killed.
    const QString script = WriteDeck("deck.txt", ColouredDeck("THREADS=3\n", 900));
    const std::unique_ptr<QProcess> run = Start({ script, "/CREATEPNG", "/OUTPUT=" + Path("out") + '/' });
    qint64 worker = 0;
    for (int tries = 0; tries < 6000 && worker == 0 && run->state() != QProcess::NotRunning; ++tries) {
        worker = ProcessNaming(m_dir.path(), "/ID=2 ");
        if (worker == 0)
            QThread::msleep(10);
    }
    ASSERT_NE(worker, 0) << "no second worker was seen";
    ASSERT_EQ(::kill(pid_t(worker), SIGKILL), 0);
    ASSERT_TRUE(run->waitForFinished(120000));
    const QString errors = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_TRUE(errors.contains("Worker for cards <301-600> failed: ")) << errors.toStdString();
    EXPECT_EQ(FilesIn(Path("out"), "*"), QStringList());
    EXPECT_EQ(ProcessesNaming(m_dir.path()), QStringList());
}

} // namespace
