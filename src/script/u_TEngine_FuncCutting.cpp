// The cutting functions LABELSTRING, LABELSUB, LENGTH, STRINGLABEL, STRINGSUB, TOKENIZE and
// TOKENIZESEQ.
#include "u_TEngine.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_System.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "u_Function_Cutting.h"

namespace {

// Codes handed to WrongFunction, one per function in this file.
constexpr int32_t kLabelString = 29;
constexpr int32_t kLabelSub = 30;
constexpr int32_t kLength = 31;
constexpr int32_t kStringLabel = 54;
constexpr int32_t kStringSub = 55;
constexpr int32_t kTokenize = 57;
constexpr int32_t kTokenizeSeq = 58;

// True when the item count lies in the inclusive range low..high.
bool CountIn(const QStringList& items, qsizetype low, qsizetype high)
{
    return items.size() >= low && items.size() <= high;
}

// A token argument: trimmed, without one pair of enclosing quotes.
QString Unquoted(const QString& text) { return StripQuotes(TrimBlanks(text)); }

// Only the first character of the trimmed, unquoted item is used; "';'" gives ';' and "ab" gives
// 'a'. A missing item (items.value past the end gives empty text) or an empty one falls back to
// '|'.
QChar Separator(const QString& item)
{
    const QString text = Unquoted(item);
    return text.isEmpty() ? QChar(u'|') : text.front();
}

// The token number: an integer, or an expression that gives one, else 1.
int32_t TokenNumber(TDeck& deck, const QString& item)
{
    // Text that is not an integer is wrapped in braces and expanded with the deck's counters and
    // labels. If the result is still not an integer, the number is 1.
    if (const auto n = TryStrToInt(item))
        return *n;
    const QString expanded = ExpandTextExpressions(QString(u'{' + item + u'}'), deck.Counters, &deck.Labels, false);
    return TryStrToInt(expanded).value_or(1);
}

// Unlike Unquoted, this does not trim, so blanks outside or inside the text stay part of what is
// tokenized.
QString TokenSource(const QString& item) { return IsQuoted(item) ? StripQuotes(item) : item; }

} // namespace

// Splits the argument text at commas with SetCommaText. It then expands each item the deck says
// CanExpandNow; items it refuses stay literal. Every function here starts from this list.
QStringList TEngine::PrepareArguments(TDeck& deck, const QString& arguments, bool charCodes) const
{
    TStringListD items;
    items.SetCommaText(arguments);
    for (QString& item : items)
        if (deck.CanExpandNow(item))
            item = ExpandTextExpressions(item, deck.Counters, &deck.Labels, charCodes);
    return items;
}

QString TEngine::FuncLabelString(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    // With two items, the second must be an integer or the call is wrong. With one item, the count
    // passed on is 0.
    const auto n = items.size() == 2 ? TryStrToInt(items[1]) : std::optional<int32_t>(0);
    if (!CountIn(items, 1, 2) || !n)
        return WrongFunction(kLabelString, arguments, items);
    return FunctionResult(GroupElements(items[0], *n));
}

QString TEngine::FuncLabelSub(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 2)
        return WrongFunction(kLabelSub, arguments, items);
    return FunctionResult(ElementsInRange(items[0], items[1]));
}

QString TEngine::FuncLength(TDeck& deck, const QString& arguments)
{
    // The arguments are trimmed before splitting and the single item is trimmed again, so
    // surrounding blanks never reach ElementLengths.
    const QStringList items = PrepareArguments(deck, TrimBlanks(arguments));
    if (items.size() != 1)
        return WrongFunction(kLength, arguments, items);
    return FunctionResult(ElementLengths(TrimBlanks(items[0])));
}

QString TEngine::FuncStringLabel(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (!CountIn(items, 1, 2))
        return WrongFunction(kStringLabel, arguments, items);
    // The step defaults to 1 when the second item is absent or not an integer.
    return FunctionResult(SplitEvery(items[0], StrToIntDef(items.value(1), 1)));
}

QString TEngine::FuncStringSub(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (!CountIn(items, 2, 3))
        return WrongFunction(kStringSub, arguments, items);
    return FunctionResult(SubstringSequences(items[0], items[1], items.value(2), deck.Counters));
}

QString TEngine::FuncTokenize(TDeck& deck, const QString& arguments)
{
    // Only TOKENIZE asks PrepareArguments for char-code expansion.
    const QStringList items = PrepareArguments(deck, arguments, true);
    if (!CountIn(items, 2, 4))
        return WrongFunction(kTokenize, arguments, items);
    const QString text = TokenSource(items[0]);
    const QString number = TrimBlanks(items[1]);
    const QChar separator = Separator(items.value(2));
    const QString fallback = Unquoted(items.value(3));
    // An empty token number is passed on as index -1.
    if (number.isEmpty())
        return FunctionResult(TokenItem(text, fallback, -1, separator));
    // A number containing '|' lists several token numbers. TokenItems handles those without the
    // fallback.
    if (number.contains(u'|'))
        return FunctionResult(TokenItems(text, number, separator));
    // The number is 1-based in the script and 0-based in TokenItem; "3" becomes index 2.
    return FunctionResult(TokenItem(text, fallback, TokenNumber(deck, items[1]) - 1, separator));
}

QString TEngine::FuncTokenizeSeq(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (!CountIn(items, 3, 4))
        return WrongFunction(kTokenizeSeq, arguments, items);
    const QString text = TokenSource(items[0]);
    const QChar separator = Separator(items[2]);
    const QString fallback = Unquoted(items.value(3));
    // Same split as in TOKENIZE, using the helpers applied to each element. Here an empty number
    // is not a separate case; it goes through TokenNumber.
    if (items[1].contains(u'|'))
        return FunctionResult(TokenItemsOfEach(text, TrimBlanks(items[1]), separator));
    return FunctionResult(TokenItemOfEach(text, fallback, TokenNumber(deck, items[1]) - 1, separator));
}
