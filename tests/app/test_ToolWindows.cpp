// The small tool windows beside the main window: the Render list, the Placeholders list, the
// message and wait windows and the expression dialog.
#include "app/u_CompanionWindows.h"

#include "TestFiles.h"
#include "ViewMouse.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"
#include "app/u_frmExpression.h"
#include "app/u_frmMain.h"
#include "app/u_ProgramWindows.h"
#include "play/u_frmTable.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_LayerView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

// Each test gets a new main window over a scratch settings folder, plus a temporary directory for
// the deck scripts and picture files it writes.
class ToolWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid settings folder the window would start from the user's own settings, so
        // the test stops before creating it.
        ASSERT_TRUE(m_settings.IsValid());
        // Created only after the settings folder check, so the window starts from the scratch
        // settings.
        main = std::make_unique<TfrmMain>();
        // Autosave stays on for every test of this fixture; the play-table tests further down,
        // which build scripts with no file name, switch it off instead.
        DMBase().AutoSave = true;
    }
    // The window goes first, before the member destructors release the temporary directory and the
    // settings folder it may still use.
    void TearDown() override { main.reset(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Dereferences the current deck without a check, so it needs an open deck, which every fixture
    // here has after SetUp.
    TDeck& Deck() const { return *main->CurrentDeck(); }

    // Declared first so it is built before the window and destroyed after it.
    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> main;
};

// ---- Render window ---------------------------------------------------------------------------

class RenderingsTest : public ToolWindowsTest {
protected:
    void SetUp() override
    {
        ToolWindowsTest::SetUp();
        // The Render window is attached to the main window before the deck is opened, so the
        // validation below is what fills it.
        renderings = std::make_unique<TfrmRenderings>(*main);
        WriteBytes(Path("deck.txt"), kDeck);
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        // Only a validation, not a build, runs here; the tests check that this alone fills and
        // selects the list.
        main->actValidateExecute();
    }
    void TearDown() override
    {
        renderings.reset();
        ToolWindowsTest::TearDown();
    }

    // Ten cards with two named renderings: "first" spans cards 2 to 4 with no range, and "second"
    // spans 6 to 9 with the range 7-8.
    static constexpr const char* kDeck = "CARDS=10\nCARDSIZE=1,1\nDPI=20\n"
                                         "RENDER=2,4,first\nRENDER=6,9,second,7-8\n";
    std::unique_ptr<TfrmRenderings> renderings;
};

TEST_F(RenderingsTest, ValidationFillsTheListAndSelectsTheLastRendering)
{
    ASSERT_EQ(renderings->lboRenderings->count(), 2);
    // A row shows the name in capitals, the start and end in brackets, then the range, if there is
    // one.
    EXPECT_EQ(renderings->lboRenderings->item(1)->text(), "SECOND (6, 9) 7-8");
    EXPECT_EQ(renderings->lboRenderings->currentRow(), 1);
    EXPECT_TRUE(renderings->isVisible());
}

TEST_F(RenderingsTest, AClickTakesTheRangeIntoTheFieldsAndTheDeck)
{
    struct Case {
        int Row;
        const char* Start;
        const char* End;
        const char* Range;
    };
    // Row 0 clears the deck's render range to empty, and row 1 sets it to "7-8"; both rows also
    // set the start and end fields.
    for (const Case& c : { Case { 0, "2", "4", "" }, Case { 1, "6", "9", "7-8" } }) {
        renderings->lboRenderings->setCurrentRow(c.Row);
        // The click handler is called directly, since setting the current row by itself is not
        // what these checks are about.
        renderings->lboRenderingsClick();
        EXPECT_EQ(main->edStart->text(), c.Start) << c.Row;
        EXPECT_EQ(main->edEnd->text(), c.End) << c.Row;
        EXPECT_EQ(Deck().RenderRange, c.Range) << c.Row;
    }
}

TEST_F(RenderingsTest, ADoubleClickValidatesAndBuildsTheRangeShowingItsFirstCard)
{
    renderings->lboRenderings->setCurrentRow(0);
    // A double click first validates and then builds, so the deck ends up built, with the
    // rendering's start, card 2, as the current card.
    renderings->lboRenderingsDblClick();
    EXPECT_TRUE(Deck().Built);
    EXPECT_EQ(renderings->lboRenderings->currentRow(), 0);
    EXPECT_EQ(main->edStart->text(), "2");
    EXPECT_EQ(Deck().Store->CurrentCardOrFirst(), 2);
}

// After row 1 is selected, the script is edited to drop the second RENDER line; the double click
// still validates, but the rendering it points at is gone, so nothing is built.
TEST_F(RenderingsTest, ADoubleClickOnARenderingTheEditRemovedBuildsNothing)
{
    renderings->lboRenderings->setCurrentRow(1);
    // Same header as kDeck, keeping only the first RENDER line.
    main->CurrentEditor()->setText(QStringLiteral("CARDS=10\nCARDSIZE=1,1\nDPI=20\nRENDER=2,4,first\n"));
    renderings->lboRenderingsDblClick();
    EXPECT_TRUE(Deck().Validated);
    EXPECT_EQ(renderings->lboRenderings->count(), 1);
    EXPECT_FALSE(Deck().Built);
}

// ---- Placeholders window -----------------------------------------------------------------------

class PlaceholdersTest : public ToolWindowsTest {
protected:
    void SetUp() override
    {
        ToolWindowsTest::SetUp();
        // No modal dialog is shown: each dialog's name filters are recorded, with an empty list
        // for a dialog that is not a file dialog, and only a file dialog is accepted, and only
        // while Answer holds a path, which it then selects.
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ShownFilters.append(files ? files->nameFilters() : QStringList());
            if (!files || Answer.isEmpty())
                return false;
            files->selectFile(Answer);
            return true;
        });
    }
    void TearDown() override
    {
        // The earlier runner is put back, so later tests do not see this fixture's answers.
        SetDialogRunner(m_previous);
        ToolWindowsTest::TearDown();
    }

    // The deck's missing images as a validation leaves them, listed in the window, the first row
    // selected.
    void ListMissing(const QStringList& names)
    {
        // Each name gets a real file in the directory, an entry in the deck's missing images under
        // its full path and a row in the list; the deck is attached only after every row has been
        // added.
        for (const QString& name : names) {
            WriteBytes(Path(name), "placeholder");
            Deck().MissingImages.push_back({ Path(name), {}, {} });
            window.AddPlaceholder(Path(name));
        }
        window.SetDeck(&Deck());
        window.lboPlaceholders->setCurrentRow(0);
    }

    // Finds a button by its caption; with no match it returns null, and the click that follows
    // would crash the test.
    QPushButton* Button(const QString& text) const
    {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    TfrmPlaceholders window;
    DialogRunner m_previous;
    QString Answer;
    QList<QStringList> ShownFilters;
};

