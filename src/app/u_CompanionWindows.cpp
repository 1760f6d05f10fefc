#include "u_CompanionWindows.h"

CompanionWindow::CompanionWindow(const QString& name, const QString& title)
{
    setObjectName(name);
    setWindowTitle(title);
}

TfrmScriptList::TfrmScriptList() : CompanionWindow(QStringLiteral("frmScriptList"), QStringLiteral("Script list")) { }
TfrmTable::TfrmTable() : CompanionWindow(QStringLiteral("frmTable"), QStringLiteral("Table")) { }
TfrmHelp::TfrmHelp() : CompanionWindow(QStringLiteral("frmHelp"), QStringLiteral("Help")) { }
TfrmWPTools::TfrmWPTools() : CompanionWindow(QStringLiteral("frmWPTools"), QStringLiteral("Rendering")) { }
TfrmSections::TfrmSections() : CompanionWindow(QStringLiteral("frmSections"), QStringLiteral("Sections")) { }
TfrmRenderings::TfrmRenderings() : CompanionWindow(QStringLiteral("frmRenderings"), QStringLiteral("Render")) { }
TfrmPlaceholders::TfrmPlaceholders()
    : CompanionWindow(QStringLiteral("frmPlaceholders"), QStringLiteral("Placeholders"))
{
}
TfrmGameIcons::TfrmGameIcons() : CompanionWindow(QStringLiteral("frmGameIcons"), QStringLiteral("Game icons")) { }
TfrmSimulator::TfrmSimulator() : CompanionWindow(QStringLiteral("frmSimulator"), QStringLiteral("Simulator")) { }
TfrmWait::TfrmWait() : CompanionWindow(QStringLiteral("frmWait"), QStringLiteral("Please wait")) { }
