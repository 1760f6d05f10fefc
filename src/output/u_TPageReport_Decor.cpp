// The page decorations: paper colour, edges, cutting guides, page shapes, page texts, the page
// image, and header and footer texts. All are drawn as vector shapes, text and small images
// in report units, so they come out alike on printers, in PDF files and in page images.
#include "u_TPageReport.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Rotate.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// GuideLineColor cuts its colour list into pieces of this many characters, so "#FF0000#00FF00"
// holds two colours and any shorter tail is ignored.
constexpr int32_t ColourTextLength = 7; // "#" and six hexadecimal digits

// Rounds to a whole report unit through RoundHalfEven and keeps the result as double, so it mixes
// directly with the other coordinates.
double R(double value)
{
    return double(RoundHalfEven(value));
}

// Page 1 is odd, so the E flags and the skip-even options act on pages 2, 4 and so on.
bool IsEven(int32_t page)
{
    return page % 2 == 0;
}

// QColor::fromRgb ignores the alpha byte, so every colour drawn here is opaque.
QColor ToQColor(TColor colour)
{
    return QColor::fromRgb(ColorToQRgb(colour));
}

// Dotted for the kinds ending a family in DOT, dashed for those in DASH, solid otherwise.
Qt::PenStyle GuidePenStyle(uint8_t kind)
{
    // Each family has three kinds: 1, 4, 7 and 10 are solid, as are 0 and any kind above 12.
    switch (kind) {
    case 2: case 5: case 8: case 11: return Qt::DotLine;
    case 3: case 6: case 9: case 12: return Qt::DashLine;
    default: return Qt::SolidLine;
    }
}

// The line styles of PAGESHAPE's digits 1 to 5.
Qt::PenStyle ShapePenStyle(QChar digit)
{
    // The index is the digit minus '1', so '1' gives a solid line and '3' a dashed one; callers
    // pass only '1' to '5'.
    static const Qt::PenStyle styles[]
        = { Qt::SolidLine, Qt::DotLine, Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine };
    return styles[digit.unicode() - u'1'];
}

// A span kept to the half beyond centre (fromCentre) or before it.
GuideSpan CutAtCentre(GuideSpan span, double centre, bool fromCentre)
{
    // For example, span From 100 Length 300 with centre 250 becomes From 250 Length 150 when kept
    // from the centre, or From 100 Length 150 when kept before it. A span wholly on the cut side
    // ends with zero or negative length, which DrawGuideLine skips.
    if (fromCentre && span.From < centre) {
        span.Length -= centre - span.From;
        span.From = centre;
    } else if (!fromCentre && span.From + span.Length > centre) {
        span.Length = centre - span.From;
    }
    return span;
}

} // namespace

// ---- Shared pieces ---------------------------------------------------------------------------

double TPageReport::ThicknessToPoints(double thickness)
{
    // Thickness is in report units (a ten-thousandth of a cm): divided by 10000 gives cm, by 2.54
    // gives inches, times 72 gives points, so 3528 becomes about 10 points.
    return thickness / 10000 / 2.54 * 72;
}

// The index wraps round the list: with three colours, index 4 takes the second. A list shorter
// than one colour gives colour 0.
TColor TPageReport::GuideLineColor(const QString& colours, int32_t index)
{
    const qsizetype pieces = colours.size() / ColourTextLength;
    if (pieces == 0)
        return 0;
    return HtmlToColor(QStringView(colours).mid((index % pieces) * ColourTextLength, ColourTextLength));
}

double TPageReport::GuideLinePosition(double position, int32_t k) const
{
    const double t = GuideThickness;
    return t != 0 ? R(t * k + position - t / 2) : position + 100.0 * k - 50;
}

// Middle of the area between the margins, less the gap, measured from the left margin; on mirrored
// pages it is measured from the right margin and the gap is added. For width 21000, MarginLeft
// 1000, MarginRight 2000 and GapX 0, this gives 10000, or 11000 when mirrored.
double TPageReport::PageCenterX(bool mirrored) const
{
    const double width = PaperSize().width();
    if (mirrored)
        return R((width - (MarginRight + MarginLeft) + GapX) / 2 + MarginRight);
    return R((width - (MarginRight + MarginLeft) - GapX) / 2 + MarginLeft);
}

