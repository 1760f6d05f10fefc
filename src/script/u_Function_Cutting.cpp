/*
 * Rebuilds "|"-joined sequences from SplitSequence elements: it regroups them, picks them by card
 * numbers, measures them, and cuts substrings whose start and length come from evaluated
 * expressions.
 */
#include "u_Function_Cutting.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"

#include <algorithm>

QString GroupElements(QStringView sequence, int32_t n)
{
    const TStringListD elements = SplitSequence(sequence);
    QString out;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        out += elements[i];
        // With n 2, "a|b|c|d|e" gives "ab|cd|e". The test on i + 1 keeps a trailing "|" off when
        // the count divides exactly.
        if (n != 0 && (i + 1) % n == 0 && i + 1 < elements.size())
            out += u'|';
    }
    return out;
}

QString ElementsInRange(QStringView sequence, QStringView range)
{
    const TStringListD elements = SplitSequence(sequence);
    QStringList taken;
    for (const QString& card : RangeToList(range, false)) {
        const auto v = TryStrToInt(card);
        // Card numbers past the end wrap: with three elements a|b|c, cards 2 and 5 both pick b.
        if (v && *v > 0)
            taken.append(elements[(*v - 1) % elements.size()]);
    }
    return taken.join(u'|');
}

QString ElementLengths(QStringView sequence)
{
    QStringList lengths;
    for (const QString& element : SplitSequence(sequence))
        lengths.append(QString::number(element.size()));
    return lengths.join(u'|');
}

QString SubstringSequences(QStringView strings, QStringView starts, QStringView lengths, TarCounters& context)
{
    const TStringListD texts = SplitSequence(strings);
    const TStringListD startList = SplitSequence(starts);
    const TStringListD lengthList = SplitSequence(lengths);
    QStringList out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        const QString& startText = startList[i % startList.size()];
        const QString& lengthText = lengthList[i % lengthList.size()];
        // The start is rounded half to even and raised to at least 1. The length is not raised, so
        // a length below 1, or a start past the end, gives an empty slot. "Hello" with start 2 and
        // length 3 gives "ell".
        const int64_t start = std::max<int64_t>(
            startText.isEmpty() ? 1 : RoundHalfEven(EvalExpressionText(startText, context)), 1);
        const int64_t length = lengthText.isEmpty() ? text.size() : RoundHalfEven(EvalExpressionText(lengthText, context));
        out.append(start > text.size() || length < 1 ? QString() : text.mid(start - 1, std::min<int64_t>(length, text.size())));
    }
    return out.join(u'|');
}
