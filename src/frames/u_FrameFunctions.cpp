/*
 * Expands the frame functions inside a label's value. A table gives each function its accepted
 * parameter counts, its optional flag letters and its handler. EvalFrameFunction walks that table
 * in order, finds each call ignoring letter case, checks it, and splices the handler's quoted
 * result over the call. The handlers are thin wrappers that pass the label's bracket-free name,
 * either upper-cased or as written, to generator and selection routines. Exported helpers report
 * failures, check flag letters and frame groups, and rename slash-named frames.
 */
#include "u_FrameFunctions.h"

#include "core/u_Const_Functions.h" // FunctionCallSyntax
#include "core/u_Function_Lines.h" // WrongFunctionMsg
#include "core/u_Function_Search.h" // FindClosingParen, RemoveLineBreaks, UpperAscii
#include "core/u_Function_Text.h" // QuoteIfNeeded, StripBrackets
#include "core/u_Function_Validators.h" // IsFlagsText
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_ScriptLine.h"

#include <array>
#include <optional>

namespace {

using FrameHandler = QString (*)(ScriptLine&, TDeck&, const QString& labelName, const QStringList& params);

// The label's name without brackets, upper-cased: the base of the frame names and their group.
QString UpperBaseName(const QString& labelName)
{
    return UpperAscii(StripBrackets(labelName));
}

QString FrameBox(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateBoxGrid(engine, deck, UpperBaseName(labelName), params);
}

QString FrameHex(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateHexGrid(engine, deck, UpperBaseName(labelName), params);
}

QString FrameClock(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateClockFrames(engine, deck, UpperBaseName(labelName), params);
}

QString FrameBar(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateBarFrames(engine, deck, UpperBaseName(labelName), params);
}

QString FrameBezier(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateBezierFrames(engine, deck, UpperBaseName(labelName), params);
}

// The label's name without brackets as written: the base of the functions over existing frames.
QString PlainBaseName(const QString& labelName)
{
    return StripBrackets(labelName);
}

QString FrameList(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateFrameList(engine, deck, PlainBaseName(labelName), params);
}

QString FrameSub(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateFrameSub(engine, deck, PlainBaseName(labelName), params);
}

// Counting needs neither the engine nor the label's name, only the parameters.
QString FrameCount(ScriptLine&, TDeck& deck, const QString&, const QStringList& params)
{
    return CountFrames(deck, params);
}

QString FrameMeld(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateFrameMeld(engine, deck, PlainBaseName(labelName), params);
}

QString FrameLine(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return SelectFramesAlongLine(engine, deck, PlainBaseName(labelName), params);
}

QString FrameDisk(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return SelectFramesInDisk(engine, deck, PlainBaseName(labelName), params);
}

QString FrameRect(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return SelectFramesInRect(engine, deck, PlainBaseName(labelName), params);
}

QString FrameTri(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return SelectFramesInTriangle(engine, deck, PlainBaseName(labelName), params);
}

QString FrameNet(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return SelectFrameNet(engine, deck, PlainBaseName(labelName), params);
}

QString FramePer(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateSideFrames(engine, deck, PlainBaseName(labelName), params);
}

QString FrameMaze(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateMaze(engine, deck, PlainBaseName(labelName), params);
}

QString FrameTrans(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateTransformedFrames(engine, deck, PlainBaseName(labelName), params);
}

QString FramePattern(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GeneratePatternFrames(engine, deck, PlainBaseName(labelName), params);
}

QString FrameImage(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateImageFrames(engine, deck, PlainBaseName(labelName), params);
}

QString FrameMosaic(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return GenerateMosaicFrames(engine, deck, UpperBaseName(labelName), params);
}

QString FramePathCall(ScriptLine& engine, TDeck& deck, const QString& labelName, const QStringList& params)
{
    return SelectFramePath(engine, deck, PlainBaseName(labelName), params);
}

// One row of the table below. Name followed by "(" is what is searched for, and RunFrameCall
// applies the count and flag checks before calling Handler.
struct FrameFunctionSpec {
    const char16_t* Name;
    // Bit n set: n parameters are accepted; with OrMore, every count from 32 on as well.
    uint32_t Counts;
    bool OrMore;
    // The flag parameter's position, -1 without one; its letters and their list in the message.
    int32_t FlagIndex;
    const char16_t* FlagLetters;
    const char16_t* AllowedList;
    // Leaves a call that begins the value with a frame reference for a later step of the label
    // pass, once the reference is resolved.
    bool WaitsForReference;
    FrameHandler Handler;
};

// Sets bits lo to hi inclusive, e.g. CountRange(6, 9) is bits 6 to 9, 0x3C0. hi must stay below 32
// for the shift to be defined.
constexpr uint32_t CountRange(int lo, int hi)
{
    uint32_t mask = 0;
    for (int n = lo; n <= hi; ++n)
        mask |= 1u << n;
    return mask;
}

constexpr uint32_t CountOf(int n)
{
    return 1u << n;
}

// Bits 1 to 31, used with OrMore set, so every count except 0 is accepted.
constexpr uint32_t OneOrMore = CountRange(1, 31);

// In the order the functions are evaluated.
constexpr std::array<FrameFunctionSpec, 21> FrameFunctions { {
    { u"FRAMEBOX", CountRange(6, 9), false, 6, u"LNPCER.-_WB", u"L/N/P/C/E/R/./-/_/W/B", true, FrameBox },
    { u"FRAMEHEX", CountRange(5, 10), false, 5, u"LNPC2EOI.-_XSAMFT", u"L/N/P/C/2/E/O/I/./-/_/X/S/A/M/F/T",
        true, FrameHex },
    { u"FRAMELIST", OneOrMore, true, -1, u"", u"", false, FrameList },
    { u"FRAMEIMAGE", CountRange(3, 5), false, -1, u"", u"", false, FrameImage },
    { u"FRAMELINE", CountOf(2), false, -1, u"", u"", false, FrameLine },
    { u"FRAMEDISK", CountRange(2, 3), false, 2, u"OHCRA", u"O/H/C/R/A", false, FrameDisk },
    { u"FRAMERECT", CountOf(2), false, -1, u"", u"", false, FrameRect },
    { u"FRAMETRI", CountRange(3, 4), false, 3, u"OI", u"I/O", false, FrameTri },
    { u"FRAMEMELD", OneOrMore, true, -1, u"", u"", false, FrameMeld },
    // FRAMEPER checks its flags without V, N and E; FRAMEMAZE goes on after invalid flags.
    { u"FRAMEPER", CountRange(2, 4), false, -1, u"", u"", false, FramePer },
    { u"FRAMEMAZE", CountRange(3, 7), false, -1, u"", u"", false, FrameMaze },
    { u"FRAMESUB", CountOf(2), false, -1, u"", u"", false, FrameSub },
    { u"FRAMECLOCK", CountRange(7, 9) | CountRange(11, 13), false, 12, u"ILRSP", u"I/L/R/S/P", true,
        FrameClock },
    { u"FRAMEBAR", CountRange(7, 8), false, -1, u"", u"", false, FrameBar },
    { u"FRAMEBEZIER", CountRange(11, 13), false, -1, u"", u"", false, FrameBezier },
    { u"FRAMEMOSAIC", CountRange(5, 8), false, -1, u"", u"", false, FrameMosaic },
    { u"FRAMECOUNT", OneOrMore, true, -1, u"", u"", false, FrameCount },
    { u"FRAMENET", CountRange(2, 5), false, 4, u"LF1234", u"L/F/1/2/3/4", false, FrameNet },
    // FRAMETRANS reports invalid flags and goes on.
    { u"FRAMETRANS", CountOf(3) | CountRange(5, 8), false, -1, u"", u"", false, FrameTrans },
    // FRAMEPATH checks its group before its flags, itself.
    { u"FRAMEPATH", CountRange(2, 4), false, -1, u"", u"", false, FramePathCall },
    { u"FRAMEPATTERN", CountRange(3, 4), false, 3, u"LNPCER.-_", u"L/N/P/C/E/R/./-/_", false, FramePattern },
} };

bool AcceptsCount(const FrameFunctionSpec& spec, qsizetype count)
{
    // Counts from 32 up do not fit in the mask and depend only on OrMore. E.g. FRAMECLOCK accepts
    // 7 to 9 and 11 to 13, so a call with 10 parameters fails.
    if (count >= 32)
        return spec.OrMore;
    return (spec.Counts >> count) & 1u;
}

// Where one call stands in the value: [Start, End) is replaced, Params lies between its parentheses.
struct FrameCallPlace {
    qsizetype Start = 0;
    // Just past the closing ")".
    qsizetype End = 0;
    QString Params;
};

std::optional<FrameCallPlace> FindFrameCall(const QString& value, const FrameFunctionSpec& spec)
{
    const QString prefix = QString::fromUtf16(spec.Name) + u'(';
    // The prefix includes "(", so "FRAMEPATH(" never matches inside "FRAMEPATTERN(", and the
    // search ignores letter case.
    const qsizetype start = UpperAscii(value).indexOf(prefix);
    if (start < 0)
        return std::nullopt;
    const qsizetype open = start + prefix.size() - 1;
    // The ")" that closes this call's own "(", so that a call after other parentheses is whole.
    const int32_t close = FindClosingParen(QStringView(value).mid(open));
    // close is the 1-based place of ")" counted from "(", and 0 when there is none, so an unclosed
    // call stays as text. Example: in "X FRAMESUB(a,b) Y", open is 10 and close 5, giving End 15
    // and Params "a,b".
    if (close == 0)
        return std::nullopt;
    // A waiting call at the very start whose parameters open with "<" is left alone. Because this
    // returns no place, the while loop ends for this function, so no later call of it in the value
    // is expanded either.
    if (spec.WaitsForReference && start == 0 && QStringView(value).mid(open + 1).startsWith(u'<')
        && value.contains(u'>'))
        return std::nullopt;
    return FrameCallPlace { start, open + close, value.mid(open + 1, close - 2) };
}

bool PassesFlagCheck(ScriptLine& engine, const FrameFunctionSpec& spec, const QStringList& params)
{
    // A flag parameter is checked only when the call includes it: FRAMEDISK's flags are at index
    // 2, so a call with two parameters passes without a check. Flags are compared upper-cased.
    if (spec.FlagIndex < 0 || spec.FlagIndex >= params.size())
        return true;
    return PassesFrameFlags(engine, QStringView(spec.Name), UpperAscii(params[spec.FlagIndex]),
        QStringView(spec.FlagLetters), QStringView(spec.AllowedList));
}

QString RunFrameCall(ScriptLine& engine, TDeck& deck, const QString& labelName, const FrameFunctionSpec& spec,
    const QString& value, const QString& paramsText)
{
    TStringListD params;
    params.SetCommaText(paramsText);
    const QString name = QString::fromUtf16(spec.Name);
    // On either failure the call is replaced by its joined parameters, which no longer carry the
    // function name. EvalFrameFunction therefore moves on instead of finding the same call again.
    if (!AcceptsCount(spec, params.size())) {
        // A value with wildcards waits for frames not generated yet: failing quietly keeps the log
        // free of the steps before the one that resolves it.
        if (!value.contains(u'*') && !value.contains(u'?'))
            engine.Log().AddProblem(WrongFunctionMsg(FunctionCallSyntax(name)) + value, engine.LineText());
        // The line is marked invalid even when the report is skipped.
        engine.SetValid(false);
        return ParameterTrace(params);
    }
    if (!PassesFlagCheck(engine, spec, params))
        return ParameterTrace(params);
    // Handlers get the split parameters and the raw label name; each wrapper strips the brackets
    // itself.
    return spec.Handler(engine, deck, labelName, params);
}

} // namespace

