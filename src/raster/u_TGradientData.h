// The colour bands of a gradient: a run of colours cut into bands, and the gradient map that
// makes a band a sharp or noisy transition instead of a smooth one.
#pragma once

#include "core/u_Function_Colors.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

// The three channels of a pixel before rounding.
struct GradientChannels {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
};

// Band k runs from colour k to colour k + 1 of the run; a run of one colour (or none) is one band
// from that colour (black for none) to itself.
class TGradientData {
public:
    // Reads "#RRGGBB#RRGGBB...": the text is cut before every "#" after its first character and
    // each piece read with HtmlToColor (a piece that is no colour is black). Stores map as given.
    void SetColors(QStringView colorText, const QString& map);
    // The same from colour values.
    void SetColorValues(std::span<const TColor> colors, const QString& map);
    void SetBandCount(int32_t count) { BandCount = count; }
    void SetMap(const QString& map) { Map = map; }

    // The channel at band-local position d (0 to 256) of band: with a plain band (the map gives
    // -1) d * delta / 256 + start; with a map percentage p the whole start value when
    // (p * r - p / 2) * 2.56 + 128 > d, else the whole end value. r is a random real in [0, 1)
    // that the caller draws once for all three channels of a pixel. A band outside 0 ..
    // BandCount - 1 gives 0.
    double RedAt(int32_t band, double r, double d) const;
    double GreenAt(int32_t band, double r, double d) const;
    double BlueAt(int32_t band, double r, double d) const;
    GradientChannels ChannelsAt(int32_t band, double r, double d) const;
    // True when the map gives some band a percentage above 0, so that its colours depend on r.
    bool HasNoisyBand() const;

    std::vector<int32_t> StartRed, StartGreen, StartBlue;
    std::vector<int32_t> EndRed, EndGreen, EndBlue;
    std::vector<int32_t> DeltaRed, DeltaGreen, DeltaBlue;
    int32_t BandCount = 0;
    QString Map;
};

// The noise percentage the map gives band (its letter at band mod the map's length): "0" 0,
// "1".."9" 10..90, "A".."K" 100..200 in steps of 10; -1 (a plain band) for "Z", any other
// character, an empty map or a negative band.
int32_t GradientMapPercent(QStringView map, int32_t band);

// The number of "#" in the text.
int32_t CountHashes(QStringView text);
// True when the text holds more than one "#": a colour parameter that is a gradient.
bool HasGradient(QStringView text);

// Splits a gradient position j (0 to 255) of a run of bandCount bands into the band and the
// position inside it (0 to 256): d = j * bandCount, less 256 per band passed while above 256.
struct BandPosition {
    int32_t Band = 0;
    double D = 0;
};
BandPosition BandAt(double j, int32_t bandCount);
