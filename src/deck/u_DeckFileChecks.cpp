#include "u_DeckFileChecks.h"

#include "core/u_Function_Sequences.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

bool CheckFilesExist(const TDeck& deck, QStringView text, int32_t line, TLog& log)
{
    bool result = true;
    for (const QString& element : SplitSequence(text)) {
        const QString name = element.trimmed();
        if (name.isEmpty() || name.contains(u'{') || name.contains(u'}') || !deck.FindDeckFile(name).isEmpty())
            continue;
        log.AddProblem(QStringLiteral("Missing image file <") + name + u'>', deck.GetLineOrigin(line));
        result = false;
    }
    return result;
}
