// The program's long-lived windows and the single-instance guard.
#pragma once

#include <QLockFile>

#include <memory>

class TfrmGameIcons;
class TfrmHelp;
class TfrmMain;
class TfrmPlaceholders;
class TfrmRenderings;
class TfrmScriptList;
class TfrmSections;
class TfrmSimulator;
class TfrmTable;
class TfrmWait;
class TfrmWPTools;

// The eleven windows that live for the whole run, made in this order (the main window first,
// so that the working state exists before any other window) and freed in the reverse order.
// Each is reached through its own global accessor while it exists.
struct ProgramWindows {
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    std::unique_ptr<TfrmMain> Main;
    std::unique_ptr<TfrmScriptList> ScriptList;
    std::unique_ptr<TfrmTable> Table;
    std::unique_ptr<TfrmHelp> Help;
    std::unique_ptr<TfrmWPTools> WPTools;
    std::unique_ptr<TfrmSections> Sections;
    std::unique_ptr<TfrmRenderings> Renderings;
    std::unique_ptr<TfrmPlaceholders> Placeholders;
    std::unique_ptr<TfrmGameIcons> GameIcons;
    std::unique_ptr<TfrmSimulator> Simulator;
    std::unique_ptr<TfrmWait> Wait;
};

// The windows of the running program; null outside the life of a ProgramWindows.
ProgramWindows* Windows();

// One running instance per user while the option just_one is on: a lock file in the user's
// runtime folder, released when the lock goes (also after a crash, as a stale lock).
class SingleInstanceLock {
public:
    SingleInstanceLock();
    // False when another instance holds the lock.
    bool TryLock();

private:
    QLockFile m_lock;
};
