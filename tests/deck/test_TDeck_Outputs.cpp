// The deck's image-file test: which elements of a sequence are looked for, and where.
#include "deck/u_TDeck.h"

#include "GuiFonts.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck_Build.h"
#include "deck/u_TLog.h"
#include "core/u_DMBase.h"

#include <QFileInfo>
#include <QImage>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DeckImageFiles, MissingFilesAreLoggedAndTheRestSkippedOrFound)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    QTemporaryDir script;
    QTemporaryDir zip;
    ASSERT_TRUE(script.isValid() && zip.isValid());
    ASSERT_TRUE(QDir(script.path()).mkdir("img"));
    WriteBytes(script.filePath("img/Dots.gif"), {});
    WriteBytes(zip.filePath("packed.png"), {});
    TDeck deck;
    deck.Folder = script.path();
    deck.ZipFolder = zip.path();
    deck.SetWorkLines({ QStringLiteral("BRUSH=1,CUSTOM,x,1,1") });
    TLog log;
    DMBase().UsePlaceholders = false;

    // Found in the script's folder (any letter case, either separator) and in the unpacked zip;
    // blanks, braces, web addresses and folders without a file name are not looked for.
    EXPECT_TRUE(deck.CheckImageFiles(
        u"img\\dots.GIF| \"img/Dots.gif\" |packed.png||{x}.png|https://example.org/a.png|img/", 0, log));
    EXPECT_TRUE(log.History().isEmpty());

    // Every element is visited; each missing one is named once, with its line's origin.
    EXPECT_FALSE(deck.CheckImageFiles(u"a.png|img/dots.gif|\\98\\.png", 0, log));
    EXPECT_EQ(
        log.History(), (QStringList { "1: Missing image file <a.png>", "1: Missing image file <b.png>" }));

    // A sequence with groups is the build's to resolve.
    const QString grouped = QChar(1) + QStringLiteral("a.png") + QChar(2);
    EXPECT_TRUE(deck.CheckImageFiles(grouped, 0, log));
    DMBase().UsePlaceholders = true;
}

class PlaceholderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
};

TEST_F(PlaceholderTest, PlaceholdersStandInForMissingFilesInsideTheScriptFolderOnly)
{
    ScopedSettingsFolder settings;
    QTemporaryDir root;
    ASSERT_TRUE(settings.IsValid() && root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("script"));
    const QString folder = root.filePath("script");
    TDeck deck;
    deck.Folder = folder;
    deck.SetWorkLines({ QStringLiteral("IMAGE=1,art/goblin.png,0,0,1,1") });
    TLog log;
    DMBase().UsePlaceholders = true;

    // Made inside the script's folder tree, with its folders; never for an unknown format nor
    // outside the tree.
    const QString outside = root.filePath("outside.png");
    EXPECT_FALSE(deck.CheckImageFiles(QString(u"art/goblin.png|x.tga|../outside.png|" + outside), 0, log));
    EXPECT_EQ(log.History(),
        (QStringList { "1: Create placeholder image for file <art/goblin.png>", "1: Missing image file <x.tga>",
            "1: Missing image file <../outside.png>", "1: Missing image file <" + outside + ">" }));
    const QImage placeholder(folder + "/art/goblin.png");
    ASSERT_EQ(placeholder.size(), QSize(300, 300));
    EXPECT_EQ(placeholder.pixel(299, 299), qRgb(0, 0, 0)); // the first pair fills black ...
    EXPECT_TRUE(placeholder.convertToFormat(QImage::Format_RGB32).allGray());
    bool written = false; // ... and writes the name in white
    for (int y = 0; y < 300 && !written; ++y)
        written = placeholder.pixel(150, y) == qRgb(255, 255, 255) || placeholder.pixel(10, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(written);
    EXPECT_FALSE(QFileInfo::exists(outside));

    // A second check finds the placeholder; the next one takes the next colour pair.
    const qsizetype before = log.History().size();
    EXPECT_TRUE(deck.CheckImageFiles(u"art/goblin.png|b.jpg", 0, log));
    EXPECT_EQ(log.History().mid(before), (QStringList { "1: Create placeholder image for file <b.jpg>" }));
    ASSERT_EQ(deck.MissingImages.size(), 2u);

    // The end of the build deletes the placeholders the user left as they were.
    WriteBytes(folder + "/b.jpg", "the real picture");
    deck.DeletePlaceholderImages();
    EXPECT_FALSE(QFileInfo::exists(folder + "/art/goblin.png"));
    EXPECT_EQ(ReadBytes(folder + "/b.jpg"), "the real picture");
    EXPECT_TRUE(deck.MissingImages.empty());
}

} // namespace
