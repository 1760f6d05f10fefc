/*
 * Expands the brace expressions of script texts in rounds. ExpandPairs finds the innermost
 * open/close pair, PrepareExpression normalises its inside, and ExpandOne picks one form for it:
 * label element, substring, number mask, repeat or number. The result is spliced back, and the
 * rounds repeat until nothing changes or a bound is met. One Expansion carries the context,
 * labels, first error and the round and character counts through every pass of a call. The
 * plain-text entry then decodes character codes, replaces «name» references and turns blank marks
 * into spaces. The markup entry works on a private copy of the counters. Long plain-arithmetic
 * texts are expanded once per thread and kept.
 */
#include "u_Function_Expand.h"

#include "u_DMBase.h"
#include "u_Function_Convert.h"
#include "u_Function_Expressions.h"
#include "u_Function_Html.h"
#include "u_Function_Numbers.h"
#include "u_Function_Search.h"
#include "u_Function_Sequences.h"
#include "u_Function_Text.h"
#include "u_Function_Validators.h"
#include "u_LabelList.h"
#include "u_SharedTextCache.h"

namespace {

// Any of these characters still in a plain-text expansion becomes a blank at its very end, after
// codes and «name» references are replaced; the markup variant leaves them.
constexpr QChar kBlankMark(7);
// Delimiters of «name» label references; the helpers at the end convert them to and from square
// brackets.
const QString kGuillemetOpen = QStringLiteral("\u00AB");
const QString kGuillemetClose = QStringLiteral("\u00BB");

// The knobs in which the two expansions differ.
struct ExpandRules {
    // The delimiters of one expression pair; the enclosure checks of the markup variant use only
    // their first characters.
    QStringView open;
    QStringView close;
    // Written in place of DMBase's card and frame characters before an expression is read.
    int32_t cardNumber = 0;
    int32_t frameNumber = 0;
    bool plainText = true; // false: the HTML and RTF variant
};

// The state of one expansion: its context, labels, the first error and the work spent.
struct Expansion {
    const ExpandRules& rules;
    TarCounters& context;
    // May be null: the element form, «name» references and "(name)" lengths are then skipped.
    const LabelList* labels;
    QString error;
    // Counted once per WithinBounds call, across both the brace and the guillemet passes of one
    // expansion.
    int32_t rounds = 0;
    qsizetype written = 0; // characters of the texts the rounds went through

    // Each evaluation gets its own problem text, but only the first problem of the whole expansion
    // is kept, so a later error never hides it.
    double Eval(QStringView expression)
    {
        QString problem;
        const double value = EvalExpression(expression, context, &problem);
        if (error.isEmpty() && !problem.isEmpty())
            error = problem;
        return value;
    }

    // False, with the error set, once a bound is met.
    bool WithinBounds(const QString& text)
    {
        // The round bound comes first, so a text that stops growing still ends. The work bound
        // adds the full length each round: on a 1,000,000-character text, round 17 brings written
        // to 17,000,000, past 16,000,000, and stops.
        if (++rounds > ExpandRoundLimit) {
            SetError(QStringLiteral("Expansion stopped after %1 replacements").arg(ExpandRoundLimit));
            return false;
        }
        if (text.size() > ExpandLengthLimit) {
            SetError(QStringLiteral("Expansion stopped at %1 characters").arg(ExpandLengthLimit));
            return false;
        }
        written += text.size();
        if (written > ExpandWorkLimit) {
            SetError(QStringLiteral("Expansion stopped after %1 replacements").arg(rounds));
            return false;
        }
        return true;
    }

