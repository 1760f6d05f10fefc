// The main window offscreen: tabs and their decks, the settings it keeps, the range fields the
// build reads, the LINKAUTO timer and the button panel's geometry. The application object comes
// from the environment that the card preview's tests register for this program.
#include "app/u_frmMain.h"
#include "app/u_frmMain_Panels.h"
#include "app/u_CommandLine.h"

#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Crc.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Links.h"
#include "deck/u_TListDeck.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QStatusBar>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>
#include <QTextStream>

#include "app/u_Qsci.h"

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
    WriteBytes(IniFileName(), text.toUtf8());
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

TEST_F(MainWindowTest, AMistypedScriptNameOnTheCommandLineIsLoggedAndTheLastWorkStaysOpen)
{
    QTemporaryDir dir;
    const QString last = dir.filePath(QStringLiteral("last.txt"));
    WriteBytes(last, "CARDS=7\n");
    WriteIni(QStringLiteral("[LW]\n1=") + last + u'\n');
    TfrmMain& main = Open();
    const QString typed = dir.filePath(QStringLiteral("lsat.txt"));
    for (const QString& name : { QStringLiteral("lsat.txt"), typed }) {
        main.OpenCommandLineScript(ParseCommandLine({ name }));
        EXPECT_TRUE(main.LogText().contains(QStringLiteral("I can't find the deck file <") + name + u'>'))
            << main.LogText().toStdString();
        EXPECT_EQ(main.CurrentDeck()->FileName, last);
        EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=7\n"));
    }
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheDecksNameAndTheNextSaveAsksAgain)
{
    TfrmMain& main = Open();
    QTemporaryDir dir;
    int asked = 0;
    QString chosen = dir.filePath(QStringLiteral("missing/deck.txt"));
    const DialogRunner previous = SetDialogRunner([&asked, &chosen](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (files) {
            ++asked;
            files->selectFile(chosen);
        }
        return files != nullptr;
    });
    const auto shownNames = [&main] {
        QStringList texts { main.pcEdit->tabText(main.pcEdit->currentIndex()) };
        for (const QLabel* panel : main.statusBar()->findChildren<QLabel*>())
            texts.append(panel->text());
        return texts.join(u'|');
    };
    TDeck& deck = *main.CurrentDeck();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=1\n"));
    const QString untitled = shownNames();

    main.actSave->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(messages.Shown.size(), 1) << "the failure is told";
    EXPECT_TRUE(deck.FileName.isEmpty());
    EXPECT_TRUE(deck.Modified);
    EXPECT_EQ(shownNames(), untitled);
    main.actSave->trigger();
    EXPECT_EQ(asked, 2) << "an untitled deck asks again";

    chosen = dir.filePath(QStringLiteral("deck.txt"));
    main.actSave->trigger();
    ASSERT_EQ(deck.FileName, chosen);
    EXPECT_FALSE(deck.Modified);
    const QString saved = shownNames();
    EXPECT_TRUE(saved.contains(QStringLiteral("deck.txt")));

    main.CurrentEditor()->setText(QStringLiteral("CARDS=2\n"));
    chosen = dir.filePath(QStringLiteral("missing/other.txt"));
    main.actSaveAs->trigger();
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(deck.FileName, dir.filePath(QStringLiteral("deck.txt")));
    EXPECT_EQ(deck.Folder, dir.path());
    EXPECT_TRUE(deck.Modified);
    EXPECT_EQ(shownNames(), saved);
    SetDialogRunner(previous);
}

TEST_F(MainWindowTest, LinkAutoRebuildsOnceWhenALinkedFileChanges)
{
    TfrmMain& main = Open();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("data.csv"));
    WriteBytes(csv, "name\nA\nB\n");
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
    for (const QString& name : { kept, gone })
        WriteBytes(name, {});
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
        WriteBytes(folder + QString::fromLatin1(name), {});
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

// ---- Recent files, new deck, backups and the panels' commands ----------------------------------

QString WriteText(const QString& path, const QByteArray& bytes)
{
    WriteBytes(path, bytes);
    return path;
}

