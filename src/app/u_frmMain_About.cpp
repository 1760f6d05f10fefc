// The main window's symbol dialog and about box.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "u_frmInfo.h"
#include "u_frmSymbol.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>

#include "u_Qsci.h"

void TfrmMain::CreateAboutActions()
{
    actPickSymbol = new QAction(QStringLiteral("Symbol"), this);
    actPickSymbol->setObjectName(QStringLiteral("actPickSymbol"));
    ConnectAction(actPickSymbol, [this] { actPickSymbolExecute(); });
    addAction(actPickSymbol);
    if (auto* info = findChild<QAction*>(QStringLiteral("actInfo"), Qt::FindDirectChildrenOnly)) {
        info->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
        ConnectAction(info, [this] { actInfoExecute(); });
    }
}

void TfrmMain::actPickSymbolExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    TfrmSymbol dialog(Settings.SymbolFont, Settings.SymbolType, this);
    if (!RunDialog(dialog))
        return;
    Settings.SymbolFont = dialog.FontName();
    Settings.SymbolType = dialog.Style();
    if (dialog.Result.isEmpty())
        return;
    editor->replaceSelectedText(dialog.Result);
    editor->setFocus();
}

void TfrmMain::actInfoExecute()
{
    AboutFacts facts;
    facts.CardCount = m_base->CardCount;
    facts.RunLocal = BuildsThisRun;
    facts.RunGlobal = BuildsEver;
    facts.Site = WebSiteAddress();
    facts.Mail = IniReadString(QStringLiteral("main"), QStringLiteral("support_mail"), QString());
    TfrmInfo dialog(facts, this);
    RunDialog(dialog);
}
