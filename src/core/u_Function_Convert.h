// Conversions between numbers and their texts, and the rounding rules every unit shares.
//
// Script numbers use "." as the decimal separator whatever the process locale; nothing here
// reads the locale. Bad input never throws: the Try functions return no value, the Def ones
// the default.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Nearest integer with halves to the even neighbour (the script's "rounded").
// NaN gives 0; values beyond the int64 range are clamped.
int64_t RoundHalfEven(double value);

// RoundHalfEven clamped to the int32 range.
int32_t RoundToInt32(double value);

// A 64-bit value held within the int32 range.
int32_t ClampToInt32(int64_t value);

// Truncation toward zero; NaN gives 0, out-of-range values are clamped.
int64_t TruncToInt64(double value);

// Value * Numerator / Denominator with a 64-bit intermediate, rounded half away from zero.
// A zero denominator or a result outside int32 gives -1, as the platform's MulDiv does.
int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator);

// A whole text as a decimal int32: leading blanks, an optional sign, then digits only.
// Empty text, other characters or overflow give no value.
std::optional<int32_t> TryStrToInt(QStringView text);
int32_t StrToIntDef(QStringView text, int32_t fallback);

// The value of the text's leading blanks, optional sign and digits, clamped to the int32 range;
// whatever follows is ignored and a text without leading digits gives 0 ("12a" gives 12).
int32_t LeadingInt32(QStringView text);

// A whole text as a double with "." as separator: blanks around it, optional sign, digits with
// an optional fraction and an optional exponent ("1.5", ".5", "5.", "-2E3"). No "inf" or "nan":
// a text beyond a double's range gives no value, one too small for a double reads as 0.
std::optional<double> TryStrToFloat(QStringView text);
double StrToFloatDef(QStringView text, double fallback);

// The general number text: the shortest form with up to 15 significant digits, "." as the
// separator, fixed notation for magnitudes from 1E-4 up to 15 integer digits and exponent
// notation otherwise (1E-5, 1.5E20). NaN gives "NAN", infinities "INF" and "-INF".
QString FloatToGeneral(double value);
