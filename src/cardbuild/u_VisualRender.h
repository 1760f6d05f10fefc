// How the visual editor's objects get their pictures: every object is drawn by its directive's own
// handler (TVisualPreviewer) after the setting objects above it were run, and the picture lands on
// the object's layer at the place its coordinates give. Changes of a setting object redraw the
// objects it can affect, and no others.
#pragma once

#include "cardbuild/u_VisualPreview.h"
#include "deck/u_VisualBlockText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TDeck;
class TEngine;

// "[NAME]" as the expression "{NAME?}": the label's value, or nothing when it has none.
QString LabelToExpression(const QString& label);

// What an object's default parameters are when its tool button makes it.
struct VisualToolDefaults {
    // The box of the next free place in whole percent; 0 for kinds without a place.
    int32_t Width = 0;
    int32_t Height = 0;
    QString Tail;
    QString Content;
    // Written between the range and the box even when empty (file and key kinds).
    bool HasContentItem = false;
    // Drawn with the setting objects above it, else with none.
    bool WithState = false;
    uint8_t LineDirection = 0;
};
// The defaults of a row of VisualKinds.
VisualToolDefaults ToolDefaults(uint8_t kind);

// What a new object of the editor is made from: the pieces of its directive line.
struct VisualObjectSpec {
    uint8_t Kind = 0;
    // The range as written; a LABELRANGE call binds the object's visibility to its label.
    QString Range;
    int32_t FrameIndex = -1;
    // The setting objects above it that its picture is drawn with; -1 none.
    int32_t StateIndex = -1;
    int32_t Card = 1;
    // The whole parameter text the picture is drawn from (kinds with a place).
    QString Params;
    uint8_t LineDirection = 0;
    QString CoordExpr;
    QString RangeExpr;
    QString InlineComment;
    // The comment lines above the line, joined; none gives the kind's caption as comment and
    // the two snap flags below.
    std::optional<QString> CommentBlock;
    QString TailParams;
    QString Content;
    bool SnapPosition = false;
    bool SnapSize = false;
};

class TVisualRender {
public:
    // The setting objects' handlers change the deck's drawing state: the caller starts from a
    // deck reset by TDeck::ResetDrawState and runs no build while the editor is open.
    TVisualRender(TEngine& engine, TDeck& deck, VisualBlock& block, VisualBlockView& view);

    // The editor's state that previews read; the window keeps them current.
    VisualCardView Card;
    int32_t CardCount = 1;
    int32_t CurrentCard = 1;
    // The deck's label names ("[NAME]") and their values, in the deck's order.
    QStringList LabelNames;
    QStringList LabelValues;
    // The HTMLFONT, HTMLIMAGE or HTMLKEY name that the last preview defined in the deck.
    QString PreviewDefinedName;

    // Every label reference "[NAME]" of the text (any case) as its expression, label by label in
    // list order.
    QString LabelsToExpressions(QString text) const;
    // The object's parameters as its handler reads them: no directive name, numeric coordinates,
    // plain range and content, label references turned into expressions.
    QString PreviewLine(const TVisualObject& object) const;
    // The object's parameters as the script writes them, with numeric coordinates and no
    // directive name: what the render entry takes to draw an object again with its bindings.
    QString ObjectLine(const TVisualObject& object) const;

    // The object's picture for the card: the setting objects 0..stateIndex applied (-1 none),
    // then its handler run on the preview line; for file and key kinds without content a black
    // box stands in. Kinds without a handler draw nothing.
    VisualPreview RenderObjectBitmap(uint8_t kind, const QString& previewLine, int32_t stateIndex, int32_t card,
        const QString& tailParams, bool emptyContent);
    // The place that percent coordinates give on the card layer (two-point kinds put in order);
    // none when the kind has no place or a coordinate is not a percentage or "0".
    std::optional<LayerPlace> ParamsRect(uint8_t kind, const QString& previewLine) const;
    // A region of the card bitmap on the card layer.
    LayerPlace PixelRectToLayer(const QRect& pixels) const;

