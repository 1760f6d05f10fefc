// Whatever a run starts (a browser for its HTML, Inkscape for its SVG, workers, the children of
// COMPARE), it leaves nothing in the temporary folder or the user's home and no process behind.
#include "BatchRunFixture.h"
#include "core/u_Function_System.h" // FindChromePath

#include <QImage>
#include <QStandardPaths>

#include <ostream>

namespace {

enum class OutsideProgram { None, Chromium, Inkscape };

struct TemporaryFilesCase {
    const char* Name;
    char Engine; // the HTMLTEXT engine that draws every card
    const char* Lines; // more deck lines, before the HTMLTEXT line
    int Cards;
    OutsideProgram Needs = OutsideProgram::None;
    const char* After = ""; // deck lines after the HTMLTEXT line
    QRgb Colour = qRgb(0, 255, 0); // at 30, 50 on card 1: the engine drew the page's colour
};

void PrintTo(const TemporaryFilesCase& c, std::ostream* out)
{
    *out << c.Name;
}

const TemporaryFilesCase TemporaryFilesCases[] = {
    { "EngineI", 'I', "", 1 },
    { "EngineA", 'A', "", 1 },
    { "EngineE", 'E', "", 1, OutsideProgram::Chromium },
    { "EngineK", 'K', "", 1, OutsideProgram::Chromium },
    { "Threads", 'A', "THREADS=2\n", 2 },
    { "Compare", 'A', "COMPARE=old.txt\nPRINT=COMPARE\n", 1 },
    // The blue square, converted by Inkscape, fills the lower half of the card.
    { "Inkscape", 'A', "", 1, OutsideProgram::Inkscape, "VECTOR=1,square.svg,0,0.8,1,0.7,0,100,E\n",
        qRgb(0, 0, 255) },
};

class TemporaryFilesTest : public BatchRunTest, public ::testing::WithParamInterface<TemporaryFilesCase> {
protected:
    void SetUp() override
    {
        const OutsideProgram needs = GetParam().Needs;
        if (needs == OutsideProgram::Chromium && FindChromePath().isEmpty())
            GTEST_SKIP() << "Chromium is not installed";
        if (needs == OutsideProgram::Inkscape && QStandardPaths::findExecutable("inkscape").isEmpty())
            GTEST_SKIP() << "Inkscape is not installed";
    }

    // Every entry below the folder, hidden ones too.
    static QStringList EntriesBelow(const QString& folder)
    {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(it.next());
        return entries;
    }
};

TEST_P(TemporaryFilesTest, TheRunLeavesNothingInTheTemporaryFolderOrTheHomeAndNoProcessBehind)
{
    const TemporaryFilesCase& c = GetParam();
    // The compared script's card is red, so that the deck's green one counts as changed.
    WriteDeck("old.txt", "CARDS=1\nCARDSIZE=1,1.5\nDPI=100\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n");
    WriteDeck("square.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<rect width=\"10\" height=\"10\" fill=\"#0000FF\"/></svg>\n");
    const QString script = WriteDeck("deck.txt",
        QStringLiteral("CARDS=%1\nCARDSIZE=1,1.5\nDPI=100\n%2HTMLTEXT=1-%1,.,0,0,1,1.5,#00FF00,0,%3\n%4")
            .arg(c.Cards)
            .arg(QString::fromLatin1(c.Lines))
            .arg(QChar::fromLatin1(c.Engine))
            .arg(QString::fromLatin1(c.After)));
    // The user's folders, empty; the program's settings live beside it, elsewhere.
    const QString home = Path("home");
    ASSERT_TRUE(QDir().mkpath(home));
    const RunResult result = Run({ script, "/CREATEPNG" },
        { "HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(QImage(Path("deck_1.png")).pixel(30, 50), c.Colour);
    EXPECT_EQ(EntriesBelow(TempFolder()), QStringList());
    EXPECT_EQ(EntriesBelow(home), QStringList());
    EXPECT_EQ(ProcessesNaming(m_dir.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Runs, TemporaryFilesTest, ::testing::ValuesIn(TemporaryFilesCases),
    [](const ::testing::TestParamInfo<TemporaryFilesCase>& info) { return std::string(info.param.Name); });

} // namespace
