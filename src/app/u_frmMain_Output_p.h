// The frame every output action of the main window runs in.
#pragma once

#include <cstdint>
#include <functional>

class TDeck;
class TfrmMain;

// The frame of the store's outputs: an empty store stops with "No cards were created with this
// script."; a batch run stops there as well (no dialog opens); otherwise the body runs on the
// current deck in busy mode, and the hint (0: none) follows when it is pending.
void RunOutputAction(TfrmMain& window, int32_t hint, const std::function<void(TDeck&)>& body);