double TPageReport::PageCenterY() const
{
    return R((PaperSize().height() - (MarginBottom + MarginTop) - GapY) / 2 + MarginTop);
}

// A plain colour applies to every page. A list containing '|' is resolved as a sequence over pages
// 1 to the page count, with at least 1 so that an empty report still forms a range.
TColor TPageReport::ColorForPage(const QString& colours, int32_t page) const
{
    if (!colours.contains(u'|'))
        return HtmlToColor(colours);
    const QString range = QStringLiteral("1-") + QString::number(std::max(m_pageCount, 1));
    return HtmlToColor(ResolveSequenceForCard(range, colours, page, false));
}

void TPageReport::FillRect(QPainter& painter, const QRectF& rect, TColor colour)
{
    // Without a pen, no outline is stroked, so the fill covers exactly rect.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(colour));
    painter.drawRect(rect);
}

// A guide line: its top (horizontal) or left (vertical) edge at position, as thick as the guide
// thickness (0 the thinnest line the device draws).
void TPageReport::DrawGuideLine(
    QPainter& painter, bool horizontal, double position, GuideSpan span, Qt::PenStyle style, TColor colour)
{
    // Empty or negative spans left by CutAtCentre or by zero margins end here.
    if (span.Length <= 0)
        return;
    QPen pen(ToQColor(colour));
    // The weight in points as report units: t / 10000 cm.
    pen.setWidthF(ThicknessToPoints(GuideThickness) * ReportUnitsPerPoint);
    // Thickness 0 gives a cosmetic pen, drawn as the device's thinnest line whatever scale the
    // painter has.
    pen.setCosmetic(GuideThickness == 0);
    pen.setStyle(style);
    // Flat caps end the line exactly at the span's ends instead of half a width beyond them.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The pen is centred on the line drawn, so moving by half the thickness puts the line's top or
    // left edge at position.
    const double middle = position + GuideThickness / 2;
    if (horizontal)
        painter.drawLine(QPointF(span.From, middle), QPointF(span.From + span.Length, middle));
    else
        painter.drawLine(QPointF(middle, span.From), QPointF(middle, span.From + span.Length));
}

// ---- Paper and edges -------------------------------------------------------------------------

void TPageReport::PaintPaper(QPainter& painter, int32_t page)
{
    const TColor colour = ColorForPage(PaperColor, page);
    // White paper is left unpainted: RenderPage already fills its image white.
    if (colour == 0xFFFFFF)
        return;
    for (const QRectF& rect : PageRects)
        FillRect(painter, rect, colour);
}

// Top and bottom strips run the full paper width. The side strips fit between them, so corners are
// painted only once. For height 29700, EdgeTop 500 and EdgeBottom 1000, the sides are 28200 high.
// On mirrored even pages, the left and right widths swap.
void TPageReport::DrawPageEdges(QPainter& painter, int32_t page)
{
    const TColor colour = ColorForPage(EdgeColor, page);
    const QSizeF paper = PaperSize();
    const bool swap = MirrorMargins && IsEven(page);
    const double left = swap ? EdgeRight : EdgeLeft;
    const double right = swap ? EdgeLeft : EdgeRight;
    const double sideHeight = R(paper.height() - EdgeTop - EdgeBottom);
    if (EdgeTop != 0)
        FillRect(painter, QRectF(0, 0, R(paper.width()), R(EdgeTop)), colour);
    if (EdgeBottom != 0)
        FillRect(painter, QRectF(0, R(paper.height() - EdgeBottom), R(paper.width()), R(EdgeBottom)), colour);
    if (left != 0)
        FillRect(painter, QRectF(0, R(EdgeTop), R(left), sideHeight), colour);
    if (right != 0)
        FillRect(painter, QRectF(R(paper.width() - right), R(EdgeTop), R(right), sideHeight), colour);
}

