// The visual editor: groups of objects, aligning and distributing a group, snapping and sizing it.
#include "u_frmVisual.h"

void TfrmVisual::ConnectGroups() { }
