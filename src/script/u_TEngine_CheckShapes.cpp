// Checks of the shape directives, and the rule tables they share with the fill directives:
// the count, the plain-zero size warning, the range, then one test per item.
#include "u_TEngine_CheckTable_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QHash>

#include <optional>

namespace {

using enum ParamKind;
using enum ParamPresence;

// The width and height of a frame reference that stands for several frames.
constexpr QStringView kSizeMarker = u" 000 ";

bool IsPlainZero(QStringView size)
{
    return IsDecimalText(size) && TryStrToFloat(size) == 0.0;
}

// A number test, run when given and not empty, whose message is its head and the value without
// brackets (POLYGON's zoom), or a fill test with a message of its own (HEXGRID's inner colour).
bool HasOwnMessage(const ParamRule& rule)
{
    return (rule.Kind == Number || rule.Kind == Fill) && rule.Head != nullptr;
}

// The message of a rule with its own, or nothing when the item passes.
std::optional<QString> OwnMessage(const ParamRule& rule, const TStringListD& p)
{
    if (rule.Index >= p.size())
        return std::nullopt;
    const QString& value = p[rule.Index];
    if (rule.Kind == Fill)
        return IsFillText(value) ? std::nullopt : std::optional(rule.Head + value + u'>');
    if (value.isEmpty() || IsNumericExprSeqText(value))
        return std::nullopt;
    return rule.Head + value;
}

// A dash pattern of O, D and S letters, in either case, with blanks and "|".
std::vector<ParamRule> PatternItem(int8_t index)
{
    return { { .Index = index, .Kind = Flags, .When = IfGiven, .Head = u"Invalid pattern <", .Letters = u"ODS" } };
}

// TRACK and TRACKRECT: two points or a box, the track width, colour, lanes and spaces, flags,
// thickness, side factors, pattern; the link spaces (item 14) are the build's.
SizedRule TrackRule(const char16_t* flagsHead)
{
    return { 0,
        { CountsFrom(7, 15),
            Items(0, 0, Range) + Items(1, 5, Position) + Items(6, 6, Colour) + Items(7, 8, Expression, IfGiven)
                + FlagItem(9, flagsHead, u"SEHLCRF") + Items(10, 10, Position, IfGiven)
                + Items(11, 12, Expression, IfGiven) + PatternItem(13) } };
}

const QHash<QString, SizedRule>& ShapeRules()
{
    // RECTANGLE and its siblings: x, y, width, height, border colour, fill, thickness.
    static const SizedRule box { 1,
        { CountsFrom(6, 8),
            Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, Colour) + Items(6, 6, Fill, IfGiven)
                + Items(7, 7, Position, IfGiven) } };
    static const QHash<QString, SizedRule> rules {
        { QStringLiteral("RECTANGLE"), box },
        { QStringLiteral("ELLIPSE"), box },
        { QStringLiteral("CIRCLE"), box },
        { QStringLiteral("RHOMBUS"), box },
        // The symbol keys (item 1) are read by the build.
        { QStringLiteral("SYMBOL"),
            { 2,
                { CountsFrom(7, 9),
                    Items(0, 0, Range) + Items(2, 5, Position) + Items(6, 6, Colour)
                        + Items(7, 7, Fill, IfGiven) + Items(8, 8, Position, IfGiven) } } },
        { QStringLiteral("ROUNDRECT"),
            { 1,
                { CountsFrom(6, 11),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, Colour)
                        + Items(6, 6, Fill, IfGiven) + Items(7, 9, Position, IfGiven)
                        + FlagItem(10, u"Invalid ROUNDRECT flags <", u"FR") } } },
        { QStringLiteral("TRIANGLE"),
            { 0,
                { CountsFrom(8, 10),
                    Items(0, 0, Range) + Items(1, 6, Position) + Items(7, 7, Colour)
                        + Items(8, 8, Fill, IfGiven) + Items(9, 9, Position, IfGiven) } } },
        // The schema (item 12) is read by the build.
        { QStringLiteral("STAR"),
            { 1,
                { CountsFrom(9, 13),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 7, Number) + Items(8, 8, Colour)
                        + Items(9, 9, Fill, IfGiven) + Items(10, 10, Position, IfGiven)
                        + Items(11, 11, Number, IfGiven) } } },
        // Start and end side, factors and radii come in pairs; the schema (item 17) is the
        // build's.
        { QStringLiteral("POLYGON"),
            { 1,
                { CountsOf({ 8, 9, 10, 12, 13, 15, 17, 18 }),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 6, Number) + Items(7, 7, Colour)
                        + Items(8, 8, Fill, IfGiven) + Items(9, 9, Position, IfGivenNotEmpty)
                        + Items(10, 11, Number, IfGivenNotEmpty)
                        + std::vector<ParamRule> { { .Index = 12,
                            .Kind = Number,
                            .When = IfGivenNotEmpty,
                            .Head = u"Zoom not valid: " } }
                        + Items(13, 16, Number, IfGivenNotEmpty) } } },
        { QStringLiteral("POLY"),
            { 0,
                { CountsFrom(3, 6),
                    Items(0, 0, Range) + Items(1, 2, Position) + Items(3, 3, Colour, IfGiven)
                        + Items(4, 4, Fill, IfGiven) + Items(5, 5, Position, IfGiven) } } },
        { QStringLiteral("PIE"),
            { 1,
                { CountsFrom(8, 10),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 6, Number) + Items(7, 7, Colour)
                        + Items(8, 8, Fill, IfGiven) + Items(9, 9, Position, IfGiven) } } },
        { QStringLiteral("BUTTON"),
            { 1,
                { CountsOf({ 7 }),
                    Items(0, 0, Range) + Items(1, 5, Position)
                        + FlagItem(6, u"Invalid BUTTON flags <", u"IOG") } } },
        // Widths and lengths come in pairs.
        { QStringLiteral("MANDALA"),
            { 1,
                { CountsOf({ 5, 6, 7, 8, 10, 12, 13, 14, 15, 16 }),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 7, Number, IfGivenNotEmpty)
                        + Items(8, 11, Position, IfGivenNotEmpty) + Items(12, 12, PlainColour, IfGiven)
                        + Items(13, 15, Integer, IfGivenNotEmpty) } } },
        { QStringLiteral("LINE"),
            { 0,
                { CountsFrom(5, 13),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, Colour, IfGiven)
                        + Items(6, 6, Position, IfGiven) + PatternItem(7) + Items(8, 9, Position, IfGivenNotEmpty)
                        + Items(10, 11, Number, IfGivenNotEmpty) + Items(12, 12, Position, IfGivenNotEmpty) } } },
        { QStringLiteral("LINERECT"),
            { 0,
                { CountsFrom(5, 14),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, Colour, IfGiven)
                        + Items(6, 6, Position, IfGiven) + PatternItem(7) + Items(8, 9, Position, IfGivenNotEmpty)
                        + FlagItem(10, u"Invalid LINERECT flags <", u"TRBLHVDG")
                        + Items(11, 12, Number, IfGivenNotEmpty) + Items(13, 13, Position, IfGivenNotEmpty) } } },
        { QStringLiteral("BEZIER"),
            { 0,
                { CountsFrom(10, 15),
                    Items(0, 0, Range) + Items(1, 8, Position) + Items(9, 9, Colour)
                        + Items(10, 12, Position, IfGivenNotEmpty) + Items(13, 14, Number, IfGivenNotEmpty) } } },
        // The range alone restarts the chain of curves; every longer line holds items 1 to 5.
        { QStringLiteral("BEZIERS"),
            { 0,
                { CountsOf({ 1, 6, 7, 8, 9, 10, 11 }),
                    Items(0, 0, Range) + Items(1, 4, Position, IfGiven) + Items(5, 5, Colour, IfGiven)
                        + Items(6, 8, Position, IfGivenNotEmpty) + Items(9, 10, Number, IfGivenNotEmpty) } } },
        { QStringLiteral("TRACK"), TrackRule(u"Invalid TRACK flags <") },
        { QStringLiteral("TRACKRECT"), TrackRule(u"Invalid TRACKRECT flags <") },
        { QStringLiteral("GRID"),
            { 1,
                { CountsOf({ 9, 10 }),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, Colour) + Items(6, 6, Position)
                        + Items(7, 8, Number) + PatternItem(9) } } },
        { QStringLiteral("HEXGRID"),
            { 1,
                { CountsOf({ 8, 9, 10 }),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, PercentExpr)
                        + std::vector<ParamRule> { { .Index = 6,
                            .Kind = Flags,
                            .Head = u"Invalid HEXGRID flags <",
                            .Letters = u"DLNPC2EX.-_" } }
                        + Items(7, 7, Colour)
                        + std::vector<ParamRule> { { .Index = 8, .Kind = Fill, .When = IfGiven, .Head = u"Invalid color <" } }
                        + Items(9, 9, Position, IfGiven) } } },
        // The text (item 1) is any text.
        { QStringLiteral("QRCODE"),
            { 2,
                { CountsFrom(6, 8),
                    Items(0, 0, Range) + Items(2, 5, Position) + Items(6, 7, Colour, IfGiven) } } },
    };
    return rules;
}

} // namespace

