// Validation's existence check of files that have no placeholder (VECTOR's SVG files).
#include "deck/u_DeckFileChecks.h"

#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CheckFilesExistTest, EachMissingElementIsReportedAndBracesAreLeftToTheBuild)
{
    ScopedSettingsFolder settings;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteBytes(folder.filePath("a.svg"), "<svg/>");
    TDeck deck;
    deck.Folder = folder.path();
    TLog log;
    EXPECT_TRUE(CheckFilesExist(deck, u" a.svg |{X}.svg|", 0, log));
    EXPECT_TRUE(log.History().isEmpty());
    EXPECT_FALSE(CheckFilesExist(deck, u"a.svg|b.svg|\"a.svg\"", 0, log));
    // No quote removal: a quoted name is a name of its own.
    EXPECT_EQ(log.History().filter("Missing image file <").size(), 2) << log.History().join('\n').toStdString();
    EXPECT_EQ(log.History().filter("Missing image file <b.svg>").size(), 1);
}

} // namespace
