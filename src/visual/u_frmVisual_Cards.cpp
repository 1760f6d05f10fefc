// The visual editor: the cards of the block and the commands on the selected object.
#include "u_frmVisual.h"

void TfrmVisual::ConnectCards() { }
