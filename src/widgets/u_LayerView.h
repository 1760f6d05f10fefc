// The layered picture of a card that the visual editor and the play-test table draw on: a view
// of a scene whose coordinates are layer pixels, one item per layer, the view's scale the zoom.
#pragma once

#include "deck/u_VisualLayer.h"

#include <QGraphicsItem>
#include <QGraphicsView>

#include <memory>
#include <optional>

class QGraphicsScene;

// One layer of a LayerView: its picture drawn stretched, with smooth scaling, into its
// floating-point place. Deleting it takes it off the view.
class SceneLayer final : public QGraphicsItem, public VisualLayer {
public:
    LayerPlace Place() const override { return m_place; }
    void SetPlace(const LayerPlace& place) override;
    // Makes the picture the size of the place rounded up, cleared with the opaque colour.
    void Fill(TColor color) override;
    void SetImage(const QImage& image) override;
    // The picture as set, before the draw mode and key colour apply.
    const QImage& Image() const { return m_image; }
    LayerOptions Options() const override { return m_options; }
    // Hidden layers draw nothing; a layer that takes no mouse events lets clicks through.
    void SetOptions(const LayerOptions& options) override;

    // Higher orders draw above lower ones.
    void SetZOrder(int32_t order);
    // 255 draws the picture as it is, 0 not at all.
    void SetMasterAlpha(int32_t alpha);
    int32_t MasterAlpha() const { return qRound(opacity() * 255); }
    // 0 and any mode above 4 draw the picture opaque; 1 to 3 opaque except the key colour
    // $FEFEFE, which is transparent (the caller decides whether the condition of modes 2 and 3
    // holds and passes 0 when it does not); 4 blends the picture by its own alpha.
    void SetDrawMode(int32_t mode);
    int32_t DrawMode() const { return m_drawMode; }
    // Makes the exact colour transparent in the opaque modes, whatever the draw mode says (the
    // grid's white, a table object's chroma colour); none keeps the draw mode's rule.
    void SetKeyColor(std::optional<TColor> key);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void UpdateShown();

    LayerPlace m_place;
    LayerOptions m_options;
    int32_t m_drawMode = 0;
    std::optional<TColor> m_keyColor;
    QImage m_image;
    // The picture as drawn: key colour and draw mode applied, premultiplied for painting.
    QImage m_shown;
};

class LayerView final : public QGraphicsView {
public:
    explicit LayerView(QWidget* parent = nullptr);
    // Layers that outlive the view are taken off it first, so their owners may still free them.
    ~LayerView() override;

    // A new empty layer on the view, shown, taking mouse events, at z-order 0 and place (0, 0, 0, 0).
    std::unique_ptr<SceneLayer> AddLayer();

    // 1 shows one layer pixel per screen pixel.
    void SetZoom(double zoom);
    double Zoom() const;

private:
    QGraphicsScene* m_scene;
};
