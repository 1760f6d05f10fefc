// Plain text in a box: layout, drawing, measuring and square wrapping.
#include "u_Function_TextMeasure.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Sequences.h" // NearestSquareGrid
#include "core/u_Function_Small.h" // SplitTextLines

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The laid-out paragraphs of a text and the rectangle their lines cover.
struct LaidOutText {
    // One layout per paragraph, held by pointer because QTextLayout cannot be copied; the layouts
    // must live on for the drawing or glyph extraction that follows LayOut.
    std::vector<std::unique_ptr<QTextLayout>> Paragraphs;
    EdgeRect Bounds;
};

QString LineBreaksAsBlanks(const QString& text)
{
    QString result = text;
    // CR LF is replaced first so the pair becomes one blank and not two: "a\r\nb" gives "a b".
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

int32_t LineLeft(const EdgeRect& rect, double naturalWidth, uint32_t format)
{
    // The free space is negative for a line wider than the box, and floor then moves the line left
    // of rect.Left: box width 100 and a centred line of 121 give free -21 and an offset of -11.
    // Center is tested first, so it wins over Right.
    const double free = double(rect.Right) - rect.Left - naturalWidth;
    if (format & TextFormat::Center)
        return rect.Left + int32_t(std::floor(free / 2));
    if (format & TextFormat::Right)
        return rect.Left + int32_t(std::floor(free));
    return rect.Left;
}

// Lines placed in device pixels: every paragraph's lines below each other, each aligned in
// rect; the block moved down for a single line centred or at the bottom.
LaidOutText LayOut(
    const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect, uint32_t format)
{
    LaidOutText result;
    const bool singleLine = format & TextFormat::SingleLine;
    const QStringList paragraphs = singleLine ? QStringList { LineBreaksAsBlanks(text) } : SplitTextLines(text);
    const double width = std::max(0, rect.Right - rect.Left);
    QTextOption option;
    option.setWrapMode((format & TextFormat::WordBreak) && !singleLine ? QTextOption::WordWrap
                                                                       : QTextOption::ManualWrap);
    double y = 0;
    // Left and right start crossed so that the first line sets both; when no line is laid they
    // stay crossed and are reset below.
    double left = rect.Right;
    double right = rect.Left;
    for (const QString& paragraph : paragraphs) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, device);
        layout->setTextOption(option);
        layout->beginLayout();
        // createLine gives an invalid line once the paragraph's text is used up, which ends the
        // loop.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The line takes its text only once given a width; without wrapping any width will do.
            line.setLineWidth(width);
            const double natural = line.naturalTextWidth();
            const int32_t x = LineLeft(rect, natural, format);
            // x is stored relative to rect.Left because LayoutOrigin draws every paragraph from
            // rect.Left. y runs on across paragraphs, so each paragraph starts below the previous
            // one's last line.
            line.setPosition(QPointF(x - rect.Left, y));
            left = std::min(left, double(x));
            right = std::max(right, x + natural);
            // Lines are stacked by ascent plus descent only, with no leading between them.
            y += line.ascent() + line.descent();
        }
        layout->endLayout();
        result.Paragraphs.push_back(std::move(layout));
    }
    const int32_t height = int32_t(std::ceil(y));
    int32_t top = rect.Top;
    // Only a single line moves vertically, with VCenter winning over Bottom: a box from 0 to 100
    // and a height of 17 give top 41 (83 / 2 in integers).
    if (singleLine && (format & TextFormat::VCenter))
        top = rect.Top + (rect.Bottom - rect.Top - height) / 2;
    else if (singleLine && (format & TextFormat::Bottom))
        top = rect.Bottom - height;
    if (right < left)
        left = right = rect.Left;
    result.Bounds = { int32_t(std::floor(left)), top, int32_t(std::ceil(right)), top + height };
    return result;
}

// Where the paragraphs are drawn from: their lines carry their offsets within the block.
QPointF LayoutOrigin(const LaidOutText& laidOut, const EdgeRect& rect)
{
    return QPointF(rect.Left, laidOut.Bounds.Top);
}

// The width a line takes on the canvas: its advance, widened by the overhang of its first and
// last glyphs, plus 1; the plain advance for entity texts.
int32_t MeasuredLineWidth(const QFontMetrics& metrics, const QString& line, bool plain)
{
    const int32_t advance = metrics.horizontalAdvance(line);
    if (plain)
        return advance;
    // Only negative bearings widen the line, since they mean ink beyond the advance: advance 50,
    // left bearing -2 and right bearing 1 give 50 + 2 + 0 + 1 = 53.
    int32_t overhang = 0;
    if (!line.isEmpty()) {
        overhang += std::max(0, -metrics.leftBearing(line.front()));
        overhang += std::max(0, -metrics.rightBearing(line.back()));
    }
    return advance + overhang + 1;
}

// Left and right (or top and bottom) of an extent aligned in the span near..far.
void AlignSpan(int32_t align, int32_t near, int32_t far, int32_t extent, int32_t& low, int32_t& high)
{
    switch (align) {
    case 0:
        low = near;
        high = near + extent;
        break;
    case 1: {
        // high is taken from far and not from low + extent, so an odd leftover widens the span by
        // 1: span 0..100 and extent 31 give d 34, low 34, high 66, a width of 32.
        const int32_t d = (far - near - extent) / 2;
        low = near + d;
        high = far - d;
        break;
    }
    case 2:
        low = far - extent;
        high = far;
        break;
    default:
        break;
    }
}

