// TEXT, TEXTFONT and TEXTLIMIT: plain text in a box of a card, drawn straight onto the card or,
// when it is turned, faded, mirrored, stretched, fitted or takes a gradient over its letters,
// composed on a work bitmap first.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Text_p.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_CurvedText.h"
#include "raster/u_Function_TextMeasure.h"
#include "raster/u_TCanvas.h"
#include "raster/u_RasterHelpers.h"
#include "raster/u_TGradientData.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// FONT's outline repeats the text StepX x StepY times; more steps than this add nothing visible
// and are drawn as this many.
constexpr int32_t MaxOutlineSteps = 64;

void ApplyTextFontStyle(HandlerCall& call, TextJob& job);

// The text of item 1 for the card: its element, expanded, the element of the result; entities
// decoded; turned vertical and square-wrapped as the font and the alignment ask.
void PrepareText(HandlerCall& call, TextJob& job, const QString& vAlignWord)
{
    TDeck& deck = call.Deck;
    QString text = call.Element(1);
    text = ExpandTextExpressions(text, deck.Counters, &deck.Labels, true);
    text = call.ElementOf(text);
    job.Wide = text.contains(u"&#x");
    text = job.Wide ? DecodeHexEntities(text) : DecodeHtmlEntities(text);
    if (deck.FontVertical)
        text = MakeVerticalText(text, false);
    if (vAlignWord == u"CHARWRAP")
        text = SquareWrapText(text, job.H < job.W, false);
    job.Text = text;
}

// Items 2 to 5: the box in pixels; a negative size mirrors.
void ReadBox(HandlerCall& call, TextJob& job)
{
    TDeck& deck = call.Deck;
    job.X = deck.CoordTextToPixelsX(call.NumberParam(2), call.Canvas);
    job.Y = deck.CoordTextToPixelsY(call.NumberParam(3), call.Canvas);
    job.W = deck.LengthTextToPixelsX(call.NumberParam(4), call.Canvas);
    job.H = deck.LengthTextToPixelsY(call.NumberParam(5), call.Canvas);
    job.MirrorX = job.W < 0;
    job.MirrorY = job.H < 0;
    job.W = job.W == INT32_MIN ? INT32_MAX : std::abs(job.W);
    job.H = job.H == INT32_MIN ? INT32_MAX : std::abs(job.H);
}

// An alignment word: upper-cased, then its element; "CENTER" when the item is missing.
QString AlignmentWord(const HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return QStringLiteral("CENTER");
    return call.ElementOf(UpperAscii(call.Item(i)));
}

void ApplyHorizontalAlignment(TextJob& job, const QString& word)
{
    if (word == u"CENTER") {
        job.Format |= TextFormat::Center;
        job.HAlign = 1;
        job.CircularAlign = 1;
    } else if (word == u"RIGHT") {
        job.Format |= TextFormat::Right;
        job.HAlign = 2;
        job.CircularAlign = 2;
    } else {
        job.HAlign = 0;
        job.CircularAlign = word == u"LEFT" ? 0 : 1;
    }
}

void ApplyVerticalAlignment(TextJob& job, const QString& word)
{
    using namespace TextFormat;
    struct Row {
        const char16_t* Word;
        uint32_t Format;
        int32_t Code;
        WrapShift Shift;
    };
    static constexpr Row rows[] = {
        { u"TOP", SingleLine, 0, WrapShift::None },
        { u"CENTER", SingleLine | VCenter, 1, WrapShift::None },
        { u"BOTTOM", SingleLine | Bottom, 2, WrapShift::None },
        { u"WORDWRAP", WordBreak, 0, WrapShift::None },
        { u"WWTOP", WordBreak, 0, WrapShift::None },
        { u"WWCENTER", WordBreak, 0, WrapShift::Centre },
        { u"WWBOTTOM", WordBreak, 0, WrapShift::Bottom },
        { u"CHARWRAP", VCenter, 1, WrapShift::None },
    };
    job.VAlign = 0;
    for (const Row& row : rows) {
        if (word == QStringView(row.Word)) {
            job.Format |= row.Format;
            job.VAlign = row.Code;
            job.Shift = row.Shift;
            return;
        }
    }
}