// ---- Guides ----------------------------------------------------------------------------------

int32_t TPageReport::DrawnGuideCount()
{
    // The warning is shown once, while m_guideCountReported stays set; each call still returns the
    // count clamped to MaxGuideCount.
    if (GuideCount > MaxGuideCount && !m_guideCountReported) {
        m_guideCountReported = true;
        ShowMessage(QStringLiteral("Guide count <") + QString::number(GuideCount) + QStringLiteral("> drawn as ")
            + QString::number(MaxGuideCount) + QStringLiteral(" lines on each side"));
    }
    return std::min(GuideCount, MaxGuideCount);
}

void TPageReport::DrawGuides(QPainter& painter, int32_t page)
{
    if ((GuidesSkipEven && IsEven(page)) || (GuidesSkipOdd && !IsEven(page)))
        return;
    const bool mirrored = MirrorMargins && IsEven(page);
    // On mirrored pages the vertical guides move by the difference of the base margins plus the
    // gap. For BaseMarginLeft 1000, BaseMarginRight 1500 and GapX 200, they move 700.
    const double shift = mirrored ? R(BaseMarginRight - BaseMarginLeft + GapX) : 0;
    GuidePage at { mirrored, shift, PageCenterX(mirrored), PageCenterY(), DrawnGuideCount() };
    for (const PageGuide& guide : HorzGuides)
        DrawHorizontalGuide(painter, guide, at);
    // Copied by value so the shift changes only this page's drawing, not the stored guides.
    for (PageGuide guide : VertGuides) {
        guide.Position += shift;
        DrawVerticalGuide(painter, guide, at);
    }
}

void TPageReport::DrawHorizontalGuide(QPainter& painter, const PageGuide& guide, const GuidePage& at)
{
    const double y = guide.Position;
    // GuideHalfSkip 1 and 2 keep only the lower or upper half (against the centre Y), and 3 and 4
    // keep only the right or left half (against the centre X). Here the first two drop the whole
    // guide.
    if ((GuideHalfSkip == 1 && y < at.CenterY) || (GuideHalfSkip == 2 && y > at.CenterY))
        return;
    const uint8_t kind = guide.Guide.Kind;
    const double size = guide.Guide.Size;
    const double width = PaperSize().width();
    const Qt::PenStyle style = GuidePenStyle(kind);
    const double s = at.Shift;
    // Draws 2*Count+1 parallel lines around the guide, with colour indexes running from 0 to
    // 2*Count.
    for (int32_t k = -at.Count; k <= at.Count; ++k) {
        const double top = GuideLinePosition(y, k);
        const TColor colour = GuideLineColor(guide.Guide.Color, k + at.Count);
        // Kinds 0 to 3 and above 12 cross the whole paper, or only its kept half. Kinds 4 to 12
        // draw only margin marks and short arms where the vertical guides cross.
        if (kind < 4 || kind > 12) {
            const GuideSpan full = GuideHalfSkip == 3 ? GuideSpan { at.CenterX, at.CenterX }
                : GuideHalfSkip == 4             ? GuideSpan { 0, at.CenterX }
                                                 : GuideSpan { 0, width };
            DrawGuideLine(painter, true, top, full, style, colour);
            continue;
        }
        // The offset pushes both margin marks outward: the left one starts that far before the
        // paper, and the right one moves that far right.
        const double offset = R(GapMarkOffsetX);
        if (GuideHalfSkip != 3) {
            // On mirrored pages the left side holds the right margin plus the gap, or
            // RightMarkWidth when the gap lies beyond the right.
            const double mark = at.Mirrored ? (GapBeyondRight ? R(RightMarkWidth) : R(MarginRight + GapX))
                                            : R(MarginLeft);
            DrawGuideLine(painter, true, top, { -offset, mark }, style, colour);
        }
        if (GuideHalfSkip != 4) {
            GuideSpan mark { R(width - (MarginRight + GapX)), R(MarginRight + GapX) };
            if (at.Mirrored)
                mark = { R(width - MarginLeft), R(MarginLeft) };
            else if (GapBeyondRight)
                mark = { R(width - RightMarkWidth), R(RightMarkWidth) };
            mark.From += offset;
            DrawGuideLine(painter, true, top, mark, style, colour);
        }
        // Vertical guides are stored unshifted, so the page shift s is added to each crossing
        // position.
        for (const PageGuide& across : VertGuides) {
            const double x = across.Position;
            // Skips crossings whose arm would lie wholly in the cut-away half.
            if ((GuideHalfSkip == 3 && R(s + size + x) < at.CenterX)
                || (GuideHalfSkip == 4 && R(x - size + s) > at.CenterX))
                continue;
            if (kind <= 9) {
                // Kinds 4 to 9 draw an arm of twice the size, centred on the crossing: x 5000 with
                // size 300 gives From 4700, Length 600. GapFill stretches it over the gap:
                // leftwards for 'L', centred on the gap for 'C', and rightwards otherwise.
                GuideSpan arm { R(s + x - size), R(2 * size) };
                if (GapFill && across.Where == u'L')
                    arm = { R(s + x - GapX), R(size + GapX) };
                else if (GapFill && across.Where == u'C')
                    arm = { R(s + x - GapX / 2), R(GapX) };
                else if (GapFill)
                    arm = { R(s + x - size), R(size + GapX) };
                if (GuideHalfSkip == 3 || GuideHalfSkip == 4)
                    arm = CutAtCentre(arm, at.CenterX, GuideHalfSkip == 3);
                DrawGuideLine(painter, true, top, arm, style, colour);
            } else if (across.Where == u'L') {
                DrawGuideLine(painter, true, top, { R(s + x - GuideOffsetX - GapX / 2), R(size + GapX / 2) },
                    style, colour);
            } else if (across.Where == u'R') {
                DrawGuideLine(painter, true, top, { R(s + x + GuideOffsetX - size), R(size + GapX / 2) },
                    style, colour);
            }
        }
    }
}

