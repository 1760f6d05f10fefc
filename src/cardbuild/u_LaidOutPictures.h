// The picture ICONS and PATTERN repeat in their spaces: loaded once, turned, blurred and drawn
// through the card's image settings.
#pragma once

#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_TAlphaSpec.h"

#include <QImage>
#include <QString>

#include <cstdint>

class TDeck;
struct DirectiveImage;

struct LaidOutPicture {
    QImage Source; // what is drawn
    bool WithAlpha = false; // Source keeps the PNG's own alpha
    EdgeRect Whole() const { return { 0, 0, Source.width(), Source.height() }; }
};

// The PNG's 32-bit picture when alpha is asked for (alphaFlag, or any PNG with the option
// flag_n_png) and the file has transparency, else the 24-bit one; turned by angle (the 24-bit
// picture within its own size over its key colour, the 32-bit one grown to its turned bounds),
// the 24-bit one blurred once with blur.
LaidOutPicture PrepareLaidOutPicture(const TDeck& deck, const DirectiveImage& image, double angle, bool blur,
    bool alphaFlag);

// Draws sourceRect of the picture into space with the card's IMAGEFILTER, CHROMAKEY (keying with
// transparent) and COLOR settings and the alpha. The drawing's problem for the log, or empty.
[[nodiscard]] QString DrawLaidOutPicture(QImage& bitmap, const TDeck& deck, const LaidOutPicture& picture,
    const EdgeRect& sourceRect, const EdgeRect& space, const TAlphaSpec& alpha, bool transparent);

// A layout failure logged once for all the copies of a line it hit on the card.
QString CountedMessage(const QString& message, int32_t count);
