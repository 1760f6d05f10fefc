// Dice: the roll of a counter that DICE made a die, as the expression evaluator asks for it.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

struct TarCounters;

// An exploding face (">>" or "<<") rolls the die again inside its own roll; a chain of such
// rolls stops at this depth, where an exploding face counts its own value only.
inline constexpr int32_t DiceExplosionLimit = 20;

// More dice than this in one roll, or in one roll together with the dice its faces roll in turn
// (exploding faces, faces whose expressions name a die), stop the evaluation (see
// EvaluationScope).
inline constexpr int32_t DiceCountLimit = 1000;

// One roll of the die of counter letter ("D"); the text that replaces the letter and its operands.
//
// In diceRange, diceNumber and diceFlags every "X" becomes a and every "Y" b (the numbers written
// before and after the letter, already defaulted). The faces are RangeToList(diceRange, ascending);
// items that are not numbers stay texts. The first character of diceFlags picks the grouping:
// "+" sum, "*" product, "-" the first minus the others, "#" running absolute difference, "£"
// concatenation, "^" concatenation without repeats; any other character (or none) means: sum
// when every value is an integer, else concatenation. The rest of the flags is the kept count
// (default: every die) and a keep side, "+" the highest (default) or "-" the lowest; the dice
// beyond the count are dropped one by one, each the first lowest (first highest) value, numbers
// compared as numbers under the numeric groupings and texts ordinally under the concatenations.
// The number of dice is diceNumber evaluated and rounded, at least 1.
//
// Each die picks a face with ScriptRandom::Process(). A face ending in ">>" ("<<") becomes
// "{face+letter}" ("{face-letter}"), a further roll of the same counter with its defaults; a face
// ending in "**" is rolled again, at most reroll times (none for a reroll below 1); a face holding
// "{" and "}" is evaluated with EvalExpression on context. Numeric results are written as
// ExpressionNumberText.
//
// Where nothing is defined: a kept count below 1 keeps no die (numeric groupings give 0, the
// concatenations the empty text); a face that is not a number counts as 0 under a numeric
// grouping; a die without faces gives 0 and reports it. The roll shares the work bounds of the
// evaluation it belongs to (see EvaluationScope): once stopped it gives 0. error, when given,
// receives the first problem of the roll (see EvalExpression).
QString RollDice(QStringView letter, QStringView diceRange, QStringView diceNumber, QStringView diceFlags,
    int32_t a, int32_t b, int32_t reroll, TarCounters& context, QString* error = nullptr);
