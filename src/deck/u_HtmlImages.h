// HTMLIMAGE's image keys in HTML texts: the img element of an entry, and the text with every key
// replaced by its image (G keys with the variable text shown over or behind the image).
#pragma once

#include <QString>

class TDeck;
struct THImage;

// The img element of the entry at scale: size, vertical or floating alignment, rotation,
// margins, opacity and extra CSS. The file name is written with its quotes, ampersands and
// backslashes made safe for the attribute.
QString HtmlImageElement(const THImage& image, double scale);

// The div that places a G key's variable text over the image (behind it with textUnder), at
// posX and posY percent of the image.
QString ImageTextOverlayDiv(bool textUnder, double posY, double posX);

// The text with every key of the deck's HTMLIMAGE entries replaced by its image: G keys first,
// each key followed by any text up to its closing character; then the other keys, outside tags
// unless replaceInsideTags. usedFont is set when a variable text was wrapped in its HTMLFONT
// tag (the tags must then be built again).
QString ApplyHtmlImages(const TDeck& deck, const QString& text, bool replaceInsideTags, double scale, bool& usedFont);
