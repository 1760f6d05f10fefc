#include "u_frmTable.h"

TfrmTable::TfrmTable() : CompanionWindow(QStringLiteral("frmTable"), QStringLiteral("Table")) { }
