// The deck's gradient drawer over the raster fills.
#include "u_TDeck_DrawGradient.h"

#include "deck/u_TDeck.h"
#include "raster/u_Function_Gradients.h"

#include <QImage>

QString DrawGradient(TDeck& deck, QImage& bitmap, int32_t left, int32_t top, int32_t width, int32_t height,
    QStringView text, bool useMask, TColor maskColor)
{
    const GradientSpec spec = ReadGradientText(deck, text);
    PaintAngleGradient(bitmap, left, top, width, height, spec, GradientSettingsOf(deck), deck.GradientBands,
        maskColor, useMask);
    return spec.Problem;
}
