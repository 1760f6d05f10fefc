// The deck's gradient drawer over the raster fills.
#include "u_TDeck_DrawGradient.h"

#include "deck/u_TDeck.h"
#include "raster/u_Function_Gradients.h"
#include "raster/u_Function_NoiseFills.h"

#include <QImage>

// Builds the gradient spec once, then hands it to exactly one of the three painters by its kind.
// Each painter gets the same mask rule, so with useMask only pixels of maskColor change.
QString DrawGradient(TDeck& deck, QImage& bitmap, int32_t left, int32_t top, int32_t width, int32_t height,
    QStringView text, bool useMask, TColor maskColor)
{
    const GradientSpec spec = ReadGradientText(deck, text);
    // The two fills take edge coordinates, with right and bottom as left + width and top + height.
    // The angle painter below still takes width and height.
    const EdgeRect rect { left, top, left + width, top + height };
    switch (spec.Fill) {
    case GradientSpec::Kind::Noise:
        FillNoiseGradient(bitmap, rect, spec.Colors, deck.GradientCompression, spec.Smooth, spec.Octaves, maskColor,
            useMask);
        break;
    case GradientSpec::Kind::Random:
        FillRandomGradient(bitmap, rect, spec.Colors, spec.Stripes, spec.Smooth, spec.Percent, maskColor, useMask,
            spec.NoContinuity);
        break;
    case GradientSpec::Kind::Angles:
        PaintAngleGradient(bitmap, left, top, width, height, spec, GradientSettingsOf(deck), deck.GradientBands,
            maskColor, useMask);
        break;
    }
    // Whichever painter ran, the result is the problem text found while reading the gradient.
    return spec.Problem;
}
