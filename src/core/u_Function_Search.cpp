/*
 * Implements the header's searches, counts, tests and rewrites as free functions over QStringView,
 * with no shared state, so calls may come in any order. The anonymous namespace holds the ASCII
 * case maps, the bracket-depth tracker and the character filter that several public functions
 * build on. Index results from Qt's indexOf and lastIndexOf pass through ToPosition before being
 * returned. Every quote-aware scan uses one rule: each kQuote flips a quoted flag and is itself
 * skipped, so an unclosed quote hides the rest of the text. Several functions are thin wrappers
 * over others, for example the counters, the filters and the semicolon test.
 */
#include "u_Function_Search.h"

#include "u_Function_Text_p.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Only a-z changes, by the fixed ASCII distance of 32 ('a' is 97, 'A' is 65). Accented and other
// letters pass unchanged, so the result never depends on the locale.
QChar UpperAsciiChar(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QChar LowerAsciiChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

// Depth of (), [] and {} in that order.
using Nesting = std::array<int, 3>;

// Closers decrement with no floor. A surplus ")" leaves depth[0] at -1, so that kind stays off top
// level for the rest of the scan; every other character is ignored.
void TrackNesting(QChar c, Nesting& depth)
{
    switch (c.unicode()) {
    case '(':
        ++depth[0];
        break;
    case ')':
        --depth[0];
        break;
    case '[':
        ++depth[1];
        break;
    case ']':
        --depth[1];
        break;
    case '{':
        ++depth[2];
        break;
    case '}':
        --depth[2];
        break;
    default:
        break;
    }
}

bool IsTopLevel(const Nesting& depth)
{
    return depth[0] == 0 && depth[1] == 0 && depth[2] == 0;
}

// keep true copies the characters found in set, and false copies those absent. Reserving
// text.size() covers the largest possible result.
QString FilterChars(QStringView text, QStringView set, bool keep)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (set.contains(c) == keep)
            out.append(c);
    return out;
}

} // namespace

QString UpperAscii(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(UpperAsciiChar(c));
    return out;
}

QString LowerAscii(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(LowerAsciiChar(c));
    return out;
}

// wordStart comes from the character just copied, so only the character after a blank or "|" is
// upper-cased: "aB cD|eF" gives "Ab Cd|Ef".
QString CapitalizeWords(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (QChar c : text) {
        out.append(wordStart ? UpperAsciiChar(c) : LowerAsciiChar(c));
        wordStart = c == u' ' || c == u'|';
    }
    return out;
}

int32_t FindOccurrence(QStringView sub, QStringView text, int32_t n)
{
    if (sub.isEmpty() || sub.size() > text.size())
        return 0;
    const bool fromRight = n < 0;
    // n is widened to 64 bits before it is negated, so that n = INT32_MIN still gives a positive
    // count.
    int64_t left = n == 0 ? 1 : (fromRight ? -int64_t(n) : n);
    // For a right-hand search, at starts one past the last start where sub fits. The first
    // lastIndexOf(sub, at - 1) therefore looks from that last fitting start. In "abab" with "ab",
    // n -1 finds index 2 (position 3) and n -2 finds index 0; n -3 gives 0.
    qsizetype at = fromRight ? text.size() - sub.size() + 1 : -1;
    while (left-- > 0) {
        // Each step resumes one character from the previous hit, so overlapping occurrences are
        // counted. Once at is 0 no earlier start remains, and -1 is forced, because Qt would read
        // a from of -1 as "search from the end".
        at = fromRight ? (at == 0 ? -1 : text.lastIndexOf(sub, at - 1)) : text.indexOf(sub, at + 1);
        if (at < 0)
            return 0;
    }
    return ToPosition(at);
}

int32_t LastPos(QStringView sub, QStringView text)
{
    if (sub.isEmpty())
        return 0;
    return ToPosition(text.lastIndexOf(sub));
}

int32_t LastPosFrom(QStringView sub, QStringView text, int32_t start)
{
    if (sub.isEmpty() || start < 1)
        return 0;
    // The last start at which sub still fits wholly inside text.
    const qsizetype from = std::min<qsizetype>(start - 1, text.size() - sub.size());
    // A negative from occurs when sub is longer than text. It must not reach lastIndexOf, which
    // would count it from the end.
    if (from < 0)
        return 0;
    return ToPosition(text.lastIndexOf(sub, from));
}

int32_t PosUnquoted(QStringView sub, QStringView text)
{
    if (sub.isEmpty())
        return 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kQuote) {
            quoted = !quoted;
            continue;
        }
        // A match may start only at an unquoted character that is not a quote, but sub itself may
        // run on into a quoted part.
        if (!quoted && text.sliced(i).startsWith(sub))
            return ToPosition(i);
    }
    return 0;
}

