/*
 * Text workers for case, concatenation, replacement, rounding, translation and trimming of strings
 * and "|" sequences. ConcatRepeated either builds one text or builds longest elements, checking
 * ResultFits on the length before or while it grows. ReplaceTexts cycles its from, to and flag
 * lists and runs one ReplaceAll pass per pair. RoundValues evaluates each element as an expression
 * with the caller's TarCounters before rounding. Flag and keyword arguments go through UpperAscii,
 * so they are read without regard to case.
 */
#include "u_Function_Strings.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_TStringListD.h"
#include "u_Function_Bounds.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The count of a CONCAT pair: an integer or nothing; negative counts add nothing.
int32_t RepeatCount(QStringView text) { return std::max(0, TryStrToInt(text).value_or(0)); }

// The whole length is summed before building: "ab",3,"c",0 costs 6 characters and gives "ababab".
std::optional<QString> ConcatWhole(const QStringList& items)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        length += items[i].size() * RepeatCount(items[i + 1]);
    if (!ResultFits(1, length))
        return std::nullopt;
    QString out;
    out.reserve(length);
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        out += items[i].repeated(RepeatCount(items[i + 1]));
    return out;
}

// Element k gathers, pair by pair, text k repeated count k, both cycling: pairs ("a|b","1|2") and
// ("x","3") with longest 3 give "axxx|bbxxx|axxx".
std::optional<QString> ConcatElements(const QStringList& items, int32_t longest)
{
    if (!ResultFits(longest, 0))
        return std::nullopt;
    QStringList elements(longest);
    // The length starts at longest to count the "|" separators.
    qsizetype length = longest;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const TStringListD texts = SplitSequence(items[i]);
        const TStringListD counts = SplitSequence(items[i + 1]);
        for (int32_t k = 0; k < longest; ++k) {
            const QString& text = texts[k % texts.size()];
            const int32_t count = RepeatCount(counts[k % counts.size()]);
            length += text.size() * count;
            if (!ResultFits(longest, length))
                return std::nullopt;
            elements[k] += text.repeated(count);
        }
    }
    return elements.join(u'|');
}

// One replacement pass: every occurrence of from, left to right, without rescanning.
void ReplaceAll(QString& text, const QString& from, const QString& to, QStringView flag)
{
    if (from.isEmpty())
        return;
    // An "I" anywhere in the pair's flag makes the match case-insensitive.
    const bool ignoreCase = UpperAscii(flag).contains(u'I');
    text.replace(from, to, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

double RoundScaled(double value, int32_t precision, QStringView keyword)
{
    // UP and DOWN scale by 10^precision, take the ceiling or floor and scale back; the keyword
    // arrives upper-cased from RoundValues.
    if (keyword == u"UP")
        return std::ceil(value * std::pow(10.0, precision)) / std::pow(10.0, precision);
    if (keyword == u"DOWN")
        return std::floor(value * std::pow(10.0, precision)) / std::pow(10.0, precision);
    // Any other keyword rounds to the nearest step in the current rounding mode, ties to even by
    // default (2.5 at precision 0 gives 2); precision -1 gives step 10, so 123 becomes 120.
    const double step = std::pow(10.0, -precision);
    return std::nearbyint(value / step) * step;
}

// Removes every leading (atStart) or trailing occurrence of piece.
void TrimRepeated(QString& text, QStringView piece, bool atStart)
{
    if (atStart)
        while (text.startsWith(piece))
            text.remove(0, piece.size());
    else
        while (text.endsWith(piece))
            text.chop(piece.size());
}

} // namespace

QString CaseString(QStringView text, QStringView flags)
{
    // U wins over L, and L over F; flags naming none of them give upper case.
    const QString mode = UpperAscii(flags);
    if (mode.contains(u'U'))
        return UpperAscii(text);
    if (mode.contains(u'L'))
        return LowerAscii(text);
    if (mode.contains(u'F'))
        return CapitalizeWords(text);
    return UpperAscii(text);
}

std::optional<QString> ConcatRepeated(QStringList items, int32_t longest)
{
    // An odd item count gives the last text a count of 1.
    if (items.size() % 2 != 0)
        items.append(QStringLiteral("1"));
    return longest > 0 ? ConcatElements(items, longest) : ConcatWhole(items);
}

QString ReplaceTexts(const QString& text, QStringView froms, QStringView tos, QStringView pairFlags, bool singlePair)
{
    const TStringListD fromList = SplitSequence(froms);
    const TStringListD toList = SplitSequence(tos);
    const TStringListD flagList = SplitSequence(pairFlags);
    const auto pass = [&](QString& target, qsizetype c) {
        ReplaceAll(target, fromList[c % fromList.size()], toList[c % toList.size()], flagList[c % flagList.size()]);
    };
    // With singlePair, element i is changed only by pair i, the pairs cycling: "a|b" with froms
    // "a|b" and tos "x|y" gives "x|y".
    if (singlePair) {
        TStringListD elements = SplitSequence(text);
        for (qsizetype i = 0; i < elements.size(); ++i)
            pass(elements[i], i);
        return elements.join(u'|');
    }
    // Otherwise one pass runs per entry of the longest list, each on the previous pass's result:
    // "ab" with a→b then b→c gives "cc".
    const qsizetype passes = std::max({fromList.size(), toList.size(), flagList.size()});
    QString out = text;
    for (qsizetype c = 0; c < passes; ++c)
        pass(out, c);
    return out;
}

QString RoundValues(QStringView sequence, int32_t precision, QStringView keyword, TarCounters& context)
{
    const QString mode = UpperAscii(keyword);
    QStringList out;
    for (const QString& element : SplitSequence(sequence))
        out.append(FloatToGeneral(RoundScaled(EvalExpression(element, context), precision, mode)));
    return out.join(u'|');
}

QString TranslateSequence(QStringView sequence, QStringView keys, QStringView values)
{
    QHash<QString, qsizetype> positions;
    const TStringListD keyList = SplitSequence(keys);
    positions.reserve(keyList.size());
    for (qsizetype i = 0; i < keyList.size(); ++i)
        if (const QString key = keyList[i].toUpper(); !positions.contains(key))
            positions.insert(key, i); // the first of equal keys wins
    const TStringListD valueList = SplitSequence(values);
    const TStringListD elements = SplitSequence(sequence);
    QStringList out;
    out.reserve(elements.size());
    for (const QString& element : elements) {
        const auto found = positions.constFind(element.toUpper());
        // An element that matches no key becomes an empty element; values cycle by the key's
        // position.
        out.append(found == positions.cend() ? QString() : valueList[*found % valueList.size()]);
    }
    return out.join(u'|');
}

QString TrimString(QString text, QStringView flags)
{
    const QString mode = UpperAscii(flags);
    // Leading spaces go from the whole text and one space from after each "|"; the same is then
    // done for the coded space "\32\".
    if (mode.contains(u'L')) {
        TrimRepeated(text, u" ", true);
        text.replace(QStringLiteral("| "), QStringLiteral("|"));
        TrimRepeated(text, u"\\32\\", true);
        text.replace(QStringLiteral("|\\32\\"), QStringLiteral("|"));
    }
    // Trailing spaces go from the whole text and one space from before each "|", then the same for
    // "\32\".
    if (mode.contains(u'R')) {
        TrimRepeated(text, u" ", false);
        text.replace(QStringLiteral(" |"), QStringLiteral("|"));
        TrimRepeated(text, u"\\32\\", false);
        text.replace(QStringLiteral("\\32\\|"), QStringLiteral("|"));
    }
    return text;
}
