// Another instance of this program run on a script: the one way the engine starts one (nested
// script runs, images made by other scripts). Each switch is one argument, the child runs
// offscreen without saving its settings, and the nesting depth travels in the environment, so
// that scripts that start each other end.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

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
    QString ErrorFile; // where its stderr goes; empty discards it
};

struct ChildResult {
    bool Ok = false; // started (detached) or ended with exit code 0
    int32_t ExitCode = -1;
    QString Error; // why not, for the log; empty when Ok
};

// An outside program with its arguments (no shell), run in the folder (empty: the current one).
struct ProgramRun {
    QString Program;
    QStringList Arguments; // each one argument
    QString Folder;
    int32_t TimeoutMs = ChildTimeoutMs;
    QString ErrorFile; // where its stderr goes; empty discards it
};

// Told as each program of a group ends, in the order they end: its position among the runs and
// its result; so that the caller can take a program's outputs while the others still run.
using ChildEnded = std::function<void(size_t index, const ChildResult& result)>;

// Runs the programs at once and waits until every one has ended: each at its exit or its
// time-out; Stop (the running flag cleared during a build) ends them all. A program ended early
// is killed and waited for, so that none is left behind. The results in the order of the runs.
std::vector<ChildResult> RunProgramsAndWait(
    const std::vector<ProgramRun>& runs, const ChildEnded& ended = {});

// One program as RunProgramsAndWait runs it.
ChildResult RunProgramAndWait(const QString& program, const QStringList& arguments, const QString& folder,
    int32_t timeoutMs = ChildTimeoutMs);

// Runs the program on the script. A waiting run ends at its exit, its time-out, or when the
// build is stopped (the running flag cleared), the child then being killed; while a build waits
// the main window's pending events are served so that Stop can be pressed.
ChildResult RunChildInstance(const ChildRun& run);

// The runs at once (Detached ignored), waited for as RunProgramsAndWait waits; beyond the depth
// limit none is started and each is refused. Their TMPDIR is a ScratchFolder of this instance,
// so that what a killed child leaves goes when they have all ended.
std::vector<ChildResult> RunChildInstances(const std::vector<ChildRun>& runs, const ChildEnded& ended = {});
