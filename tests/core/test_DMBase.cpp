// The options module: defaults, the settings round trip, comments, switches and directive codes.
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iterator>

namespace {

// Each test gets its own empty settings folder, so the ini files TDMBase reads and writes land
// there. TearDown runs before the members are destroyed, so the folder is reset while the
// temporary directory still exists.
class DMBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetSettingsFolder(m_dir.path());
    }
    void TearDown() override { SetSettingsFolder(QString()); }

    QTemporaryDir m_dir;
};

TEST_F(DMBaseTest, DefaultsWithoutASettingsFile)
{
    // Building the instance makes it the one DMBase() returns, as the address check shows. With no
    // ini file, every option keeps its default.
    TDMBase base;
    EXPECT_EQ(&DMBase(), &base);
    EXPECT_EQ(base.CommentStyle, 1);
    EXPECT_TRUE(base.InlineComment);
    EXPECT_TRUE(base.AutoSave);
    EXPECT_EQ(base.PdfLevel, 2);
    EXPECT_EQ(base.FrameInception, 2);
    EXPECT_EQ(base.HandleSizeVs, 3);
    EXPECT_FALSE(base.StopErrors);
    EXPECT_TRUE(base.ValidateIf);
    // Linux takes the Wine branch: engine 1 without a settings file, no fast rotation.
    EXPECT_FALSE(base.NotWine);
    EXPECT_FALSE(base.FastRotate);
    EXPECT_EQ(base.HtmlEngine, 1);
    EXPECT_TRUE(base.PdfDialog);
    // The default special characters are four, given here by code point.
    EXPECT_EQ(base.SpecialChars(), QString(QChar(167)) + QChar(176) + QChar(181) + QChar(182));
}

// Once a file exists, the engine default drops from 1 to 0: the first block has no html_engine key
// and still reads 0. The value 7 is not kept either. It becomes 0, and the instance writes that 0
// back when its block ends, as the later IniReadInteger shows. The value 3 is read as given.
TEST_F(DMBaseTest, HtmlEngineFromTheFile)
{
    WriteBytes(IniFileName(), "[main]\nautosave=0\n");
    {
        TDMBase base;
        EXPECT_EQ(base.HtmlEngine, 0); // the file exists but lacks the key
        EXPECT_FALSE(base.AutoSave);
    }
    WriteBytes(IniFileName(), "[main]\nhtml_engine=7\n");
    {
        TDMBase base;
        EXPECT_EQ(base.HtmlEngine, 0);
    }
    EXPECT_EQ(IniReadInteger("main", "html_engine", -1), 0);
    WriteBytes(IniFileName(), "[main]\nhtml_engine=3\n");
    TDMBase base;
    EXPECT_EQ(base.HtmlEngine, 3);
}

// The destructor writes to [main] even with NoIniSave set. The comment keys def_rem and
// inline_comment stay absent, so CommentStyle 0 is not saved, while validate_if is written as 1. A
// second instance reads the quoted author and the card count back unchanged.
TEST_F(DMBaseTest, WritesEveryOptionButTheCommentKeys)
{
    {
        TDMBase base;
        base.StopErrors = true;
        base.PdfAuthor = "Ann \"Quill\"";
        base.CardCount = 1234;
        base.CommentStyle = 0;
        base.NoIniSave = true; // the options module writes its keys regardless
    }
    EXPECT_TRUE(IniReadBool("main", "stop_errors", false));
    EXPECT_EQ(IniReadString("main", "pdf_author", ""), "Ann \"Quill\"");
    EXPECT_EQ(IniReadInteger("main", "card_count", 0), 1234);
    EXPECT_EQ(IniReadString("main", "def_rem", "absent"), "absent");
    EXPECT_EQ(IniReadString("main", "inline_comment", "absent"), "absent");
    EXPECT_EQ(IniReadString("main", "validate_if", "absent"), "1");
    TDMBase again;
    EXPECT_TRUE(again.StopErrors);
    EXPECT_EQ(again.CardCount, 1234);
}

TEST_F(DMBaseTest, DefaultsOnlyInstanceLeavesTheFileAlone)
{
    {
        // In Defaults mode the ini file is neither read nor written: the changed option is dropped
        // and no file appears.
        TDMBase base(TDMBase::Settings::Defaults);
        base.StopErrors = true;
    }
    EXPECT_FALSE(IniExists());
}

