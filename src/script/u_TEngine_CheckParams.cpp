// The primitives every directive check is written with: accepted counts, the value tests with
// their messages, lengths, switches, keywords, flags and positive sizes.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"

namespace {

// "Invalid color <" with "red" gives "Invalid color <red>".
QString AngledMsg(QStringView prefix, QStringView value)
{
    return prefix + value + u'>';
}

// "Invalid tip <", "X" and "ROUND/SQUARE/FLAT" give "Invalid tip <X>, only ROUND/SQUARE/FLAT are
// accepted".
QString OnlyAcceptedMsg(QStringView head, QStringView value, QStringView list)
{
    return head + value + QStringLiteral(">, only ") + list + QStringLiteral(" are accepted");
}

// The letters joined by "/": "HV" gives "H/V".
QString LetterList(QStringView letters)
{
    // Empty letters give an empty list.
    QString list;
    for (const QChar letter : letters) {
        if (!list.isEmpty())
            list += u'/';
        list += letter;
    }
    return list;
}

// The test and the message prefix of the kinds that are plain validators.
struct PlainTest {
    bool (*Accepts)(QStringView);
    QStringView Prefix;
};

// Maps each kind that one test function decides to that function and its message prefix. Number
// and IntegerSeq share a test but differ in prefix. Kinds left out return nullopt and are handled
// by the switch in TestValue.
std::optional<PlainTest> PlainTestOf(ParamKind kind)
{
    static constexpr QStringView expression = u"Invalid expression <";
    static constexpr QStringView integer = u"Invalid integer expression <";
    static constexpr QStringView colour = u"Invalid color <";
    switch (kind) {
    case ParamKind::Expression:
        return PlainTest { IsExpressionText, expression };
    case ParamKind::Position:
        return PlainTest { IsPercentExprSeqText, expression };
    case ParamKind::PercentExpr:
        return PlainTest { IsPercentExprText, expression };
    case ParamKind::Number:
        return PlainTest { IsNumericExprSeqText, expression };
    case ParamKind::Integer:
        return PlainTest { IsNumericExprText, integer };
    case ParamKind::IntegerSeq:
        return PlainTest { IsNumericExprSeqText, integer };
    case ParamKind::Colour:
        return PlainTest { IsGradientSequenceText, colour };
    case ParamKind::PlainColour:
        return PlainTest { IsColorText, colour };
    case ParamKind::ColourSeq:
        return PlainTest { IsColorSequenceText, colour };
    case ParamKind::Fill:
        return PlainTest { IsFillText, u"Invalid color | keyword <" };
    default:
        return std::nullopt;
    }
}

bool IsWholeNumberText(QStringView text)
{
    return TryStrToInt(text).has_value();
}

} // namespace

void ValidationRun::ReportWrongCount(const DirectiveLine& line)
{
    // The message is the directive's syntax followed by the line's full text.
    ReportWarningSkipLine(WrongDirectiveMsg(DirectiveSyntax(line.Code)) + line.Text, line.Index);
}

// Splits the raw parameter text by commas into line.Params even when the count is wrong. Checks
// must call this before indexing p[i], since the indexes they use are safe only after the count is
// accepted.
bool ValidationRun::AcceptParamCount(DirectiveLine& line, ParamCounts counts)
{
    line.Params.SetCommaText(line.Parts.Params);
    if (counts.Accepts(line.Params.size()))
        return true;
    ReportWrongCount(line);
    return false;
}

// Returns false only for a wrong count. A failing item is reported but leaves the result true.
bool ValidationRun::CheckByRule(DirectiveLine& line, const DirectiveRule& rule)
{
    if (!AcceptParamCount(line, rule.Counts))
        return false;
    for (const ParamRule& param : rule.Rules)
        CheckParam(line, param);
    return true;
}

bool ValidationRun::CheckByTable(DirectiveLine& line, const QHash<QString, DirectiveRule>& table)
{
    const auto rule = table.constFind(line.Parts.Name);
    // A directive name missing from the table counts as passed.
    return rule == table.cend() || CheckByRule(line, *rule);
}

// A missing item passes unless the rule says Always, in which case an empty string is tested. An
// empty item passes under IfGivenNotEmpty.
bool ValidationRun::CheckParam(const DirectiveLine& line, const ParamRule& rule)
{
    const bool given = rule.Index < line.Params.size();
    if (!given && rule.When != ParamPresence::Always)
        return true;
    const QString value = given ? line.Params[rule.Index] : QString();
    if (value.isEmpty() && rule.When == ParamPresence::IfGivenNotEmpty)
        return true;
    return TestValue(line, value, rule);
}

