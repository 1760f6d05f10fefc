// The operations of CALC, one per flag letter or letter pair. Each takes value texts (sequences)
// and returns its output text; the CALC call runs them in a fixed order and joins their outputs.
#pragma once

#include <QString>

class TDeck;

// Sine, cosine and tangent of each numeric element taken as degrees, rounded to 10 decimals;
// the tangent is 0 where the rounded cosine is 0. Elements are expanded first; non-numbers
// leave no slot.
QString CalcSin(TDeck& deck, const QString& values);
QString CalcCos(TDeck& deck, const QString& values);
QString CalcTan(TDeck& deck, const QString& values);
// Inverse sine, cosine and tangent in degrees, rounded to 10 decimals; the inverse sine and
// cosine skip a value outside -1..1 like a non-number.
QString CalcArcSin(TDeck& deck, const QString& values);
QString CalcArcCos(TDeck& deck, const QString& values);
QString CalcArcTan(TDeck& deck, const QString& values);
QString CalcAbs(TDeck& deck, const QString& values);

// The code (0..255) of every character of every element; AB|C gives 65|66|67.
QString CalcCharCodes(const QString& values);
// The character of each integer element (decimal or "$" hexadecimal), its low 8 bits.
QString CalcCodeChars(const QString& values);
// The folder part (up to the last separator or ":") and the name part of each element.
QString CalcFilePath(const QString& values);
QString CalcFileName(const QString& values);

// Largest (takeLargest) or smallest element; a non-number counts as 0.
QString CalcMaxMinOf(TDeck& deck, const QString& values, bool takeLargest);
// Red (1), green (2) or blue (3) of each colour text as a decimal; a text shorter than 7
// characters leaves an empty slot.
QString CalcColorComponent(const QString& values, int component);
// The sequence rotated count times, up (the first element to the end) or downward; a negative
// count turns the other way.
QString CalcShift(const QString& values, int count, bool downward);
// The condition evaluated for cards 1..n, n the longest label sequence it holds:
// "_TRUE_" or "_FALSE_" per card.
QString CalcLogical(TDeck& deck, const QString& condition);
// Element-wise larger or smaller of two sequences, each taken cyclically.
QString CalcMaxMinPair(TDeck& deck, const QString& values1, const QString& values2, bool takeLargest);
// Each file name with its extension replaced by the matching element (which holds its own ".").
QString CalcChangeExt(const QString& names, const QString& extensions);
// The element-wise mean colour of two colour sequences, as "#RRGGBB".
QString CalcColorMix(TDeck& deck, const QString& colors1, const QString& colors2);
// How often each element of substrings (taken cyclically) occurs in the matching text.
QString CalcCount(const QString& texts, const QString& substrings);
