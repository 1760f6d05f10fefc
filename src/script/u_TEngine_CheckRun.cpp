// Checks of the directives that decide how a build runs.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "deck/u_TDeck.h"

namespace {

// Each build instance is a process of its own.
constexpr int32_t kMaxThreads = 64;

} // namespace

void ValidationRun::CheckThreads(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    const QString& text = line.Params[0];
    // A count that is no whole number is passed over in silence.
    const std::optional<int32_t> threads = TryStrToInt(text);
    if (!threads || !RequirePositive(line, *threads, text, u"THREADS value"))
        return;
    if (*threads > kMaxThreads) {
        ReportWarningSkipLine(QStringLiteral("Invalid THREADS value <") + text
                + QStringLiteral(">, only values up to %1 are accepted").arg(kMaxThreads),
            line.Index);
        return;
    }
    Deck.Threads = *threads;
}