TEST_F(DMBaseTest, CommentStylesAndPrefixes)
{
    TDMBase base(TDMBase::Settings::Defaults);
    struct Case {
        int style;
        QString custom;
        QString line;
        bool comment;
    };
    // Style 0 uses an apostrophe, 1 a semicolon and 2 the custom text. A line counts only when it
    // starts with the prefix, so x# is not a comment. Under style 2 an empty custom prefix matches
    // even an empty line, the two-character // does not mark //x, and style 5 marks nothing.
    const Case cases[] = {
        {0, "", "'x", true},   {0, "", ";x", false}, {1, "", ";x", true},  {1, "", "", false},
        {2, "#", "#x", true},  {2, "//", "//x", false}, {2, "", "", true}, {2, "#", "x#", false},
        {5, "#", "#x", false},
    };
    for (const Case& c : cases) {
        base.CommentStyle = c.style;
        base.CustomComment = c.custom;
        EXPECT_EQ(base.IsCommentLine(c.line), c.comment) << c.style << " " << c.line.toStdString();
    }
    base.CommentStyle = 0;
    // The inline prefix is the line prefix written twice, so ; gives ;; and # gives ##. Style 9
    // gives an empty prefix.
    EXPECT_EQ(base.InlineCommentPrefix(), "''");
    base.CommentStyle = 1;
    EXPECT_EQ(base.CommentPrefix(), ";");
    EXPECT_EQ(base.InlineCommentPrefix(), ";;");
    base.CommentStyle = 2;
    base.CustomComment = "#";
    EXPECT_EQ(base.InlineCommentPrefix(), "##");
    base.CommentStyle = 9;
    EXPECT_EQ(base.CommentPrefix(), "");
}

TEST_F(DMBaseTest, CommentOptionsAreReadAgainPerValidation)
{
    TDMBase base;
    // The file is written after construction, so only ReadCommentOptions brings these three keys
    // into the live instance.
    WriteBytes(IniFileName(), "[main]\ndef_rem=2\ncust_rem=#\ninline_comment=0\n");
    base.ReadCommentOptions();
    EXPECT_EQ(base.CommentStyle, 2);
    EXPECT_EQ(base.CustomComment, "#");
    EXPECT_FALSE(base.InlineComment);
}

TEST_F(DMBaseTest, CommandLineSwitches)
{
    TDMBase base(TDMBase::Settings::Defaults);
    base.AddSectionSwitch("(Extra)", "on");
    base.AddSectionSwitch("(EXTRA)", "off");
    base.AddSectionSwitch("Plain", "on");
    base.AddSectionSwitch("(", "on");
    // Only names in parentheses are kept, stored upper case without the parentheses. (EXTRA)
    // replaces the value of (Extra) rather than adding an entry, Plain and a lone ( are dropped,
    // and values are upper-cased.
    EXPECT_EQ(base.SectionSwitchNames, QStringList({"EXTRA"}));
    EXPECT_EQ(base.SectionSwitchValues, QStringList({"OFF"}));
    EXPECT_FALSE(base.SectionSwitchOn("extra"));
    EXPECT_TRUE(base.HasSectionSwitch("Extra"));
    base.AddSectionSwitch("(b)", "On");
    // Lookup ignores case. A switch is on only when its value is ON, and an unknown name is off.
    EXPECT_TRUE(base.SectionSwitchOn("B"));
    EXPECT_FALSE(base.SectionSwitchOn("absent"));

    base.AddLabelSwitch("name", "1");
    base.AddLabelSwitch("[", "1");
    EXPECT_TRUE(base.LabelSwitchNames.isEmpty());
    // Label switches need square brackets. The name keeps them and is upper-cased, the value a,b
    // is stored as given, and a lookup without brackets fails.
    base.AddLabelSwitch("[x]", "a,b");
    EXPECT_EQ(base.LabelSwitchNames, QStringList({"[X]"}));
    EXPECT_EQ(base.LabelSwitchValues, QStringList({"a,b"}));
    EXPECT_TRUE(base.HasLabelSwitch("[x]"));
    EXPECT_FALSE(base.HasLabelSwitch("x"));
}

