// One undoable change of the visual editor: an object's place and texts as they were.
#pragma once

#include "deck/u_VisualLayer.h"

#include <QString>

class TVisualObject;

class TObjVisUndo {
public:
    // Strings empty, Rerender off, Rect all 0.
    explicit TObjVisUndo(TVisualObject* visual);

    // The record's item text in the undo list: the object's short display name ("Unknown"
    // without an object), then " " and left, top, right and bottom, each in its general number
    // text and separated by " ".
    QString Description() const;

    // The object's layer place.
    LayerPlace Rect;
    // Not owned; may be null.
    TVisualObject* Visual;
    // Copies of the object's fields of the same names.
    QString RangeValue;
    QString RangeSequence;
    QString RangeLabel;
    QString ContentLabel;
    QString RangeExpr;
    QString Content;
    QString TailParams;
    // Undoing or redoing this record renders the object again.
    bool Rerender = false;
};
