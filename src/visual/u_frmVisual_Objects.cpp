// The visual editor's objects: creation from the tool box, previews and the render entry.
#include "u_frmVisual.h"

void TfrmVisual::ObjectsRead() { }

void TfrmVisual::AddToolObject(uint8_t /*kind*/) { }
