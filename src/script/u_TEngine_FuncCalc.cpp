// CALC: the flag letters pick operations on the values; their outputs are run together.
#include "u_TEngine.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TLog.h"
#include "u_Function_Calc.h"

#include <numbers>

namespace {

// Code handed to WrongFunction when the CALC arguments are wrong.
constexpr int32_t kCalc = 3;
// The letters IsFlagsText accepts, matching the list in the problem message. An accepted letter
// may still do nothing in a given form. D, for example, adds nothing to the one-value output, and
// S adds nothing to the two-value output.
const QString kCalcLetters = QStringLiteral("SCTROGPMNAIHEFDX123JKLU");

// The operations of the one-value form in the order their outputs are appended.
QString CalcOneValue(TDeck& deck, const QString& flags, const QString& v)
{
    QString out;
    // Each operation is wrapped in a lambda, so only the selected ones run. The order of the add
    // calls, not the order of the letters in the flags, decides the output order. For example,
    // flags "CS" give the sine text before the cosine text.
    const auto add = [&](QChar letter, auto op) {
        if (flags.contains(letter))
            out += op();
    };
    add(u'S', [&] { return CalcSin(deck, v); });
    add(u'C', [&] { return CalcCos(deck, v); });
    add(u'T', [&] { return CalcTan(deck, v); });
    add(u'R', [&] { return CalcArcSin(deck, v); });
    add(u'O', [&] { return CalcArcCos(deck, v); });
    add(u'G', [&] { return CalcArcTan(deck, v); });
    add(u'A', [&] { return CalcAbs(deck, v); });
    add(u'I', [&] { return CalcCharCodes(v); });
    add(u'H', [&] { return CalcCodeChars(v); });
    add(u'E', [&] { return CalcFilePath(v); });
    add(u'F', [&] { return CalcFileName(v); });
    // M and N share one helper and differ only in its boolean argument. The two-value form pairs
    // them the same way with CalcMaxMinPair.
    add(u'M', [&] { return CalcMaxMinOf(deck, v, true); });
    add(u'N', [&] { return CalcMaxMinOf(deck, v, false); });
    add(u'1', [&] { return CalcColorComponent(v, 1); });
    add(u'2', [&] { return CalcColorComponent(v, 2); });
    add(u'3', [&] { return CalcColorComponent(v, 3); });
    // In the one-value form, J and K shift by a fixed 1. The two-value form takes the amount from
    // the second value instead.
    add(u'J', [&] { return CalcShift(v, 1, false); });
    add(u'K', [&] { return CalcShift(v, 1, true); });
    add(u'L', [&] { return CalcLogical(deck, v); });
    return out;
}

QString CalcTwoValues(TDeck& deck, const QString& flags, const QString& v1, const QString& v2)
{
    QString out;
    const auto add = [&](QChar letter, auto op) {
        if (flags.contains(letter))
            out += op();
    };
    // The second value read as an integer is the shift amount for J and K, with 1 when it is not
    // an integer. For example, "3" shifts by 3 and "x" by 1. It is computed even when neither
    // letter is set.
    const int count = TryStrToInt(v2).value_or(1);
    add(u'M', [&] { return CalcMaxMinPair(deck, v1, v2, true); });
    add(u'N', [&] { return CalcMaxMinPair(deck, v1, v2, false); });
    add(u'D', [&] { return CalcChangeExt(v1, v2); });
    add(u'X', [&] { return CalcColorMix(deck, v1, v2); });
    add(u'J', [&] { return CalcShift(v1, count, false); });
    add(u'K', [&] { return CalcShift(v1, count, true); });
    add(u'U', [&] { return CalcCount(v1, v2); });
    return out;
}

} // namespace

QString TEngine::FuncCalc(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    // CALC takes the flags plus at most two values.
    if (items.isEmpty() || items.size() > 3)
        return WrongFunction(kCalc, arguments, items);
    // Flags are uppercased first, so lower-case letters work the same.
    const QString flags = UpperAscii(items[0]);
    if (!IsFlagsText(flags, kCalcLetters, false)) {
        m_log.AddProblem(QStringLiteral("Invalid CALC flags <") + flags
                + QStringLiteral(">, only S/C/T/R/O/G/P/M/N/A/I/H/E/F/D/X/1/2/3/J/K/L/U are accepted"),
            m_lineText);
        m_valid = false;
        // A bad flag string logs a problem and clears m_valid. The arguments come back joined, or
        // empty when only the flags were given.
        return items.size() == 1 ? QString() : FunctionResult(items.join(QString()));
    }
    // With no value, only P yields anything (pi), and every other letter gives empty text.
    if (items.size() == 1)
        return flags.contains(u'P') ? FloatToGeneral(std::numbers::pi) : QString();
    const QString v1 = items[1].trimmed();
    // Two items run the one-value operations and three run the two-value ones. Letters belonging
    // only to the other form are ignored.
    if (items.size() == 2)
        return FunctionResult(CalcOneValue(deck, flags, v1));
    return FunctionResult(CalcTwoValues(deck, flags, v1, items[2].trimmed()));
}