int32_t FindClosingParen(QStringView text)
{
    // Starting at -1 makes the first "(" bring the depth to 0, where its ")" is found.
    int depth = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == kQuote) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // depth is 0 only inside the first "(". A ")" met earlier drives depth below -1, so
            // ")(a)" never reaches 0 and gives 0.
            if (depth == 0)
                return ToPosition(i);
            --depth;
        }
    }
    return 0;
}

PairPositions FindOuterPair(QChar open, QChar close, QStringView text)
{
    PairPositions pair;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == open) {
            // Only entering depth 1 records an opener, so each later top-level opener replaces the
            // earlier one.
            if (++depth == 1)
                pair.open = ToPosition(i);
        } else if (text[i] == close) {
            // A closer at depth 1, or a surplus one at 0 or below, overwrites close. In "(a(b))"
            // the ")" at 5 is at depth 2 and is passed over, while the ")" at 6 is recorded.
            if (depth <= 1)
                pair.close = ToPosition(i);
            --depth;
        }
    }
    return pair;
}

int32_t CountChar(QStringView text, QChar ch)
{
    return static_cast<int32_t>(text.count(ch));
}

int32_t CountSubstring(QStringView text, QStringView sub)
{
    // Removing every occurrence in one left-to-right pass drops exactly the occurrences that a
    // search resuming after each match finds, so the two counts are one.
    return CountOccurrences(sub, text);
}

int32_t CountOccurrences(QStringView sub, QStringView text)
{
    if (sub.isEmpty())
        return 0;
    int32_t count = 0;
    // The search resumes after the whole match, so matches never overlap: "aaaa" with "aa" finds
    // indices 0 and 2 only.
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size()))
        ++count;
    return count;
}

int32_t CountTextOccurrences(QStringView sub, QStringView text)
{
    return CountOccurrences(UpperAscii(sub), UpperAscii(text));
}

int32_t CountUnquotedChar(QStringView text, QChar ch)
{
    int32_t count = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && c == ch)
            ++count;
    }
    return count;
}

int32_t CountTopLevelChar(QStringView text, QChar ch)
{
    int32_t count = 0;
    bool quoted = false;
    Nesting depth {};
    for (QChar c : text) {
        if (c == kQuote) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == ch && IsTopLevel(depth))
            ++count;
        // Nesting is updated after the test, so a bracket passed as ch is judged by the depth
        // before it. Counting "(" in "(a)(b)" gives 2.
        TrackNesting(c, depth);
    }
    return count;
}

int32_t CountBalance(QStringView text, QChar a, QChar b)
{
    return CountChar(text, a) - CountChar(text, b);
}

int32_t DistanceBetweenCopies(QStringView text, QStringView sub)
{
    if (sub.isEmpty())
        return 0;
    const qsizetype first = text.indexOf(sub);
    if (first < 0)
        return 0;
    // Searching again from first + 1 lets the copies overlap: "aaa" with "aa" gives 1.
    const qsizetype second = text.indexOf(sub, first + 1);
    return second < 0 ? 0 : static_cast<int32_t>(second - first);
}

bool HasUnquotedSemicolon(QStringView text)
{
    return PosUnquoted(u";", text) > 0;
}

bool HasSquareBracket(QStringView text)
{
    return text.contains(u'[') || text.contains(u']');
}

bool HasBrace(QStringView text)
{
    return text.contains(u'{') || text.contains(u'}');
}

bool HasAngleBracket(QStringView text)
{
    return text.contains(u'<') || text.contains(u'>');
}

bool IsOutputFormatName(QStringView text)
{
    for (QStringView name : { u"BMP", u"JPG", u"PNG", u"GIF", u"GIFA", u"TIF", u"PDF" })
        if (text == name)
            return true;
    return false;
}

bool IsCommentedRow(QStringView cell)
{
    // At most one leading quote is skipped before the ";" test.
    const QStringView rest = cell.startsWith(kQuote) ? cell.sliced(1) : cell;
    return rest.startsWith(u';');
}

bool IsNumericSequenceText(QStringView text)
{
    constexpr QStringView allowed = u"1234567890., |";
    for (QChar c : text)
        if (!allowed.contains(c))
            return false;
    // The final test needs both a "," and a "|", which is why the empty text, accepted by the
    // loop, gives false.
    return text.contains(u',') && text.contains(u'|');
}

QString KeepChars(QStringView text, QStringView set)
{
    return FilterChars(text, set, true);
}

QString DropChars(QStringView text, QStringView set)
{
    return FilterChars(text, set, false);
}

QString RemoveLineBreaks(QStringView text)
{
    return DropChars(text, u"\r\n");
}