// Lines of their own always wrap; an ampersand is always printed.
void FinishFormat(TextJob& job)
{
    if (job.Text.contains(u'\r') || job.Text.contains(u'\n')) {
        job.Format &= ~TextFormat::SingleLine;
        job.Format |= TextFormat::WordBreak;
    }
    job.Format |= TextFormat::NoPrefix;
}

// Item 8: the angle; absent or empty, the box's diagonal under FONT flag D or G, else 0.
double ReadAngle(HandlerCall& call, const TextJob& job)
{
    QString text = call.ElementOf(UpperAscii(call.Item(8)));
    if (text.isEmpty()) {
        if (call.Deck.FontDiagonalDown)
            return SlopeAngle(job.W, job.H, true);
        if (call.Deck.FontDiagonalUp)
            return SlopeAngle(job.W, job.H, false);
        return 0;
    }
    if (text.contains(u'{'))
        text = call.ExpandBraces(text);
    const double angle = EvalExpression(text, call.Deck.Counters);
    return std::isfinite(angle) ? angle : 0.0;
}

// A width or height factor: a wholly braced item expanded, its element, evaluated; 100 when
// absent.
double ReadFactor(HandlerCall& call, qsizetype i)
{
    if (!call.Has(i))
        return 100;
    if (IsBraced(call.Item(i)))
        call.ExpandItemBraces(i);
    const double factor = EvalExpression(call.Element(i), call.Deck.Counters);
    return std::isfinite(factor) ? factor : 100.0;
}

// The outline width and, only with it, the circle offset and angle. TEXT reads the offset when
// it is not empty and the angle after it; TEXTFONT reads both whenever they are there.
void ReadOutline(HandlerCall& call, TextJob& job, qsizetype first)
{
    if (call.Item(first).isEmpty())
        return;
    TDeck& deck = call.Deck;
    job.OutlineWidth = deck.LengthTextToPixelsX(call.Element(first), call.Canvas);
    const qsizetype offset = first + 1;
    const qsizetype angle = first + 2;
    if (job.TextFont ? !call.Has(offset) : call.Item(offset).isEmpty())
        return;
    job.CircleOffset = RoundToInt32(EvalExpression(call.Item(offset), deck.Counters));
    if (call.Has(angle))
        job.CircleAngle = EvalExpression(call.Item(angle), deck.Counters);
}

TFill MakeTextFill(const QString& colorText, int32_t kind)
{
    TFill fill;
    fill.Used = true;
    if (HasGradient(colorText)) {
        fill.IsGradient = true;
        fill.Gradient = colorText;
        fill.Color = GradientPlaceholderColor(kind);
    } else {
        fill.Color = colorText;
    }
    return fill;
}

// TEXTFONT's colour items, stored in the deck as FONT stores them: the element over every card,
// fallback when empty, braces expanded.
QString ReadFontColorItem(HandlerCall& call, qsizetype i, const QString& fallback)
{
    QString color = ResolveSequenceForCard(FormatRange(1, call.Deck.Cards), call.Item(i), call.Card, call.LabelRange);
    if (color.isEmpty())
        color = fallback;
    return call.ExpandBraces(color);
}

// TEXTFONT's font items: name, size, colours, and the circular text's spacing of this call.
void ApplyTextFontItems(HandlerCall& call, TextJob& job)
{
    TDeck& deck = call.Deck;
    BitmapFont& font = deck.DrawFont();
    if (call.Count() > 10)
        font.Name = deck.ChangedFontName(call.ExpandBraces(call.Item(10)));
    if (call.Count() > 11)
        font.Size = RoundToInt32(deck.EvalFontSize(call.ExpandBraces(call.Item(11))));
    if (call.Count() > 13) {
        deck.FontColor = ReadFontColorItem(call, 13, QStringLiteral("#000000"));
        if (deck.FontTransparentText)
            deck.FontTransparent = false;
    }
    if (call.Count() > 14)
        deck.FontBackColor = ReadFontColorItem(call, 14, QStringLiteral("#FFFFFF"));
    else if (call.Line == 0)
        deck.FontBackColor = QStringLiteral("#FFFFFF");
    ReadOutline(call, job, 15);
    job.Justify = call.Count() <= 18;
    job.CharSpace = job.Justify ? 0.0 : deck.LengthTextToPixelsX(call.Element(18), call.Canvas);
    job.WidthFactor = ReadFactor(call, 19);
    job.HeightFactor = ReadFactor(call, 20);
}

