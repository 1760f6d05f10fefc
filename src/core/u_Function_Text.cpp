/*
 * Implements the parameter text helpers declared in the header. The wrapper tests, adders and
 * strippers all go through a few private helpers that look only at the first and last character.
 * The scanning functions walk the text once, tracking quote state, nesting depth or 1-based
 * positions. FindComparisonOperator relies on OperatorEndingAt to read one- and two-character
 * operators while it moves right to left. The join functions share JoinedItems for index clamping,
 * ExpandNumberedSpan rebuilds a TStringListD in place, and no function keeps state between calls.
 */
#include "u_Function_Text.h"

#include "u_Const_Functions.h" // FrameAnchorGroup
#include "u_Function_Convert.h"
#include "u_Function_Files.h" // SanitizeFileName
#include "u_Function_Numbers.h" // PadLeft
#include "u_Function_Ranges.h" // RangeExpansionLimit
#include "u_Function_Sequences.h" // FindInnermostPair
#include "u_TStringListD.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

bool IsWrappedBy(QStringView text, QChar open, QChar close)
{
    return text.size() > 1 && text.front() == open && text.back() == close;
}

QString AddWrappers(QStringView text, QChar open, QChar close)
{
    // A text of one character gets both wrappers even when it is one of them, so "[" gives "[[]"
    // and "]" gives "[]]".
    if (text.size() < 2)
        return open + text.toString() + close;
    QString out;
    if (text.front() != open)
        out += open;
    out += text;
    if (text.back() != close)
        out += close;
    return out;
}

// Each end loses one character of its set, independently of the other end.
QString StripEnds(QStringView text, QStringView openers, QStringView closers)
{
    if (text.size() < 2)
        return text.toString();
    if (openers.contains(text.front()))
        text = text.sliced(1);
    if (!text.isEmpty() && closers.contains(text.back()))
        text.chop(1);
    return text.toString();
}

QString StripBothEnds(QStringView text, QChar open, QChar close)
{
    if (!IsWrappedBy(text, open, close))
        return text.toString();
    return text.sliced(1, text.size() - 2).toString();
}

QChar UpperAsciiChar(QChar c)
{
    // Only ASCII a to z are shifted by 32 to A to Z; accented and other letters pass unchanged.
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

// The operator that ends at index i (0-based) of text, two characters before one.
ComparisonOperator OperatorEndingAt(QStringView text, qsizetype i)
{
    // A two-character operator is tried first so that ">=" at i-1..i is not read as a lone "=".
    // The position is 1-based and marks the operator's first character: in "a>=3", at i = 2 the
    // pair ">=" gives position 2, code 5.
    if (i > 0) {
        static constexpr struct {
            char16_t text[3];
            int32_t code;
        } pairs[] = { { u"<>", 2 }, { u">=", 5 }, { u"<=", 6 }, { u"==", 1 } };
        const QStringView two = text.sliced(i - 1, 2);
        for (const auto& pair : pairs)
            if (two == QStringView(pair.text))
                return { int32_t(i), pair.code, two.toString() };
    }
    // The index into this string picks the code from singleCodes in the same order: "=" 1, ">" 3,
    // "<" 4, "@" 7, "#" 8. A single character at 0-based i has the 1-based position i + 1.
    const qsizetype code = QStringView(u"=><@#").indexOf(text[i]);
    if (code < 0)
        return {};
    static constexpr int32_t singleCodes[] = { 1, 3, 4, 7, 8 };
    return { int32_t(i + 1), singleCodes[code], QString(text[i]) };
}

// The items of a rectangle text when it has exactly four that all read as numbers.
std::optional<std::array<double, 4>> ReadRectValues(QStringView rect)
{
    const QStringList items = ReadCommaText(rect);
    if (items.size() != 4)
        return std::nullopt;
    std::array<double, 4> values {};
    for (int i = 0; i < 4; ++i) {
        const auto v = TryStrToFloat(items[i]);
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    return values;
}

// One side of a numbered span split at its first digit.
struct NumberedSide {
    QStringView prefix;
    QStringView digits;
};

// The digits part runs from the first digit to the end of the side, so any non-digit after it
// stays in digits and is left to the integer parse.
std::optional<NumberedSide> SplitAtFirstDigit(QStringView side)
{
    for (qsizetype i = 0; i < side.size(); ++i)
        if (side[i] >= u'0' && side[i] <= u'9')
            return NumberedSide { side.first(i), side.sliced(i) };
    return std::nullopt;
}

// The items a join takes: first -1 is 0, last -1 the last item, both clamped to the list.
struct ItemSpan {
    qsizetype first;
    qsizetype last;
};

// Any negative first counts as 0, but for last only -1 means the last item; another negative last
// leaves the span empty. An empty list gives last = -1, so nothing is joined.
ItemSpan JoinedItems(qsizetype count, int32_t first, int32_t last)
{
    return { std::max<qsizetype>(first, 0), last == -1 ? count - 1 : std::min<qsizetype>(last, count - 1) };
}

bool HasLeadingZero(QStringView digits)
{
    // A lone "0" is not a leading zero, so "A0..A10" is not padded.
    return digits.size() > 1 && digits.front() == u'0';
}

} // namespace

QStringView TrimBlanksView(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 32)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= 32)
        text.chop(1);
    return text;
}

