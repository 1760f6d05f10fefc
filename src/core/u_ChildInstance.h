// Another instance of this program run on a script: the one way the engine starts one (nested
// script runs, images made by other scripts). Each switch is one argument, the child runs
// offscreen without saving its settings, and the nesting depth travels in the environment, so
// that scripts that start each other end.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Children of children are refused beyond this depth.
inline constexpr int32_t MaxChildDepth = 3;
// How long a child may run before it is stopped.
inline constexpr int32_t ChildTimeoutMs = 10 * 60 * 1000;

// The environment variable that holds this instance's nesting depth.
inline constexpr char ChildDepthVariable[] = "QUARVEX_CHILD_DEPTH";

// 0 for an instance a person or a batch started, else how deep it is nested.
int32_t ChildInstanceDepth();

struct ChildRun {
    QString Script;
    QStringList Switches; // each switch one argument
    QString WorkingFolder; // empty: the current folder
    bool Detached = false; // start it and go on without waiting
    int32_t TimeoutMs = ChildTimeoutMs;
};

struct ChildResult {
    bool Ok = false; // started (detached) or ended with exit code 0
    int32_t ExitCode = -1;
    QString Error; // why not, for the log; empty when Ok
};

// Runs an outside program with the arguments (no shell) in the folder (empty: the current one)
// and waits for it as RunChildInstance does: until its exit, the time-out, or Stop.
ChildResult RunProgramAndWait(const QString& program, const QStringList& arguments, const QString& folder,
    int32_t timeoutMs = ChildTimeoutMs);

// Runs the program on the script. A waiting run ends at its exit, its time-out, or when the
// build is stopped (the running flag cleared), the child then being killed; while a build waits
// the main window's pending events are served so that Stop can be pressed.
ChildResult RunChildInstance(const ChildRun& run);
