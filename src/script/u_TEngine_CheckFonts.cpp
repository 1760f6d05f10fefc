// Checks of the font and plain-text directives: the count, the plain-zero size warning of the
// text box, the range, then one test per item; every font named must be installed (or mapped
// by an earlier FONTCHANGE to one that is), and a missing one is remembered for the user.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <QHash>

#include <vector>

namespace {

using enum ParamPresence;

// The one set of style letters serves both style tests below; the kStyle message lists the same
// letters, so a change here must be made there too.
constexpr QStringView kFontStyleLetters = u"BIUSTNCRHQEZFVPODGAXYL";

// How one item is tested.
enum class FontItemKind : uint8_t {
    Plain, // Accepts, with Head + value + Tail on failure
    Font, // the font test (FONT, TEXTFONT)
    FontSequence, // every "|" element installed (FONTRANGE)
};

// A test of items First to Last. The message quotes the value upper-cased with Upper.
struct FontItemTest {
    // First and Last bound an inclusive run of item indices that share one test; FontAt and
    // UpperOnOff set them equal.
    int8_t First = 0;
    int8_t Last = 0;
    // Always tests an item even when the line is too short for it, using an empty value. IfGiven
    // skips missing items, and IfGivenNotEmpty also skips items that are present but empty.
    ParamPresence When = Always;
    // Read only for the Plain kind; the font kinds leave it null and are tested by
    // FontNameInstalled instead.
    bool (*Accepts)(QStringView) = nullptr;
    QStringView Head;
    QStringView Tail = u">";
    FontItemKind Kind = FontItemKind::Plain;
    bool Upper = false;
};

struct FontDirectiveRule {
    ParamCounts Counts;
    bool Range = true; // item 0 is a range
    // A value of 0 turns the warning off. For TEXT and TEXTFONT it is 2, so items 4 and 5 are
    // passed to WarnZeroSize.
    int32_t ZeroSizeAt = 0; // the x item of the text box, whose width and height follow y
    std::vector<FontItemTest> Tests;
};

constexpr QStringView kColour = u"Invalid color <";
constexpr QStringView kSize = u"Invalid size <";
constexpr QStringView kStyle = u"Invalid style (B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L) <";
constexpr QStringView kOnOffTail = u">, only ON/OFF are accepted";

// A braced item is accepted without a test of its content; only unbraced text is checked as a
// size.
bool IsFontSizeItem(QStringView text)
{
    return IsBraced(text) || IsFontSizeText(text);
}

bool IsFontStyleItem(QStringView text)
{
    return IsBraced(text) || IsFlagsText(text, kFontStyleLetters, false);
}

// Differs from IsFontStyleItem only in passing true to IsFlagsText, which TEXTFONT's item 12 uses.
bool IsFontStyleItemWithBar(QStringView text)
{
    return IsBraced(text) || IsFlagsText(text, kFontStyleLetters, true);
}

FontItemTest Plain(int8_t first, int8_t last, bool (*accepts)(QStringView), QStringView head,
    ParamPresence when = Always, QStringView tail = u">")
{
    return { first, last, when, accepts, head, tail, FontItemKind::Plain, false };
}

// An ON or OFF switch whose message quotes the value upper-cased.
FontItemTest UpperOnOff(int8_t index, QStringView head)
{
    return { index, index, IfGiven, IsOnOffText, head, kOnOffTail, FontItemKind::Plain, true };
}

// A font test carries no Accepts, Head or Tail, because FontNameInstalled writes its own message.
FontItemTest FontAt(int8_t index, ParamPresence when, FontItemKind kind)
{
    return { index, index, when, nullptr, {}, {}, kind, false };
}

// TEXT's items 1 to 8, which TEXTFONT shares: the text (any), the box, the two alignments and
// the angle.
std::vector<FontItemTest> TextBoxTests()
{
    return {
        Plain(2, 5, IsPercentExprSeqText, kInvalidExpression),
        Plain(6, 6, IsHorzAlignSequence, u"Invalid alignment <", IfGiven,
            u">, only LEFT/CENTER/RIGHT are accepted"),
        Plain(7, 7, IsTextVertAlignSequence, u"Invalid alignment <", IfGiven,
            u">, only TOP/CENTER/BOTTOM/WORDWRAP/CHARWRAP/WWTOP/WWCENTER/WWBOTTOM are accepted"),
        Plain(8, 8, IsNumericExprSeqText, kInvalidExpression, IfGivenNotEmpty),
    };
}

// Takes the first list by value and appends a copy of the second, so neither argument is changed.
std::vector<FontItemTest> Joined(std::vector<FontItemTest> tests, const std::vector<FontItemTest>& more)
{
    tests.insert(tests.end(), more.begin(), more.end());
    return tests;
}

// CheckFontItems dereferences the lookup in this table without checking it, so only these six
// names may be routed to it.
const QHash<QString, FontDirectiveRule>& FontRules()
{
    // FONT is the only entry whose item 0 is not a range: that item is the font name itself.
    static const QHash<QString, FontDirectiveRule> rules {
        { QStringLiteral("FONT"),
            { CountsOf({ 4, 5, 7, 9, 10 }), false, 0,
                { FontAt(0, Always, FontItemKind::Font), Plain(1, 1, IsFontSizeItem, kSize),
                    Plain(2, 2, IsFontStyleItem, kStyle), Plain(3, 3, IsGradientSequenceText, kColour),
                    Plain(4, 4, IsGradientSequenceText, kColour, IfGiven),
                    Plain(5, 6, IsPercentExprText, kInvalidExpression, IfGiven),
                    Plain(7, 9, IsExpressionText, kInvalidExpression, IfGiven) } } },
        { QStringLiteral("FONTALIAS"),
            { CountsOf({ 2 }), true, 0,
                { Plain(1, 1, IsOnOffText, u"Invalid font aliasing value <", Always, kOnOffTail) } } },
        { QStringLiteral("FONTRANGE"),
            { CountsOf({ 5, 6, 8, 10, 11 }), true, 0,
                { FontAt(1, Always, FontItemKind::FontSequence), Plain(2, 2, IsFontSizeSequenceText, kSize),
                    Plain(3, 3, IsFontStyleSequence, kStyle), Plain(4, 4, IsGradientSequenceText, kColour),
                    Plain(5, 5, IsGradientSequenceText, kColour, IfGiven),
                    Plain(6, 7, IsPercentExprText, kInvalidExpression, IfGiven),
                    Plain(8, 10, IsExpressionText, kInvalidExpression, IfGiven) } } },
        { QStringLiteral("TEXT"),
            { CountsFrom(6, 15), true, 2,
                Joined(TextBoxTests(),
                    { Plain(9, 9, IsAlphaText, kInvalidExpression, IfGivenNotEmpty),
                        Plain(10, 11, IsPercentExprSeqText, kInvalidExpression, IfGivenNotEmpty),
                        Plain(12, 12, IsExpressionText, kInvalidExpression, IfGivenNotEmpty),
                        Plain(13, 14, IsNumericExprSeqText, kInvalidExpression, IfGivenNotEmpty) }) } },
        { QStringLiteral("TEXTFONT"),
            { CountsFrom(6, 21), true, 2,
                Joined(TextBoxTests(),
                    { Plain(9, 9, IsAlphaText, kInvalidExpression, IfGiven),
                        FontAt(10, IfGiven, FontItemKind::Font),
                        Plain(11, 11, IsFontSizeItem, kSize, IfGiven),
                        Plain(12, 12, IsFontStyleItemWithBar, kStyle, IfGiven),
                        Plain(13, 14, IsGradientSequenceText, kColour, IfGiven),
                        Plain(15, 16, IsPercentExprSeqText, kInvalidExpression, IfGivenNotEmpty),
                        Plain(17, 20, IsExpressionText, kInvalidExpression, IfGivenNotEmpty) }) } },
        { QStringLiteral("TEXTLIMIT"),
            { CountsFrom(1, 3), true, 0,
                { UpperOnOff(1, u"Invalid flag for text <"), UpperOnOff(2, u"Invalid flag for HTML <") } } },
    };
    return rules;
}

} // namespace

