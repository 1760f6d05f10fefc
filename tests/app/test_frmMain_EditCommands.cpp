// The script editor's commands driven by keys and the mouse on a real editor, offscreen.
#include "app/u_frmMain.h"

#include "SyntaxFixture.h"

#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmWizKey.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/u_Qsci.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

namespace {

struct Key {
    int Code;
    Qt::KeyboardModifiers Modifiers;
};

const Key kCtrlTab { Qt::Key_Tab, Qt::ControlModifier };
const Key kCtrlShiftTab { Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier };
const Key kCtrlY { Qt::Key_Y, Qt::ControlModifier };
const Key kShiftCtrlD { Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier };
const Key kCtrlM { Qt::Key_M, Qt::ControlModifier };
const Key kShiftAltDown { Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier };
const Key kShiftAltUp { Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier };
const Key kF11 { Qt::Key_F11, Qt::NoModifier };
const Key kCtrlF12 { Qt::Key_F12, Qt::ControlModifier };
const Key kShiftF3 { Qt::Key_F3, Qt::ShiftModifier };

class EditCommandsTest : public SyntaxFixture {
protected:
    void Press(const Key& key)
    {
        QKeyEvent down(QEvent::KeyPress, key.Code, key.Modifiers);
        QCoreApplication::sendEvent(editor, &down);
        QKeyEvent up(QEvent::KeyRelease, key.Code, key.Modifiers);
        QCoreApplication::sendEvent(editor, &up);
    }

