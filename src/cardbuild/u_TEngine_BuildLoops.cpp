// FOR ... NEXT loops of a card pass: the counter steps through its values while the line loop
// jumps back to the line after the FOR.
#include "u_TEngine_Build_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Messages.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"

namespace {

// Rounds of one loop before the user is asked whether it is endless.
constexpr int32_t LoopQuestionRounds = 10000;

// The counter a FOR names (0 = A), none for anything outside A to J.
std::optional<size_t> ForCounter(const QString& item)
{
    if (item.isEmpty())
        return std::nullopt;
    const int32_t letter = item[0].toUpper().unicode() - 'A';
    if (letter < 0 || letter >= CounterCount)
        return std::nullopt;
    return size_t(letter);
}

} // namespace

int32_t BuildRun::ForItemValue(const QString& item, int32_t card)
{
    const QString range = QStringLiteral("1-") + QString::number(Deck.Cards);
    return RoundToInt32(EvalExpression(ResolveSequenceForCard(range, item, card, true), Deck.Counters));
}

void BuildRun::RunFor(const QString& params, int32_t index, int32_t card)
{
    TStringListD items = CommaTextItems(params);
    const std::optional<size_t> counter = ForCounter(items.value(0));
    if (!counter)
        return;
    const qsizetype expanded = items.size() == 3 ? 2 : 3;
    for (qsizetype k = 1; k <= expanded && k < items.size(); ++k)
        items[k] = ExpandTextExpressions(items[k], Deck.Counters, &Deck.Labels, false);
    const int32_t step = items.size() == 3 ? 1 : ForItemValue(items.value(3), card);
    const int32_t start = ForItemValue(items.value(1), card);
    const int32_t end = ForItemValue(items.value(2), card);
    if (!((end >= start && step > 0) || (start >= end && step < 0))) {
        m_jumpTo = m_lines[size_t(index)].MatchingNext + 1;
        return;
    }
    TarCounter& value = Deck.Counters.Counters[*counter];
    value.Value = start;
    value.Initialized = true;
    value.Used = true;
    value.IsDice = false;
    m_forStack.push_back({ *counter, end, step, index, 0 });
}

bool BuildRun::LoopMayContinue(ForEntry& loop)
{
    if (loop.Rounds < LoopQuestionRounds)
        return true;
    const MessageAnswer answer = AskQuestion(
        QStringLiteral("It seems to me that there is an infinite FOR..NEXT loop, do you want to continue?"),
        QuestionButtons::YesNo, MessageAnswer::No);
    if (answer != MessageAnswer::Yes)
        return false;
    loop.Rounds = 0;
    return true;
}

void BuildRun::RunNext()
{
    if (m_forStack.empty())
        return;
    ForEntry& loop = m_forStack.back();
    if (!LoopMayContinue(loop)) {
        // Left on the stack, the loop would take over the NEXT of the loop around it.
        m_forStack.pop_back();
        return;
    }
    int32_t& value = Deck.Counters.Counters[loop.Counter].Value;
    value = ClampToInt32(int64_t(value) + loop.Step);
    ++loop.Rounds;
    const bool past = loop.Step < 0 ? value < loop.End : value > loop.End;
    if (!past)
        m_jumpTo = loop.Line + 1;
    else
        m_forStack.pop_back();
}
