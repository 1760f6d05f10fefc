// One undoable change of the visual editor.
#include "deck/u_TObjVisUndo.h"

#include "core/u_Function_Convert.h"
#include "deck/u_TVisualObject.h"

TObjVisUndo::TObjVisUndo(TVisualObject* visual)
    : Visual(visual)
{
}

QString TObjVisUndo::Description() const
{
    // For sides 1, 2, 3 and 4.5 the text is the display name followed by " 1 2 3 4.5".
    QString text = Visual ? Visual->DisplayName(false) : QStringLiteral("Unknown");
    for (const float side : { Rect.Left, Rect.Top, Rect.Right, Rect.Bottom })
        text += u' ' + FloatToGeneral(side);
    return text;
}
