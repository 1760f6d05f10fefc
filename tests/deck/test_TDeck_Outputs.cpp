// The deck's image-file test: which elements of a sequence are looked for, and where.
#include "deck/u_TDeck.h"

#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TLog.h"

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
}

} // namespace
