// The composed way of TEXT and TEXTFONT: the text drawn on a work bitmap at a size that fits,
// turned, its gradients painted, and blended onto the card with transparency, mirroring and the
// width and height factors.
#include "cardbuild/u_TEngine_Text_p.h"

#include "cardbuild/u_TDeck_DrawGradient.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Bitmaps.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Text.h" // IsNearVerticalAngle
#include "deck/u_TDeck.h"
#include "raster/u_Function_BlendedDraw.h"
#include "raster/u_Function_RectGeometry.h"
#include "raster/u_Function_Rotate.h"
#include "raster/u_Function_TextMeasure.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each work bitmap of a composed text holds at most this many pixels (two of them live at once).
constexpr int64_t TextWorkPixelLimit = 40'000'000;

constexpr TColor White = 0xFFFFFF;
constexpr TColor Silver = 0xC0C0C0;

struct WorkSizes {
    int32_t Side = 0; // the square that holds the text at any angle
    QSize A; // where the glyphs are drawn
    QSize B; // what the turn produces
    int32_t DW = 0; // the drawing box in A
    int32_t DH = 0;
};

// The rectangle the text must fit in: the box, turned on its side when the text stands upright.
EdgeRect AvailableRect(const TextJob& job)
{
    return IsNearVerticalAngle(job.Angle) ? EdgeRect { 0, 0, job.H - 1, job.W - 1 }
                                          : EdgeRect { 0, 0, job.W - 1, job.H - 1 };
}

// FONT flags X and Y: the factors that shrink a text too large for its box, or stretch one too
// small, measured at the starting size.
void ApplyShrinkAndStretch(const QFont& font, const QImage& device, TextJob& job)
{
    if (!job.Shrink && !job.Stretch)
        return;
    const EdgeRect available = AvailableRect(job);
    const EdgeRect measured = MeasureJobText(font, device, job, available, true);
    const double aw = double(available.Right) - available.Left;
    const double ah = double(available.Bottom) - available.Top;
    const double mw = double(measured.Right) - measured.Left;
    const double mh = double(measured.Bottom) - measured.Top;
    if (mw > 0 && ((job.Shrink && aw < mw) || (job.Stretch && mw < aw)))
        job.WidthFactor = aw / mw * 100;
    if (mh > 0 && ((job.Shrink && ah < mh) || (job.Stretch && mh < ah)))
        job.HeightFactor = ah / mh * 100;
}

// A factor other than 0 and 100 (at least 10) enlarges the box the text is laid out in; the
// blend squeezes it back into the given box.
void EnlargeBox(TextJob& job)
{
    const auto enlarge = [](double& factor, int32_t& side) {
        if (factor == 0 || factor == 100)
            return;
        factor = std::max(factor, 10.0);
        side = RoundToInt32(side / factor * 100);
    };
    enlarge(job.WidthFactor, job.W);
    enlarge(job.HeightFactor, job.H);
}

WorkSizes MakeWorkSizes(const TextJob& job, bool plate)
{
    WorkSizes sizes;
    sizes.Side = std::max(job.W, job.H);
    const bool upright = !plate && IsNearVerticalAngle(job.Angle);
    sizes.DW = upright ? job.H : job.W;
    sizes.DH = upright ? job.W : job.H;
    sizes.A = plate ? QSize(sizes.DW, sizes.DH) : QSize(sizes.Side, sizes.Side);
    if (plate) {
        const EdgeRect turned = RotatedBoundsRect({ 0, 0, sizes.DW, sizes.DH }, job.Angle);
        sizes.B = QSize(turned.Right - turned.Left, turned.Bottom - turned.Top);
    } else {
        sizes.B = sizes.A;
    }
    return sizes;
}

bool TooLarge(QSize size)
{
    return int64_t(size.width()) * size.height() > TextWorkPixelLimit;
}

EdgeRect DrawingRect(const WorkSizes& sizes, bool plate)
{
    if (plate)
        return { 0, 0, sizes.DW, sizes.DH };
    const int32_t c = sizes.Side / 2;
    return { c - sizes.DW / 2, c - sizes.DH / 2, c + sizes.DW / 2, c + sizes.DH / 2 };
}

