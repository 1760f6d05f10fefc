// Wrapper tests, quoting, brackets and the condition operator finder of script parameters, with a
// few small text, number and list helpers that the parameter code shares.
//
// Positions are 1-based with 0 for "not found"; character comparisons are exact. Being longer
// than one character is a precondition of every wrapper test, so a lone "[" is never bracketed.
// Nothing here reports errors except ParseIntOrReport.
#pragma once

#include "u_Function_Numbers.h" // EdgeRect

#include "u_Function_Search.h" // PairPositions

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class TStringListD;

// The text without the characters of codes 0 to 32 at either end (a no-break space is kept).
QString TrimBlanks(QStringView text);
// The same part of the text, not copied.
QStringView TrimBlanksView(QStringView text);

// The text with every blank (code 32) taken out; other white space stays.
QString WithoutBlanks(QStringView text);

// Wrapper tests

// Longer than one character and begins and ends with the double quote (IsQuoted), "[" and "]"
// (IsBracketed), "{" and "}" (IsBraced), "<" and ">" (IsAngleBracketed), "(" and ")"
// (IsParenthesized).
bool IsQuoted(QStringView text);
bool IsBracketed(QStringView text);
bool IsBraced(QStringView text);
bool IsAngleBracketed(QStringView text);
bool IsParenthesized(QStringView text);

// Not empty and begins with "<".
bool StartsWithAngle(QStringView text);

// Holds both a "[" and a "]" (HasBrackets) or both a "{" and a "}" (HasBraces) anywhere, in any
// order.
bool HasBrackets(QStringView text);
bool HasBraces(QStringView text);

// Holds any of = > < @ # (the text is a condition).
bool HasOperatorChar(QStringView text);

// A "*" or "?" between the innermost "<" ... ">" pair (the last "<" before the first ">"); false
// without such a pair.
bool HasWildcardInAngles(QStringView text);

// Not empty and holds a blank, "," or ";".
bool NeedsQuotes(QStringView text);

// Adders and strippers

// A text shorter than two characters gets both wrappers; a longer one gets the opener only when
// it does not begin with it and the closer only when it does not end with it ("[a" gives "[a]",
// "" gives "[]").
QString AddBrackets(QStringView text);
QString AddQuotes(QStringView text);
QString AddAngleBrackets(QStringView text);

// The text itself when IsBracketed, else AddBrackets.
QString EnsureBracketed(QStringView text);

// AddQuotes when NeedsQuotes, else the text unchanged.
QString QuoteIfNeeded(QStringView text);

// AddQuotes when the text holds "," or ";", or both "[" and "]", or begins or ends with a blank;
// a blank inside alone does not quote.
QString QuoteForParameter(QStringView text);

// The text between apostrophes; between two "&quot;" when it holds an apostrophe itself.
QString QuoteAttribute(QStringView text);

// For a text longer than one character, one leading opener removed when present, then one
// trailing closer when present, each end on its own ("[a" gives "a", a text of two quotes gives
// the empty text). Shorter texts are returned unchanged.
QString StripBrackets(QStringView text);
QString StripQuotes(QStringView text);
QString StripBraces(QStringView text);
// The same, each end losing a double quote or an apostrophe; the two ends need not match.
QString StripQuotesOrApostrophes(QStringView text);

// Both ends removed only when the text is longer than one character and has both ("<a" stays).
QString StripAngleBrackets(QStringView text);
QString StripParentheses(QStringView text);

// Every a-z inside "[" ... "]" upper-cased; a "[" starts upper-casing, a "]" ends it.
QString UpperCaseBracketed(QStringView text);

// Pairs and balance

// The innermost open/close pair as the sequence helper FindInnermostPair finds it (the last open
// before the first close after it; close 0 when none follows, both 0 without an open), except
// that everything from a startMark up to the next endMark is skipped.
PairPositions FindInnermostPairOutsideQuotes(
    QStringView text, QChar open, QChar close, QChar endMark, QChar startMark);

// Position of the first ch at or after start (below 1 counts as 1) that is not inside a part
// enclosed by quote characters; every quote from the start of the text toggles. 0 when none.
int32_t PosOutsideQuotes(QChar ch, QStringView text, QChar quote, int32_t start);

// Whether the span from..to stands inside an open/close pair: an unmatched open to the left of
// from and an unmatched close to the right of to. False unless text holds both characters.
bool IsEnclosedBy(QStringView text, int32_t from, int32_t to, QChar close, QChar open);