    void SetError(const QString& message)
    {
        if (error.isEmpty())
            error = message;
    }
};

// The first occurrence of the letter (either case) in e, 0-based; -1 when none.
qsizetype FindLetter(QStringView e, char16_t upper)
{
    // upper + 32 is the lower-case ASCII letter, so upper must be an upper-case ASCII letter: u'X'
    // matches "X" and "x".
    for (qsizetype i = 0; i < e.size(); ++i)
        if (e[i].unicode() == upper || e[i].unicode() == upper + 32)
            return i;
    return -1;
}

bool EnclosedAt(QStringView e, qsizetype pos, const ExpandRules& rules)
{
    // The 0-based index is passed plus one, as ReplaceLabelLengths also passes its positions.
    // Plain text tests square brackets; markup tests the first characters of its close and open
    // delimiters.
    const int32_t p = int32_t(pos) + 1;
    if (rules.plainText)
        return IsEnclosedBy(e, p, p, u']', u'[');
    return IsEnclosedBy(e, p, p, rules.close.front(), rules.open.front());
}

// The first of the letter that stands outside brackets (the mask's "Z"); -1 when none.
qsizetype FindLetterOutside(QStringView e, char16_t upper, const ExpandRules& rules)
{
    for (qsizetype i = 0; i < e.size(); ++i) {
        if ((e[i].unicode() == upper || e[i].unicode() == upper + 32) && !EnclosedAt(e, i, rules))
            return i;
    }
    return -1;
}

// What replaces one brace pair: the text and whether the text before the pair is kept.
struct Replacement {
    QString text;
    bool keepBefore = true;
    bool stop = false; // the markup variant leaves a bad mask or repeat as it is and stops
};

// The text before the first "?" names the label, and the rest is the index, defaulting to the card
// number. With no name, the text before the pair is the name and is dropped together with the
// pair. A missing label or a non-expression index gives back the name. The index counts from 1 and
// wraps: with 3 elements, k=5 picks the second. In plain text, k=-1 and k=-4 both pick the last.
// k=0, or any negative k in markup, gives the empty text.
Replacement ElementForm(Expansion& x, QStringView e, QStringView before)
{
    const qsizetype q = e.indexOf(u'?');
    const QStringView name = e.left(q);
    QString index = e.mid(q + 1).toString();
    const bool nameFromBefore = name.isEmpty();
    const QStringView labelName = nameFromBefore ? before : name;
    if (index.isEmpty())
        index = QString::number(x.context.CardNumber);
    const QString* value = x.labels->Find(AddBrackets(UpperAscii(labelName)));
    if (!value || !IsExpressionText(index))
        return { labelName.toString(), !nameFromBefore };
    const TStringListD elements = SequenceElements(*value);
    const qsizetype n = elements.size();
    const int64_t k = RoundHalfEven(x.Eval(index));
    QString element;
    if (n > 0 && k >= 1)
        element = elements[(k - 1) % n];
    else if (n > 0 && k <= -1 && x.rules.plainText)
        element = elements[n - 1 - (-k - 1) % n];
    return { element, !nameFromBefore };
}

// "{Hello:2,3}" gives "ell". Without a comma the length is 1. A start below 1 counts as 1; a
// length below 1 or a start past the end gives the empty text. The text part has been upper-cased
// by PrepareExpression when the inside holds both parentheses.
Replacement SubstringForm(Expansion& x, QStringView e)
{
    const qsizetype colon = e.indexOf(u':');
    const QStringView t = e.left(colon);
    const QStringView r = e.mid(colon + 1);
    int64_t from = 0;
    int64_t length = 1;
    if (const qsizetype comma = r.indexOf(u','); comma >= 0) {
        from = RoundHalfEven(x.Eval(r.left(comma)));
        length = RoundHalfEven(x.Eval(r.mid(comma + 1)));
    } else {
        from = RoundHalfEven(x.Eval(r));
    }
    from = std::max<int64_t>(from, 1);
    if (length < 1 || from > t.size())
        return {};
    return { t.mid(from - 1, std::min<int64_t>(length, t.size())).toString() };
}

// The number before the first Z outside brackets is evaluated and formatted by the mask after the
// Z. A non-expression number empties the pair in plain text, but stops the markup expansion with
// the pair left in place.
Replacement MaskForm(Expansion& x, QStringView e, qsizetype z)
{
    const QStringView number = e.left(z);
    if (!IsExpressionText(number))
        return { QString(), true, !x.rules.plainText };
    return { FormatNumberMask(e.mid(z + 1).toString(), x.Eval(number)) };
}

// Repeats the text before the X, or, with X first, the text before the pair, which is then
// dropped. A negative count gives the empty text.
Replacement RepeatForm(Expansion& x, QStringView e, qsizetype xPos, QStringView before)
{
    const QStringView repeated = xPos == 0 ? before : e.left(xPos);
    const bool keepBefore = xPos != 0;
    const QStringView count = e.mid(xPos + 1);
    if (!IsExpressionText(count))
        return { repeated.toString(), keepBefore, !x.rules.plainText };
    const int64_t times = RoundHalfEven(x.Eval(count));
    // The repeat alone must not outgrow the length bound.
    const int64_t limit = repeated.isEmpty() ? 0 : ExpandLengthLimit / repeated.size() + 1;
    return { RepeatText(repeated.toString(), int32_t(std::clamp<int64_t>(times, 0, limit))), keepBefore };
}

Replacement NumberForm(Expansion& x, QStringView e)
{
    // Braces left as they are would give back the same text and end ExpandPairs at its no-change
    // check. Written as character codes instead, they let later pairs still expand.
    if (IsExpressionText(e))
        return { ExpressionNumberText(x.Eval(e)) };
    // Braces that hold no expression come back literally after the character-code step.
    return { u"\\123\\" + e.toString() + u"\\125\\" };
}

// Trims the inside. In plain text, the "&#xA7;" entity becomes the character. Card and frame
// characters become the numbers of the rules. When the inside holds both parentheses, plain text
// is upper-cased and every "(name)" is replaced by that label's length.
QString PrepareExpression(Expansion& x, QStringView inner)
{
    QString e = TrimBlanks(inner);
    const TDMBase& base = DMBase();
    if (x.rules.plainText)
        e.replace(QStringLiteral("&#xA7;"), QString(QChar(167)));
    e.replace(base.CardNumberChar, QString::number(x.rules.cardNumber));
    e.replace(base.FrameNumberChar, QString::number(x.rules.frameNumber));
    if (x.rules.plainText && e.contains(u'(') && e.contains(u')')) {
        e = UpperAscii(e);
        if (x.labels)
            e = ReplaceLabelLengths(e, *x.labels, false);
    }
    return e;
}

// The order decides: a "?" wins over ":", "Z" and "X". Only the first X counts: if it stands
// inside brackets, the whole inside is read as a number, even with a later X outside.
Replacement ExpandOne(Expansion& x, QStringView e, QStringView before)
{
    if (e.contains(u'?') && x.labels)
        return ElementForm(x, e, before);
    if (x.rules.plainText && e.contains(u':'))
        return SubstringForm(x, e);
    if (const qsizetype z = FindLetterOutside(e, u'Z', x.rules); z >= 0)
        return MaskForm(x, e, z);
    const qsizetype xPos = FindLetter(e, u'X');
    if (xPos < 0 || EnclosedAt(e, xPos, x.rules))
        return NumberForm(x, e);
    return RepeatForm(x, e, xPos, before);
}

// Expands the innermost pairs until a round changes nothing. Each round rewrites the text in
// place from its pair on, and the next pair is looked for from there.
QString ExpandPairs(Expansion& x, QString text)
{
    // Pair positions are 1-based with 0 meaning none, so start is the 0-based index of the open
    // delimiter and afterStart the index just past the close delimiter.
    InnermostPairs pairs(x.rules.open, x.rules.close);
    qsizetype changedFrom = 0;
    while (x.WithinBounds(text)) {
        const PairPositions pair = pairs.Next(text, changedFrom);
        if (pair.open == 0 || pair.close == 0)
            break;
        const qsizetype start = pair.open - 1;
        const qsizetype innerStart = start + x.rules.open.size();
        const qsizetype afterStart = pair.close - 1 + x.rules.close.size();
        const QString e = PrepareExpression(x, QStringView(text).mid(innerStart, pair.close - 1 - innerStart));
        const Replacement r = ExpandOne(x, e, QStringView(text).left(start));
        if (r.stop)
            break;
        // The replacement took over the text before the pair, so positions are no longer valid and
        // the search restarts from the beginning.
        if (!r.keepBefore) {
            QString next = r.text + QStringView(text).mid(afterStart);
            if (next == text)
                break;
            text = std::move(next);
            changedFrom = 0;
            continue;
        }
        // Replacing a pair with its own text would repeat the same round forever, so it ends the
        // expansion.
        if (r.text == QStringView(text).sliced(start, afterStart - start))
            break;
        text.replace(start, afterStart - start, r.text);
        changedFrom = start;
    }
    return text;
}

// Names are trimmed but not upper-cased. A missing label leaves the empty text. Each round removes
// at least the two marks, so the text always changes.
QString ExpandGuillemets(Expansion& x, QString text)
{
    InnermostPairs pairs(kGuillemetOpen, kGuillemetClose);
    qsizetype changedFrom = 0;
    while (x.WithinBounds(text)) {
        const PairPositions pair = pairs.Next(text, changedFrom);
        if (pair.open == 0 || pair.close == 0)
            break;
        const QString name = TrimBlanks(QStringView(text).mid(pair.open, pair.close - pair.open - 1));
        const QString* value = x.labels->Find(AddBrackets(name));
        text.replace(pair.open - 1, pair.close - pair.open + 1, value ? *value : QString());
        changedFrom = pair.open - 1;
    }
    return text;
}

void Report(const Expansion& x, QString* error)
{
    if (error)
        *error = x.error;
}

bool IsArithmeticChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u' ' || u == u'+' || u == u'-' || u == u'*'
        || u == u'/' || u == u'^' || u == u'(' || u == u')';
}

