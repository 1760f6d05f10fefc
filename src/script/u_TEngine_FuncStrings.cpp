// The string functions CASESTRING, CONCAT, CONCAT1, HTMLTOANSI, REPLACE, ROUND, TRANSLATE and
// TRIMSTRING.
#include "u_TEngine.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "u_Function_Strings.h"

#include <algorithm>

namespace {

constexpr int32_t kCaseString = 4;
constexpr int32_t kConcat = 6;
constexpr int32_t kConcat1 = 7;
constexpr int32_t kHtmlToAnsi = 19;
constexpr int32_t kReplace = 50;
constexpr int32_t kRound = 51;
constexpr int32_t kTranslate = 59;
constexpr int32_t kTrimString = 60;

// The most elements any item holds before its expressions are expanded; 0 when none holds "|".
int32_t LongestRawSequence(const QString& arguments)
{
    TStringListD raw;
    raw.SetCommaText(arguments);
    int32_t longest = 0;
    for (const QString& item : raw)
        if (item.contains(u'|'))
            longest = std::max(longest, SequenceLength(item));
    return longest;
}

QString Unquoted(const QString& item) { return IsQuoted(item) ? StripQuotes(item) : item; }

} // namespace

QString TEngine::FuncCaseString(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 1 || items.size() > 2)
        return WrongFunction(kCaseString, arguments, items);
    return FunctionResult(CaseString(items[0], items.value(1)));
}

QString TEngine::FuncConcat(TDeck& deck, const QString& arguments)
{
    const int32_t longest = LongestRawSequence(arguments);
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty())
        return WrongFunction(kConcat, arguments, items);
    const std::optional<QString> result = ConcatRepeated(items, longest);
    return result ? FunctionResult(*result) : ResultTooLarge(kConcat);
}

QString TEngine::FuncConcat1(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty())
        return WrongFunction(kConcat1, arguments, items);
    return FunctionResult(items.join(QString()));
}

QString TEngine::FuncHtmlToAnsi(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments, true);
    if (items.size() != 1)
        return WrongFunction(kHtmlToAnsi, arguments, items);
    return FunctionResult(DecodeHtmlEntities(items[0]));
}

QString TEngine::FuncReplace(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 3 || items.size() > 4)
        return WrongFunction(kReplace, arguments, items);
    const QString flags = items.size() == 4 ? UpperAscii(items[3]) : QStringLiteral("C");
    const QString result = ReplaceTexts(items[0], items[1], items[2], flags, items.size() == 4 && flags.contains(u'S'));
    return items.size() == 4 && flags.contains(u'Q') ? result : FunctionResult(result);
}

QString TEngine::FuncRound(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 1 || items.size() > 3)
        return WrongFunction(kRound, arguments, items);
    const int32_t precision = IntItemOr(items, 1, 0);
    return FunctionResult(RoundValues(items[0], precision, items.value(2), deck.Counters));
}

QString TEngine::FuncTranslate(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 3)
        return WrongFunction(kTranslate, arguments, items);
    return FunctionResult(TranslateSequence(Unquoted(items[0]), Unquoted(items[1]), Unquoted(items[2])));
}

QString TEngine::FuncTrimString(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 2)
        return WrongFunction(kTrimString, arguments, items);
    return FunctionResult(TrimString(items[0], items[1]));
}
