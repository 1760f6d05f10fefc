// The main window offscreen: tabs and their decks, the settings it keeps, the range fields the
// build reads, the LINKAUTO timer and the button panel's geometry. The application object comes
// from the environment that the card preview's tests register for this program.
#include "u_frmMain.h"
#include "u_frmMain_Panels.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>
#include <QTextStream>

#include "u_Qsci.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Answers questions from a list and records what was asked and shown.
class ScriptedMessages final : public MessageHandler {
public:
    ScriptedMessages() { m_previous = SetMessageHandler(this); }
    ~ScriptedMessages() override { SetMessageHandler(m_previous); }

    void ShowMessage(const QString& text) override { Shown.append(text); }
    MessageAnswer AskQuestion(const QString& text, QuestionButtons, MessageAnswer safe) override
    {
        Asked.append(text);
        if (Answers.empty())
            return safe;
        const MessageAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    std::deque<MessageAnswer> Answers;
    QStringList Asked;
    QStringList Shown;

private:
    MessageHandler* m_previous = nullptr;
};

void WriteIni(const QString& text)
{
    QFile file(IniFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    TfrmMain& Open()
    {
        window = std::make_unique<TfrmMain>();
        // Saving a nameless script before a build would ask for a file name.
        DMBase().AutoSave = false;
        return *window;
    }

    // The decks' editors, in tab order.
    static QsciScintilla* EditorOfPage(TfrmMain& main, int page)
    {
        return main.Decks().GetItem(main.TabTag(page))->Editor ? qobject_cast<QsciScintilla*>(
                   main.Decks().GetItem(main.TabTag(page))->Editor)
                                                               : nullptr;
    }

    ScopedSettingsFolder m_settings;
    ScriptedMessages messages;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindowTest, OpensWithOneTabWhoseDeckIsCurrent)
{
    TfrmMain& main = Open();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quarvex - Ver. " QUARVEX_VERSION));
    ASSERT_EQ(main.Decks().Count(), 1);
    EXPECT_EQ(main.TabTag(0), 0);
    EXPECT_EQ(main.CurrentDeck(), main.Decks().GetItem(0));
    EXPECT_EQ(main.CurrentEditor(), EditorOfPage(main, 0));
    EXPECT_EQ(&MainWindow(), static_cast<MainWindowServices*>(&main));
    window.reset();
    EXPECT_NE(&MainWindow(), static_cast<MainWindowServices*>(&main));
}

TEST_F(MainWindowTest, ClosingATabLowersTheTagsOfLaterTabsAndKeepsEachScript)
{
    TfrmMain& main = Open();
    for (int i = 0; i < 3; ++i)
        main.actTabAddExecute();
    ASSERT_EQ(main.TabCount(), 4);
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(main.TabTag(page), page);
        EditorOfPage(main, page)->setText(QStringLiteral("CARDS=%1").arg(page));
        main.Decks().GetItem(page)->Modified = false;
    }
    const int32_t storeOfLast = main.Decks().GetItem(3)->Store->DeckNumber();

    main.pcEdit->setCurrentIndex(1);
    main.actTabDelExecute();

    ASSERT_EQ(main.TabCount(), 3);
    EXPECT_EQ(main.Decks().Count(), 3);
    const QStringList expected { QStringLiteral("CARDS=0"), QStringLiteral("CARDS=2"), QStringLiteral("CARDS=3") };
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(main.TabTag(page), page);
        main.pcEdit->setCurrentIndex(page);
        EXPECT_EQ(main.DeckIndex(), page);
        EXPECT_EQ(main.CurrentEditor()->text(), expected[page]);
    }
    EXPECT_EQ(main.Decks().GetItem(2)->Store->DeckNumber(), storeOfLast);
    // A new deck takes a new number: closed decks' numbers are never used again.
    main.actTabAddExecute();
    EXPECT_EQ(main.CurrentDeck()->Store->DeckNumber(), storeOfLast + 1);
}

TEST_F(MainWindowTest, TheLastTabCannotBeClosed)
{
    TfrmMain& main = Open();
    main.actTabDelExecute();
    EXPECT_EQ(main.TabCount(), 1);
    EXPECT_EQ(messages.Shown, QStringList { QStringLiteral("You can't close the last tab") });
}

TEST_F(MainWindowTest, CancelKeepsAModifiedTabAndNoClosesIt)
{
    TfrmMain& main = Open();
    main.actTabAddExecute();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=3"));
    ASSERT_TRUE(main.CurrentDeck()->Modified);

    messages.Answers = { MessageAnswer::Cancel };
    main.actTabDelExecute();
    EXPECT_EQ(main.TabCount(), 2);
    messages.Answers = { MessageAnswer::No };
    main.actTabDelExecute();
    EXPECT_EQ(main.TabCount(), 1);
    EXPECT_EQ(messages.Asked.size(), 2);
}

