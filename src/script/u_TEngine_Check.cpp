// The directive check: every working line split, balance-tested, placed in its IF and SELECT
// branch, its script functions expanded, and dispatched by its directive code to its check.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <QHash>
#include <QSet>

namespace {

using NameSet = QSet<QString>;

// Accepted without a check: the earlier passes handled them, or the build does.
const NameSet& UncheckedDirectives()
{
    // A function-local static is built once, on first call, and shared by every later run.
    // FullCheck consults this set only when DirectiveCode gave a nonzero code. A name here that
    // maps to code 0 still gets the "=" test.
    static const NameSet names { "CASE", "CASEELSE", "COMMENT", "ELSE", "ELSEIF", "ENDFRAME", "ENDIF",
        "ENDLAYER", "ENDLINK", "ENDSECTION", "ENDSELECT", "ENDVISUAL", "FRAME", "IF", "INCLUDE",
        "INPUTCHOICE", "INPUTLIST", "INPUTNUMBER", "INPUTTEXT", "LABELMERGE", "LINKAUTO", "LINKBOOL",
        "LINKCOLOR", "LINKCSV", "LINKENCCSV", "LINKENCODE", "LINKEXEC", "LINKFILL", "LINKFILTER", "LINKFONT",
        "LINKMULCOPY", "LINKMULDIS", "LINKMULTI", "LINKNEW", "LINKRANDOM", "LINKREP", "LINKSEP", "LINKSORT",
        "LINKSPLIT", "LINKTAB", "LINKUNI", "SECTION", "SEED", "SELECT" };
    return names;
}

// Needing only "=", like every name that is no directive (label and frame definitions).
const NameSet& EqualsOnlyDirectives()
{
    // For these names FullCheck tests only that the line has an "=". If it has none, the line gets
    // a warning and is skipped, and it never reaches OwnCheckOf.
    static const NameSet names { "ENDIMAGEENC", "ENDSEQUENCE", "FRAMEREC", "IMAGEENC", "LINKADO", "LINKCACHE",
        "LINKPOST", "LINKSTYLES", "LINKTRIM", "SEQUENCE" };
    return names;
}

// Whose script functions are expanded at once, so that their full check runs.
const NameSet& ExpandedDirectives()
{
    // A line that holds a script function call gets a full check only if its name is in this set.
    // Every other such line falls back to ReducedCheck, because its values are known only after
    // expansion.
    static const NameSet names { "DECK", "DISPLAY", "FACTORS", "PAGEBREAK", "SAVEGIFA", "SAVEPDF",
        "STORELOAD", "STORESAVE", "TOKEN" };
    return names;
}

// Whose first parameter, a range, is tested while other values wait for the build.
const NameSet& RangeFirstDirectives()
{
    // Used only by ReducedCheck, and only after the COPYCARD, RENDER and COPY branches have failed
    // to match. Just the first comma-separated value is tested, as a card range.
    static const NameSet names { "BACKGROUND", "BASERANGE", "BEZIER", "BEZIERS", "BLEED", "BRUSH", "BUTTON",
        "CANVAS", "CANVASWORK", "CIRCLE", "CMYK", "COLOR", "COLORCHANGE", "COLORS", "CORRECTION", "COUNTER",
        "DEPTH", "DICE", "DUPLEX", "EDGE", "ELLIPSE", "FILL", "FLAGS", "FONTALIAS", "FONTRANGE", "GRADIENTS",
        "GRID", "HEXGRID", "HTMLFILE", "HTMLFONTSTEP", "HTMLIMAGE", "HTMLKEY", "HTMLTEXT", "ICON", "ICONS",
        "IMAGE", "IMAGELIMIT", "IMAGESIZE", "LAYERDRAW", "LIMIT", "LINE", "LINERECT", "LOADPDF", "LOG",
        "MANDALA", "MOSAIC", "ORIGIN", "PATTERN", "PIE", "PNGCOMP", "POLY", "POLYGON", "QRCODE", "RECTANGLE",
        "RHOMBUS", "ROUNDRECT", "RTFFILE", "RTFTEXT", "SAVE", "SET", "STAR", "STORE", "SYMBOL", "TAG", "TEXT",
        "TEXTFONT", "TEXTLIMIT", "TRACK", "TRACKRECT", "TRANSFORM", "TRIANGLE", "VECTOR", "VORONOI" };
    return names;
}

// Such a line sets Deck.HasHtmlText even when it is skipped or only reduced-checked, so the flag
// does not depend on which branch is active.
bool IsRichTextDirective(const QString& name)
{
    return name == u"HTMLFILE" || name == u"HTMLTEXT" || name == u"RTFFILE" || name == u"RTFTEXT";
}

// Calls whose values exist only per card: a line that holds one is not checked at all.
bool HasPerCardRangeCall(QStringView line)
{
    // The tests short-circuit: the first call that matches ends the search. ReducedCheck applies
    // this to the whole raw line, name included.
    return HasAutoRangeCall(line) || HasRangeAddCall(line) || HasRangeMergeCall(line) || HasRangeMulCall(line)
        || HasRangeRemCall(line) || HasRangeRepCall(line) || HasRangeSubCall(line) || HasRangeTransCall(line)
        || HasLabelRangeCall(line) || HasInfoCall(line);
}

// Label definitions ("[NAME]=...") are not balance-tested.
bool IsLabelDefinitionName(const QString& name)
{
    // Either end is enough, so "[NAME]", "[NAME" and "NAME]" are all taken as label definitions.
    return name.startsWith(u'[') || name.endsWith(u']');
}

} // namespace

