/*
 * Keeps every accepted line in History, passes each to the attached view, and records which
 * History positions were problems. Clear only moves the shown-from mark to the current end, so
 * History and the problem positions survive it. AddProblemsNotShown compares against the problems
 * that follow that mark. Each new status text pushes the previous one into the hint.
 */
#include "u_TLog.h"

#include "core/u_MainWindowServices.h"
#include "core/u_TextFile.h"

#include <QSet>

#include <algorithm>

void TLog::AddLine(const QString& text)
{
    if (!m_enabled || MainWindow().SimRunning)
        return;
    if (m_view) {
        const bool cut = text.size() > MemoLineLength;
        m_view->LogLineAdded(cut ? text.left(MemoLineLength) + u"(...)" : text);
    }
    m_history.append(text);
}

void TLog::AddMessage(const QString& text, const QString& origin)
{
    AddLine(MessageLine(text, origin));
}

void TLog::AddProblem(const QString& text, const QString& origin)
{
    const qsizetype position = m_history.size();
    AddLine(MessageLine(text, origin));
    // AddLine may drop the line (logging off, simulator running), so only a line that really
    // reached History is recorded; this also keeps the positions ascending for the lower_bound in
    // Problems.
    if (m_history.size() > position)
        m_problems.push_back(position);
}

void TLog::AddProblemsNotShown(const QStringList& lines)
{
    const QStringList shown = Problems(m_shownFrom);
    // Known grows as lines are added, so a line repeated within lines is added only once.
    QSet<QString> known(shown.begin(), shown.end());
    for (const QString& line : lines)
        if (!known.contains(line)) {
            known.insert(line);
            AddProblem(line);
        }
}

QStringList TLog::Problems(qsizetype from) const
{
    QStringList lines;
    for (auto it = std::lower_bound(m_problems.begin(), m_problems.end(), from); it != m_problems.end(); ++it)
        lines.append(m_history.at(*it));
    return lines;
}

QString TLog::MessageLine(const QString& text, const QString& origin)
{
    const QString where = origin.trimmed();
    return where.isEmpty() ? text : where + u": " + text;
}

void TLog::AddSeparator() { AddLine(QString(50, u'-')); }

void TLog::SetStatus(const QString& text)
{
    if (MainWindow().BuildingOneCard || !m_hasStatusLabel)
        return;
    if (!m_status.isEmpty())
        m_statusHint += (m_statusHint.isEmpty() ? QString() : QStringLiteral("\r\n")) + m_status;
    m_status = text;
    if (m_view)
        m_view->LogStatusChanged(m_status, m_statusHint);
}

void TLog::Clear()
{
    m_shownFrom = m_history.size();
    m_status.clear();
    m_statusHint.clear();
    if (m_view)
        m_view->LogCleared();
}

bool TLog::SaveToFile(const QString& fileName) const
{
    TextEncoding encoding = TextEncoding::Utf8;
    return WriteTextFile(fileName, m_history.join(u'\n') + (m_history.isEmpty() ? "" : "\n"), encoding);
}

QString TLog::GetText() const { return m_history.join(QStringLiteral("\r\n")); }
