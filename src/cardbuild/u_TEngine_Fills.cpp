// BRUSH and GRADIENTS, and the border and fill pair of closed shapes with its gradients.
#include "script/u_TEngine.h"

#include "cardbuild/u_TDeck_DrawGradient.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "raster/u_RasterHelpers.h"
#include "raster/u_TGradientData.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// A brush picture is tiled over whole cards; beyond this many pixels it is refused.
constexpr int64_t BrushPixelLimit = 25'000'000;

// An entry of the pair; a gradient is drawn in the placeholder made from keyFrom and other.
TFill FillEntry(TDeck& deck, const QString& text, QStringView keyFrom, QStringView other)
{
    if (!HasGradient(text))
        return { true, false, text, {} };
    return { true, true, deck.MakeGradientPlaceholder(keyFrom, other), text };
}

TBrush ColourBrush(const TDeck& deck, TColor color)
{
    const uint8_t style = deck.BrushStyle <= uint8_t(TBrushStyle::DiagCross) ? deck.BrushStyle : 0;
    return TBrush { color, TBrushStyle(style), deck.BrushBitmap };
}

// BRUSH type words and their styles.
struct BrushWord {
    const char16_t* Word;
    uint8_t Style;
};
constexpr BrushWord BrushWords[] = { { u"SOLID", 0 }, { u"DIAGLEFT", 5 }, { u"DIAGRIGHT", 4 },
    { u"SQUARE", 6 }, { u"CROSS", 7 }, { u"HORIZONTAL", 2 }, { u"VERTICAL", 3 } };

// The picture's key colour for a transparent brush: the explicit CHROMAKEY colour, else the
// pixel of the CHROMAKEY corner or the centre. Unlike the image directives, a brush falls back to
// the top-left pixel for any other mode, and when no explicit colour is set.
QRgb BrushKeyColour(const TDeck& deck, const QImage& picture)
{
    const bool explicitColour = deck.ChromaKeyMode == 0 && !deck.ChromaColors.empty();
    const bool corner = deck.ChromaKeyMode >= 1 && deck.ChromaKeyMode <= 5;
    const int32_t type = explicitColour || corner ? deck.ChromaKeyMode : 1;
    return ColorToQRgb(ChromaKeyColor(picture, type, deck.ChromaColors));
}

// The picture stretched to width x height; with transparent, its key colour becomes white.
QImage MakeBrushBitmap(
    const TDeck& deck, const QImage& picture, int32_t width, int32_t height, bool transparent)
{
    QImage bitmap = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    if (!transparent)
        return bitmap;
    const QRgb key = BrushKeyColour(deck, picture) | 0xFF000000;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            if ((row[x] | 0xFF000000) == key)
                row[x] = 0xFFFFFFFF;
        }
    }
    return bitmap;
}

// The BRUSH picture's file: as written (relative to the script's folder), else its name alone
// in the unpacked zip folder, else in the script's folder. The path found and whether it was
// the name as written; an empty path when none exists.
std::pair<QString, bool> FindBrushFile(const TDeck& deck, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    const QStringList candidates { QDir(deck.Folder).filePath(file),
        deck.ZipFolder.isEmpty() ? QString() : QDir(deck.ZipFolder).filePath(name),
        QDir(deck.Folder).filePath(name) };
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!candidates[i].isEmpty() && QFileInfo(candidates[i]).isFile())
            return { candidates[i], i == 0 };
    }
    return {};
}

// BRUSH CUSTOM, steps after the type: the picture loaded and stretched, or a message.
void SetCustomBrush(HandlerCall& call)
{
    TDeck& deck = call.Deck;
    QString file = call.Element(2);
    if (file.contains(u'{'))
        file = ExpandTextExpressions(file, deck.Counters, &deck.Labels, false);
    file = StripQuotes(file.trimmed()).trimmed();
    const int32_t width = deck.LengthTextToPixelsX(call.Element(3), call.Canvas);
    const int32_t height = call.Count() >= 5 ? deck.LengthTextToPixelsY(call.Element(4), call.Canvas) : 0;
    deck.BrushStyle = 0;
    deck.BrushBitmap = QImage();
    deck.BrushRelative = deck.BrushTransparent = deck.BrushProportional = false;
    if (call.Count() >= 6) {
        const QString flags = call.FlagsParam(5, QStringLiteral("BRUSH"));
        deck.BrushRelative = !flags.contains(u'A') && flags.contains(u'R');
        deck.BrushTransparent = flags.contains(u'T');
        deck.BrushProportional = flags.contains(u'P');
    }
    file = NormalizePath(file);
    const auto [found, asWritten] = FindBrushFile(deck, file);
    const QString name = QFileInfo(file).fileName();
    if (found.isEmpty()) {
        if (!file.isEmpty())
            call.Report(QStringLiteral("Missing image file <") + name + u'>');
        return;
    }
    const QImage picture(found);
    if (picture.isNull()) {
        call.Report(QStringLiteral("Image corrupted <") + (asWritten ? file : name) + u'>');
        return;
    }
    deck.AddUsedFile(found, QStringLiteral("BRUSH"), call.Line);
    const double tileHeight = deck.BrushProportional || height == 0
        ? RoundHalfEven(double(width) * picture.height() / picture.width())
        : height;
    if (width <= 0 || tileHeight <= 0 || width * tileHeight > BrushPixelLimit) {
        call.Report(QStringLiteral("Invalid brush size <") + QString::number(width) + u'x'
            + QString::number(tileHeight) + u'>');
        return;
    }
    deck.BrushBitmap = MakeBrushBitmap(deck, picture, width, int32_t(tileHeight), deck.BrushTransparent);
}

