// Checks of the directives that work on pixels already drawn, set how images are coloured and
// keyed, or place layers and loaded pictures: COPY, CORRECTION, LAYER, LAYERDRAW, LOADPDF,
// MOSAIC, TRANSFORM, VECTOR, CHROMAKEY, COLORCHANGE and CONTOUR. They only test the line and
// raise the highest card; the build runs each line again per card and sets what it sets there.
#include "u_TEngine_CheckTable_p.h"

#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_DeckFileChecks.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

using enum ParamKind;
using enum ParamPresence;

std::vector<ParamRule> AlphaItem(int8_t index)
{
    return { { .Index = index, .Kind = Test, .When = IfGiven, .Head = u"Invalid expression <", .Accepts = &IsAlphaText } };
}

const QHash<QString, SizedRule>& EffectRules()
{
    static const QHash<QString, SizedRule> rules {
        { QStringLiteral("CORRECTION"),
            { 0,
                { CountsOf({ 2 }),
                    Items(0, 0, Range)
                        + std::vector<ParamRule> { { .Index = 1, .Kind = OnOff, .Head = u"Invalid correction value <" } } } } },
        // The layer's name (item 4) is free text; the offsets are single values.
        { QStringLiteral("LAYER"),
            { 0,
                { CountsOf({ 0, 1, 3, 4, 5, 6, 7, 8 }),
                    AlphaItem(0) + Items(1, 2, PercentExpr, IfGiven) + Items(3, 3, Number, IfGiven)
                        + Items(5, 6, Number, IfGiven)
                        + std::vector<ParamRule> { { .Index = 7,
                            .Kind = Flags,
                            .When = IfGiven,
                            .Head = u"Invalid LAYER flags <",
                            .Letters = u"C",
                            .AllowPipe = false } } } } },
        { QStringLiteral("LAYERDRAW"),
            { 0,
                { CountsOf({ 2, 3, 5, 6, 7, 8 }),
                    Items(0, 0, Range) + AlphaItem(2) + Items(3, 4, PercentExpr, IfGiven)
                        + Items(5, 7, Number, IfGiven) } } },
        // One item resets the quadrilateral; nine give its four corners.
        { QStringLiteral("TRANSFORM"),
            { 0, { CountsOf({ 1, 9 }), Items(0, 0, Range) + Items(1, 8, Number, IfGivenNotEmpty) } } },
        // The mask file and the blur schema (items 9 and 10) are the build's.
        { QStringLiteral("COLORCHANGE"),
            { 1,
                { CountsFrom(7, 13),
                    Items(0, 0, Range) + Items(1, 4, Position) + Items(5, 5, ColourSeq) + Items(6, 6, Colour)
                        + Items(7, 7, Integer, IfGiven)
                        + FlagItem(8, u"Invalid COLORCHANGE flags <", u"SVHRLBINCAPOD")
                        + Items(11, 11, PercentExpr, IfGivenNotEmpty) + Items(12, 12, Integer, IfGiven) } } },
        { QStringLiteral("CONTOUR"),
            { 1,
                { CountsFrom(6, 11),
                    Items(0, 0, Range) + Items(1, 4, Position)
                        + std::vector<ParamRule> {
                            { .Index = 5, .Kind = Test, .Head = u"Invalid color <", .Accepts = &IsGradientText },
                            { .Index = 6, .Kind = Position, .When = IfGivenNotEmpty },
                            { .Index = 7, .Kind = Flags, .When = IfGiven, .Head = u"Invalid pattern <", .Letters = u"ODS" } }
                        + Items(8, 10, Position, IfGivenNotEmpty) } } },
    };
    return rules;
}

// The corner words whose level is a number; any other first item is a colour sequence.
bool IsChromaKeyCorner(QStringView word)
{
    static const QStringList corners { "TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER", "NULL" };
    return corners.contains(word);
}

// The folder part of a file pattern as written: up to and including its last separator.
QString WrittenFolder(const QString& pattern)
{
    const qsizetype slash = std::max(pattern.lastIndexOf(u'/'), pattern.lastIndexOf(u'\\'));
    return pattern.left(slash + 1);
}

} // namespace