QString TrimBlanks(QStringView text)
{
    return TrimBlanksView(text).toString();
}

QString WithoutBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ')
            out += c;
    return out;
}

bool IsQuoted(QStringView text)
{
    return IsWrappedBy(text, u'"', u'"');
}
bool IsBracketed(QStringView text)
{
    return IsWrappedBy(text, u'[', u']');
}
bool IsBraced(QStringView text)
{
    return IsWrappedBy(text, u'{', u'}');
}
bool IsAngleBracketed(QStringView text)
{
    return IsWrappedBy(text, u'<', u'>');
}
bool IsParenthesized(QStringView text)
{
    return IsWrappedBy(text, u'(', u')');
}

bool StartsWithAngle(QStringView text)
{
    return !text.isEmpty() && text.front() == u'<';
}

bool HasBrackets(QStringView text)
{
    return text.contains(u'[') && text.contains(u']');
}
bool HasBraces(QStringView text)
{
    return text.contains(u'{') && text.contains(u'}');
}

bool HasOperatorChar(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return QStringView(u"=><@#").contains(c); });
}

bool HasWildcardInAngles(QStringView text)
{
    // FindInnermostPair gives 1-based positions, so open is the 0-based index just after "<" and
    // close - open - 1 characters lie before ">": for "a<b*>", open 2 and close 5 give "b*".
    const PairPositions pair = FindInnermostPair(text, u"<", u">");
    if (pair.close == 0)
        return false;
    const QStringView inside = text.sliced(pair.open, pair.close - pair.open - 1);
    return inside.contains(u'*') || inside.contains(u'?');
}

bool NeedsQuotes(QStringView text)
{
    return text.contains(u' ') || text.contains(u',') || text.contains(u';');
}

QString AddBrackets(QStringView text)
{
    return AddWrappers(text, u'[', u']');
}
QString AddQuotes(QStringView text)
{
    return AddWrappers(text, u'"', u'"');
}
QString AddAngleBrackets(QStringView text)
{
    return AddWrappers(text, u'<', u'>');
}

QString EnsureBracketed(QStringView text)
{
    return IsBracketed(text) ? text.toString() : AddBrackets(text);
}

QString QuoteIfNeeded(QStringView text)
{
    return NeedsQuotes(text) ? AddQuotes(text) : text.toString();
}

QString QuoteForParameter(QStringView text)
{
    const bool quote = text.contains(u',') || text.contains(u';') || HasBrackets(text)
        || (!text.isEmpty() && (text.front() == u' ' || text.back() == u' '));
    return quote ? AddQuotes(text) : text.toString();
}

QString QuoteAttribute(QStringView text)
{
    if (text.contains(u'\''))
        return u"&quot;" + text.toString() + u"&quot;";
    return u'\'' + text.toString() + u'\'';
}

