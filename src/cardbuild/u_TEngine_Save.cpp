// SAVE: the card, or an area of it, written as an image file while the deck is built.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Build_p.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Save_p.h"
#include "core/u_Function_Bitmaps.h" // DepthCodeOfBits
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "output/u_ImageWriters.h"
#include "raster/u_Function_BlendedDraw.h"
#include "raster/u_RasterHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

// ---- Transparency -----------------------------------------------------------------------------

int32_t HexByte(QStringView text)
{
    bool ok = false;
    // The value counts only when toInt succeeds and every character is a hex digit by
    // HexDigitValue. Any other text gives 0, which later becomes a fully transparent alpha.
    const int32_t value = text.toInt(&ok, 16);
    const bool hexOnly = std::all_of(text.begin(), text.end(), [](QChar c) { return HexDigitValue(c) >= 0; });
    return ok && hexOnly ? value : 0;
}

// A colour entry of the forms "xxyyyyyy", "xxyyyyyyzzz" and "xxyyyyyyzzzG".
TransparentColor ColorEntry(QStringView piece, TDeck& deck)
{
    TransparentColor entry;
    // The first two characters are the alpha and the next six are the colour. A 12-character piece
    // such as "80FF0000010G" gives alpha 128, colour FF0000, likeness 10 and proportional.
    entry.Alpha = HexByte(piece.first(2));
    entry.Color = ColorToQRgb(deck.ParseColor(QString(u'#' + piece.sliced(2, 6).toString())));
    if (piece.size() >= 11)
        entry.Likeness = std::max(0, StrToIntDef(piece.sliced(8, 3), 0));
    entry.Proportional = piece.size() == 12 && piece[11] == u'G';
    return entry;
}

// ---- The area and the picture ------------------------------------------------------------------

enum class Turn : uint8_t { None, Quarter, Half, ThreeQuarters };

// Everything one call decides before the picture is made.
struct SaveRequest {
    EdgeRect Source; // pixels of the handed bitmap, right and bottom exclusive
    int32_t Width = 0; // target size in pixels of the bitmap (oversampled)
    int32_t Height = 0;
    // Scale sends the area through the blended resampling draw instead of a plain stretch. It is
    // set by an oversample other than 1, by an explicit width in item 9, or by a rotation flag.
    bool Scale = false;
    uint8_t Depth = Depth24Bit;
    Turn Rotation = Turn::None;
    QString Flags;
};

// DEPTH code of a picture's pixel format: 4-bit 0, 8-bit 1, 16-bit 2, anything else 3.
uint8_t DepthOfFormat(const QImage& bitmap)
{
    if (bitmap.format() == QImage::Format_Indexed8 || bitmap.format() == QImage::Format_Grayscale8)
        return bitmap.colorCount() > 0 && bitmap.colorCount() <= 16 ? 0 : 1;
    if (bitmap.depth() == 16)
        return 2;
    return Depth24Bit;
}

Turn TurnOfFlags(const QString& flags)
{
    // The letters are tested in the order R, T, L and the first one found wins, so "RL" gives a
    // quarter turn.
    if (flags.contains(u'R'))
        return Turn::Quarter;
    if (flags.contains(u'T'))
        return Turn::Half;
    if (flags.contains(u'L'))
        return Turn::ThreeQuarters;
    return Turn::None;
}

QImage Turned(const QImage& picture, Turn turn)
{
    // Indexed by the enum's order, so each Turn value maps to its angle.
    static constexpr int kDegrees[] = { 0, 90, 180, 270 };
    if (turn == Turn::None)
        return picture;
    // Qt turns right angles pixel for pixel; positive angles turn clockwise on the screen.
    return picture.transformed(QTransform().rotate(kDegrees[int(turn)]));
}

QRect SourceRect(const EdgeRect& source)
{
    // A QRect built from two points includes both corners, so the exclusive right and bottom edges
    // are moved back by one. {0,0,100,50} becomes a 100 x 50 rectangle at 0,0.
    return QRect(QPoint(source.Left, source.Top), QPoint(source.Right - 1, source.Bottom - 1));
}