// Balance of the three bracket kinds. Parentheses between double quotes do not count; square
// brackets and braces count wherever they stand. Only the counts are tested, not the order.
struct BalanceCheck {
    bool Parentheses = true;
    bool Brackets = true;
    bool Braces = true;
    bool All = true;
    friend bool operator==(const BalanceCheck&, const BalanceCheck&) = default;
};
BalanceCheck CheckBalance(QStringView text);

// The rightmost comparison operator outside double quotes and braces. Codes: 1 "=" or "==",
// 2 "<>", 3 ">", 4 "<", 5 ">=", 6 "<=", 7 "@" (contains), 8 "#" (does not contain). Position 0,
// code 0 and an empty text when there is none.
struct ComparisonOperator {
    int32_t Position = 0;
    int32_t Code = 0;
    QString Text;
    friend bool operator==(const ComparisonOperator&, const ComparisonOperator&) = default;
};
ComparisonOperator FindComparisonOperator(QStringView text);

// Numbers, angles and rectangles

// The integer of text (TryStrToInt). Otherwise 0; when error is still empty it becomes
// "<lineNo>: integer value is not valid <text>", so a caller can read many values and report
// only the first bad one.
int32_t ParseIntOrReport(QStringView text, int32_t lineNo, QString& error);

// p (negative as 0) * 255 / 100, truncated and not capped at 255 (200 gives 510); clamped to the
// int32 range.
int32_t PercentToByte(int32_t p);

// 45 to 134 or 225 to 314 degrees, bounds included; other angles (negative ones, 360 and more)
// are not near vertical.
bool IsNearVerticalAngle(double angle);

// The group (1 to 6) of the frame anchor named exactly anchor (case-sensitive); 0 when none.
int32_t FrameAnchorKind(QStringView anchor);

// The largest x + w and the largest y + h, starting from 0, over the rectangle texts with exactly
// four comma-separated values x, y, w, h ("." as decimal separator). A pair whose values do not
// both read as numbers is skipped.
struct ExtentD {
    double Width = 0;
    double Height = 0;
    friend bool operator==(const ExtentD&, const ExtentD&) = default;
};
ExtentD RectListExtent(const QStringList& rects);


// The rectangle text x, y, w, h scaled from the reference size to the target size, each edge
// rounded half to even: left = x * targetW / refW, right = (x + w) * targetW / refW, and so on.
// All zero unless the text has exactly four values that read as numbers and both reference sizes
// are non-zero.
EdgeRect ScaleRectText(double targetW, double targetH, double refW, double refH, QStringView rect);

// Texts and lists

// The number of positions at which sub occurs, overlapping ones counted ("aaa", "aa" gives 2);
// 0 for an empty sub or one longer than text.
int32_t CountOverlapping(QStringView text, QStringView sub);

int32_t IfThenInt(bool flag, int32_t a, int32_t b);
double IfThenFloat(bool flag, double a, double b);
QString IfThenStr(bool flag, const QString& a, const QString& b);

// Items first to last (0-based, both included) joined by "," without quoting; first -1 means 0
// and last -1 the last item. Indexes outside the list are clamped to it; empty when last is
// below first.
QString JoinStrings(const QStringList& list, int32_t first, int32_t last);

// JoinStrings, but empty unless at least one joined item IsBracketed or IsBraced.
QString JoinRefItems(const TStringListD& list, int32_t first, int32_t last);

// Every occurrence of each of chars replaced by its decimal code between backslashes ("," gives
// \44\): undone by the character-code decoding of the brace expansion.
QString EncodeCharCodes(QStringView text, QStringView chars);

// The file name trimmed, without * ? " < >, with every "\" turned into "/" (both mean the
// separator in scripts).
QString NormalizePath(QStringView fileName);

// The decimal places of the value's general number text: the characters after "."; in exponent
// notation the places the written value has (1.5E-5 gives 6, 1.5E20 gives 0). 0 for whole
// numbers, NaN and infinities.
int32_t DecimalPlaces(double value);

// Expands the item at index (0-based) when it is a numbered span "prefix<from>..prefix<to>": the
// two sides split at their first digit must have equal prefixes and integer number parts. The
// item is replaced by prefix+from, prefix+from+1, ..., prefix+to (nothing when to < from); when
// either number part has a leading zero, all numbers are zero-padded to the longer part
// ("A08..A10" gives A08, A09, A10). At most RangeExpansionLimit items are inserted. Any other
// item, or an index outside the list, leaves the list as it is.
void ExpandNumberedSpan(TStringListD& list, int32_t index);