bool ValidationRun::TestValue(const DirectiveLine& line, QStringView value, const ParamRule& rule)
{
    // The plain kinds are tested first, so the switch below sees only the others.
    if (const std::optional<PlainTest> test = PlainTestOf(rule.Kind)) {
        if (test->Accepts(value))
            return true;
        ReportWarningSkipLine(AngledMsg(test->Prefix, value), line.Index);
        return false;
    }
    switch (rule.Kind) {
    case ParamKind::NonEmptyRange:
        // A blank range gets its own message, then falls through so the range is still checked.
        if (TrimBlanks(value).isEmpty()) {
            ReportWarningSkipLine(QStringLiteral("Invalid empty range"), line.Index);
            return false;
        }
        [[fallthrough]];
    case ParamKind::Range: {
        // CheckRange runs even on an invalid range, so it can still raise the highest card; the
        // result is only the validity test.
        const bool valid = IsValidRangeText(value);
        CheckRange(line, value);
        return valid;
    }
    case ParamKind::WholeNumber:
        if (IsWholeNumberText(value))
            return true;
        ReportWarningSkipLine(AngledMsg(u"Invalid integer value <", value), line.Index);
        return false;
    case ParamKind::Counter:
    case ParamKind::Counter2:
        // Counter2 passes true to the counter test; Counter passes false.
        if (IsCounterName(value, rule.Kind == ParamKind::Counter2))
            return true;
        ReportWarningSkipLine(
            AngledMsg(u"Invalid counter <", value) + QStringLiteral(", valid counters are ABCDEFGHIJ"),
            line.Index);
        return false;
    case ParamKind::Flags:
        return FlagsParam(line, value, rule.Letters, rule.AllowPipe, rule.Head, rule.List ? rule.List : u"");
    case ParamKind::Keyword:
        return KeywordParam(line, value, rule.Head, rule.List).has_value();
    case ParamKind::OnOff:
        if (IsOnOffText(value))
            return true;
        ReportWarningSkipLine(OnlyAcceptedMsg(rule.Head, value, u"ON/OFF"), line.Index);
        return false;
    case ParamKind::Test: {
        // With Upper set, both the test and the message see the upper-cased value.
        const QString shown = rule.Upper ? UpperAscii(value) : value.toString();
        if (rule.Accepts(shown))
            return true;
        ReportWarningSkipLine(rule.List ? OnlyAcceptedMsg(rule.Head, shown, rule.List) : AngledMsg(rule.Head, shown),
            line.Index);
        return false;
    }
    default:
        return true;
    }
}

// Keeps the largest card and the line that first reached it. An equal card does not replace that
// line.
void ValidationRun::RaiseHighestCard(int32_t card, int32_t line)
{
    if (card <= m_highestCard)
        return;
    m_highestCard = card;
    m_highestCardLine = line;
}

void ValidationRun::CheckRange(const DirectiveLine& line, QStringView range)
{
    RaiseHighestCard(RangeEnd(range, line.Index, m_highestCard, m_rangeOffset), line.Index);
}

// Tests the value with the given kind, then evaluates it with the deck's counters and converts
// deck units to cm. It returns nullopt after a warning.
std::optional<double> ValidationRun::LengthParam(const DirectiveLine& line, QStringView value, ParamKind test)
{
    if (!TestValue(line, value, { .Kind = test }))
        return std::nullopt;
    return UnitToCm(Deck.Units, EvalForCheck(value));
}

std::optional<bool> ValidationRun::OnOffParam(const DirectiveLine& line, QStringView value, QStringView head)
{
    const std::optional<int32_t> index = KeywordParam(line, value, head, u"ON/OFF");
    if (!index)
        return std::nullopt;
    // ON is word 0 and gives true; OFF gives false.
    return *index == 0;
}

// Compares the upper-cased value with each word of the slash-separated list and returns its
// zero-based position, so "dash" in the EDGE styles gives 3. The list words must be upper case to
// ever match. The warning shows the upper-cased value.
std::optional<int32_t> ValidationRun::KeywordParam(
    const DirectiveLine& line, QStringView value, QStringView head, QStringView list)
{
    const QString upper = UpperAscii(value);
    int32_t index = 0;
    for (const QStringView word : list.tokenize(u'/')) {
        if (word == upper)
            return index;
        ++index;
    }
    ReportWarningSkipLine(OnlyAcceptedMsg(head, upper, list), line.Index);
    return std::nullopt;
}

bool ValidationRun::FlagsParam(const DirectiveLine& line, QStringView value, QStringView letters,
    bool allowPipe, QStringView head, QStringView list)
{
    if (IsFlagsText(value, letters, allowPipe))
        return true;
    // With no list given, the message shows the letters joined by slashes.
    ReportWarningSkipLine(
        OnlyAcceptedMsg(head, value, list.isEmpty() ? LetterList(letters) : list.toString()), line.Index);
    return false;
}

std::optional<double> ValidationRun::ScriptNumber(QStringView value)
{
    return TryStrToFloat(value);
}

// Zero and negatives fail. A width shown as "0" gives "Invalid width <0>, only values above 0 are
// accepted".
bool ValidationRun::RequirePositive(
    const DirectiveLine& line, double value, QStringView shown, QStringView what)
{
    if (value > 0)
        return true;
    const QString head = QStringLiteral("Invalid ") + what + QStringLiteral(" <");
    ReportWarningSkipLine(OnlyAcceptedMsg(head, shown, u"values above 0"), line.Index);
    return false;
}

QString ValidationRun::ExpandForCheck(QStringView text)
{
    // Expands the text with the deck's counters and labels.
    return ExpandTextExpressions(text, Deck.Counters, &Deck.Labels, true);
}

double ValidationRun::EvalForCheck(QStringView text)
{
    return EvalExpression(text, Deck.Counters);
}
