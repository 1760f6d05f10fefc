// What the editor's syntax context reads from the caret's line.
#include "u_SyntaxContext.h"

#include "u_Const.h"
#include "u_Const_Functions.h"
#include "u_Function_Items.h"
#include "u_Function_Lines.h"
#include "u_Function_Search.h"
#include "u_Function_Text.h"

#include <algorithm>

namespace {

// A frame reference may stand in items 2 to 4 of a line, in place of the position parameters,
// which it stands for all four of.
constexpr int32_t kFramePositions = 3;

// Asks FindAngleParam for an angle-bracket parameter among items 2 to 4; any index of 0 or more
// counts as a frame reference.
bool HasFrameReference(QStringView line)
{
    return FindAngleParam(line, 2, 4) >= 0;
}

// Splitting at top-level commas would move the flag to a different place once the line is
// joined again: an open quote or parenthesis swallows the commas after it.
bool SplitsSafely(QStringView line)
{
    // A double quote toggles the quoted state, and parentheses are counted whether quoted or not.
    // A ")" with no open "(" fails at once, and so does a quote or "(" still open at the end, as
    // in A=1,"x.
    int depth = 0;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return false;
    }
    return !quoted && depth == 0;
}

bool IsTokenEnd(QChar c)
{
    return c == u'"' || c == u',' || c == u'=' || c == u'|';
}

// A piece styled like the last run is added to that run, so neighbouring runs always differ in
// style; empty text adds nothing, which is why an empty syntax gives no pieces.
void AppendRun(std::vector<SyntaxRun>& runs, QStringView text, bool bold, bool italic)
{
    if (text.isEmpty())
        return;
    if (!runs.empty() && runs.back().bold == bold && runs.back().italic == italic)
        runs.back().text += text;
    else
        runs.push_back({ text.toString(), bold, italic });
}

// Used when no parameter is bold: "A={b}c" gives "A=" plain, "b" italic and "c" plain.
std::vector<SyntaxRun> FunctionSyntaxRuns(QStringView syntax)
{
    std::vector<SyntaxRun> runs;
    const qsizetype open = syntax.indexOf(u'{');
    const qsizetype close = syntax.indexOf(u'}');
    if (open < 0 || close < 0) {
        AppendRun(runs, syntax, false, false);
        return runs;
    }
    AppendRun(runs, syntax.left(open), false, false);
    if (close > open)
        AppendRun(runs, syntax.mid(open + 1, close - open - 1), false, true);
    AppendRun(runs, syntax.mid(close + 1), false, false);
    return runs;
}

} // namespace

int DirectiveRowOfLine(QStringView upperLine)
{
    const qsizetype equals = upperLine.indexOf(u'=');
    return DirectiveCode(TrimBlanksView(equals < 0 ? upperLine : upperLine.left(equals)));
}

int FunctionIndexOfLine(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return 0;
    const QStringView rest = line.mid(equals + 1);
    // The "(" is looked for only after the "=", so parentheses in front of the "=" do not cut the
    // name short.
    const qsizetype paren = rest.indexOf(u'(');
    return FindFunction(UpperAscii(TrimBlanksView(paren < 0 ? rest : rest.left(paren))));
}

BoldParams HintBoldParams(QStringView line, int32_t column)
{
    // The column is clamped at 0 and shifted by one going into ParamIndexAtColumn and back, giving
    // a 0-based parameter, or -1 on the directive's name.
    const int32_t param = ParamIndexAtColumn(line, std::max(column, 0) + 1) - 1;
    if (param < 2)
        return { param, param };
    const int32_t frame = FindAngleParam(line, 2, 4);
    if (frame < 0)
        return { param, param };
    // Example with the reference as parameter 2: the caret on it gives 2 to 5, and the caret on
    // parameter 3 gives 6, its place in the syntax after the four positions.
    if (frame == param)
        return { param, param + kFramePositions };
    return { param + kFramePositions, param + kFramePositions };
}