QImage WhitePicture(int32_t width, int32_t height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// The source area stretched pixel for pixel into a new white picture of width x height pixels.
QImage DrawnArea(const QImage& bitmap, const EdgeRect& source, int32_t width, int32_t height)
{
    QImage picture = WhitePicture(width, height);
    QPainter painter(&picture);
    painter.drawImage(QRect(0, 0, width, height), bitmap, SourceRect(source));
    return picture;
}

// ---- The call ----------------------------------------------------------------------------------

class SaveCall {
public:
    // Only references are kept. The call and the bitmap must outlive the object, as they do for
    // the temporary that DoSave runs.
    SaveCall(HandlerCall& call, const QImage& bitmap)
        : m_call(call)
        , m_deck(call.Deck)
        , m_bitmap(bitmap)
    {
    }

    void Run();

private:
    void ReadArea();
    void ReadScaling();
    void ReadDepthAndFlags();
    void Crop();
    void ApplySizeLimits();
    // The picture to write; null (with a message when it was refused) when nothing is written.
    QImage MakePicture();
    // The source area resampled into a new white picture with the deck's image settings, not
    // keyed: the scaled card looks as a picture drawn at that size would.
    QImage ScaledArea(int32_t width, int32_t height);
    QString TargetFileName();
    bool Write(const QImage& picture, const QString& fileName);
    QImage PngPicture(const QImage& picture);
    // A mask is used only when its name is an existing file with a ".png" extension.
    bool MaskUsable() const { return QFileInfo(m_maskFile).isFile() && LowerFileExt(m_maskFile) == u".png"; }

    HandlerCall& m_call;
    TDeck& m_deck;
    const QImage& m_bitmap;
    SaveRequest m_request;
    // Set by Run before MakePicture and Write read it through MaskUsable.
    QString m_maskFile;
};

void SaveCall::ReadArea()
{
    const bool canvas = m_call.Canvas;
    // With fewer than six items the whole card is saved, or the whole canvas when the call draws
    // on it.
    if (m_call.Count() < 6) {
        const int64_t width = canvas ? m_deck.CanvasWidthPx() : m_deck.CardWidthPx();
        const int64_t height = canvas ? m_deck.CanvasHeightPx() : m_deck.CardHeightPx();
        m_request.Width = int32_t(width);
        m_request.Height = int32_t(height);
        m_request.Source = { 0, 0, m_request.Width, m_request.Height };
        return;
    }
    const double x = m_deck.CoordTextToUnitsX(m_call.NumberParam(2));
    const double y = m_deck.CoordTextToUnitsY(m_call.NumberParam(3));
    const double width = m_deck.CoordTextToUnitsX(m_call.NumberParam(4));
    const double height = m_deck.CoordTextToUnitsY(m_call.NumberParam(5));
    // The size comes from the length, while the source edges come from rounded positions. The two
    // can therefore differ by a pixel, and MakePicture then makes a copy instead of using the
    // bitmap as it is.
    m_request.Width = m_deck.LengthToPixelsX(canvas, width);
    m_request.Height = m_deck.LengthToPixelsY(canvas, height);
    m_request.Source = { m_deck.UnitsToPixelsX(canvas, x), m_deck.UnitsToPixelsY(canvas, y),
        m_deck.UnitsToPixelsX(canvas, x + width), m_deck.UnitsToPixelsY(canvas, y + height) };
}

void SaveCall::ReadScaling()
{
    m_request.Scale = m_deck.Oversample != 1.0;
    const QString widthText = m_call.Item(9).trimmed();
    if (widthText.isEmpty())
        return;
    m_request.Scale = true;
    const int32_t oldWidth = m_request.Width;
    m_request.Width = RoundToInt32(EvalExpression(widthText, m_deck.Counters));
    const QString heightText = m_call.Item(10).trimmed();
    if (!heightText.isEmpty())
        m_request.Height = RoundToInt32(EvalExpression(heightText, m_deck.Counters));
    else
        m_request.Height = oldWidth == 0 ? 0 : RoundToInt32(double(m_request.Width) * m_request.Height / oldWidth);
}

void SaveCall::ReadDepthAndFlags()
{
    // The default is the canvas depth or 24-bit. Item 11, in bits, replaces it only when
    // DepthCodeOfBits maps it to a code, so 0 or an unknown count keeps the default.
    m_request.Depth = m_call.Canvas ? m_deck.CanvasDepth : Depth24Bit;
    if (const auto depth = DepthCodeOfBits(StrToIntDef(m_call.Item(11).trimmed(), 0)))
        m_request.Depth = *depth;
    if (m_call.Has(12))
        m_request.Flags = m_call.FlagsParam(12, QStringLiteral("SAVE"));
    m_request.Rotation = TurnOfFlags(m_request.Flags);
    if (m_request.Rotation != Turn::None)
        m_request.Scale = true;
}

void SaveCall::Crop()
{
    const QString& flags = m_request.Flags;
    if (!flags.contains(u'S') && !flags.contains(u'K'))
        return;
    const EdgeRect& source = m_request.Source;
    // The colour at the area's top-left corner is the background for the content search. The crop
    // is skipped when that corner lies outside the bitmap.
    if (!m_bitmap.valid(source.Left, source.Top))
        return;
    // Item 13, with its braces expanded, is the level passed to FindContentBounds. A missing or
    // non-numeric level is 0.
    const int32_t level = StrToIntDef(m_call.ExpandBraces(m_call.Item(13)).trimmed(), 0);
    const EdgeRect content = FindContentBounds(m_bitmap, source, m_bitmap.pixel(source.Left, source.Top), level);
    // The last content column and row belong to the content: the copy takes right and bottom
    // as exclusive edges, so they are moved one past it.
    if (content.Left < content.Right && content.Top < content.Bottom)
        m_request.Source = { content.Left, content.Top, content.Right + 1, content.Bottom + 1 };
}

void SaveCall::ApplySizeLimits()
{
    const QString& flags = m_request.Flags;
    // W raises the width to at least the bitmap's width and E caps it there. W wins when both are
    // given, and B over N likewise for the height.
    if (flags.contains(u'W'))
        m_request.Width = std::max(m_request.Width, m_bitmap.width());
    else if (flags.contains(u'E'))
        m_request.Width = std::min(m_request.Width, m_bitmap.width());
    if (flags.contains(u'B'))
        m_request.Height = std::max(m_request.Height, m_bitmap.height());
    else if (flags.contains(u'N'))
        m_request.Height = std::min(m_request.Height, m_bitmap.height());
}

QImage SaveCall::MakePicture()
{
    SaveRequest& r = m_request;
    const bool keep = r.Flags.contains(u'K');
    // The bitmap itself serves only when the area is all of it: an area of the card's size at an
    // offset, or one cropped by S, is a copy.
    const bool wholeBitmap = r.Source == EdgeRect { 0, 0, m_bitmap.width(), m_bitmap.height() };
    // The handed bitmap is written as it is only when nothing differs: no scaling, the same size,
    // the same depth code, no K, and the whole bitmap as source.
    const bool copy = r.Scale || r.Width != m_bitmap.width() || r.Height != m_bitmap.height()
        || r.Depth != DepthOfFormat(m_bitmap) || keep || !wholeBitmap;
    if (!copy)
        return m_bitmap;
    if (keep) {
        // K replaces any width from items 9 and 10, or from the size limits, with the cropped
        // area's own size.
        r.Width = r.Source.Right - r.Source.Left;
        r.Height = r.Source.Bottom - r.Source.Top;
    }
    int32_t width = r.Width;
    int32_t height = r.Height;
    if (r.Scale && m_deck.Oversample > 0) {
        // Scaled pictures return to output pixels: a width of 1200 at oversample 2 becomes 600. An
        // oversample of zero or below leaves the sizes as they are.
        width = RoundToInt32(r.Width / m_deck.Oversample);
        height = RoundToInt32(r.Height / m_deck.Oversample);
    }
    // A size that rounds to zero gives a null picture with no message, so nothing is written.
    if (width <= 0 || height <= 0)
        return QImage();
    // The product is taken in 64 bits so that two large 32-bit sides cannot overflow before the
    // limit test.
    if (int64_t(width) * height > TDeck::WorkBitmapPixelLimit) {
        m_call.Report(QStringLiteral("SAVE image too large <") + QString::number(width) + QStringLiteral(" x ")
            + QString::number(height) + QStringLiteral(">, at most ") + QString::number(TDeck::WorkBitmapPixelLimit)
            + QStringLiteral(" pixels"));
        return QImage();
    }
    const QImage drawn = r.Scale ? ScaledArea(width, height) : DrawnArea(m_bitmap, r.Source, width, height);
    // The rotation is applied after drawing, so width and height are the sizes before turning. The
    // depth reduction comes last, on the turned picture.
    return ReduceToDepth(Turned(drawn, r.Rotation), r.Depth);
}

QImage SaveCall::ScaledArea(int32_t width, int32_t height)
{
    QImage picture = WhitePicture(width, height);
    const QString problem = DrawGraphicBlended(
        picture, m_bitmap, m_request.Source, { 0, 0, width, height }, DeckBlendedDrawSettings(m_deck));
    if (!problem.isEmpty())
        m_call.Report(problem);
    return picture;
}

QString SaveCall::TargetFileName()
{
    // Item 1, with its expressions expanded even without braces, is the file name.
    QString name = ExpandTextExpressions(m_call.Element(1), m_deck.Counters, &m_deck.Labels, false);
    // Our writers take any character a file name may hold, so entities are decoded up front.
    if (name.contains(u"&#x"))
        name = DecodeHexEntities(name);
    const bool hasFolder = name.contains(u'/') || name.contains(u'\\');
    // A bare name with no slash or backslash goes into the deck's output folder when one is set.
    if (!hasFolder && !m_deck.OutputFolder.isEmpty())
        name = QDir(m_deck.OutputFolder).filePath(name);
    name = SanitizePath(name);
    // A name whose extension ImageFormatFromExt does not know is given ".bmp": "card.xyz" becomes
    // "card.bmp". Write relies on this when it dereferences the format.
    if (!ImageFormatFromExt(name))
        name = StripFileExt(name) + QStringLiteral(".bmp");
    return QFileInfo(name).absoluteFilePath();
}

QImage SaveCall::PngPicture(const QImage& picture)
{
    // Converted to ARGB32 so that per-pixel alpha can be written.
    QImage png = picture.convertToFormat(QImage::Format_ARGB32);
    // A usable mask takes precedence over the colours of item 6. A mask without alpha is reported
    // and leaves the picture as converted.
    if (MaskUsable()) {
        const QImage mask(m_maskFile);
        if (mask.hasAlphaChannel())
            ApplyMaskAlpha(png, mask.convertToFormat(QImage::Format_ARGB32));
        else
            m_call.Report(QStringLiteral("Mask file does not contain transparency info."));
        return png;
    }
    if (const QString colors = m_call.Item(6); !colors.isEmpty())
        ApplyTransparency(png, ParseTransparency(colors, m_deck));
    return png;
}

bool SaveCall::Write(const QImage& picture, const QString& fileName)
{
    ImageWriteOptions options = DeckImageWriteOptions(m_deck);
    const QString& flags = m_request.Flags;
    FileResult result;
    switch (*ImageFormatFromExt(fileName)) {
    case ImageFormat::Bmp:
        result = SaveBmpFile(picture, fileName, m_deck.Dpi);
        break;
    case ImageFormat::Png:
        result = SavePngFile(PngPicture(picture), fileName, options);
        break;
    case ImageFormat::Gif:
        // GIF transparency is on when item 6 holds colours or a usable mask exists.
        options.GifTransparent = !m_call.Item(6).isEmpty() || MaskUsable();
        if (options.GifTransparent)
            options.GifTransparentColor = ParseTransparency(m_call.Item(6), m_deck).GifColor();
        result = SaveGifFile(picture, fileName, options);
        break;
    case ImageFormat::Tiff:
        result = SaveTiff(picture, fileName, !flags.contains(u'C'), m_deck.Dpi);
        break;
    case ImageFormat::Jpeg:
        // The A flag selects the alternative JPEG writer, which takes the deck instead of the
        // writer options.
        result = flags.contains(u'A') ? SaveJpegAlt(m_deck, picture, fileName)
                                      : SaveJpegFile(picture, fileName, options);
        break;
    }
    if (!result)
        m_call.Report(result.Error);
    return bool(result);
}

void SaveCall::Run()
{
    ReadArea();
    ReadScaling();
    ReadDepthAndFlags();
    Crop();
    ApplySizeLimits();
    const QString fileName = TargetFileName();
    // Item 8 is the mask file, read before the size test so the object's state is complete.
    m_maskFile = NormalizePath(ExpandTextExpressions(m_call.Element(8), m_deck.Counters, &m_deck.Labels, false));
    // A zero or negative size ends the call silently, before any folder is created.
    if (m_request.Width <= 0 || m_request.Height <= 0)
        return;
    const QString folder = QFileInfo(fileName).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        m_call.Report(QStringLiteral("Unable to create folder <") + folder + QStringLiteral("> for <") + fileName
            + QStringLiteral(">, nothing saved"));
        return;
    }
    const QImage picture = MakePicture();
    if (picture.isNull() || !Write(picture, fileName))
        return;
    // Item 7 adds the written file to the deck's zip entries, only after a successful write.
    if (const QString zip = m_call.Item(7).trimmed(); !zip.isEmpty())
        m_deck.AddZipEntry(fileName, NormalizePath(zip));
    // F records the written file in the deck's TempFiles.
    if (m_request.Flags.contains(u'F'))
        m_deck.TempFiles.append(fileName);
}

} // namespace