void ValidationRun::CheckEffectDirective(DirectiveLine& line)
{
    const auto& rules = EffectRules();
    const auto rule = rules.constFind(line.Parts.Name);
    if (rule != rules.cend())
        CheckSizedRule(line, *rule);
}

void ValidationRun::CheckCopy(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 5, 9, 10, 11 })))
        return;
    const TStringListD& p = line.Params;
    const QString origin = Deck.GetLineOrigin(line.Index);
    Engine.WarnZeroSize(p[3], p[4], origin);
    if (p.size() >= 9)
        Engine.WarnZeroSize(p[7], p[8], origin);
    // The source range, and after "|" the cards that receive the piece.
    RaiseHighestCard(MaxCardOfRanges(p[0], line.Index, m_highestCard, m_rangeOffset), line.Index);
    for (const ParamRule& rule : Items(1, 4, Position) + Items(5, 8, Position, IfGiven) + Items(9, 9, Expression, IfGiven)
            + FlagItem(10, u"Invalid COPY flags <", u"HV"))
        CheckParam(line, rule);
}

void ValidationRun::CheckLoadPdf(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(6, 10)))
        return;
    Engine.WarnZeroSize(line.Params[4], line.Params[5], Deck.GetLineOrigin(line.Index));
    for (const ParamRule& rule : Items(0, 0, Range) + Items(2, 5, Position))
        CheckParam(line, rule);
    TestGiven(*this, line, 6, &IsNumericExprSeqText, u"Page number not valid: ", {});
    TestGiven(*this, line, 7, &IsNumericExprSeqText, u"DPI value not valid: ", {});
    TestGiven(*this, line, 8, &IsNumericExprSeqText, u"Angle not valid: <");
    CheckParam(line, FlagItem(9, u"Invalid LOADPDF flags <", u"IE").front());
}

void ValidationRun::CheckMosaic(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(6, 9)))
        return;
    const TStringListD& p = line.Params;
    if (!p[1].isEmpty()) {
        const QString pattern = NormalizePath(ExpandForCheck(p[1]));
        const QString full = QFileInfo(pattern).isAbsolute() ? pattern : QDir(Deck.Folder).filePath(pattern);
        if (!QFileInfo(QFileInfo(full).path()).isDir())
            ReportWarningSkipLine(QStringLiteral("Folder not found: ") + WrittenFolder(p[1]), line.Index);
    }
    Engine.WarnZeroSize(p[4], p[5], Deck.GetLineOrigin(line.Index));
    for (const ParamRule& rule : Items(0, 0, Range) + Items(2, 5, Position))
        CheckParam(line, rule);
    TestGiven(*this, line, 6, &IsExpressionText, u"Page number not valid: ", {});
    CheckParam(line, FlagItem(7, u"Invalid MOSAIC flags <", u"HVS").front());
    TestGiven(*this, line, 8, &IsExpressionText, u"Zoom not valid: ", {});
}

void ValidationRun::CheckVector(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 6, 7, 8, 9, 11 })))
        return;
    const TStringListD& p = line.Params;
    Engine.WarnZeroSize(p[4], p[5], Deck.GetLineOrigin(line.Index));
    CheckRange(line, p[0]);
    // An SVG has no placeholder: a SAVE line may still write it during the build.
    if (!Deck.HasSaveLine && !CheckFilesExist(Deck, p[1], line.Index, Log))
        ReportWarningOnly(u"Invalid image <" + p[1] + u'>', line.Index);
    // The SVG text replaced and its replacement (items 9 and 10) are free text.
    for (const ParamRule& rule : Items(2, 5, Position) + Items(6, 7, Number, IfGiven)
            + FlagItem(8, u"Invalid VECTOR flags <", u"IE"))
        CheckParam(line, rule);
}

void ValidationRun::CheckChromaKey(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    const QString key = UpperAscii(line.Params[0]);
    if (!IsChromaKeyCorner(key)) {
        if (!IsColorSequenceText(key))
            ReportWarningSkipLine(u"Invalid parameter <" + key + u'>', line.Index);
        return;
    }
    TestGiven(*this, line, 1, &IsNumericExprSeqText, u"Invalid expression <");
}