std::vector<SyntaxRun> SyntaxLineRuns(QStringView syntax, BoldParams bold)
{
    if (bold.first == -1)
        return FunctionSyntaxRuns(syntax);
    std::vector<SyntaxRun> runs;
    const qsizetype equals = syntax.indexOf(u'=');
    if (equals < 0) {
        AppendRun(runs, syntax, false, false);
        return runs;
    }
    AppendRun(runs, syntax.left(equals + 1), false, false);
    bool italic = false;
    int32_t index = 0;
    // Example with bold 1 to 1: "NAME=a,{b,c}" gives "NAME=a, " plain, "b" bold and italic, then
    // ", c" italic. The comma before the "{" item stays plain because it takes the italic state
    // before that item is read.
    for (QStringView item : syntax.mid(equals + 1).split(u',')) {
        while (!item.isEmpty() && item.front() == u' ')
            item = item.mid(1);
        if (index > 0)
            AppendRun(runs, u", ", false, italic);
        if (item.startsWith(u'{')) {
            italic = true;
            item = item.mid(1);
        }
        if (item.endsWith(u'}'))
            item.chop(1);
        AppendRun(runs, item, bold.first <= index && index <= bold.last, italic);
        ++index;
    }
    return runs;
}

QString SyntaxLineHtml(const std::vector<SyntaxRun>& runs)
{
    QString html;
    for (const SyntaxRun& run : runs) {
        QString text = run.text.toHtmlEscaped();
        // Escaping comes first so the added tags stay markup; a run both bold and italic comes out
        // as <i><b>text</b></i>.
        if (run.bold)
            text = QLatin1String("<b>") + text + QLatin1String("</b>");
        if (run.italic)
            text = QLatin1String("<i>") + text + QLatin1String("</i>");
        html += text;
    }
    return html;
}

int32_t FlagItemIndex(QStringView line, int code)
{
    const TKeyword_flags* const flags = KeywordFlagsByCode(code);
    // No keyword flags for the code, or a FlagParam of 0 or less, means the directive has no flag
    // parameter.
    if (!flags || flags->FlagParam <= 0)
        return -1;
    const int32_t position = DescriptorParamPos(code, flags->FlagParam);
    // Example: a flag at script position 6 gives item 5, or item 2 with a frame reference.
    // Position 3 with a frame reference works out to -1, so such a flag is reported as absent.
    const int32_t index = position - 1 - (HasFrameReference(line) ? kFramePositions : 0);
    return index >= 0 ? index : -1;
}

QString FlagParamText(QStringView line, int code)
{
    const int32_t index = FlagItemIndex(line, code);
    if (index < 0)
        return QString();
    const TStringListD items = SplitParamList(line);
    if (index >= items.size())
        return QString();
    const QString& item = items.at(index);
    return index == 0 ? item.mid(item.indexOf(u'=') + 1) : item;
}

QString WithFlagLetters(QStringView line, int code, QStringView letters)
{
    const int32_t index = FlagItemIndex(line, code);
    if (index < 0 || !SplitsSafely(line))
        return line.toString();
    QStringList items = SplitParamList(line);
    const QStringList defaults = DirectiveDefaults(code);
    const qsizetype shift = HasFrameReference(line) ? kFramePositions : 0;
    // Example without a frame reference: "NAME=a,b" with flag item 4 appends the defaults at 2, 3
    // and 4, and item 4 is then replaced by the letters.
    while (items.size() <= index) {
        const qsizetype position = items.size() + shift;
        items.append(position < defaults.size() ? defaults.at(position) : QString());
    }
    QString& item = items[index];
    if (index == 0) {
        const qsizetype equals = item.indexOf(u'=');
        // An item 0 lacking "=" gets one added before the letters; otherwise everything after its
        // first "=" is replaced.
        item = (equals < 0 ? item + u'=' : item.left(equals + 1)) + letters;
    } else {
        item = letters.toString();
    }
    return JoinDirectiveLine(items);
}

QString TokenAtColumn(QStringView line, int32_t column)
{
    const qsizetype caret = std::clamp<qsizetype>(column, 0, line.size());
    qsizetype start = 0;
    for (qsizetype i = caret - 1; i >= 0; --i) {
        if (IsTokenEnd(line[i])) {
            start = i + 1;
            break;
        }
        if (line[i] == u'[') {
            start = i;
            break;
        }
    }
    qsizetype end = line.size();
    for (qsizetype i = caret; i < line.size(); ++i) {
        if (IsTokenEnd(line[i])) {
            end = i;
            break;
        }
        if (line[i] == u']') {
            end = i + 1;
            break;
        }
    }
    // Example: in "X=a,[b c],d" with the caret at column 6, the left scan stops at "[" and the
    // right scan at "]", giving "[b c]". A "," or "=" met first ends a scan without any bracket.
    return TrimBlanksView(line.mid(start, std::max<qsizetype>(end - start, 0))).toString();
}
