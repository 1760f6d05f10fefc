// FRAMEIMAGE: the frames of a group that lie on a colour of a picture stretched over them.
// FRAMEMOSAIC: one frame per image of a folder, packed onto pages of a rectangle.
#include "u_FrameFunctions.h"

#include "core/u_Function_Colors.h" // ColorToQRgb, LabDistance, RgbToLab
#include "core/u_Function_Convert.h" // TryStrToInt
#include "core/u_Function_Expressions.h" // UnitToCm, CmToUnit
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Files.h" // LowerFileExt
#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_Function_Text.h" // NormalizePath, RectListExtent, ScaleRectText, StripAngleBrackets
#include "deck/u_ImageLoading.h" // FindImageFile
#include "deck/u_TDeck.h"
#include "frames/u_FrameDefinitions.h"
#include "input/u_ImageFolders.h"
#include "input/u_ImageReaders.h"

#include <QFileInfo>
#include <QHash>

#include <optional>
#include <vector>

namespace {

// The picture with its colours as stored: a transparent pixel keeps its colour, as if the alpha
// channel were simply left out.
std::optional<QImage> ReadOpaquePicture(const QString& file)
{
    QImage image = LowerFileExt(file) == u".png" ? LoadBitmap32FromPNG(file).Image : ReadImageFile(file).Image;
    if (image.isNull())
        return std::nullopt;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// Per pixel whether it lies within the level of the colour, summed over every rectangle from the
// top left, so that each frame costs four look-ups whatever its size. Each distinct colour is
// converted to L*a*b* once.
class ColourMatchSums {
public:
    ColourMatchSums(const QImage& picture, TColor colour, int32_t level)
        : m_width(picture.width())
        , m_height(picture.height())
        , m_sums(size_t(m_width + 1) * size_t(m_height + 1), 0)
    {
        const QRgb reference = ColorToQRgb(colour);
        const LabColor lab = RgbToLab(uint8_t(qRed(reference)), uint8_t(qGreen(reference)), uint8_t(qBlue(reference)));
        QHash<QRgb, bool> judged;
        for (int32_t y = 0; y < m_height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            int64_t rowSum = 0;
            for (int32_t x = 0; x < m_width; ++x) {
                const QRgb pixel = row[x] | 0xFF000000u;
                auto found = judged.constFind(pixel);
                if (found == judged.cend()) {
                    const bool near
                        = LabDistance(RgbToLab(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))), lab)
                        <= level;
                    found = judged.insert(pixel, near);
                }
                rowSum += found.value() ? 1 : 0;
                At(x + 1, y + 1) = At(x + 1, y) + rowSum;
            }
        }
    }

    // The share of the pixels of [left, right) x [top, bottom) inside the picture that match; 0
    // when none lies inside.
    double Share(const EdgeRect& r) const
    {
        const int64_t left = std::max<int64_t>(r.Left, 0);
        const int64_t top = std::max<int64_t>(r.Top, 0);
        const int64_t right = std::min<int64_t>(r.Right, m_width);
        const int64_t bottom = std::min<int64_t>(r.Bottom, m_height);
        if (right <= left || bottom <= top)
            return 0;
        const int64_t matching = Sum(right, bottom) - Sum(left, bottom) - Sum(right, top) + Sum(left, top);
        return double(matching) / double((right - left) * (bottom - top));
    }

private:
    int64_t& At(int64_t x, int64_t y) { return m_sums[size_t(y * (m_width + 1) + x)]; }
    int64_t Sum(int64_t x, int64_t y) const { return m_sums[size_t(y * (m_width + 1) + x)]; }

    int32_t m_width;
    int32_t m_height;
    std::vector<int64_t> m_sums;
};

} // namespace

QString GenerateImageFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QStringList frames = deck.FrameRefList(StripAngleBrackets(params[0]));
    const ExtentD extent = RectListExtent(frames);
    const QString bare = QFileInfo(NormalizePath(params[1])).fileName();
    const QString file = FindImageFile(deck, params[1]);
    if (file.isEmpty()) {
        ReportFrameFailure(engine, u"Missing image file <" + bare + u'>');
        return ParameterTrace(params);
    }
    const std::optional<QImage> picture = ReadOpaquePicture(file);
    if (!picture) {
        ReportFrameFailure(engine, u"Image corrupted <" + bare + u'>');
        return ParameterTrace(params);
    }
    const int32_t level = TryStrToInt(params.value(3).trimmed()).value_or(0);
    const int32_t percent = TryStrToInt(params.value(4).trimmed()).value_or(50);
    const ColourMatchSums sums(*picture, deck.ParseColor(params[2]), level);
    for (const QString& frame : frames) {
        const EdgeRect pixels
            = ScaleRectText(picture->width(), picture->height(), extent.Width, extent.Height, frame);
        if (sums.Share(pixels) >= percent / 100.0)
            DefineFrame(engine, deck, u'<' + baseName + u'>', frame, true, baseName);
    }
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}

namespace {

int32_t WholeNumberParam(TDeck& deck, const QStringList& params, qsizetype i, int32_t absent)
{
    return TryStrToInt(ExpandedWhenBraced(deck, params.value(i)).trimmed()).value_or(absent);
}

} // namespace

QString GenerateMosaicFrames(ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const FolderAndMask source = SplitFolderAndMask(deck.Folder, params[0]);
    const TRectD area { deck.CoordTextToUnitsX(params[1]), deck.CoordTextToUnitsY(params[2]),
        deck.CoordTextToUnitsX(params[3]), deck.CoordTextToUnitsY(params[4]) };
    const int32_t page = WholeNumberParam(deck, params, 5, 1);
    const QString flags = UpperAscii(params.value(6));
    const int32_t zoom = WholeNumberParam(deck, params, 7, 100);
    // The rectangle is packed in pixels at the deck's resolution, in whatever unit the script uses.
    const double dpi = deck.Dpi;
    const auto toPixels = [&](double length) { return RoundToInt32(UnitToCm(deck.Units, length) / 2.54 * dpi); };
    const auto toUnits = [&](int32_t pixels) { return CmToUnit(deck.Units, pixels / dpi * 2.54); };
    const PackedFolder packed = PackImageFolder(source, flags.contains(u'S'), dpi * zoom / 100.0, toPixels(area.Width),
        toPixels(area.Height), { flags.contains(u'H'), flags.contains(u'V') });
    const std::vector<TImageData>& placed = packed.Placed;
    const int32_t pages = packed.Pages;
    // Frames keep their number in the whole packing, so a later page's numbers go on from the
    // pages before it.
    for (size_t i = 0; i < placed.size(); ++i) {
        const TImageData& image = placed[i];
        if (image.Page != page)
            continue;
        const TRectD frame { toUnits(image.Left) + area.X, toUnits(image.Top) + area.Y, toUnits(image.Width),
            toUnits(image.Height) };
        DefineFrame(engine, deck, u'<' + baseName + QString::number(i + 1) + u'>', ScriptRectText(frame), true,
            baseName);
    }
    deck.SetLabel(u'[' + baseName + u"PAGES]", QString::number(pages));
    return params.mid(1, 4).join(u',');
}