// The table is a static built on first use. A lookup of a name that has no entry yields
// AcceptUnchecked, so an unknown name passes silently. FullCheck calls this only after its
// unchecked and equals-only filters, and only for a nonzero code.
ValidationRun::DirectiveCheck ValidationRun::OwnCheckOf(const QString& name)
{
    // A directive whose check is not written yet is accepted as it stands, so that scripts
    // validate.
    static const QHash<QString, DirectiveCheck> checks {
        // Counters, loops, card, canvas, resolution and page.
        { "BASERANGE", &ValidationRun::CheckCounterLine },
        { "BORDER", &ValidationRun::CheckBorder },
        { "CANVAS", &ValidationRun::CheckCanvas },
        { "CANVASSIZE", &ValidationRun::CheckCanvasSize },
        { "CANVASWORK", &ValidationRun::CheckCanvasWork },
        { "CARDS", &ValidationRun::CheckCards },
        { "CARDSIZE", &ValidationRun::CheckCardSize },
        { "COPYCARD", &ValidationRun::CheckCounterLine },
        { "COUNTER", &ValidationRun::CheckCounterLine },
        { "DICE", &ValidationRun::CheckCounterLine },
        { "DPI", &ValidationRun::CheckDpi },
        { "DUPLEX", &ValidationRun::CheckDuplex },
        { "EXPRESSION", &ValidationRun::CheckExpressionDelimiters },
        { "FACTORS", &ValidationRun::CheckFactors },
        { "FLAGS", &ValidationRun::CheckCounterLine },
        { "FOLD", &ValidationRun::CollectFold },
        { "FOR", &ValidationRun::CheckCounterLine },
        { "GAP", &ValidationRun::CheckGap },
        { "LIMIT", &ValidationRun::CheckCounterLine },
        { "MARGINS", &ValidationRun::CheckMargins },
        { "NEXT", &ValidationRun::CheckCounterLine },
        { "ORIGIN", &ValidationRun::CheckCounterLine },
        { "OVERSAMPLE", &ValidationRun::CheckOversample },
        { "PAGE", &ValidationRun::CheckPage },
        { "PAGEBREAK", &ValidationRun::CheckPageBreak },
        { "QUARVEX", &ValidationRun::CheckQuarvex },
        { "RANGE", &ValidationRun::CheckRangeOffset },
        { "SEEDRANGE", &ValidationRun::CheckCounterLine },
        { "SET", &ValidationRun::CheckCounterLine },
        { "SPECIAL", &ValidationRun::CheckSpecialChars },
        { "STORELOAD", &ValidationRun::CheckStoreLoad },
        { "STORESAVE", &ValidationRun::CheckStoreSave },
        { "THREADS", &ValidationRun::CheckThreads },
        { "COMPARE", &ValidationRun::CheckCompare },
        { "VISUAL", &ValidationRun::CheckVisual },
        // Card files, the stored card and what runs while validating.
        { "BATCH", &ValidationRun::CheckBatch },
        { "CMYK", &ValidationRun::CheckOutputDirective },
        { "COLOR", &ValidationRun::CheckOutputDirective },
        { "COLORS", &ValidationRun::CheckOutputDirective },
        { "DEPTH", &ValidationRun::CheckDepth },
        { "DOWNLOAD", &ValidationRun::CheckDownload },
        { "FOLDER", &ValidationRun::CheckFolder },
        { "LOG", &ValidationRun::CheckOutputDirective },
        { "PNGCOMP", &ValidationRun::CheckOutputDirective },
        { "SAVE", &ValidationRun::CheckOutputDirective },
        { "STORE", &ValidationRun::CheckOutputDirective },
        { "UNIT", &ValidationRun::CheckUnit },
        { "ZOOM", &ValidationRun::CheckZoom },
        // Shapes, pens, brushes, fills and backgrounds.
        { "BACKGROUND", &ValidationRun::CheckFillDirective },
        { "BLEED", &ValidationRun::CheckFillDirective },
        { "BRUSH", &ValidationRun::CheckBrush },
        // Images.
        { "ICON", &ValidationRun::CheckIcon },
        { "ICONS", &ValidationRun::CheckIcons },
        { "IMAGE", &ValidationRun::CheckImage },
        { "IMAGEFILTER", &ValidationRun::CheckImageFilter },
        { "IMAGELIMIT", &ValidationRun::CheckImageLimit },
        { "IMAGESIZE", &ValidationRun::CheckImageSize },
        { "PATTERN", &ValidationRun::CheckPattern },
        // Image effects, copies, layers and loaded pictures.
        { "CHROMAKEY", &ValidationRun::CheckChromaKey },
        { "COLORCHANGE", &ValidationRun::CheckEffectDirective },
        { "CONTOUR", &ValidationRun::CheckEffectDirective },
        { "COPY", &ValidationRun::CheckCopy },
        { "CORRECTION", &ValidationRun::CheckEffectDirective },
        { "LAYER", &ValidationRun::CheckEffectDirective },
        { "LAYERDRAW", &ValidationRun::CheckEffectDirective },
        { "LOADPDF", &ValidationRun::CheckLoadPdf },
        { "MOSAIC", &ValidationRun::CheckMosaic },
        { "TRANSFORM", &ValidationRun::CheckEffectDirective },
        { "VECTOR", &ValidationRun::CheckVector },
        { "BEZIER", &ValidationRun::CheckShape },
        { "BEZIERS", &ValidationRun::CheckShape },
        { "BUTTON", &ValidationRun::CheckShape },
        { "CIRCLE", &ValidationRun::CheckShape },
        { "EDGE", &ValidationRun::CheckEdge },
        { "ELLIPSE", &ValidationRun::CheckShape },
        { "FILL", &ValidationRun::CheckFillDirective },
        { "GRADIENTS", &ValidationRun::CheckFillDirective },
        { "GRID", &ValidationRun::CheckShape },
        { "HEXGRID", &ValidationRun::CheckShape },
        { "LINE", &ValidationRun::CheckShape },
        { "LINERECT", &ValidationRun::CheckShape },
        { "MANDALA", &ValidationRun::CheckShape },
        { "PIE", &ValidationRun::CheckShape },
        { "POLY", &ValidationRun::CheckShape },
        { "POLYGON", &ValidationRun::CheckShape },
        { "QRCODE", &ValidationRun::CheckShape },
        { "RECTANGLE", &ValidationRun::CheckShape },
        { "RHOMBUS", &ValidationRun::CheckShape },
        { "ROUNDRECT", &ValidationRun::CheckShape },
        { "STAR", &ValidationRun::CheckShape },
        { "SYMBOL", &ValidationRun::CheckShape },
        { "TRACK", &ValidationRun::CheckShape },
        { "TRACKRECT", &ValidationRun::CheckShape },
        { "TRIANGLE", &ValidationRun::CheckShape },
        { "VORONOI", &ValidationRun::CheckFillDirective },
        // Fonts and plain text.
        { "FONT", &ValidationRun::CheckFontDirective },
        { "FONTALIAS", &ValidationRun::CheckFontDirective },
        { "FONTCHANGE", &ValidationRun::CheckFontChange },
        { "FONTRANGE", &ValidationRun::CheckFontDirective },
        { "TEXT", &ValidationRun::CheckFontDirective },
        { "TEXTFONT", &ValidationRun::CheckFontDirective },
        { "TEXTLIMIT", &ValidationRun::CheckFontDirective },
        // HTML and RTF text.
        { "HTMLBORDER", &ValidationRun::CheckHtmlRule },
        { "HTMLFILE", &ValidationRun::CheckRichText },
        { "HTMLFONT", &ValidationRun::CheckHtmlFont },
        { "HTMLFONTSTEP", &ValidationRun::CheckHtmlRule },
        { "HTMLIMAGE", &ValidationRun::CheckHtmlImage },
        { "HTMLKEY", &ValidationRun::CheckHtmlRule },
        { "HTMLLANG", &ValidationRun::CheckHtmlLang },
        { "HTMLMARGINS", &ValidationRun::CheckHtmlRule },
        { "HTMLTEXT", &ValidationRun::CheckRichText },
        { "RTFFILE", &ValidationRun::CheckRichText },
        { "RTFTEXT", &ValidationRun::CheckRichText },
        // Print, page files and DISPLAY.
        { "BOOKMARK", &ValidationRun::CheckBookmark },
        { "DISPLAY", &ValidationRun::CheckDisplay },
        { "MERGEPDF", &ValidationRun::CheckMergePdf },
        { "MODULEPDF", &ValidationRun::CheckModulePdf },
        { "PAGEFONT", &ValidationRun::CheckPageFont },
        { "HEADER", &ValidationRun::CheckPageLabel },
        { "FOOTER", &ValidationRun::CheckPageLabel },
        { "PAGETEXT", &ValidationRun::CheckPageText },
        { "PAGESHAPE", &ValidationRun::CheckPageShape },
        { "PAGEIMAGE", &ValidationRun::CheckPageImage },
        { "PRINT", &ValidationRun::CheckPrint },
        { "RENDER", &ValidationRun::CheckRender },
        { "SAVEGIFA", &ValidationRun::CheckSaveGifA },
        { "SAVEPAGES", &ValidationRun::CheckSavePages },
        { "SAVEPDF", &ValidationRun::CheckSavePdf },
        // The play-test table and the simulator.
        { "DECK", &ValidationRun::CheckPlayDeck },
        { "DRAW", &ValidationRun::CheckPlayDraw },
        { "LINK", &ValidationRun::CheckLeftLink },
        { "TABLE", &ValidationRun::CheckPlayTable },
        { "TAG", &ValidationRun::CheckTag },
        { "TAGF", &ValidationRun::CheckTagFilter },
        { "TAGS", &ValidationRun::CheckTagSchema },
        { "TOKEN", &ValidationRun::CheckPlayToken },
    };
    // QHash::value with a default never inserts the missing name into the table.
    return checks.value(name, &ValidationRun::AcceptUnchecked);
}

