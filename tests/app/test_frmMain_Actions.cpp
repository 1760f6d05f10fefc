// The main window's Validate and Build actions, deck files and comment actions, offscreen.
#include "app/u_frmMain.h"
#include "app/u_frmDirect.h"
#include "app/u_frmGotoCard.h"

#include "ProjectPaths.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

class MainActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
    }
    void TearDown() override { main.reset(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }

    TDeck& Deck() const { return *main->CurrentDeck(); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> main;
};

const QByteArray kDeck = "CARDS=3\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n";

TEST_F(MainActionsTest, ValidateEnablesBuildAndBuildStoresTheCards)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    EXPECT_FALSE(Deck().Modified);
    EXPECT_FALSE(main->actBuild->isEnabled());
    main->actValidateExecute();
    EXPECT_TRUE(Deck().Validated);
    EXPECT_TRUE(main->actBuild->isEnabled());
    main->actBuildExecute();
    EXPECT_TRUE(DMBase().BuildOK);
    EXPECT_EQ(Deck().Store->RecordCount(), 3);
    EXPECT_EQ(QColor(Deck().Store->CurrentCardImage().pixel(10, 10)), QColor(255, 0, 0));
}

TEST_F(MainActionsTest, BuildCardRebuildsOnlyTheCardShown)
{
    const QByteArray tenCards = "CARDS=10\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n";
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", tenCards)));
    main->actValidateExecute();
    main->actBuildExecute();
    const auto colourOf = [this](int32_t card) {
        return Deck().Store->LocateCard(card) ? QColor(Deck().Store->CurrentCardImage().pixel(10, 10)) : QColor();
    };
    ASSERT_EQ(colourOf(8), QColor(255, 0, 0));
    main->CurrentEditor()->setText(QString::fromLatin1(tenCards).replace("#FF0000", "#0000FF"));
    Deck().Store->LocateCard(7);
    main->pbCard->setValue(3);
    main->actBuildCardExecute();
    EXPECT_EQ(main->edStart->text(), "7");
    EXPECT_EQ(main->edEnd->text(), "7");
    // The progress bars stayed still; the card view shows the card again.
    EXPECT_EQ(main->pbCard->value(), 3);
    EXPECT_TRUE(main->Engine().ShowProgress());
    EXPECT_FALSE(main->dbiCard->pixmap().isNull());
    // Card 7 alone was drawn with the new script.
    EXPECT_EQ(colourOf(7), QColor(0, 0, 255));
    EXPECT_EQ(colourOf(6), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(8), QColor(255, 0, 0));
    EXPECT_FALSE(main->QuickBuild);
    EXPECT_FALSE(main->KeepStore);
    EXPECT_FALSE(main->BuildingCard);

    // A script that does not validate leaves the range as it was and builds nothing.
    const QColor before = colourOf(3);
    main->CurrentEditor()->setText("CARDS=10\nVISUAL=\nVISUAL=\nENDVISUAL\n");
    Deck().Store->LocateCard(3);
    main->actBuildCardExecute();
    EXPECT_EQ(main->edStart->text(), "7");
    EXPECT_EQ(colourOf(3), before);
}

TEST_F(MainActionsTest, WithAutoBuildEachChangeOfTheScriptRebuildsTheCardShown)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    main->actValidateExecute();
    main->actBuildExecute();
    Deck().Store->LocateCard(2);
    main->chkAutoBuild->setChecked(true);
    QsciScintilla& editor = *main->CurrentEditor();
    editor.findFirst("#FF0000", false, false, false, true);
    editor.replaceSelectedText("#0000FF");
    EXPECT_EQ(main->edStart->text(), "2");
    EXPECT_EQ(QColor(Deck().Store->CurrentCardImage().pixel(10, 10)), QColor(0, 0, 255));
    Deck().Store->LocateCard(1);
    EXPECT_EQ(QColor(Deck().Store->CurrentCardImage().pixel(10, 10)), QColor(255, 0, 0));
    EXPECT_FALSE(main->BuildingCard);
}

TEST_F(MainActionsTest, WithPartialAndAutoBuildTheCaretKeysRebuildTheCard)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    main->actValidateExecute();
    main->actBuildExecute();
    const auto release = [this](int key) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(main->CurrentEditor(), &event);
    };
    int32_t builds = main->BuildsThisRun;
    release(Qt::Key_Down);
    EXPECT_EQ(main->BuildsThisRun, builds) << "Partial and Auto build are off";
    main->chkPartial->setChecked(true);
    main->chkAutoBuild->setChecked(true);
    release(Qt::Key_Down);
    EXPECT_EQ(main->BuildsThisRun, builds + 1);
    release(Qt::Key_A);
    EXPECT_EQ(main->BuildsThisRun, builds + 1) << "only caret keys";
}