// Whether the text fits at a size: curved text when its drawing on a scratch copy of A says so,
// other text when its measured bounds fit the box.
bool FitsAt(TDeck& deck, const TextJob& job, BitmapFont font, int32_t size, QImage& scratch, const EdgeRect& drawRect)
{
    font.Size = size;
    const QFont qfont = DrawingFont(font);
    if (IsCurvedText(deck))
        return DrawTextGlyphs(scratch, deck, qfont, job, drawRect, std::nullopt) >= 0;
    const EdgeRect available = AvailableRect(job);
    return RectSizeFits(MeasureJobText(qfont, scratch, job, available, true), available);
}

// FONT flag F: the largest size from the starting size down that fits, found by halving the
// interval (a larger text never fits where a smaller one does not). 0 when even 1 does not fit.
int32_t FittedSize(TDeck& deck, const TextJob& job, const BitmapFont& font, const QImage& a, const EdgeRect& drawRect)
{
    // Only curved text is drawn while it is tried; other text is measured on A itself.
    QImage scratch = IsCurvedText(deck) ? a.copy() : a;
    const int32_t start = std::abs(font.Size);
    if (start < 1 || FitsAt(deck, job, font, start, scratch, drawRect))
        return start;
    int32_t low = 0; // fits (0 stands for "none does")
    int32_t high = start; // does not fit
    while (high - low > 1) {
        const int32_t mid = low + (high - low) / 2;
        if (FitsAt(deck, job, font, mid, scratch, drawRect))
            low = mid;
        else
            high = mid;
    }
    return low;
}

TColor TopLeft(const QImage& bitmap)
{
    return bitmap.isNull() ? White : QRgbToColor(bitmap.pixel(0, 0));
}

// The text bounds on the target: laid out in the box turned back, shifted as the text was, then
// turned with the text about the box's centre.
EdgeRect ComposedTextRect(TDeck& deck, const QFont& font, const QImage& target, const TextJob& job, int32_t shift)
{
    EdgeRect box { job.X, job.Y, job.X + job.W, job.Y + job.H };
    const QPoint centre = RectCenter(box);
    if (job.Angle != 0)
        box = RotatedBoundsRect(box, -job.Angle);
    EdgeRect r = IsCurvedText(deck) ? box : MeasureJobText(font, target, job, box, false);
    r.Top += shift;
    r.Bottom += shift;
    if (job.Angle == 0)
        return r;
    r = RotatedBoundsRect(r, job.Angle);
    const QPoint c = RectCenter(r);
    const QPoint moved = RotatePointAround(c, centre, -job.Angle * std::numbers::pi / 180);
    const int32_t dx = moved.x() - c.x();
    const int32_t dy = moved.y() - c.y();
    return { r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy };
}


} // namespace

