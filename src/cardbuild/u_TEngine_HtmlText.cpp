// HTMLTEXT: a text written in HTML, its short tags built into styled elements by the deck, laid
// out by one of the HTML engines and drawn into a rectangle of the card.
#include "script/u_TEngine.h"

#include "cardbuild/u_HtmlFitting.h"
#include "cardbuild/u_RtfReader.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_HtmlText_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "cardbuild/u_TEngine_Text_p.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_HtmlBuilders.h"
#include "deck/u_HtmlFontQueries.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_HtmlImages.h"
#include "deck/u_TDeck.h"
#include "output/u_RenderTempBmp.h"
#include "raster/u_Function_TextMeasure.h"
#include "raster/u_HtmlRender.h"
#include "raster/u_TGradientData.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>

namespace {

const QString& SecondaryFontSuffix()
{
    static const QString suffix = QStringLiteral("_secondary_font");
    return suffix;
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

void ShowEngineHints(const HtmlTextFlags& flags)
{
    if (flags.Engine == HtmlEngineKind::I)
        ShowHintOnce(DMBase().NotWine ? HintHtmlInternalOnWindows : HintHtmlInternalOnLinux);
    if (flags.Engine == HtmlEngineKind::E && flags.Transparent)
        ShowHintOnce(HintHtmlExplorerTransparency);
    if (flags.RenderFactor != 0)
        ShowHintOnce(HintHtmlRenderFactor);
    if (flags.Engine == HtmlEngineKind::K && !QFileInfo::exists(MainWindow().ChromeExe))
        ShowHintOnce(HintChromeMissing);
}

// Items 13 and 14: a percentage; not a number, 0 or less reads as 100.
double FactorItem(const HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return 100;
    bool ok = false;
    const double value = call.Element(i).trimmed().toDouble(&ok);
    return ok && value > 0 && std::isfinite(value) ? value : 100;
}

// A font tag parameter that names no HTMLFONT tag is reported and used as written.
void CheckFontTag(HandlerCall& call, const QString& tag)
{
    if (call.Deck.HtmlFonts->IndexOf(tag) < 0)
        call.Report(QStringLiteral("Font tag <") + tag + QStringLiteral("> not found"));
}

// The vertical alignment HTMLMARGINS gave the measured text, and the margins it adds.
struct MeasuredAlignment {
    int32_t Code = 0; // 0 top, 1 centre, 2 bottom
    int32_t Top = 0;
    int32_t Bottom = 0;
};

// The values one call works with beyond its flags.
struct HtmlTextCall {
    HtmlTextFlags Flags;
    QString Text;
    QString Font1;
    QString Font2;
    QString Separator = QStringLiteral("<br>");
    double WidthFactor = 100;
    double HeightFactor = 100;
    TAlphaSpec Alpha; // while fitting with an alpha given: invisible
    TAlphaSpec ParsedAlpha;
    bool AlphaGiven = false;
    EdgeRect Rect;
    int32_t Wpx = 0;
    int32_t Hpx = 0;
    double Angle = 0;
    TFillPair Fills;
    EdgeRect Strip; // the one-pixel row or column a measuring layout uses
    QSize StripSize;
    int32_t ScanLength = 0; // M0
    QString BackgroundFile; // flag B's picture of the card under the rectangle
    QSizeF BackgroundSize;
    HtmlFit Fit;
    // The last attempt's: TEXTLIMIT's measured size and alignment, and the drawing render.
    QSizeF Measured;
    MeasuredAlignment Align;
    HtmlRenderRequest Drawing;
};

// Items 2 to 5 in units; the pixel rectangle from them.
void ReadGeometry(HandlerCall& call, HtmlTextCall& job, bool turnNegative)
{
    TDeck& deck = call.Deck;
    const double x = deck.CoordTextToUnitsX(call.NumberParam(2));
    const double y = deck.CoordTextToUnitsY(call.NumberParam(3));
    double w = deck.CoordTextToUnitsX(call.NumberParam(4));
    double h = deck.CoordTextToUnitsY(call.NumberParam(5));
    if (turnNegative && w < 0) {
        w = -w;
        job.Flags.MirrorH = true;
    }
    if (turnNegative && h < 0) {
        h = -h;
        job.Flags.MirrorV = true;
    }
    job.Rect = { deck.UnitsToPixelsX(call.Canvas, x), deck.UnitsToPixelsY(call.Canvas, y),
        deck.UnitsToPixelsX(call.Canvas, x + w), deck.UnitsToPixelsY(call.Canvas, y + h) };
    job.Wpx = deck.LengthToPixelsX(call.Canvas, w);
    job.Hpx = deck.LengthToPixelsY(call.Canvas, h);
}

// Item 7: braces, the whole item evaluated, turned by whole turns while negative; not finite
// counts as 0.
double ReadAngle(HandlerCall& call)
{
    if (!call.Has(7))
        return 0;
    call.ExpandItemBraces(7);
    double angle = EvalExpression(call.Item(7), call.Deck.Counters);
    if (!std::isfinite(angle))
        return 0;
    if (angle < 0)
        angle = std::fmod(angle, 360.0);
    return angle < 0 ? angle + 360 : angle;
}

void ReadBackground(HandlerCall& call, HtmlTextCall& job)
{
    TDeck& deck = call.Deck;
    const QString colour = call.Item(6).isEmpty() ? QStringLiteral("#FFFFFF") : call.NumberParam(6);
    SetPageBackground(deck, colour, job.Fills[0], [&deck] { return deck.MakeGradientPlaceholder(u"", u""); });
}

void ReadFontTags(HandlerCall& call, HtmlTextCall& job)
{
    if (call.Count() > 10) {
        job.Font1 = call.TextParam(10);
        const int32_t row = call.Deck.HtmlFonts->IndexOf(job.Font1);
        if (row < 0)
            CheckFontTag(call, job.Font1);
        else if (job.Flags.Fit != HtmlFitMode::None || HtmlFontHasMargins(*call.Deck.HtmlFonts, job.Font1))
            job.Flags.Measure = true;
    }
    if (call.Count() > 11) {
        job.Font2 = job.Flags.ParagraphFonts ? call.Item(11) : call.Element(11);
        if (!job.Flags.ParagraphFonts && !job.Font2.isEmpty())
            CheckFontTag(call, job.Font2);
        if (DMBase().HtmlNo2Font && job.Font2.compare(job.Font1, Qt::CaseInsensitive) == 0)
            job.Font2.clear();
    }
    if (call.Count() > 12) {
        job.Separator = call.ExpandBraces(call.Element(12));
        if (job.Separator.isEmpty())
            job.Separator = QStringLiteral("<br>");
    }
    job.WidthFactor = FactorItem(call, 13);
    job.HeightFactor = FactorItem(call, 14);
}

// The strip a measuring layout runs in, and the scan length of the builders.
void SetMeasuringStrip(HtmlTextCall& job)
{
    const EdgeRect& r = job.Rect;
    if (IsNearVerticalAngle(job.Angle)) {
        job.Strip = { r.Left, r.Top, r.Left + 1, r.Bottom };
        job.StripSize = QSize(1, r.Bottom - r.Top);
        job.ScanLength = 1;
    } else {
        job.Strip = { r.Left, r.Top, r.Right, r.Top + 1 };
        job.StripSize = QSize(r.Right - r.Left, 1);
        job.ScanLength = r.Right - r.Left;
    }
}

// Flag B: the card under the rectangle, turned back by the angle, becomes the page's background
// picture at the size the engine lays the page out in.
void SaveBackgroundPicture(HandlerCall& call, const QImage& bitmap, HtmlTextCall& job)
{
    TDeck& deck = call.Deck;
    const EdgeRect& r = job.Rect;
    const double screen = 300.0 / ScreenPixelsPerInch;
    const QRect source(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    const QRgb under = bitmap.rect().contains(r.Left, r.Top) ? bitmap.pixel(r.Left, r.Top) : qRgb(255, 255, 255);
    job.BackgroundFile = SaveRenderToTempBmp(bitmap, source, 360 - job.Angle, screen / 4, QRgbToColor(under),
        job.Flags.MirrorH, job.Flags.MirrorV, deck.Dpi)
                             .FileName;
    if (job.BackgroundFile.isEmpty())
        return;
    const double factor = HtmlEngineScale(uint8_t(job.Flags.Engine)) * deck.HtmlBackFactor / screen;
    const bool turned = IsNearVerticalAngle(job.Angle);
    job.BackgroundSize = QSizeF((turned ? job.Hpx : job.Wpx) * factor, (turned ? job.Wpx : job.Hpx) * factor);
    if (!job.Flags.KeepFiles)
        deck.TempFiles.append(job.BackgroundFile);
}

// Steps before the builders: square wrapping, keys, the secondary and the main font tag.
QString WrapText(HandlerCall& call, const HtmlTextCall& job)
{
    QString text = job.Text;
    if (job.Flags.Square)
        text = SquareWrapText(text, job.Wpx > job.Hpx, true);
    if (call.Deck.HtmlKeyCount() > 0)
        text = call.Deck.ApplyHtmlKeys(text, call.Card, call.Log);
    if (!job.Font2.isEmpty()) {
        if (text.right(4).toLower() == u"<br>")
            text.chop(4);
        if (job.Flags.ParagraphFonts) {
            text = WrapParagraphsInFonts(text, job.Font2, job.Separator);
        } else {
            const QString tag = job.Font2 + SecondaryFontSuffix();
            text.replace(job.Separator, u"</" + tag + u"><" + tag + u'>', Qt::CaseInsensitive);
            text = u'<' + tag + u'>' + text + u"</" + tag + u'>';
        }
    }
    if (!job.Font1.isEmpty())
        text = u'<' + job.Font1 + u'>' + text + u"</" + job.Font1 + u'>';
    return text;
}

// The CSS the builders write for the browser control, in the forms of the engine; E is a
// Chromium as K is, so it takes K's. The origin goes first because the browser control's
// transform name is a prefix of it.
QString EngineCss(QString html, HtmlEngineKind engine)
{
    const uint8_t kind = uint8_t(engine == HtmlEngineKind::E ? HtmlEngineKind::K : engine);
    constexpr uint8_t Builders = uint8_t(HtmlEngineKind::E);
    using Form = QString (*)(uint8_t);
    for (const Form form :
        { &CssHyphensProperty, &CssTransformOriginProperty, &CssTransformProperty, &CssPixelatedRendering })
        html.replace(form(Builders), form(kind), Qt::CaseInsensitive);
    return html;
}

// What the engine's page carries besides the background: its body's extra style and
// attribute, and what goes before the body.
struct BodyForm {
    QString ExtraStyle {};
    QString Attribute {};
    QString Head {};
};

// The outside browser runs no scripts and makes no requests beyond the page's local files: its
// command-line switch for scripts stops its screenshot, so the page itself forbids them.
const QString& LocalOnlyPolicy()
{
    static const QString meta = QStringLiteral(
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src file: data:; "
        "style-src 'unsafe-inline' file:; font-src file: data:\">");
    return meta;
}

const QString& FullHeightStyle()
{
    static const QString style = QStringLiteral("height:100vh; ");
    return style;
}

BodyForm EngineBody(QString& html, const HtmlTextFlags& flags)
{
    const QString& fullHeight = FullHeightStyle();
    switch (flags.Engine) {
    case HtmlEngineKind::A:
        return { fullHeight, QStringLiteral("style=") + Quoted(fullHeight) + u' ' };
    case HtmlEngineKind::K: {
        html.remove(fullHeight, Qt::CaseInsensitive);
        html.replace(QStringLiteral("background-clip: text; color: transparent; "),
            QStringLiteral("-webkit-background-clip: text; -webkit-text-fill-color: transparent; "));
        const QString hidden = QStringLiteral("overflow: hidden; ");
        return { hidden, QStringLiteral("style=") + Quoted(hidden) + u' ', LocalOnlyPolicy() };
    }
    case HtmlEngineKind::I:
        html.remove(fullHeight, Qt::CaseInsensitive);
        if (flags.SpanToDiv)
            html.replace(QStringLiteral("span"), QStringLiteral("div"), Qt::CaseInsensitive);
        return {};
    case HtmlEngineKind::E:
        html.remove(fullHeight, Qt::CaseInsensitive);
        return {};
    }
    return {};
}

// One pass of the builders: positioned (the page) or not (the measuring text).
QString BuildPass(
    HandlerCall& call, HtmlTextCall& job, const QString& text, bool positioned, double& ratio, bool& belowZero)
{
    TDeck& deck = call.Deck;
    const double decrement = job.Fit.Reduction;
    HtmlTagsResult tags = BuildHtmlFontTags(deck, text, job.Font1, decrement, job.ScanLength, positioned);
    ratio = tags.Ratio;
    belowZero = tags.CannotShrink;
    QString html = tags.Text;
    if (job.Fit.Mode != HtmlFitMode::None && html == text) {
        call.Report(QStringLiteral("To adjust font size, you must use a font tag defined by a HTMLFONT line"));
        job.Fit.Mode = HtmlFitMode::None;
    }
    html = BuildTableCellTags(deck, html, decrement, ratio);
    bool usedFont = false;
    const double scale = job.Flags.ImagesWithText && ratio != 0 ? ratio : 1.0;
    html = ApplyHtmlImages(deck, html, job.Flags.KeysInsideTags, scale, usedFont);
    html = BuildTableStyles(deck, decrement) + html;
    html = BuildParagraphStyle(deck, deck.DrawFont()) + html;
    if (usedFont)
        html = BuildHtmlFontTags(deck, html, job.Font1, decrement, job.ScanLength, positioned).Text;
    return EngineCss(html, job.Flags.Engine);
}

QString BodyElement(const QString& page, const HtmlTextCall& job, const BodyForm& body)
{
    if (job.Flags.Engine == HtmlEngineKind::I)
        return page;
    if (job.Flags.Background) {
        if (job.BackgroundFile.isEmpty())
            return page;
        const double grow = job.Flags.Engine == HtmlEngineKind::A ? 1 : 0;
        QString file = job.BackgroundFile;
        file.replace(u'\\', u'/');
        return QStringLiteral("<body style=\"background-image: url(") + file + QStringLiteral("); background-size: ")
            + FloatToCssText(job.BackgroundSize.width() + grow) + QStringLiteral("px ")
            + FloatToCssText(job.BackgroundSize.height() + grow)
            + QStringLiteral("px; background-repeat: no-repeat; ") + body.ExtraStyle + QStringLiteral("\">") + page
            + QStringLiteral("</body>");
    }
    return QStringLiteral("<body ") + body.Attribute + QStringLiteral("bgcolor=") + Quoted(job.Fills[0].Color)
        + QStringLiteral(";>") + page + QStringLiteral("</body>");
}

QString WithBody(const QString& page, const HtmlTextCall& job, const BodyForm& body)
{
    return body.Head + BodyElement(page, job, body);
}

// The engines that read a file get one in the private temporary folder (beside the script with
// Y, where the user keeps it); the others take the text.
bool EngineReadsFile(const HtmlTextFlags& flags)
{
    return flags.Engine == HtmlEngineKind::I || flags.Engine == HtmlEngineKind::K
        || (flags.Engine == HtmlEngineKind::E && flags.ExplorerMode == 0);
}

// The document handed to the engine: a file name or the page itself. With Y a copy is kept
// beside the script either way. An empty name when the file could not be written.
QString MakeDocument(HandlerCall& call, const HtmlTextCall& job, const QString& page, bool measuring)
{
    TDeck& deck = call.Deck;
    const bool keep = job.Flags.KeepFiles;
    QString file;
    if (keep || EngineReadsFile(job.Flags))
        file = SaveHtmlToTempFile(page, deck.Folder, !keep, call.Card, measuring);
    if (!EngineReadsFile(job.Flags))
        return page;
    if (file.isEmpty())
        call.Report(QStringLiteral("HTML document could not be written <") + deck.Folder + u'>');
    else if (!keep)
        deck.TempFiles.append(file);
    return file;
}

HtmlRenderRequest BaseRequest(const HandlerCall& call, const HtmlTextCall& job)
{
    HtmlRenderRequest request = DeckRenderRequest(call.Deck, job.Fills[0].Color, job.Angle, job.Alpha);
    request.WidthFactor = job.WidthFactor;
    request.HeightFactor = job.HeightFactor;
    request.RenderFactor = job.Flags.RenderFactor;
    HtmlPaint& paint = request.Paint;
    paint.MirrorH = job.Flags.MirrorH;
    paint.MirrorV = job.Flags.MirrorV;
    paint.Transparent = job.Flags.Transparent;
    request.ExplorerMode = job.Flags.ExplorerMode;
    request.NewInstance = job.Flags.NewInstance;
    request.ClearAfter = job.Flags.ClearAfter;
    request.WaitMs = job.Flags.WaitMs;
    request.ChromeExe = MainWindow().ChromeExe;
    request.ChromeCmd = MainWindow().ChromeCmd;
    request.TimeoutMs = MainWindow().HtmlRenderTimeoutMs;
    return request;
}

HtmlRenderResult RenderWith(HtmlEngineKind engine, QImage& bitmap, const HtmlRenderRequest& request)
{
    switch (engine) {
    case HtmlEngineKind::I:
        return RenderRichTextWP(bitmap, request);
    case HtmlEngineKind::A:
        return RenderHtmlDocument(bitmap, request);
    case HtmlEngineKind::E:
        return RenderHtmlExplorer(bitmap, request);
    case HtmlEngineKind::K:
        return RenderHtmlExternal(bitmap, request);
    }
    return {};
}

// A render that could not draw or measure says so in the log with the line's origin.
HtmlRenderResult Render(HandlerCall& call, HtmlEngineKind engine, QImage& bitmap, const HtmlRenderRequest& request)
{
    HtmlRenderResult result = RenderWith(engine, bitmap, request);
    if (!result.Problem.isEmpty())
        call.Report(result.Problem);
    return result;
}

// TEXTLIMIT's rectangle: the measured size placed in the rectangle as the alignment places it,
// the whole rectangle when nothing was measured.
EdgeRect TextRectangle(const HtmlTextCall& job, QSizeF measured, const MeasuredAlignment& align)
{
    const EdgeRect& r = job.Rect;
    if (measured.width() == 0 && measured.height() == 0)
        return r;
    const double mw = measured.width();
    const double mh = measured.height();
    const double w = r.Right - r.Left;
    const double h = r.Bottom - r.Top;
    switch (align.Code) {
    case 1:
        return { r.Left + RoundToInt32((w - mw) / 2), r.Top + RoundToInt32((h - mh) / 2) - align.Top,
            r.Left + RoundToInt32((w + mw) / 2), r.Top + RoundToInt32((h + mh) / 2) + align.Bottom };
    case 2:
        return { r.Right - RoundToInt32(mw), r.Bottom - RoundToInt32(mh) - align.Top - align.Bottom, r.Right,
            r.Bottom };
    default:
        return { r.Left, r.Top, r.Left + RoundToInt32(mw), r.Top + RoundToInt32(mh) + align.Top + align.Bottom };
    }
}

void StoreTextRect(TDeck& deck, EdgeRect rect, int32_t left)
{
    if (left >= 0 && rect.Left < 0) {
        const int32_t shift = -rect.Left;
        rect.Left += shift;
        rect.Right += shift;
    }
    deck.TextRect = rect;
}

// The builders write the alignment divs only into the positioned page, so the alignment is read
// there; a measuring text that holds them takes their top-aligned forms.
MeasuredAlignment MeasureAlignment(const THtmlFontTable& fonts, const QString& page, QString& measuringHtml)
{
    MeasuredAlignment align;
    if (TextHasAlignedDiv(fonts, page, 2))
        align.Code = 2;
    else if (TextHasAlignedDiv(fonts, page, 1))
        align.Code = 1;
    if (align.Code != 0 || TextHasAlignedDiv(fonts, page, 0)) {
        align.Top = AlignedDivTopPixels(fonts, page);
        align.Bottom = AlignedDivBottomPixels(fonts, page);
        measuringHtml = UseTopAlignedDivs(fonts, UseTopAlignedDivs(fonts, measuringHtml, 1), 2);
    }
    return align;
}

// G: the widths of the fit's percentage, for the measuring strip and, once settled, for the
// rectangle.
void ApplyFitWidths(HtmlTextCall& job)
{
    if (job.Fit.Mode != HtmlFitMode::EnlargeEven || IsNearVerticalAngle(job.Angle))
        return;
    job.Strip.Right = job.Strip.Left + job.Fit.MeasureWidth;
    job.StripSize.setWidth(job.Fit.MeasureWidth);
    job.Rect.Right = job.Rect.Left + job.Fit.DrawWidth;
    job.Wpx = job.Fit.DrawWidth;
}

// One attempt: the builders' two passes at the fit's reduction, the documents, the measuring
// render (L) and the drawing render. The size measured for the fit: the measuring render's when
// it gave one, else the drawing render's.
HtmlFitRender RenderAttempt(HandlerCall& call, QImage& bitmap, HtmlTextCall& job, const QString& text)
{
    TDeck& deck = call.Deck;
    ApplyFitWidths(job);
    HtmlFitRender attempt;
    double ratio = 0;
    QString measuringHtml = BuildPass(call, job, text, false, ratio, attempt.BelowZero);
    QString page = BuildPass(call, job, text, true, ratio, attempt.BelowZero);
    const BodyForm body = EngineBody(page, job.Flags);
    // The measuring page has no positioned paragraphs, so nothing in it needs the full-height
    // body; with it the layout engine would measure the one-pixel strip instead of the text.
    EngineBody(measuringHtml, job.Flags);
    measuringHtml.remove(FullHeightStyle(), Qt::CaseInsensitive);
    const BodyForm measuringBody { QString(), QString(), body.Head };
    const QString document = MakeDocument(call, job, WithBody(page, job, body), false);
    const double screen = 300.0 / ScreenPixelsPerInch;
    job.Measured = QSizeF();
    job.Align = MeasuredAlignment();
    const HtmlEngineKind engine = job.Flags.Engine;
    if (job.Flags.Measure && engine != HtmlEngineKind::I) {
        job.Align = MeasureAlignment(*deck.HtmlFonts, page, measuringHtml);
        HtmlRenderRequest request = BaseRequest(call, job);
        request.Document = MakeDocument(call, job, WithBody(measuringHtml, job, measuringBody), true);
        request.Rect = job.Strip;
        request.BoxWidth = job.StripSize.width();
        request.BoxHeight = job.StripSize.height();
        request.Draw = false;
        const HtmlEngineKind measurer = engine == HtmlEngineKind::A ? engine : HtmlEngineKind::E;
        job.Measured = QSizeF(Render(call, measurer, bitmap, request).Measured) * screen;
    }
    attempt.Measured = job.Measured;
    if (document.isEmpty())
        return attempt;
    job.Drawing = BaseRequest(call, job);
    job.Drawing.Document = document;
    job.Drawing.Rect = job.Rect;
    job.Drawing.BoxWidth = job.Wpx;
    job.Drawing.BoxHeight = job.Hpx;
    job.Drawing.BackOversample = job.Flags.Background && deck.Oversample != 1;
    const QSizeF drawn = QSizeF(Render(call, engine, bitmap, job.Drawing).Measured) * screen;
    if (attempt.Measured.isEmpty())
        attempt.Measured = drawn;
    return attempt;
}

// The size the text must fit: the rectangle (turned for a near-vertical angle) with the main
// window's small allowance, none for a text that does not wrap.
void SetFitTarget(const HandlerCall& call, HtmlTextCall& job)
{
    const bool turned = IsNearVerticalAngle(job.Angle);
    QSizeF target(turned ? job.Hpx : job.Wpx, turned ? job.Wpx : job.Hpx);
    job.Fit.NoWrap = !job.Font1.isEmpty() && HtmlFontIsNoWrap(*call.Deck.HtmlFonts, job.Font1);
    if (!job.Fit.NoWrap)
        target = QSizeF(target.width() * MainWindow().HtmlSizeFactorX, target.height() * MainWindow().HtmlSizeFactorY);
    job.Fit.Target = target;
}

// The attempts of the fit, what the deck keeps of it, the visible render of a fit drawn
// invisibly, and TEXTLIMIT's rectangle.
void RenderHtmlText(HandlerCall& call, QImage& bitmap, HtmlTextCall& job, const QString& text)
{
    TDeck& deck = call.Deck;
    const bool storeAdjust = DMBase().StoreAdjust;
    const QString key = RectText(QRect(QPoint(job.Rect.Left, job.Rect.Top), QPoint(job.Rect.Right - 1, job.Rect.Bottom - 1))) + text;
    job.Fit.Engine = job.Flags.Engine;
    job.Fit.Mode = job.Flags.Fit;
    job.Fit.ScanLength = job.ScanLength;
    SeedHtmlFit(job.Fit, deck, call.Line, job.Flags.Remember, storeAdjust, key);
    const HtmlFitLog log = [&call](const QString& message) { call.Report(message); };
    if (job.Fit.Mode != HtmlFitMode::None && !StartHtmlFit(job.Fit, log))
        job.Fit.Mode = HtmlFitMode::None;
    SetFitTarget(call, job);
    const bool invisible = job.Fit.Mode != HtmlFitMode::None && job.AlphaGiven;
    if (invisible)
        TransparentAlphaSpec(job.Alpha);
    RunHtmlFit(job.Fit, [&] { return RenderAttempt(call, bitmap, job, text); }, [] { return DMBase().Running; }, log);
    FinishHtmlFit(job.Fit, deck, call.Line, job.Flags.Remember, storeAdjust, key);
    if (invisible && job.Fit.Mode != HtmlFitMode::None && !job.Drawing.Document.isEmpty()) {
        job.Drawing.Paint.Alpha = job.ParsedAlpha;
        job.Drawing.BackOversample = false;
        Render(call, job.Flags.Engine, bitmap, job.Drawing);
    }
    StoreTextRect(deck, TextRectangle(job, job.Measured, job.Align), job.Rect.Left);
}

// HTMLFILE's one render of its page.
void RenderFilePage(HandlerCall& call, QImage& bitmap, HtmlTextCall& job, const QString& text)
{
    if (job.Flags.Engine == HtmlEngineKind::K) {
        call.Report(QStringLiteral("HTML files are drawn by the engines I, A and E only: engine K (3) drew nothing"));
        return;
    }
    double ratio = 0;
    bool belowZero = false;
    QString page = BuildPass(call, job, text, false, ratio, belowZero);
    const BodyForm body = EngineBody(page, job.Flags);
    HtmlRenderRequest request = BaseRequest(call, job);
    request.Document = MakeDocument(call, job, WithBody(page, job, body), false);
    if (request.Document.isEmpty())
        return;
    request.Rect = job.Rect;
    request.BoxWidth = job.Wpx;
    request.BoxHeight = job.Hpx;
    Render(call, job.Flags.Engine, bitmap, request);
}

} // namespace

QString UserTextFile(HandlerCall& call, const QString& kind)
{
    QString name = call.Element(1);
    if (name.contains(u'{'))
        name = call.ExpandBraces(name);
    name = NormalizePath(name);
    const QString file = call.Deck.FindDeckFile(name);
    if (file.isEmpty()) {
        call.Report(QStringLiteral("Missing ") + kind + QStringLiteral(" text file <") + name + u'>');
        return file;
    }
    constexpr qint64 limit = 64LL * 1024 * 1024;
    if (QFileInfo(file).size() <= limit)
        return file;
    call.Report(QStringLiteral("Text file over 64 MB refused <") + file + u'>');
    return QString();
}

void DrawHtmlFilePage(HandlerCall& call, QImage& bitmap, const HtmlTextFlags& flags, const TAlphaSpec& alpha,
    const std::optional<QString>& text)
{
    TDeck& deck = call.Deck;
    HtmlTextCall job;
    job.Flags = flags;
    job.Alpha = alpha;
    ReadGeometry(call, job, false);
    if (text) {
        ReadBackground(call, job);
        job.Angle = ReadAngle(call);
        job.ScanLength = job.Wpx;
        // A file is never fitted; the builders still take one pixel off its HTMLFONT sizes,
        // which scripts drawing files are laid out for.
        job.Fit.Reduction = 1;
        if (flags.Background)
            SaveBackgroundPicture(call, bitmap, job);
        RenderFilePage(call, bitmap, job, *text);
        const EdgeRect& r = job.Rect;
        deck.TextRect = text->isEmpty() ? EdgeRect { r.Left, r.Top, r.Left, r.Top } : r;
        PaintFillGradients(call, bitmap, job.Fills, r.Left, r.Top, job.Wpx, job.Hpx);
    }
    deck.SetLastDrawnRect(job.Rect.Left, job.Rect.Top, job.Rect.Right, job.Rect.Bottom);
}

void SetPageBackground(TDeck& deck, const QString& colour, TFill& back, const std::function<QString()>& placeholder)
{
    deck.FontBackColor = colour;
    back.Used = true;
    if (HasGradient(colour)) {
        back.IsGradient = true;
        back.Gradient = colour;
        back.Color = placeholder();
    } else {
        back.Color = colour;
    }
}

HtmlRenderRequest DeckRenderRequest(TDeck& deck, const QString& background, double angle, const TAlphaSpec& alpha)
{
    if (deck.TextKeyColors.empty())
        deck.TextKeyColors.push_back(0);
    deck.TextKeyColors.front() = deck.ParseColor(background);
    HtmlRenderRequest request;
    request.Angle = angle;
    request.BackText = background;
    request.Back = deck.TextKeyColors.front();
    request.Dpi = deck.Dpi;
    request.BaseFolder = deck.Folder;
    request.ReadRtf = &ReadRtfDocument;
    HtmlPaint& paint = request.Paint;
    paint.Mask = deck.ImageMask;
    paint.Blend = deck.ImageBlend;
    paint.Filter = deck.ImageFilter;
    paint.Color = deck.ImageColor;
    paint.BriConSat = deck.ImageBriConSat;
    paint.Alpha = alpha;
    paint.KeyColors = deck.TextKeyColors;
    paint.KeyTolerances = deck.TextKeyLevels;
    return request;
}

HtmlTextFlags ParseHtmlTextFlags(QStringView flags, HtmlEngineKind engine, bool newInstance)
{
    const auto has = [&](char16_t letter) { return flags.contains(letter); };
    HtmlTextFlags f;
    f.Engine = engine;
    f.NewInstance = newInstance;
    f.Transparent = has(u'T');
    f.MirrorH = has(u'H');
    f.MirrorV = has(u'V');
    for (const auto& [letter, kind] : { std::pair { u'A', HtmlEngineKind::A }, std::pair { u'E', HtmlEngineKind::E },
             std::pair { u'I', HtmlEngineKind::I }, std::pair { u'K', HtmlEngineKind::K } }) {
        if (has(letter))
            f.Engine = kind;
    }
    for (const int32_t factor : { 2, 4, 8 }) {
        if (has(char16_t(u'0' + factor)))
            f.RenderFactor = factor;
    }
    f.Vertical = has(u'R');
    f.Background = has(u'B');
    if (has(u'F'))
        f.Fit = HtmlFitMode::Reduce;
    else if (has(u'J'))
        f.Fit = HtmlFitMode::Enlarge;
    else if (has(u'G'))
        f.Fit = HtmlFitMode::EnlargeEven;
    if (has(u'S')) {
        f.Remember = true;
        if (f.Fit == HtmlFitMode::None)
            f.Fit = HtmlFitMode::Reduce;
    }
    f.ImagesWithText = has(u'M');
    f.Measure = has(u'L');
    f.WaitMs = int32_t(flags.count(u'W')) * 100;
    f.KeysInsideTags = has(u'O');
    f.ClearAfter = has(u'C');
    if (has(u'N'))
        f.NewInstance = true;
    for (const auto& [letter, mode] : { std::pair { u'Z', 1 }, std::pair { u'X', 2 }, std::pair { u'Q', 3 } }) {
        if (has(letter))
            f.ExplorerMode = uint8_t(mode);
    }
    f.KeepFiles = has(u'Y');
    f.Square = has(u'P');
    f.ParagraphFonts = has(u'U');
    f.SpanToDiv = has(u'D');
    return f;
}

QString PrepareHtmlText(HandlerCall& call, int32_t copyIndex)
{
    TDeck& deck = call.Deck;
    QString text = call.Item(1);
    if (text.startsWith(u'«') && text.endsWith(u'»'))
        text = ExpandTextExpressions(text, deck.Counters, &deck.Labels, false);
    text = DecodeCharCodes(call.ElementOf(text));
    if (text.contains(deck.HtmlExprStart) && text.contains(deck.HtmlExprEnd))
        text = ExpandMarkupExpressions(
            text, call.Card, copyIndex + 2, &deck.Labels, deck.Counters, deck.HtmlExprStart, deck.HtmlExprEnd);
    return LeadingBlanksToNbsp(text);
}

QString WrapParagraphsInFonts(const QString& text, const QString& tags, const QString& separator)
{
    const QStringList sequence = tags.split(u'|');
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString tag = sequence[i % sequence.size()] + SecondaryFontSuffix();
        result += u'<' + tag + u'>' + parts[i] + u"</" + tag + u'>';
    }
    return result;
}

bool TEngine::DoHtmlText(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t copyIndex, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, Log(), params, card, force, line, true);
    if (!call)
        return false;
    HtmlTextCall job;
    job.Flags = ParseHtmlTextFlags(call->Count() > 8 ? call->FlagsParam(8, QStringLiteral("HTMLTEXT")) : QString(),
        HtmlEngineKind(DMBase().HtmlEngine), DMBase().FlagNHtml);
    job.Text = PrepareHtmlText(*call, copyIndex);
    if (job.Flags.Vertical && !job.Text.isEmpty())
        job.Text = MakeVerticalText(job.Text, true);
    if (call->Count() > 9) {
        if (call->Item(9).contains(u'{'))
            call->ExpandItemBraces(9);
        deck.ParseAlpha(call->Item(9), job.ParsedAlpha);
        job.Alpha = job.ParsedAlpha;
        job.AlphaGiven = true;
    }
    ReadFontTags(*call, job);
    if (job.Text.isEmpty()) {
        ReadGeometry(*call, job, false);
        deck.SetLastDrawnRect(job.Rect.Left, job.Rect.Top, job.Rect.Right, job.Rect.Bottom);
    } else {
        ShowEngineHints(job.Flags);
        ReadGeometry(*call, job, true);
        ReadBackground(*call, job);
        job.Angle = ReadAngle(*call);
        SetMeasuringStrip(job);
        const QString text = WrapText(*call, job);
        if (job.Flags.Background)
            SaveBackgroundPicture(*call, bitmap, job);
        if (text.isEmpty())
            deck.TextRect = { job.Rect.Left, job.Rect.Top, job.Rect.Left, job.Rect.Top };
        else
            RenderHtmlText(*call, bitmap, job, text);
        PaintFillGradients(*call, bitmap, job.Fills, job.Rect.Left, job.Rect.Top, job.Wpx, job.Hpx);
        deck.SetLastDrawnRect(job.Rect.Left, job.Rect.Top, job.Rect.Right, job.Rect.Bottom);
    }
    if (deck.AutoHtmlTextLimit)
        StoreTextLimits(deck);
    return true;
}
