// A script line for tests of the code below the engine: messages go to the given log with the
// line's origin, and the valid flag is kept for the test to read.
#pragma once

#include "deck/u_ScriptLine.h"

class RecordingScriptLine final : public ScriptLine {
public:
    explicit RecordingScriptLine(TLog& log)
        : m_log(log)
    {
    }

    TLog& Log() const override { return m_log; }
    const QString& LineText() const override { return m_lineText; }
    void SetLineText(const QString& text) { m_lineText = text; }
    bool Valid() const { return m_valid; }
    void SetValid(bool valid) override { m_valid = valid; }

private:
    TLog& m_log;
    QString m_lineText;
    bool m_valid = true;
};
