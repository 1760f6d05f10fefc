// The dispatch of a directive to its branch: one table from directive name to branch, read
// through the directive codes, and the settings handlers of the build itself.
#include "u_TEngine_Build_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <QHash>

#include <vector>

namespace {

// Settled by validation or at the end of the build: nothing to do per card.
bool NoAction(DirectiveCall&)
{
    // Also the fallback of BranchOfName and BranchOfCode, so a name without an entry in
    // OwnBranches, code 0 and any out-of-range code all end here and report success.
    return true;
}

// Their copies were laid out before the first card; the copy pass writes them.
bool MarkCopies(DirectiveCall& call)
{
    // COPYCARD, DUPLEX and FOLD share this branch, which only flags the run and never fails.
    call.Run.SetCopiesPending();
    return true;
}

bool RunFor(DirectiveCall& call)
{
    // The raw parameters, line and card go to the run's own RunFor; the branch reports true
    // whatever that does, as RunNext does for NEXT.
    call.Run.RunFor(call.Params, call.Line, call.Card);
    return true;
}

bool RunNext(DirectiveCall& call)
{
    // Nothing from the call is passed on, so any parameters given to NEXT are not used here.
    call.Run.RunNext();
    return true;
}

// The handlers' argument shapes; the build never forces a handler.
using DrawingHandler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t);
using SettingHandler = bool (TEngine::*)(TDeck&, const QString&, int32_t, bool, int32_t);
using LinelessHandler = bool (TEngine::*)(TDeck&, const QString&, int32_t, bool);
using RangelessHandler = void (TEngine::*)(TDeck&, const QString&);
using EveryCardHandler = void (TEngine::*)(TDeck&, const QString&, int32_t, int32_t);

// Drawing directives draw on the deck's draw bitmap; force is always false, as in every other
// wrapper that takes it, and the handler's result becomes the branch's result.
template <DrawingHandler handler>
bool RunDrawing(DirectiveCall& call)
{
    // The one deck reference supplies both the bitmap and the deck argument, so a handler draws on
    // the bitmap of the deck it is given.
    TDeck& deck = call.Run.Deck;
    return (call.Run.Engine.*handler)(deck.DrawBitmap(), deck, call.Params, call.Card, false, call.Line);
}

// The pictures that record the rectangle they drew as the last drawn one.
using RecordingHandler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t, bool);

// Same call as RunDrawing with a trailing true; only IMAGE and LOADPDF use it.
template <RecordingHandler handler>
bool RunRecording(DirectiveCall& call)
{
    TDeck& deck = call.Run.Deck;
    return (call.Run.Engine.*handler)(deck.DrawBitmap(), deck, call.Params, call.Card, false, call.Line, true);
}

// No bitmap is passed, only deck, parameters, card, force false and line, in that order.
template <SettingHandler handler>
bool RunSetting(DirectiveCall& call)
{
    return (call.Run.Engine.*handler)(call.Run.Deck, call.Params, call.Card, false, call.Line);
}

// Drops the line number as well; BASERANGE, CORRECTION, FONTALIAS and TEXTLIMIT use it.
template <LinelessHandler handler>
bool RunLineless(DirectiveCall& call)
{
    return (call.Run.Engine.*handler)(call.Run.Deck, call.Params, call.Card, false);
}

// Without a range the handler runs for every card.
template <RangelessHandler handler>
bool RunRangeless(DirectiveCall& call)
{
    (call.Run.Engine.*handler)(call.Run.Deck, call.Params);
    // The handler returns nothing, so the branch always reports success; CHROMAKEY, FOLDER,
    // IMAGEFILTER and RANGE use it.
    return true;
}

// FONT and the HTML tag directives run for every card and have no result of their own.
template <EveryCardHandler handler>
bool RunEveryCard(DirectiveCall& call)
{
    (call.Run.Engine.*handler)(call.Run.Deck, call.Params, call.Card, call.Line);
    // No force flag reaches these handlers and the branch cannot fail; LAYER and ENDLAYER use it
    // too.
    return true;
}

// The text's expressions number the frame copies of the line.
using CopyingHandler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t, int32_t);

// HTMLTEXT and RTFTEXT take the call's CopyIndex as the argument before the line, matching the
// order of CopyingHandler's last two int32_t parameters.
template <CopyingHandler handler>
bool RunCopying(DirectiveCall& call)
{
    TDeck& deck = call.Run.Deck;
    return (call.Run.Engine.*handler)(deck.DrawBitmap(), deck, call.Params, call.Card, false, call.CopyIndex, call.Line);
}