QString StripBrackets(QStringView text)
{
    return StripEnds(text, u"[", u"]");
}
QString StripQuotes(QStringView text)
{
    return StripEnds(text, u"\"", u"\"");
}
QString StripBraces(QStringView text)
{
    return StripEnds(text, u"{", u"}");
}
QString StripQuotesOrApostrophes(QStringView text)
{
    return StripEnds(text, u"\"'", u"\"'");
}

QString StripAngleBrackets(QStringView text)
{
    return StripBothEnds(text, u'<', u'>');
}
QString StripParentheses(QStringView text)
{
    return StripBothEnds(text, u'(', u')');
}

QString UpperCaseBracketed(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inside = false;
    for (QChar c : text) {
        // Brackets do not nest: the first "]" ends upper-casing, so "[a[b]c]" gives "[A[B]c]".
        if (c == u'[')
            inside = true;
        else if (c == u']')
            inside = false;
        out += inside ? UpperAsciiChar(c) : c;
    }
    return out;
}

PairPositions FindInnermostPairOutsideQuotes(
    QStringView text, QChar open, QChar close, QChar endMark, QChar startMark)
{
    PairPositions pair;
    // Positions are 1-based. Each open seen before a close overwrites pair.open, which makes the
    // pair the innermost one; a close before any open is ignored.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == startMark) {
            // Everything from startMark to its endMark is passed over, the marks included. A
            // startMark with no endMark after it ends the search, keeping any open already found
            // with close 0.
            const qsizetype end = text.indexOf(endMark, i + 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == open) {
            pair.open = int32_t(i + 1);
        } else if (c == close && pair.open > 0) {
            pair.close = int32_t(i + 1);
            break;
        }
    }
    return pair;
}

int32_t PosOutsideQuotes(QChar ch, QStringView text, QChar quote, int32_t start)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The match is tested before the quote toggles, and quotes before start still toggle, so
        // the state at start reflects the whole text before it: for ch "," in a",",b with quote
        // '"' the answer is 5.
        if (text[i] == ch && !quoted && i + 1 >= start)
            return int32_t(i + 1);
        if (text[i] == quote)
            quoted = !quoted;
    }
    return 0;
}

bool IsEnclosedBy(QStringView text, int32_t from, int32_t to, QChar close, QChar open)
{
    if (!text.contains(open) || !text.contains(close))
        return false;
    const qsizetype n = text.size();
    // Walk outwards on both sides; a closer met on the way left (an opener on the way right)
    // belongs to a pair that must be passed first.
    bool openFound = false;
    int depth = 0;
    // from is 1-based, so from - 2 is the 0-based index of the character just before the span. A
    // closer raises depth, an opener at depth 0 is the unmatched one, and a deeper opener lowers
    // depth.
    for (qsizetype i = std::min<qsizetype>(from - 1, n) - 1; i >= 0 && !openFound; --i) {
        if (text[i] == close)
            ++depth;
        else if (text[i] == open)
            openFound = depth-- == 0;
    }
    if (!openFound)
        return false;
    depth = 0;
    // to is 1-based, so index to is the character just after the span. For "(a(b)c)" with from =
    // to = 6, the left walk passes the pair (b) and finds index 0, and the right walk meets ")" at
    // index 6 at depth 0.
    for (qsizetype i = std::max<qsizetype>(to, 0); i < n; ++i) {
        if (text[i] == open)
            ++depth;
        else if (text[i] == close && depth-- == 0)
            return true;
    }
    return false;
}

BalanceCheck CheckBalance(QStringView text)
{
    bool quoted = false;
    // Only net counts are kept, so ")(" balances. An unclosed quote leaves every later parenthesis
    // uncounted.
    int64_t parens = 0;
    int64_t brackets = 0;
    int64_t braces = 0;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            quoted = !quoted;
            break;
        case u'(':
            parens += quoted ? 0 : 1;
            break;
        case u')':
            parens -= quoted ? 0 : 1;
            break;
        case u'[':
            ++brackets;
            break;
        case u']':
            --brackets;
            break;
        case u'{':
            ++braces;
            break;
        case u'}':
            --braces;
            break;
        default:
            break;
        }
    }
    BalanceCheck check;
    check.Parentheses = parens == 0;
    check.Brackets = brackets == 0;
    check.Braces = braces == 0;
    check.All = check.Parentheses && check.Brackets && check.Braces;
    return check;
}

