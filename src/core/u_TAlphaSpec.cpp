/*
 * Puts an alpha record's first nine fields back to defaults by copying them from a newly built
 * TAlphaSpec. The transparent variant is built on that reset, with the start alpha carried across
 * it.
 */
#include "u_TAlphaSpec.h"

void DefaultAlphaSpec(TAlphaSpec& spec)
{
    // The member initialisers are the one place the defaults are written down.
    const TAlphaSpec defaults;
    spec.Alpha = defaults.Alpha;
    spec.StartAlpha = defaults.StartAlpha;
    spec.Angle = defaults.Angle;
    spec.CentreX = defaults.CentreX;
    spec.CentreY = defaults.CentreY;
    spec.FlagExcl = defaults.FlagExcl;
    spec.FlagDollar = defaults.FlagDollar;
    spec.FlagPercent = defaults.FlagPercent;
    spec.Amount = defaults.Amount;
}

void TransparentAlphaSpec(TAlphaSpec& spec)
{
    // Saved first because DefaultAlphaSpec sets it back to 0.
    const int32_t startAlpha = spec.StartAlpha;
    DefaultAlphaSpec(spec);
    spec.Alpha = 0;
    spec.StartAlpha = startAlpha;
}
