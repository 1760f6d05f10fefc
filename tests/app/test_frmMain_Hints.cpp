// The main window's one-time hint bars, the settings that keep them dismissed, the engine's
// raisers that reach them, and the tag, to-do and seed lists, offscreen.
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>

#include "app/u_Qsci.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Offscreen tests of the main window's hint bars, the hint flags kept in the settings, the scripts
// that raise hints, and the tag, to-do and seed lists. Each test has its own settings folder and
// temporary folder, and SetUp opens a main window. Built writes a script to deck.txt, then opens,
// validates and builds it, and the tests check ShownHints, HintPending and the list models.
// Calling Open again in the middle of a test makes a new window on the same settings folder, which
// stands for a restart. A RecordedMessages member lives for the whole test.
class MainHintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        Open();
    }

    // The old window is freed before the new one is made, so the two never exist together.
    // AutoSave is turned off on the shared DMBase() after each window is constructed, not before.
    TfrmMain& Open()
    {
        main.reset();
        main = std::make_unique<TfrmMain>();
        DMBase().AutoSave = false;
        return *main;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The script in a file of the temporary folder, validated and built for cards 1 to last.
    TDeck& Built(const QByteArray& script, int last = 1)
    {
        // The file name never changes, so each call overwrites the previous script. The card range
        // is set between validation and build, so a last of 3 builds cards 1 to 3.
        WriteBytes(Path("deck.txt"), script);
        EXPECT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        main->actValidateExecute();
        main->edStart->setText(QStringLiteral("1"));
        main->edEnd->setText(QString::number(last));
        main->actBuildExecute();
        return *main->CurrentDeck();
    }

    QList<QPushButton*> DismissButtons() const
    {
        QList<QPushButton*> buttons;
        // isHidden reports only widgets that were explicitly hidden, so a dismissed bar's button
        // is skipped even though the window is never shown. The parent bar is tested, not the
        // button itself.
        for (QPushButton* button : main->pnHintBars->findChildren<QPushButton*>())
            if (!button->parentWidget()->isHidden())
                buttons.append(button);
        return buttons;
    }

    // The static_cast depends on the tag and to-do views holding a QStringListModel.
    static QStringListModel& Model(QListView& view) { return *static_cast<QStringListModel*>(view.model()); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(MainHintsTest, WithHintsOffNoBarShowsAndNothingIsMarkedSeen)
{
    // With hints off, ShowHintOnce adds no bar, and the flags stay HintCount zeros.
    main->Settings.HintsEnabled = false;
    ShowHintOnce(HintSaveImagesCommand);
    EXPECT_TRUE(main->ShownHints().isEmpty());
    EXPECT_EQ(main->Settings.HintFlags(), QString(HintCount, u'0'));
}

TEST_F(MainHintsTest, AHintRaisedTwiceShowsOneBarAndOnceDismissedNeverAgainAfterARestart)
{
    ShowHintOnce(HintSaveImagesCommand);
    ShowHintOnce(HintSaveImagesCommand);
    // The numbers 0 and HintCount + 1 lie outside 1..HintCount. The assert below shows they add no
    // second bar.
    ShowHintOnce(0);
    ShowHintOnce(HintCount + 1);
    ASSERT_EQ(main->ShownHints(), QList<int32_t> { HintSaveImagesCommand });
    ASSERT_EQ(DismissButtons().size(), 1);
    DismissButtons().front()->click();
    EXPECT_TRUE(main->ShownHints().isEmpty());
    EXPECT_FALSE(main->HintPending(HintSaveImagesCommand));

    // This is a new window on the same settings. The dismissal is still there, while
    // HintSavePdfCommand, never shown, is still pending.
    Open();
    EXPECT_FALSE(main->HintPending(HintSaveImagesCommand));
    EXPECT_TRUE(main->HintPending(HintSavePdfCommand));
    ShowHintOnce(HintSaveImagesCommand);
    EXPECT_TRUE(main->ShownHints().isEmpty());
}

TEST_F(MainHintsTest, RightButtonOnDismissClosesEveryBarAndTheNextSaveImagesShowsItsHintAgain)
{
    Built("CARDS=1\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n");
    ShowHintOnce(HintSaveImagesCommand);
    ShowHintOnce(HintSavePdfCommand);
    ASSERT_EQ(main->ShownHints().size(), 2);
    QPushButton* dismiss = DismissButtons().back();
    // The release goes straight to the button with RightButton as the button and NoButton held. It
    // should close both bars without marking either one seen.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
        dismiss->mapToGlobal(QPointF(5, 5)), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dismiss, &release);
    EXPECT_TRUE(main->ShownHints().isEmpty());
    EXPECT_TRUE(main->HintPending(HintSaveImagesCommand));
    EXPECT_TRUE(main->HintPending(HintSavePdfCommand));

    // The dialog is cancelled as soon as it is up.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    main->actSaveImgExecute();
    // Even with the dialog cancelled, the save-images hint is raised again, and only that one.
    EXPECT_EQ(main->ShownHints(), QList<int32_t> { HintSaveImagesCommand });
}

TEST_F(MainHintsTest, ResetMakesEveryHintUnseen)
{
    // All ones would mark every hint as seen, so ResetHints has to clear each of them.
    main->Settings.HintsLog = QString(HintCount, u'1');
    main->ResetHints();
    for (int32_t hint = 1; hint <= HintCount; ++hint)
        EXPECT_TRUE(main->HintPending(hint)) << hint;
}

TEST_F(MainHintsTest, OnlyAOneMarksAHintSeenAndTwentyFlagsAreWrittenBack)
{
    // Position n of the stored string is hint n, and only '1' counts. For example, "x1 1?" marks
    // hints 2 and 4. A 22-character string is cut to twenty, which keeps only hint 20. An empty
    // string gives all zeros.
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        { "1", "10000000000000000000" },
        { "x1 1?", "01010000000000000000" },
        { "0000000000000000000111", "00000000000000000001" },
        { "", "00000000000000000000" },
    };
    for (const auto& c : cases) {
        const QString file = Path("hints.ini");
        // The file is removed so that no case reads a value left by the case before it.
        QFile::remove(file);
        IniFile ini(file);
        ini.WriteString(QStringLiteral("main"), QStringLiteral("hints_log"), QString::fromLatin1(c.stored));
        MainSettings settings;
        settings.Read(ini);
        for (int32_t hint = 1; hint <= HintCount; ++hint)
            EXPECT_EQ(settings.HintSeen(hint), c.written[hint - 1] == '1') << c.stored << " " << hint;
        settings.Write(ini);
        EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("hints_log"), QString()),
            QString::fromLatin1(c.written))
            << c.stored;
    }
}