TEST_F(MainActionsTest, PartialBuildCardDrawsTheLinesUpToTheCaret)
{
    // Red over the card, then blue over its left half; lines 5 and 7 are blank.
    const QByteArray script = "CARDS=1\nCARDSIZE=2,2\nDPI=50\nRECTANGLE=1,0,0,100%,100%,#000000,#FF0000,0\n\n"
                              "RECTANGLE=1,0,0,50%,100%,#000000,#0000FF,0\n\n";
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", script)));
    main->chkPartial->setChecked(true);
    struct Case {
        int Line; // of the caret, 1-based
        QColor Left, Right;
    };
    const QColor white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255);
    const Case cases[] = {
        { 2, white, white }, // before the first drawing line
        { 4, red, red }, // on a drawing line
        { 5, red, red }, // on a blank line between two
        { 6, blue, red },
        { 8, blue, red }, // after the last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        main->CurrentEditor()->setCursorPosition(c.Line - 1, 0);
        main->actBuildCardExecute();
        const QImage card = Deck().Store->CurrentCardImage();
        ASSERT_FALSE(card.isNull());
        EXPECT_EQ(QColor(card.pixel(card.width() / 4, card.height() / 2)), c.Left);
        EXPECT_EQ(QColor(card.pixel(card.width() * 3 / 4, card.height() / 2)), c.Right);
    }
}

TEST_F(MainActionsTest, BuildPreVisualDrawsWithoutValidatingAndKeepsTheStore)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    main->actValidateExecute();
    main->actBuildExecute();
    const bool noShowScript = DMBase().NoShowScript;
    const int32_t builds = main->BuildsThisRun;
    main->actBuildPreVisual->trigger();
    // Built, and the store keeps the cards it had.
    EXPECT_EQ(main->BuildsThisRun, builds + 1);
    EXPECT_EQ(Deck().Store->RecordCount(), 3);
    EXPECT_EQ(QColor(Deck().Store->CurrentCardImage().pixel(10, 10)), QColor(255, 0, 0));
    EXPECT_FALSE(main->KeepStore);
    EXPECT_TRUE(Deck().StoreCards);
    EXPECT_EQ(DMBase().NoShowScript, noShowScript);
    EXPECT_TRUE(main->Engine().ShowProgress());
}

TEST_F(MainActionsTest, AnEditOfLinkedDataRebuildsTheCardOnlyWithAutoBuild)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    main->chkAutoBuild->setChecked(false);
    main->AutoBuildAfterEdit();
    EXPECT_FALSE(Deck().Validated);
    main->chkAutoBuild->setChecked(true);
    main->AutoBuildAfterEdit();
    EXPECT_TRUE(Deck().Validated);
    EXPECT_EQ(main->edStart->text(), "1");
    EXPECT_EQ(QColor(Deck().Store->CurrentCardImage().pixel(10, 10)), QColor(255, 0, 0));
    // The log speaks again afterwards, also when the validation failed.
    EXPECT_TRUE(main->Engine().Log().Enabled());
    main->CurrentEditor()->setText("CARDS=2\nVISUAL=\nVISUAL=\nENDVISUAL\n");
    main->AutoBuildAfterEdit();
    EXPECT_TRUE(main->Engine().Log().Enabled());
}

TEST_F(MainActionsTest, TheEditButtonOpensTheGridEditorOnTheLinkedSheet)
{
    RecordedMessages messages;
    // Not built yet, and no link: the two refusals.
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("plain.txt", kDeck)));
    main->btnDirectEdit->click();
    main->actBuildExecute();
    main->btnDirectEdit->click();
    EXPECT_EQ(messages.Shown,
        (QStringList { "Please build the deck before continue", "No link file in current script" }));
    EXPECT_FALSE(main->btnDirectEdit->isChecked());

    QFile::copy(QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/cards.xlsx"), Path("cards.xlsx"));
    QFile::setPermissions(Path("cards.xlsx"), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray linked = "LINK=cards.xlsx!Cards\nLINKMULTI=Qty\nCARDSIZE=1,1\nDPI=50\n"
                              "RECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n";
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("linked.txt", linked)));
    main->actValidateExecute();
    main->actBuildExecute();
    Deck().Store->LocateCard(3);
    messages.Shown.clear();
    main->btnDirectEdit->click();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('\n').toStdString();
    EXPECT_TRUE(main->DirectEditor->isVisible());
    EXPECT_EQ(main->DirectEditor->windowTitle(), "Edit <cards.xlsx> (LINKMULTI=QTY)");
    EXPECT_EQ(main->DirectEditor->Card(), 3);
    main->btnDirectEdit->click();
    EXPECT_FALSE(main->DirectEditor->isVisible());

    // A script linking no sheet does not edit the sheet of the script validated before.
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("plain.txt", kDeck)));
    main->actValidateExecute();
    main->actBuildExecute();
    messages.Shown.clear();
    main->btnDirectEdit->click();
    EXPECT_EQ(messages.Shown, QStringList { "No link file in current script" });
    EXPECT_FALSE(main->DirectEditor->isVisible());
}