QString RemoveRtfLineBreaks(QStringView text)
{
    // Where the scan stands in RTF's control syntax: only a break after Word or Number ends a
    // control word, and dropping it would join the word to what follows.
    enum class Rtf { Text, Backslash, Word, Sign, Number };
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString out;
    out.reserve(text.size());
    Rtf state = Rtf::Text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A run of CR and LF in any mix is folded into one break, so it yields at most one
            // blank.
            while (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n'))
                ++i;
            // "\par\r\nHello" gives "\par Hello". After plain text, or after a lone "-" sign, the
            // break is dropped with nothing in its place.
            if (state == Rtf::Word || state == Rtf::Number)
                out.append(u' ');
            state = Rtf::Text;
            continue;
        }
        out.append(c);
        switch (state) {
        case Rtf::Backslash: // a letter opens a control word, anything else is a control symbol
            state = isLetter(c) ? Rtf::Word : Rtf::Text;
            break;
        case Rtf::Word:
            if (isLetter(c))
                break;
            state = isDigit(c) ? Rtf::Number
                : c == u'-'    ? Rtf::Sign
                : c == u'\\'   ? Rtf::Backslash
                               : Rtf::Text;
            break;
        case Rtf::Sign:
        case Rtf::Number:
            state = isDigit(c) ? Rtf::Number : c == u'\\' ? Rtf::Backslash : Rtf::Text;
            break;
        case Rtf::Text:
            state = c == u'\\' ? Rtf::Backslash : Rtf::Text;
            break;
        }
    }
    return out;
}

QString UpperCaseNoSpaces(QStringView text)
{
    return UpperAscii(DropChars(text, u" "));
}

QString StripQuotedReplaceChar(QStringView text, QChar from, QChar to)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (QChar c : text) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted)
            out.append(c == from ? to : c);
    }
    return out;
}

QString RecodeDistinctChars(QStringView text)
{
    QString out = text.toString();
    // seen has one flag per UTF-16 code unit.
    std::vector<bool> seen(0x10000, false);
    char16_t next = 127;
    // A character not seen yet occurs nowhere before i: every earlier position holds a
    // character that was seen or a replacement.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (seen[c.unicode()])
            continue;
        const QChar code(next++);
        // replace rewrites every later occurrence as well, which is what makes the loop's skip
        // test sound.
        out.replace(c, code);
        seen[c.unicode()] = true;
        // The replacement code is marked too, so that a later character equal to it is left alone
        // and read as that replacement.
        seen[code.unicode()] = true;
    }
    return out;
}

QString RepeatText(QStringView text, int32_t count)
{
    if (count < 1)
        return QString();
    return text.toString().repeated(count);
}

QString StripFileExt(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a directory, so "a.b/c" stays unchanged. ".txt"
    // has its dot at 0 and gives an empty text.
    if (dot < 0 || dot < separator)
        return fileName.toString();
    return fileName.first(dot).toString();
}

QString BracketContent(QStringView text)
{
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    // The test close < open also catches a missing "]", since close is then -1.
    if (open < 0 || close < open)
        return QString();
    return text.sliced(open + 1, close - open - 1).toString();
}

QString Bracketed(QStringView text)
{
    if (text.isEmpty())
        return QString();
    return u'[' + text.toString() + u']';
}

QString ExtractBracketPrefix(QString& text)
{
    const qsizetype close = text.indexOf(u']');
    if (!text.startsWith(u'[') || close < 0)
        return QString();
    const QString name = text.sliced(1, close - 1);
    // Every "[name]" in text is removed, not only the leading one: "[a]x[a]" leaves "x" and
    // returns "a".
    text.remove(QString(u'[' + name + u']'));
    return name;
}

QString PartBeforeSlash(QStringView text)
{
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? QString() : text.first(slash).toString();
}

QStringList DistinctPrefixes(const QStringList& items)
{
    QStringList prefixes;
    for (const QString& item : items) {
        const QString prefix = PartBeforeSlash(item);
        // The first spelling of a prefix is kept: "Ab/1" and "ab/2" give only "Ab".
        if (!prefix.isEmpty() && !prefixes.contains(prefix, Qt::CaseInsensitive))
            prefixes += prefix;
    }
    return prefixes;
}

QString PartAfterSlash(QStringView text)
{
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? QString() : text.sliced(slash + 1).toString();
}

std::optional<uint8_t> WordIndex(QStringView word, std::initializer_list<const char16_t*> words)
{
    uint8_t index = 0;
    for (const char16_t* w : words) {
        // Each entry of words is read as a null-terminated UTF-16 string, and the first exact
        // match wins.
        if (word == QStringView(w))
            return index;
        ++index;
    }
    return std::nullopt;
}