// ---- Transparency ---------------------------------------------------------------------------------

TransparencySpec ParseTransparency(QStringView text, TDeck& deck)
{
    TransparencySpec spec;
    // Text that does not start with "#" gives an empty spec, and ApplyTransparency then keeps each
    // pixel's own alpha.
    if (!text.startsWith(u'#'))
        return spec;
    for (const QStringView piece : text.sliced(1).tokenize(u'#')) {
        // Pieces between "#" signs are sorted by length and other lengths are ignored.
        // "#80#FFFFFF" gives global alpha 128, and exact white becomes fully transparent. A later
        // two-digit piece overwrites an earlier one.
        switch (piece.size()) {
        case 2:
            spec.GlobalAlpha = HexByte(piece);
            break;
        case 6:
            // A bare six-digit colour has every other field zero: it matches exactly and becomes
            // fully transparent.
            spec.Colors.push_back({ ColorToQRgb(deck.ParseColor(QString(u'#' + piece.toString()))), 0, 0, false });
            break;
        case 8:
        case 11:
        case 12:
            spec.Colors.push_back(ColorEntry(piece, deck));
            break;
        default:
            break;
        }
    }
    return spec;
}

void ApplyTransparency(QImage& picture, const TransparencySpec& spec)
{
    struct LabEntry {
        TransparentColor Entry;
        LabColor Lab;
    };
    std::vector<LabEntry> entries;
    for (const TransparentColor& color : spec.Colors)
        entries.push_back({ color, RgbToLab(qRed(color.Color), qGreen(color.Color), qBlue(color.Color)) });
    // Neighbouring pixels mostly share their colour: its L*a*b* value is kept.
    QRgb labOf = 0;
    // The cache starts as black with its own L*a*b* value, so it is valid before the first pixel.
    LabColor lab = RgbToLab(0, 0, 0);
    for (int32_t y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int32_t x = 0; x < picture.width(); ++x) {
            const QRgb rgb = row[x] & 0xFFFFFF;
            // A global alpha replaces each pixel's own alpha before any colour entry is tested.
            int32_t alpha = spec.GlobalAlpha.value_or(qAlpha(row[x]));
            // Entries are tested in order, so a later match overrides the alpha set by an earlier
            // one.
            for (const LabEntry& e : entries) {
                if (e.Entry.Likeness == 0) {
                    if (rgb == (e.Entry.Color & 0xFFFFFF))
                        alpha = e.Entry.Alpha;
                    continue;
                }
                if (rgb != labOf) {
                    labOf = rgb;
                    lab = RgbToLab(qRed(rgb), qGreen(rgb), qBlue(rgb));
                }
                const int32_t d = LabDistance(lab, e.Lab);
                if (d > e.Entry.Likeness)
                    continue;
                // A proportional entry's alpha rises from its own alpha at distance 0 to 255 at
                // the likeness. With alpha 0, likeness 20 and distance 5 it is 5 * 255 / 20 =
                // 63.75, rounded to 64.
                alpha = e.Entry.Proportional
                    ? RoundToInt32(double(d) * (255 - e.Entry.Alpha) / e.Entry.Likeness) + e.Entry.Alpha
                    : e.Entry.Alpha;
            }
            row[x] = qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), std::clamp(alpha, 0, 255));
        }
    }
}

