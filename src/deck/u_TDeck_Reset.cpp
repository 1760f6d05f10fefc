// The deck's resets: the deck settings, a validation's start state, the per-card start values,
// the link options, the counters and the pixel sizes.
//
// Every value a reset restores is the field's initialiser, copied from a deck that holds only
// initialisers, so the new-deck values are written down once, in the header.
#include "u_TDeck.h"

#include "deck/u_TDisplayData.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_SvgConversions.h"
#include "deck/u_TDeck_Build.h"
#include "input/u_ImageFolders.h"

namespace {

// Assigns the listed fields in the order given.
template <typename... Fields> void CopyFields(TDeck& to, const TDeck& from, Fields... fields)
{
    ((to.*fields = from.*fields), ...);
}

uint8_t BaseRangeDefault()
{
    return DMBase().GetBaseRangeOn() ? 1 : 0;
}

} // namespace

void TDeck::ResetDeckDefaults()
{
    const TDeck& values = NewValues();
    CopyFields(*this, values, &TDeck::BorderType, &TDeck::BorderColor, &TDeck::GuideColor,
        &TDeck::GapGuideColor, &TDeck::GuideCount, &TDeck::PageColor, &TDeck::BorderThickness,
        &TDeck::MarkSize, &TDeck::GapCrossSize, &TDeck::GuideType, &TDeck::GapGuideType, &TDeck::CardWidth,
        &TDeck::CardHeight, &TDeck::PageWidth, &TDeck::PageHeight, &TDeck::OriginWidth, &TDeck::OriginHeight,
        &TDeck::Portrait, &TDeck::FoldHorizontal, &TDeck::FoldAdjustGap, &TDeck::Dpi, &TDeck::CardDepth,
        &TDeck::CanvasDepth);
    const bool single = DMBase().HtmlExpSingle;
    HtmlExprStart = single ? QStringLiteral("{") : QStringLiteral("{{");
    HtmlExprEnd = single ? QStringLiteral("}") : QStringLiteral("}}");
    CopyFields(*this, values, &TDeck::RtfExprStart, &TDeck::RtfExprEnd, &TDeck::ZoomX, &TDeck::ZoomY,
        &TDeck::PageCenterH, &TDeck::PageCenterV, &TDeck::PageCenterIgnoreEdges, &TDeck::PageMirrorMargins,
        &TDeck::PageEdgesOverGuides, &TDeck::GapFill, &TDeck::PageGuideHalf, &TDeck::CanvasWidth,
        &TDeck::CanvasHeight, &TDeck::MarginLeft, &TDeck::MarginRight, &TDeck::MarginTop,
        &TDeck::MarginBottom, &TDeck::GapX, &TDeck::GapY, &TDeck::Units, &TDeck::MarginOddX,
        &TDeck::MarginOddY, &TDeck::MarginEvenX, &TDeck::MarginEvenY, &TDeck::HtmlBackFactor,
        &TDeck::HtmlFontFactor, &TDeck::HtmlSpaceFactor, &TDeck::PageEdgeSet, &TDeck::PageEdgeColor,
        &TDeck::PageEdgeLeft, &TDeck::PageEdgeRight, &TDeck::PageEdgeTop, &TDeck::PageEdgeBottom,
        &TDeck::PageBreakRange);
}

void TDeck::ResetForValidation(bool lowResolutionRun)
{
    ResetDeckDefaults();
    ReadSettingsKeys();
    if (LowDpi && lowResolutionRun)
        Dpi = 75;
    // The build recomputes them too; until then conversions made during the validation
    // should not mix the previous script's pixels with this one's sizes.
    UpdatePixelSizes();

    const TDeck& values = NewValues();
    SetValidatedBuilt(false, false);
    ValidationErrors = false;
    ShowCanvasView(false);
    ClearFrameSnaps();
    ClearDisplay();
    ClearOutputRequests();

    CopyFields(*this, values, &TDeck::Cards, &TDeck::ScriptCards, &TDeck::AutoRangeLast, &TDeck::RenderRange,
        &TDeck::RenderUsed, &TDeck::RenderList, &TDeck::RangeOffset, &TDeck::CanvasRange,
        &TDeck::CanvasCenterH, &TDeck::CanvasCenterV, &TDeck::CanvasWorkRange);
    AutoRangeExpr = QStringLiteral("0");
    BaseRange = BaseRangeDefault();

    CopyFields(*this, values, &TDeck::OriginX, &TDeck::OriginY, &TDeck::OriginPercentX,
        &TDeck::OriginPercentY, &TDeck::Oversample, &TDeck::Correction, &TDeck::NoBorderRange,
        &TDeck::PrintDuplex, &TDeck::PrintFold, &TDeck::PrintCompare, &TDeck::CompareScript);

    CopyFields(*this, values, &TDeck::ImageColor, &TDeck::ImageBriConSat, &TDeck::LastDrawnRect,
        &TDeck::TransformQuad, &TDeck::LastBezier, &TDeck::HasHtmlText, &TDeck::HtmlLanguage);
    LastDrawnRectSet = true;

    ResetFontState();

    CopyFields(*this, values, &TDeck::LayerOffsetX, &TDeck::LayerOffsetY, &TDeck::LayerAngle,
        &TDeck::LayerName, &TDeck::LayerWidth, &TDeck::LayerHeight, &TDeck::LayerAlpha);

    CopyFields(*this, values, &TDeck::GradientMap, &TDeck::GradientCompression, &TDeck::GradientRotation,
        &TDeck::GradientMode, &TDeck::GradientPoint, &TDeck::GradientFactor, &TDeck::GradientTwist,
        &TDeck::GradientScatter, &TDeck::GradientPointX, &TDeck::GradientPointY);

    CopyFields(*this, values, &TDeck::GifFile, &TDeck::GifDelay, &TDeck::GifOnePalette, &TDeck::GifPacked,
        &TDeck::GifTransparent, &TDeck::GifTransColor, &TDeck::Threads, &TDeck::StoreCards, &TDeck::OpenTable,
        &TDeck::FieldFontName, &TDeck::FieldFontSize, &TDeck::FieldFontColor, &TDeck::FieldBackColor);
    FrameRecursion = DMBase().FrameInception;

    CopyFields(*this, values, &TDeck::LinkAdo, &TDeck::LinkEncode, &TDeck::LinkEncodeCsv, &TDeck::LinkCopies);
    ClearHtmlImages();

    ResetCounters();
    Counters.PlainCounters = !MainWindow().AutoCounters;
    ClearIfState();
    ClearSelectState();
    IfLog.clear();
    CounterLog.clear();
    ColorsLog.clear();
    LabelRangeLog.clear();
    ResetRegistries();
}