TEST_F(DMBaseTest, SpecialCharactersAndDirectiveCodes)
{
    TDMBase base(TDMBase::Settings::Defaults);
    base.CardNumberChar = '#';
    // CardNumberChar leads the special characters until SetDefaultSpecialChars restores the
    // default set.
    EXPECT_TRUE(base.SpecialChars().startsWith('#'));
    base.SetDefaultSpecialChars();
    EXPECT_EQ(base.SpecialChars().front(), QChar(167));

    // DirectiveCode matches case-sensitively and gives 0 when nothing matches. BACKGROUND gets 1
    // and ZOOM gets 190, the number of names.
    EXPECT_EQ(base.DirectiveNames.Count(), 190);
    EXPECT_EQ(base.DirectiveCode(u"RANGE"), 150);
    EXPECT_EQ(base.DirectiveCode(u"range"), 0);
    EXPECT_EQ(base.DirectiveCode(u"ZOOM"), 190);
    EXPECT_EQ(base.DirectiveCode(u"BACKGROUND"), 1);
}

// Records the last value passed. It starts true, so a false proves the call reached the window.
class RecordingWindow : public MainWindowServices {
public:
    void ShowHintPanel(bool show) override { shown = show; }
    bool shown = true;
};

TEST_F(DMBaseTest, ShowHintReachesTheMainWindow)
{
    RecordingWindow window;
    SetMainWindow(&window);
    TDMBase base(TDMBase::Settings::Defaults);
    base.SetShowHint(false);
    EXPECT_FALSE(window.shown);
    EXPECT_FALSE(base.GetShowHint());
    // The window is unregistered before it goes out of scope so no pointer to it remains. The
    // setter still updates the option with no window set.
    SetMainWindow(nullptr);
    base.SetShowHint(true); // the headless stand-in ignores it
    EXPECT_TRUE(base.GetShowHint());
}

TEST_F(DMBaseTest, VisualOptionsTextShowsTheFlagsAndSteps)
{
    const QString section = QStringLiteral("form_vis");
    // VisualOptionsText reads [form_vis] directly: flag letters, then the horizontal and vertical
    // grid steps, 10 each when nothing is stored. H, V and G mark the rulers and the grid, Y marks
    // vis_snap_size_all, and turning vis_show_vruler off drops V.
    EXPECT_EQ(TDMBase::VisualOptionsText(), QStringLiteral(", 10, 10"));
    IniWriteBool(section, QStringLiteral("vis_show_hruler"), true);
    IniWriteBool(section, QStringLiteral("vis_show_vruler"), true);
    IniWriteBool(section, QStringLiteral("vis_show_grid"), true);
    IniWriteFloat(section, QStringLiteral("vis_steph_grid"), 0.5);
    EXPECT_EQ(TDMBase::VisualOptionsText(), QStringLiteral("HVG, 0.5, 10"));
    IniWriteBool(section, QStringLiteral("vis_snap_size_all"), true);
    IniWriteBool(section, QStringLiteral("vis_show_vruler"), false);
    EXPECT_EQ(TDMBase::VisualOptionsText(), QStringLiteral("HGY, 0.5, 10"));
}

TEST_F(DMBaseTest, SaveVisualOptionsWritesWhatTheTextGives)
{
    const QString section = QStringLiteral("form_vis");
    TDMBase::SaveVisualOptions(QStringLiteral("HVSXY, 4, 7.25"));
    EXPECT_EQ(TDMBase::VisualOptionsText(), QStringLiteral("HVSXY, 4, 7.25"));

    // Letters are read in any case: gp sets only vis_show_grid and vis_snap_posi and clears the
    // other five flags. The unparsable x leaves the vertical step at 7.25.
    TDMBase::SaveVisualOptions(QStringLiteral("gp, 2.5, x"));
    const char* keys[] = { "vis_show_hruler", "vis_show_vruler", "vis_show_grid", "vis_snap_posi",
        "vis_snap_size", "vis_snap_posi_all", "vis_snap_size_all" };
    const bool expected[] = { false, false, true, true, false, false, false };
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(IniReadBool(section, QString::fromLatin1(keys[i]), !expected[i]), expected[i]) << keys[i];
    EXPECT_EQ(IniReadString(section, QStringLiteral("vis_steph_grid"), QString()), QStringLiteral("2.5"));
    EXPECT_EQ(IniReadFloat(section, QStringLiteral("vis_stepv_grid"), 0), 7.25);

    // Without a step part the steps stay; an empty text changes nothing at all.
    TDMBase::SaveVisualOptions(QStringLiteral("h"));
    EXPECT_EQ(TDMBase::VisualOptionsText(), QStringLiteral("H, 2.5, 7.25"));
    TDMBase::SaveVisualOptions(QString());
    EXPECT_EQ(TDMBase::VisualOptionsText(), QStringLiteral("H, 2.5, 7.25"));
}

} // namespace
