// VECTOR: an SVG file drawn into a rectangle, by Qt's SVG renderer or, converted to PNG by
// Inkscape, through IMAGE.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Text.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_SvgConversions.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_RectGeometry.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

enum VectorItem : qsizetype {
    FileItem = 1,
    RectItem = 2,
    AngleItem = 6,
    AlphaItem = 7,
    FlagsItem = 8,
    FromItem = 9,
    ToItem = 10,
};

const QString SvgExtension = QStringLiteral(".svg");

// The extension as written, dot included; empty when the name has none.
QString WrittenExtension(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

// A copy of the SVG with every "from" replaced by "to", letter case ignored; empty when it
// cannot be read or written (then the file is drawn as it is).
QString ReplacedCopy(TDeck& deck, const QString& svg, const QString& from, const QString& to)
{
    QFile source(svg);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(source.readAll()).replace(from, to, Qt::CaseInsensitive);
    const QString copy = UniqueTempFileName(QStringLiteral("VECTOR_temp"), SvgExtension);
    QFile target(copy);
    if (!target.open(QIODevice::WriteOnly) || target.write(text.toUtf8()) < 0)
        return {};
    deck.TempFiles.append(copy);
    return copy;
}

// Draws the SVG kept to its proportions, centred in rect, turned about the centre; the rectangle
// it fills, or an empty one when the renderer cannot read the file.
EdgeRect PaintSvg(QImage& bitmap, const QString& svg, const EdgeRect& rect, double angle, int32_t alpha)
{
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return {};
    const EdgeRect fit = FitRotatedRect(rect, { 0, 0, int32_t(std::ceil(size.width())), int32_t(std::ceil(size.height())) }, 0);
    const QRectF area(fit.Left, fit.Top, fit.Right - fit.Left, fit.Bottom - fit.Top);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(alpha, 0, 100) / 100.0);
    painter.translate(area.center());
    painter.rotate(angle);
    renderer.render(&painter, area.translated(-area.center()));
    return fit;
}

// IMAGE's parameter text for a converted picture: the range and the picture quoted, the
// rectangle as written, the angle, the flags P (proportions) and N (its alpha), the alpha.
QString ImageParams(const HandlerCall& call, const QString& png, double angle, int32_t alpha)
{
    QStringList items { u'"' + call.Item(0) + u'"', u'"' + png + u'"' };
    for (qsizetype i = RectItem; i < RectItem + 4; ++i)
        items << call.Item(i);
    items << QString::number(angle, 'f') << QStringLiteral("PN") << QString::number(alpha);
    return items.join(u',');
}

} // namespace

bool TEngine::DoVector(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const QString name = NormalizePath(call->TextParam(FileItem).trimmed());
    if (const QString extension = WrittenExtension(name); extension != SvgExtension) {
        call->Report(u"Wrong extension <" + extension + u"> instead of <" + SvgExtension + u'>');
        return true;
    }
    const QString svg = FindImageFile(deck, name);
    if (svg.isEmpty()) {
        if (const QString bare = QFileInfo(name).fileName(); !bare.isEmpty())
            call->Report(u"Missing image file <" + bare + u'>');
        return true;
    }
    const double angle = call->Has(AngleItem) ? EvalExpression(UpperAscii(call->NumberParam(AngleItem)), deck.Counters) : 0.0;
    const int32_t alpha
        = call->Has(AlphaItem) ? RoundToInt32(EvalExpression(UpperAscii(call->NumberParam(AlphaItem)), deck.Counters)) : 100;
    InkscapeCommand inkscape;
    if (call->Has(FlagsItem) && call->FlagsParam(FlagsItem, QStringLiteral("VECTOR")).contains(u'E')) {
        inkscape = InkscapeFromSettings();
        if (inkscape.Program.isEmpty())
            call->Report(QStringLiteral("Inkscape executable path not set in Config, switching to internal engine"));
    }
    const QString from = call->Has(ToItem) ? call->Element(FromItem) : QString();
    const QString to = call->Has(ToItem) ? call->Element(ToItem) : QString();
    const QString copy = from.isEmpty() ? QString() : ReplacedCopy(deck, svg, from, to);
    deck.AddUsedFile(svg, QStringLiteral("VECTOR"), line);
    if (!inkscape.Program.isEmpty()) {
        const QString png = deck.SvgConversions->PngOf(svg, from, to, copy, inkscape);
        if (!png.isEmpty())
            DoImage(bitmap, deck, ImageParams(*call, png, angle, alpha), card, force, line, true);
        return true;
    }
    const EdgeRect rect = call->PixelRect(RectItem);
    EdgeRect drawn = PaintSvg(bitmap, copy.isEmpty() ? svg : copy, rect, angle, alpha);
    if (drawn.Right <= drawn.Left || drawn.Bottom <= drawn.Top)
        drawn = rect;
    deck.SetLastDrawnRect(drawn.Left, drawn.Top, drawn.Right, drawn.Bottom);
    return true;
}