// Walks the working lines in order. Each line is skipped, reduced-checked or fully checked. The IF
// and SELECT state that ApplyBlockWord keeps is built up line by line, so the lines must be
// visited in this order.
void ValidationRun::CheckDirectives()
{
    // Resets everything an earlier run left behind, so that this run starts from no highest card,
    // no range offset and no render range; -1 lies below any line index.
    m_highestCard = 0;
    m_rangeOffset = 0;
    m_renderRangeGiven = false;
    m_highestCardLine = -1;
    m_layout = {};
    Deck.CardsFixed = false;
    Deck.StoreLoaded = false;
    // Bookmarks and the fold are cleared before the loop, so that whatever the checks gather
    // during this run does not pile onto the last run's.
    MainWindow().ClearBookmarks();
    Deck.ClearFold();
    // The count is taken once, before any check runs; the loop visits exactly the lines present at
    // the start.
    const int32_t count = int32_t(Deck.WorkLines.size());
    for (int32_t i = 0; i < count; ++i) {
        // A copy: the checks may rewrite the working line while its text is in use.
        const QString text = Deck.WorkLines[i];
        // Comments and lines split by ";" are the build's to treat.
        if (DMBase().IsCommentLine(text) || HasUnquotedSemicolon(text))
            continue;
        // Before anything on line i is checked, the engine receives that line's origin in the
        // source.
        Engine.SetLineText(Deck.GetLineOrigin(i));
        // Code stays 0 and Params stays empty until the line is known to be checked. Params is
        // filled only by ReducedCheck.
        DirectiveLine line { i, text, SplitDirectiveLine(text), 0, {} };
        // The balance test runs before the IF and SELECT decision, so lines in inactive branches
        // are still tested.
        if (DMBase().CheckMatchPare && !IsLabelDefinitionName(line.Parts.Name))
            CheckLineBalance(line);
        bool check = DMBase().ValidateIf;
        // ApplyBlockWord runs for every line, since it is evaluated first, and the IF and SELECT
        // queries run only when it returns false. Example: with ValidateIf off, a plain line
        // inside a false IF branch leaves check false and is skipped.
        if (!ApplyBlockWord(line.Parts.Name, line.Parts.Params) && Deck.IsIfActive() && Deck.IsSelectActive())
            check = true;
        if (!check) {
            if (IsRichTextDirective(line.Parts.Name))
                Deck.HasHtmlText = true;
            // A skipped line is not searched for function calls and never reaches FullCheck or
            // RaiseHighestCard.
            continue;
        }
        line.Code = DMBase().DirectiveCode(line.Parts.Name);
        // Expansion changes only Parts.Params. line.Text keeps the unexpanded line, and the checks
        // report that text.
        if (HasFunctionCall(line.Parts.Params, true)) {
            if (!ExpandedDirectives().contains(line.Parts.Name)) {
                ReducedCheck(line);
                continue;
            }
            // The expanded parameters replace the split ones, so the directive's own check sees
            // plain values.
            line.Parts.Params = Engine.ExpandFunctions(Deck, line.Parts.Params);
        }
        FullCheck(line);
    }
    // Runs once, after every line has been seen, so it works from the final m_highestCard and
    // m_layout.
    SettleCardLayout();
}

