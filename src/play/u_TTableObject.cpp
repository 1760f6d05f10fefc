/*
 * Each table object keeps its picture in m_image and passes it to its SceneLayer through Show. The
 * layer alone holds the object's place: the side accessors read it back rounded, and SetLocation
 * writes it as floats. Pictures come in through Fill, DrawCardImage, LoadImageFile or SetImage,
 * and the first three size them to Width x Height. Card pictures take their chroma key from the
 * unturned picture before Turn applies Rotation.
 */
#include "play/u_TTableObject.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <optional>

namespace {

QImage Stretched(const QImage& picture, int32_t width, int32_t height)
{
    if (picture.width() == width && picture.height() == height)
        return picture.convertToFormat(QImage::Format_ARGB32);
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int32_t TTableObject::Left() const
{
    // std::lround rounds halves away from zero: a side at 10.5 gives 11.
    return int32_t(std::lround(Layer->Place().Left));
}
int32_t TTableObject::Top() const
{
    return int32_t(std::lround(Layer->Place().Top));
}
int32_t TTableObject::Right() const
{
    return int32_t(std::lround(Layer->Place().Right));
}
int32_t TTableObject::Bottom() const
{
    return int32_t(std::lround(Layer->Place().Bottom));
}

bool TTableObject::Covers(QPointF point) const
{
    // The point is compared against the rounded sides: with Left at 10.6, rounded to 11, a point
    // at x 10.8 lies outside.
    return point.x() >= Left() && point.x() <= Right() && point.y() >= Top() && point.y() <= Bottom();
}

QRectF TTableObject::Location() const
{
    const LayerPlace place = Layer->Place();
    return QRectF(QPointF(place.Left, place.Top), QPointF(place.Right, place.Bottom));
}

void TTableObject::SetLocation(const QRectF& location)
{
    Layer->SetPlace(
        { float(location.left()), float(location.top()), float(location.right()), float(location.bottom()) });
}

void TTableObject::MoveCentreTo(QPointF centre)
{
    QRectF location = Location();
    location.moveCenter(centre);
    SetLocation(location);
}

void TTableObject::SetKind(TableObjectKind kind)
{
    Kind = kind;
    if (kind != TableObjectKind::Deck)
        Cards.clear();
}

void TTableObject::Fill(TColor color)
{
    FillColor = color;
    // A zero or negative size still gives a 1 x 1 picture rather than a null one.
    m_image = QImage(std::max(Width, 1), std::max(Height, 1), QImage::Format_ARGB32);
    m_image.fill(ColorToQRgb(color));
    Show();
}

void TTableObject::RotateStep()
{
    // Wraps after the last step: 5 goes to 0 with Step60, and 3 goes to 0 without it.
    Rotation = (Rotation + 1) % (Step60 ? 6 : 4);
}

void TTableObject::DrawCardImage(const QImage& card)
{
    m_image = Stretched(card, std::max(Width, 1), std::max(Height, 1));
    ApplyChroma();
    Turn();
    Show();
}

void TTableObject::LoadImageFile(const QString& fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension != u"bmp" && extension != u"jpg" && extension != u"jpeg" && extension != u"png")
        return;
    QImageReader reader(fileName);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    // ApplyChroma is not called here, so the layer's key colour is left as it was.
    m_image = Stretched(picture, std::max(Width, 1), std::max(Height, 1));
    Turn();
    Show();
}

void TTableObject::SetImage(const QImage& image)
{
    m_image = image;
    Show();
}

void TTableObject::ApplyChroma()
{
    // The key stays empty for any mode outside 0 to 5, ChromaNone included, and the layer is given
    // that empty key.
    std::optional<TColor> key;
    const int32_t right = m_image.width() - 1;
    const int32_t bottom = m_image.height() - 1;
    const auto pixel = [this](int32_t x, int32_t y) { return QRgbToColor(m_image.pixel(x, y)); };
    switch (ChromaMode) {
    case 0:
        key = ChromaColor;
        break;
    case 1:
        key = pixel(0, 0);
        break;
    case 2:
        key = pixel(right, 0);
        break;
    case 3:
        key = pixel(0, bottom);
        break;
    case 4:
        key = pixel(right, bottom);
        break;
    case 5:
        // The centre uses integer halves: a 101 x 60 picture gives (50, 30).
        key = pixel(m_image.width() / 2, m_image.height() / 2);
        break;
    default:
        break;
    }
    Layer->SetKeyColor(key);
}

void TTableObject::Turn()
{
    if (Rotation == 0)
        return;
    // Sixth turns are drawn as one rotation of 60 degrees times Rotation. Quarter turns use a
    // transform whose result swaps width and height for odd counts.
    if (Step60)
        TurnSixths(Rotation);
    else
        m_image = m_image.transformed(QTransform().rotate(90.0 * (Rotation % 4)));
}

void TTableObject::TurnOnce(bool sixty)
{
    // Only the picture turns here; Rotation keeps its value.
    if (sixty)
        TurnSixths(1);
    else
        m_image = m_image.transformed(QTransform().rotate(90.0));
    Show();
}

// Sixth turns keep the size; the corners they uncover take the chroma colour, which the corner
// pixel modes then find there too.
void TTableObject::TurnSixths(int32_t sixths)
{
    QImage turned(m_image.size(), QImage::Format_ARGB32);
    turned.fill(ColorToQRgb(ChromaColor));
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translating to the centre, rotating and translating back turns the picture about its centre
    // instead of its top-left corner.
    painter.translate(turned.width() / 2.0, turned.height() / 2.0);
    painter.rotate(60.0 * sixths);
    painter.translate(-turned.width() / 2.0, -turned.height() / 2.0);
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = turned;
}

void TTableObject::Show()
{
    Layer->SetImage(m_image);
}