TEST_F(MainWindowTest, ClosingTheWindowAsksEveryModifiedTabEvenAfterARefusal)
{
    TfrmMain& main = Open();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=1"));
    main.actTabAddExecute();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=2"));
    messages.Answers = { MessageAnswer::Cancel, MessageAnswer::No };
    EXPECT_FALSE(main.close());
    EXPECT_EQ(messages.Asked.size(), 2);
}

TEST_F(MainWindowTest, NewTabNewOpenAsksOnlyWhenAlwaysIsSet)
{
    TfrmMain& main = Open();
    main.Settings.NewTabNewOpen = true;
    main.CurrentEditor()->setText(QStringLiteral("CARDS=1"));
    EXPECT_TRUE(main.AskSaveChanges(false, false));
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_FALSE(main.AskSaveChanges(true, true)); // Cancel is the answer that loses nothing
    EXPECT_EQ(messages.Asked.size(), 1);
}

TEST_F(MainWindowTest, RangeFieldsSetTheDeckOnlyForIntegersAndReachTheBuild)
{
    TfrmMain& main = Open();
    TDeck& deck = *main.CurrentDeck();
    main.edStart->setText(QStringLiteral("12"));
    EXPECT_EQ(deck.RangeStart, 12);
    main.edStart->setText(QStringLiteral("1a"));
    EXPECT_EQ(deck.RangeStart, 12);
    main.edEnd->setText(QStringLiteral("30"));
    EXPECT_EQ(deck.RangeEnd, 30);
    // The engine reads the fields through the services it knows.
    EXPECT_EQ(MainWindow().RangeStartText(), QStringLiteral("1a"));
    EXPECT_EQ(MainWindow().RangeEndText(), QStringLiteral("30"));
    // A double click copies a field into the other, and the deck follows.
    main.edStart->setText(QStringLiteral("4"));
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.edStart, &doubleClick);
    EXPECT_EQ(main.edEnd->text(), QStringLiteral("4"));
    EXPECT_EQ(deck.RangeEnd, 4);
    // A deck's own range change shows in the fields.
    deck.SetRangeEnd(7);
    EXPECT_EQ(main.edEnd->text(), QStringLiteral("7"));
}

TEST_F(MainWindowTest, AllDeckNeedsACardCountAndClearsTheUserRange)
{
    TfrmMain& main = Open();
    TDeck& deck = *main.CurrentDeck();
    main.edStart->setText(QStringLiteral("3"));
    main.actRangeAllExecute();
    EXPECT_EQ(deck.RangeStart, 3);

    deck.Cards = 20;
    deck.UserRangeStart = 3;
    deck.UserRangeEnd = 5;
    main.actRangeAllExecute();
    EXPECT_EQ(main.edStart->text(), QStringLiteral("1"));
    EXPECT_EQ(main.edEnd->text(), QStringLiteral("20"));
    EXPECT_EQ(deck.UserRangeStart, 0);
    EXPECT_EQ(deck.UserRangeEnd, 0);
}

TEST_F(MainWindowTest, ValidatedScriptBuildsTheRangeOfTheFields)
{
    TfrmMain& main = Open();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=5\nRECTANGLE=1-5,0,0,1,1,#FF0000\n"));
    main.actValidateExecute();
    ASSERT_TRUE(main.CurrentDeck()->Validated);
    main.edStart->setText(QStringLiteral("2"));
    main.edEnd->setText(QStringLiteral("3"));
    main.actBuildExecute();
    const TDeck& deck = *main.CurrentDeck();
    EXPECT_TRUE(deck.Built);
    for (int32_t card = 1; card <= 5; ++card) {
        ASSERT_TRUE(deck.Store->LocateCard(card));
        EXPECT_EQ(!deck.Store->CurrentCardImage().isNull(), card == 2 || card == 3) << card;
    }
    EXPECT_EQ(main.BuildsThisRun, 1);
}