// Five files with three different picture extensions are each rewritten as a 300 by 300 white
// picture, and both the list and the deck's missing images end up empty.
TEST_F(PlaceholdersTest, AllMakesEveryMissingFileAPlainWhitePicture)
{
    // The JPEG names check that the lossy format still gives near-white, since 765 is the largest
    // sum of three channels and 762 leaves a margin of three steps.
    const QStringList names { "a.png", "b.bmp", "c.jpg", "d.png", "e.jpeg" };
    ListMissing(names);
    Button("All")->click();
    EXPECT_EQ(window.lboPlaceholders->count(), 0);
    EXPECT_TRUE(Deck().MissingImages.empty());
    for (const QString& name : names) {
        const QImage image(Path(name));
        ASSERT_EQ(image.size(), QSize(300, 300)) << name.toStdString();
        // JPEG keeps white within a step.
        for (const QPoint point : { QPoint(0, 0), QPoint(150, 150), QPoint(299, 299) })
            EXPECT_GE(qRed(image.pixel(point)) + qGreen(image.pixel(point)) + qBlue(image.pixel(point)), 762)
                << name.toStdString();
    }
}

// The chosen file starts with a GIF header; the missing x.gif receives its exact bytes, and the
// dialog offers only the GIF filter.
TEST_F(PlaceholdersTest, AChosenPictureReplacesTheMissingFileWithTheDialogFilteredToItsKind)
{
    const QString chosen = Path("art.gif");
    WriteBytes(chosen, "GIF89a the artwork");
    ListMissing({ "x.gif" });
    Answer = chosen;
    Button("Select image...")->click();
    ASSERT_EQ(ShownFilters.size(), 1);
    EXPECT_EQ(ShownFilters[0], QStringList { "GIF Image File (*.gif)" });
    EXPECT_EQ(ReadBytes(Path("x.gif")), ReadBytes(chosen));
    EXPECT_EQ(window.lboPlaceholders->count(), 0);
    EXPECT_TRUE(Deck().MissingImages.empty());
}

