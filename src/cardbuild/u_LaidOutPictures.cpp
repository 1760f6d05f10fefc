// The picture ICONS and PATTERN repeat in their spaces.
#include "u_LaidOutPictures.h"

#include "core/u_DMBase.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_BlendedDraw.h"
#include "raster/u_Function_Blur.h"
#include "raster/u_Function_Rotate.h"
#include "raster/u_RasterHelpers.h" // ChromaKeyColor

namespace {

// The picture is turned inside its own size onto an RGB32 canvas filled with the chroma key
// colour, so uncovered corners take that colour. The unturned picture comes back when RotateBitmap
// fails.
QImage Turned24(const TDeck& deck, const QImage& picture, double angle)
{
    QImage turned(picture.size(), QImage::Format_RGB32);
    turned.fill(ColorToQRgb(ChromaKeyColor(picture, deck.ChromaKeyMode, deck.ChromaColors)));
    return RotateBitmap(picture, turned, false, angle) ? turned : picture;
}

QImage Turned32(const QImage& picture, double angle)
{
    QImage turned;
    // The turned picture lands in a new image; the original is returned when the rotation fails.
    return RotateBitmap32Copy(picture, turned, angle) ? turned : picture;
}

} // namespace

LaidOutPicture PrepareLaidOutPicture(const TDeck& deck, const DirectiveImage& image, double angle, bool blur,
    bool alphaFlag)
{
    const bool png = !image.Bitmap32.isNull();
    // A non-null Bitmap32 counts as a PNG. Alpha needs that PNG, either flag and transparency in
    // the file itself.
    const bool alpha = (alphaFlag || (png && DMBase().FlagNPng)) && png
        && (image.AlphaChannel || image.PaletteTransparency);
    LaidOutPicture picture { alpha ? image.Bitmap32 : image.Bitmap, alpha };
    if (angle != 0)
        picture.Source = alpha ? Turned32(picture.Source, angle) : Turned24(deck, picture.Source, angle);
    // Only the picture without alpha is blurred, and only after it has been turned.
    if (blur && !alpha)
        BlurBitmap(picture.Source);
    return picture;
}

QString DrawLaidOutPicture(QImage& bitmap, const TDeck& deck, const LaidOutPicture& picture,
    const EdgeRect& sourceRect, const EdgeRect& space, const TAlphaSpec& alpha, bool transparent)
{
    // The deck's blended-draw settings, with this call's alpha, keying and colour corrections laid
    // over them.
    BlendedDrawSettings settings = DeckBlendedDrawSettings(deck);
    settings.Alpha = alpha;
    settings.KeyOn = transparent;
    settings.CorrectionA = deck.ImageColor;
    settings.CorrectionB = deck.ImageBriConSat;
    return picture.WithAlpha ? DrawImageBlended(bitmap, picture.Source, sourceRect, space, settings)
                             : DrawGraphicBlended(bitmap, picture.Source, sourceRect, space, settings);
}

QString CountedMessage(const QString& message, int32_t count)
{
    // Worked: a message M with count 3 gives "M (3 times)".
    return message + QStringLiteral(" (%1 times)").arg(count);
}
