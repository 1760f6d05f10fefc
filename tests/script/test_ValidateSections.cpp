// The VISUAL check and the SECTION pass.
#include "ValidateFixture.h"

#include "deck/u_TDeck_Validation.h"

namespace {

TEST_F(ValidateTest, VisualBlocksAreRecordedWithTheirLines)
{
    // Start and End are the 0-based indices of VISUAL and ENDVISUAL, the text is the item after =,
    // and the lower-case directive is accepted. The test expects the list to end with a third
    // entry whose Start is -1.
    const QStringList lines = Validate({ "CARDS=2", "VISUAL=1", "<F>=0,0,1,1", "RECTANGLE=1,0,0,1,1,#000000",
        "ENDVISUAL", "visual=2", "ENDVISUAL" });
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'/').toStdString();
    ASSERT_EQ(deck.VisualBlocks.size(), 3u);
    EXPECT_EQ(deck.VisualBlocks[0].Text, u"1");
    EXPECT_EQ(deck.VisualBlocks[0].Start, 1);
    EXPECT_EQ(deck.VisualBlocks[0].End, 4);
    EXPECT_EQ(deck.VisualBlocks[1].Text, u"2");
    EXPECT_EQ(deck.VisualBlocks[1].Start, 5);
    EXPECT_EQ(deck.VisualBlocks[1].End, 6);
    EXPECT_EQ(deck.VisualBlocks[2].Start, -1);
}

TEST_F(ValidateTest, AVisualBlockHoldsOnlyWhatTheVisualEditorDraws)
{
    // Directives other than drawing ones are refused inside a block, and the message shows the
    // line trimmed; TEXT passes.
    const QStringList lines = Validate({ "VISUAL=", "[A]=1", "  CARDS=3  ", "TEXT=1,a", "ENDVISUAL" });
    EXPECT_EQ(lines,
        (QStringList { "2: Unsupported directive in visual section: [A]=1",
            "3: Unsupported directive in visual section: CARDS=3" }));
    EXPECT_FALSE(deck.Validated);
    EXPECT_EQ(deck.WorkLines[2], u"  CARDS=3  "); // the chain stopped before the INCLUDE pass
}

TEST_F(ValidateTest, VisualAndEndVisualMustPair)
{
    // A stray ENDVISUAL is reported with its line number.
    EXPECT_EQ(Validate({ "ENDVISUAL" }),
        QStringList { "1: You must use a <VISUAL> to open a new visual structure, before using again a "
                      "<ENDVISUAL> directive" });
    // The log is reset so the second script's messages stand alone. An unclosed block is reported
    // with no line number.
    log = TLog();
    EXPECT_EQ(Validate({ "VISUAL=", "TEXT=1,a" }),
        QStringList { "You must use a <ENDVISUAL> to close the current visual structure" });
    EXPECT_FALSE(deck.Validated);
}

TEST_F(ValidateTest, LinesOfASwitchedOffSectionAreCommentedOut)
{
    // Lines inside a switched-off section are removed, including those of sections nested in it,
    // while every SECTION and ENDSECTION line stays. LineOrigins keep the 1-based script number of
    // each remaining line.
    const QStringList lines = Validate({ "SECTION=outer,ON", "A1=1", "SECTION=inner,off", "B1=1",
        "SECTION=deep,ON", "C1=1", "ENDSECTION", "B2=1", "ENDSECTION", "A2=1", "ENDSECTION" });
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(deck.WorkLines,
        (QStringList { "SECTION=outer,ON", "A1=1", "SECTION=inner,off", "SECTION=deep,ON", "ENDSECTION",
            "ENDSECTION", "A2=1", "ENDSECTION" }));
    EXPECT_EQ(deck.LineOrigins, (QStringList { "1", "2", "3", "5", "7", "9", "10", "11" }));

    // There is one entry per SECTION line, in order. The nested ON section stays checked even
    // inside the off one.
    const auto& sections = MainWindow().Sections;
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].Name, u"outer");
    EXPECT_TRUE(sections[0].Checked);
    EXPECT_FALSE(sections[1].Checked);
    EXPECT_TRUE(sections[2].Checked);
}

TEST_F(ValidateTest, TheCommandLineSwitchesSections)
{
    // Switches match section names regardless of case and override the script's ON or OFF, so
    // extra is removed and base is kept.
    DMBase().AddSectionSwitch(QStringLiteral("(Extra)"), QStringLiteral("off"));
    DMBase().AddSectionSwitch(QStringLiteral("(BASE)"), QStringLiteral("ON"));
    Validate({ "SECTION=extra,ON", "X1=1", "ENDSECTION", "SECTION=base,OFF", "Y1=1", "ENDSECTION" });
    EXPECT_EQ(deck.WorkLines,
        (QStringList { "SECTION=extra,ON", "ENDSECTION", "SECTION=base,OFF", "Y1=1", "ENDSECTION" }));
    EXPECT_FALSE(MainWindow().Sections[0].Checked);
    EXPECT_TRUE(MainWindow().Sections[1].Checked);
}

TEST_F(ValidateTest, ASectionKeepsItsFirstFlagsAndTakesItsLatestSwitch)
{
    // The second a line, in other case, merges into the first. Its OFF switch wins, but the N, O
    // and 3 loops of the first line stay. Loops default to 1, and the A in na sets AutoCycleBuild.
    Validate({ "SECTION=a,ON,NO,3", "ENDSECTION", "SECTION=A,OFF,,7", "ENDSECTION", "SECTION=b,ON,na",
        "ENDSECTION" });
    const auto& sections = MainWindow().Sections;
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_FALSE(sections[0].Checked);
    EXPECT_TRUE(sections[0].Data.NoCycle);
    EXPECT_TRUE(sections[0].Data.Exclusive);
    EXPECT_EQ(sections[0].Data.Loops, 3);
    EXPECT_EQ(sections[1].Data.Loops, 1);
    EXPECT_TRUE(deck.AutoCycleBuild);

    Validate({ "SECTION=b,ON,A", "ENDSECTION", "SECTION=c,ON", "ENDSECTION" });
    EXPECT_FALSE(deck.AutoCycleBuild); // only the last SECTION line's A counts
}

TEST_F(ValidateTest, AWrongSectionLineAbortsTheValidation)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // A missing switch, a switch other than ON or OFF, and an unknown flag each abort with their
    // own log line followed by the abort message.
    const Case cases[] = {
        { "SECTION=a", "1: Wrong directive <SECTION=" },
        { "SECTION=a,MAYBE", "1: Wrong directive <SECTION=" },
        { "SECTION=a,ON,X", "1: Invalid SECTION flags <X>, only N/O/A are accepted" },
    };
    for (const Case& c : cases) {
        // The log is reset per case so each case sees only its own two messages.
        log = TLog();
        const QStringList lines = Validate({ QString::fromLatin1(c.line), "ENDSECTION" });
        ASSERT_EQ(lines.size(), 2) << c.line;
        EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(c.message))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], u"Validation aborted");
        EXPECT_FALSE(deck.Validated);
    }
}

TEST_F(ValidateTest, UnbalancedSectionsAreWarningsOnly)
{
    // A stray ENDSECTION warns with its line number, an unclosed SECTION warns without one, and
    // the deck still validates.
    const QStringList lines = Validate({ "ENDSECTION", "SECTION=a,ON" });
    EXPECT_EQ(lines,
        (QStringList { "1: Warning: SECTION and ENDSECTION are not balanced: ENDSECTION",
            "Warning: SECTION and ENDSECTION are not balanced " }));
    EXPECT_TRUE(deck.Validated);
}

} // namespace
