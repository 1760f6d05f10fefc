// Whatever a run starts (a browser for its HTML, workers, the children of COMPARE), it leaves
// nothing in the temporary folder and no process behind.
#include "BatchRunFixture.h"
#include "core/u_Function_System.h" // FindChromePath

#include <QImage>

#include <ostream>

namespace {

struct TemporaryFilesCase {
    const char* Name;
    char Engine; // the HTMLTEXT engine that draws every card
    const char* Lines; // more deck lines
    int Cards;
};

void PrintTo(const TemporaryFilesCase& c, std::ostream* out)
{
    *out << c.Name;
}

const TemporaryFilesCase TemporaryFilesCases[] = {
    { "EngineI", 'I', "", 1 },
    { "EngineA", 'A', "", 1 },
    { "EngineE", 'E', "", 1 },
    { "EngineK", 'K', "", 1 },
    { "Threads", 'A', "THREADS=2\n", 2 },
    { "Compare", 'A', "COMPARE=old.txt\nPRINT=COMPARE\n", 1 },
};

class TemporaryFilesTest : public BatchRunTest, public ::testing::WithParamInterface<TemporaryFilesCase> {
protected:
    void SetUp() override
    {
        const char engine = GetParam().Engine;
        if ((engine == 'E' || engine == 'K') && FindChromePath().isEmpty())
            GTEST_SKIP() << "Chromium is not installed";
    }
};

TEST_P(TemporaryFilesTest, TheRunLeavesNothingInTheTemporaryFolderAndNoProcessBehind)
{
    const TemporaryFilesCase& c = GetParam();
    // The compared script's card is red, so that the deck's green one counts as changed.
    WriteDeck("old.txt", "CARDS=1\nCARDSIZE=1,1.5\nDPI=100\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n");
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=%1\nCARDSIZE=1,1.5\nDPI=100\n%2HTMLTEXT=1-%1,.,0,0,1,1.5,#00FF00,0,%3\n")
            .arg(c.Cards)
            .arg(QString::fromLatin1(c.Lines))
            .arg(QChar::fromLatin1(c.Engine)));
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    // The engine drew the page's colour away from its text.
    EXPECT_EQ(QImage(Path("deck_1.png")).pixel(30, 50), qRgb(0, 255, 0));
    EXPECT_EQ(
        QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        QStringList());
    EXPECT_EQ(ProcessesNaming(m_dir.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Runs, TemporaryFilesTest, ::testing::ValuesIn(TemporaryFilesCases),
    [](const ::testing::TestParamInfo<TemporaryFilesCase>& info) { return std::string(info.param.Name); });

} // namespace
