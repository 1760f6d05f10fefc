// Checks of the directives that decide how a build runs.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"

#include <QFileInfo>

namespace {

// Each build instance is a process of its own.
constexpr int32_t kMaxThreads = 64;
// The editor bookmark that marks the first visual block.
constexpr int32_t kVisualBookmark = 4;

} // namespace

void ValidationRun::CheckThreads(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    const QString& text = line.Params[0];
    // A count that is no whole number is passed over in silence.
    const std::optional<int32_t> threads = TryStrToInt(text);
    // Only a whole number that passes RequirePositive and is at most 64 sets Deck.Threads. For
    // example, 65 warns and leaves the count unchanged.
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

void ValidationRun::CheckStoreSave(DirectiveLine& line)
{
    if (AcceptParamCount(line, CountsOf({ 1 })))
        Deck.AddStoreSaveFile(line.Params[0]);
}

void ValidationRun::CheckStoreLoad(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    const QString name = NormalizePath(line.Params[0]);
    const QString bare = QFileInfo(name).fileName();
    // The full path is tried first, then the bare file name. If "data/x.store" is not found,
    // "x.store" is looked up instead.
    QString found = Deck.FindDeckFile(name);
    if (found.isEmpty() && !bare.isEmpty())
        found = Deck.FindDeckFile(bare);
    if (found.isEmpty()) {
        if (!bare.isEmpty())
            ReportWarningSkipLine(QStringLiteral("Missing store file <") + bare + u'>', line.Index);
        return;
    }
    // LoadStore returns error text, and an empty text means the store loaded.
    if (const QString error = Deck.LoadStore(found); !error.isEmpty())
        ReportWarningSkipLine(error, line.Index);
}

void ValidationRun::CheckQuarvex(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 9)))
        return;
    const TStringListD& p = line.Params;
    // An item counts as given only when the list reaches it and it is not empty.
    const auto given = [&](qsizetype i) { return i < p.size() && !p[i].isEmpty(); };
    if (!IsBraced(p[0])) {
        // Asterisks are removed before the lookup. A braced script name is not looked up.
        const QString script = NormalizePath(QString(p[0]).remove(u'*'));
        if (Deck.FindDeckFile(script).isEmpty())
            ReportWarningSkipLine(QStringLiteral("Quarvex script not found: ") + script, line.Index);
    }
    if (given(1) && !IsOutputFormatName(p[1].trimmed().toUpper()))
        ReportWarningSkipLine(QStringLiteral("Invalid output <") + p[1]
                + QStringLiteral(">, only BMP/JPG/PNG/GIF/GIFA/TIF/PDF are accepted"),
            line.Index);
    if (given(3) && !TryStrToInt(p[3].trimmed()))
        ReportWarningSkipLine(QStringLiteral("Invalid DPI value: ") + p[3], line.Index);
    if (given(4) && !TryStrToFloat(p[4]))
        ReportWarningSkipLine(QStringLiteral("Invalid oversample value: ") + p[4], line.Index);
    // Unlike the items above, items 5 and 8 are tested whenever the list reaches them, even when
    // empty.
    for (const qsizetype i : { 5, 8 })
        if (i < p.size() && !IsValidRangeText(p[i].trimmed()))
            ReportWarningSkipLine(QStringLiteral("Wrong range: ") + p[i], line.Index);
}

void ValidationRun::CheckCompare(DirectiveLine& line)
{
    // The whole parameter text is taken as one path. A script that is found is stored as an
    // absolute path.
    const QString found = Deck.FindDeckFile(NormalizePath(line.Parts.Params));
    if (found.isEmpty())
        ReportWarningSkipLine(QStringLiteral("Quarvex script not found: ") + line.Parts.Params, line.Index);
    else
        Deck.CompareScript = QFileInfo(found).absoluteFilePath();
}

void ValidationRun::CheckVisual(DirectiveLine& line)
{
    if (MainWindow().IsBookmarkSet(kVisualBookmark))
        return;
    const std::optional<int32_t> origin = TryStrToInt(Deck.GetLineOrigin(line.Index));
    if (origin && *origin < INT32_MAX)
        MainWindow().SetBookmark(kVisualBookmark, 1, *origin + 1);
}
