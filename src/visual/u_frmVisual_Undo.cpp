// The visual editor: the undo history of the objects' places and bindings, the order of the
// command list and how the list draws its items.
#include "u_frmVisual.h"

void TfrmVisual::ConnectUndo() { }

void TfrmVisual::PushVisualUndo(TVisualObject* /*object*/, bool /*rerender*/) { }

void TfrmVisual::RenumberObjects() { }
