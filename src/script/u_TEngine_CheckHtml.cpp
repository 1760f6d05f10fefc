// Checks of the HTML and RTF directives: the count, the zero-size warning of the text box, the
// range, then one test per item. The tags, keys and images themselves are stored by the build;
// the check only marks a deck that draws rich text and keeps its hyphenation language.
#include "u_TEngine_CheckTable_p.h"

#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <QHash>

namespace {

using enum ParamKind;
using enum ParamPresence;

constexpr const char16_t* kMargin = u"Invalid margin <";

// Rules testing items first to last with accepts; a list turns the message into
// head + value + ">, only " + list + " are accepted".
std::vector<ParamRule> Tested(int8_t first, int8_t last, bool (*accepts)(QStringView), const char16_t* head,
    ParamPresence when = Always, const char16_t* list = nullptr, bool upper = false)
{
    std::vector<ParamRule> rules;
    for (int8_t i = first; i <= last; ++i)
        rules.push_back(
            { .Index = i, .Kind = Test, .When = when, .Head = head, .List = list, .Accepts = accepts, .Upper = upper });
    return rules;
}

bool IsHtmlFontSizeItem(QStringView text)
{
    return IsBraced(text) || IsFontSizeText(text);
}

bool IsHtmlFontStyleItem(QStringView text)
{
    return IsBraced(text) || IsFlagsText(text, u"BIUSONRCTAMDLGEJHYZKWVFXP12", false);
}

bool IsHtmlKeyFlagsItem(QStringView text)
{
    return IsBraced(text) || IsFlagsText(text, u"CRFZD", true);
}

// The text box and the look of HTMLTEXT, HTMLFILE, RTFTEXT and RTFFILE: the text (item 1) is any
// text, the box is x, y, width and height, then background, margin, flags and alpha.
SizedRule RichTextRule(int32_t lastCount, ParamKind marginKind, const char16_t* flagsHead, const char16_t* letters)
{
    return { 2,
        { CountsFrom(6, lastCount),
            Items(0, 0, Range) + Items(2, 5, Position) + Items(6, 6, Colour, IfGiven)
                + Items(7, 7, marginKind, IfGiven) + FlagItem(8, flagsHead, letters)
                + Tested(9, 9, IsAlphaText, kInvalidExpression, IfGiven) } };
}

const QHash<QString, SizedRule>& RichTextRules()
{
    static const QHash<QString, SizedRule> rules {
        { QStringLiteral("HTMLTEXT"),
            RichTextRule(15, Number, u"Invalid HTMLTEXT flags <", u"THVAEIK248RBFMSLWOCNZXQYPJGUD") },
        { QStringLiteral("HTMLFILE"), RichTextRule(10, Expression, u"Invalid HTMLFILE flags <", u"THVAEI248RBWOCN") },
        { QStringLiteral("RTFTEXT"), RichTextRule(10, Expression, u"Invalid RTFTEXT flags <", u"THV") },
        { QStringLiteral("RTFFILE"), RichTextRule(10, Expression, u"Invalid RTFFILE flags <", u"THV") },
    };
    return rules;
}

// HTMLFONT's items after the font name (item 1, tested first).
const DirectiveRule& HtmlFontRule()
{
    static const DirectiveRule rule { CountsOf({ 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 }),
        Tested(2, 2, IsHtmlFontSizeItem, u"Invalid size <")
            + Tested(3, 3, IsHtmlFontStyleItem,
                u"Invalid style (B/I/U/S/O/N/R/C/T/A/M/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2) <")
            + Items(4, 4, Colour)
            + Tested(5, 5, IsJustifyAlignSequence, u"Invalid alignment <", IfGivenNotEmpty,
                u"LEFT/CENTER/RIGHT/JUSTIFY")
            + Items(6, 8, Position, IfGivenNotEmpty) + Items(9, 10, ColourSeq, IfGivenNotEmpty)
            + Items(11, 12, Position, IfGivenNotEmpty) + Items(13, 13, Colour, IfGivenNotEmpty)
            + Items(14, 14, Position, IfGivenNotEmpty)
            + Tested(15, 15, IsAlphaText, kInvalidExpression, IfGivenNotEmpty) };
    return rule;
}

// HTMLIMAGE's items after the key and the image file (items 1 and 2, tested first).
const DirectiveRule& HtmlImageRule()
{
    static const DirectiveRule rule { CountsFrom(5, 16),
        Items(3, 4, Position) + FlagItem(5, u"Invalid HTMLIMAGE flags <", u"PTMBLREICDHAXGU")
            + Tested(6, 6, IsAlphaText, kInvalidExpression, IfGivenNotEmpty)
            + Tested(7, 10, IsPercentExprSeqText, kMargin, IfGivenNotEmpty)
            + Items(11, 11, Expression, IfGivenNotEmpty) + Items(13, 14, Number, IfGivenNotEmpty) };
    return rule;
}

const QHash<QString, DirectiveRule>& HtmlTagRules()
{
    static const QHash<QString, DirectiveRule> rules {
        { QStringLiteral("HTMLFONTSTEP"), { CountsFrom(2, 4), Items(0, 0, Range) + Items(1, 1, Number) + Items(2, 3, Number, IfGiven) } },
        { QStringLiteral("HTMLKEY"),
            { CountsFrom(2, 8),
                Items(0, 0, Range)
                    + Tested(4, 4, IsHtmlKeyFlagsItem, u"Invalid HTMLKEY flags (C/R/F/Z/D) <", IfGiven) } },
        { QStringLiteral("HTMLMARGINS"),
            { CountsFrom(2, 12),
                Tested(1, 1, IsPercentExprSeqText, kMargin) + Tested(2, 4, IsPercentExprSeqText, kMargin, IfGiven)
                    + Tested(5, 5, IsVertAlignSequence, u"Invalid alignment <", IfGivenNotEmpty, u"TOP/CENTER/BOTTOM")
                    + Tested(6, 6, IsPercentExprSeqText, u"Invalid line spacing <", IfGiven)
                    + Tested(7, 7, IsPercentExprSeqText, u"Invalid cell width <", IfGiven)
                    + Tested(8, 8, IsPercentExprSeqText, u"Invalid cell height <", IfGiven)
                    + Items(9, 11, Number, IfGiven) } },
        { QStringLiteral("HTMLBORDER"),
            { CountsFrom(4, 13),
                Tested(1, 1, IsBorderStyleSequence, u"Invalid HTML border <", Always,
                    u"RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE", true)
                    + Items(2, 2, ColourSeq) + Tested(3, 3, IsPercentExprSeqText, u"Invalid thickness <")
                    + Tested(4, 7, IsPercentExprSeqText, kMargin, IfGiven)
                    + Tested(8, 8, IsPercentExprSeqText, u"Invalid corner rounding <", IfGiven)
                    + Items(9, 9, Colour, IfGiven) + Items(10, 10, Expression, IfGivenNotEmpty)
                    + Tested(11, 11, IsPercentExprSeqText, u"Invalid min. height <", IfGivenNotEmpty)
                    + Tested(12, 12, IsPercentExprSeqText, u"Invalid max. height <", IfGivenNotEmpty) } },
    };
    return rules;
}

} // namespace

