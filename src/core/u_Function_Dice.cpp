/*
 * Rolls a die counter. RollDice sets up an evaluation scope and a roll level. Roll then
 * substitutes X and Y, reads the grouping and keep flags, draws the dice through DieRoller, and
 * folds the faces either by joining texts or by arithmetic. A face may be an expression, may
 * explode into a further roll of the same counter (">>" or "<<"), and may be marked "**" for
 * rerolling. Thread-local counters bound the work: t_explosionDepth counts nested explosions, and
 * t_diceOfRoll counts the dice of the outermost roll together with those its faces roll.
 */
#include "u_Function_Dice.h"

#include "u_Function_Convert.h"
#include "u_Function_Expressions.h"
#include "u_Function_Ranges.h"
#include "u_HandTests.h"
#include "u_Random.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

enum class Grouping { None, Sum, Product, Subtract, Difference, Concatenate, Distinct };

// Only the first character of the flags decides. An unknown one leaves None, which Roll later
// turns into Sum or Concatenate according to the rolled values.
Grouping ReadGrouping(QStringView flags)
{
    if (flags.isEmpty())
        return Grouping::None;
    switch (flags.front().unicode()) {
    case u'+':
        return Grouping::Sum;
    case u'*':
        return Grouping::Product;
    case u'-':
        return Grouping::Subtract;
    case u'#':
        return Grouping::Difference;
    case 0xA3:
        return Grouping::Concatenate;
    case u'^':
        return Grouping::Distinct;
    default:
        return Grouping::None;
    }
}

bool IsConcatenation(Grouping grouping)
{
    return grouping == Grouping::Concatenate || grouping == Grouping::Distinct;
}

struct KeepRule {
    bool highest = true;
    int32_t count = 0;
};

// From the flags after the grouping character: an optional count, then an optional side.
KeepRule ReadKeepRule(QStringView rest, int32_t diceCount)
{
    // The count is read after the side sign is chopped: "3-" keeps the 3 lowest, "3" or "3+" the 3
    // highest. An empty or unreadable count keeps every die.
    KeepRule rule;
    if (rest.endsWith(u'+') || rest.endsWith(u'-')) {
        rule.highest = rest.back() == u'+';
        rest.chop(1);
    }
    rule.count = TryStrToInt(rest).value_or(diceCount);
    return rule;
}

QString WithPlaceholders(QStringView text, const QString& x, const QString& y)
{
    // Every upper-case X and Y is replaced, so with a 2 and b 8 the text "X-Y" becomes "2-8".
    QString out = text.toString();
    out.replace(u'X', x);
    out.replace(u'Y', y);
    return out;
}

// Digits, after a "-" when allowMinus.
std::optional<int32_t> ReadSpanEnd(QStringView text, bool allowMinus)
{
    // Only the upper end may be negative. TryStrToInt gives no value when the digits overflow
    // int32, and such a range is then expanded through RangeToList instead.
    const QStringView digits = allowMinus && text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty()
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return TryStrToInt(text);
}

// The faces of a die in the order RangeToList(range, ascending) gives them. The usual range, two
// integers joined by the first "-" ("1-6", "1-1000000", "1--5"), is picked from without
// expanding it.
class DieFaces {
public:
    explicit DieFaces(const QString& range)
    {
        const qsizetype dash = range.indexOf(u'-');
        // dash > 0 keeps a range that begins with "-" out of the span form. "1--5" reads 1 and -5,
        // giving a low face of -5 and 7 faces.
        const auto a = dash > 0 ? ReadSpanEnd(QStringView(range).left(dash), false) : std::nullopt;
        const auto b = dash > 0 ? ReadSpanEnd(QStringView(range).mid(dash + 1), true) : std::nullopt;
        if (a && b) {
            m_spanLow = std::min(*a, *b);
            m_count
                = int32_t(std::min<int64_t>(int64_t(std::max(*a, *b)) - m_spanLow + 1, RangeExpansionLimit));
            return;
        }
        // Expanding costs a unit of work per face: pay before expanding.
        if (!EvaluationScope::Spend(RangeListCount(range)))
            return;
        m_list = RangeToList(range, true);
        m_count = int32_t(m_list.size());
    }

    int32_t Count() const { return m_count; }
    QString At(int32_t index) const
    {
        // A span face is computed from its index, so its text is a plain decimal number.
        return m_list.isEmpty() ? QString::number(m_spanLow + index) : m_list.at(index);
    }

private:
    QStringList m_list;
    int32_t m_spanLow = 0;
    int32_t m_count = 0;
};

thread_local int32_t t_explosionDepth = 0;

// The dice of the outermost roll on this thread so far, with the dice its faces roll in turn
// (explosions, faces whose expressions name a die). Each of them may evaluate an expression, so
// it is their number that must stay small, not only the length of a chain: faces that explode
// into two dice each double it at every step.
thread_local int32_t t_rollDepth = 0;
thread_local int32_t t_diceOfRoll = 0;