    int CaretLine() const
    {
        int line = 0;
        int index = 0;
        editor->getCursorPosition(&line, &index);
        return line;
    }
};

struct KeyCase {
    const char* Name;
    QString Script;
    int Line;
    int Column;
    // A selection dragged from here to the caret first; -1 for none.
    int FromLine;
    int FromColumn;
    std::vector<Key> Keys;
    QString Expected;
    QString Selected;
    int CaretLine;
};

const QString kLong = QStringLiteral("TEXT=") + QString(100000, u'x') + QStringLiteral(",\"a\n");

TEST_F(EditCommandsTest, KeystrokesEditTheScriptAsTheLinesAreBuilt)
{
    const QString sixLines = QStringLiteral("L1\nL2\nL3\nL4\nL5\nL6");
    const QString eightLines = QStringLiteral("L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8");
    const KeyCase cases[] = {
        { "quoted comma", "TEXT=1,\"a,b\",3", 0, 5, -1, -1, { kCtrlTab }, "TEXT=1,\"a,b\",3", "\"a,b\"", 0 },
        { "then the third", "TEXT=1,\"a,b\",3", 0, 5, -1, -1, { kCtrlTab, kCtrlTab }, "TEXT=1,\"a,b\",3", "3", 0 },
        { "last to next name", "TEXT=1,2\nFONT=Arial,12", 0, 7, -1, -1, { kCtrlTab }, "TEXT=1,2\nFONT=Arial,12", "FONT",
            1 },
        { "name to previous last", "TEXT=1,2\nFONT=Arial,12", 1, 1, -1, -1, { kCtrlShiftTab }, "TEXT=1,2\nFONT=Arial,12",
            "2", 0 },
        { "first parameter back to name", "TEXT=1,2", 0, 5, -1, -1, { kCtrlShiftTab }, "TEXT=1,2", "TEXT", 0 },
        { "no line after the last", "TEXT=1,2", 0, 7, -1, -1, { kCtrlTab }, "TEXT=1,2", "", 0 },
        { "unbalanced quote", "TEXT=\"a,b\nX=1", 0, 6, -1, -1, { kCtrlTab }, "TEXT=\"a,b\nX=1", "X", 1 },
        { "long line", kLong, 0, 50000, -1, -1, { kCtrlTab, kCtrlTab }, kLong, "", 1 },
        { "delete dragged lines", sixLines, 4, 0, 2, 0, { kCtrlY }, "L1\nL2\nL5\nL6", "", 2 },
        { "delete caret line", sixLines, 1, 1, -1, -1, { kCtrlY }, "L1\nL3\nL4\nL5\nL6", "", 1 },
        { "delete last line", "A\nB", 1, 0, -1, -1, { kCtrlY }, "A", "", 0 },
        { "delete in one line", sixLines, 1, 2, 1, 0, { kCtrlY }, sixLines, "L2", 1 },
        { "delete undone in one step", sixLines, 4, 0, 2, 0, { kCtrlY, kCtrlM }, sixLines, "", -1 },
        { "duplicate line 7", eightLines, 6, 1, -1, -1, { kShiftCtrlD }, "L1\nL2\nL3\nL4\nL5\nL6\nL7\nL7\nL8", "", 7 },
        { "duplicate undone in one step", eightLines, 6, 1, -1, -1, { kShiftCtrlD, kCtrlM }, eightLines, "", 6 },
        { "move last line down", "A\nB\nC", 2, 0, -1, -1, { kShiftAltDown }, "A\nB\nC", "", 2 },
        { "move first line up", "A\nB\nC", 0, 0, -1, -1, { kShiftAltUp }, "A\nB\nC", "", 0 },
        { "move line down", "A\nB\nC", 0, 0, -1, -1, { kShiftAltDown }, "B\nA\nC", "", 1 },
        { "move line up", "A\nB\nC", 2, 1, -1, -1, { kShiftAltUp }, "A\nC\nB", "", 1 },
        { "move block down", "A\nB\nC\nD", 2, 0, 0, 0, { kShiftAltDown }, "C\nA\nB\nD", "A\nB\n", 3 },
        { "move block down past the end", "A\nB\n", 2, 0, 1, 0, { kShiftAltDown }, "A\n\nB\n", "B\n", 3 },
        { "case up", "text=abc", 0, 8, 0, 5, { kShiftF3 }, "text=ABC", "ABC", 0 },
        { "case down", "text=ABC", 0, 8, 0, 5, { kShiftF3 }, "text=abc", "abc", 0 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        editor->setText(c.Script);
        if (c.FromLine >= 0)
            editor->setSelection(c.FromLine, c.FromColumn, c.Line, c.Column);
        else
            editor->setCursorPosition(c.Line, c.Column);
        for (const Key& key : c.Keys)
            Press(key);
        EXPECT_EQ(editor->text(), c.Expected);
        EXPECT_EQ(editor->selectedText(), c.Selected);
        if (c.CaretLine >= 0) {
            EXPECT_EQ(CaretLine(), c.CaretLine);
        }
    }
}

TEST_F(EditCommandsTest, MovingABlockLeavesTheClipboardAlone)
{
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    editor->setText(QStringLiteral("A\nB\nC"));
    editor->setSelection(0, 0, 1, 0);
    Press(kShiftAltDown);
    EXPECT_EQ(editor->text(), QStringLiteral("B\nA\nC"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(EditCommandsTest, CtrlSpaceOffersTheLabelsOfThePrefixAndTheChoiceReplacesIt)
{
    TDeck& deck = *main->CurrentDeck();
    deck.SetLabel(QStringLiteral("colour"), QStringLiteral("red"));
    deck.SetLabel(QStringLiteral("COUNT"), QString(40, u'9'));
    deck.SetLabel(QStringLiteral("size"), QStringLiteral("3"));
    editor->setText(QStringLiteral("TEXT=1,[co"));
    editor->setCursorPosition(0, 10);
    Press({ Qt::Key_Space, Qt::ControlModifier });
    QStringList captions;
    for (const QAction* item : main->popAuto->actions())
        captions.append(item->text());
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("[COUNT]\t") + QString(32, u'9') + QStringLiteral("..."),
            QStringLiteral("[colour]\tred") }));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("[co"));
    main->popAuto->actions().at(1)->trigger();
    main->popAuto->hide();
    EXPECT_EQ(editor->text(), QStringLiteral("TEXT=1,[colour]"));

    // Nothing to complete: every label is offered and the text stays.
    editor->setText(QStringLiteral("TEXT=1,2"));
    editor->setCursorPosition(0, 8);
    Press({ Qt::Key_Space, Qt::ControlModifier });
    main->popAuto->hide();
    EXPECT_EQ(main->popAuto->actions().size(), 3);
    EXPECT_EQ(editor->text(), QStringLiteral("TEXT=1,2"));
    EXPECT_FALSE(editor->hasSelectedText());
}

TEST_F(EditCommandsTest, F11CyclesInstalledFontNamesOnly)
{
    const QStringList families = QFontDatabase::families();
    const qsizetype at = families.indexOf(QStringLiteral("Liberation Sans"));
    if (at < 0 || families.size() < 2)
        GTEST_SKIP() << "Liberation Sans is not installed";
    const QString next = families.at((at + 1) % families.size());
    const QString previous = families.at((at + families.size() - 1) % families.size());
    struct FontCase {
        QString Script;
        int Column;
        Key Pressed;
        QString Expected;
    };
    const FontCase cases[] = {
        { "FONT=Liberation Sans,12", 8, kF11, "FONT=" + next + ",12" },
        { "FONT=12,liberation sans", 10, kF11, "FONT=12," + next },
        { "FONT=Liberation Sans,12", 8, { Qt::Key_F11, Qt::ControlModifier }, "FONT=" + previous + ",12" },
        { "FONT=No such font here,12", 8, kF11, "FONT=No such font here,12" },
        { "", 0, kF11, "" },
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.Script.toStdString());
        editor->setText(c.Script);
        editor->setCursorPosition(0, c.Column);
        Press(c.Pressed);
        EXPECT_EQ(editor->text(), c.Expected);
    }
}