void TDeck::ResetRegistries()
{
    ClearLabels();
    AddCommandLineLabels();
    ClearLinkFields();
    ClearMissingFonts();
    ClearMissingLabels();
    ClearFontChanges();
    // Scripts name the icon font the program registered by one fixed name, whatever its file.
    if (const QString& iconFont = MainWindow().IconFontName; !iconFont.isEmpty())
        SetFontChange(IconFontAlias.toString(), iconFont);
    ClearTags();
    ClearStoreSaveFiles();
    ClearCopyRegions();
    ClearBatches();
    ClearHtmlKeys();
    GameIconsUnavailable = false;
    ClearLinkColors();
    ClearLinkExecFields();
    ClearLinkFilters();
}

void TDeck::SetWorkLines(const QStringList& scriptLines)
{
    WorkLines = scriptLines;
    LineOrigins.clear();
    LineOrigins.reserve(WorkLines.size());
    for (qsizetype i = 0; i < WorkLines.size(); ++i) {
        WorkLines[i].replace(QChar(0xA0), u' ');
        LineOrigins.append(QString::number(i + 1));
    }
}

void TDeck::ResetCardStartSettings()
{
    const TDeck& values = NewValues();
    CopyFields(*this, values, &TDeck::FontFit, &TDeck::FontCircular, &TDeck::FontCircularReversed,
        &TDeck::FontArc, &TDeck::FontCircleJustify, &TDeck::FontCharSpace, &TDeck::FontNoClipArea,
        &TDeck::FontTransparentText, &TDeck::FontDiagonalDown, &TDeck::FontDiagonalUp, &TDeck::FontOnBezier,
        &TDeck::FontGradientOnText, &TDeck::FontShrink, &TDeck::FontStretch, &TDeck::FontFlagL,
        &TDeck::BezierX, &TDeck::BezierY, &TDeck::BezierHandleX, &TDeck::BezierHandleY, &TDeck::BezierFirst,
        &TDeck::LastBezier, &TDeck::HtmlFontStep, &TDeck::HtmlWidthMin, &TDeck::HtmlFixedSize,
        &TDeck::MinHtmlFontSize);
    HtmlAdjustMulti = DMBase().FontMultiStep;

    CopyFields(*this, values, &TDeck::OriginX, &TDeck::OriginY, &TDeck::OriginPercentX,
        &TDeck::OriginPercentY, &TDeck::BrushRelative, &TDeck::BrushTransparent, &TDeck::BrushProportional,
        &TDeck::GradientMap, &TDeck::GradientCompression, &TDeck::GradientRotation, &TDeck::GradientMode,
        &TDeck::GradientFactor, &TDeck::GradientTwist, &TDeck::GradientScatter, &TDeck::GradientPoint,
        &TDeck::GradientPointX, &TDeck::GradientPointY, &TDeck::LayerTarget, &TDeck::CardDepth,
        &TDeck::AutoLimit, &TDeck::AutoTextLimit, &TDeck::AutoHtmlTextLimit);

    CopyFields(*this, values, &TDeck::Cmyk, &TDeck::CmykProfile, &TDeck::JpegColorSpace, &TDeck::JpegQuality,
        &TDeck::PngCompressionSet, &TDeck::PngCompression, &TDeck::PngFilter, &TDeck::RangeOffset,
        &TDeck::LoopSteps);
    BaseRange = BaseRangeDefault();
}