// Outside a sequence, a braced name passes untested. Otherwise the name is first mapped through
// any FONTCHANGE stored on the deck; a sequence is tested with FontsExist. On failure the message
// and the missing-font list both use the name as written, not the mapped one.
bool ValidationRun::FontNameInstalled(const DirectiveLine& line, const QString& name, bool sequence)
{
    if (!sequence && IsBraced(name))
        return true;
    const QString mapped = Deck.ChangedFontName(name);
    if (sequence ? FontsExist(mapped) : FontExists(mapped))
        return true;
    ReportWarningSkipLine(QStringLiteral("Unknown font <") + name + u'>', line.Index);
    Deck.AddMissingFont(name);
    return false;
}

// Returns one flag per given item, telling whether it passed its test. It returns an empty vector
// when the item count is refused, before any item is tested.
std::vector<bool> ValidationRun::CheckFontItems(DirectiveLine& line)
{
    const FontDirectiveRule& rule = *FontRules().constFind(line.Parts.Name);
    if (!AcceptParamCount(line, rule.Counts))
        return {};
    const TStringListD& p = line.Params;
    if (rule.ZeroSizeAt > 0)
        Engine.WarnZeroSize(p[rule.ZeroSizeAt + 2], p[rule.ZeroSizeAt + 3], Deck.GetLineOrigin(line.Index));
    if (rule.Range)
        CheckRange(line, p[0]);
    // A missing item counts as passed.
    std::vector<bool> passed(size_t(p.size()), true);
    for (const FontItemTest& test : rule.Tests) {
        for (int8_t i = test.First; i <= test.Last; ++i) {
            const bool given = i < p.size();
            // For example, a TEXTFONT line with 9 items skips its IfGiven font test at item 10. An
            // Always test beyond the given items still runs on an empty value and can still
            // report.
            if ((!given && test.When != Always) || (given && p[i].isEmpty() && test.When == IfGivenNotEmpty))
                continue;
            const QString value = given ? p[i] : QString();
            bool ok = true;
            if (test.Kind != FontItemKind::Plain) {
                ok = FontNameInstalled(line, value, test.Kind == FontItemKind::FontSequence);
            } else if (!test.Accepts(value)) {
                ok = false;
                ReportWarningSkipLine(
                    test.Head + (test.Upper ? UpperAscii(value) : value) + test.Tail, line.Index);
            }
            // Results for items that are not given are dropped, since passed only has a slot for
            // each given item.
            if (given)
                passed[size_t(i)] = ok;
        }
    }
    return passed;
}

