// The go-to-line and go-to-card dialogs offscreen, run from the main window's commands.
#include "app/u_frmGoto.h"
#include "app/u_frmGotoCard.h"
#include "app/u_frmMain.h"

#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/u_Qsci.h"

namespace {

// One notch of the wheel, away from the user (positive) or towards the user, sent to target.
void TurnWheel(QWidget& target, int delta)
{
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&target, &wheel);
}

void PressKey(QWidget& target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

class GotoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            ++DialogsRun;
            Answer(dialog);
            return dialog.result() == QDialog::Accepted;
        });
    }
    void TearDown() override
    {
        SetDialogRunner(m_previous);
        main.reset();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    TDeck& Deck() const { return *main->CurrentDeck(); }

    // What the person does in the dialog.
    std::function<void(QDialog&)> Answer = [](QDialog& dialog) { dialog.reject(); };
    int DialogsRun = 0;

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> main;

private:
    DialogRunner m_previous;
};

TEST_F(GotoTest, GoToLineOpensOnTheCaretLineAndPutsTheCaretAtTheChosenLinesStart)
{
    QsciScintilla& editor = *main->CurrentEditor();
    QString script;
    for (int line = 1; line <= 60; ++line)
        script += QStringLiteral("; line %1\n").arg(line);
    editor.setText(script);
    editor.setCursorPosition(36, 4);
    struct Case {
        int typed;
        int expectedLine; // 0-based
    };
    for (const Case c : { Case { 5, 4 }, Case { 500, 60 }, Case { -3, 0 } }) {
        int shown = 0;
        Answer = [&](QDialog& dialog) {
            auto& go = dynamic_cast<TfrmGoto&>(dialog);
            shown = go.GetLine();
            go.SetLine(c.typed);
            go.btnConfirm->click();
        };
        editor.setCursorPosition(36, 4);
        main->actGotoExecute->trigger();
        EXPECT_EQ(shown, 37);
        int line = -1;
        int index = -1;
        editor.getCursorPosition(&line, &index);
        EXPECT_EQ(line, c.expectedLine) << c.typed;
        EXPECT_EQ(index, 0);
    }
    Answer = [](QDialog& dialog) {
        auto& go = dynamic_cast<TfrmGoto&>(dialog);
        go.SetLine(2);
        go.btnCancel->click();
    };
    editor.setCursorPosition(36, 4);
    main->actGotoExecute->trigger();
    int line = -1;
    int index = -1;
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 36);
    EXPECT_EQ(main->actGotoExecute->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
}

TEST_F(GotoTest, TheWheelStepsTheLineWhereverThePointerIs)
{
    TfrmGoto dialog;
    dialog.SetLine(10);
    TurnWheel(*main, 120);
    EXPECT_EQ(dialog.GetLine(), 11);
    TurnWheel(*dialog.btnCancel, -120);
    EXPECT_EQ(dialog.GetLine(), 10);
}

TEST_F(GotoTest, ANestedDialogRemovesOnlyItsOwnWheelFilter)
{
    TfrmGoto outer;
    outer.SetLine(10);
    {
        TfrmGoto inner;
        inner.SetLine(20);
        TurnWheel(*main, 120);
        EXPECT_EQ(inner.GetLine(), 21);
    }
    TurnWheel(*main, 120);
    EXPECT_EQ(outer.GetLine(), 11);
}

TEST_F(GotoTest, EnterGoesAndEscapeCancelsFromTheSpinBox)
{
    TfrmGoto go;
    PressKey(*go.speLine, Qt::Key_Return);
    EXPECT_TRUE(go.Confirmed);
    EXPECT_EQ(go.result(), QDialog::Accepted);
    TfrmGoto cancel;
    cancel.SetConfirmed(true);
    PressKey(*cancel.speLine, Qt::Key_Escape);
    EXPECT_FALSE(cancel.Confirmed);
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
    // Other keys reach the spin box.
    TfrmGoto typing;
    PressKey(*typing.speLine, Qt::Key_Up);
    EXPECT_EQ(typing.GetLine(), 2);
    EXPECT_FALSE(typing.Confirmed);
}