void TPageReport::DrawVerticalGuide(QPainter& painter, const PageGuide& guide, const GuidePage& at)
{
    const double x = guide.Position;
    // The same half rules as horizontal guides, with the roles of X and Y swapped. The page shift
    // is already in guide.Position.
    if ((GuideHalfSkip == 3 && x < at.CenterX) || (GuideHalfSkip == 4 && x > at.CenterX))
        return;
    const uint8_t kind = guide.Guide.Kind;
    const double size = guide.Guide.Size;
    const double height = PaperSize().height();
    const Qt::PenStyle style = GuidePenStyle(kind);
    for (int32_t k = -at.Count; k <= at.Count; ++k) {
        const double left = GuideLinePosition(x, k);
        const TColor colour = GuideLineColor(guide.Guide.Color, k + at.Count);
        if (kind < 4 || kind > 12) {
            const GuideSpan full = GuideHalfSkip == 1 ? GuideSpan { at.CenterY, at.CenterY }
                : GuideHalfSkip == 2             ? GuideSpan { 0, at.CenterY }
                                                 : GuideSpan { 0, height };
            DrawGuideLine(painter, false, left, full, style, colour);
            continue;
        }
        const double offset = R(GapMarkOffsetY);
        // The top mark starts GapMarkOffsetY before the paper. The bottom mark starts that far
        // lower, so it ends beyond the paper's bottom edge.
        if (GuideHalfSkip != 1)
            DrawGuideLine(painter, false, left, { -offset, R(MarginTop) }, style, colour);
        if (GuideHalfSkip != 2) {
            const GuideSpan mark { R(height - (MarginBottom + GapY)) + offset, R(MarginBottom + GapY) };
            DrawGuideLine(painter, false, left, mark, style, colour);
        }
        for (const PageGuide& across : HorzGuides) {
            const double y = across.Position;
            if ((GuideHalfSkip == 1 && R(size + y) < at.CenterY) || (GuideHalfSkip == 2 && R(y - size) > at.CenterY))
                continue;
            if (kind <= 9) {
                // Horizontal guides are not shifted, so crossings use their stored Y. GapFill
                // stretches the arm upwards for 'T', centres it on the gap for 'M', and stretches
                // it downwards otherwise.
                GuideSpan arm { R(y - size), R(2 * size) };
                if (GapFill && across.Where == u'T')
                    arm = { R(y - GapY), R(size + GapY) };
                else if (GapFill && across.Where == u'M')
                    arm = { R(y - GapY / 2), R(GapY) };
                else if (GapFill)
                    arm = { R(y - size), R(size + GapY) };
                if (GuideHalfSkip == 1 || GuideHalfSkip == 2)
                    arm = CutAtCentre(arm, at.CenterY, GuideHalfSkip == 1);
                DrawGuideLine(painter, false, left, arm, style, colour);
            } else if (across.Where == u'T') {
                DrawGuideLine(painter, false, left, { R(y - GuideOffsetY - GapY / 2), R(GapY / 2 + size) }, style,
                    colour);
            } else if (across.Where == u'B') {
                DrawGuideLine(painter, false, left, { R(y + GuideOffsetY - size), R(GapY / 2 + size) }, style,
                    colour);
            }
        }
    }
}

