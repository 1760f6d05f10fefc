// The automatic layout of a linked script: rows, cells, frames and the lines of each label kind.
#include "deck/u_AutoLayout.h"

#include "ScopedSettingsFolder.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Random.h"
#include "deck/u_TDeck.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test fills a TDeck with labels and compares what GenerateAutoLayout writes, mostly its
// frame lines, whose positions and sizes are percentages of the card. The fixture points the
// settings at an empty folder, so no stored setting changes the layout. It points the deck at a
// temporary folder that holds the files its labels name. A long label gets an inner frame named
// with _2, inset by 2% on each side.
class AutoLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { deck.Folder = m_dir.path(); }

    // The frame lines of the block.
    QStringList Frames(const QStringList& lines) const { return lines.filter(QRegularExpression("^<FRAME_")); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    TDeck deck;
};

TEST_F(AutoLayoutTest, TheWorkedExample)
{
    // The IMG value art.png names this file in the deck folder. IMG is then laid out with a
    // background rectangle and an IMAGE line instead of text.
    WriteBytes(m_dir.filePath("art.png"), "png");
    deck.SetLabel("NAME", "Ann|Bob");
    deck.SetLabel("COST", "1|2");
    deck.SetLabel("IMG", "art.png|x");
    deck.SetLabel("DESC", QString(40, u'd'));
    deck.SetLabel("LAB_TYPE", "hero");
    const QStringList lines = GenerateAutoLayout(deck, false, false, false);
    EXPECT_TRUE(lines.first().startsWith("VISUAL="));
    EXPECT_EQ(lines.last(), "ENDVISUAL");
    // NAME and COST share a row at 50% each. DESC, 40 characters long, gets its inner frame
    // 2%,50%,96%,28% inside 0%,48%,100%,32%. The LAB_ label gets a second frame _L for its
    // caption, 7% high, below its 13% value frame.
    EXPECT_EQ(Frames(lines),
        (QStringList { "<FRAME_NAME>=0%,0%,50%,16%", "<FRAME_COST>=50%,0%,50%,16%", "<FRAME_IMG>=0%,16%,100%,32%",
            "<FRAME_DESC>=0%,48%,100%,32%", "<FRAME_DESC_2>=2%,50%,96%,28%", "<FRAME_LAB_TYPE>=0%,80%,100%,13%",
            "<FRAME_LAB_TYPE_L>=0%,93%,100%,7%" }));
    // Skips the VISUAL line and the seven frame lines before the contents, and the ENDVISUAL line
    // after them.
    QStringList contents = lines.mid(8, lines.size() - 9);
    // The comment prefix comes from DMBase, so it is swapped for a fixed one before comparing.
    contents.replaceInStrings(DMBase().CommentPrefix() + "Field: ", "'Field: ");
    EXPECT_EQ(contents,
        (QStringList { "FONT=Arial,24,F,#000000,#FFFFFF", "'Field: NAME", "TEXT=\"1-{(NAME)}\",[NAME],<FRAME_NAME>",
            "FONT=Arial,24,F,#000000,#FFFFFF", "'Field: COST", "TEXT=\"1-{(COST)}\",[COST],<FRAME_COST>",
            "RECTANGLE=\"1-{(IMG)}\",<FRAME_IMG>,#FFFFFF", "'Field: IMG",
            "IMAGE=\"1-{(IMG)}\",[IMG],<FRAME_IMG>,0,P", "RECTANGLE=\"1-{(DESC)}\",<FRAME_DESC>,#FFFFFF",
            "FONT=Arial,12,F,#000000,#FFFFFF", "'Field: DESC",
            "TEXT=\"1-{(DESC)}\",[DESC],<FRAME_DESC_2>,LEFT,WWTOP", "FONT=Arial,12,F,#000000,#FFFFFF",
            "'Field: LAB_TYPE", "TEXT=\"1-{(LAB_TYPE)}\",[LAB_TYPE],<FRAME_LAB_TYPE>",
            "FONT=Arial,12,F,#FFFFFF,#000000", "TEXT=,\"TYPE\",<FRAME_LAB_TYPE_L>" }));
}

