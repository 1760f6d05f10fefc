// The script editor's colouring, bracket matching, auto-closing and indentation.
#include "u_frmMain.h"

#include <QKeyEvent>

#include "u_Qsci.h"

void TfrmMain::SetUpEditorColouring(QsciScintilla& /*editor*/) { }

bool TfrmMain::EditorKeyPress(QsciScintilla& /*editor*/, QKeyEvent& /*event*/)
{
    return false;
}
