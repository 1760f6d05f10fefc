// Checks of the image directives: IMAGE, ICON, ICONS, PATTERN, IMAGESIZE, IMAGELIMIT and
// IMAGEFILTER. A missing image file only warns (the line stays, the build draws without it);
// every syntax fault disables the line.
#include "u_TEngine_CheckTable_p.h"

#include "core/u_Const.h"
#include "core/u_Function_System.h" // StripBasicHtmlTags
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"

namespace {

using enum ParamKind;
using enum ParamPresence;

using Validator = bool (*)(QStringView);

// Tests item i only when the line has it, with the expression test used for alpha values; an item
// that fails disables the line.
void TestAlpha(ValidationRun& run, const DirectiveLine& line, qsizetype i)
{
    TestGiven(run, line, i, &IsAlphaText, u"Invalid expression <");
}

// The caller supplies the test because ICONS and PATTERN accept different alignment words; only
// the message text is shared between them.
void TestHorizontal(ValidationRun& run, const DirectiveLine& line, qsizetype i, Validator valid)
{
    TestGiven(run, line, i, valid, u"Invalid alignment <", u">, only LEFT/CENTER/RIGHT are accepted");
}

void TestVertical(ValidationRun& run, const DirectiveLine& line, qsizetype i, Validator valid)
{
    TestGiven(run, line, i, valid, u"Invalid alignment <", u">, only TOP/CENTER/BOTTOM are accepted");
}

// ICON's and ICONS's factors and offsets, each with its own message.
void TestFactor(ValidationRun& run, const DirectiveLine& line, qsizetype i, QStringView what)
{
    // The message names the item, so a bad item 3 of ICON reads "Invalid width factor <" + item +
    // ">".
    const QString head = u"Invalid " + what.toString() + u" <";
    TestGiven(run, line, i, &IsNumericExprSeqText, head);
}

// Only a literal integer that fits an int passes, so a braced expression is rejected as a key
// length.
bool IsPlainInteger(QStringView text)
{
    bool ok = false;
    (void)text.toInt(&ok);
    return ok;
}

} // namespace

// A missing item (i at or past the item count) is not an error. A present item, even an empty one,
// goes to the test, and a failure disables the line with head + item + tail as the message.
void TestGiven(ValidationRun& run, const DirectiveLine& line, qsizetype i, bool (*valid)(QStringView), QStringView head,
    QStringView tail)
{
    if (i < line.Params.size() && !valid(line.Params[i]))
        run.ReportWarningSkipLine(head.toString() + line.Params[i] + tail.toString(), line.Index);
}

// This is skipped when the deck has a SAVE line, because that line may write the file during the
// build. A missing file only warns and the line stays.
void ValidationRun::CheckImageFile(const DirectiveLine& line, QStringView item)
{
    if (!Deck.HasSaveLine && !Deck.CheckImageFiles(item, line.Index, Log))
        ReportWarningOnly(u"Invalid image <" + item.toString() + u'>', line.Index);
}

void ValidationRun::CheckImage(DirectiveLine& line)
{
    // Accepts 6 to 9 items, then only odd counts up to 19, so the trailing items always come in
    // pairs.
    if (!AcceptParamCount(line, CountsOf({ 6, 7, 8, 9, 11, 13, 15, 17, 19 })))
        return;
    TStringListD& p = line.Params;
    // Items 4 and 5 are width and height; the zero-size warning runs before any item is tested.
    Engine.WarnZeroSize(p[4], p[5], Deck.GetLineOrigin(line.Index));
    CheckRange(line, p[0]);
    // Cells of formatted spreadsheets carry style tags around the file name.
    if (!Deck.HasSaveLine) {
        // The stripped name is written back into the line, so later stages see the name without
        // tags. With a SAVE line present the name is left as it is.
        p[1] = StripBasicHtmlTags(p[1]);
        CheckImageFile(line, p[1]);
    }
    // Items 2 to 5 are the box, item 6 is an optional number, and item 7 holds the flag letters.
    for (const ParamRule& rule : Items(2, 5, Position) + Items(6, 6, Number, IfGiven)
            + FlagItem(7, u"Invalid IMAGE flags <", u"TAPDGXHVNRCUESWIJO"))
        CheckParam(line, rule);
    TestAlpha(*this, line, 8);
    // Items 9 to 18 are tested only when they are non-empty, so blank places in the pairs pass.
    for (const ParamRule& rule : Items(9, 18, Position, IfGivenNotEmpty))
        CheckParam(line, rule);
}

