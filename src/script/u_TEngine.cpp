/*
 * Expands script-function calls in a line of text. A prefix index, built once, maps each "NAME("
 * to a 1-based code. FunctionCodeEndingAt matches the text just before a "(" against that index.
 * FindInnermostCall picks the first call whose ")" is reached. ExpandFunctions replaces that call
 * with its result through CallScriptFunction and RunFunction, one call at a time, until none is
 * complete or the limit is hit. The failure helpers log with the line's origin and clear the valid
 * flag.
 */
#include "u_TEngine.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TLog.h"
#include "u_Function_Bounds.h"

#include <QHash>

namespace {

// Call prefixes ("NAME(") by text, and the range of their lengths.
struct PrefixIndex {
    QHash<QString, int32_t> codes;
    // A large start value that the first name lowers; with no names, shortest stays above longest
    // and lookups try nothing.
    qsizetype shortest = 1000;
    qsizetype longest = 0;

    PrefixIndex()
    {
        // Codes are 1-based so that 0 can mean "no call"; the name at index k-1 gets code k.
        for (int32_t k = 1; k <= ScriptFunctionCount; ++k) {
            const QString prefix = QString::fromLatin1(ScriptFunctionNames[k - 1]);
            codes.insert(prefix, k);
            shortest = std::min(shortest, prefix.size());
            longest = std::max(longest, prefix.size());
        }
    }
};

const PrefixIndex& Prefixes()
{
    // A function-local static, built on first use and shared by every later lookup.
    static const PrefixIndex index;
    return index;
}

// The code that HasFunctionCall ignores unless countLabelRange is set.
constexpr int32_t kLabelRangeCode = 28;

bool ContainsPrefix(QStringView text, QStringView prefix)
{
    return UpperAscii(text).contains(prefix);
}

} // namespace

int32_t FunctionCodeEndingAt(QStringView text, int32_t position)
{
    const PrefixIndex& index = Prefixes();
    if (position < 1 || position > text.size())
        return 0;
    // Lengths are tried shortest first, so when one prefix is a suffix of another the shorter
    // one's code wins. The bound length <= position keeps the start inside the text. Example: in
    // "x ABC(1)" the "(" is at position 6, and length 4 gives mid(2,4) = "ABC(".
    for (qsizetype length = index.shortest; length <= index.longest && length <= position; ++length) {
        const QString piece = UpperAscii(text.mid(position - length, length));
        if (const auto it = index.codes.constFind(piece); it != index.codes.constEnd())
            return it.value();
    }
    return 0;
}

CallSpan FindInnermostCall(QStringView text)
{
    CallSpan span;
    int32_t depth = 0;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int32_t position = int32_t(i) + 1;
        // A call's "(" restarts the span and resets depth, so a nested call replaces the outer
        // one: in "A(B(1))" the first ")" closes B's call.
        if (c == u'(' && !inQuotes) {
            if (const int32_t code = FunctionCodeEndingAt(text, position)) {
                span = { position, 0, code };
                depth = 0;
            } else {
                ++depth;
            }
        } else if (c == u')') {
            if (depth > 0) {
                --depth;
            } else if (!inQuotes && span.Code != 0) {
                span.Close = position;
                return span;
            }
        } else if (c == u'"' && span.Open != 0) {
            inQuotes = !inQuotes;
        }
    }
    // No closing ")" was reached: Close stays 0, so Complete() is false and the expansion stops.
    return { span.Open, 0, span.Code };
}

bool HasFunctionCall(QStringView text, bool countLabelRange)
{
    if (DMBase().IsCommentLine(text))
        return false;
    // Every "(" is tested, inside quotes as well.
    for (qsizetype i = text.indexOf(u'('); i >= 0; i = text.indexOf(u'(', i + 1)) {
        const int32_t code = FunctionCodeEndingAt(text, int32_t(i) + 1);
        if (code != 0 && (code != kLabelRangeCode || countLabelRange))
            return true;
    }
    return false;
}

