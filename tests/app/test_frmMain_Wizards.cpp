// The function keys on the caret's line (help, the directive wizard, the visual editor) and the
// three ways to start a new script; the wizards answered by recording stand-ins.
#include "app/u_CompanionWindows.h"
#include "app/u_ProgramWindows.h"
#include "app/u_frmMain.h"
#include "app/u_frmWizLib.h"
#include "app/u_frmWizNew.h"

#include "RecordedMessages.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "visual/u_frmVisual.h"
#include "widgets/u_LayerView.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmWizKey.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/u_Qsci.h"

namespace {

// What a stand-in saw of the directive wizard when it opened.
struct WizardSeen {
    QString Params;
    int32_t FocusedRow = 0; // 1-based among the value edits; 0 for none
};

class FunctionKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = windows.Main.get();
        editor = main->CurrentEditor();
        m_previous = SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
        Activate(true);
    }
    void TearDown() override { SetDialogRunner(m_previous); }

    bool Answer(QDialog& dialog)
    {
        if (auto* wizard = dynamic_cast<TfrmWizKey*>(&dialog)) {
            wizard->show();
            wizard->FormActivate();
            const auto& edits = wizard->ValueEdits();
            const auto at = std::find(edits.begin(), edits.end(), wizard->focusWidget());
            Wizards.append(
                { wizard->GetParamText(), at == edits.end() ? 0 : int32_t(at - edits.begin()) + 1 });
            if (WizardValue.isEmpty())
                return false;
            edits.at(1)->setText(WizardValue);
            wizard->actConfirmExecute();
            return true;
        }
        if (auto* visual = dynamic_cast<TfrmVisual*>(&dialog)) {
            VisualOpened.append(visual->BlockText());
            if (!visual->Block().Objects.empty() && visual->Block().Objects[0]->Layer)
                SeenPicture = static_cast<SceneLayer&>(*visual->Block().Objects[0]->Layer).Image();
            SeenOversample = main->CurrentDeck()->Oversample;
            SeenDrawTarget = main->CurrentDeck()->DrawTarget;
            SeenBuildingCard = main->BuildingCard;
            if (VisualFails)
                throw std::runtime_error("the editor failed");
            visual->Confirmed = AcceptVisual;
            return AcceptVisual;
        }
        return false;
    }

    // The window activated or left, as the window system tells it.
    void Activate(bool active)
    {
        QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
        QApplication::sendEvent(main, &event);
    }

    // The key as the shortcut map delivers it to the window's action bound to it; false when no
    // action has it.
    bool Press(Qt::Key key)
    {
        for (QAction* action : main->findChildren<QAction*>())
            if (action->shortcut() == QKeySequence(key)) {
                QShortcutEvent event(action->shortcut(), 0);
                QApplication::sendEvent(action, &event);
                return true;
            }
        return false;
    }

    void SetScript(const QString& script, int line, int column)
    {
        editor->setText(script);
        editor->setCursorPosition(line, column);
    }

    QString HelpTitle() const { return windows.Help->windowTitle(); }

    ScopedSettingsFolder m_settings;
    ProgramWindows windows;
    TfrmMain* main = nullptr;
    QsciScintilla* editor = nullptr;
    DialogRunner m_previous;
    QList<WizardSeen> Wizards;
    QString WizardValue;
    QStringList VisualOpened;
    // The first object's picture as the editor opened.
    QImage SeenPicture;
    bool AcceptVisual = false;
    bool VisualFails = false;
    double SeenOversample = 0;
    int32_t SeenDrawTarget = -1;
    bool SeenBuildingCard = false;
};