// ---- Page shapes, texts and image ------------------------------------------------------------

void TPageReport::DrawPageShapes(QPainter& painter, int32_t page)
{
    // E skips even pages, O skips odd ones, F keeps only page 1 and Q only the last page, and a
    // non-empty Range limits the pages further. These letters are ignored while drawing.
    for (const auto& [flags, shape] : m_deck.Decorations->PageShapes) {
        if ((flags.contains(u'E') && IsEven(page)) || (flags.contains(u'O') && !IsEven(page))
            || (flags.contains(u'F') && page != 1) || (flags.contains(u'Q') && page != m_pageCount)
            || (!shape.Range.isEmpty() && !CardInRange(shape.Range, page, INT_MAX)))
            continue;
        DrawPageShape(painter, flags, shape);
    }
}

void TPageReport::DrawPageShape(QPainter& painter, const QString& flags, const TObjShape& shape)
{
    const QRectF rect(R(shape.PosX * ReportUnitsPerCm), R(shape.PosY * ReportUnitsPerCm),
        R(shape.Width * ReportUnitsPerCm), R(shape.Height * ReportUnitsPerCm));
    const QColor colour = ToQColor(shape.Color);
    // Width 0 draws the thinnest line.
    QPen pen(colour, 0);
    bool solid = true;
    const QPointF middle = rect.center();
    // Letters act in order, and pen and brush are set again before each one, so S, M and the
    // digits affect only the letters after them: "M2A" draws an unfilled, dotted rectangle. The
    // brush matters only for A and I.
    for (const QChar letter : flags) {
        painter.setPen(pen);
        painter.setBrush(solid ? QBrush(colour) : QBrush(Qt::NoBrush));
        switch (letter.unicode()) {
        case u'T': painter.drawLine(rect.topLeft(), rect.topRight()); break;
        case u'B': painter.drawLine(rect.bottomLeft(), rect.bottomRight()); break;
        case u'L': painter.drawLine(rect.topLeft(), rect.bottomLeft()); break;
        case u'R': painter.drawLine(rect.topRight(), rect.bottomRight()); break;
        case u'H': painter.drawLine(QPointF(rect.left(), middle.y()), QPointF(rect.right(), middle.y())); break;
        case u'V': painter.drawLine(QPointF(middle.x(), rect.top()), QPointF(middle.x(), rect.bottom())); break;
        case u'D': painter.drawLine(rect.topLeft(), rect.bottomRight()); break;
        case u'G': painter.drawLine(rect.bottomLeft(), rect.topRight()); break;
        case u'A': painter.drawRect(rect); break;
        case u'I': painter.drawEllipse(rect); break;
        case u'S': solid = true; break;
        case u'M': solid = false; break;
        case u'1': case u'2': case u'3': case u'4': case u'5': pen.setStyle(ShapePenStyle(letter)); break;
        default: break;
        }
    }
}

