// The start and LINKAUTO timers, and the lists the engine keeps in the main window.
#include "u_frmMain.h"

#include "u_CommandLine.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

void TfrmMain::StartStartTimer()
{
    // A batch run has nobody to show the window to: its work starts as soon as the event loop runs.
    const bool batch = ParseCommandLine(QCoreApplication::arguments().mid(1)).IsBatch();
    timStart->start(batch ? 0 : timStart->interval());
}

void TfrmMain::timStartTimer()
{
    timStart->stop();
    ProcessCommandLine();
    // A batch run has ended the program by now and asks nothing online.
    if (!BatchRun)
        CheckNewVersionOnce();
}

void TfrmMain::timLinkAutoTimer()
{
    // Off while it works, so that a slow build is never entered again by the next tick.
    timLinkAuto->stop();
    const TDeck* deck = CurrentDeck();
    // A tick inside a build's event pumping waits until the build has ended, also while it
    // winds down after Cancel (the running flag is clear by then, busy mode is not).
    if (!m_base->Running && !Busy() && deck && deck->LinkedFilesChanged()) {
        if (actValidate->isEnabled()) {
            LinkAutoValidating = true;
            actValidateExecute();
            LinkAutoValidating = false;
        }
        ProcessPendingEvents();
        if (actBuild->isEnabled())
            actBuildExecute();
    }
    ProcessPendingEvents();
    // A validation in this tick may have switched LINKAUTO off; that choice stands.
    if (m_linkAutoOn)
        timLinkAuto->start();
}

void TfrmMain::SetLinkAutoTimer(bool on)
{
    m_linkAutoOn = on;
    if (on)
        timLinkAuto->start();
    else
        timLinkAuto->stop();
}

bool TfrmMain::LinkAutoTimerOn() const
{
    return m_linkAutoOn;
}

void TfrmMain::AddTempLinkFile(const QString& file)
{
    AddCachedSheet(file);
}

void TfrmMain::DeleteTempLinkFiles()
{
    for (const QString& file : std::as_const(CachedSheets))
        if (QFileInfo::exists(file))
            QFile::remove(file);
    CachedSheets.clear();
}