// The text of item i for GRADIENTS: the card's element, expanded.
QString GradientText(HandlerCall& call, qsizetype i)
{
    return ExpandTextExpressions(call.Element(i), call.Deck.Counters, &call.Deck.Labels, false);
}

double GradientValue(HandlerCall& call, qsizetype i)
{
    return EvalExpression(GradientText(call, i), call.Deck.Counters);
}

// GRADIENTS colour stops: each colour run followed by "@" positions; a whole-number position
// adds a stop, any other is skipped. A text without "@" is one stop at position 0.
void AddColourStops(TDeck& deck, const QString& text, QPoint point, double compression, double rotation)
{
    if (!text.contains(u'@')) {
        deck.AddGradientBand(text, point, compression, rotation, 0);
        return;
    }
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = text.indexOf(u'@', pos);
        if (at < 0)
            return;
        const QString colour = text.mid(pos, at - pos);
        pos = at;
        while (pos < text.size() && text[pos] == u'@') {
            qsizetype end = pos + 1;
            while (end < text.size() && text[end] != u'@' && text[end] != u'#')
                ++end;
            if (const std::optional<int32_t> n
                = TryStrToInt(QStringView(text).sliced(pos + 1, end - pos - 1)))
                deck.AddGradientBand(colour, point, compression, rotation, *n);
            pos = end;
        }
    }
}

} // namespace

ShapePaint BorderPaint(TDeck& deck, const QString& border)
{
    ShapePaint paint;
    const QString text = border.isEmpty() ? QStringLiteral("#000000") : border;
    paint.Fills[0] = FillEntry(deck, text, {}, {});
    paint.PenColor = deck.ParseColor(paint.Fills[0].Color);
    paint.Brush = ColourBrush(deck, paint.PenColor);
    return paint;
}

void SetFillPaint(TDeck& deck, ShapePaint& paint, const QString& fill)
{
    if (fill.isEmpty() || UpperAscii(fill) == u"EMPTY") {
        paint.Brush = TBrush { 0, TBrushStyle::Clear, {} };
        return;
    }
    paint.Fills[1] = FillEntry(deck, fill, fill, paint.Fills[0].Color);
    paint.Brush = ColourBrush(deck, deck.ParseColor(paint.Fills[1].Color));
}

ShapePaint FloodPaint(TDeck& deck, const QString& fill)
{
    ShapePaint paint;
    paint.Fills[1] = FillEntry(deck, fill, {}, {});
    paint.Brush = ColourBrush(deck, deck.ParseColor(paint.Fills[1].Color));
    return paint;
}

void PaintFillGradients(HandlerCall& call, QImage& bitmap, const TFillPair& fills, int32_t left, int32_t top,
    int32_t width, int32_t height)
{
    for (const TFill& entry : fills) {
        if (!entry.Used || !entry.IsGradient)
            continue;
        const TColor key = call.Deck.ParseColor(entry.Color);
        const QString problem
            = DrawGradient(call.Deck, bitmap, left, top, width, height, entry.Gradient, true, key);
        if (!problem.isEmpty())
            call.Report(problem);
    }
}

bool TEngine::DoBrush(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const QString type = UpperAscii(call->Element(1));
    if (type == u"CUSTOM") {
        SetCustomBrush(*call);
        return true;
    }
    for (const BrushWord& word : BrushWords) {
        if (type == QStringView(word.Word)) {
            deck.BrushStyle = word.Style;
            deck.BrushBitmap = QImage();
        }
    }
    return true;
}

bool TEngine::DoGradients(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const qsizetype count = call->Count();
    const double compression = GradientValue(*call, 1);
    deck.GradientCompression = compression;
    double rotation = 0;
    if (count > 2) {
        rotation = GradientValue(*call, 2);
        deck.GradientRotation = rotation;
    }
    deck.GradientMode = 0;
    if (count > 3) {
        const QString flags = call->FlagsParam(3, QStringLiteral("GRADIENTS"));
        const QStringView modes(u"NFMAP");
        for (qsizetype mode = 0; mode < modes.size(); ++mode) {
            if (flags.contains(modes[mode]))
                deck.GradientMode = uint8_t(mode);
        }
        if (flags.contains(u'D'))
            deck.ClearGradients();
    }
    QPoint point;
    if (count >= 6) {
        point = QPoint(deck.CoordTextToPixelsX(call->NumberParam(4), call->Canvas),
            deck.CoordTextToPixelsY(call->NumberParam(5), call->Canvas));
        const int64_t width = call->Canvas ? deck.CanvasWidthPx() : deck.CardWidthPx();
        const int64_t height = call->Canvas ? deck.CanvasHeightPx() : deck.CardHeightPx();
        deck.GradientPoint = point;
        deck.GradientPointX = width != 0 ? point.x() / double(width) : 0;
        deck.GradientPointY = height != 0 ? point.y() / double(height) : 0;
    }
    if (count > 7)
        deck.GradientFactor = GradientValue(*call, 7);
    if (count > 8)
        deck.GradientTwist = GradientValue(*call, 8);
    if (count > 9)
        deck.GradientScatter = GradientValue(*call, 9);
    if (count > 10)
        deck.GradientMap = GradientText(*call, 10);
    if (count > 6) {
        const QString stops = GradientText(*call, 6);
        if (!stops.isEmpty())
            AddColourStops(deck, stops, point, compression, rotation);
    }
    return true;
}