void MeasureBounds(const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect,
    int32_t hAlign, int32_t vAlign, uint32_t format, bool extend, bool plain, EdgeRect& bounds)
{
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    const bool wordBreak = format & TextFormat::WordBreak;
    // Widths, blanks and heights are kept in 64 bits so that the sums over many lines cannot
    // overflow before the clamp below.
    const int64_t rw = int64_t(rect.Right) - rect.Left;
    const int64_t blank = metrics.horizontalAdvance(u' ');
    int64_t maxW = 0;
    int64_t sumH = 0;
    for (const QString& line : SplitTextLines(text)) {
        // An empty line is measured as a blank, so it still adds its height and a blank's width.
        const QString measured = line.isEmpty() ? QStringLiteral(" ") : line;
        const int64_t w = MeasuredLineWidth(metrics, measured, plain);
        const int64_t h = metrics.height();
        if (wordBreak && w > rw) {
            maxW = rw;
            // One line per step of the box's width and a blank, counted at once.
            if (rw > 0)
                sumH += h * std::max<int64_t>(1, (w + rw + blank - 1) / (rw + blank));
        } else {
            maxW = std::max(maxW, w);
            sumH += h;
        }
    }
    const auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    AlignSpan(hAlign, rect.Left, rect.Right, clamp32(maxW), bounds.Left, bounds.Right);
    AlignSpan(vAlign, rect.Top, rect.Bottom, clamp32(sumH), bounds.Top, bounds.Bottom);
    if (!wordBreak)
        return;
    // The layout is measured without the vertical flags, so a SingleLine text is laid from
    // rect.Top and compares with the top of the bounds worked out above.
    const EdgeRect m = LayoutTextBounds(font, device, text, rect, format & ~(TextFormat::VCenter | TextFormat::Bottom));
    const int32_t hs = m.Bottom - m.Top;
    if (extend) {
        bounds.Left = std::min(bounds.Left, m.Left);
        bounds.Right = std::max(bounds.Right, m.Right);
        bounds.Top = std::min(bounds.Top, m.Top);
    }
    // Bottom grows whatever extend says, and then the bounds are stretched to at least the
    // laid-out height, counted from their own top.
    bounds.Bottom = std::max(bounds.Bottom, m.Bottom);
    if (hs > bounds.Bottom - bounds.Top)
        bounds.Bottom = bounds.Top + hs;
}

} // namespace

EdgeRect LayoutTextBounds(
    const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect, uint32_t format)
{
    if (text.isEmpty())
        return { rect.Left, rect.Top, rect.Left, rect.Top };
    return LayOut(font, device, text, rect, format).Bounds;
}

void DrawFormattedText(QPainter& painter, const QString& text, const EdgeRect& rect, uint32_t format)
{
    if (text.isEmpty())
        return;
    const LaidOutText laidOut = LayOut(painter.font(), painter.device(), text, rect, format);
    // save and restore keep the clip from outlasting this call.
    painter.save();
    if (!(format & TextFormat::NoClip))
        painter.setClipRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
    const QPointF origin = LayoutOrigin(laidOut, rect);
    for (const auto& layout : laidOut.Paragraphs)
        layout->draw(&painter, origin);
    painter.restore();
}

QPainterPath FormattedTextPath(
    const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect, uint32_t format)
{
    QPainterPath path;
    if (text.isEmpty())
        return path;
    const LaidOutText laidOut = LayOut(font, device, text, rect, format);
    const QPointF origin = LayoutOrigin(laidOut, rect);
    for (const auto& layout : laidOut.Paragraphs) {
        for (const QGlyphRun& run : layout->glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // Glyph positions are relative to the layout, so each outline is moved by the same
            // origin the drawing uses; the loop stops at the end of the shorter list.
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                path.addPath(raw.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
        }
    }
    return path;
}

void MeasureTextBounds(const QFont& font, const QPaintDevice* device, const QString& text, const EdgeRect& rect,
    int32_t hAlign, int32_t vAlign, uint32_t format, bool extend, EdgeRect& bounds)
{
    MeasureBounds(font, device, text, rect, hAlign, vAlign, format, extend, false, bounds);
}

void MeasureTextBoundsW(const QFont& font, const QPaintDevice* device, const QString& text,
    const EdgeRect& rect, int32_t hAlign, int32_t vAlign, uint32_t format, bool extend, EdgeRect& bounds)
{
    MeasureBounds(font, device, text, rect, hAlign, vAlign, format, extend, true, bounds);
}

QString SquareWrapText(const QString& text, bool landscape, bool html)
{
    // The length is capped one below INT32_MAX so that the n + 1 tried below cannot overflow.
    const int32_t n = int32_t(std::min<qsizetype>(text.size(), INT32_MAX - 1));
    GridFactors grid = NearestSquareGrid(n);
    bool shortLine = false;
    // Only lengths of 4 or more are retried with one character more; the middle line, made one
    // character short, takes up that extra character.
    if (n >= 4 && grid.B == 1) {
        grid = NearestSquareGrid(n + 1);
        shortLine = true;
    }
    const int32_t columns = landscape ? grid.A : grid.B;
    const int32_t lines = landscape ? grid.B : grid.A;
    const int32_t middle = int32_t(std::trunc(lines / 2.0 + 0.5));
    const QString joint = html ? QStringLiteral("<br>") : QStringLiteral("\r\n");
    QString result;
    qsizetype pos = 0;
    for (int32_t i = 1; i <= lines; ++i) {
        const int32_t length = columns - (shortLine && i == middle ? 1 : 0);
        if (i > 1)
            result += joint;
        // mid stops at the end of the text, so any line past it comes out short or empty.
        result += text.mid(pos, length);
        pos += length;
    }
    return result;
}

int64_t ToThousandths(double value)
{
    return RoundHalfEven(value * 1000);
}

double FromThousandths(int32_t value)
{
    return value / 1000.0;
}