// Whether every character that may come to stand between a pair of braces is one of plain
// arithmetic: such expressions read neither the card, nor the frame, nor a counter.
bool ExpandsAlikeForEveryCard(QStringView text)
{
    // A "}" without its "{" keeps the depth at 0, so the text after it counts as outside braces.
    int64_t depth = 0;
    for (const QChar c : text) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            depth = std::max<int64_t>(depth - 1, 0);
        else if (depth > 0 && !IsArithmeticChar(c))
            return false;
    }
    return true;
}

// A kept expansion and what it was made with.
struct KeptExpansion {
    // Alike is decided once, when the entry is built. Made stays false until an expansion is kept.
    // CharCodes and LabelsVersion record what Text and Error were made with, and are compared at
    // each call.
    bool Alike = false;
    bool Made = false;
    bool CharCodes = false;
    uint64_t LabelsVersion = 0;
    QString Text;
    QString Error;
};

} // namespace

QString ExpandTextExpressions(
    QStringView text, TarCounters& context, const LabelList* labels, bool charCodes, QString* error)
{
    const ExpandRules rules { u"{", u"}", context.CardNumber, context.FrameNumber, true };
    Expansion x { rules, context, labels, {} };
    // Pairs go first, so braces decoded from codes later form no new expressions. The «name» pass
    // shares the same Expansion and its bounds.
    QString out = ExpandPairs(x, text.toString());
    if (charCodes)
        out = DecodeCharCodes(out);
    if (labels)
        out = ExpandGuillemets(x, out);
    out.replace(kBlankMark, u' ');
    Report(x, error);
    return out;
}