ComparisonOperator FindComparisonOperator(QStringView text)
{
    bool quoted = false;
    int64_t braces = 0;
    // The scan runs right to left, so the rightmost operator wins. Inside braces the count is
    // negative, which skips every operator there. Braces are counted even between quotes, and each
    // quote toggles even inside braces.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'}') {
            --braces;
        } else if (c == u'{') {
            ++braces;
        } else if (!quoted && braces == 0) {
            // Testing at each i finds a two-character operator ending there before its first
            // character is reached on its own: "a<>b" gives code 2 at position 2, not "<" or ">".
            ComparisonOperator op = OperatorEndingAt(text, i);
            if (op.Code != 0)
                return op;
        }
    }
    return {};
}

int32_t ParseIntOrReport(QStringView text, int32_t lineNo, QString& error)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    if (error.isEmpty())
        error = QString::number(lineNo) + u": integer value is not valid <" + text.toString() + u'>';
    return 0;
}

int32_t PercentToByte(int32_t p)
{
    // The product is taken in 64 bits, so a large p cannot overflow before the division; 50 gives
    // 12750 / 100 = 127, with the fraction dropped.
    const int64_t value = int64_t(std::max(p, 0)) * 255 / 100;
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

bool IsNearVerticalAngle(double angle)
{
    // The bounds are whole degrees, so a fractional angle such as 134.5 or 314.5 falls outside
    // both ranges.
    return (angle >= 45 && angle <= 134) || (angle >= 225 && angle <= 314);
}

int32_t FrameAnchorKind(QStringView anchor)
{
    return FrameAnchorGroup(anchor);
}

ExtentD RectListExtent(const QStringList& rects)
{
    // Both fields start at 0, so rectangles lying wholly at negative coordinates leave the extent
    // at 0.
    ExtentD extent;
    for (const QString& rect : rects) {
        const QStringList items = ReadCommaText(rect);
        if (items.size() != 4)
            continue;
        const auto x = TryStrToFloat(items[0]);
        const auto y = TryStrToFloat(items[1]);
        const auto w = TryStrToFloat(items[2]);
        const auto h = TryStrToFloat(items[3]);
        if (x && w)
            extent.Width = std::max(extent.Width, *x + *w);
        if (y && h)
            extent.Height = std::max(extent.Height, *y + *h);
    }
    return extent;
}

EdgeRect ScaleRectText(double targetW, double targetH, double refW, double refH, QStringView rect)
{
    const auto values = ReadRectValues(rect);
    if (!values || refW == 0 || refH == 0)
        return {};
    const auto [x, y, w, h] = *values;
    // Example: "10,20,30,40" scaled from 100 x 100 to 200 x 50 gives sx 2 and sy 0.5, so left 20,
    // top 10, right 80 and bottom 30.
    const double sx = targetW / refW;
    const double sy = targetH / refH;
    return { RoundToInt32(x * sx), RoundToInt32(y * sy), RoundToInt32((x + w) * sx),
        RoundToInt32((y + h) * sy) };
}

int32_t CountOverlapping(QStringView text, QStringView sub)
{
    if (sub.isEmpty())
        return 0;
    int32_t count = 0;
    // Searching again from one past the last hit counts overlapping matches: "aaa" with "aa" finds
    // 0 and 1.
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + 1))
        ++count;
    return count;
}

int32_t IfThenInt(bool flag, int32_t a, int32_t b)
{
    return flag ? a : b;
}
double IfThenFloat(bool flag, double a, double b)
{
    return flag ? a : b;
}
QString IfThenStr(bool flag, const QString& a, const QString& b)
{
    return flag ? a : b;
}