// For an SVG entry, SelectImage shows no dialog at all, so no filters are recorded even though
// Answer holds a path.
TEST_F(PlaceholdersTest, ACancelledDialogOrAnSvgFileLeavesTheListAlone)
{
    Deck().MissingImages.push_back({ Path("v.svg"), {}, {} });
    window.AddPlaceholder(Path("v.svg"));
    window.SetDeck(&Deck());
    window.lboPlaceholders->setCurrentRow(0);
    Answer = Path("any.svg");
    window.SelectImage();
    EXPECT_TRUE(ShownFilters.isEmpty());

    // A TIFF entry opens the dialog with a filter that takes both TIFF extensions; with Answer
    // empty the dialog is cancelled, so both rows and both missing entries remain.
    ListMissing({ "t.tif" });
    Answer.clear();
    window.SelectImage();
    ASSERT_EQ(ShownFilters.size(), 1);
    EXPECT_EQ(ShownFilters[0], QStringList { "TIFF Image File (*.tif *.tiff)" });
    EXPECT_EQ(window.lboPlaceholders->count(), 2);
    EXPECT_EQ(Deck().MissingImages.size(), 2u);
}

// The list names files of one deck's script: it stands over that deck only, and a new script or
// the tab's close takes it away with the placeholders that script made.
TEST(PlaceholdersWindowTest, TheListStandsOverItsOwnDeckAndScriptOnly)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    QTemporaryDir dir;
    ProgramWindows windows;
    TfrmMain& main = *windows.Main;
    TfrmPlaceholders& list = *windows.Placeholders;
    // std::exchange keeps the earlier value so it can be restored at the end; with placeholders
    // on, validation writes a file for each missing picture, which is checked below.
    const bool usePlaceholders = std::exchange(DMBase().UsePlaceholders, true);
    // Writes a one-card script whose IMAGE names a picture that is not there, then opens and
    // validates it; the list must then show and hold the current deck. A fatal assertion inside a
    // lambda returns only from the lambda.
    const auto validateWithAMissingPicture = [&](const QString& script, const QString& picture) {
        WriteBytes(dir.filePath(script), "CARDS=1\nCARDSIZE=1,1\nDPI=20\nIMAGE=1," + picture.toUtf8() + ",0,0,1,1\n");
        ASSERT_TRUE(main.OpenDeckFile(dir.filePath(script)));
        main.actValidateExecute();
        ASSERT_TRUE(list.isVisible());
        ASSERT_EQ(list.Deck(), main.CurrentDeck());
    };
    // Rows hold full paths, so only the file names are compared.
    const auto listed = [&list] {
        QStringList names;
        for (int row = 0; row < list.lboPlaceholders->count(); ++row)
            names.append(QFileInfo(list.lboPlaceholders->item(row)->text()).fileName());
        return names;
    };
    validateWithAMissingPicture("deck.txt", "first.png");
    EXPECT_EQ(listed(), QStringList { "first.png" });
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("first.png")));

    // A new tab hides the list, and going back to tab 0 shows it again with the same entry.
    main.actTabAddExecute();
    EXPECT_FALSE(list.isVisible()) << "over another tab";
    main.pcEdit->setCurrentIndex(0);
    EXPECT_TRUE(list.isVisible()) << "back over its own deck";
    EXPECT_EQ(listed(), QStringList { "first.png" });

    // Marked unmodified so that replacing the script is not held up by unsaved changes.
    main.CurrentDeck()->Modified = false;
    // A new script on the same tab empties the list, detaches its deck and deletes the placeholder
    // file that script had made.
    main.actNewExecute();
    EXPECT_FALSE(list.isVisible()) << "over a new script";
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(list.Deck(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("first.png"))) << "the placeholder went with its script";
    // Going to another tab and back does not bring the emptied list back.
    main.pcEdit->setCurrentIndex(1);
    main.pcEdit->setCurrentIndex(0);
    EXPECT_FALSE(list.isVisible());

    // A second script on a second file lists only its own missing picture.
    validateWithAMissingPicture("other.txt", "second.png");
    EXPECT_EQ(listed(), QStringList { "second.png" }) << "nothing of the script before";
    main.CurrentDeck()->Modified = false;
    // Closing the tab detaches the list in the same way as a new script does.
    main.actTabDelExecute();
    EXPECT_FALSE(list.isVisible()) << "its tab closed";
    EXPECT_EQ(list.Deck(), nullptr);
    EXPECT_TRUE(listed().isEmpty());
    // Restores the value that std::exchange saved above.
    DMBase().UsePlaceholders = usePlaceholders;
}