QString ExpandTextExpressions(
    const QString& text, TarCounters& context, const LabelList* labels, bool charCodes, QString* error)
{
    // Short texts skip the cache and are expanded directly.
    if (text.size() < SharedTextMinLength)
        return ExpandTextExpressions(QStringView(text), context, labels, charCodes, error);
    // One cache per thread. Its entry builder decides, per entry, whether every brace inside is
    // plain arithmetic.
    thread_local SharedTextCache<KeptExpansion> cache;
    KeptExpansion& kept = cache.Get(text, [](const QString& t) {
        KeptExpansion fresh;
        fresh.Alike = ExpandsAlikeForEveryCard(t);
        return fresh;
    });
    if (!kept.Alike)
        return ExpandTextExpressions(QStringView(text), context, labels, charCodes, error);
    const uint64_t labelsVersion = labels ? labels->Version() : 0;
    // Context is not compared, since plain arithmetic reads no card, frame or counter. The kept
    // text is the one made with the context of the call that built it.
    if (!kept.Made || kept.CharCodes != charCodes || kept.LabelsVersion != labelsVersion) {
        kept.Text = ExpandTextExpressions(QStringView(text), context, labels, charCodes, &kept.Error);
        kept.Made = true;
        kept.CharCodes = charCodes;
        kept.LabelsVersion = labelsVersion;
    }
    if (error)
        *error = kept.Error;
    return kept.Text;
}

