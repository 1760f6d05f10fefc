// Text put into the script editor at the caret: through the clipboard, which gets back all it
// held (an image too), or straight in with paste_mode_alt; a VISUAL block written back in place.
#include "app/u_frmMain.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

// Tests InsertEditorText, run once with PasteModeAlt off ("Clipboard") and once with it on
// ("Direct"). The texts must replace the editor's selection, and the clipboard must end up as it
// was, whether it held an image, text or nothing. Another test checks that TDeck::WriteVisualBlock
// rewrites one VISUAL block's body in the editor as a single undo step. SetUp gives every test a
// fresh window whose editor holds "A=1\nB=2" with the "1" selected.
class InsertEditorTextTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        main->Settings.PasteModeAlt = GetParam();
        editor = main->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText("A=1\nB=2");
        editor->setSelection(0, 2, 0, 3); // the "1"
    }
    // The window is freed here, before the fixture's members, including the settings folder, are
    // destroyed.
    void TearDown() override { main.reset(); }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
};

TEST_P(InsertEditorTextTest, TheTextsReplaceTheSelectionAndTheClipboardKeepsItsImage)
{
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    QApplication::clipboard()->setImage(picture);
    // Both texts go in, one after the other, in place of the selected "1", which gives "A=[X]+2".
    main->InsertEditorText(*editor, { "[X]", "+2" });
    EXPECT_EQ(editor->text(), "A=[X]+2\nB=2");
    const QImage back = QApplication::clipboard()->image();
    EXPECT_EQ(back.size(), QSize(7, 5));
    EXPECT_EQ(back.pixel(3, 3), qRgb(200, 10, 10));
}

TEST_P(InsertEditorTextTest, AClipboardWithTextGetsItBackAndAnEmptyOneStaysEmpty)
{
    QApplication::clipboard()->setText("kept");
    main->InsertEditorText(*editor, { "9" });
    EXPECT_EQ(editor->text(), "A=9\nB=2");
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    // After clear(), the call must not leave its own text behind on the clipboard.
    QApplication::clipboard()->clear();
    main->InsertEditorText(*editor, { "C" });
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_P(InsertEditorTextTest, AVisualBlockIsWrittenInPlaceAsOneUndoStep)
{
    const QString script = "CARDS=1\n  VISUAL=a\nENDVISUAL\nVISUAL=b\nR=1\nENDVISUAL\nTEXT=1,z";
    editor->setText(script);
    main->actValidateExecute();
    TDeck& deck = *main->CurrentDeck();
    ASSERT_EQ(deck.VisualBlockCount(), 3);
    // Block index 1 is the one whose body is "R=1"; only its body lines are returned.
    EXPECT_EQ(deck.GetVisualBlockLines(1), "R=1");

    ASSERT_TRUE(deck.WriteVisualBlock(1, { "R=2", "S=3" }));
    EXPECT_EQ(editor->text(),
        "CARDS=1\n  VISUAL=a\nENDVISUAL\nVISUAL=b\nR=2\nS=3\nENDVISUAL\nTEXT=1,z");
    int line = -1;
    int index = -1;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(index, 0);
    editor->undo();
    EXPECT_EQ(editor->text(), script);
}

// The name generator gives the two instances readable suffixes in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(PasteModes, InsertEditorTextTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Direct" : "Clipboard"; });

} // namespace
