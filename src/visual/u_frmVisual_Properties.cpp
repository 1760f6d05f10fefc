// The visual editor: the properties dialog of the selected object.
#include "u_frmVisual.h"

void TfrmVisual::ConnectProperties() { }