TEST_F(FunctionKeyTest, F2RefusesWhatTheWizardCannotEditAndOpensItOnTheCaretsParameter)
{
    struct Case {
        const char* Line;
        const char* Message; // empty: the wizard opens
    };
    const Case cases[] = {
        { "", "" },
        { "' a comment", "Unrecognized keyword" },
        { "RECTANGLE=1,<box>,#FF0000", "This feature is not supported if frames are present" },
        { "TEXT=1,CONCAT(a,b),0,0,1,1", "This feature is not supported if inline functions are present" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        RecordedMessages messages;
        SetScript(c.Line, 0, 0);
        ASSERT_TRUE(Press(Qt::Key_F2));
        EXPECT_EQ(messages.Shown, QString(c.Message).isEmpty() ? QStringList() : QStringList { c.Message });
        EXPECT_TRUE(Wizards.isEmpty());
    }

    SetScript("CARDS=2\nCOLOR=1,#FF0000", 1, 8);
    main->CurrentDeck()->SetModified(false);
    WizardValue = "#00FF00";
    ASSERT_TRUE(Press(Qt::Key_F2));
    ASSERT_EQ(Wizards.size(), 1);
    EXPECT_EQ(Wizards.first().Params, "1,#FF0000");
    EXPECT_EQ(Wizards.first().FocusedRow, 2);
    // The wizard writes the line back itself, in editor mode.
    EXPECT_EQ(editor->text(), "CARDS=2\nCOLOR=1,#00FF00\n");
    EXPECT_TRUE(main->CurrentDeck()->Modified);
}

TEST_F(FunctionKeyTest, F1ShowsThePageOfTheDirectiveFunctionOrBlockEnd)
{
    const std::pair<const char*, const char*> cases[] = {
        { "[x]=CONCAT(a,b)", "Help: CONCAT" },
        { "MACRO=m\nEND", "Help: END" },
        { "VISUAL\nENDVISUAL", "Help: ENDVISUAL" },
        { "nothing here", "Help: editor" },
    };
    for (const auto& [script, title] : cases) {
        SCOPED_TRACE(script);
        const QString text = script;
        SetScript(text, text.count(u'\n'), 0);
        ASSERT_TRUE(Press(Qt::Key_F1));
        EXPECT_EQ(HelpTitle(), title);
    }
}

TEST_F(FunctionKeyTest, TheKeysAreUnboundWhileAnotherWindowIsActive)
{
    Activate(false);
    for (Qt::Key key : { Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4 })
        EXPECT_FALSE(Press(key)) << key;
    Activate(true);
    for (Qt::Key key : { Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4 })
        EXPECT_TRUE(Press(key)) << key;
}

TEST_F(FunctionKeyTest, F4RefusesAScriptWithValidationErrorsAndKeepsTheModifiedFlag)
{
    RecordedMessages messages;
    SetScript("CARDS=2\nNOTHING\nVISUAL\nENDVISUAL", 3, 0);
    main->CurrentDeck()->SetModified(false);
    ASSERT_TRUE(Press(Qt::Key_F4));
    EXPECT_TRUE(VisualOpened.isEmpty());
    EXPECT_FALSE(main->CurrentDeck()->Modified);
    EXPECT_EQ(messages.Shown, QStringList { "There are validation errors, clear them before continue" });
}

TEST_F(FunctionKeyTest, F4RefusesABlockUsingAFrameDefinedOutsideIt)
{
    RecordedMessages messages;
    SetScript("CARDS=2\n<box>=0,0,1,1\nVISUAL\nRECTANGLE=1,<box>,#FF0000\nENDVISUAL", 3, 0);
    ASSERT_TRUE(Press(Qt::Key_F4));
    EXPECT_TRUE(VisualOpened.isEmpty());
    EXPECT_EQ(messages.Shown,
        QStringList { "Frames used in visual editor must be defined between visual structure keywords" });
}

TEST_F(FunctionKeyTest, F4WithoutABlockAppendsTheAcceptedOneAndRestoresTheBuildState)
{
    main->Settings.AutoComplete = true;
    SetScript("CARDS=2\nCARDSIZE=6,9\nOVERSAMPLE=2", 0, 0);
    AcceptVisual = true;
    ASSERT_TRUE(Press(Qt::Key_F4));
    ASSERT_EQ(VisualOpened.size(), 1);
    EXPECT_EQ(VisualOpened.first(), "");
    EXPECT_EQ(SeenOversample, 1.0);
    EXPECT_TRUE(SeenBuildingCard);
    const QStringList lines = editor->text().split(u'\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.at(2), "OVERSAMPLE=2");
    EXPECT_TRUE(lines.at(3).startsWith("VISUAL=")) << lines.at(3).toStdString();
    EXPECT_EQ(lines.at(4), "ENDVISUAL");
    EXPECT_TRUE(main->CurrentDeck()->Modified);
    EXPECT_EQ(main->CurrentDeck()->Oversample, 2.0);
    EXPECT_FALSE(main->BuildingCard);
    EXPECT_TRUE(main->Settings.AutoComplete);
}

TEST_F(FunctionKeyTest, F4OpensTheEditorWithItsObjectsDrawnForTheDeck)
{
    SetScript("CARDS=2\nCARDSIZE=6,9\nDPI=100\nVISUAL=\nRECTANGLE=1-2,10%,10%,50%,50%,#FF0000\nENDVISUAL", 4, 0);
    ASSERT_TRUE(Press(Qt::Key_F4));
    ASSERT_EQ(VisualOpened.size(), 1);
    // Drawn by the handler at the deck's pixel size: 50% of a 6 cm card at 100 DPI.
    EXPECT_EQ(SeenPicture.width(), 118);
    EXPECT_EQ(SeenPicture.pixel(SeenPicture.width() / 2, SeenPicture.height() / 2), 0xFFFF0000);
}

TEST_F(FunctionKeyTest, F4DrawsOnTheCardWhereverTheLastBuildDrewAndGivesTheTargetBack)
{
    SetScript("CARDS=2\nCARDSIZE=6,9\nCANVASSIZE=20,20\nDPI=100\nVISUAL=\nRECTANGLE=1-2,10%,10%,50%,50%,#FF0000\nENDVISUAL",
        5, 0);
    main->actValidateExecute();
    ASSERT_TRUE(main->actBuild->isEnabled());
    main->CurrentDeck()->DrawTarget = 1; // the canvas, as a build of card 0 leaves it
    ASSERT_TRUE(Press(Qt::Key_F4));
    ASSERT_EQ(VisualOpened.size(), 1);
    EXPECT_EQ(SeenDrawTarget, 0);
    // 50% of the 6 cm card at 100 DPI, not of the 20 cm canvas.
    EXPECT_EQ(SeenPicture.width(), 118);
    EXPECT_EQ(main->CurrentDeck()->DrawTarget, 1);
}

TEST_F(FunctionKeyTest, AFailingVisualEditorStillRestoresTheBuildStateAndDeletesTheTemporaryFiles)
{
    main->Settings.AutoComplete = true;
    SetScript("CARDS=2\nOVERSAMPLE=2\nVISUAL\nENDVISUAL", 2, 0);
    main->actValidateExecute();
    TDeck& deck = *main->CurrentDeck();
    QTemporaryDir dir;
    const QString temporary = dir.filePath("work.html");
    QFile file(temporary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    deck.TempFiles.append(temporary);
    VisualFails = true;
    EXPECT_THROW(main->actVisualExecute(), std::runtime_error);
    EXPECT_EQ(deck.Oversample, 2.0);
    EXPECT_FALSE(main->BuildingCard);
    EXPECT_TRUE(main->Settings.AutoComplete);
    EXPECT_FALSE(QFile::exists(temporary));
}

// ---- New deck, wizard and library ---------------------------------------------------------------

class NewScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        editor = main->CurrentEditor();
        editor->setText("OLD=1");
        main->CurrentDeck()->SetModified(false);
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            if (auto* wizard = dynamic_cast<TfrmWizNew*>(&dialog)) {
                wizard->Confirmed = !Script.isEmpty();
                wizard->Script = Script;
                return wizard->Confirmed;
            }
            if (auto* library = dynamic_cast<TfrmWizLib*>(&dialog)) {
                library->Confirmed = !Script.isEmpty();
                library->Script = Script;
                return library->Confirmed;
            }
            return false;
        });
    }
    void TearDown() override
    {
        SetDialogRunner(m_previous);
        main.reset();
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
    DialogRunner m_previous;
    QStringList Script;
};

