// The visual editor: the command list, the objects' visibility on the current card and the
// label, range and frame bindings of the selected object.
#include "u_frmVisual.h"

void TfrmVisual::ConnectCommands() { }

void TfrmVisual::ShowBindings(const TVisualObject& /*object*/) { }

void TfrmVisual::HideBindingControls() { }

void TfrmVisual::ApplyCardVisibility() { }

void TfrmVisual::AddCards(int32_t /*count*/) { }