void ValidationRun::CheckLineBalance(const DirectiveLine& line)
{
    // At most one error is reported per line, in the order parentheses, brackets, braces. Example:
    // a line with both "(" and "[" unbalanced reports only the parentheses.
    const BalanceCheck balance = CheckBalance(line.Text);
    if (!balance.Parentheses)
        ReportError(QStringLiteral("( and ) are not balanced: ") + line.Text, line.Index);
    else if (!balance.Brackets)
        ReportError(QStringLiteral("[ and ] are not balanced: ") + line.Text, line.Index);
    else if (!balance.Braces)
        ReportError(QStringLiteral("{ and } are not balanced: ") + line.Text, line.Index);
}

// Only card ranges are tested here. Other values may depend on the unexpanded calls, so they are
// left for the build.
void ValidationRun::ReducedCheck(DirectiveLine& line)
{
    const QString& name = line.Parts.Name;
    if (IsRichTextDirective(name))
        Deck.HasHtmlText = true;
    // The whole raw line is searched, so a per-card call anywhere, even in the name, exempts the
    // line from the range check.
    if (HasPerCardRangeCall(line.Text))
        return;
    // Params is split on commas only here. The size guards below keep short lines from being
    // indexed out of range.
    line.Params.SetCommaText(line.Parts.Params);
    const TStringListD& p = line.Params;
    // COPYCARD needs two values and tests both. RENDER needs at least four and tests only the
    // fourth.
    if (name == u"COPYCARD" && p.size() >= 2) {
        CheckRange(line, p[0]);
        CheckRange(line, p[1]);
    } else if (name == u"RENDER" && p.size() >= 4) {
        CheckRange(line, p[3]);
    } else if (name == u"COPY" && !p.isEmpty()) {
        // COPY raises the highest card from its first value instead of calling CheckRange. Every
        // range in that value is folded in with the current offset.
        RaiseHighestCard(MaxCardOfRanges(p[0], line.Index, m_highestCard, m_rangeOffset), line.Index);
    } else if (RangeFirstDirectives().contains(name) && !p.isEmpty()) {
        CheckRange(line, p[0]);
    }
}