bool HasAutoRangeCall(QStringView text) { return ContainsPrefix(text, u"AUTORANGE("); }
bool HasRangeAddCall(QStringView text) { return ContainsPrefix(text, u"RANGEADD("); }
bool HasRangeMergeCall(QStringView text) { return ContainsPrefix(text, u"RANGEMERGE("); }
bool HasRangeMulCall(QStringView text) { return ContainsPrefix(text, u"RANGEMUL("); }
bool HasRangeRemCall(QStringView text) { return ContainsPrefix(text, u"RANGEREM("); }
bool HasRangeRepCall(QStringView text) { return ContainsPrefix(text, u"RANGEREP("); }
bool HasRangeSubCall(QStringView text) { return ContainsPrefix(text, u"RANGESUB("); }
bool HasRangeTransCall(QStringView text) { return ContainsPrefix(text, u"RANGETRANS("); }
bool HasLabelRangeCall(QStringView text) { return ContainsPrefix(text, u"LABELRANGE("); }
bool HasInfoCall(QStringView text) { return ContainsPrefix(text, u"INFO("); }

TEngine::TEngine(TLog& log) : m_log(log) { }

QString TEngine::ExpandFunctions(TDeck& deck, const QString& text)
{
    QString working = text;
    for (int32_t calls = 0; !working.isEmpty(); ++calls) {
        const CallSpan span = FindInnermostCall(working);
        if (!span.Complete())
            break;
        // This check runs before the next call, so exactly FunctionExpansionLimit calls run. The
        // message quotes the original text, and the partly expanded text is still returned.
        if (calls == FunctionExpansionLimit) {
            m_log.AddProblem(QStringLiteral("Function expansion limit: more than %1 calls in <%2>")
                                 .arg(FunctionExpansionLimit)
                                 .arg(text),
                m_lineText);
            m_valid = false;
            break;
        }
        working = CallScriptFunction(deck, working, span);
    }
    return working;
}

QString TEngine::CallScriptFunction(TDeck& deck, const QString& text, const CallSpan& span)
{
    // Open is the 1-based position of "(", so mid(Open) starts just after it. Example: "ABC(xy)"
    // has Open 4 and Close 7, giving mid(4,2) = "xy".
    const QString arguments = text.mid(span.Open, span.Close - span.Open - 1);
    const qsizetype prefixLength = qstrlen(ScriptFunctionNames[span.Code - 1]);
    const QString result = RunFunction(deck, span.Code, arguments);
    // Each name includes its "(", so Open minus its length is where the prefix starts, whatever
    // its letter case in the text. In the example, left(0) plus the result plus mid(7) leaves only
    // the result.
    return text.left(span.Open - prefixLength) + result + text.mid(span.Close);
}

QString TEngine::WrongFunction(int32_t code, const QString& arguments, const QStringList& items)
{
    const TFunction* function = FunctionByCode(code);
    // An unknown code gives an empty syntax but still logs and clears the flag.
    const QString syntax = function ? FunctionCallSyntax(ConstText(function->Name)) : QString();
    m_log.AddProblem(WrongFunctionMsg(syntax) + arguments, m_lineText);
    m_valid = false;
    return FunctionResult(items.join(QString()));
}

QString TEngine::ResultTooLarge(int32_t code)
{
    // chopped(1) drops the trailing "(" so the message names the function alone.
    const QString name = QString::fromLatin1(ScriptFunctionNames[code - 1]).chopped(1);
    m_log.AddProblem(QStringLiteral("Result too large <%1> : more than %2 elements or %3 characters")
                         .arg(name)
                         .arg(ResultElementLimit)
                         .arg(ResultLengthLimit),
        m_lineText);
    m_valid = false;
    return QString();
}

QString TEngine::FunctionResult(const QString& result) { return QuoteIfNeeded(result); }
