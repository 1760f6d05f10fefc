// What work below the script engine needs of the script line being run: the log its messages go
// to, the line's origin that starts every message, and the valid flag a failure clears. The
// engine implements it; frame definitions and frame functions report through it.
#pragma once

#include <QString>

#include <cstdint>

class TLog;

class ScriptLine {
public:
    // A chain of results that keep creating calls stops after this many calls, with a message.
    static constexpr int32_t FunctionExpansionLimit = 100000;

    virtual TLog& Log() const = 0;
    // The origin of the script line at hand (its number, or the included file and line).
    virtual const QString& LineText() const = 0;
    virtual void SetValid(bool valid) = 0;

protected:
    ScriptLine() = default;
    ScriptLine(const ScriptLine&) = default;
    ScriptLine& operator=(const ScriptLine&) = default;
    ~ScriptLine() = default;
};