class GotoCardTest : public GotoTest {
protected:
    void BuildFiftyCards()
    {
        WriteBytes(Path("deck.txt"),
            "CARDS=50\nCARDSIZE=0.5,0.5\nDPI=20\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n");
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        main->actValidateExecute();
        main->actBuildExecute();
        ASSERT_EQ(Deck().Store->RecordCount(), 50);
        ASSERT_TRUE(Deck().Store->LocateCard(7));
    }
    int32_t Card() const { return Deck().Store->CurrentCard(); }
};

TEST_F(GotoCardTest, TypedNumbersAreClampedAndTextKeepsTheSliderCard)
{
    BuildFiftyCards();
    QString label;
    Answer = [&](QDialog& dialog) {
        auto& go = dynamic_cast<TfrmGotoCard&>(dialog);
        label = go.labCard->text();
        go.edtCard->setText(QStringLiteral("80"));
        go.btnConfirm->click();
    };
    main->actGotoCard->trigger();
    EXPECT_EQ(label, QStringLiteral("Card 1-50"));
    EXPECT_EQ(Card(), 50);

    Answer = [](QDialog& dialog) {
        auto& go = dynamic_cast<TfrmGotoCard&>(dialog);
        go.trbCard->setValue(3);
        go.edtCard->setText(QStringLiteral("abc"));
        go.btnConfirm->click();
    };
    main->actGotoCard->trigger();
    EXPECT_EQ(Card(), 3);
}

TEST_F(GotoCardTest, CancelShowsTheCardFromBeforeTheDialog)
{
    BuildFiftyCards();
    int32_t whileDragging = 0;
    Answer = [&](QDialog& dialog) {
        auto& go = dynamic_cast<TfrmGotoCard&>(dialog);
        go.trbCard->setValue(12);
        whileDragging = Card();
        EXPECT_EQ(go.edtCard->text(), QStringLiteral("12"));
        go.btnCancel->click();
    };
    main->actGotoCard->trigger();
    EXPECT_EQ(whileDragging, 12);
    EXPECT_EQ(Card(), 7);
}

TEST_F(GotoCardTest, TheCardViewFollowsTheSliderAndCancelShowsTheCardFromBefore)
{
    BuildFiftyCards();
    main->UpdateCardNavigation();
    ASSERT_EQ(main->dbtNum->text(), QStringLiteral("7"));
    struct Step {
        int Key;
        const char* Shown;
    };
    const Step steps[] = { { Qt::Key_Right, "8" }, { Qt::Key_End, "50" }, { Qt::Key_PageDown, "40" },
        { Qt::Key_Home, "1" } };
    for (const bool confirm : { false, true }) {
        SCOPED_TRACE(confirm ? "Go to card" : "Cancel");
        QStringList shown;
        Answer = [&](QDialog& dialog) {
            auto& go = dynamic_cast<TfrmGotoCard&>(dialog);
            for (const Step& step : steps) {
                PressKey(*go.trbCard, step.Key);
                shown << main->dbtNum->text();
                EXPECT_FALSE(main->dbiCard->pixmap().isNull());
            }
            (confirm ? go.btnConfirm : go.btnCancel)->click();
        };
        main->actGotoCard->trigger();
        EXPECT_EQ(shown, (QStringList { "8", "50", "40", "1" }));
        EXPECT_EQ(main->dbtNum->text(), QString::fromLatin1(confirm ? "1" : "7"));
        EXPECT_EQ(Card(), confirm ? 1 : 7);
    }
}

TEST_F(GotoCardTest, AnEmptyStoreLocatesNothing)
{
    ASSERT_TRUE(Deck().Store->IsEmpty());
    Answer = [](QDialog& dialog) {
        auto& go = dynamic_cast<TfrmGotoCard&>(dialog);
        go.edtCard->setText(QStringLiteral("3"));
        go.btnConfirm->click();
    };
    main->actGotoCardExecute();
    EXPECT_EQ(DialogsRun, 1);
    EXPECT_TRUE(Deck().Store->IsEmpty());
}

} // namespace
