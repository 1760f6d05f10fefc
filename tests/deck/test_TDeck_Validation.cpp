// The deck's records of a validation and the copies of its working lines.
#include "deck/u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_MainWindowServices.h"
#include "core/u_TextFile.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck_Validation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DeckValidationRecords, ResetLeavesOneEmptyVisualBlock)
{
    // Declared before the deck, so the settings folder outlives it.
    ScopedSettingsFolder settings;
    TDeck deck;
    deck.SetVisualBlockStart(0, 3);
    deck.SetVisualBlockStart(5, 3); // out of range: ignored
    deck.WarningLines.append(QStringLiteral("X"));
    deck.AddTodoLine(QStringLiteral(" later"));
    deck.AddUsedFile(QStringLiteral("/a/B.txt"), QStringLiteral("INCLUDE"), 2);
    // The path differs from the first only in letter case; the checks below expect the first
    // entry, with its INCLUDE directive, to be kept.
    deck.AddUsedFile(QStringLiteral("/a/b.TXT"), QStringLiteral("IMAGE"), 4); // known already
    ASSERT_EQ(deck.UsedFiles.size(), 1u);
    EXPECT_EQ(deck.UsedFiles[0].Directive, u"INCLUDE");

    deck.ResetValidationRecords();
    ASSERT_EQ(deck.VisualBlocks.size(), 1u);
    EXPECT_EQ(deck.VisualBlocks[0].Start, -1);
    EXPECT_EQ(deck.VisualBlocks[0].End, -1);
    EXPECT_TRUE(deck.WarningLines.isEmpty());
    EXPECT_TRUE(deck.TodoLines.isEmpty());
    EXPECT_TRUE(deck.UsedFiles.empty());
}

// The file is named after the step, padded to three digits, before the script's name and in its
// folder: step 7 gives 007_deck.txt and step 12 gives 012_deck.txt.
TEST(DeckValidationRecords, IntermediateLinesGoBesideTheScriptOnlyWhenAsked)
{
    ScopedSettingsFolder settings;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TDeck deck;
    deck.FileName = dir.filePath(QStringLiteral("deck.txt"));
    // The accented character checks that the text reads back unchanged through ReadTextFile.
    deck.WorkLines = QStringList { QStringLiteral("CARDS=3"), QStringLiteral("TEXT=1,\u00e9") };
    deck.SaveIntermediateLines(7);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("007_deck.txt"))));

    DMBase().SaveIntermediate = true;
    deck.SaveIntermediateLines(7);
    deck.SaveIntermediateLines(12);
    // DMBase() is shared state, so the switch is turned off before any ASSERT can return early and
    // leave it on for later tests.
    DMBase().SaveIntermediate = false;
    DecodedText saved;
    ASSERT_TRUE(ReadTextFile(dir.filePath(QStringLiteral("007_deck.txt")), saved));
    // Every line is written with a trailing \n, the last one included.
    EXPECT_EQ(saved.text, QStringLiteral("CARDS=3\nTEXT=1,\u00e9\n"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("012_deck.txt"))));
}

// IndexOfSection ignores case, so ALPHA finds Alpha; AddSection returns the new index, and its
// Data is expected to carry Loops 3 and NoCycle set.
TEST(DeckValidationRecords, SectionsListFindsNamesWithoutRegardToCase)
{
    HeadlessMainWindow window;
    EXPECT_EQ(window.IndexOfSection(QStringLiteral("a")), -1);
    EXPECT_EQ(window.AddSection(QStringLiteral("Alpha"), true, 3, false), 0);
    window.SetSectionChecked(0, true);
    window.SetSectionChecked(4, true); // out of range: ignored
    EXPECT_EQ(window.IndexOfSection(QStringLiteral("ALPHA")), 0);
    EXPECT_TRUE(window.Sections[0].Checked);
    EXPECT_TRUE(window.Sections[0].Data.NoCycle);
    EXPECT_EQ(window.Sections[0].Data.Loops, 3);
}

} // namespace