void ValidationRun::CheckFontDirective(DirectiveLine& line)
{
    const std::vector<bool> passed = CheckFontItems(line);
    // An empty result means the count was refused. Only FONT goes on to set the form-field values.
    if (passed.empty() || line.Parts.Name != u"FONT")
        return;
    // The form-field font of PDF forms: the last valid value of each wins.
    const TStringListD& p = line.Params;
    if (passed[0])
        Deck.FieldFontName = p[0];
    // FONT accepts at least four items, so indices 0 to 3 exist. A size that is not a plain
    // integer, such as a braced one, gives 10.
    if (passed[1])
        Deck.FieldFontSize = TryStrToInt(p[1]).value_or(10);
    if (passed[3])
        Deck.FieldFontColor = Deck.ParseColor(p[3]);
    if (p.size() > 4 && passed[4])
        Deck.FieldBackColor = Deck.ParseColor(p[4]);
}

// Only the new name has to be installed; the old name is taken as written. Once stored, the
// mapping is what FontNameInstalled applies to font names on later lines.
void ValidationRun::CheckFontChange(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2 })))
        return;
    const QString& newName = line.Params[1];
    if (FontExists(newName)) {
        Deck.SetFontChange(line.Params[0], newName);
        return;
    }
    ReportWarningSkipLine(QStringLiteral("Unknown font <") + newName + u'>', line.Index);
    Deck.AddMissingFont(newName);
}
