// The game-icons index: built from the font's preview page, read back, looked up by name and
// filtered, and the font package fetched from a server on this machine.
#include "input/u_GameIconIndex.h"

#include "GameIconsFixture.h"
#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Filter returns positions in the index, so they are mapped back through Names to compare readable
// names.
QStringList NamesKept(const GameIconIndex& index, const QString& filter)
{
    QStringList names;
    for (const int32_t at : index.Filter(filter))
        names.append(index.Names()[at]);
    return names;
}

// Builds an index from the fixture preview page, which holds the icons sword, swords and axe.
GameIconIndex SwordIndex()
{
    GameIconIndex index;
    index.SetLines(GameIconIndex::BuildLines(QString::fromUtf8(SwordPage())));
    return index;
}

} // namespace

TEST(GameIconIndex, ThePreviewPageGivesOneHtmlKeyLinePerIcon)
{
    // Each line holds the name in parentheses, the quoted character reference and the set name, in
    // page order.
    EXPECT_EQ(GameIconIndex::BuildLines(QString::fromUtf8(SwordPage())),
        QStringList({ "HTMLKEY=,(sword),\"&#xe001;\",gameicons", "HTMLKEY=,(swords),\"&#xe002;\",gameicons",
            "HTMLKEY=,(axe),\"&#xe003;\",gameicons" }));
    // A point line needs the class line right before it.
    const QString page = "<input class=\"class\" value=\".icon-bow\" />\n<p>\n"
                         "<input class=\"point\" value=\"&amp;#xe009;\" />\n";
    // With a paragraph line between the class input and the point input, the pair is not matched
    // and no line comes out.
    EXPECT_TRUE(GameIconIndex::BuildLines(page).isEmpty());
}

TEST(GameIconIndex, LooksCodesUpByNameWithoutRegardToCase)
{
    const GameIconIndex index = SwordIndex();
    // Lookup keys include the parentheses, and case is ignored, so "(SWORD)" finds sword.
    EXPECT_EQ(index.CodeForKey(u"(SWORD)"), "&#xe001;");
    EXPECT_EQ(index.CodeForKey(u"(axe)"), "&#xe003;");
    EXPECT_EQ(index.CodeForKey(u"(bow)"), "");
    // A key with no entry gives an empty code rather than failing.
    EXPECT_EQ(index.CodeForKey(u"x"), "");
}

TEST(GameIconIndex, TheFilterKeepsTheNamesHoldingItsTextInIndexOrder)
{
    const GameIconIndex index = SwordIndex();
    // The filter is a case-insensitive substring match, so "SW" keeps both sword names and leaves
    // axe out.
    EXPECT_EQ(NamesKept(index, "SW"), QStringList({ "sword", "swords" }));
    // An empty filter keeps every name.
    EXPECT_EQ(NamesKept(index, ""), QStringList({ "sword", "swords", "axe" }));
    EXPECT_EQ(NamesKept(index, "bow"), QStringList());
}

TEST(GameIconIndex, LinesOfFewerThanFourItemsAreSkippedWhenTheFileIsRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("gameicons.txt");
    // The file mixes CRLF and LF endings and has a blank line; the (short) line has only three
    // comma-separated items.
    WriteBytes(file,
        "HTMLKEY=,(sword),\"&#xe001;\",gameicons\r\nHTMLKEY=,(short),\"&#xe00a;\"\n\n"
        "HTMLKEY=,(axe),\"&#xe003;\",gameicons\n");
    GameIconIndex index;
    ASSERT_TRUE(index.Load(file));
    EXPECT_EQ(index.Names(), QStringList({ "sword", "axe" }));
    EXPECT_EQ(index.Codes(), QStringList({ "&#xe001;", "&#xe003;" }));
    // The auto line swaps the character reference for "gameicons_auto" and keeps the name and set.
    EXPECT_EQ(index.AutoCodeLine(0), "HTMLKEY=,(sword),gameicons_auto,gameicons");
    EXPECT_FALSE(index.Load(dir.filePath("missing.txt")));
    // A failed load also empties an index that already held entries.
    EXPECT_EQ(index.Count(), 0);
}

TEST(GameIconIndex, TheFontPackageGivesTheFontAndTheIndexOfItsPage)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Serve("/font.zip", 200, FontPackage());
    QTemporaryDir dir;
    const QString font = DownloadGameIcons(server.BaseUrl() + "/font.zip", dir.path());
    // The returned path names the font file written into the target folder.
    EXPECT_EQ(font, dir.filePath("game-icons-net-6.ttf"));
    // The font is written byte for byte as it was packed.
    EXPECT_EQ(ReadBytes(font), ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    GameIconIndex index;
    ASSERT_TRUE(index.Load(dir.filePath("gameicons.txt")));
    EXPECT_EQ(index.CodeForKey(u"(swords)"), "&#xe002;");
    // Nothing but the font and the index is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
        QStringList({ "game-icons-net-6.ttf", "gameicons.txt" }));
}

TEST(GameIconIndex, AFailedDownloadOrAPackageWithoutBothFilesLeavesNoIndex)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // Each package holds only one of the two files that are needed.
    server.Serve("/page-only.zip", 200, ZipOf({ { "game-icons-net-6-preview.html", SwordPage() } }));
    server.Serve("/font-only.zip", 200, ZipOf({ { "game-icons-net-6.ttf", "font" } }));
    for (const QString path : { "/missing.zip", "/page-only.zip", "/font-only.zip" }) {
        QTemporaryDir dir;
        EXPECT_EQ(DownloadGameIcons(server.BaseUrl() + path, dir.path()), "") << path.toStdString();
        // No partial font, page or index is left behind after any of these failures.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << path.toStdString();
    }
    QTemporaryDir dir;
    // An empty address fails at once with an empty result.
    EXPECT_EQ(DownloadGameIcons("", dir.path()), "");
}
