#include "u_CompanionWindows.h"

#include <QListWidget>
#include <QVBoxLayout>

TfrmScriptList::TfrmScriptList() : CompanionWindow(QStringLiteral("frmScriptList"), QStringLiteral("Script list")) { }
TfrmHelp::TfrmHelp() : CompanionWindow(QStringLiteral("frmHelp"), QStringLiteral("Help")) { }
TfrmWPTools::TfrmWPTools() : CompanionWindow(QStringLiteral("frmWPTools"), QStringLiteral("Rendering")) { }
TfrmSections::TfrmSections() : CompanionWindow(QStringLiteral("frmSections"), QStringLiteral("Sections")) { }
TfrmRenderings::TfrmRenderings() : CompanionWindow(QStringLiteral("frmRenderings"), QStringLiteral("Render")) { }
TfrmPlaceholders::TfrmPlaceholders()
    : CompanionWindow(QStringLiteral("frmPlaceholders"), QStringLiteral("Placeholders"))
    , lboPlaceholders(new QListWidget(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lboPlaceholders->setObjectName(QStringLiteral("lboPlaceholders"));
    lboPlaceholders->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lboPlaceholders);
}

void TfrmPlaceholders::Clear()
{
    lboPlaceholders->clear();
}

int32_t TfrmPlaceholders::AddPlaceholder(const QString& fileName)
{
    auto* item = new QListWidgetItem(fileName);
    lboPlaceholders->addItem(item);
    return lboPlaceholders->row(item);
}
TfrmWait::TfrmWait() : CompanionWindow(QStringLiteral("frmWait"), QStringLiteral("Please wait")) { }