TEST_F(MainHintsTest, ScriptsRaiseTheirHints)
{
    // These files are what the scripts below reference. The header of odd.csv contains characters
    // other than letters.
    QImage(4, 4, QImage::Format_ARGB32).save(Path("pic.png"));
    WriteBytes(Path("data.csv"), "name\nA\n");
    WriteBytes(Path("odd.csv"), "a&#b\n1\n");
    const struct {
        const char* script;
        int32_t hint;
    } cases[] = {
        { "LINK=data.csv\n", HintLinkSpreadsheetDirectly },
        { "LINKMULTI=name\nLINK=data.csv\n", HintLinkMultiCopies },
        { "LINK=odd.csv\n", HintLinkColumnNames },
        { "IMAGE=,pic.png,0,0,1,1,0,NT\n", HintImageAlphaAndKey },
        { "ICON=1,A,pic.png\n", HintIconFirstCardOnly },
        { "ICON=,AB,pic.png\nICONS=,AB,0,0,1,1,0.5,0.5\n", HintIconKeyLength },
        { "THREADS=2\nRENDER=1,1\n", HintThreadsWithRange },
    };
    for (const auto& c : cases) {
        // Each case gets a fresh window. On failure, the log text is printed next to the script.
        Open();
        Built(QByteArray("CARDS=1\nCARDSIZE=1,1\nDPI=50\n") + c.script);
        EXPECT_TRUE(main->ShownHints().contains(c.hint)) << c.script << main->LogText().toStdString();
    }
}

TEST_F(MainHintsTest, ATodoItemSelectsItsCommentInTheScript)
{
    Built("CARDS=1\nCARDSIZE=1,1\n;todo check\n");
    ASSERT_EQ(Model(*main->lboTodoList).stringList(), QStringList { QStringLiteral(" check") });
    main->lboTodoListClick(0);
    EXPECT_EQ(main->CurrentEditor()->selectedText(), QStringLiteral("todo check"));
}

TEST_F(MainHintsTest, ATagItemEndingInACardNumberMovesTheCardView)
{
    // Three cards are built, so the tag list has one "CARD n" entry per card, and index 2 is "CARD
    // 3".
    Built("CARDS=3\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n", 3);
    QStringList items = Model(*main->lboTagList).stringList();
    ASSERT_EQ(items,
        (QStringList { QStringLiteral("CARD 1"), QStringLiteral("CARD 2"), QStringLiteral("CARD 3") }));
    main->lboTagListClick(2);
    EXPECT_EQ(main->CurrentCardNumber(), 3);
    // The added item does not end in a card number, so clicking it leaves the view on card 3.
    items.append(QStringLiteral("VALUE (2) x"));
    Model(*main->lboTagList).setStringList(items);
    main->lboTagListClick(3);
    EXPECT_EQ(main->CurrentCardNumber(), 3);
}

TEST_F(MainHintsTest, SeedLinesAreKeptUntilTheNextValidation)
{
    // With true, the entry reads "SEEDRANGE (range) seed", and with false it reads "SEED seed".
    // After Built validates, the earlier entry is gone.
    main->LogSeed(42, 0, false);
    main->LogSeed(7, 3, true);
    EXPECT_EQ(main->SeedList, (QStringList { QStringLiteral("SEED 42"), QStringLiteral("SEEDRANGE (3) 7") }));
    Built("CARDS=1\n");
    EXPECT_FALSE(main->SeedList.contains(QStringLiteral("SEED 42")));
}

} // namespace