bool TakesComposedWay(const TDeck& deck, const TextJob& job)
{
    return job.Angle != 0 || job.Alpha.Alpha != 255 || job.Alpha.Angle != 9999 || job.MirrorX || job.MirrorY
        || deck.FontFit || job.Shrink || job.Stretch || deck.FontTransparentText || deck.FontGradientOnText
        || job.WidthFactor != 100 || job.HeightFactor != 100;
}

// The box as edges, held within the int32 range.
EdgeRect BoxRect(const TextJob& job)
{
    return { job.X, job.Y, int32_t(std::min<int64_t>(INT32_MAX, int64_t(job.X) + job.W)),
        int32_t(std::min<int64_t>(INT32_MAX, int64_t(job.Y) + job.H)) };
}

EdgeRect ClipInto(const EdgeRect& r, const EdgeRect& box)
{
    return { std::max(r.Left, box.Left), std::max(r.Top, box.Top), std::min(r.Right, box.Right),
        std::min(r.Bottom, box.Bottom) };
}

// How far the word-wrap shift moves the text down in a box whose bottom is boxBottom.
int32_t WrapShiftOf(const TextJob& job, const EdgeRect& textRect, int32_t boxHeight, int32_t boxBottom)
{
    switch (job.Shift) {
    case WrapShift::Centre:
        return int32_t((int64_t(boxHeight) + textRect.Top - textRect.Bottom) / 2);
    case WrapShift::Bottom:
        return boxBottom - textRect.Bottom;
    case WrapShift::None:
        break;
    }
    return 0;
}

EdgeRect Shifted(EdgeRect r, int32_t dy)
{
    r.Top += dy;
    r.Bottom += dy;
    return r;
}

// The direct way: background, glyphs and gradients straight onto the target.
void DrawDirectText(HandlerCall& call, QImage& target, const TextJob& job)
{
    TDeck& deck = call.Deck;
    const EdgeRect box = BoxRect(job);
    if (!deck.FontTransparent && job.W > 0 && job.H > 0) {
        QPainter painter(&target);
        painter.fillRect(QRect(job.X, job.Y, job.W, job.H), ColorToQRgb(deck.ParseColor(job.Back.Color)));
    }
    const QFont font = DrawingFont(deck.DrawFont());
    const bool curved = IsCurvedText(deck);
    EdgeRect textRect = curved ? box : MeasureJobText(font, target, job, box, false);
    const int32_t shift = WrapShiftOf(job, textRect, job.H, box.Bottom);
    textRect = ClipInto(Shifted(textRect, shift), box);
    DrawTextGlyphs(target, deck, font, job, textRect, std::nullopt);
    PaintFillGradients(call, target, { job.Fore, job.Back }, job.X, job.Y, job.W, job.H);
    const EdgeRect moved = Shifted(box, shift);
    deck.TextRect = curved ? moved : MeasureJobText(font, target, job, moved, false);
}