    // Binds (when rebind) and redraws an existing object; the single drawing step of every change.
    void RefreshVisualObject(TVisualObject& object, const QString& content, int32_t stateIndex, int32_t card,
        QString previewLine, bool rebind, const QString& rangeValue, const QString& rangeLabel,
        const QString& cardMask, const QString& tailParams);
    // The render entry: the parameter line (as FormatVisualLine writes its preview) taken apart,
    // range and label binding resolved for the editor's cards, and the object redrawn; a setting
    // object redraws the objects it affects.
    void VisualObject_Render(TVisualObject& object, const QString& line, bool select, bool rebind);

    // Every object with a place drawn once, as the block was read: with the setting objects above
    // it (file kinds without).
    void RenderBlock();
    // The objects whose picture follows the card or an expression, redrawn for the current card.
    void RenderAll();
    void RerenderAfterEdge(int32_t from);
    void RerenderAfterBrush(int32_t from);
    void RerenderTexts(int32_t from);
    void RerenderIcons();
    void RerenderHtml();

    // The next free place for a new object, four whole percentages with "%": rows from the
    // top-left, the first object of a row setting its height; the whole card once the rows pass
    // the bottom.
    QString NextPlacement(int32_t widthPercent, int32_t heightPercent);
    // The placement starts again at the top-left (after a block is read).
    void ResetPlacement();
    // A new object of the kind with its tool button's defaults, drawn for card 1, added at the
    // end of the block; snap flags as the window's boxes say.
    TVisualObject& AddToolObject(uint8_t kind, bool snapPosition, bool snapSize);
    // A new object at the end of the block, bound, drawn (kinds with a place) and locked when
    // its coordinates are an expression.
    TVisualObject& CreateVisualObject(const VisualObjectSpec& spec);

    // The text with "," + argument inserted before its first ")"; unchanged without one.
    static QString InsertRangeArgument(const QString& text, const QString& argument);

    // How many objects were drawn since the last call (for the editor's tests and benchmarks).
    int32_t TakeDrawCount() { return std::exchange(m_drawCount, 0); }

private:
    void ApplyState(uint8_t kind, int32_t stateIndex, int32_t card);
    void ApplyEdgeState(int32_t stateIndex, int32_t card);
    void ApplyBrushState(int32_t stateIndex, int32_t card);
    void ApplyFontState(int32_t stateIndex, int32_t card);
    void ApplyFontRangeState(int32_t stateIndex, int32_t card);
    void ApplyIconState(int32_t stateIndex, int32_t card);
    void ApplyHtmlStates(int32_t stateIndex, int32_t card);
    // The setting object's own handler on its preview line; force as in a build unless asked.
    void RunSetting(const TVisualObject& object, int32_t card);
    // The last object of the kind among 0..stateIndex; nullptr when none.
    const TVisualObject* LastOfKind(uint8_t kind, int32_t stateIndex) const;

    // Picture and place of an object with a place.
    void Draw(TVisualObject& object, const QString& previewLine, int32_t stateIndex, int32_t card);
    // Objects of the kinds from `from` to `to` (exclusive) redrawn with the state above each.
    void RerenderRange(int32_t from, int32_t to, bool (*affected)(uint8_t kind));
    // Before a new HTMLFONT, HTMLIMAGE or HTMLKEY name is defined, the deck forgets the earlier
    // one that a preview defined.
    void ForgetPreviewDefinition(uint8_t kind, const QString& name);
    void Bind(TVisualObject& object, const QString& content, const QString& rangeLabel, const QString& rangeValue);
    QString FullRange() const;

    TEngine& m_engine;
    TDeck& m_deck;
    VisualBlock& m_block;
    VisualBlockView& m_view;
    TVisualPreviewer m_previewer;
    int32_t m_placementX = 0;
    int32_t m_placementY = 0;
    int32_t m_placementRowEnd = 0;
    int32_t m_drawCount = 0;
};
