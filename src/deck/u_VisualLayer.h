// The picture an object of the visual editor owns on the editor's card view: the one interface
// through which the object model shows, fills and makes objects selectable, so that the model
// itself needs no window.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QImage>

// A layer's place in layer coordinates, single precision: the card's layer stands at (0, 0), so a
// place relative to the card is the layer coordinate itself.
struct LayerPlace {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const LayerPlace&, const LayerPlace&) = default;
};

// What a layer does on the view: shown at all, and taking mouse clicks (selecting and dragging).
struct LayerOptions {
    bool Visible = true;
    bool MouseEvents = true;
    friend bool operator==(const LayerOptions&, const LayerOptions&) = default;
};

class VisualLayer {
public:
    virtual ~VisualLayer() = default;

    virtual LayerPlace Place() const = 0;
    virtual void SetPlace(const LayerPlace& place) = 0;
    // Clears the whole picture with the colour.
    virtual void Fill(TColor color) = 0;
    // The picture drawn for the object (transparent where nothing was drawn), shown over the
    // layer's place.
    virtual void SetImage(const QImage& image) = 0;
    virtual LayerOptions Options() const = 0;
    virtual void SetOptions(const LayerOptions& options) = 0;
};

// A layer without a picture: it keeps its place, options and last fill colour, so that objects
// can be read, moved and written back where no view exists (batch work, tests).
class HeadlessVisualLayer : public VisualLayer {
public:
    LayerPlace Place() const override { return m_place; }
    void SetPlace(const LayerPlace& place) override { m_place = place; }
    void Fill(TColor color) override { m_fill = color; }
    void SetImage(const QImage& image) override { m_image = image; }
    LayerOptions Options() const override { return m_options; }
    void SetOptions(const LayerOptions& options) override { m_options = options; }

    // The colour of the last Fill; 0 before any.
    TColor FillColor() const { return m_fill; }
    // The last picture set; null before any.
    const QImage& Image() const { return m_image; }

private:
    LayerPlace m_place;
    LayerOptions m_options;
    TColor m_fill = 0;
    QImage m_image;
};
