// The sections window offscreen: SECTION lines switched, jumps, and the cycle build.
#include "app/u_frmSections.h"
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

TEST(SectionLines, SwitchedLines)
{
    struct Case {
        const char* Line;
        const char* Caption;
        bool On;
        bool Uppercase;
        const char* Switched; // nullptr: not this section's line
    };
    const Case cases[] = {
        { "SECTION=Name,ON,NO,2", "Name", false, true, "SECTION=Name,OFF,NO,2" },
        { "section = name , on", "Name", false, false, "section=Name,off" },
        { "SECTION=\"My part\",OFF", "My part", true, true, "SECTION=\"My part\",ON" },
        { "SECTION=A;B,OFF,N", "A;B", true, true, "SECTION=\"A;B\",ON,N" },
        { "SECTION=Other,ON", "Name", false, true, nullptr },
        { "SECTION=Name", "Name", false, true, nullptr },
        { "' SECTION=Name,ON", "Name", false, true, nullptr },
        { "RECTANGLE=Name,ON", "Name", false, true, nullptr },
    };
    for (const Case& c : cases) {
        const std::optional<QString> switched = SwitchedSectionLine(c.Line, c.Caption, c.On, c.Uppercase);
        if (c.Switched)
            EXPECT_EQ(switched.value_or("(none)"), c.Switched) << c.Line;
        else
            EXPECT_FALSE(switched.has_value()) << c.Line;
    }
}

class SectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        sections = std::make_unique<TfrmSections>(*main);
        sections->chkPDFmerge->setChecked(false);
    }
    void TearDown() override
    {
        sections.reset();
        main.reset();
    }

    QsciScintilla& Editor() const { return *main->CurrentEditor(); }
    // The script opened from a file of its own, so that a build saves it without asking.
    void Open(const QString& script)
    {
        WriteBytes(m_dir.filePath("deck.txt"), script.toUtf8());
        ASSERT_TRUE(main->OpenDeckFile(m_dir.filePath("deck.txt")));
    }
    TDeck& Deck() const { return *main->CurrentDeck(); }
    QColor Card1() const
    {
        Deck().Store->LocateCard(1);
        return QColor(Deck().Store->CurrentCardImage().pixel(5, 5));
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmSections> sections;
};

// Each section paints the card its own colour; B is left out of the cycle.
const char* const kScript = "CARDS=1\nCARDSIZE=1,1\nDPI=50\n"
                            "SECTION=A,ON\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\nENDSECTION\n"
                            "SECTION=B,OFF,N\nRECTANGLE=,0,0,50%,50%,#000000,#00FF00,0\nENDSECTION\n"
                            "SECTION=C,ON,,3\nRECTANGLE=,0,0,100%,100%,#000000,#0000FF,0\nENDSECTION\n";

TEST_F(SectionsTest, TheCycleBuildsEachSectionAloneAndPutsTheSwitchesBack)
{
    Open(kScript);
    main->actValidateExecute();
    ASSERT_EQ(sections->clbSections->count(), 3);
    EXPECT_EQ(sections->clbSections->item(1)->checkState(), Qt::Unchecked);

    const int32_t builds = main->BuildsThisRun;
    sections->CycleBuild();
    // A once, C three times; the last build drew C alone.
    EXPECT_EQ(main->BuildsThisRun, builds + 4);
    EXPECT_EQ(Card1(), QColor(0, 0, 255));
    EXPECT_EQ(Editor().text(), kScript);
    EXPECT_EQ(main->SectionLoop, 1);
    EXPECT_FALSE(Deck().CycleBuildRunning);
    EXPECT_EQ(sections->clbSections->item(2)->checkState(), Qt::Checked);
}

TEST_F(SectionsTest, ACycleThatSavedTheScriptSavesTheSwitchesPutBack)
{
    Open(kScript);
    main->actValidateExecute();
    ASSERT_TRUE(DMBase().AutoSave);
    // An edit of its own is saved with the cycle's first build and stays saved.
    Editor().append(QStringLiteral("' note\n"));
    const QByteArray expected = Editor().text().toUtf8();
    sections->CycleBuild();
    EXPECT_EQ(ReadBytes(m_dir.filePath("deck.txt")), expected);
    EXPECT_FALSE(Deck().Modified);

    // Without auto-save the cycle leaves the file alone, and so does the restore.
    DMBase().AutoSave = false;
    Editor().append(QStringLiteral("' unsaved\n"));
    sections->CycleBuild();
    EXPECT_EQ(ReadBytes(m_dir.filePath("deck.txt")), expected);
    EXPECT_TRUE(Deck().Modified);
    DMBase().AutoSave = true;
}

TEST_F(SectionsTest, TicksRewriteTheLinesAndAnExclusiveSectionSwitchesTheOthersOff)
{
    Open(QString(kScript).replace("SECTION=A,ON", "SECTION=A,OFF,O"));
    main->actValidateExecute();
    sections->clbSections->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Editor().text().contains("SECTION=A,ON,O\n"));
    EXPECT_TRUE(Editor().text().contains("SECTION=C,OFF,,3\n"));
    EXPECT_TRUE(Editor().text().contains("SECTION=B,OFF,N\n"));
    EXPECT_EQ(sections->clbSections->item(2)->checkState(), Qt::Unchecked);

    // A click goes to the SECTION line, a double click to its ENDSECTION.
    sections->GoToSection(2, false);
    int line = 0;
    int index = 0;
    Editor().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 9);
    sections->GoToSection(2, true);
    Editor().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 11);
}

TEST_F(SectionsTest, ValidationStartsTheCycleOfASectionWithFlagA)
{
    Open(QString(kScript).replace("SECTION=C,ON,,3", "SECTION=C,ON,A,3"));
    sections->show();
    const int32_t builds = main->BuildsThisRun;
    main->actValidateExecute();
    EXPECT_EQ(main->BuildsThisRun, builds + 4);
}

} // namespace
