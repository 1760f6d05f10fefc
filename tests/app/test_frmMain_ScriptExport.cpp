// The script copied plain or in a forum's markup from the main window.
#include "app/u_frmMain.h"

#include "deck/ScopedSettingsFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

TEST(ScriptExport, CopiesTheCurrentTabAndTheSelectionInMarkup)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    main.CurrentEditor()->setText("FIRST=1\n");
    main.actTabAddExecute();
    QsciScintilla& editor = *main.CurrentEditor();
    editor.setText("CARDS=2\nTEXT=1,\"<i>a</i>\"\n");
    main.actCopyAll->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "CARDS=2\nTEXT=1,\"<i>a</i>\"\n");

    editor.setSelection(1, 0, 1, 18);
    main.findChild<QAction*>("actCopyToBGG")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "[c][COLOR=#0000FF]TEXT=1,\"&lt;i&gt;a&lt;/i&gt;\"[/COLOR][/c]\r\n");
    editor.selectAll(false);
    main.findChild<QAction*>("actCopyToDiscord")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "```CARDS=2\r\nTEXT=1,\"<i>a</i>\"```\r\n");
    EXPECT_EQ(main.popCopyTo->actions().size(), 5);
}

} // namespace