void TPageReport::DrawPageTexts(QPainter& painter, int32_t page)
{
    for (const auto& [flags, text] : m_deck.Decorations->PageTexts) {
        // Page texts filter only on E and O; they have no range or first/last-page letters.
        if ((flags.contains(u'E') && IsEven(page)) || (flags.contains(u'O') && !IsEven(page)))
            continue;
        DrawPageText(painter, text);
    }
}

void TPageReport::DrawPageText(QPainter& painter, const TObjText& text)
{
    const QRectF rect(R(text.PosX * ReportUnitsPerCm), R(text.PosY * ReportUnitsPerCm),
        R(text.Width * ReportUnitsPerCm), R(text.Height * ReportUnitsPerCm));
    // The text's bitmap at the deck's resolution, so that it fills its rectangle unturned.
    const double dpi = std::max(m_deck.Dpi, 1);
    // The bitmap is sized from centimetres at the deck's resolution: 5 cm at 300 dpi is R(590.55)
    // = 591 pixels. Texts under one pixel, or above the work bitmap limit, are not drawn.
    const int width = int(R(text.Width / 2.54 * dpi));
    const int height = int(R(text.Height / 2.54 * dpi));
    if (width < 1 || height < 1 || int64_t(width) * height > TDeck::WorkBitmapPixelLimit)
        return;
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        QPainter on(&bitmap);
        QFont font = DrawingFont({ text.FontName, text.FontSize, text.FontStyle });
        // Points converted to pixels at the same resolution: 12 pt at 300 dpi is 50 pixels.
        font.setPixelSize(std::max(1, int(R(text.FontSize * dpi / 72))));
        on.setFont(font);
        on.setPen(ToQColor(text.Color));
        on.drawText(QRectF(0, 0, width, height), Qt::AlignCenter | Qt::TextSingleLine, text.Text);
    }
    if (text.Angle != 0) {
        QImage turned;
        // The square has the bitmap's diagonal as its side, so any angle fits: 591 x 236 needs
        // 637. If rotation fails, the unturned bitmap is drawn.
        const int side = int(std::ceil(std::hypot(width, height)));
        turned = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        turned.fill(Qt::transparent);
        if (RotateBitmapAnyAngle(bitmap, turned, true, text.Angle, false))
            bitmap = turned;
    }
    // The size is converted back from pixels to report units, so a turned bitmap larger than rect
    // spills beyond it, centred on the same point.
    const QSizeF size(bitmap.width() / dpi * 2.54 * ReportUnitsPerCm, bitmap.height() / dpi * 2.54 * ReportUnitsPerCm);
    const QPointF topLeft = rect.center() - QPointF(size.width() / 2, size.height() / 2);
    painter.drawImage(QRectF(topLeft, size), bitmap);
}

