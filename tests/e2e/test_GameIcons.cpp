// A batch run whose HTMLKEY asks for game-icons codes without an icon index: it answers the
// download question No once, downloads nothing and still writes its cards.
#include "BatchRunFixture.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The files under folder whose names match the pattern.
QStringList FilesUnder(const QString& folder, const QString& pattern)
{
    QStringList found;
    QDirIterator files(folder, { pattern }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found.append(files.next());
    return found;
}

TEST_F(BatchRunTest, GameIconsKeysWithoutAnIndexAskOnceAndDownloadNothing)
{
    const QString programIndex = QFileInfo(m_program).absolutePath() + "/gameicons.txt";
    ASSERT_FALSE(QFileInfo::exists(programIndex)) << "the program folder holds an icon index";
    const QString script = WriteDeck("deck.txt",
        "CARDS=3\nCARDSIZE=1,1.5\nDPI=100\nHTMLKEY=,(sword),gameicons_auto\n"
        "RECTANGLE=,0,0,100%,100%,#FF0000\n");
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(m_dir.path(), "deck_*.png").size(), 3) << result.Errors.toStdString();
    EXPECT_EQ(result.Errors.count("GameIcons Font file not found, do you want to download it?"), 1)
        << result.Errors.toStdString();
    EXPECT_EQ(result.Errors.count("Unable to download GameIcons Font file, unable to continue."), 1)
        << result.Errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(programIndex));
    EXPECT_EQ(FilesUnder(m_dir.path(), "gameicons.txt"), QStringList());
    EXPECT_EQ(FilesUnder(m_dir.path(), "*.zip"), QStringList());
    EXPECT_EQ(FilesUnder(m_dir.path(), "game-icons-net*"), QStringList());
}

} // namespace
