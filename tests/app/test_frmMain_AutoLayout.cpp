// The automatic layout appended to the script, and FONT and TEXT lines turned into HTML lines.
#include "app/u_frmMain.h"

#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/u_Qsci.h"

namespace {

TEST(MainAutoLayout, TheLayoutIsAppendedAndTheConversionIsOneUndoStep)
{
    ScopedSettingsFolder settings;
    QTemporaryDir dir;
    TfrmMain main;
    WriteBytes(dir.filePath("deck.txt"), "CARDS=2\nCARDSIZE=2,2\nDPI=50\n[NAME]=Ann|Bob\n");
    ASSERT_TRUE(main.OpenDeckFile(dir.filePath("deck.txt")));
    main.actAutoLayoutMono->trigger();
    QsciScintilla& editor = *main.CurrentEditor();
    EXPECT_TRUE(editor.text().contains("[NAME]=Ann|Bob\nVISUAL="));
    EXPECT_TRUE(editor.text().endsWith("TEXT=\"1-{(NAME)}\",[NAME],<FRAME_NAME>\nENDVISUAL\n")) << editor.text().toStdString();
    EXPECT_TRUE(main.CurrentDeck()->Validated);

    const QString script = "FONT=Arial,12,B,#FF0000,#FFFF00\nTEXT=1,\"Hello\",0,0,6,2,LEFT,WWBOTTOM\n";
    editor.setText(script);
    main.actConvertTEXT->trigger();
    EXPECT_EQ(editor.text(), "HTMLFONT=font1,Arial,12,B,#FF0000,LEFT\nHTMLMARGINS=font1,0,0,0,0,BOTTOM\n"
                             "HTMLTEXT=1,Hello,0,0,6,2,#FFFF00,0,E,100,font1\n");
    editor.undo();
    EXPECT_EQ(editor.text(), script);
}

} // namespace