TEST_F(MainWindowTest, SettingsAreReadAtStartAndWrittenAtExit)
{
    WriteIni(QStringLiteral("[main]\ncolor_front=255\ncolor_back=255\nvbbuttons=1\npartial=1\nhighlight=1\n"
                            "run_global=41\nhints_log=0100\ntestlink=1\noutput_gifmsec=250\n"));
    {
        TfrmMain& main = Open();
        // Equal text and background colours become black on white.
        EXPECT_EQ(main.Settings.Color(EditorColor::Front), 0x000000u);
        EXPECT_EQ(main.Settings.Color(EditorColor::Back), 0xFFFFFFu);
        EXPECT_TRUE(main.OneButtonMode());
        EXPECT_TRUE(main.chkPartial->isChecked());
        EXPECT_TRUE(main.PartialBuild);
        EXPECT_TRUE(main.chkHighlight_all->isChecked());
        EXPECT_TRUE(main.chkTestLink->isChecked());
        EXPECT_EQ(main.BuildsEver, 41);
        EXPECT_FALSE(main.HintPending(2));
        EXPECT_TRUE(main.HintPending(3));
        EXPECT_EQ(main.Settings.GifMsec, 250);
        EXPECT_EQ(main.Settings.GifTransColor, QStringLiteral("#FFFFFF"));
        main.BuildsEver = 42;
        main.Settings.FontSize = 13;
        window.reset();
    }
    const IniFile file(IniFileName());
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("run_global"), 0), 42);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("font_size"), 0), 13);
    EXPECT_EQ(file.ReadString(QStringLiteral("main"), QStringLiteral("hints_log"), QString()),
        QStringLiteral("01000000000000000000"));
    // Kept from the file: never written by the program, or only with save_link_states.
    EXPECT_EQ(file.ReadString(QStringLiteral("main"), QStringLiteral("partial"), QString()), QStringLiteral("1"));
    EXPECT_EQ(file.ReadString(QStringLiteral("main"), QStringLiteral("vbbuttons"), QString()), QStringLiteral("1"));
    EXPECT_EQ(file.ReadString(QStringLiteral("main"), QStringLiteral("testlink"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(file.ReadBool(QStringLiteral("form_main"), QStringLiteral("maximized"), false));
    EXPECT_EQ(file.ReadString(QStringLiteral("LW"), QStringLiteral("1"), QStringLiteral("none")), QString());
}

TEST_F(MainWindowTest, NoIniSaveWritesNoKeyOfTheWindow)
{
    WriteIni(QStringLiteral("[main]\nrun_global=5\n[LW]\n1=kept.txt\n"));
    TfrmMain& main = Open();
    main.BuildsEver = 6;
    DMBase().NoIniSave = true;
    window.reset();
    const IniFile file(IniFileName());
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("run_global"), 0), 5);
    EXPECT_EQ(file.ReadString(QStringLiteral("LW"), QStringLiteral("1"), QString()), QStringLiteral("kept.txt"));
    EXPECT_EQ(file.ReadString(QStringLiteral("form_main"), QStringLiteral("win_width"), QStringLiteral("none")),
        QStringLiteral("none"));
}

TEST_F(MainWindowTest, LastWorkReopensATabPerKeyUpToTheFirstMissingKey)
{
    WriteIni(QStringLiteral("[LW]\n1=a.txt\n2=\n4=d.txt\n"));
    TfrmMain& main = Open();
    EXPECT_EQ(main.TabCount(), 2);
    EXPECT_EQ(main.pcEdit->currentIndex(), 0);
}

TEST_F(MainWindowTest, LinkAutoRebuildsOnceWhenALinkedFileChanges)
{
    TfrmMain& main = Open();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("data.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("name\nA\nB\n");
    }
    main.CurrentEditor()->setText(QStringLiteral("LINKAUTO=ON\nLINK=") + csv + QStringLiteral("\nRECTANGLE=,0,0,1,1,#000000\n"));
    main.actValidateExecute();
    ASSERT_TRUE(main.CurrentDeck()->Validated);
    EXPECT_TRUE(main.LinkAutoTimerOn());

    main.timLinkAutoTimer();
    EXPECT_EQ(main.BuildsThisRun, 0); // nothing changed yet

    TDeck& deck = *main.CurrentDeck();
    ASSERT_FALSE(deck.LinkedFiles.empty());
    deck.LinkedFiles.front().Modified = deck.LinkedFiles.front().Modified.addSecs(-10);
    main.timLinkAutoTimer();
    EXPECT_EQ(main.BuildsThisRun, 1);
    EXPECT_TRUE(main.LinkAutoTimerOn());
    main.timLinkAutoTimer();
    EXPECT_EQ(main.BuildsThisRun, 1); // the new validation recorded the new times

    main.CurrentEditor()->setText(QStringLiteral("CARDS=1\n"));
    main.actValidateExecute();
    EXPECT_FALSE(main.LinkAutoTimerOn());
}

TEST_F(MainWindowTest, TemporaryLinkFilesAreDeletedAtExitWhenStillThere)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("a.xlsx"));
    const QString gone = dir.filePath(QStringLiteral("b.xlsx"));
    for (const QString& name : { kept, gone }) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TfrmMain& main = Open();
    main.AddTempLinkFile(kept);
    main.AddTempLinkFile(gone);
    main.AddTempLinkFile(dir.filePath(QStringLiteral("never.xlsx")));
    EXPECT_EQ(main.CachedSheets.size(), 2);
    QFile::remove(gone);
    window.reset();
    EXPECT_FALSE(QFile::exists(kept));
}

