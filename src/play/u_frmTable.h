// The play-test table window.
#pragma once

#include "widgets/u_CompanionWindow.h"

class TfrmTable final : public CompanionWindow {
public:
    TfrmTable();
};