TEST_F(EditCommandsTest, CtrlF12AppendsTheEqualsSignThenTheNextDefault)
{
    const int code = FindKeyword(u"RECTANGLE");
    const QStringList defaults = DirectiveDefaults(code);
    ASSERT_GE(defaults.size(), 3);
    main->SetContextDirective(code);
    editor->setText(QStringLiteral("RECTANGLE\nX"));
    editor->setCursorPosition(0, 3);
    Press(kCtrlF12);
    EXPECT_EQ(editor->text(0), QStringLiteral("RECTANGLE=\n"));
    main->SetContextDirective(code);
    Press(kCtrlF12);
    EXPECT_EQ(editor->text(0), QStringLiteral("RECTANGLE=,") + defaults.at(1) + u'\n');
    main->SetContextDirective(code);
    Press({ Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier });
    QStringList full = defaults;
    full[0] = QStringLiteral("RECTANGLE=");
    EXPECT_EQ(editor->text(0), full.join(u',') + u'\n');
    // Complete already, or without a directive: nothing.
    Press(kCtrlF12);
    EXPECT_EQ(editor->text(0), full.join(u',') + u'\n');
    main->SetContextDirective(0);
    editor->setText(QStringLiteral("RECTANGLE"));
    Press(kCtrlF12);
    EXPECT_EQ(editor->text(), QStringLiteral("RECTANGLE"));
}

TEST_F(EditCommandsTest, ADoubleClickOnALogLineSelectsItsTextInTheScriptLine)
{
    main->show();
    editor->setText(QStringLiteral("A=x\n[x]=1\nTEXT=1,[x],3\n"));
    main->meLog->appendPlainText(QStringLiteral("3: Label error: <[X]>"));
    QTextCursor cursor(main->meLog->document()->lastBlock());
    const QPoint at = main->meLog->cursorRect(cursor).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, main->meLog->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main->meLog->viewport(), &click);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("[x]"));
    EXPECT_EQ(CaretLine(), 2);
}

TEST_F(EditCommandsTest, GoToLogLineRefusesLinesOutsideTheScript)
{
    editor->setText(QStringLiteral("A=1\nB=2"));
    editor->setCursorPosition(1, 1);
    main->meLog->clear();
    for (const char* message : { "3: beyond <A>", "0: none <A>", "x: none <A>", "2: not found <zz>", "no number" })
        main->meLog->appendPlainText(QString::fromLatin1(message));
    for (int32_t line = 0; line < 5; ++line)
        EXPECT_FALSE(main->GoToLogLine(line)) << line;
    EXPECT_FALSE(main->GoToLogLine(99));
    EXPECT_FALSE(editor->hasSelectedText());
}