TEST_F(NewScriptTest, NewGivesTheTemplateOrAnEmptyScriptNotModified)
{
    main->actNewExecute();
    EXPECT_EQ(editor->text(), "");
    EXPECT_FALSE(main->CurrentDeck()->Modified);

    QFile file(SettingsFolder() + "newScriptTemplate.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CARDS=9\n");
    file.close();
    main->actNewExecute();
    EXPECT_EQ(editor->text(), "CARDS=9\n");
    EXPECT_FALSE(main->CurrentDeck()->Modified);
}

TEST_F(NewScriptTest, ACancelledWizardOrLibraryChangesNothing)
{
    main->actNewWizardExecute();
    main->actNewLibraryExecute();
    EXPECT_EQ(editor->text(), "OLD=1");
    EXPECT_FALSE(main->CurrentDeck()->Modified);
}

TEST_F(NewScriptTest, AFinishedWizardOrLibraryGivesItsScriptModified)
{
    Script = QStringList { "CARDS=3", "TEXT=1,a,0,0,1,1" };
    main->actNewWizardExecute();
    EXPECT_EQ(editor->text(), "CARDS=3\nTEXT=1,a,0,0,1,1");
    EXPECT_TRUE(main->CurrentDeck()->Modified);
    EXPECT_TRUE(main->CurrentDeck()->FileName.isEmpty());

    main->CurrentDeck()->SetModified(false);
    Script = QStringList { "CARDS=5" };
    main->actNewLibraryExecute();
    EXPECT_EQ(editor->text(), "CARDS=5");
    EXPECT_TRUE(main->CurrentDeck()->Modified);
}

TEST_F(NewScriptTest, NewOnAZippedDeckRemovesItsUnpackedFolder)
{
    QTemporaryDir unpacked;
    ASSERT_TRUE(unpacked.isValid());
    unpacked.setAutoRemove(false);
    main->CurrentDeck()->ZipFolder = unpacked.path();
    main->actNewExecute();
    EXPECT_FALSE(QDir(unpacked.path()).exists());
    EXPECT_TRUE(main->CurrentDeck()->ZipFolder.isEmpty());
}

TEST_F(NewScriptTest, WithNewTabNewOpenTheOldScriptStaysInItsTab)
{
    main->Settings.NewTabNewOpen = true;
    QsciScintilla* old = editor;
    main->actNewExecute();
    EXPECT_EQ(main->TabCount(), 2);
    EXPECT_EQ(old->text(), "OLD=1");
    EXPECT_NE(main->CurrentEditor(), old);
    EXPECT_EQ(main->CurrentEditor()->text(), "");
}

} // namespace