QString ExpandMarkupExpressions(QStringView text, int32_t cardNumber, int32_t frameNumber, const LabelList* labels,
    const TarCounters& context, QStringView open, QStringView close, QString* error)
{
    // Without delimiters there are no expressions; only the character codes are decoded.
    if (open.isEmpty() || close.isEmpty())
        return DecodeCharCodes(text.toString());
    // Counters advanced by expressions change only this copy.
    TarCounters copy = context;
    const ExpandRules rules { open, close, cardNumber, frameNumber, false };
    Expansion x { rules, copy, labels, {} };
    const QString out = DecodeCharCodes(ExpandPairs(x, text.toString()));
    Report(x, error);
    return out;
}

QString ReplaceLabelLengths(QStringView text, const LabelList& labels, bool onlyInBraces)
{
    QString out = text.toString();
    qsizetype pos = 0;
    int32_t rounds = 0;
    // At most ExpandRoundLimit candidates. lastIndexOf picks the innermost "(" before the ")".
    // With a label A of three elements, "(A)+1" becomes "3+1". After a replacement, the search
    // resumes one character before the number, so an enclosing "(" right before it can match
    // again. After a miss, it resumes past the ")".
    while (rounds++ < ExpandRoundLimit) {
        const qsizetype open = out.indexOf(u'(', pos);
        const qsizetype close = open < 0 ? -1 : out.indexOf(u')', open + 1);
        if (close < 0)
            break;
        // A "(" inside the candidate starts the next candidate.
        const qsizetype inner = out.lastIndexOf(u'(', close);
        const QStringView name = QStringView(out).mid(inner + 1, close - inner - 1);
        const QString* value = labels.Find(AddBrackets(UpperAscii(name)));
        const int32_t from = int32_t(inner) + 1;
        const int32_t to = int32_t(close) + 1;
        const bool usable = value && !IsBracketed(*value) && (!onlyInBraces || IsEnclosedBy(out, from, to, u'}', u'{'));
        if (!usable) {
            pos = close + 1;
            continue;
        }
        const QString length = QString::number(SequenceLength(*value));
        out.replace(inner, close - inner + 1, length);
        pos = std::max<qsizetype>(inner - 1, 0);
    }
    return out;
}

QString GuillemetsToBrackets(QStringView text)
{
    QString out = text.toString();
    out.replace(kGuillemetOpen, QStringLiteral("[")).replace(kGuillemetClose, QStringLiteral("]"));
    return out;
}

QString BracketsToGuillemets(QStringView text)
{
    QString out = text.toString();
    out.replace(u'[', kGuillemetOpen).replace(u']', kGuillemetClose);
    return out;
}
