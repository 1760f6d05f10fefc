// The game-icons picker window.
#pragma once

#include "widgets/u_CompanionWindow.h"

class TfrmGameIcons final : public CompanionWindow {
public:
    TfrmGameIcons();
};