TEST_F(EditCommandsTest, RightAndMiddleButtonsOpenTheMenus)
{
    main->show();
    editor->setText(QStringLiteral("\n[lab]=\nTEXT=1"));
    const auto release = [this](int line, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        editor->setCursorPosition(line, 0);
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const QPoint at(int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
            int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 2);
        QMouseEvent event(QEvent::MouseButtonRelease, at, editor->viewport()->mapToGlobal(at), button, Qt::NoButton,
            modifiers);
        QCoreApplication::sendEvent(editor->viewport(), &event);
    };
    release(0, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(main->popEditDir->isVisible());
    main->popEditDir->hide();
    release(1, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(main->popEditFun->isVisible());
    main->popEditFun->hide();
    release(2, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(main->popEditDir->isVisible());
    main->popEditDir->hide();
    // A plain right click on a directive line opens the directive wizard instead (declined here).
    QStringList opened;
    const DialogRunner previous = SetDialogRunner([&opened](QDialog& dialog) {
        if (dynamic_cast<TfrmWizKey*>(&dialog))
            opened.append(QStringLiteral("wizard"));
        return false;
    });
    release(2, Qt::RightButton, Qt::NoModifier);
    SetDialogRunner(previous);
    EXPECT_FALSE(main->popEditDir->isVisible());
    EXPECT_EQ(opened, QStringList { QStringLiteral("wizard") });
    // Ten editing entries, then every directive.
    EXPECT_EQ(main->popEditDir->actions().size(), 10 + DirectiveCount);
    EXPECT_EQ(main->popEditDir->actions().at(10)->text(), QString::fromLatin1(DirectiveTable[0].Name));
}

TEST_F(EditCommandsTest, TheWheelWithShiftScrollsSideways)
{
    main->show();
    editor->setText(QString(2000, u'x'));
    const auto turn = [this](int delta) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, editor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(editor->viewport(), &wheel);
        return editor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    };
    const long right = turn(-120);
    EXPECT_GT(right, 0);
    EXPECT_EQ(turn(120), 0);
}

TEST_F(EditCommandsTest, RightClicksOnTheCommentButtonsActOnOneDirective)
{
    const QString prefix = DMBase().CommentPrefix();
    editor->setText(QStringLiteral("text=1\nFONT=x\n  TEXT=2"));
    editor->setCursorPosition(0, 0);
    const auto rightClick = [this](const char* name) {
        auto* button = main->pnLeft->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)),
            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    };
    rightClick("btnComAdd");
    EXPECT_EQ(editor->text(), prefix + "text=1\nFONT=x\n" + prefix + "  TEXT=2");
    editor->setCursorPosition(0, 0);
    rightClick("btnComRem");
    // The prefix went before the blanks, so the indented line no longer starts with the key.
    EXPECT_EQ(editor->text(), "text=1\nFONT=x\n" + prefix + "  TEXT=2");
}

TEST_F(EditCommandsTest, BookmarksAreEditorMarkers)
{
    editor->setText(QStringLiteral("A\nB\nC"));
    EXPECT_FALSE(main->IsBookmarkSet(3));
    main->SetBookmark(3, 1, 2);
    main->SetBookmark(11, 1, 2);
    EXPECT_TRUE(main->IsBookmarkSet(3));
    EXPECT_FALSE(main->IsBookmarkSet(4));
    main->ClearBookmarks();
    EXPECT_FALSE(main->IsBookmarkSet(3));
}

TEST_F(EditCommandsTest, TheEditorLeavesTheWindowsKeysToItsActions)
{
    for (const QKeySequence& keys : { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::Key_D),
             QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::Key_L),
             QKeySequence(Qt::CTRL | Qt::Key_P) })
        EXPECT_EQ(editor->standardCommands()->boundTo(keys[0].toCombined()), nullptr) << keys.toString().toStdString();
    EXPECT_NE(editor->standardCommands()->boundTo(QKeySequence(Qt::CTRL | Qt::Key_Z)[0].toCombined()), nullptr);
}

} // namespace

namespace {

TEST_F(EditCommandsTest, LabelErrorGoesToTheFirstLogLineThatNamesTheScript)
{
    editor->setText("CARDS=1\nFONT=Arial,12,,#000000\nTEXT=1,[NOPE],0,0,1,1\n");
    main->actValidateExecute();
    ASSERT_FALSE(main->CurrentDeck()->Validated);
    ASSERT_TRUE(main->actSearch_labellErr->isEnabled()) << main->LogText().toStdString();
    editor->setCursorPosition(0, 0);
    main->actSearch_labellErr->trigger();
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2) << main->LogText().toStdString();
    editor->setText("CARDS=1\n");
    main->actValidateExecute();
    EXPECT_FALSE(main->actSearch_labellErr->isEnabled());
}

} // namespace
