// The INCLUDE pass: included files take the place of their INCLUDE lines, sweep after sweep,
// and every line is normalised for the later passes (trimmed, in-line comments cut, empty and
// comment lines dropped).
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Files included by included files, this deep, stop the validation.
constexpr qsizetype kIncludeDepthLimit = 64;
// Included files that together give more working lines than this stop the validation.
constexpr qsizetype kIncludeLineLimit = 2'000'000;
// Rounds of brace expansion of one file name.
constexpr int32_t kNameExpansionLimit = 100;

QString FilePart(const QString& name)
{
    return QFileInfo(name).fileName();
}


// Appends the lines of file, trimmed, with the origin and chain of the INCLUDE line that names
// it. The message that stops the validation when it may not be included; empty when it was.
QString AppendIncludeFile(
    const QString& file, const QString& origin, const QStringList& chain, SweepLines& next)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (chain.contains(canonical))
        return QStringLiteral("Include file includes itself, directly or through other files: ")
            + FilePart(file);
    if (chain.size() >= kIncludeDepthLimit)
        return QStringLiteral("Include files nested deeper than %1 levels: ").arg(kIncludeDepthLimit)
            + FilePart(file);
    DecodedText decoded;
    if (!ReadTextFile(file, decoded))
        return QStringLiteral("Include file can not be read: ") + FilePart(file);
    const QStringList lines = SplitTextLines(decoded.text);
    if (next.Lines.size() + lines.size() > kIncludeLineLimit)
        return QStringLiteral("Include files give more than %1 lines: ").arg(kIncludeLineLimit)
            + FilePart(file);
    QStringList inner = chain;
    inner.append(canonical);
    for (const QString& line : lines)
        next.Append(TrimKeepMarkers(line), origin, inner);
    return {};
}

} // namespace

QString FindScriptFile(const QString& name, const TDeck& deck)
{
    if (QString found = FindFileIgnoringCase(name); !found.isEmpty())
        return found;
    for (const QString& folder : { deck.ZipFolder, deck.Folder }) {
        if (folder.isEmpty())
            continue;
        if (QString found = FindFileIgnoringCase(QDir(folder).filePath(FilePart(name))); !found.isEmpty())
            return found;
    }
    return {};
}

QString ValidationRun::IncludeFileName(const QString& params, int32_t line)
{
    QString name = StripQuotes(params);
    TarCounters counters = DefaultCounters();
    for (int32_t round = 0; round < kNameExpansionLimit && HasBraces(name); ++round) {
        const QString expanded = ExpandTextExpressions(name, counters, &Deck.Labels, false);
        if (expanded == name)
            break;
        name = expanded;
    }
    if (HasFunctionCall(name, true)) {
        Engine.SetLineText(Deck.GetLineOrigin(line));
        name = Engine.ExpandFunctions(Deck, name);
    }
    return NormalizePath(name);
}

bool ValidationRun::IncludePass(IncludeMode mode)
{
    Log.SetStatus(QStringLiteral("Validating includes..."));
    for (QString& line : Deck.WorkLines)
        line = TrimKeepMarkers(line);
    std::vector<QStringList> chains(size_t(Deck.WorkLines.size()));
    for (;;) {
        SweepLines next;
        int32_t inserted = 0;
        bool result = true;
        for (int32_t j = 0; j < Deck.WorkLines.size() && result; ++j) {
            const QString text = CutInlineComment(Deck.WorkLines[j]);
            if (TrimBlanks(text).isEmpty() || DMBase().IsCommentLine(text))
                continue;
            const SplitLine line = SplitDirectiveLine(text);
            if (UpperAscii(line.Name) != u"INCLUDE") {
                next.Append(text, Deck.LineOrigins[j], chains[size_t(j)]);
                continue;
            }
            const QString name = IncludeFileName(line.Params, j);
            const QString found = FindScriptFile(name, Deck);
            if (found.isEmpty()) {
                if (mode == IncludeMode::Strict) {
                    result = IncludeFailed(QStringLiteral("Include file not found: ") + FilePart(name), j);
                    continue;
                }
                next.Append(text, Deck.LineOrigins[j], chains[size_t(j)]);
                continue;
            }
            const QString failure = AppendIncludeFile(found, Deck.LineOrigins[j], chains[size_t(j)], next);
            if (!failure.isEmpty()) {
                result = IncludeFailed(failure, j);
                continue;
            }
            Deck.AddUsedFile(found, QStringLiteral("INCLUDE"), j);
            ++inserted;
        }
        Deck.WorkLines = next.Lines;
        Deck.LineOrigins = next.Origins;
        chains = std::move(next.Chains);
        if (!result)
            return false;
        if (inserted == 0)
            return true;
    }
}

bool ValidationRun::IncludeFailed(const QString& message, int32_t line)
{
    ReportError(message, line);
    Log.AddLine(QStringLiteral("Validation aborted"));
    return false;
}