// The button released over itself with the mouse button and keys.
void ReleaseOn(QPushButton* button, Qt::MouseButton mouse, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPointF at(3, 3);
    QMouseEvent event(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), mouse, Qt::NoButton, keys);
    QApplication::sendEvent(button, &event);
}

TEST_F(MainActionsTest, ButtonGesturesValidateRepeatBuildAndSkipComments)
{
    const auto count = [this](const QString& line) { return main->Engine().Log().History().count(line); };
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    // Right click on Validate validates and builds once, also when the validation builds itself.
    ReleaseOn(main->btnValidate, Qt::RightButton);
    EXPECT_EQ(count("Building deck..."), 1);
    DMBase().BuildAfterValidate = true;
    ReleaseOn(main->btnValidate, Qt::RightButton);
    DMBase().BuildAfterValidate = false;
    EXPECT_EQ(count("Building deck..."), 2);

    // Middle click on Build starts from the first line below the caret that is no comment.
    main->CurrentEditor()->setText("; note\n\n" + QString::fromLatin1(kDeck));
    main->CurrentEditor()->setCursorPosition(0, 0);
    ReleaseOn(main->btnBuild, Qt::MiddleButton);
    int line = -1;
    int index = -1;
    main->CurrentEditor()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);

    // Repeated validations stop at the first that succeeds, or at the bound (Shift and right
    // click use 10,001, which takes a minute to run here).
    EXPECT_EQ(main->ValidateUntilBuildable(25), 1);
    main->CurrentEditor()->setText("VISUAL=\nVISUAL=\nENDVISUAL\n");
    const QString error = "2: You must use a <ENDVISUAL> to close the current visual structure, before using again "
                          "a <VISUAL> directive";
    const qsizetype before = count(error);
    EXPECT_EQ(main->ValidateUntilBuildable(25), 25);
    EXPECT_EQ(count(error) - before, 25);
    ReleaseOn(main->btnValidate, Qt::RightButton);
    EXPECT_EQ(count("Building deck..."), 3);
}

TEST_F(MainActionsTest, SwitchActionsAndTheirBoxesShowOneStateAndHighlightBuildsLive)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    main->actPartial->trigger();
    EXPECT_TRUE(main->chkPartial->isChecked());
    EXPECT_TRUE(main->PartialBuild);
    main->chkAutoBuild->setChecked(false);
    EXPECT_FALSE(main->actAutoBuild->isChecked());
    EXPECT_EQ(main->actHighlight_all->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    // Highlight builds the card shown only when cards are built live.
    main->actHighlight_all->trigger();
    EXPECT_TRUE(main->HighlightAll);
    EXPECT_FALSE(Deck().Validated);
    main->actAutoBuild->trigger();
    main->actHighlight_all->trigger();
    EXPECT_FALSE(main->HighlightAll);
    EXPECT_TRUE(Deck().Validated);
    EXPECT_EQ(main->edStart->text(), "1");
}

TEST_F(MainActionsTest, BuildFollowsTheValidationResult)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("bad.txt", "CARDS=2\nCARDSIZE=0,9\n")));
    main->actValidateExecute();
    EXPECT_TRUE(Deck().ValidationErrors);
    EXPECT_EQ(main->actBuild->isEnabled(), Deck().Validated);
}

TEST_F(MainActionsTest, BuildSavesAChangedScriptFirstInItsEncoding)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", "; caf\xE9\n" + kDeck)));
    DMBase().AutoSave = true;
    main->CurrentEditor()->append(QStringLiteral("; more\n"));
    EXPECT_TRUE(Deck().Modified);
    main->actValidateExecute();
    main->actBuildExecute();
    EXPECT_FALSE(Deck().Modified);
    EXPECT_EQ(ReadBytes(Path("deck.txt")), "; caf\xE9\n" + kDeck + "; more\n");
}

TEST_F(MainActionsTest, ASaveWithoutANameInABatchRunIsCancelled)
{
    main->BatchRun = true;
    Deck().FileName = Path("old.txt");
    main->CurrentEditor()->setText(QStringLiteral("CARDS=1\n"));
    EXPECT_FALSE(main->SaveDeckFileAs());
    EXPECT_EQ(Deck().FileName, Path("old.txt"));
    EXPECT_TRUE(Deck().Modified);
}