QString JoinStrings(const QStringList& list, int32_t first, int32_t last)
{
    const ItemSpan span = JoinedItems(list.size(), first, last);
    QString out;
    for (qsizetype i = span.first; i <= span.last; ++i) {
        // The comma goes only between items, so a single item is joined without one.
        if (i > span.first)
            out += u',';
        out += list[i];
    }
    return out;
}

QString JoinRefItems(const TStringListD& list, int32_t first, int32_t last)
{
    const ItemSpan span = JoinedItems(list.size(), first, last);
    // The test covers the same clamped span that JoinStrings joins, so a single bracketed or
    // braced item is enough to return the whole span joined.
    for (qsizetype i = span.first; i <= span.last; ++i)
        if (IsBracketed(list[i]) || IsBraced(list[i]))
            return JoinStrings(list, first, last);
    return QString();
}

QString EncodeCharCodes(QStringView text, QStringView chars)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Each character is written as its UTF-16 code unit in decimal; a backslash is not encoded
        // unless it is among chars.
        if (chars.contains(c))
            out += u'\\' + QString::number(c.unicode()) + u'\\';
        else
            out += c;
    }
    return out;
}

QString NormalizePath(QStringView fileName)
{
    return SanitizeFileName(fileName, true).replace(u'\\', u'/');
}

int32_t DecimalPlaces(double value)
{
    // The count works on the text FloatToGeneral writes, split at "E": the digits after "." in the
    // mantissa minus the exponent, floored at 0. For 2.25E-3 that is 2 - (-3) = 5. An exponent
    // that does not read as an integer counts as 0.
    const QString text = FloatToGeneral(value);
    const qsizetype e = text.indexOf(u'E');
    const QStringView mantissa = QStringView(text).first(e < 0 ? text.size() : e);
    const qsizetype dot = mantissa.indexOf(u'.');
    const int64_t places = dot < 0 ? 0 : mantissa.size() - dot - 1;
    if (e < 0)
        return int32_t(places);
    const int64_t exponent = StrToIntDef(QStringView(text).sliced(e + 1), 0);
    return int32_t(std::max<int64_t>(places - exponent, 0));
}

void ExpandNumberedSpan(TStringListD& list, int32_t index)
{
    if (index < 0 || index >= list.size())
        return;
    // item is a copy, so the views taken from it below stay valid when the list is replaced at the
    // end.
    const QString item = list[index];
    const qsizetype dots = item.indexOf(u"..");
    if (dots < 0)
        return;
    // The prefix runs up to the first digit, so a minus sign belongs to the prefix: "A-3..A-1" has
    // prefix "A-", from 3 and to 1, and the item is simply removed.
    const auto low = SplitAtFirstDigit(QStringView(item).first(dots));
    const auto high = SplitAtFirstDigit(QStringView(item).sliced(dots + 2));
    if (!low || !high || low->prefix != high->prefix)
        return;
    const auto from = TryStrToInt(low->digits);
    const auto to = TryStrToInt(high->digits);
    if (!from || !to)
        return;
    const bool padded = HasLeadingZero(low->digits) || HasLeadingZero(high->digits);
    const int32_t width = padded ? int32_t(std::max(low->digits.size(), high->digits.size())) : 0;
    // The difference is taken in 64 bits so that spans across the whole int32 range cannot
    // overflow. A negative count inserts nothing, but the item is still removed.
    const int64_t count = std::min<int64_t>(int64_t(*to) - *from + 1, RangeExpansionLimit);
    QStringList expanded = list.mid(0, index);
    expanded.reserve(list.size() + qsizetype(std::max<int64_t>(count, 0)));
    for (int64_t i = 0; i < count; ++i)
        expanded.append(low->prefix + PadLeft(QString::number(*from + i), width, u'0'));
    expanded.append(list.mid(index + 1));
    // The rebuilt list is moved in through the QStringList base, replacing the whole contents of
    // list at once.
    static_cast<QStringList&>(list) = std::move(expanded);
}
