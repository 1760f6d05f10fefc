#include "u_ProgramWindows.h"

#include "u_CompanionWindows.h"
#include "u_frmEditADO.h"
#include "play/u_frmSimulator.h"
#include "play/u_frmTable.h"
#include "visual/u_frmGameIcons.h"
#include "u_frmMain.h"
#include "u_frmScriptList.h"
#include "u_frmSections.h"

#include <QDir>
#include <QStandardPaths>

namespace {

ProgramWindows*& Current()
{
    static ProgramWindows* windows = nullptr;
    return windows;
}

QString LockFileName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Quarvex.lock");
}

} // namespace

ProgramWindows::ProgramWindows()
{
    Current() = this;
    Main = std::make_unique<TfrmMain>();
    SetLinkEditorFactory([main = Main.get()](LinkEditorKind kind, TDeck& deck) {
        return MakeEditLinkWindow(kind, main->LinkEditorHooks(deck));
    });
    ScriptList = std::make_unique<TfrmScriptList>(*Main);
    Table = std::make_unique<TfrmTable>();
    Table->SetEngine(&Main->Engine());
    Help = std::make_unique<TfrmHelp>();
    WPTools = std::make_unique<TfrmWPTools>();
    Sections = std::make_unique<TfrmSections>(*Main);
    Renderings = std::make_unique<TfrmRenderings>(*Main);
    Placeholders = std::make_unique<TfrmPlaceholders>();
    GameIcons = std::make_unique<TfrmGameIcons>();
    TfrmMain* main = Main.get();
    GameIcons->LoadIconFont = [main](const QString& file) { return main->LoadIconFont(file); };
    GameIcons->UnloadIconFont = [main] { main->UnloadIconFont(); };
    GameIcons->IconFontFile = [main] { return main->IconFontFile; };
    Simulator = std::make_unique<TfrmSimulator>();
    Wait = std::make_unique<TfrmWait>();
}

ProgramWindows::~ProgramWindows()
{
    Wait.reset();
    Simulator.reset();
    GameIcons.reset();
    Placeholders.reset();
    Renderings.reset();
    Sections.reset();
    WPTools.reset();
    Help.reset();
    Table.reset();
    ScriptList.reset();
    SetLinkEditorFactory({});
    Main.reset();
    Current() = nullptr;
}

ProgramWindows* Windows()
{
    return Current();
}

SingleInstanceLock::SingleInstanceLock()
    : m_lock(LockFileName())
{
}

bool SingleInstanceLock::TryLock()
{
    return m_lock.tryLock(0);
}
