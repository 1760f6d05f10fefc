// The log of validation, build and output messages, kept whole and shown through an observer.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What shows the log: the main window's memo and status label. A view may let the application
// handle pending user actions (Stop) while lines arrive, at a pace of its choosing.
class LogView {
public:
    virtual ~LogView() = default;
    // A line for the memo, already cut to its shown length.
    virtual void LogLineAdded(const QString& memoText) = 0;
    // The memo, the status text and its hint are emptied.
    virtual void LogCleared() = 0;
    // The status label shows text; hint collects the earlier status texts.
    virtual void LogStatusChanged(const QString& text, const QString& hint) = 0;
};

class TLog {
public:
    // Longer lines are shown cut, followed by "(...)"; History keeps them whole.
    static constexpr qsizetype MemoLineLength = 8192;

    // Attaches the memo view (nullptr detaches); the log does not own it.
    void SetLines(LogView* view) { m_view = view; }
    // Status texts go to the view only while a status label is attached.
    void SetStatusLabel(bool attached) { m_hasStatusLabel = attached; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }

    // Adds a line, unless logging is off or the simulator runs a script.
    void AddLine(const QString& text);
    // Adds MessageLine(text, origin).
    void AddMessage(const QString& text, const QString& origin);
    // Adds MessageLine(text, origin) as a problem: a file, a value or a line that could not be
    // used, error or warning alike. Progress, timing and what was done go through AddLine or
    // AddMessage instead, so that Problems can tell the two apart.
    void AddProblem(const QString& text, const QString& origin = QString());
    // Adds each line, as it is, as a problem, unless the log has shown it since it was last
    // cleared: lines that other instances of the program reported on the same script, whose
    // validation repeats this one's and whose cards may meet one problem each.
    void AddProblemsNotShown(const QStringList& lines);
    // The problem lines added at History position from or later, in their order (repeats
    // included); empty when there was none.
    QStringList Problems(qsizetype from) const;
    // Origin (trimmed), ": " and text; text alone when origin is empty.
    static QString MessageLine(const QString& text, const QString& origin);
    // Adds a line of 50 "-".
    void AddSeparator();
    // Shows a status text; the previous one moves into the hint. Nothing during a one-card build.
    void SetStatus(const QString& text);
    // Empties what the user sees; History is kept.
    void Clear();
    // Writes History, one line per entry; false when the file cannot be written.
    bool SaveToFile(const QString& fileName) const;
    // History as one text, lines separated by CR LF.
    QString GetText() const;

    const QStringList& History() const { return m_history; }

private:
    LogView* m_view = nullptr;
    bool m_hasStatusLabel = false;
    QString m_status;
    QString m_statusHint;
    QStringList m_history;
    std::vector<qsizetype> m_problems; // positions in m_history, ascending
    qsizetype m_shownFrom = 0; // the History position of the last Clear
    bool m_enabled = true;
};
