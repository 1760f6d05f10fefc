// Checks of the counter, dice, loop, copy, seed, limit and number directives; the few that the
// build never runs (EXPRESSION, FACTORS, SPECIAL) store their values here, and RANGE moves the
// check's own offset.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"

#include <array>

namespace {

using enum ParamKind;
using enum ParamPresence;

// Maps each directive name to its accepted item counts and its per-item tests, and CheckByTable
// applies them. Items without an entry, such as DICE's item 2 or SET's items 1 and 2, have no rule
// in this table.
const QHash<QString, DirectiveRule>& CounterRules()
{
    // As a function-local static, the table is built once on the first call, and the language
    // makes that first initialisation thread-safe.
    static const QHash<QString, DirectiveRule> rules {
        { "COUNTER",
            { CountsOf({ 3, 4, 5 }),
                { { 0, Range }, { 1, Counter2 }, { 2, Number }, { 3, Number, IfGiven },
                    { 4, Number, IfGiven } } } },
        { "DICE",
            { CountsFrom(3, 8),
                { { 0, Range }, { 1, Counter }, { 3, Expression, IfGiven },
                    { .Index = 4,
                        .Kind = Flags,
                        .When = IfGiven,
                        .Head = u"Invalid DICE flags <",
                        .List = u"+/*/-/#/\u00A3/^",
                        .Letters = u"1234567890+*-#\u00A3^" },
                    { 5, Expression, IfGivenNotEmpty }, { 6, Expression, IfGivenNotEmpty },
                    { 7, Expression, IfGivenNotEmpty } } } },
        { "FOR",
            { CountsOf({ 3, 4 }),
                { { 0, Counter }, { 1, IntegerSeq }, { 2, IntegerSeq }, { 3, IntegerSeq, IfGiven } } } },
        { "NEXT", { CountsOf({ 0 }), {} } },
        { "COPYCARD",
            { CountsOf({ 2, 3 }),
                { { 0, NonEmptyRange }, { 1, NonEmptyRange },
                    { .Index = 2,
                        .Kind = Flags,
                        .When = IfGiven,
                        .Head = u"Invalid COPYCARD flags <",
                        .Letters = u"F",
                        .AllowPipe = false } } } },
        { "SEEDRANGE", { CountsOf({ 2 }), { { 0, Range }, { 1, WholeNumber } } } },
        { "SET", { CountsOf({ 3 }), { { 0, Range } } } },
        { "BASERANGE",
            { CountsOf({ 2 }),
                { { 0, Range }, { .Index = 1, .Kind = OnOff, .Head = u"Invalid BASERANGE  value <" } } } },
        { "LIMIT",
            { CountsOf({ 1, 2 }),
                { { 0, Range },
                    { .Index = 1,
                        .Kind = Keyword,
                        .When = IfGiven,
                        .Head = u"Invalid flag for text <",
                        .List = u"ON/OFF" } } } },
        { "FLAGS", { CountsOf({ 3 }), { { 0, Range } } } },
        { "ORIGIN",
            { CountsFrom(3, 7),
                { { 0, Range }, { 1, Position }, { 2, Position }, { 3, Number, IfGiven },
                    { 4, Number, IfGiven }, { 5, Expression, IfGiven }, { 6, Expression, IfGiven } } } },
    };
    return rules;
}

} // namespace

void ValidationRun::CheckCounterLine(DirectiveLine& line)
{
    CheckByTable(line, CounterRules());
}

void ValidationRun::CheckRangeOffset(DirectiveLine& line)
{
    // Exactly one item is accepted, and it must be expression text; anything else is reported and
    // the current offset is kept.
    if (!AcceptParamCount(line, CountsOf({ 1 })))
        return;
    const QString& offset = line.Params[0];
    if (!IsExpressionText(offset)) {
        ReportWarningSkipLine(QStringLiteral("Invalid expression <") + offset + u'>', line.Index);
        return;
    }
    // The evaluated offset is rounded to a whole number. For example, "2.6" gives 3, which passes
    // the limit test and becomes the offset. The value is widened to 64 bits before std::abs
    // below, because the absolute value of the lowest int32 would overflow.
    const int32_t value = RoundToInt32(EvalForCheck(offset));
    // Every later range's last card is raised by the offset; past this the card count would
    // leave the range the build can walk.
    if (std::abs(int64_t(value)) > MaxCheckCard) {
        ReportWarningSkipLine(QStringLiteral("Invalid RANGE offset <") + offset
                + QStringLiteral(">, only values up to %1 are accepted").arg(MaxCheckCard),
            line.Index);
        return;
    }
    // The offset is stored only after both tests pass, so a rejected RANGE line leaves the earlier
    // offset in force.
    SetRangeOffset(value);
}

// From one to four items fill, in order, the HTML start, the HTML end, the RTF start and the RTF
// end delimiter. Delimiters past the given count keep their earlier values, so two items change
// only the HTML pair.
void ValidationRun::CheckExpressionDelimiters(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 4)))
        return;
    const std::array<QString*, 4> targets { &Deck.HtmlExprStart, &Deck.HtmlExprEnd, &Deck.RtfExprStart,
        &Deck.RtfExprEnd };
    // Indexing targets by i relies on the count check having capped the items at the array's size
    // of four.
    for (qsizetype i = 0; i < line.Params.size(); ++i)
        *targets[size_t(i)] = line.Params[i];
}

// From one to three items set the HTML back, font and space factors in that order; factors past
// the given count are left as they were.
void ValidationRun::CheckFactors(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 3)))
        return;
    const std::array<double*, 3> targets { &Deck.HtmlBackFactor, &Deck.HtmlFontFactor,
        &Deck.HtmlSpaceFactor };
    for (qsizetype i = 0; i < line.Params.size(); ++i) {
        QString& item = line.Params[i];
        // The expansion is written back into line.Params, so anything that reads this line
        // afterwards sees the expanded text.
        if (IsBraced(item))
            item = ExpandForCheck(item);
        // A factor that is no number keeps the one before, without a message.
        if (const std::optional<double> factor = ScriptNumber(item))
            *targets[size_t(i)] = *factor;
    }
}

// From one to four items set the card-number, frame-number, frame-name and line-split characters
// in that order. These characters live in the TDMBase options rather than on Deck.
void ValidationRun::CheckSpecialChars(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 4)))
        return;
    TDMBase& options = DMBase();
    const std::array<QChar*, 4> targets { &options.CardNumberChar, &options.FrameNumberChar,
        &options.FrameNameChar, &options.LineSplitChar };
    for (qsizetype i = 0; i < line.Params.size(); ++i) {
        const QString& item = line.Params[i];
        // Only items that are blank after trimming are skipped. The character stored is the first
        // one of the untrimmed item, so an item such as " x" stores the leading blank.
        if (!TrimBlanks(item).isEmpty())
            *targets[size_t(i)] = item.front();
    }
}
