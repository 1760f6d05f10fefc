#include "u_ScriptLine.h"

#include "u_TLog.h"

void ScriptLine::ReportNotAvailable(const QString& name, const QString& arguments)
{
    Log().AddMessage(
        QStringLiteral("Function %1 is not available yet: %1(%2)").arg(name, arguments), LineText());
    SetValid(false);
}
