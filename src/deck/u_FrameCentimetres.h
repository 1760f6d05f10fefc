// A frame's rectangle in centimetres, whatever unit the script measures in: how the play-test
// table and the tabletop exports place frames.
#pragma once

#include "core/u_Function_Numbers.h" // TRectD

#include <QString>

#include <optional>

class TDeck;

// The coordinate text of a frame (anything from FrameNameSeparator on ignored) as x, y, width and
// height in centimetres: each item evaluated in the deck's unit, its "%" terms shares of the card
// (onCard) or of the canvas. Nothing unless the text holds exactly four items. Counters used in
// the items advance, as in every coordinate evaluation.
std::optional<TRectD> FrameRectInCm(TDeck& deck, const QString& frame, bool onCard);
