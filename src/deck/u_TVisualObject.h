// One object of the visual editor: a directive line of a VISUAL block (or a frame of the block,
// or one of the editor's own card, grid and ruler objects) with its card visibility and editor
// state.
#pragma once

#include "deck/u_VisualLayer.h"

#include <QString>

#include <cstdint>
#include <memory>

struct TVisualTools;

class TVisualObject {
public:
    // Joins the comment lines held in Comment, top line first.
    static constexpr QChar CommentBreak { 1 };

    // Texts empty, ListIndex and FrameIndex -1, every flag off, no layer; the editor sets the
    // kind, layer, colour and mask when it makes the object.
    TVisualObject();
    TVisualObject(const TVisualObject&) = delete;
    TVisualObject& operator=(const TVisualObject&) = delete;

    // The row of VisualKinds; nullptr when Kind is beyond the table.
    const TVisualTools* KindRow() const;

    // The sides of the layer's place; 0 without a layer. Setting a side replaces that side only
    // and does nothing without a layer. Width and Height are Right - Left and Bottom - Top;
    // setting them moves Right (Bottom) to Left (Top) + the value.
    float Left() const;
    float Top() const;
    float Right() const;
    float Bottom() const;
    float Width() const;
    float Height() const;
    void SetLeft(float value);
    void SetTop(float value);
    void SetRight(float value);
    void SetBottom(float value);
    void SetWidth(float value);
    void SetHeight(float value);

    TColor BackColor() const { return m_backColor; }
    // Stores the colour and clears the whole layer with it.
    void SetBackColor(TColor color);

    bool Locked() const { return m_locked; }
    // Stores the flag; a locked object's layer stays visible but takes no mouse events.
    void SetLocked(bool locked);

    // Cards count from 1. True when the mask reaches the card and holds "1" there; false for a
    // card below 1 or beyond the mask.
    bool CardVisible(int32_t card) const;
    // Pads the mask with "0" up to the card, then puts "1" or "0" there; a card below 1 does
    // nothing.
    void SetCardVisible(int32_t card, bool on);
    // A card added at the end of the deck.
    void AppendCard(bool on);
    // The last card of the deck deleted; nothing for an empty mask.
    void DropLastCard();

    // "[Group]" when there is a group, the comment (with `full` or for a one-line comment all of
    // it, else only its last line), then "(locked)", "(snap)" and "(size)" for the flags that
    // are set, each only when the comment does not already hold it. The short form is the
    // object's item text in the command list; the full form is written as the comment lines
    // above the directive.
    QString DisplayName(bool full) const;
    // The inverse for a comment block read from a script: "(locked)", "(snap)" and "(size)"
    // anywhere set their flags (and clear them when absent) and are removed; a leading "[name]"
    // sets the group and every "[name]" of that name is removed; the rest becomes the comment.
    void ReadCommentBlock(QString block);

    // The preview is rendered through the directive: always for coordinates given as an
    // expression, else as the kind says.
    bool UsesEngineRender() const;
    // The kind has a content parameter (a text, file name, keys or code).
    bool IsContentKind() const;

    // The four coordinate items as the script (or the wizard, or the tool box) gave them, tied to
    // the layer's present place: an object that still stands there is written back with this
    // text, whatever moved it in between, so that untouched coordinates never change.
    void KeepCoordText(const QString& text);
    // The kept coordinate text while the layer stands where it was kept; empty otherwise.
    QString KeptCoordText() const;

    // Owned; none for kinds without a place on the card.
    std::unique_ptr<VisualLayer> Layer;
    uint8_t Kind = 0;
    // The content parameter; when bound to a content label, that label's value.
    QString Content;
    // The label reference ("[NAME]") the content is bound to; empty for literal content.
    QString ContentLabel;
    // The "|" sequence of the range label the visibility is bound to; empty when not bound.
    QString RangeSequence;
    QString RangeLabel;
    // The parameters after the coordinates (after the range for kinds without a place, all of
    // them for kinds without a range), comma-joined as written.
    QString TailParams;
    // Position in the command list, or in the frame list for frame objects.
    int32_t ListIndex = -1;
    // One character per card, card 1 first: "1" on that card, "0" not.
    QString CardMask;
    // The comment lines above the directive joined by CommentBreak; the kind's caption when
    // there were none.
    QString Comment;
    QString InlineComment;
    // Two-point kinds: 0 or 1 top-left to bottom-right, 2 bottom-left to top-right, 3 top-right
    // to bottom-left, 4 bottom-right to top-left.
    uint8_t LineDirection = 0;
    QString Group;
    // What the range label's element for the card must equal ("1" when empty), or a comparison.
    QString RangeValue;
    // The editor's frame the coordinates are bound to; -1 none.
    int32_t FrameIndex = -1;
    bool IsFrame = false;
    // The range as written when it was a label reference or held a braced expression.
    QString RangeExpr;
    // The four coordinate items as written when one was a label reference or held braces.
    QString CoordExpr;
    bool SnapPosition = false;
    bool SnapSize = false;
    bool Resized = false;
    bool Moved = false;

private:
    void ChangePlace(float LayerPlace::*side, float value);

    QString m_coordText;
    LayerPlace m_coordTextPlace;

    TColor m_backColor = 0;
    bool m_locked = false;
};