QString EvalFrameFunction(ScriptLine& engine, TDeck& deck, const QString& labelName, const QString& value)
{
    QString result = value;
    // One counter covers all functions, so the limit applies to the total number of calls in the
    // value.
    int64_t calls = 0;
    for (const FrameFunctionSpec& spec : FrameFunctions) {
        // Each function is expanded until none of its calls remain, including calls its own
        // results bring in. A call of an earlier function that appears only in a later result
        // stays unexpanded, because the table is not walked again.
        while (const std::optional<FrameCallPlace> place = FindFrameCall(result, spec)) {
            // A result that brings its own call back would never end.
            if (++calls > ScriptLine::FunctionExpansionLimit) {
                engine.Log().AddProblem(QStringLiteral("Frame function limit: more than %1 calls in <%2>")
                                            .arg(ScriptLine::FunctionExpansionLimit)
                                            .arg(value),
                    engine.LineText());
                engine.SetValid(false);
                // The partly expanded value is returned, with its remaining calls left as text.
                return result;
            }
            const QString outcome = RunFrameCall(engine, deck, labelName, spec, result, place->Params);
            // The outcome is quoted as needed and spliced over [Start, End), so the text after the
            // call follows the new text.
            result = result.left(place->Start) + QuoteIfNeeded(outcome) + result.mid(place->End);
        }
    }
    return result;
}

