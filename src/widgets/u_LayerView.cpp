// The layered card picture on a graphics scene.
#include "widgets/u_LayerView.h"

#include "raster/u_Function_Alpha32.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor LayerKeyColor = 0xFEFEFE;

bool KeysColor(int32_t drawMode)
{
    // Modes 1 to 3 make LayerKeyColor transparent unless SetKeyColor gave another key.
    return drawMode >= 1 && drawMode <= 3;
}
bool Blends(int32_t drawMode)
{
    return drawMode == 4;
}

// Opaque draw modes ignore the picture's alpha, as the pictures' undrawn parts carry any alpha.
void MakeOpaque(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        // Sets every pixel's alpha byte to 255 in place.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

} // namespace

void SceneLayer::SetPlace(const LayerPlace& place)
{
    if (place == m_place)
        return;
    // Must come before the change so the scene can drop the old bounds from its index.
    prepareGeometryChange();
    m_place = place;
}

void SceneLayer::Fill(TColor color)
{
    const QRectF place = boundingRect();
    // Rounded up: a place 10.2 wide gives an 11-pixel-wide picture.
    QImage image(static_cast<int>(std::ceil(place.width())), static_cast<int>(std::ceil(place.height())),
        QImage::Format_ARGB32);
    image.fill(ColorToQRgb(color));
    SetImage(image);
}

void SceneLayer::SetImage(const QImage& image)
{
    // Stored as 32-bit ARGB, so MakeOpaque and KeyColor32 can work on its scan lines as QRgb
    // values.
    m_image = image.convertToFormat(QImage::Format_ARGB32);
    UpdateShown();
}

void SceneLayer::SetOptions(const LayerOptions& options)
{
    m_options = options;
    setVisible(options.Visible);
    setAcceptedMouseButtons(options.MouseEvents ? Qt::AllButtons : Qt::NoButton);
}

void SceneLayer::SetZOrder(int32_t order)
{
    setZValue(order);
}

void SceneLayer::SetMasterAlpha(int32_t alpha)
{
    setOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void SceneLayer::SetDrawMode(int32_t mode)
{
    m_drawMode = mode;
    UpdateShown();
}

void SceneLayer::SetKeyColor(std::optional<TColor> key)
{
    m_keyColor = key;
    UpdateShown();
}

// The key is applied at the picture's own size, before any scaling, so that only exact key
// pixels vanish and smoothing blends the edges into what lies beneath.
void SceneLayer::UpdateShown()
{
    QImage shown = m_image;
    // Mode 4 keeps the picture's own alpha and ignores any key colour, even one set with
    // SetKeyColor.
    if (!Blends(m_drawMode)) {
        MakeOpaque(shown);
        // An explicit key wins; otherwise only modes 1 to 3 key LayerKeyColor.
        const std::optional<TColor> key = m_keyColor ? m_keyColor
            : KeysColor(m_drawMode)                  ? std::optional<TColor>(LayerKeyColor)
                                                     : std::nullopt;
        if (key)
            KeyColor32(shown, ColorToQRgb(*key));
    }
    m_shown = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    update();
}

QRectF SceneLayer::boundingRect() const
{
    return QRectF(QPointF(m_place.Left, m_place.Top), QPointF(m_place.Right, m_place.Bottom)).normalized();
}

void SceneLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_shown.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), m_shown);
}

LayerView::LayerView(QWidget* parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
}

LayerView::~LayerView()
{
    // Taking the items off stops the scene from deleting layers whose unique_ptr owners free them
    // later.
    for (QGraphicsItem* item : m_scene->items())
        m_scene->removeItem(item);
}

std::unique_ptr<SceneLayer> LayerView::AddLayer()
{
    auto layer = std::make_unique<SceneLayer>();
    m_scene->addItem(layer.get());
    return layer;
}

void LayerView::SetZoom(double zoom)
{
    setTransform(QTransform::fromScale(zoom, zoom));
}

double LayerView::Zoom() const
{
    // The horizontal scale; SetZoom sets both axes to the same value.
    return transform().m11();
}
