// The line loop of a build pass: the working lines prepared once per build, their frame copies,
// the conditional state, script functions, lines of several values per element, the dispatch,
// the timing and the highlights.
#include "u_TEngine_Build_p.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_ExceptionBoundary.h"
#include "core/u_FileMask.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_MainWindowServices.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"
#include "deck/u_TLog.h"
#include "deck/u_TListFrame.h"
#include "raster/u_RasterHelpers.h"
#include "script/u_TEngine.h"
#include "script/u_TEngine_Validate_p.h"

#include <QSet>

#include <climits>

namespace {

// Highlights of one card beyond this get none: the colour pairs would repeat.
constexpr size_t HighlightLimit = 28;
// The share of the old colour that a highlight keeps, in percent.
constexpr int32_t HighlightKeep = 30;

bool IsBlockWord(const QString& name)
{
    static const QSet<QString> words { "IF", "ELSE", "ELSEIF", "ENDIF", "SELECT", "CASE", "CASEELSE",
        "ENDSELECT" };
    return words.contains(name);
}

// Label, frame and macro names hold these; their calls are not the line's to expand.
bool NameTakesCalls(const QString& name)
{
    return !name.contains(u'[') && !name.contains(u']') && !name.contains(u'<') && !name.contains(u'>');
}

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// ---- Preparation ------------------------------------------------------------------------

LineRun BuildRun::PrepareRun(const QString& text) const
{
    const SplitLine parts = SplitDirectiveLine(text);
    LineRun run;
    run.Text = text;
    run.Name = parts.Name;
    run.Params = parts.Params;
    run.Code = DMBase().DirectiveCode(run.Name);
    run.Branch = BranchOfCode(run.Code);
    run.BlockWord = IsBlockWord(run.Name);
    run.ExpandCalls = NameTakesCalls(run.Name) && HasFunctionCall(run.Params, true);
    run.MultiValue = HasUnquotedSemicolon(run.Params);
    run.ZeroMarkers = CountOccurrences(u" 000 ", text) == 2;
    return run;
}

void BuildRun::PrepareLines()
{
    m_lines.clear();
    m_lines.reserve(size_t(Deck.WorkLines.size()));
    const QChar nameChar = DMBase().FrameNameChar;
    for (const QString& text : Deck.WorkLines) {
        PreparedLine line;
        if (IsBlank(text) || DMBase().IsCommentLine(text)) {
            m_lines.push_back(std::move(line));
            continue;
        }
        line.Skip = false;
        line.Self = PrepareRun(Deck.ResolveFrameNameChar(text));
        if (line.Self.Name == u"FOR")
            line.MatchingNext = Deck.FindMatchingNext(int32_t(m_lines.size()));
        for (qsizetype entry = 0; entry < Deck.MultiMarkers.size(); ++entry) {
            const QString& marker = Deck.MultiMarkers[entry];
            if (marker.isEmpty() || !text.contains(marker))
                continue;
            QString copy = text;
            copy.replace(marker, Deck.MultiCoords.value(entry));
            if (!nameChar.isNull())
                copy.replace(nameChar, Deck.MultiNames.value(entry));
            line.Copies.push_back({ entry, PrepareRun(copy) });
        }
        m_lines.push_back(std::move(line));
    }
}

int32_t BuildRun::LineLimit() const
{
    const int32_t count = int32_t(m_lines.size());
    const MainWindowServices& window = MainWindow();
    if (!Deck.UpdateMainForm || !window.PartialBuild)
        return count;
    for (int32_t n = window.EditorCaretLine(); n >= 2; --n) {
        const QString origin = QString::number(n);
        const qsizetype last = Deck.LineOrigins.lastIndexOf(origin);
        if (last >= 0)
            return std::min(count, int32_t(last) + 1);
    }
    return 0;
}

// ---- The loop ---------------------------------------------------------------------------

void BuildRun::RunLines(int32_t card, int32_t i)
{
    const int32_t limit = LineLimit();
    for (int32_t index = 0; index < limit; ++index) {
        const PreparedLine& line = m_lines[size_t(index)];
        if (!line.Skip)
            RunLine(line, index, card, i);
        if (m_jumpTo >= 0) {
            index = m_jumpTo - 1;
            m_jumpTo = -1;
        }
    }
}

bool BuildRun::CopyMatches(qsizetype entry)
{
    const QString condition = Deck.MultiExprs.value(entry);
    if (condition.isEmpty())
        return true;
    const QString expanded = ExpandTextExpressions(condition, Deck.Counters, &Deck.Labels, false);
    const QString& name = Deck.MultiNames.value(entry);
    if (expanded.contains(u'*') || expanded.contains(u'?'))
        return MatchesFileMask(name, expanded);
    return expanded == name;
}

void BuildRun::RunLine(const PreparedLine& line, int32_t index, int32_t card, int32_t i)
{
    Deck.Counters.FrameNumber = 1;
    Deck.LineDrawn = false;
    std::vector<const LineRun*> copies;
    for (const PreparedLine::Copy& copy : line.Copies) {
        if (CopyMatches(copy.Entry)) {
            copies.push_back(&copy.Run);
            ++Deck.Counters.FrameNumber;
        }
    }
    bool zeroMarkers = false;
    for (int32_t copyIndex = -1; copyIndex < int32_t(copies.size()); ++copyIndex) {
        const LineRun& run = copyIndex < 0 ? line.Self : *copies[size_t(copyIndex)];
        Deck.Counters.CardNumber = card == 0 ? i : card;
        if (copyIndex < 0)
            Deck.Counters.FrameNumber = 1;
        else
            Deck.Counters.FrameNumber = zeroMarkers ? copyIndex + 1 : copyIndex + 2;
        RunText(run, index, copyIndex, card);
        zeroMarkers = zeroMarkers || run.ZeroMarkers;
    }
}

void BuildRun::RunText(const LineRun& run, int32_t index, int32_t copyIndex, int32_t card)
{
    const TarCounters saved = Deck.Counters;
    QString params = run.Params;
    if (run.ExpandCalls && (run.BlockWord || (Deck.IsIfActive() && Deck.IsSelectActive()))) {
        Engine.SetLineText(Deck.GetLineOrigin(index));
        params = Engine.ExpandFunctions(Deck, params);
    }
    if (run.BlockWord) {
        Deck.ApplyBlockWord(run.Name, params, Deck.Counters);
        return;
    }
    if (!Deck.IsIfActive() || !Deck.IsSelectActive())
        return;
    QElapsedTimer timer;
    timer.start();
    if (run.MultiValue)
        params = SplitMultiValues(params, index, card);
    if (!Dispatch(run, params, index, copyIndex, card))
        Deck.Counters = saved;
    if (run.Code != 0)
        AddTiming(run.Name, timer.nsecsElapsed());
    if (Deck.LineDrawn)
        Highlight(index, run.Text);
}

bool BuildRun::Dispatch(
    const LineRun& run, const QString& params, int32_t index, int32_t copyIndex, int32_t card)
{
    DirectiveCall call { *this, run.Name, params, card, index, copyIndex };
    // A library may throw from inside a handler (memory, a damaged file); the card and the build
    // go on without that line.
    bool ran = false;
    RunGuarded(
        run.Name, [&] { ran = run.Branch(call); },
        [&](const QString& message) { Log.AddProblem(message, Deck.GetLineOrigin(index)); });
    return ran;
}

QString BuildRun::SplitMultiValues(const QString& params, int32_t index, int32_t card)
{
    const TStringListD items = CommaTextItems(params);
    if (items.isEmpty())
        return params;
    const QString range = Deck.ExpandRangeParam(items[0]);
    if (!CardInRange(range, card, INT_MAX))
        return params;
    const bool labelRange = Deck.LineUsesLabelRange(index);
    QString result = items[0];
    for (qsizetype k = 1; k < items.size(); ++k) {
        result += u',';
        result
            += StripQuotedReplaceChar(ResolveSequenceForCard(range, items[k], card, labelRange), u';', u',');
    }
    return result;
}

void BuildRun::Highlight(int32_t index, const QString& text)
{
    const MainWindowServices& window = MainWindow();
    QImage& bitmap = Deck.DrawBitmap();
    const EdgeRect& area = Deck.LastDrawnRect;
    if (Deck.UpdateMainForm && window.HighlightAll && Deck.Highlights.size() < HighlightLimit) {
        bool isNumber = false;
        const int32_t line = Deck.GetLineOrigin(index).toInt(&isNumber);
        if (isNumber) {
            const PlaceholderColorPair pair = PlaceholderColorsOf(int(Deck.Highlights.size()));
            const QString background = QString::fromLatin1(pair.Background);
            Deck.AddHighlight({ UpperCaseNoSpaces(window.EditorLineText(line)), background,
                QString::fromLatin1(pair.Text) });
            BlendRectWithColor(bitmap, area, ColorToQRgb(HtmlToColor(background)), HighlightKeep);
        }
    }
    if (!Deck.HighlightText.isEmpty() && Deck.HighlightText == UpperCaseNoSpaces(text))
        BlendRectWithColor(bitmap, area, ColorToQRgb(Deck.HighlightColor), HighlightKeep);
}