// As called here, QUARVEX's handler takes neither bitmap nor force flag, so it gets a wrapper of
// its own, and the branch always reports success.
bool RunQuarvex(DirectiveCall& call)
{
    call.Run.Engine.DoQuarvex(call.Run.Deck, call.Params, call.Card, call.Line);
    return true;
}

// The directives with a branch of their own; every other directive is settled by validation or at
// the end of the build and does nothing per card.
const QHash<QString, DirectiveBranch>& OwnBranches()
{
    // A function-local static built once on first use; keys are matched exactly, so a directive
    // name must equal its key, case included, to reach its branch, and the order of the entries
    // does not matter.
    static const QHash<QString, DirectiveBranch> branches {
        { "BACKGROUND", &RunDrawing<&TEngine::DoBackground> },
        { "BASERANGE", &RunLineless<&TEngine::DoBaseRange> },
        { "BEZIER", &RunDrawing<&TEngine::DoBezier> },
        { "BLEED", &RunDrawing<&TEngine::DoBleed> },
        { "BEZIERS", &RunDrawing<&TEngine::DoBeziers> },
        { "BRUSH", &RunSetting<&TEngine::DoBrush> },
        { "BUTTON", &RunDrawing<&TEngine::DoButton> },
        { "CIRCLE", &RunDrawing<&TEngine::DoCircle> },
        { "CHROMAKEY", &RunRangeless<&TEngine::DoChromaKey> },
        { "CMYK", &RunSetting<&TEngine::DoCmyk> },
        { "COLOR", &RunSetting<&TEngine::DoColor> },
        { "COLORCHANGE", &RunDrawing<&TEngine::DoColorChange> },
        { "COLORS", &RunSetting<&TEngine::DoColors> },
        { "CONTOUR", &RunDrawing<&TEngine::DoContour> },
        { "COPY", &RunDrawing<&TEngine::DoCopy> },
        { "COPYCARD", &MarkCopies },
        { "CORRECTION", &RunLineless<&TEngine::DoCorrection> },
        { "COUNTER", &RunSetting<&TEngine::DoCounter> },
        { "DEPTH", &RunSetting<&TEngine::DoDepth> },
        { "DICE", &RunSetting<&TEngine::DoDice> },
        { "DUPLEX", &MarkCopies },
        { "EDGE", &RunSetting<&TEngine::DoEdge> },
        { "ENDLAYER", &RunEveryCard<&TEngine::DoEndLayer> },
        { "ELLIPSE", &RunDrawing<&TEngine::DoEllipse> },
        { "FILL", &RunDrawing<&TEngine::DoFill> },
        { "FLAGS", &RunSetting<&TEngine::DoFlags> },
        { "FOLD", &MarkCopies },
        { "FOLDER", &RunRangeless<&TEngine::DoFolder> },
        { "FONT", &RunEveryCard<&TEngine::DoFont> },
        { "FOR", &RunFor },
        { "FONTALIAS", &RunLineless<&TEngine::DoFontAlias> },
        { "FONTRANGE", &RunSetting<&TEngine::DoFontRange> },
        { "GRADIENTS", &RunSetting<&TEngine::DoGradients> },
        { "GRID", &RunDrawing<&TEngine::DoGrid> },
        { "HEXGRID", &RunDrawing<&TEngine::DoHexGrid> },
        { "HTMLBORDER", &RunEveryCard<&TEngine::DoHtmlBorder> },
        { "HTMLFILE", &RunDrawing<&TEngine::DoHtmlFile> },
        { "HTMLFONT", &RunEveryCard<&TEngine::DoHtmlFont> },
        { "HTMLFONTSTEP", &RunSetting<&TEngine::DoHtmlFontStep> },
        { "HTMLIMAGE", &RunSetting<&TEngine::DoHtmlImage> },
        { "HTMLKEY", &RunSetting<&TEngine::DoHtmlKey> },
        { "HTMLMARGINS", &RunEveryCard<&TEngine::DoHtmlMargins> },
        { "HTMLTEXT", &RunCopying<&TEngine::DoHtmlText> },
        { "ICON", &RunSetting<&TEngine::DoIcon> },
        { "ICONS", &RunDrawing<&TEngine::DoIcons> },
        { "IMAGE", &RunRecording<&TEngine::DoImage> },
        { "IMAGEFILTER", &RunRangeless<&TEngine::DoImageFilter> },
        { "IMAGELIMIT", &RunDrawing<&TEngine::DoImageLimit> },
        { "IMAGESIZE", &RunSetting<&TEngine::DoImageSize> },
        { "LAYER", &RunEveryCard<&TEngine::DoLayer> },
        { "LAYERDRAW", &RunDrawing<&TEngine::DoLayerDraw> },
        { "LIMIT", &RunSetting<&TEngine::DoLimit> },
        { "LINE", &RunDrawing<&TEngine::DoLine> },
        { "LINERECT", &RunDrawing<&TEngine::DoLineRect> },
        { "LOADPDF", &RunRecording<&TEngine::DoLoadPdf> },
        { "LOG", &RunSetting<&TEngine::DoLog> },
        { "MANDALA", &RunDrawing<&TEngine::DoMandala> },
        { "MOSAIC", &RunDrawing<&TEngine::DoMosaic> },
        { "NEXT", &RunNext },
        { "ORIGIN", &RunSetting<&TEngine::DoOrigin> },
        { "PATTERN", &RunDrawing<&TEngine::DoPattern> },
        { "PIE", &RunDrawing<&TEngine::DoPie> },
        { "PNGCOMP", &RunSetting<&TEngine::DoPngComp> },
        { "POLY", &RunDrawing<&TEngine::DoPoly> },
        { "POLYGON", &RunDrawing<&TEngine::DoPolygon> },
        { "QRCODE", &RunDrawing<&TEngine::DoQrCode> },
        { "QUARVEX", &RunQuarvex },
        { "RANGE", &RunRangeless<&TEngine::DoRange> },
        { "RECTANGLE", &RunDrawing<&TEngine::DoRectangle> },
        { "RHOMBUS", &RunDrawing<&TEngine::DoRhombus> },
        { "ROUNDRECT", &RunDrawing<&TEngine::DoRoundRect> },
        { "RTFFILE", &RunDrawing<&TEngine::DoRtfFile> },
        { "RTFTEXT", &RunCopying<&TEngine::DoRtfText> },
        { "SAVE", &RunDrawing<&TEngine::DoSave> },
        { "SEEDRANGE", &RunSetting<&TEngine::DoSeedRange> },
        { "SET", &RunSetting<&TEngine::DoSet> },
        { "STAR", &RunDrawing<&TEngine::DoStar> },
        { "STORE", &RunSetting<&TEngine::DoStore> },
        { "TRANSFORM", &RunSetting<&TEngine::DoTransform> },
        { "TRIANGLE", &RunDrawing<&TEngine::DoTriangle> },
        { "SYMBOL", &RunDrawing<&TEngine::DoSymbol> },
        { "TAG", &RunSetting<&TEngine::DoTag> },
        { "TRACK", &RunDrawing<&TEngine::DoTrack> },
        { "TRACKRECT", &RunDrawing<&TEngine::DoTrackRect> },
        { "VECTOR", &RunDrawing<&TEngine::DoVector> },
        { "VORONOI", &RunDrawing<&TEngine::DoVoronoi> },
        // Text
        { "TEXT", &RunDrawing<&TEngine::DoText> },
        { "TEXTFONT", &RunDrawing<&TEngine::DoTextFont> },
        { "TEXTLIMIT", &RunLineless<&TEngine::DoTextLimit> },
    };
    return branches;
}