TEST_F(MainWindowTest, RecentListMovesNamesUpAndShowsAmpersandsLiterally)
{
    {
        TfrmMain& main = Open();
        main.PushRecentFile(QStringLiteral("/d/a.txt"));
        main.PushRecentFile(QStringLiteral("/d/Cards & Tokens.txt"));
        main.PushRecentFile(QStringLiteral("/d/a.txt"));
        EXPECT_EQ(main.RecentFiles(), (QStringList { "/d/a.txt", "/d/Cards & Tokens.txt" }));
        EXPECT_EQ(main.RecentItemIndex(QStringLiteral("/d/Cards & Tokens.txt")), 1);
        EXPECT_EQ(main.RecentItemIndex(QStringLiteral("/d/none.txt")), -1);
        EXPECT_EQ(main.popMRU->actions().at(1)->text(), QStringLiteral("/d/Cards && Tokens.txt"));
        EXPECT_TRUE(main.actReopen->isEnabled());
        // The menu has no limit; the file keeps the first twenty.
        for (int i = 1; i <= 21; ++i)
            main.PushRecentFile(QStringLiteral("/d/%1.txt").arg(i));
        EXPECT_EQ(main.RecentFiles().size(), 23);
        window.reset();
    }
    const IniFile file(IniFileName());
    EXPECT_EQ(file.ReadString(QStringLiteral("MRU"), QStringLiteral("1"), QString()), QStringLiteral("/d/21.txt"));
    EXPECT_EQ(file.ReadString(QStringLiteral("MRU"), QStringLiteral("20"), QString()), QStringLiteral("/d/2.txt"));
    EXPECT_EQ(file.ReadString(QStringLiteral("MRU"), QStringLiteral("21"), QStringLiteral("none")), QStringLiteral("none"));

    WriteIni(QStringLiteral("[MRU]\n1=/d/Cards && Tokens.txt\n2=\n3=/d/b.txt\n"));
    TfrmMain& again = Open();
    EXPECT_EQ(again.RecentFiles(), (QStringList { "/d/Cards & Tokens.txt", "/d/b.txt" }));
}