// Logs the message against the current line and clears the valid flag; PassesFrameFlags reports
// through it.
void ReportFrameFailure(ScriptLine& engine, const QString& message)
{
    engine.Log().AddProblem(message, engine.LineText());
    engine.SetValid(false);
}

QString ParameterTrace(const QStringList& params)
{
    // Parameters are joined with nothing between them, so "a" and "b" give "ab"; line breaks are
    // then removed.
    return RemoveLineBreaks(params.join(QString()));
}

void ApplySlashGroupName(TDeck& deck, const QString& baseName)
{
    // Only a base name containing "/" is changed. For "A/B", frames under "AB" are deleted first
    // and then those under "A/B" are renamed to "AB"; deleting first keeps the renamed frames from
    // being removed.
    if (!baseName.contains(u'/'))
        return;
    const QString shortName = QString(baseName).remove(u'/');
    deck.DeleteFrames(shortName);
    deck.RenameFrames(baseName, shortName);
}

bool PassesFrameFlags(ScriptLine& engine, QStringView function, const QString& flags, QStringView letters,
    QStringView allowedList)
{
    if (IsFlagsText(flags, letters, false))
        return true;
    // Example message: "Invalid FRAMEDISK flags <X>, only O/H/C/R/A are accepted". The list comes
    // from AllowedList, which may order the letters differently from FlagLetters, as FRAMETRI's
    // "I/O" does.
    ReportFrameFailure(engine,
        u"Invalid " + function.toString() + u" flags <" + flags + u">, only " + allowedList.toString()
            + u" are accepted");
    return false;
}

bool CheckSameFrameGroup(ScriptLine& engine, TDeck& deck, QStringView function, const QStringList& names)
{
    if (names.isEmpty())
        return true;
    // The first name's tag is the reference, so the loop's first step always matches. The first
    // differing tag is reported once and ends the check.
    const QString group = deck.FrameTag(names.first());
    for (const QString& name : names) {
        if (deck.FrameTag(name) != group) {
            engine.Log().AddProblem(
                function.toString() + u" function must use frames from the same group", engine.LineText());
            engine.SetValid(false);
            return false;
        }
    }
    return true;
}
