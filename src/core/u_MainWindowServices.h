// What the engine asks of the main window, so that it runs the same with a window or headless.
#pragma once

#include <QString>

#include <cstdint>

// The main window implements this; without one (batch runs, tests) a headless stand-in keeps
// the flags and ignores requests to show things.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Shows or hides the hint panel of syntax and log lines.
    virtual void ShowHintPanel(bool show) = 0;

    // Counters take the numbers written next to them as operands (option auto_counters).
    bool AutoCounters = false;
    // The simulator runs a script: the log adds no lines.
    bool SimRunning = false;
    // One card is being built for a preview: the log shows no status.
    bool BuildingOneCard = false;
    // Builds since the program started, and ever (kept as run_global).
    int32_t BuildsThisRun = 0;
    int32_t BuildsEver = 0;
    // The current SECTION loop number.
    int32_t SectionLoop = 0;
};

// The stand-in used when no window is registered.
class HeadlessMainWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
};

// The registered main window, or the headless stand-in.
MainWindowServices& MainWindow();
// Registers the main window (nullptr returns to the stand-in); the caller keeps ownership.
void SetMainWindow(MainWindowServices* window);