// Values stored by validation, used (if at all) when the build ends.
DirectiveBranch BranchOfName(const QString& name)
{
    // Both calls return the same static hash, so the iterator is compared with the end of the hash
    // it came from.
    if (const auto own = OwnBranches().constFind(name); own != OwnBranches().constEnd())
        return own.value();
    // Any name not in the table falls to NoAction rather than failing.
    return &NoAction;
}

// Slot 0 stays NoAction and name i lands in slot i + 1, so codes are 1-based: with the names A, B,
// C the table holds four entries and code 2 selects B's branch.
std::vector<DirectiveBranch> MakeBranchTable()
{
    // The order of these names fixes every code, so reordering them changes which branch each code
    // reaches.
    const TStringListEx& names = DMBase().DirectiveNames;
    std::vector<DirectiveBranch> table(size_t(names.Count()) + 1, &NoAction);
    for (qsizetype i = 0; i < names.Count(); ++i)
        table[size_t(i) + 1] = BranchOfName(names[i]);
    return table;
}

} // namespace

DirectiveBranch BranchOfCode(int32_t code)
{
    // Built once, on the first call; a change to DirectiveNames after that is not seen.
    static const std::vector<DirectiveBranch> table = MakeBranchTable();
    // Rejects zero, negative codes and those past the last name: with three names the table has
    // size 4, so code 4 gives NoAction and code 3 the third name's branch.
    if (code <= 0 || size_t(code) >= table.size())
        return &NoAction;
    return table[size_t(code)];
}
