// QUARVEX: another script built by a child instance of the program, during this build.
#include "script/u_TEngine.h"

#include "core/u_ChildInstance.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Returns "/CREATE" followed by the trimmed, upper-cased item when IsOutputFormatName accepts it,
// and "/EXEC" for anything else, an empty item included.
QString OutputSwitch(const QString& output)
{
    const QString format = output.trimmed().toUpper();
    return IsOutputFormatName(format) ? QStringLiteral("/CREATE") + format : QStringLiteral("/EXEC");
}

// "/[name]=value" (or "/(name)=value") for each element that holds "=".
void AppendNamedSwitches(QStringList& switches, TDeck& deck, const QString& sequence, QChar open, QChar close)
{
    for (const QString& element : SplitSequence(sequence)) {
        const QString expanded = ExpandTextExpressions(element, deck.Counters, &deck.Labels, true);
        // Elements without "=" add no switch. The "=" stays with the value because mid keeps it:
        // with '[' and ']', "size=3" becomes "/[size]=3".
        const qsizetype equals = expanded.indexOf(u'=');
        if (equals >= 0)
            switches.append(u'/' + open + expanded.left(equals) + close + expanded.mid(equals));
    }
}

} // namespace

QuarvexCall BuildQuarvexCall(TDeck& deck, const QString& params)
{
    // Item 0 is the script, 1 the output format, 2 the output, 3 the DPI, 4 the oversample, 5 the
    // range for the child, 6 and 7 the named-value lists, and 8 the cards this call runs on.
    TStringListD items;
    items.SetCommaText(params);
    const auto expanded = [&](qsizetype i) {
        return i < items.size() ? ExpandTextExpressions(items[i], deck.Counters, &deck.Labels, true) : QString();
    };
    QuarvexCall call;
    QString script = expanded(0).trimmed();
    // A leading "*" marks a detached run. Every "*" in the name is then removed, not only the
    // first one.
    call.Run.Detached = script.startsWith(u'*');
    script.remove(u'*');
    script.replace(u'\\', u'/');
    // Backslashes are already slashes, so QFileInfo judges absoluteness the same way on every
    // platform. Relative names resolve against the deck's folder when it has one.
    call.Run.Script = QFileInfo(script).isAbsolute() || deck.Folder.isEmpty() ? script : QDir(deck.Folder).filePath(script);
    if (call.Run.Detached)
        call.Run.WorkingFolder = QFileInfo(call.Run.Script).absolutePath();
    QStringList& switches = call.Run.Switches;
    switches.append(OutputSwitch(expanded(1)));
    // Items 2 and 5 give a switch whenever they are present, even when empty. Items 3 and 4 give
    // one only when their expanded text is not empty.
    if (items.size() > 2)
        switches.append(QStringLiteral("/OUTPUT=") + expanded(2));
    if (const QString dpi = expanded(3); !dpi.isEmpty())
        switches.append(QStringLiteral("/DPI=") + dpi);
    if (const QString oversample = expanded(4); !oversample.isEmpty())
        switches.append(QStringLiteral("/OVERSAMPLE=") + oversample);
    if (items.size() > 5)
        switches.append(QStringLiteral("/RANGE=") + expanded(5));
    if (items.size() > 6)
        AppendNamedSwitches(switches, deck, items[6], u'[', u']');
    if (items.size() > 7)
        AppendNamedSwitches(switches, deck, items[7], u'(', u')');
    // Without item 8 the range is "0".
    call.Range = items.size() > 8 ? deck.ExpandRangeParam(items[8]) : QStringLiteral("0");
    // A script never starts itself, whichever folder either is named from.
    call.StartsItself = QFileInfo(call.Run.Script).fileName() == QFileInfo(deck.FileName).fileName();
    return call;
}

void TEngine::DoQuarvex(TDeck& deck, const QString& params, int32_t card, int32_t line)
{
    const QuarvexCall call = BuildQuarvexCall(deck, params);
    // A call that would start its own script, or whose range leaves this card out, returns without
    // running anything or logging.
    if (call.StartsItself || !CardInRange(call.Range, card, deck.LastCard))
        return;
    const ChildResult result = RunChildInstance(call.Run);
    // Only a failed run is logged, under the problems of the script line that made the call.
    if (!result.Ok)
        m_log.AddProblem(
            QStringLiteral("QUARVEX failed <") + call.Run.Script + QStringLiteral(">: ") + result.Error,
            deck.GetLineOrigin(line));
}
