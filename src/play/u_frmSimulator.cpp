#include "u_frmSimulator.h"

TfrmSimulator::TfrmSimulator() : CompanionWindow(QStringLiteral("frmSimulator"), QStringLiteral("Simulator")) { }
