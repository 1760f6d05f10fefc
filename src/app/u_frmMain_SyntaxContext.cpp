// The syntax context of the caret's line: the hint, the previews and the flag list, and find.
#include "u_frmMain.h"

#include <QKeyEvent>

#include "u_Qsci.h"

void TfrmMain::SetUpEditorContext(QsciScintilla& /*editor*/) { }

void TfrmMain::EditorKeyUp(QsciScintilla& /*editor*/, QKeyEvent& /*event*/) { }