void ValidationRun::CheckRichText(DirectiveLine& line)
{
    const SizedRule& rule = *RichTextRules().constFind(line.Parts.Name);
    CheckSizedRule(line, rule);
    // The build shows the rendering host for any rich text, even for a line with bad items;
    // only a line of the wrong shape is not counted. The browser-emulation question of the
    // Windows program has no counterpart here.
    if (rule.Rule.Counts.Accepts(line.Params.size()))
        Deck.HasHtmlText = true;
}

void ValidationRun::CheckHtmlFont(DirectiveLine& line)
{
    const DirectiveRule& rule = HtmlFontRule();
    if (!AcceptParamCount(line, rule.Counts))
        return;
    FontNameInstalled(line, line.Params[1], false);
    for (const ParamRule& param : rule.Rules)
        CheckParam(line, param);
}

void ValidationRun::CheckHtmlImage(DirectiveLine& line)
{
    const DirectiveRule& rule = HtmlImageRule();
    if (!AcceptParamCount(line, rule.Counts))
        return;
    const TStringListD& p = line.Params;
    CheckRange(line, p[0]);
    if (TrimBlanks(p[1]).isEmpty())
        ReportWarningSkipLine(QStringLiteral("Image name can't be empty"), line.Index);
    // A SAVE line of the build may write the image first; a missing image is drawn as nothing,
    // so the line stays.
    if (!Deck.HasSaveLine && !Deck.CheckImageFiles(p[2], line.Index, Log))
        ReportWarningOnly(QStringLiteral("Invalid image <") + p[2] + u'>', line.Index);
    for (const ParamRule& param : rule.Rules)
        CheckParam(line, param);
}

void ValidationRun::CheckHtmlRule(DirectiveLine& line)
{
    CheckByTable(line, HtmlTagRules());
}

void ValidationRun::CheckHtmlLang(DirectiveLine& line)
{
    if (AcceptParamCount(line, CountsOf({ 1 })))
        Deck.HtmlLanguage = StripQuotes(line.Params[0]);
}
