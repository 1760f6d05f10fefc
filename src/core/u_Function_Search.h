// Plain-text questions the script passes ask again and again: where, how often, which bracket.
//
// Positions are 1-based with 0 for "not found"; comparisons are exact (case-sensitive). Wherever
// quoting is mentioned, a double quote opens a quoted part and the next one closes it; an
// unclosed quote runs to the end of the text. Nothing here reports errors.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <optional>

// The text with a-z mapped to A-Z and every other character kept (the script's upper-casing).
QString UpperAscii(QStringView text);
// The text with A-Z mapped to a-z and every other character kept.
QString LowerAscii(QStringView text);
// Every blank and "|" kept, the first character and each one after a blank or "|" upper-cased and
// every other letter lower-cased (a-z and A-Z only): each word of each element capitalised.
QString CapitalizeWords(QStringView text);

// Positions

// Start of the n-th occurrence of sub in text (n 0 counts as 1), overlapping occurrences
// counted: from the left for n > 0, from the right for n < 0. 0 when there are fewer
// occurrences or sub is empty.
int32_t FindOccurrence(QStringView sub, QStringView text, int32_t n);

// Start of the last occurrence of sub in text; 0 when there is none or sub is empty.
int32_t LastPos(QStringView sub, QStringView text);

// Start of the last occurrence of sub that begins at or before start and lies wholly inside
// text; 0 when there is none, sub is empty or start < 1.
int32_t LastPosFrom(QStringView sub, QStringView text, int32_t start);

// First position outside quoted parts where text continues with sub; a double quote is never a
// start. 0 when there is none, sub is empty or text is shorter than sub.
int32_t PosUnquoted(QStringView sub, QStringView text);

// The index (from 0) of word among words, compared exactly; none when absent.
std::optional<uint8_t> WordIndex(QStringView word, std::initializer_list<const char16_t*> words);

// Position of the ")" that closes the first "(" outside quoted parts; 0 when it is not closed.
// A ")" before the first "(" is counted against it, so ")(a)" gives 0.
int32_t FindClosingParen(QStringView text);

// Positions of an opener at depth 1 and of the closer that ends it; 0 for each one not found.
struct PairPositions {
    int32_t open = 0;
    int32_t close = 0;
    friend bool operator==(const PairPositions&, const PairPositions&) = default;
};

// The last top-level pair of open/close in text, quotes not considered: "(a)(b)" gives 4 and 6,
// "(a(b))" 1 and 6. A surplus closer moves the closing position to it.
PairPositions FindOuterPair(QChar open, QChar close, QStringView text);

// Counting (all give 0 for an empty text)

int32_t CountChar(QStringView text, QChar ch);

// Non-overlapping occurrences of sub found from left to right ("aaaa", "aa" gives 2); 0 for an
// empty sub.
int32_t CountSubstring(QStringView text, QStringView sub);

// The same count as CountSubstring with the arguments the other way round.
int32_t CountOccurrences(QStringView sub, QStringView text);

// CountOccurrences with both texts upper-cased (a-z only).
int32_t CountTextOccurrences(QStringView sub, QStringView text);

// Occurrences of ch outside quoted parts; ch is never the double quote.
int32_t CountUnquotedChar(QStringView text, QChar ch);

// Occurrences of ch outside quoted parts where (), [] and {} are all balanced so far (each kind
// on its own; an unmatched closer keeps its kind unbalanced). A bracket passed as ch is judged
// by the nesting before it.
int32_t CountTopLevelChar(QStringView text, QChar ch);

// Occurrences of a minus occurrences of b.
int32_t CountBalance(QStringView text, QChar a, QChar b);

// Position of the second occurrence of sub (it may overlap the first) minus that of the first;
// 0 when there are fewer than two or sub is empty.
int32_t DistanceBetweenCopies(QStringView text, QStringView sub);

// Tests

bool HasUnquotedSemicolon(QStringView text);
bool HasSquareBracket(QStringView text);
bool HasBrace(QStringView text);
bool HasAngleBracket(QStringView text);

// Exactly one of BMP, JPG, PNG, GIF, GIFA, TIF, PDF (case-sensitive).
bool IsOutputFormatName(QStringView text);

// A linked-data row switched off: it starts with ";", or with a double quote and then ";".
bool IsCommentedRow(QStringView cell);

// Only digits, ".", ",", blanks and "|", with at least one "," and one "|" (false when empty).
bool IsNumericSequenceText(QStringView text);

// Filters and rewrites

// The characters of text that occur (KeepChars) or do not occur (DropChars) in set, in order.
QString KeepChars(QStringView text, QStringView set);
QString DropChars(QStringView text, QStringView set);

// The text without carriage returns and line feeds.
QString RemoveLineBreaks(QStringView text);
// The same for an RTF text: a line break that ends a control word ("\par" and the break before
// "Hello") becomes one blank, which ends the word as the break did.
QString RemoveRtfLineBreaks(QStringView text);

// The text without blanks (code 32), upper-cased (a-z only).
QString UpperCaseNoSpaces(QStringView text);

// The text without its quoted parts (quotes included) and with every from outside them turned
// into to. An unclosed quote drops the rest of the text.
QString StripQuotedReplaceChar(QStringView text, QChar from, QChar to);

// Each distinct character, in order of first appearance, replaced everywhere by the next code
// from 127 up ("abca" gives 127, 128, 129, 127). A character that equals an earlier replacement
// is taken as that replacement. Past 129 distinct characters the codes go on beyond 255.
QString RecodeDistinctChars(QStringView text);

// The text repeated count times; empty for count < 1.
QString RepeatText(QStringView text, int32_t count);

// The file name without its extension: from the last "." after the last "/" or "\" on. A name
// without such a "." is returned unchanged; ".txt" gives an empty text.
QString StripFileExt(QStringView fileName);

// Brackets and slashes

// The part between the first "[" and the first "]"; empty when either is missing or "]" comes
// first.
QString BracketContent(QStringView text);

// "[" + text + "]"; empty for an empty text.
QString Bracketed(QStringView text);

// Visual-editor labels: when text begins with "[" and holds a "]", returns the name between the
// first "[" and the first "]" and removes every "[name]" from text. Otherwise returns an empty
// name and leaves text unchanged.
QString ExtractBracketPrefix(QString& text);

// The part before (after) the first "/"; empty when there is none.
QString PartBeforeSlash(QStringView text);
QString PartAfterSlash(QStringView text);
// The distinct non-empty parts before the first "/" of the items, in item order, compared
// without regard to case: the groups of a list of frame names.
QStringList DistinctPrefixes(const QStringList& items);