TEST_F(MainActionsTest, MissingFilesAndFoldersOfScripts)
{
    EXPECT_FALSE(main->OpenDeckFile(Path("none.txt")));
    EXPECT_TRUE(main->LogText().contains("I can't find the deck file <" + Path("none.txt") + ">"));

    WriteFile("b.qvx", "; b\n");
    WriteFile("a.TXT", "; a\n");
    WriteFile("c.csv", "x\n");
    main->OpenFolder(m_dir.path());
    ASSERT_EQ(main->TabCount(), 2);
    EXPECT_EQ(main->Decks().GetItem(main->TabTag(0))->FileName, Path("a.TXT"));
    EXPECT_EQ(main->Decks().GetItem(main->TabTag(1))->FileName, Path("b.qvx"));
}

TEST_F(MainActionsTest, GoToCardClampsTypedNumbersAndKeepsTheSliderCardForText)
{
    ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
    main->actValidateExecute();
    main->actBuildExecute();
    TDMData& store = *Deck().Store;
    ASSERT_TRUE(store.LocateCard(2));
    EXPECT_TRUE(main->actGotoCard->isEnabled());

    TfrmGotoCard dialog(store);
    dialog.SetMin(1);
    dialog.SetMax(Deck().Cards);
    dialog.SetCard(2);
    EXPECT_EQ(dialog.labCard->text(), QStringLiteral("Card 1-3"));
    // The slider shows each card as it moves.
    dialog.trbCard->setValue(1);
    EXPECT_EQ(store.CurrentCard(), 1);
    EXPECT_EQ(dialog.edtCard->text(), QStringLiteral("1"));
    dialog.edtCard->setText(QStringLiteral("80"));
    dialog.btnConfirm->click();
    EXPECT_TRUE(dialog.Confirmed);
    EXPECT_EQ(store.CurrentCard(), 3);

    TfrmGotoCard text(store);
    text.SetMin(1);
    text.SetMax(3);
    text.SetCard(3);
    text.trbCard->setValue(2);
    text.edtCard->setText(QStringLiteral("x"));
    text.btnConfirm->click();
    EXPECT_EQ(store.CurrentCard(), 2);
    text.btnCancel->click();
    EXPECT_FALSE(text.Confirmed);
}

TEST(IndentActions, BlocksIndentTheirLinesAndMiddlesAndClosersStandOut)
{
    const QString script = QStringLiteral("  IF=a\nfor = 1\n\tRECTANGLE=1\nNEXT\nELSEIF=b\n;IF=c\nELSE\nENDIF\nEND\nx");
    EXPECT_EQ(TfrmMain::IndentScript(script, 2),
        QStringLiteral("IF=a\n  for = 1\n    RECTANGLE=1\n  NEXT\nELSEIF=b\n  ;IF=c\nELSE\nENDIF\nEND\nx"));
    EXPECT_EQ(TfrmMain::RemoveIndentation(QStringLiteral("  A=1 \r\n\tB=2\r\n")), QStringLiteral("A=1\r\nB=2\r\n"));
}

TEST_F(MainActionsTest, IndentButtonsRewriteTheScriptAsOneUndoStep)
{
    main->CurrentEditor()->setText(QStringLiteral("IF=1\nA=1\nENDIF"));
    main->CurrentEditor()->setCursorPosition(2, 3);
    main->pnLeft->findChild<QPushButton*>(QStringLiteral("btnAutoIndAdd"))->click();
    EXPECT_EQ(main->CurrentEditor()->text(), QStringLiteral("IF=1\n    A=1\nENDIF"));
    int line = 0;
    int index = 0;
    main->CurrentEditor()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(index, 0);
    main->pnLeft->findChild<QPushButton*>(QStringLiteral("btnAutoIndRem"))->click();
    EXPECT_EQ(main->CurrentEditor()->text(), QStringLiteral("IF=1\nA=1\nENDIF"));
    main->CurrentEditor()->undo();
    EXPECT_EQ(main->CurrentEditor()->text(), QStringLiteral("IF=1\n    A=1\nENDIF"));
}

TEST(CommentActions, LineStartsOfASelection)
{
    DMBase().CustomComment = QStringLiteral("#");
    struct Case {
        const char* text;
        const char* added;
        const char* removed;
        bool allCommented;
    };
    const Case cases[] = {
        // Three whole lines ending with a line break: the line after them is left alone.
        { "A=1\nB=2\nC=3\n", ";A=1\n;B=2\n;C=3\n", "A=1\nB=2\nC=3\n", false },
        { ";A=1\nB=2", ";;A=1\n;B=2", "A=1\nB=2", false },
        { ";A\n'B\n#C", ";;A\n;'B\n;#C", "A\nB\nC", true },
        { "x", ";x", "x", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(TfrmMain::CommentLines(text, QStringLiteral(";")), QString::fromLatin1(c.added));
        EXPECT_EQ(TfrmMain::UncommentLines(text), QString::fromLatin1(c.removed));
        EXPECT_EQ(TfrmMain::AllLinesCommented(text), c.allCommented);
    }
    DMBase().CustomComment.clear();
}

} // namespace
