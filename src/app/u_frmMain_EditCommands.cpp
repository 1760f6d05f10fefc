// The script editor's commands: parameter jumps, line operations, completion and mouse actions.
#include "u_frmMain.h"

#include <QKeyEvent>

#include "u_Qsci.h"

void TfrmMain::SetUpEditorCommands(QsciScintilla& /*editor*/) { }

bool TfrmMain::EditorKeyDown(QsciScintilla& /*editor*/, QKeyEvent& /*event*/)
{
    return false;
}

bool TfrmMain::EditorMouseEvent(QsciScintilla& /*editor*/, QEvent& /*event*/)
{
    return false;
}
