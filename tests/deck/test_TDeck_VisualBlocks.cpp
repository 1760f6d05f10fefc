// The VISUAL blocks read from, and written back into, the script editor.
#include "deck/u_TDeck.h"

#include "RecordedMessages.h"
#include "core/u_Function_Small.h"
#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck_Validation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A script editor holding Text; the replacements asked of it are recorded, not made.
class EditorDouble : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    QString EditorText() const override { return Text; }
    QString EditorLineText(int32_t line) const override { return SplitTextLines(Text).value(line - 1); }
    void ReplaceEditorLines(int32_t first, int32_t last, const QString& text) override
    {
        Replacements.append(QStringLiteral("%1 %2 %3").arg(first).arg(last).arg(text));
    }

    QString Text;
    QStringList Replacements;
};

class VisualBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        SetMainWindow(&editor);
    }
    void TearDown() override { SetMainWindow(nullptr); }

    // Replaces the deck's blocks by located ones, then the empty block validation ends with.
    void SetBlocks(const std::vector<std::pair<int32_t, int32_t>>& lines)
    {
        deck.ClearVisualBlocks();
        for (const auto& [start, end] : lines) {
            deck.AddVisualBlock();
            deck.SetVisualBlockStart(deck.VisualBlockCount() - 1, start);
            deck.SetVisualBlockEnd(deck.VisualBlockCount() - 1, end);
        }
        deck.AddVisualBlock();
    }

    ScopedSettingsFolder m_settings;
    EditorDouble editor;
    TDeck deck;
};

TEST_F(VisualBlockTest, ANewDeckHasOneEmptyBlock)
{
    editor.Text = QStringLiteral("VISUAL=\nRECTANGLE=1,0,0,1,1,#000000\nENDVISUAL\n");
    ASSERT_EQ(deck.VisualBlockCount(), 1);
    EXPECT_EQ(deck.VisualBlockStart(0), -1);
    EXPECT_EQ(deck.VisualBlockEnd(0), -1);
    EXPECT_EQ(deck.GetVisualBlockText(0), u"");
    EXPECT_EQ(deck.GetVisualBlockLines(0), u"");
    EXPECT_EQ(deck.VisualBlockStart(1), -1); // out of range
}

TEST_F(VisualBlockTest, ABlocksLinesAreThoseBetweenItsTwoLines)
{
    editor.Text = QStringLiteral("CARDS=1\r\nVISUAL=1\r\nA=1\r\n  B=2\r\nENDVISUAL\r\nVISUAL=2\r\nENDVISUAL\r\n");
    SetBlocks({ { 1, 4 }, { 5, 6 } });
    EXPECT_EQ(deck.GetVisualBlockLines(0), u"A=1\n  B=2");
    EXPECT_EQ(deck.GetVisualBlockLines(1), u"");
}

TEST_F(VisualBlockTest, WritingABlockReplacesTheLinesValidationRecorded)
{
    // The first block's VISUAL line is indented and a label value reads "VISUAL": only the
    // recorded lines say which block is which.
    editor.Text = QStringLiteral("[V]=VISUAL\r\n  VISUAL=a\r\nENDVISUAL\r\nCARDS=2\r\nVISUAL=b\r\nX=1\r\nENDVISUAL\r\n"
                                 "TEXT=1,z\r\n");
    SetBlocks({ { 1, 2 }, { 4, 6 } });
    deck.SetVisualBlockText(1, QStringLiteral("b,c"));
    ASSERT_TRUE(deck.WriteVisualBlock(1, { QStringLiteral("Y=2"), QStringLiteral("Z=3") }));
    EXPECT_EQ(editor.Replacements, QStringList { "4 6 VISUAL=b,c\r\nY=2\r\nZ=3\r\nENDVISUAL\r\n" });
}

TEST_F(VisualBlockTest, ABlockWithoutLinesIsAppendedOnALineOfItsOwn)
{
    const struct {
        const char* script;
        const char* written;
    } cases[] = {
        { "CARDS=1\nTEXT=1,a", "-1 -1 \nVISUAL=o\nR=1\nENDVISUAL\n" },
        { "CARDS=1\nTEXT=1,a\n", "-1 -1 VISUAL=o\nR=1\nENDVISUAL\n" },
        { "", "-1 -1 VISUAL=o\nR=1\nENDVISUAL\n" },
    };
    for (const auto& c : cases) {
        editor.Text = QString::fromUtf8(c.script);
        editor.Replacements.clear();
        deck.SetVisualBlockText(0, QStringLiteral("o"));
        EXPECT_TRUE(deck.WriteVisualBlock(0, { QStringLiteral("R=1") }));
        EXPECT_EQ(editor.Replacements, QStringList { c.written }) << c.script;
    }
}

TEST_F(VisualBlockTest, AScriptChangedSinceValidationIsLeftAlone)
{
    RecordedMessages messages;
    // A line was added above the block after the validation recorded lines 1 and 3.
    editor.Text = QStringLiteral("CARDS=1\nTEXT=1,a\nVISUAL=\nR=1\nENDVISUAL\n");
    SetBlocks({ { 1, 3 } });
    EXPECT_FALSE(deck.WriteVisualBlock(0, { QStringLiteral("R=2") }));
    EXPECT_TRUE(editor.Replacements.isEmpty());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains(u"lines 2 to 4")) << messages.Shown[0].toStdString();

    deck.UpdateMainForm = false; // nothing is mirrored into the editor then
    SetBlocks({ { 2, 4 } });
    EXPECT_FALSE(deck.WriteVisualBlock(0, {}));
    EXPECT_TRUE(editor.Replacements.isEmpty());
}

TEST_F(VisualBlockTest, TheCaretChoosesTheBlockHoldingItElseTheNearest)
{
    SetBlocks({ { 2, 5 }, { 10, 12 } });
    const struct {
        int32_t caretLine;
        int32_t block;
    } cases[] = {
        { 3, 0 }, // on the first VISUAL line
        { 6, 0 }, // on its ENDVISUAL line
        { 11, 1 },
        { 7, 0 }, // between: 2 from the first block's end, 3 from the second's start
        { 8, 1 }, // between: 3 from the first block's end, 2 from the second's start
        { 40, 1 },
        { 1, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(deck.FindVisualBlockAtCaret(c.caretLine), c.block) << c.caretLine;

    SetBlocks({});
    EXPECT_EQ(deck.FindVisualBlockAtCaret(5), 0); // no located block: the last one
}

TEST_F(VisualBlockTest, SettingsBeforeTheFirstBlockAskForABuildFirst)
{
    const struct {
        const char* script;
        bool located;
        bool expected;
    } cases[] = {
        { "CARDS=1\n  origin=1,1\nVISUAL=\nENDVISUAL\n", true, true },
        { "CARDS=1\nTEXT=1,a\nVISUAL=\nENDVISUAL\nINCLUDE=a.txt\n", true, false },
        { "CARDS=1\nINCLUDE=a.txt\n", false, true },
        { "CARDS=1\nFONT=Arial,12\n", false, false },
    };
    for (const auto& c : cases) {
        editor.Text = QString::fromUtf8(c.script);
        const int32_t start = int32_t(SplitTextLines(editor.Text).indexOf(QStringLiteral("VISUAL=")));
        SetBlocks(c.located ? std::vector<std::pair<int32_t, int32_t>> { { start, start + 1 } }
                            : std::vector<std::pair<int32_t, int32_t>> {});
        EXPECT_EQ(deck.HasPreVisualSettings(), c.expected) << c.script;
    }
}

} // namespace
