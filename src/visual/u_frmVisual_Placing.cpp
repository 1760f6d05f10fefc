// The visual editor: moving the selected object by a pixel, aligning and stretching it to the
// card, its snap flags, and the window's own commands.
#include "u_frmVisual.h"

void TfrmVisual::ConnectPlacing() { }