class RollLevel {
public:
    RollLevel()
    {
        // Only the outermost level resets the count, so nested rolls made by face expressions add
        // to the same total.
        if (t_rollDepth++ == 0)
            t_diceOfRoll = 0;
    }
    ~RollLevel() { --t_rollDepth; }
    RollLevel(const RollLevel&) = delete;
    RollLevel& operator=(const RollLevel&) = delete;
};

// Marks one exploding face being evaluated, so that chains of explosions can be cut.
class ExplosionLevel {
public:
    ExplosionLevel() { ++t_explosionDepth; }
    ~ExplosionLevel() { --t_explosionDepth; }
    ExplosionLevel(const ExplosionLevel&) = delete;
    ExplosionLevel& operator=(const ExplosionLevel&) = delete;
};

class DieRoller {
public:
    DieRoller(QStringView letter, const DieFaces& faces, int32_t reroll, TarCounters& context)
        : m_letter(letter)
        , m_faces(faces)
        , m_reroll(reroll)
        , m_context(context)
    {
    }

    QString Roll() const
    {
        // allowance starts at reroll. With reroll 2, a face marked "**" is drawn again up to
        // twice, and the third draw is kept even if it is marked. With reroll 0 or less, the first
        // draw is always kept.
        for (int32_t allowance = m_reroll;; --allowance) {
            // Each draw costs one unit, so long chains of rerolls or explosions run into the
            // scope's budget; a refused draw gives "0".
            if (!EvaluationScope::Spend(1))
                return QStringLiteral("0");
            bool exploding = false;
            QString face = Exploded(m_faces.At(ScriptRandom::Process().Next(m_faces.Count())), exploding);
            const bool marked = face.endsWith(u"**");
            if (marked)
                face.chop(2);
            // A face with braces is evaluated as an expression, which is how an exploded face gets
            // its further roll.
            if (face.contains(u'{') && face.contains(u'}'))
                face = Evaluated(face, exploding);
            if (!marked || allowance <= 0)
                return face;
        }
    }

private:
    // ">>" adds and "<<" subtracts a further roll of the same counter, written as an expression.
    QString Exploded(const QString& face, bool& exploding) const
    {
        const bool up = face.endsWith(u">>");
        if (!up && !face.endsWith(u"<<"))
            return face;
        const QStringView value = QStringView(face).chopped(2);
        // At the limit the face keeps its value but stops exploding, and the problem is reported
        // without stopping the roll.
        if (t_explosionDepth >= DiceExplosionLimit) {
            EvaluationScope::Report(QStringLiteral("Die %1 explodes more than %2 times in a row")
                                        .arg(m_letter)
                                        .arg(DiceExplosionLimit));
            return value.toString();
        }
        exploding = true;
        // For die d, face "6>>" becomes "{6+d}", and evaluating it rolls d again through the
        // expression evaluator.
        return u'{' % value % (up ? u'+' : u'-') % m_letter % u'}';
    }

    QString Evaluated(const QString& face, bool exploding) const
    {
        if (!exploding)
            return ExpressionNumberText(EvalExpression(face, m_context));
        // Only exploding faces raise the depth, so the limit counts explosions nested inside one
        // another, not faces that merely hold expressions.
        const ExplosionLevel level;
        return ExpressionNumberText(EvalExpression(face, m_context));
    }

    // A view and a reference: the letter text and the faces must outlive the roller, which Roll
    // keeps within one call.
    QStringView m_letter;
    const DieFaces& m_faces;
    int32_t m_reroll;
    TarCounters& m_context;
};

// Which values stay when the dice beyond the kept count are dropped one by one, each time the
// first lowest (keeping the highest) or the first highest (keeping the lowest): the dropped ones
// lead the values stably sorted by that order.
template <typename Key> std::vector<bool> KeptValues(const std::vector<Key>& keys, const KeepRule& keep)
{
    const size_t count = keys.size();
    // A count of 0 or less keeps nothing; a count at or above the number of dice keeps them all.
    // Keeping the 2 highest of 3, 1, 4, 1: the stable ascending order is indices 1, 3, 0, 2, so
    // both 1s are dropped.
    const size_t kept = keep.count <= 0 ? 0 : std::min<size_t>(size_t(keep.count), count);
    std::vector<bool> mask(count, true);
    if (kept == count)
        return mask;
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return keep.highest ? keys[a] < keys[b] : keys[b] < keys[a]; });
    for (size_t i = 0; i < count - kept; ++i)
        mask[order[i]] = false;
    return mask;
}