// The last drawn rectangle and the text bounds as the factors leave them: the enlarged box
// squeezed back by them, and the bounds with it.
void FinishText(TDeck& deck, const TextJob& job)
{
    const double wf = job.WidthFactor;
    const double hf = job.HeightFactor;
    if (wf != 100 || hf != 100) {
        deck.SetLastDrawnRect(job.X, job.Y, RoundToInt32(job.X + job.W * wf / 100),
            RoundToInt32(job.Y + job.H * hf / 100));
        // The text was laid out in the enlarged box from its top left corner: its bounds shrink
        // toward that corner, as the drawing did.
        const auto scaleX = [&](int32_t v) { return RoundToInt32(job.X + (double(v) - job.X) * wf / 100); };
        const auto scaleY = [&](int32_t v) { return RoundToInt32(job.Y + (double(v) - job.Y) * hf / 100); };
        const EdgeRect r = deck.TextRect;
        deck.TextRect = { scaleX(r.Left), scaleY(r.Top), scaleX(r.Right), scaleY(r.Bottom) };
    } else {
        const EdgeRect box = BoxRect(job);
        deck.SetLastDrawnRect(box.Left, box.Top, box.Right, box.Bottom);
    }
    if (deck.AutoTextLimit)
        StoreTextLimits(deck);
}

bool RunText(TEngine& engine, QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force,
    int32_t line, bool textFont)
{
    std::optional<HandlerCall> call = OpenHandler(deck, engine.Log(), params, card, force, line, true);
    if (!call)
        return false;
    TextJob job;
    job.TextFont = textFont;
    if (textFont && call->Count() > 12)
        ApplyTextFontStyle(*call, job);
    ReadBox(*call, job);
    const QString vAlignWord = AlignmentWord(*call, 7);
    PrepareText(*call, job, vAlignWord);
    if (textFont)
        deck.DrawnRects.push_back(BoxRect(job));
    if (deck.FontNoClip)
        job.Format |= TextFormat::NoClip;
    ApplyHorizontalAlignment(job, AlignmentWord(*call, 6));
    ApplyVerticalAlignment(job, vAlignWord);
    FinishFormat(job);
    job.Angle = ReadAngle(*call, job);
    if (call->Has(9)) {
        QString alpha = call->Item(9);
        if (alpha.contains(u'{'))
            alpha = call->ExpandBraces(alpha);
        deck.ParseAlpha(alpha, job.Alpha);
    }
    if (textFont) {
        ApplyTextFontItems(*call, job);
    } else {
        ReadOutline(*call, job, 10);
        job.Arc = deck.FontArc;
        job.Justify = deck.FontCircleJustify;
        job.CharSpace = deck.FontCharSpace;
        job.WidthFactor = ReadFactor(*call, 13);
        job.HeightFactor = ReadFactor(*call, 14);
        job.Shrink = deck.FontShrink;
        job.Stretch = deck.FontStretch;
        job.GradedKey = deck.FontFlagL;
    }
    job.Fore = MakeTextFill(deck.FontColor, 1);
    job.Back = MakeTextFill(deck.FontBackColor, 2);
    if (TakesComposedWay(deck, job)) {
        if (!DrawComposedText(*call, bitmap, job))
            deck.TextRect = { job.X, job.Y, job.X, job.Y };
    } else {
        DrawDirectText(*call, bitmap, job);
    }
    FinishText(deck, job);
    return true;
}


// TEXTFONT's style letters: the font's style, and the flags that FONT's letters set; the arc of
// this call's circular text. Shrink, stretch and the graded key are FONT's alone.
void ApplyTextFontStyle(HandlerCall& call, TextJob& job)
{
    TDeck& deck = call.Deck;
    if (IsBraced(call.Item(12)))
        call.ExpandItemBraces(12);
    const QString letters = call.FlagsParam(12, QStringLiteral("TEXTFONT"));
    const auto has = [&letters](char16_t letter) { return letters.contains(QChar(letter)); };
    deck.DrawFont().Style = uint8_t((has(u'B') ? FontStyleBold : 0) | (has(u'I') ? FontStyleItalic : 0)
        | (has(u'U') ? FontStyleUnderline : 0) | (has(u'S') ? FontStyleStrikeOut : 0));
    deck.FontTransparent = has(u'T');
    deck.FontTransparentText = has(u'O');
    deck.FontNoClip = has(u'N');
    deck.FontCircular = has(u'C');
    deck.FontCircularReversed = has(u'R');
    deck.FontOnBezier = has(u'Z');
    deck.FontFit = has(u'F');
    deck.FontVertical = has(u'V');
    deck.FontNoClipArea = has(u'P');
    deck.FontDiagonalDown = has(u'D');
    deck.FontDiagonalUp = has(u'G');
    deck.FontGradientOnText = has(u'A');
    job.Arc = has(u'E') ? 1 : has(u'Q') ? 3 : has(u'H') ? 2 : 0;
}