bool DrawComposedText(HandlerCall& call, QImage& target, TextJob& job)
{
    TDeck& deck = call.Deck;
    const EdgeRect given { job.X, job.Y, job.X + job.W, job.Y + job.H };
    BitmapFont font = deck.DrawFont();
    const QFont startFont = DrawingFont(font);
    if (!job.TextFont)
        ApplyShrinkAndStretch(startFont, target, job);
    EnlargeBox(job);
    const bool plate = deck.FontNoClipArea;
    const WorkSizes sizes = MakeWorkSizes(job, plate);
    if (TooLarge(sizes.A) || TooLarge(sizes.B)) {
        const QSize big = TooLarge(sizes.A) ? sizes.A : sizes.B;
        call.Report(QStringLiteral("Text work bitmap too large <%1x%2>, at most %3 pixels are drawn")
                        .arg(big.width())
                        .arg(big.height())
                        .arg(TextWorkPixelLimit));
        return false;
    }
    if (job.W <= 0 || job.H <= 0) {
        deck.TextRect = ComposedTextRect(deck, startFont, target, job, 0);
        return true;
    }

    const TColor textColor = deck.ParseColor(job.Fore.Color);
    const TColor backColor = deck.ParseColor(job.Back.Color);
    TColor key = deck.FontTransparentText ? textColor : White;
    TColor sampled = White;
    if (deck.FontTransparent)
        sampled = SampleBackgroundColor(target, job.X, job.Y, deck.ChromaColors, deck.ChromaKeyMode, textColor,
            given.Bottom - given.Top, given.Right - given.Left);
    const TColor groundA = deck.FontTransparent ? sampled : backColor;
    QImage a = CreateFilledBitmap(groundA, sizes.A.width(), sizes.A.height());
    if (plate && textColor == White)
        key = Silver;
    TColor groundB = White;
    if (plate && (deck.FontTransparentText || key == Silver))
        groundB = key;
    if (deck.FontTransparent)
        groundB = sampled;
    else if (!plate)
        groundB = backColor;
    QImage b = CreateFilledBitmap(groundB, std::max(1, sizes.B.width()), std::max(1, sizes.B.height()));

    const EdgeRect drawRect = DrawingRect(sizes, plate);
    if (deck.FontFit) {
        const int32_t start = font.Size;
        const int32_t fitted = FittedSize(deck, job, font, a, drawRect);
        font.Size = std::max(1, fitted);
        deck.Counters.TF = deck.ScaleToScreen(fitted);
        deck.Counters.TO = deck.ScaleToScreen(start);
    }
    const QFont drawFont = DrawingFont(font);
    EdgeRect textRect = IsCurvedText(deck) ? drawRect : MeasureJobText(drawFont, a, job, drawRect, false);
    const int32_t shift
        = job.Shift == WrapShift::Centre ? int32_t((int64_t(sizes.DH) + textRect.Top - textRect.Bottom) / 2)
        : job.Shift == WrapShift::Bottom ? drawRect.Bottom - textRect.Bottom
                                         : 0;
    textRect.Top += shift;
    textRect.Bottom += shift;
    DrawTextGlyphs(a, deck, drawFont, job, textRect, groundA);
    // B's top-left colour fills what the turn leaves bare.
    if (QString problem; !RotateBitmap(a, b, false, job.Angle, &problem)) {
        call.Report(problem);
        return false;
    }

    const int32_t c = sizes.Side / 2;
    const EdgeRect boxInB { c - job.W / 2, c - job.H / 2, c + job.W / 2, c + job.H / 2 };
    if (job.Fore.IsGradient) {
        const TColor placeholder = deck.ParseColor(job.Fore.Color);
        RecolorExceptKey(b, 0, 0, b.width(), b.height(), TopLeft(b), placeholder);
        EdgeRect area = boxInB;
        if (deck.FontGradientOnText) {
            const EdgeRect found = FindColorBounds(b, placeholder);
            area = { found.Left, found.Top, found.Right + 1, found.Bottom + 1 };
        }
        PaintFillGradients(call, b, { job.Fore, TFill() }, area.Left, area.Top, area.Right - area.Left,
            area.Bottom - area.Top);
    }
    PaintFillGradients(call, b, { TFill(), job.Back }, boxInB.Left, boxInB.Top, boxInB.Right - boxInB.Left,
        boxInB.Bottom - boxInB.Top);

    // The deck's image settings apply to the composed text as to a picture; the key is the
    // text's own, explicit colours for the plate and for transparent letters, else the ground
    // at the picture's top-left.
    BlendedDrawSettings settings = DeckBlendedDrawSettings(deck);
    settings.Alpha = job.Alpha;
    settings.FlipH = job.MirrorX;
    settings.FlipV = job.MirrorY;
    settings.CorrectionA = deck.ImageColor;
    settings.CorrectionB = deck.ImageBriConSat;
    settings.ChromaMode = 0;
    TColorRangeKey rangeKey;
    EdgeRect from = boxInB;
    EdgeRect to = given;
    TColor listedKey = White; // the first key colour, kept by the deck for the image drawing
    if (plate) {
        listedKey = deck.FontTransparent ? TopLeft(b) : key;
        settings.KeyOn = true;
        from = { 0, 0, b.width(), b.height() };
        to = RotatedBoundsRect(given, job.Angle);
    } else if (deck.FontTransparentText) {
        listedKey = key;
        settings.KeyOn = true;
    } else {
        settings.KeyOn = deck.FontTransparent;
        settings.ChromaMode = 1;
        if (deck.FontTransparent && job.GradedKey)
            rangeKey = { true, sampled, textColor };
    }
    if (deck.TextKeyColors.empty())
        deck.TextKeyColors.push_back(listedKey);
    else
        deck.TextKeyColors.front() = listedKey;
    settings.ChromaColors = deck.TextKeyColors;
    settings.ChromaTolerances = deck.TextKeyLevels;
    if (const QString problem = DrawBitmapBlended(target, b, from, to, settings, rangeKey); !problem.isEmpty())
        call.Report(problem);
    deck.TextRect = ComposedTextRect(deck, startFont, target, job, shift);
    return true;
}