TEST_F(MainWindowTest, OutputFilesOutsideTheListAreEmpty)
{
    TfrmMain& main = Open();
    main.AddOutputFile(QStringLiteral("a.pdf"));
    EXPECT_EQ(main.OutputFileCount(), 1);
    EXPECT_EQ(main.OutputFile(0), QStringLiteral("a.pdf"));
    EXPECT_EQ(main.OutputFile(1), QString());
    EXPECT_EQ(main.OutputFile(-1), QString());
}

TEST_F(MainWindowTest, ValidateBuildButtonModes)
{
    TfrmMain& main = Open();
    EXPECT_FALSE(main.OneButtonMode());
    main.SetValidateBuildButtons(2); // changes nothing
    EXPECT_FALSE(main.OneButtonMode());
    main.SetValidateBuildButtons(1);
    EXPECT_TRUE(main.OneButtonMode());
    EXPECT_FALSE(main.actValidate->isVisible());
    main.SetValidateBuildButtons(0);
    EXPECT_FALSE(main.OneButtonMode());
    EXPECT_TRUE(main.actBuild->isVisible());
}

TEST(MainSettings, CommandTemplatesSurviveTheFile)
{
    ScopedSettingsFolder settings;
    MainSettings written;
    IniFile file(IniFileName());
    {
        MainSettings defaults;
        defaults.Read(file);
        written = defaults;
    }
    ASSERT_TRUE(written.GscriptCmd.startsWith(QStringLiteral("\"#GSCRIPT#\" -dSAFER")));
    ASSERT_TRUE(written.ChromeCmd.endsWith(QStringLiteral("\"file:///#HTML#\"")));
    written.Write(file);
    ASSERT_TRUE(file.Save());
    EXPECT_TRUE(IniReadString(QStringLiteral("main"), QStringLiteral("chrome_cmd"), QString())
                    .startsWith(QStringLiteral("\\\"#CHROME#\\\"")));
    MainSettings read;
    read.Read(IniFile(IniFileName()));
    EXPECT_EQ(read.GscriptCmd, written.GscriptCmd);
    EXPECT_EQ(read.ChromeCmd, written.ChromeCmd);
}

TEST(MainSettings, AnEmptyFileGivesEveryDefault)
{
    ScopedSettingsFolder settings;
    MainSettings read;
    read.Read(IniFile(IniFileName()));
    EXPECT_EQ(read.LogHeight, 133);
    EXPECT_EQ(read.PanRightWidth, 217);
    EXPECT_EQ(read.TagPanel, 1);
    EXPECT_EQ(read.SymbolFont, QStringLiteral("Arial"));
    EXPECT_TRUE(read.LastWork);
    EXPECT_EQ(read.Color(EditorColor::High), 15790320u);
    EXPECT_EQ(read.Color(EditorColor::Keyword), 255u);
}

TEST(NextVersionFileName, NumbersTheBaseNameAndSkipsTakenNames)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The scripts themselves exist, and so does a later number.
    for (const char* name : { "cards.txt", "cards3.txt", "cards4.txt", "cards007.txt", "deck" })
        QFile(folder + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
    struct Case {
        const char* given;
        const char* expected;
    };
    const Case cases[] = {
        { "cards.txt", "cards1.txt" },
        { "cards3.txt", "cards5.txt" },
        { "cards007.txt", "cards7.txt" },
        { "deck", "deck1" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextVersionFileName(folder + QString::fromLatin1(c.given)), folder + QString::fromLatin1(c.expected))
            << c.given;
}

TEST(ButtonPanel, SlotsAndRows)
{
    // W = 100 - 1 = 99.
    const std::pair<int, PanelSpan> slots[] = {
        { 0, { 0, 99 } },
        { 1, { 0, 49 } },
        { 2, { 49, 50 } },
        { 3, { 0, 69 } },
        { 4, { 69, 30 } },
        { 5, { 0, 32 } },
        { 6, { 32, 33 } },
        { 7, { 66, 32 } },
    };
    for (const auto& [position, span] : slots)
        EXPECT_EQ(PanelSlot(position, 100), span) << position;
    // H = 660: rows of 30, margin 4.
    EXPECT_EQ(PanelRow(1, 660), (PanelSpan { 4, 22 }));
    EXPECT_EQ(PanelRow(7, 660), (PanelSpan { 184, 22 }));
    EXPECT_EQ(PanelRow(22, 660), (PanelSpan { 634, 22 }));
    EXPECT_EQ(PanelRow(22, 670), (PanelSpan { 634, 32 }));
}

} // namespace
