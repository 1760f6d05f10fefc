// The visual editor: selecting objects on the card, dragging and resizing them with the rubber
// band, and snapping them to the grid.
#include "u_frmVisual.h"

void TfrmVisual::ConnectSelection() { }

void TfrmVisual::ClearSelection()
{
    HideBindingControls();
}

void TfrmVisual::SelectLayer(TVisualObject& /*object*/) { }