TEST_F(AutoLayoutTest, RowsAndCells)
{
    struct Case {
        const char* What;
        QStringList Values; // one label each: A, B, C ...
        QStringList Frames;
    };
    // Four short labels fill a first row of three at 33% each and a second row alone. With 16 and
    // 17 characters only the second label is long, so it takes two thirds of the height and an
    // inner frame.
    const Case cases[] = {
        { "one short label", { "x" }, { "<FRAME_A>=0%,0%,100%,100%" } },
        { "four short labels", { "x", "x", "x", "x" },
            { "<FRAME_A>=0%,0%,33%,50%", "<FRAME_B>=33%,0%,33%,50%", "<FRAME_C>=66%,0%,33%,50%",
                "<FRAME_D>=0%,50%,100%,50%" } },
        { "a single column", { "x", "x" }, { "<FRAME_A>=0%,0%,100%,50%", "<FRAME_B>=0%,50%,100%,50%" } },
        { "16 characters are short, 17 long", { QString(16, u'x'), QString(17, u'x') },
            { "<FRAME_A>=0%,0%,100%,33%", "<FRAME_B>=0%,33%,100%,66%", "<FRAME_B_2>=2%,35%,96%,62%" } },
    };
    for (const Case& c : cases) {
        TDeck fresh;
        // Labels are named A, B, C and so on by their index.
        for (qsizetype i = 0; i < c.Values.size(); ++i)
            fresh.SetLabel(QString(QChar(char16_t(u'A' + i))), c.Values[i]);
        EXPECT_EQ(Frames(GenerateAutoLayout(fresh, false, false, false)), c.Frames) << c.What;
    }
}

TEST_F(AutoLayoutTest, LeftOutAndRemarkedLabelsAndBlanksInNames)
{
    deck.SetLabel("QTY", "1|2");
    deck.SetLabel("REM_NOTE", "x");
    deck.SetLabel("MY NAME", "x");
    deck.SetLabel("COST", "x");
    deck.SetLabel("POWER", "x");
    deck.LinkMultiFields = { "QTY" };
    const QStringList lines = GenerateAutoLayout(deck, false, true, false);
    // The remark narrows its row and writes nothing; the LINKMULTI field takes no place.
    EXPECT_EQ(Frames(lines),
        (QStringList { "<FRAME_MY_NAME>=33%,0%,33%,50%", "<FRAME_COST>=66%,0%,33%,50%", "<FRAME_POWER>=0%,50%,100%,50%" }));
    // MY NAME keeps its blank in the label reference but becomes MY_NAME in the frame name.
    EXPECT_TRUE(lines.contains("TEXT=\"1-{(MY NAME)}\",[MY NAME],<FRAME_MY_NAME>"));
    EXPECT_TRUE(lines.contains("FONT=Arial,24,F,#FFFFFF,#000000"));
    EXPECT_FALSE(lines.join('\n').contains("QTY"));
    EXPECT_FALSE(lines.join('\n').contains("REM_NOTE"));

    TDeck empty;
    // A deck without labels gives only the VISUAL and ENDVISUAL lines.
    EXPECT_EQ(GenerateAutoLayout(empty, false, false, false).size(), 2);
}

TEST_F(AutoLayoutTest, RandomColoursDifferInBrightnessAndTheOrderIsAPermutation)
{
    for (const QString name : { "A", "B", "C", "D", "E" })
        deck.SetLabel(name, QString(20, u'x'));
    // Seeding the process-wide generator makes the thousand runs repeatable.
    ScriptRandom::Process().SetSeed(7);
    for (int run = 0; run < 1000; ++run) {
        const QStringList lines = GenerateAutoLayout(deck, true, false, true);
        const QString font = lines.filter(QRegularExpression("^FONT=")).first();
        const QStringList parts = font.split(u',');
        const auto brightness = [&](const QString& text) { return ColorToHsb(ColorToRgb(deck.ParseColor(text))).Brightness; };
        // The two colours at the end of the FONT line must differ in brightness by more than 50.
        EXPECT_GT(std::abs(brightness(parts[3]) - brightness(parts[4])), 50) << font.toStdString();
        QStringList frames = Frames(lines);
        ASSERT_EQ(frames.size(), 10);
        for (QString& frame : frames)
            frame = frame.section(u'=', 0, 0);
        frames.sort();
        // Every 20-character label is long, so each has a frame and an inner _2 frame. Sorting the
        // names shows each appears exactly once, whatever order the layout chose.
        EXPECT_EQ(frames.join(' '), "<FRAME_A> <FRAME_A_2> <FRAME_B> <FRAME_B_2> <FRAME_C> <FRAME_C_2> <FRAME_D> "
                                    "<FRAME_D_2> <FRAME_E> <FRAME_E_2>");
    }
}

} // namespace
