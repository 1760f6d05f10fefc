// The parsed alpha parameter of the image, layer, pattern, HTML, RTF and text directives.
#pragma once

#include <cstdint>

// A new record holds the defaults of DefaultAlphaSpec; Rotation, Factor, Twist and Scatter
// start at 0 and are only ever filled from the GRADIENTS settings when an alpha text is parsed.
struct TAlphaSpec {
    int32_t Alpha = 255; // end alpha, or the only one (0..255; a level may exceed 255)
    int32_t StartAlpha = 0; // start alpha of an alpha gradient
    double Angle = 9999; // gradient angle; 9999 means a plain alpha without gradient
    double CentreX = 0.5; // gradient centre as a fraction of the width
    double CentreY = 0.5; // ... and of the height
    bool FlagExcl = false; // the alpha text held "!"
    bool FlagDollar = false; // ... "$"
    bool FlagPercent = false; // ... "%"
    int32_t Amount = 100; // the number after "&"
    double Rotation = 0; // GRADIENTS rotation when the text was parsed
    double Factor = 0; // GRADIENTS star factor
    double Twist = 0; // GRADIENTS star twist
    double Scatter = 0; // GRADIENTS star scatter
    friend bool operator==(const TAlphaSpec&, const TAlphaSpec&) = default;
};

// Puts the first nine fields (Alpha to Amount) back to their defaults: alpha 255, start alpha 0,
// angle 9999, centre 0.5 and 0.5, no flags, amount 100. Rotation, Factor, Twist and Scatter keep
// their values.
void DefaultAlphaSpec(TAlphaSpec& spec);
// DefaultAlphaSpec, but fully transparent: alpha 0, and the start alpha kept as it was.
void TransparentAlphaSpec(TAlphaSpec& spec);
