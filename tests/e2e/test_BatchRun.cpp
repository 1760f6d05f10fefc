// The program run in batch on small decks: the files it writes, its exit code and its errors.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    int ExitCode = -1;
    bool Finished = false;
    QString Errors;
};

// A deck of `cards` 1 x 1.5 cm cards at 100 DPI, filled with the colours of the label [FILL].
QString SmallDeck(int cards)
{
    return QStringLiteral("CARDS=%1\nCARDSIZE=1,1.5\nDPI=100\n[FILL]=#FF0000|#0000FF\n"
                          "RECTANGLE=,0,0,100%,100%,#000000,[FILL],0\n")
        .arg(cards);
}

class BatchRunTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString WriteDeck(const QString& name, const QString& text) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return file.fileName();
    }

    // The program with the arguments, without a display and without a platform chosen for it,
    // as a batch run on a server sees it.
    RunResult Run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(QUARVEX_BINARY), arguments + QStringList { QStringLiteral("/NOINISAVE") });
        RunResult result;
        result.Finished = process.waitForFinished(120000);
        if (!result.Finished)
            process.kill();
        result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.Errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QStringList FilesIn(const QString& folder, const QString& pattern) const
    {
        return QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST_F(BatchRunTest, PngImagesThenPdfBesideTheScript)
{
    const QString script = WriteDeck("deck.txt", SmallDeck(12));
    const RunResult result = Run({ script, "/CREATEPNG", "/CREATEPDF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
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
    EXPECT_NEAR(first.dotsPerMeterX(), 3937, 1);

    ASSERT_TRUE(QFileInfo::exists(Path("deck.pdf"))) << result.Errors.toStdString();
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess info;
    info.start(pdfinfo, { Path("deck.pdf") });
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression(R"(Pages:\s+(\d+))").match(text);
    ASSERT_TRUE(pages.hasMatch()) << text.toStdString();
    EXPECT_GE(pages.captured(1).toInt(), 1);
}

TEST_F(BatchRunTest, RangeOutputFolderAndLabelOverride)
{
    // The label is given on the command line only.
    const QString script = WriteDeck("deck.txt", SmallDeck(12).remove("[FILL]=#FF0000|#0000FF\n"));
    const QString out = Path("out/nested") + '/';
    const RunResult result = Run({ "/createbmp", "/RANGE=5-8", "/OUTPUT=" + out, "/[FILL]=#00FF00", script });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(out, "*.bmp"), (QStringList { "deck_05.bmp", "deck_06.bmp", "deck_07.bmp", "deck_08.bmp" }));
    EXPECT_TRUE(FilesIn(m_dir.path(), "*.bmp").isEmpty());
    EXPECT_EQ(QImage(out + "deck_06.bmp").pixel(20, 30), qRgb(0, 255, 0));
}

TEST_F(BatchRunTest, AScriptErrorWritesNothingAndFails)
{
    const QString script = WriteDeck("broken.txt", SmallDeck(3) + "CARDSIZE=0,9\n");
    const RunResult result = Run({ script, "/CREATEPNG", "/CREATEPDF" });
    ASSERT_TRUE(result.Finished);
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_TRUE(result.Errors.contains("Invalid card width <0>")) << result.Errors.toStdString();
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
    const Case cases[] = {
        { { script, "/CREATEPNG", "/SAVECANVAS" }, "/SAVECANVAS is not available yet" },
        { { Path("missing.txt"), "/CREATEPNG" }, "no script" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RunResult result = Run(c.arguments);
        ASSERT_TRUE(result.Finished);
        EXPECT_NE(result.ExitCode, 0);
        EXPECT_TRUE(result.Errors.contains(QLatin1String(c.reason), Qt::CaseInsensitive)) << result.Errors.toStdString();
    }
}

} // namespace