void ApplyMaskAlpha(QImage& picture, const QImage& mask)
{
    if (mask.isNull() || picture.isNull())
        return;
    const int32_t width = picture.width();
    const int32_t height = picture.height();
    // Nearest mask columns are computed once per picture column: a 200-pixel-wide picture with a
    // 100-pixel mask reads mask column 2 for x = 4.
    std::vector<int32_t> columns(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x)
        columns[size_t(x)] = std::min(RoundToInt32(double(x) * mask.width() / width), mask.width() - 1);
    for (int32_t y = 0; y < height; ++y) {
        const int32_t maskRow = std::min(RoundToInt32(double(y) * mask.height() / height), mask.height() - 1);
        const auto* source = reinterpret_cast<const QRgb*>(mask.constScanLine(maskRow));
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int32_t x = 0; x < width; ++x)
            row[x] = (row[x] & 0xFFFFFF) | (QRgb(qAlpha(source[columns[size_t(x)]])) << 24);
    }
}

// ---- The handler --------------------------------------------------------------------------------

bool TEngine::DoSave(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    // SAVE expands its range once more before testing it, so the range is tested here.
    std::optional<HandlerCall> call = OpenHandler(deck, Log(), params, card, true, line, false);
    // OpenHandler is told to skip its own range test. Unless forced, the range is expanded here
    // first and then tested against this card.
    if (!force) {
        call->Range = ExpandTextExpressions(call->Range, deck.Counters, &deck.Labels, false);
        if (!CardInRange(call->Range, card, deck.LastCard))
            return false;
    }
    // The handler reports success even when SaveCall writes nothing. Problems go through the
    // call's own reports.
    SaveCall(*call, bitmap).Run();
    return true;
}