// The text along the ellipse of rect (flags C and R) or along the last BEZIER curve (Z).
double DrawCurvedText(QImage& bitmap, TDeck& deck, const QFont& font, const TextJob& job, const EdgeRect& rect,
    TColor color, int32_t penWidth, int32_t circleOffset, double circleAngle, std::optional<TColor> fill)
{
    TCanvas canvas(bitmap);
    canvas.Brush.Style = fill ? TBrushStyle::Solid : TBrushStyle::Clear;
    canvas.Brush.Color = fill.value_or(0);
    const CurvedTextMode mode = CurvedTextModeOf(job.CircularAlign);
    if (deck.FontCircular || deck.FontCircularReversed)
        return DrawTextOnEllipse(canvas, font, color, job.Text, rect, deck.FontCircular, job.Justify, job.Arc,
            circleOffset, penWidth, circleAngle, job.CharSpace, mode);
    const auto& b = deck.LastBezier;
    const std::array<QPoint, 4> curve { QPoint(b[0], b[1]), QPoint(b[2], b[3]), QPoint(b[4], b[5]), QPoint(b[6], b[7]) };
    return DrawTextOnBezier(canvas, font, color, job.Text, curve, job.Justify, penWidth, circleAngle, job.CharSpace, mode);
}

// The text once into rect: along its curve, or laid into the box plain or through the BRUSH
// picture. Returns what the curved drawing returned, else 0.
double DrawGlyphsOnce(QImage& bitmap, TDeck& deck, const QFont& font, const TextJob& job, const EdgeRect& rect,
    TColor color, int32_t penWidth, int32_t circleOffset, double circleAngle, std::optional<TColor> fill)
{
    if (IsCurvedText(deck))
        return DrawCurvedText(bitmap, deck, font, job, rect, color, penWidth, circleOffset, circleAngle, fill);
    if (!deck.BrushBitmap.isNull()) {
        QPainterPath path = FormattedTextPath(font, &bitmap, job.Text, rect, job.Format);
        if (!(job.Format & TextFormat::NoClip)) {
            QPainterPath box;
            box.addRect(QRectF(rect.Left, rect.Top, double(rect.Right) - rect.Left, double(rect.Bottom) - rect.Top));
            path = path.intersected(box);
        }
        FillPathWithTile(bitmap, deck.BrushBitmap, rect, path);
        return 0;
    }
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(QColor(ColorToQRgb(color)));
    DrawFormattedText(painter, job.Text, rect, job.Format);
    return 0;
}