void TPageReport::DrawPageImage(QPainter& painter, int32_t page)
{
    const PageDecorations& decor = *m_deck.Decorations;
    if (decor.PageImage.isEmpty() || (IsEven(page) && decor.PageImageSkipEven)
        || (!IsEven(page) && decor.PageImageSkipOdd))
        return;
    // The image is read only when the decoration's name changes. A name that cannot be found or
    // read keeps a null image, and it is not retried until the name changes.
    if (m_pageImageFile != decor.PageImage) {
        m_pageImageFile = decor.PageImage;
        const QString file = m_deck.FindDeckFile(decor.PageImage);
        m_pageImage = file.isEmpty() ? QImage() : QImage(file);
    }
    if (m_pageImage.isNull())
        return;
    const QSizeF paper(R(PaperSize().width()), R(PaperSize().height()));
    QSizeF size = paper;
    // The image is stretched to the paper, or scaled to fit inside it with its proportions kept
    // and then centred.
    if (decor.PageImageProportional)
        size = QSizeF(m_pageImage.size()).scaled(paper, Qt::KeepAspectRatio);
    const QPointF topLeft((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2);
    painter.drawImage(QRectF(topLeft, size), m_pageImage);
}

// ---- Header and footer -----------------------------------------------------------------------

QString TPageReport::PageLabelText(const TPageLabel& label, int32_t page)
{
    // An empty result makes DrawPageLabels skip the label.
    if (!label.PageRange.isEmpty() && !CardInRange(label.PageRange, page, INT_MAX))
        return QString();
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    QString text = label.Text;
    // The placeholders match in either case ({p} or {P}) and are replaced before the expressions
    // are expanded. The date and time come from the default locale.
    text.replace(QStringLiteral("{P}"), QString::number(page), Qt::CaseInsensitive);
    text.replace(QStringLiteral("{N}"), QString::number(m_pageCount), Qt::CaseInsensitive);
    text.replace(QStringLiteral("{D}"), locale.toString(now.date(), QLocale::ShortFormat), Qt::CaseInsensitive);
    text.replace(QStringLiteral("{T}"), locale.toString(now.time(), QLocale::LongFormat), Qt::CaseInsensitive);
    // The deck being printed, whichever tab is active.
    return ExpandTextExpressions(text, m_deck.Counters, &m_deck.Labels, true);
}

void TPageReport::DrawPageLabels(QPainter& painter, const PageLabelLists& lists, const QRectF& band, int32_t page)
{
    // List 0 is left-aligned, 1 centred and 2 right-aligned.
    static const Qt::Alignment alignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
    for (size_t i = 0; i < lists.size(); ++i) {
        for (const TPageLabel& label : lists[i]) {
            const QString text = PageLabelText(label, page);
            if (text.isEmpty())
                continue;
            QFont font = DrawingFont({ label.Font.Name, label.Font.Size, label.Font.Style });
            // The painter works in report units, so the point size is converted to report units
            // and used as the pixel size.
            font.setPixelSize(std::max(1, int(R(label.Font.Size * ReportUnitsPerPoint))));
            painter.setFont(font);
            painter.setPen(ToQColor(label.Font.Color));
            const double lineHeight = QFontMetricsF(font).height();
            // Each label is one line, centred vertically in the band, so labels in the same list
            // are drawn over each other.
            const QRectF line(band.left(), band.top() + band.height() / 2 - lineHeight / 2, band.width(), lineHeight);
            painter.drawText(line, int(alignments[i] | Qt::AlignVCenter | Qt::TextSingleLine), text);
        }
    }
}

// ---- The page ---------------------------------------------------------------------------------

void TPageReport::PaintPageStart(QPainter& painter, int32_t page)
{
    PaintPaper(painter, page);
    // Edges are drawn under the cards unless EdgesOverGuides is set; in that case PaintPageEnd
    // draws them over the guides.
    if (HasEdges && !EdgesOverGuides)
        DrawPageEdges(painter, page);
}

void TPageReport::PaintPageEnd(QPainter& painter, int32_t page)
{
    // Decorations painted after the cards lie over them, in this order, and the header and footer
    // come last, on top.
    DrawGuides(painter, page);
    DrawPageShapes(painter, page);
    DrawPageTexts(painter, page);
    DrawPageImage(painter, page);
    if (HasEdges && EdgesOverGuides)
        DrawPageEdges(painter, page);
    const QSizeF paper = PaperSize();
    // The bands use the base margins, not mirrored ones, so headers and footers stay in the same
    // place on every page.
    const double bandWidth = paper.width() - BaseMarginLeft - BaseMarginRight;
    const PageDecorations& decor = *m_deck.Decorations;
    DrawPageLabels(painter, decor.Header, QRectF(BaseMarginLeft, 0, bandWidth, BaseMarginTop), page);
    DrawPageLabels(painter, decor.Footer,
        QRectF(BaseMarginLeft, paper.height() - BaseMarginBottom, bandWidth, BaseMarginBottom), page);
}