TEST_F(MainWindowTest, ChoosingARecentItemOpensFilesAndFoldersAndDropsMissingFiles)
{
    QTemporaryDir dir;
    const QString script = WriteText(dir.filePath(QStringLiteral("deck.txt")), "CARDS=2\n");
    const QString folder = dir.filePath(QStringLiteral("set"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteText(folder + QStringLiteral("/b.qvx"), "; b\n");
    WriteText(folder + QStringLiteral("/a.txt"), "; a\n");
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    TfrmMain& main = Open();
    for (const QString& name : { missing, folder, script })
        main.PushRecentFile(name);

    main.RecentItemClick(main.popMRU->actions().at(main.RecentItemIndex(missing)));
    EXPECT_EQ(messages.Shown, QStringList { QStringLiteral("File <") + missing + QStringLiteral("> not found") });
    EXPECT_EQ(main.RecentItemIndex(missing), -1);

    // A modified script is asked about first; Cancel keeps it.
    main.CurrentEditor()->setText(QStringLiteral("CARDS=9"));
    messages.Answers = { MessageAnswer::Cancel };
    main.RecentItemClick(main.popMRU->actions().at(main.RecentItemIndex(script)));
    EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=9"));
    messages.Answers = { MessageAnswer::No };
    main.RecentItemClick(main.popMRU->actions().at(main.RecentItemIndex(script)));
    EXPECT_EQ(main.CurrentDeck()->FileName, script);
    EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=2\n"));

    main.RecentItemClick(main.popMRU->actions().at(main.RecentItemIndex(folder)));
    ASSERT_EQ(main.TabCount(), 2);
    EXPECT_EQ(main.Decks().GetItem(main.TabTag(0))->FileName, folder + QStringLiteral("/a.txt"));
    EXPECT_EQ(main.RecentItemIndex(folder), 0);
}

TEST_F(MainWindowTest, OpeningAndSavingPutTheFileOnTopOfTheRecentList)
{
    QTemporaryDir dir;
    const QString first = WriteText(dir.filePath(QStringLiteral("first.txt")), "CARDS=1\n");
    WriteIni(QStringLiteral("[LW]\n1=") + first + u'\n');
    TfrmMain& main = Open();
    EXPECT_EQ(main.RecentFiles(), QStringList { first });
    const QString second = WriteText(dir.filePath(QStringLiteral("second.txt")), "CARDS=2\n");
    ASSERT_TRUE(main.OpenDeckFile(second));
    EXPECT_EQ(main.RecentItemIndex(second), 0);
    main.CurrentDeck()->SetFileName(first);
    ASSERT_TRUE(main.SaveDeckFile(QString()));
    EXPECT_EQ(main.RecentFiles(), (QStringList { first, second }));
}

TEST_F(MainWindowTest, NewDeckStartsFromTheTemplateUnmodified)
{
    TfrmMain& main = Open();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=4"));
    main.CurrentDeck()->SetFileName(QStringLiteral("/somewhere/old.txt"));
    messages.Answers = { MessageAnswer::Cancel };
    main.actNewExecute();
    EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=4"));

    messages.Answers = { MessageAnswer::No };
    main.actNewExecute();
    EXPECT_TRUE(main.CurrentEditor()->text().isEmpty());
    EXPECT_TRUE(main.CurrentDeck()->FileName.isEmpty());
    EXPECT_FALSE(main.CurrentDeck()->Modified);

    WriteText(SettingsFolder() + QStringLiteral("newScriptTemplate.txt"), "CARDS=9\nDPI=300\n");
    main.Settings.NewTabNewOpen = true;
    main.actNewExecute();
    EXPECT_EQ(main.TabCount(), 2);
    EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=9\nDPI=300\n"));
    EXPECT_FALSE(main.CurrentDeck()->Modified);
    EXPECT_EQ(messages.Asked.size(), 2);
}

class EditedFile final : public TDeck::LinkFileEditor {
public:
    explicit EditedFile(QString file) : m_file(std::move(file)) { }
    QString EditedFileName() const override { return m_file; }
    std::optional<uint32_t> WrittenFileDigest() const override { return Written; }
    std::optional<uint32_t> Written;

private:
    QString m_file;
};

TEST_F(MainWindowTest, DiscardingChangesPutsBackTheLinkedFilesOfTheLastSave)
{
    QTemporaryDir dir;
    const QString csv = WriteText(dir.filePath(QStringLiteral("data.csv")), "name\nA\n");
    EditedFile editor(csv);
    TfrmMain& main = Open();
    TDeck& deck = *main.CurrentDeck();
    deck.CsvLinkEditors = { &editor };
    deck.SetFileName(dir.filePath(QStringLiteral("deck.txt")));
    main.CurrentEditor()->setText(QStringLiteral("LINK=data.csv\n"));
    ASSERT_TRUE(main.SaveDeckFile(QString()));
    ASSERT_EQ(deck.BackupSources, QStringList { csv });

    // The editor writes the file.
    WriteText(csv, "name\nchanged\n");
    editor.Written = FileContentCrc32(csv);
    main.CurrentEditor()->append(QStringLiteral("CARDS=2\n"));
    messages.Answers = { MessageAnswer::No };
    EXPECT_TRUE(main.AskSaveChanges(true, true));
    EXPECT_EQ(ReadBytes(csv), "name\nA\n");
    EXPECT_TRUE(deck.BackupSources.isEmpty());
    deck.CsvLinkEditors.clear();
}

TEST_F(MainWindowTest, PanelButtonsAndShortcutsRunTheirCommands)
{
    TfrmMain& main = Open();
    struct Binding {
        const char* button;
        QAction* action;
    };
    const Binding bindings[] = {
        { "btnNew", main.actNew },
        { "btnOpen", main.actOpen },
        { "btnOpenAll", main.actOpenAll },
        { "btnReopen", main.actReopen },
        { "btnSave", main.actSave },
        { "btnSaveAs", main.actSaveAs },
        { "btnComAdd", main.actCommentAdd },
        { "btnComToggle", main.actCommentToggle },
        { "btnComRem", main.actCommentRem },
    };
    for (const Binding& binding : bindings) {
        const auto* button = main.pnLeft->findChild<QPushButton*>(QString::fromLatin1(binding.button));
        ASSERT_TRUE(button) << binding.button;
        EXPECT_EQ(button->text(), binding.action->text()) << binding.button;
    }
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        { main.actSave, QKeySequence(Qt::CTRL | Qt::Key_S) },
        { main.actTabAdd, QKeySequence(Qt::CTRL | Qt::Key_N) },
        { main.actTabVersion, QKeySequence(Qt::CTRL | Qt::Key_D) },
        { main.actTabDel, QKeySequence(Qt::CTRL | Qt::Key_F4) },
        { main.actCommentAdd, QKeySequence(Qt::CTRL | Qt::Key_R) },
        { main.actCommentRem, QKeySequence(Qt::CTRL | Qt::Key_U) },
        { main.actCommentToggle, QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { main.actScriptList, QKeySequence(Qt::ALT | Qt::Key_L) },
    };
    for (const auto& [action, keys] : shortcuts)
        EXPECT_EQ(action->shortcut(), keys) << qPrintable(action->text());

    main.CurrentEditor()->setText(QStringLiteral("CARDS=1\nDPI=300"));
    main.CurrentEditor()->setCursorPosition(1, 2);
    main.pnLeft->findChild<QPushButton*>(QStringLiteral("btnComAdd"))->click();
    EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=1\n") + DMBase().CommentPrefix() + "DPI=300");
    main.pnLeft->findChild<QPushButton*>(QStringLiteral("btnComToggle"))->click();
    EXPECT_EQ(main.CurrentEditor()->text(), QStringLiteral("CARDS=1\nDPI=300"));
}

TEST_F(MainWindowTest, AnEditAfterAValidationOfAModifiedScriptDisablesBuild)
{
    TfrmMain& main = Open();
    main.CurrentEditor()->setText(QStringLiteral("CARDS=2\n"));
    ASSERT_TRUE(main.CurrentDeck()->Modified);
    main.actValidateExecute();
    ASSERT_TRUE(main.actBuild->isEnabled());
    main.CurrentEditor()->append(QStringLiteral("CARDSIZE=0,0\n"));
    EXPECT_FALSE(main.CurrentDeck()->Validated);
    EXPECT_FALSE(main.actBuild->isEnabled());
}

TEST_F(MainWindowTest, DeckFlagsShowInTheActionsAndViewButtons)
{
    TfrmMain& main = Open();
    TDeck& deck = *main.CurrentDeck();
    EXPECT_FALSE(main.actTable->isEnabled());
    deck.Built = true;
    deck.PreviewShown = true;
    main.UpdateDeckActions(deck);
    EXPECT_TRUE(main.actTable->isEnabled());
    const auto* print = main.findChild<QAction*>(QStringLiteral("actPrint"));
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(main.findChild<QPushButton*>(QStringLiteral("btnCardPre"))->isChecked());
    // While the simulator runs a script nothing follows the deck.
    main.SimRunning = true;
    deck.Built = false;
    main.UpdateDeckActions(deck);
    EXPECT_TRUE(main.actTable->isEnabled());
    main.SimRunning = false;

    main.EnableBuildOptions(false);
    EXPECT_FALSE(main.chkPartial->isEnabled());
    EXPECT_FALSE(main.chkTestLink->isEnabled());
    main.EnableBuildOptions(true);
    EXPECT_TRUE(main.chkHighlight_all->isEnabled());
}

TEST_F(MainWindowTest, ADoubleClickOnTheCardViewTogglesTheCardPreview)
{
    TfrmMain& main = Open();
    auto* view = main.findChild<QWidget*>(QStringLiteral("dbiCard"));
    ASSERT_TRUE(view);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &doubleClick);
    EXPECT_TRUE(main.CurrentDeck()->PreviewShown);
    QApplication::sendEvent(view, &doubleClick);
    EXPECT_FALSE(main.CurrentDeck()->PreviewShown);
}

TEST_F(MainWindowTest, SidePanelsAndPreviewWidthsFollowTheSettings)
{
    WriteIni(QStringLiteral("[main]\ncustom_panel=2\ntag_panel=0\nwid_mem_preview=20\nwid_img_preview=10\nlog_height=150\n"));
    {
        TfrmMain& main = Open();
        EXPECT_TRUE(main.pnCustom->isHidden());
        EXPECT_FALSE(main.pnTag->isHidden());
        const auto* row = qobject_cast<QBoxLayout*>(main.centralWidget()->layout());
        ASSERT_TRUE(row);
        EXPECT_LT(row->indexOf(main.pnTag), row->indexOf(main.findChild<QWidget*>(QStringLiteral("pnCenter"))));
        main.SetTagPanel(1);
        EXPECT_GT(row->indexOf(main.pnTag), row->indexOf(main.findChild<QWidget*>(QStringLiteral("pnCenter"))));
        main.resize(1200, 800);
        main.show();
        EXPECT_NEAR(main.meLog->height(), 150, 2);
        // The panes show while the caret's line has something to preview.
        main.ShowTextPreview(true);
        const auto* log = main.findChild<QSplitter*>(QStringLiteral("pnLog"));
        ASSERT_TRUE(log);
        const QList<int> sizes = log->sizes();
        const auto* memo = main.findChild<QWidget*>(QStringLiteral("memPreview"));
        EXPECT_NEAR(double(sizes.at(log->indexOf(const_cast<QWidget*>(memo)))) / log->width(), 0.20, 0.02);
        window.reset();
    }
    const IniFile file(IniFileName());
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("wid_mem_preview"), 0), 20);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("wid_img_preview"), 0), 10);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("wid_clb_preview"), 0), 15);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("tag_panel"), 0), 1);
    EXPECT_NEAR(file.ReadInteger(QStringLiteral("main"), QStringLiteral("log_height"), 0), 150, 2);
}

TEST_F(MainWindowTest, AnIconFontIsLoadedOnceAndUnloaded)
{
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(font))
        GTEST_SKIP() << "no DejaVu Sans font file";
    TfrmMain& main = Open();
    EXPECT_EQ(main.LoadIconFont(font), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(main.IconFontFile, font);
    EXPECT_EQ(main.LoadIconFont(font), QString());
    main.UnloadIconFont();
    EXPECT_TRUE(main.IconFontName.isEmpty());
    EXPECT_FALSE(main.LoadedFonts.contains(font));
}

} // namespace
