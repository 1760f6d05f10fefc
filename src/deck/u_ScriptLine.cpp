/*
 * Handles a function the engine cannot run yet: the message goes to the log and is noted on the
 * deck, and the line is marked invalid.
 */
#include "u_ScriptLine.h"

#include "u_TDeck.h"
#include "u_TLog.h"

void ScriptLine::ReportNotAvailable(TDeck& deck, const QString& name, const QString& arguments)
{
    const QString line = TLog::MessageLine(
        QStringLiteral("Function %1 is not available yet: %1(%2)").arg(name, arguments), LineText());
    Log().AddLine(line);
    deck.NoteNotAvailable(QStringLiteral("Function ") + name, line);
    SetValid(false);
}