void ValidationRun::CheckIcon(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(3, 9)))
        return;
    const TStringListD& p = line.Params;
    CheckRange(line, p[0]);
    // A key of only blanks counts as empty and disables the line.
    if (p[1].trimmed().isEmpty())
        ReportWarningSkipLine(QStringLiteral("Icon key can't be empty"), line.Index);
    TestFactor(*this, line, 3, u"width factor");
    TestFactor(*this, line, 4, u"height factor");
    TestFactor(*this, line, 5, u"horizontal offset");
    TestFactor(*this, line, 6, u"vertical offset");
    TestAlpha(*this, line, 7);
    CheckParam(line, { .Index = 8, .Kind = Expression, .When = IfGiven });
    // The image file is checked last, after every syntax test.
    CheckImageFile(line, p[2]);
}

void ValidationRun::CheckIcons(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(8, 17)))
        return;
    const TStringListD& p = line.Params;
    CheckRange(line, p[0]);
    for (const ParamRule& rule : Items(2, 7, Position) + Items(8, 8, Expression, IfGiven)
            + FlagItem(9, u"Invalid ICONS flags <", u"TARNPCVWHLX"))
        CheckParam(line, rule);
    TestHorizontal(*this, line, 10, &IsIconsHorzAlign);
    TestVertical(*this, line, 11, &IsIconsVertAlign);
    TestAlpha(*this, line, 12);
    // The key length must be a literal integer; see IsPlainInteger.
    TestGiven(*this, line, 13, &IsPlainInteger, u"Invalid key length <");
    TestFactor(*this, line, 14, u"width factor");
    TestFactor(*this, line, 15, u"height factor");
    // Icons laid out in frames take their sizes from the frames.
    if (p.size() < 17 || p[16].isEmpty())
        Engine.WarnZeroSize(p[4], p[5], Deck.GetLineOrigin(line.Index));
}

void ValidationRun::CheckPattern(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(9, 14)))
        return;
    const TStringListD& p = line.Params;
    // PATTERN takes its size from items 5 and 6, not 4 and 5, because item 2 is an extra number.
    Engine.WarnZeroSize(p[5], p[6], Deck.GetLineOrigin(line.Index));
    CheckRange(line, p[0]);
    CheckImageFile(line, p[1]);
    for (const ParamRule& rule : Items(2, 2, Number) + Items(3, 8, Position) + Items(9, 9, Expression, IfGiven)
            + FlagItem(10, u"Invalid PATTERN flags <", u"TARNPV"))
        CheckParam(line, rule);
    TestHorizontal(*this, line, 11, &IsPatternHorzAlign);
    TestVertical(*this, line, 12, &IsPatternVertAlign);
    TestAlpha(*this, line, 13);
}

void ValidationRun::CheckImageSize(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2 })))
        return;
    CheckRange(line, line.Params[0]);
    CheckImageFile(line, line.Params[1]);
}

void ValidationRun::CheckImageLimit(DirectiveLine& line)
{
    // The rule is built on each call rather than kept in a static table. Item 6 is an optional
    // integer.
    CheckSizedRule(line,
        { 1,
            { CountsOf({ 6, 7 }),
                Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, ColourSeq) + Items(6, 6, Integer, IfGiven) } });
}

void ValidationRun::CheckImageFilter(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 3)))
        return;
    const TStringListD& p = line.Params;
    // The accepted words come from the filter template and are joined with "/" for the message,
    // giving the same form as the other keyword lists.
    KeywordParam(line, p[0], u"Invalid filter <", TemplateChoices(ImageFilterTemplate).join(u'/'));
    if (p.size() > 1)
        KeywordParam(line, p[1], u"Invalid blend <", TemplateChoices(ImageBlendTemplate).join(u'/'));
}
