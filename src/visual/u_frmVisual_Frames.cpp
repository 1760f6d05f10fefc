// The visual editor: the frames tab, its frame objects and frame groups.
#include "u_frmVisual.h"

void TfrmVisual::ConnectFrames() { }
