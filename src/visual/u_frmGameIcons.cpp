#include "u_frmGameIcons.h"

TfrmGameIcons::TfrmGameIcons() : CompanionWindow(QStringLiteral("frmGameIcons"), QStringLiteral("Game icons")) { }