void TDeck::ResetLinkSettings()
{
    CopyFields(*this, NewValues(), &TDeck::LinkSeparator, &TDeck::LinkNewLine, &TDeck::LinkTab,
        &TDeck::LinkTrue, &TDeck::LinkFalse, &TDeck::LinkMultiFields, &TDeck::LinkMultiOff,
        &TDeck::LinkRandom, &TDeck::LinkAdo, &TDeck::LinkEncode, &TDeck::LinkEncodeCsv, &TDeck::LinkCopies,
        &TDeck::LinkUni, &TDeck::LinkFont, &TDeck::LinkAuto, &TDeck::LinkTrim, &TDeck::LinkMulCopy,
        &TDeck::LinkFill, &TDeck::LinkFillColumns, &TDeck::LinkCsvEncoding, &TDeck::LinkMulDisFields,
        &TDeck::LinkStyleTags);
}

void TDeck::ResetCounters()
{
    Counters = TarCounters();
}

void TDeck::UpdatePixelSizes()
{
    // Negative sizes and resolutions make no bitmap; the directive checks report them.
    const auto pixels = [this](double cm) { return std::max(0, RoundToInt32(CmToPixels(cm))); };
    CardPixelWidth = pixels(CardWidth);
    CardPixelHeight = pixels(CardHeight);
    CanvasPixelWidth = pixels(CanvasWidth);
    CanvasPixelHeight = pixels(CanvasHeight);
}

void TDeck::ApplyZoomToCardSize()
{
    CardWidth = CardWidth * ZoomX / 100;
    CardHeight = CardHeight * ZoomY / 100;
}

void TDeck::ResetCardBuildState()
{
    // Every card starts here: an editor showing the deck restyles only when highlights go.
    if (!Highlights.empty())
        ++LineColoursVersion;
    ResetCardStartSettings();
    const TDeck& values = NewValues();
    CopyFields(*this, values, &TDeck::ChromaKeyMode, &TDeck::FontTransparent, &TDeck::FontNoClip,
        &TDeck::FontVertical, &TDeck::FontColor, &TDeck::FontBackColor, &TDeck::FontOutlineX,
        &TDeck::FontOutlineY, &TDeck::FontStepX, &TDeck::FontStepY, &TDeck::ImageBriConSat, &TDeck::ImageColor,
        &TDeck::AutoRangeLast, &TDeck::OriginWidth, &TDeck::OriginHeight, &TDeck::ImageFilter,
        &TDeck::ImageBlend, &TDeck::ImageMask, &TDeck::Correction, &TDeck::GradientBands, &TDeck::PolyPoints,
        &TDeck::DrawnRects, &TDeck::ContourSegments, &TDeck::Highlights, &TDeck::HighlightIndex, &TDeck::DirectiveFlags);
    AutoRangeExpr = QStringLiteral("0");
    ClearFrameSnaps();
    ClearIconRects();
    Counters.PlainCounters = !MainWindow().AutoCounters;
    ResetTransform();
}

void TDeck::ResetDrawState()
{
    ClearZipEntries();
    SvgConversions->Clear();
    MosaicPackings->clear();
    UnmappedTransformLines.clear();
    HtmlFonts->Clear();
    CopyFields(*this, NewValues(), &TDeck::ChromaKeyMode, &TDeck::ChromaColors, &TDeck::ChromaLevels,
        &TDeck::TextKeyColors, &TDeck::TextKeyLevels);
    ResetPenAndBrush();
}

void TDeck::ResetFontState()
{
    CopyFields(*this, NewValues(), &TDeck::FontColor, &TDeck::FontBackColor, &TDeck::FontOutlineX,
        &TDeck::FontOutlineY, &TDeck::FontStepX, &TDeck::FontStepY, &TDeck::FontCharSpace, &TDeck::FontArc,
        &TDeck::FontCircleJustify, &TDeck::FontTransparent, &TDeck::FontTransparentText, &TDeck::FontNoClip,
        &TDeck::FontNoClipArea, &TDeck::FontVertical, &TDeck::FontCircular, &TDeck::FontCircularReversed,
        &TDeck::FontOnBezier, &TDeck::FontFit, &TDeck::FontDiagonalDown, &TDeck::FontDiagonalUp,
        &TDeck::FontGradientOnText, &TDeck::FontShrink, &TDeck::FontStretch, &TDeck::FontFlagL);
    DrawFont() = BitmapFont {};
}

void TDeck::ResetPenAndBrush()
{
    const TDeck& values = NewValues();
    CopyFields(*this, values, &TDeck::EdgeType, &TDeck::EdgeTip, &TDeck::EdgeJoin, &TDeck::EdgePattern,
        &TDeck::EdgeNull, &TDeck::BrushStyle);
    if (!BrushBitmap.isNull()) {
        CopyFields(*this, values, &TDeck::BrushBitmap, &TDeck::BrushRelative, &TDeck::BrushTransparent,
            &TDeck::BrushProportional);
    }
}