// Code 0 means DirectiveCode knows no such name, and the line is treated like a label or frame
// definition. Otherwise the call goes through OwnCheckOf's member pointer.
void ValidationRun::FullCheck(DirectiveLine& line)
{
    const QString& name = line.Parts.Name;
    if (line.Code != 0 && UncheckedDirectives().contains(name))
        return;
    // A nonzero code listed in UncheckedDirectives has already returned above. Only code-0 lines
    // and equals-only names reach this test.
    if (line.Code == 0 || EqualsOnlyDirectives().contains(name)) {
        if (!line.Parts.HasEquals)
            ReportWarningSkipLine(WrongDirectiveMsg(line.Text), line.Index);
        return;
    }
    (this->*OwnCheckOf(name))(line);
}

// Gives the highest card seen so far once the range is counted. An invalid range warns and returns
// highest unchanged. Example: highest 10, offset 5 and a range reaching card 8 give max(10, 13) =
// 13.
int32_t ValidationRun::RangeEnd(QStringView range, int32_t line, int32_t highest, int32_t offset)
{
    // The returned card is used only when the range text is valid. A wrong range never lowers
    // highest.
    if (!IsValidRangeText(range)) {
        ReportWarningSkipLine(QStringLiteral("Wrong range <") + range + u'>', line);
        return highest;
    }
    // A huge range or offset must not wrap round to a small card count.
    const int64_t last = int64_t(offset) + Deck.GetRangeMaxCard(range);
    // The sum is formed in 64 bits, then clamped to [0, INT32_MAX]. Example: offset INT32_MAX plus
    // card 10 gives INT32_MAX, not a negative value. With offset -20, card 8 and highest 10, the
    // result stays 10.
    return int32_t(std::clamp<int64_t>(std::max<int64_t>(highest, last), 0, INT32_MAX));
}

// Each range is measured on its own with the same highest and offset, and the largest end wins. An
// invalid range only adds its warning and highest.
int32_t ValidationRun::MaxCardOfRanges(QStringView ranges, int32_t line, int32_t highest, int32_t offset)
{
    // Starting from 0 means that an empty sequence returns 0.
    int32_t result = 0;
    for (const QString& range : SplitSequence(ranges))
        result = std::max(result, RangeEnd(range, line, highest, offset));
    // For a non-empty sequence the result is never below highest, since every RangeEnd folds it
    // in.
    return result;
}