std::vector<ParamRule> Items(int8_t first, int8_t last, ParamKind kind, ParamPresence when)
{
    std::vector<ParamRule> rules;
    for (int8_t i = first; i <= last; ++i)
        rules.push_back({ .Index = i, .Kind = kind, .When = when });
    return rules;
}

std::vector<ParamRule> FlagItem(int8_t index, const char16_t* head, const char16_t* letters)
{
    return { { .Index = index, .Kind = Flags, .When = IfGiven, .Head = head, .Letters = letters } };
}

std::vector<ParamRule> operator+(std::vector<ParamRule> rules, const std::vector<ParamRule>& more)
{
    rules.insert(rules.end(), more.begin(), more.end());
    return rules;
}

void TEngine::WarnZeroSize(QStringView width, QStringView height, const QString& origin) const
{
    if (width == kSizeMarker || height == kSizeMarker)
        return;
    if (IsPlainZero(width))
        m_log.AddProblem(QStringLiteral("Warning - element's width equal to zero"), origin);
    if (IsPlainZero(height))
        m_log.AddProblem(QStringLiteral("Warning - element's height equal to zero"), origin);
}

void ValidationRun::CheckSizedRule(DirectiveLine& line, const SizedRule& rule)
{
    if (!AcceptParamCount(line, rule.Rule.Counts))
        return;
    const TStringListD& p = line.Params;
    if (rule.ZeroSizeAt > 0)
        Engine.WarnZeroSize(p[rule.ZeroSizeAt + 2], p[rule.ZeroSizeAt + 3], Deck.GetLineOrigin(line.Index));
    for (const ParamRule& param : rule.Rule.Rules) {
        if (!HasOwnMessage(param))
            CheckParam(line, param);
        else if (const std::optional<QString> message = OwnMessage(param, p))
            ReportWarningSkipLine(*message, line.Index);
    }
}

void ValidationRun::CheckShape(DirectiveLine& line)
{
    const auto& rules = ShapeRules();
    const auto rule = rules.constFind(line.Parts.Name);
    if (rule != rules.cend())
        CheckSizedRule(line, *rule);
}
