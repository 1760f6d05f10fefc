// The simulator window.
#pragma once

#include "widgets/u_CompanionWindow.h"

class TfrmSimulator final : public CompanionWindow {
public:
    TfrmSimulator();
};