// The text's outline in the pen of the given width, its letters filled with fill (none: hollow).
void DrawOutlinedText(QImage& bitmap, const QFont& font, const TextJob& job, const EdgeRect& rect, TColor color,
    int32_t width, std::optional<TColor> fill)
{
    const QPainterPath path = FormattedTextPath(font, &bitmap, job.Text, rect, job.Format);
    QPainter painter(&bitmap);
    if (!(job.Format & TextFormat::NoClip))
        painter.setClipRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
    painter.setPen(QPen(QColor(ColorToQRgb(color)), std::max(0, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill ? QBrush(QColor(ColorToQRgb(*fill))) : QBrush(Qt::NoBrush));
    painter.drawPath(path);
}

} // namespace

void StoreTextLimits(TDeck& deck)
{
    const auto thousandths = [](double units) {
        return int32_t(std::clamp<int64_t>(ToThousandths(units), INT32_MIN, INT32_MAX));
    };
    deck.Counters.TL = thousandths(deck.PixelsToUnitsX(deck.TextRect.Left));
    deck.Counters.TR = thousandths(deck.PixelsToUnitsX(deck.TextRect.Right));
    deck.Counters.TT = thousandths(deck.PixelsToUnitsY(deck.TextRect.Top));
    deck.Counters.TB = thousandths(deck.PixelsToUnitsY(deck.TextRect.Bottom));
}

double DrawTextGlyphs(QImage& bitmap, TDeck& deck, const QFont& font, const TextJob& job, const EdgeRect& textRect,
    std::optional<TColor> outlineFill)
{
    if (job.W == 0 || job.H == 0)
        return 0;
    const TColor color = deck.ParseColor(job.Fore.Color);
    if (deck.FontOutlineX == 0 && deck.FontOutlineY == 0) {
        if (!job.OutlineWidth)
            return DrawGlyphsOnce(bitmap, deck, font, job, textRect, color, 0, 25, 0, std::nullopt);
        if (IsCurvedText(deck))
            return DrawGlyphsOnce(bitmap, deck, font, job, textRect, color, *job.OutlineWidth, job.CircleOffset,
                job.CircleAngle, outlineFill);
        DrawOutlinedText(bitmap, font, job, textRect, color, *job.OutlineWidth, outlineFill);
        return 0;
    }
    // FONT's outline: the text repeated on a grid of offsets around its place.
    const int32_t stepsX = std::clamp(deck.FontStepX, 2, MaxOutlineSteps);
    const int32_t stepsY = std::clamp(deck.FontStepY, 2, MaxOutlineSteps);
    const double ox = deck.FontOutlineX;
    const double oy = deck.FontOutlineY;
    double result = 0;
    for (int32_t i = 0; i < stepsX; ++i) {
        for (int32_t j = 0; j < stepsY; ++j) {
            EdgeRect moved = textRect;
            if (!deck.FontOnBezier) {
                const int32_t dx = RoundToInt32(i * 2 * ox / (stepsX - 1)) - deck.FontOutlineX;
                const int32_t dy = RoundToInt32(j * 2 * oy / (stepsY - 1)) - deck.FontOutlineY;
                moved = { moved.Left + dx, moved.Top + dy, moved.Right + dx, moved.Bottom + dy };
            }
            result = DrawGlyphsOnce(bitmap, deck, font, job, moved, color, 0, 25, 0, std::nullopt);
        }
    }
    return result;
}

bool IsCurvedText(const TDeck& deck)
{
    return deck.FontCircular || deck.FontCircularReversed || deck.FontOnBezier;
}

EdgeRect MeasureJobText(const QFont& font, const QImage& device, const TextJob& job, const EdgeRect& rect, bool extend)
{
    EdgeRect bounds { rect.Left, rect.Top, rect.Left, rect.Top };
    if (job.Text.isEmpty())
        return bounds;
    if (job.Wide)
        MeasureTextBoundsW(font, &device, job.Text, rect, job.HAlign, job.VAlign, job.Format, extend, bounds);
    else
        MeasureTextBounds(font, &device, job.Text, rect, job.HAlign, job.VAlign, job.Format, extend, bounds);
    return bounds;
}

bool TEngine::DoText(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return RunText(*this, bitmap, deck, params, card, force, line, false);
}

bool TEngine::DoTextFont(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    return RunText(*this, bitmap, deck, params, card, force, line, true);
}

bool TEngine::DoTextLimit(TDeck& deck, const QString& params, int32_t card, bool force)
{
    TStringListD items = CommaTextItems(params);
    if (!force && !CardInRange(deck.ExpandRangeParam(items.value(0)), card, deck.LastCard))
        return false;
    StoreTextLimits(deck);
    const auto switchOf = [](const QString& text) -> std::optional<bool> {
        const QString word = UpperAscii(text);
        if (word == u"ON")
            return true;
        if (word == u"OFF")
            return false;
        return std::nullopt;
    };
    if (const std::optional<bool> on = switchOf(items.value(1)))
        deck.AutoTextLimit = *on;
    if (const std::optional<bool> on = switchOf(items.value(2)))
        deck.AutoHtmlTextLimit = *on;
    return true;
}
