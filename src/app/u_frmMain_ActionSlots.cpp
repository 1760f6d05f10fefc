// Interim bodies of the Validate and Build actions, deck files and the command line, so that the
// window runs before their own units exist. Remove this file when those units land.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <QAction>

#include "u_Qsci.h"

void TfrmMain::actValidateExecute()
{
    if (TDeck* deck = CurrentDeck())
        Engine().Validate(*deck, CurrentEditor()->text());
}

void TfrmMain::actBuildExecute()
{
    if (TDeck* deck = CurrentDeck())
        Engine().Build(*deck);
}

void TfrmMain::UpdateDeckActions(const TDeck& deck)
{
    actSave->setEnabled(deck.CanSave);
    actBuild->setEnabled(deck.Validated);
}

void TfrmMain::SetBusy(bool busy, bool showCancel)
{
    pnLeft->setEnabled(!busy);
    DMBase().Running = showCancel;
}

void TfrmMain::LoadDeckFile(const QString&) { }

bool TfrmMain::SaveDeckFile(const QString&)
{
    return false;
}

bool TfrmMain::SaveDeckFileAs()
{
    return false;
}

void TfrmMain::ProcessCommandLine() { }
