// The reporters of a validation: errors make the deck not valid, warnings list the line and may
// disable it, and every message names the origin of its line.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

void ValidationRun::ReportErrorLine(int32_t line)
{
    if (line < 0 || line >= Deck.WorkLines.size())
        return;
    const std::optional<int32_t> origin = TryStrToInt(Deck.GetLineOrigin(line));
    m_firstErrorLine = origin ? *origin - 1 : -1;
    if (m_firstErrorLine >= 0 && m_firstErrorLine < m_scriptLines.size())
        Deck.AddErrorLine(m_scriptLines[m_firstErrorLine]);
}

void ValidationRun::ReportError(const QString& message, int32_t line)
{
    if (!m_valid)
        return;
    Log.AddProblem(message, Deck.GetLineOrigin(line));
    ReportErrorLine(line);
    m_valid = false;
}

void ValidationRun::ReportWarning(const QString& message, int32_t line, bool commentOut)
{
    if (DMBase().StopErrors) {
        ReportError(message, line);
        return;
    }
    if (!m_valid)
        return;
    Log.AddProblem(message, Deck.GetLineOrigin(line));
    ReportErrorLine(line);
    if (line >= 0 && line < Deck.WorkLines.size()) {
        Deck.WarningLines.append(Deck.WorkLines[line]);
        // An apostrophe whatever the comment style: the name then begins with it and is no
        // directive, so neither the check nor the build runs the line.
        if (commentOut)
            Deck.WorkLines[line].prepend(u'\'');
    }
    Deck.ValidationErrors = true;
}