// ---- Rendering host ----------------------------------------------------------------------------

TEST(RenderHostTest, ShowingItLeavesTheFocusWhereItWas)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    ProgramWindows windows;
    QLineEdit typing;
    // A separate top-level line edit takes the focus first; processEvents lets the activation and
    // focus settle before the check.
    typing.show();
    typing.activateWindow();
    typing.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &typing);

    // The main window is moved away from the origin, so that the position check below means
    // something.
    windows.Main->move(40, 30);
    windows.Main->ShowRenderHost(true);
    QApplication::processEvents();
    const QWidget& host = *windows.WPTools;
    // The offscreen platform activates nothing by itself; the window's own refusal is what a
    // desktop honours.
    EXPECT_TRUE(host.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(host.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(host.isVisible());
    // The host is placed at the main window's top-left corner, 200 wide and 0 high.
    EXPECT_EQ(host.geometry(), QRect(windows.Main->geometry().topLeft(), QSize(200, 0)));
    EXPECT_EQ(QApplication::focusWidget(), &typing);
    // The line edit is its own top-level window, so it is also the active window.
    EXPECT_EQ(QApplication::activeWindow(), &typing);

    windows.Main->ShowRenderHost(false);
    EXPECT_FALSE(host.isVisible());
}

// ---- Message and wait windows ------------------------------------------------------------------

TEST(MessageWindowTest, AMessageIsCentredOrLeftAlignedAfterABlank)
{
    TfrmMessage message;
    // Default size 409 by 27, always on top, with a 14-point message font.
    EXPECT_EQ(message.size(), QSize(409, 27));
    EXPECT_TRUE(message.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(message.labMessage->font().pointSize(), 14);
    message.SetTitle(QStringLiteral("Loading fonts..."));
    EXPECT_EQ(message.windowTitle(), "Loading fonts...");

    // A left-aligned message gets one leading blank and a centred one does not; the third case
    // shows that a left message after a centred one gets the left alignment back.
    const struct {
        bool centred;
        const char* shown;
        Qt::Alignment alignment;
    } cases[] = {
        { false, " 2/5 a.ttf", Qt::AlignLeft | Qt::AlignVCenter },
        { true, "2/5 a.ttf", Qt::AlignHCenter | Qt::AlignVCenter },
        { false, " 2/5 a.ttf", Qt::AlignLeft | Qt::AlignVCenter },
    };
    for (const auto& c : cases) {
        message.SetMessage(QStringLiteral("2/5 a.ttf"), c.centred);
        EXPECT_EQ(message.labMessage->text(), c.shown) << c.centred;
        EXPECT_EQ(message.labMessage->alignment(), c.alignment) << c.centred;
    }
}

TEST(WaitWindowTest, ShownWithItsCaptionAndMessageWhileTheGuardLives)
{
    // Fixed caption, a 24-point centred label, on top and with no close button.
    TfrmWait wait;
    EXPECT_EQ(wait.windowTitle(), "Please wait...");
    EXPECT_EQ(wait.labWait->font().pointSize(), 24);
    EXPECT_EQ(wait.labWait->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(wait.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    {
        // The guard shows the window with the given caption and text for as long as it lives, and
        // hides it when it goes out of scope.
        const WaitWindowShown shown(&wait, QStringLiteral("Print preview"), QStringLiteral("Please wait..."));
        EXPECT_TRUE(wait.isVisible());
        EXPECT_EQ(wait.windowTitle(), "Print preview");
        EXPECT_EQ(wait.labWait->text(), "Please wait...");
    }
    EXPECT_FALSE(wait.isVisible());
    // A guard over no window is allowed; the test only needs its construction and destruction not
    // to crash.
    const WaitWindowShown none(nullptr, QStringLiteral("Print preview"), QStringLiteral("Please wait..."));
}

// ---- Expression dialog -------------------------------------------------------------------------

class ExpressionTest : public ToolWindowsTest {
protected:
    void SetUp() override
    {
        ToolWindowsTest::SetUp();
        // The dialog evaluates through the main window's engine against the current deck, and both
        // are set before any evaluation.
        dialog.SetEngine(&main->Engine());
        dialog.SetDeck(&Deck());
    }
    // The memo gathers one line per evaluation, so its last line is the latest result.
    QString LastLine() const { return dialog.memExp->toPlainText().split(u'\n').constLast(); }

    TfrmExpression dialog;
};

// The card number 7 replaces the section sign, so {§*2} gives 14; evaluating the same text again
// adds no second history entry, and Result returns the text with the sign still in it.
TEST_F(ExpressionTest, TheCardNumberStandsInForTheSectionSignAndConfirmReturnsTheTextAsTyped)
{
    dialog.SetCard(7);
    dialog.cboExp->setEditText(QStringLiteral("{\u00A7*2}"));
    dialog.btnEvaluate->click();
    EXPECT_EQ(LastLine(), "14");
    dialog.btnEvaluate->click();
    EXPECT_EQ(dialog.cboExp->count(), 1);
    dialog.btnConfirm->click();
    EXPECT_EQ(dialog.Result(), QStringLiteral("{\u00A7*2}"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// LENGTH(abc) is 3, and adding 1 gives 4; after a cancel, Result is empty.
TEST_F(ExpressionTest, ScriptFunctionsAreCalledAndCancelReturnsNothing)
{
    dialog.cboExp->setEditText(QStringLiteral("{LENGTH(abc)+1}"));
    dialog.btnEvaluate->click();
    EXPECT_EQ(LastLine(), "4");
    dialog.btnCancel->click();
    EXPECT_TRUE(dialog.Result().isEmpty());
}

// The memo holds exactly two lines, and the second is the error naming the expression.
TEST_F(ExpressionTest, AFailingExpressionShowsItsError)
{
    dialog.cboExp->setEditText(QStringLiteral("{1/0}"));
    dialog.btnEvaluate->click();
    const QStringList lines = dialog.memExp->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "Division by zero in 1/0");
}

} // namespace

// ---- Play-test table ---------------------------------------------------------------------------

TEST(PlayTableWindowTest, TheTableTakesTheValidatedDeckRedrawsAfterBuildsAndLetsGoOfAClosedTab)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    ProgramWindows windows;
    TfrmMain& main = *windows.Main;
    TfrmTable& table = *windows.Table;
    // Saving a nameless script before a build would ask for a file name.
    const bool autoSave = std::exchange(DMBase().AutoSave, false);
    main.actTabAddExecute();
    // Two cards, no border, each filled with a red rectangle.
    main.CurrentEditor()->setText("CARDS=2\nCARDSIZE=1,1\nDPI=20\nBORDER=NONE\nRECTANGLE=1-2,0,0,1,1,#FF0000\n");
    main.actValBuildExecute();
    // The table takes the validated deck even while hidden; IsTableVisible becomes true only once
    // the table is shown.
    ASSERT_EQ(table.Deck(), main.CurrentDeck());
    EXPECT_FALSE(main.IsTableVisible());
    table.show();
    EXPECT_TRUE(main.IsTableVisible());
    TDeckInfo info;
    info.BackCard = 1;
    // A pile whose back shows card 1, laid out at 0,0 in a 20 by 20 box; OR-ing in 0xFF000000 sets
    // full alpha, so only the colour is compared.
    const TTableObject& pile = table.AddDeckObject(1, info, 0, 0, 20, 20);
    EXPECT_EQ(pile.Image().pixel(5, 5) | 0xFF000000u, qRgb(255, 0, 0));

    main.CurrentEditor()->setText("CARDS=2\nCARDSIZE=1,1\nDPI=20\nBORDER=NONE\nRECTANGLE=1-2,0,0,1,1,#00FF00\n");
    // A rebuild to green redraws the existing pile object, which the reference still points to.
    main.actValBuildExecute();
    EXPECT_EQ(pile.Image().pixel(5, 5) | 0xFF000000u, qRgb(0, 255, 0));

    main.CurrentDeck()->Modified = false;
    // Closing the tab clears the table's deck and all of its objects.
    main.actTabDelExecute();
    EXPECT_EQ(table.Deck(), nullptr);
    EXPECT_TRUE(table.Objects.empty());
    DMBase().AutoSave = autoSave;
}

TEST(PlayTableWindowTest, TheCardViewFollowsTheCardReleasedOnTheTable)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    ProgramWindows windows;
    TfrmMain& main = *windows.Main;
    TfrmTable& table = *windows.Table;
    const bool autoSave = std::exchange(DMBase().AutoSave, false);
    main.actTabAddExecute();
    main.CurrentEditor()->setText(
        "CARDS=3\nCARDSIZE=1,1\nDPI=20\nBORDER=NONE\nRECTANGLE=1-3,0,0,1,1,#FF0000|#00FF00|#0000FF\n");
    main.actValBuildExecute();
    ASSERT_EQ(main.CardViewImage().pixel(5, 5) | 0xFF000000u, qRgb(255, 0, 0));
    table.show();
    // Card 2 face up at 100,100 and 40 by 40, so the click at 120,120 lands on its centre.
    TableCardSpec spec;
    spec.CardNumber = 2;
    spec.X = 100;
    spec.Y = 100;
    spec.Width = 40;
    spec.Height = 40;
    spec.FaceUp = true;
    ASSERT_NE(table.AddCardObject(spec), nullptr);

    // Releasing the click on the card makes card 2 current, so the card view turns green and the
    // number field reads 2.
    ClickView(*table.imWork, QPointF(120, 120));
    EXPECT_EQ(main.CurrentDeck()->Store->CurrentCard(), 2);
    EXPECT_EQ(main.CardViewImage().pixel(5, 5) | 0xFF000000u, qRgb(0, 255, 0));
    EXPECT_EQ(main.dbtNum->text(), "2");
    table.hide();
    main.CurrentDeck()->Modified = false;
    main.actTabDelExecute();
    DMBase().AutoSave = autoSave;
}

TEST(PlayTableWindowTest, TableInTheScriptOpensTheLaidOutTableAfterABuildWithItsControls)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    ProgramWindows windows;
    TfrmMain& main = *windows.Main;
    TfrmTable& table = *windows.Table;
    const bool autoSave = std::exchange(DMBase().AutoSave, false);
    main.actTabAddExecute();
    main.CurrentEditor()->setText(
        "CARDS=4\nCARDSIZE=1,1\nDPI=20\nBORDER=NONE\nRECTANGLE=1-4,0,0,1,1,#FF0000\nTABLE=3,RUTCM\n");
    main.actValidateExecute();
    EXPECT_FALSE(table.isVisible());
    EXPECT_EQ(table.speNumDraw->value(), 3);
    EXPECT_TRUE(table.chkSticked->isChecked());
    EXPECT_FALSE(table.chkHideHandles->isChecked());
    // The build is what opens the table.
    main.actBuildExecute();
    EXPECT_TRUE(table.isVisible());
    // Without DECK lines one pile holds every card.
    ASSERT_EQ(table.Objects.size(), 1u);
    EXPECT_EQ(table.Objects[0]->CardCount(), 4);
    EXPECT_EQ(table.Controls.DrawCount, 3);
    table.hide();
    main.CurrentDeck()->Modified = false;
    main.actTabDelExecute();
    DMBase().AutoSave = autoSave;
}

TEST(PlayTableWindowTest, ASimulatorSampleValidatesAndBuildsWhileTheWindowIsBusy)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    ProgramWindows windows;
    TfrmMain& main = *windows.Main;
    const bool autoSave = std::exchange(DMBase().AutoSave, false);
    main.actTabAddExecute();
    main.CurrentEditor()->setText("CARDS=2\nCARDSIZE=1,1\nDPI=20\nRECTANGLE=1-2,0,0,1,1,#FF0000\n");
    // While a simulator run is marked and the window is busy, the plain validate action does
    // nothing, but RunSimulatorSample validates and builds both records and leaves the window
    // busy.
    main.SimRunning = true;
    main.SetBusy(true, true);
    main.actValidateExecute();
    EXPECT_FALSE(main.CurrentDeck()->Validated);
    main.RunSimulatorSample();
    EXPECT_TRUE(main.CurrentDeck()->Validated);
    EXPECT_EQ(main.CurrentDeck()->Store->RecordCount(), 2);
    EXPECT_TRUE(main.Busy());
    // Busy and the simulator flag are reset before the tab is closed.
    main.SetBusy(false, false);
    main.SimRunning = false;
    main.CurrentDeck()->Modified = false;
    main.actTabDelExecute();
    DMBase().AutoSave = autoSave;
}
