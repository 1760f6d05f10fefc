// Expansion of the brace expressions, character codes and label references of script texts.
//
// "{...}" pairs are expanded innermost first: label elements {name?k}, substrings {text:from,len},
// number masks {valueZmask}, repeats {textXcount} and numeric expressions. Then "\65\" character
// codes become characters and «name» label references become label values.
//
// Work is bounded: a text may go through ExpandRoundLimit replacements, grow to
// ExpandLengthLimit characters and be rewritten until ExpandWorkLimit characters have been
// written; past any bound the expansion stops where it is and the optional error text says so. Evaluation problems (a zero divisor) are reported the same way.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class LabelList;
struct TarCounters;

inline constexpr int32_t ExpandRoundLimit = 10000;
inline constexpr qsizetype ExpandLengthLimit = 1'000'000;
// Many rounds on a text near the length bound would copy gigabytes.
inline constexpr qsizetype ExpandWorkLimit = 16 * ExpandLengthLimit;

// Expands text for the card of context; counters used by the expressions advance in context.
// Without labels the label forms are left alone. With charCodes the "\n\" codes are decoded.
// error (optional) receives the first problem met, or stays empty.
QString ExpandTextExpressions(QStringView text, TarCounters& context, const LabelList* labels, bool charCodes,
    QString* error = nullptr);

// The same expansion of a text held in a QString. A long text whose brace expressions are plain
// arithmetic (only digits, ".", blanks, "+", "-", "*", "/", "^" and parentheses between its
// braces; a linked column written in braces is one) comes out alike for every card and context
// and advances no counter: it is expanded once and kept for as long as the same shared text
// comes back with the labels unchanged.
QString ExpandTextExpressions(const QString& text, TarCounters& context, const LabelList* labels,
    bool charCodes, QString* error = nullptr);

// The variant for HTML and RTF texts, whose expressions stand between open and close: card and
// frame numbers come from the arguments, counters advance only in a private copy of context,
// character codes are always decoded, and there is no substring form, no "(name)" lengths and no
// «name» references.
QString ExpandMarkupExpressions(QStringView text, int32_t cardNumber, int32_t frameNumber, const LabelList* labels,
    const TarCounters& context, QStringView open, QStringView close, QString* error = nullptr);

// Every "(name)" of a label replaced by the label's element count, except for labels whose value
// is itself a label reference; with onlyInBraces, only where the match stands inside "{" "}".
QString ReplaceLabelLengths(QStringView text, const LabelList& labels, bool onlyInBraces);

// "«" to "[" and "»" to "]", and back.
QString GuillemetsToBrackets(QStringView text);
QString BracketsToGuillemets(QStringView text);