QString Joined(const QStringList& values, Grouping grouping, const KeepRule& keep)
{
    // Ordinal comparison of the texts: byte-wise for the 8-bit characters of scripts.
    const std::vector<QString> keys(values.begin(), values.end());
    const std::vector<bool> mask = KeptValues(keys, keep);
    QString out;
    QSet<QString> joined;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!mask[size_t(i)])
            continue;
        // Distinct drops repeats among the kept values, keeping each first occurrence in roll
        // order.
        if (grouping == Grouping::Distinct) {
            if (joined.contains(values[i]))
                continue;
            joined.insert(values[i]);
        }
        out += values[i];
    }
    return out;
}

QString Combined(const QStringList& values, Grouping grouping, const KeepRule& keep, QStringView letter)
{
    std::vector<double> numbers;
    numbers.reserve(size_t(values.size()));
    for (const QString& value : values)
        numbers.push_back(TryStrToFloat(value).value_or(0));
    const std::vector<bool> mask = KeptValues(numbers, keep);
    std::optional<double> result;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!mask[i])
            continue;
        const double x = numbers[i];
        // The first kept value starts the result; when nothing is kept the result stays empty and
        // the roll gives "0".
        if (!result) {
            result = x;
            continue;
        }
        switch (grouping) {
        case Grouping::Product:
            *result *= x;
            break;
        case Grouping::Subtract:
            *result -= x;
            break;
        // Applied left to right: 6, 2, 3 give |6 - 2| = 4, then |4 - 3| = 1.
        case Grouping::Difference:
            *result = std::fabs(*result - x);
            break;
        default:
            *result += x;
            break;
        }
    }
    if (result && !std::isfinite(*result)) {
        EvaluationScope::Report(QStringLiteral("No finite value for the roll of ") + letter);
        return QStringLiteral("0");
    }
    return ExpressionNumberText(result.value_or(0));
}

QString Roll(QStringView letter, QStringView diceRange, QStringView diceNumber, QStringView diceFlags,
    int32_t a, int32_t b, int32_t reroll, TarCounters& context)
{
    const QString x = QString::number(a);
    const QString y = QString::number(b);
    const QString flags = WithPlaceholders(diceFlags, x, y);
    Grouping grouping = ReadGrouping(flags);
    const DieFaces faces(WithPlaceholders(diceRange, x, y));
    int32_t count = RoundToInt32(EvalExpression(WithPlaceholders(diceNumber, x, y), context));
    // A count of 0 or less still rolls one die; a count of 2.5 rounds to 2.
    if (count <= 0)
        count = 1;
    if (count > DiceCountLimit) {
        EvaluationScope::Stop(
            QStringLiteral("Die %1 rolls %2 dice, more than %3").arg(letter).arg(count).arg(DiceCountLimit));
        return QStringLiteral("0");
    }
    // The count is added before any die is rolled, so when a face expression rolls more dice, this
    // roll's dice are already in the total.
    t_diceOfRoll += count;
    if (t_diceOfRoll > DiceCountLimit) {
        EvaluationScope::Stop(QStringLiteral("Die %1 rolls more than %2 dice with the dice its faces roll")
                                  .arg(letter)
                                  .arg(DiceCountLimit));
        return QStringLiteral("0");
    }
    // The keep rule reads the flags after their first character, the one already taken as the
    // grouping.
    const KeepRule keep = ReadKeepRule(QStringView(flags).mid(1), count);
    // Evaluating the count expression may have stopped the scope, and then nothing is rolled.
    if (EvaluationScope::Stopped())
        return QStringLiteral("0");
    if (faces.Count() == 0) {
        EvaluationScope::Report(QStringLiteral("Die %1 has no faces").arg(letter));
        return QStringLiteral("0");
    }

    const DieRoller die(letter, faces, reroll, context);
    QStringList values;
    for (int32_t i = 0; i < count && !EvaluationScope::Stopped(); ++i)
        values.append(die.Roll());
    if (EvaluationScope::Stopped())
        return QStringLiteral("0");

    // Without a grouping, faces that are all integers are summed and any others are joined as
    // text.
    if (grouping == Grouping::None)
        grouping = AllIntegers(values) ? Grouping::Sum : Grouping::Concatenate;
    if (IsConcatenation(grouping))
        return Joined(values, grouping, keep);
    return Combined(values, grouping, keep, letter);
}

} // namespace

QString RollDice(QStringView letter, QStringView diceRange, QStringView diceNumber, QStringView diceFlags,
    int32_t a, int32_t b, int32_t reroll, TarCounters& context, QString* error)
{
    // The scope and the roll level come first, so a problem raised while rolling belongs to this
    // scope, and nested rolls share this roll's dice count.
    const EvaluationScope scope;
    const RollLevel level;
    const QString result = EvaluationScope::Stopped()
        ? QStringLiteral("0")
        : Roll(letter, diceRange, diceNumber, diceFlags, a, b, reroll, context);
    // error receives the scope's NewProblem text; a null pointer skips this.
    if (error)
        *error = scope.NewProblem();
    return result;
}
