/*
 * Turns a run of colours into nine per-channel vectors holding each band's start, end and
 * difference, then evaluates one band at a band-local position. SetColors splits the text into
 * colours and hands them to SetColorValues, which fills the vectors and stores the map. BandAt
 * turns a gradient position into the band and d that ChannelsAt reads. GradientMapPercent then
 * decides whether that band blends smoothly or cuts between its start and end.
 */
#include "u_TGradientData.h"

#include <algorithm>
#include <cmath>

namespace {

// The colour texts of a run: cut before every "#" after the first character.
std::vector<TColor> ReadColorRun(QStringView text)
{
    std::vector<TColor> colors;
    qsizetype start = 0;
    // i runs one past the end so that the last piece is pushed too: "#FF0000#00FF00" gives
    // "#FF0000" then "#00FF00", and an empty text gives no colour at all.
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'#')
            continue;
        colors.push_back(HtmlToColor(text.mid(start, i - start)));
        start = i;
    }
    return colors;
}

struct ChannelBands {
    const std::vector<int32_t>& Start;
    const std::vector<int32_t>& End;
    const std::vector<int32_t>& Delta;
};

double ChannelAt(const ChannelBands& c, int32_t percent, int32_t band, double r, double d)
{
    if (percent < 0)
        return d * c.Delta[size_t(band)] / 256.0 + c.Start[size_t(band)];
    // The cut moves with r: percent 0 cuts at d = 128 whatever r is, while percent 100 with r =
    // 0.75 gives (75 - 50) · 2.56 + 128 = 192, so every d below 192 takes the start value.
    const double threshold = (percent * r - percent / 2.0) * 2.56 + 128.0;
    return threshold > d ? c.Start[size_t(band)] : c.End[size_t(band)];
}

} // namespace

void TGradientData::SetColors(QStringView colorText, const QString& map)
{
    SetColorValues(ReadColorRun(colorText), map);
}

void TGradientData::SetColorValues(std::span<const TColor> colors, const QString& map)
{
    std::vector<TColor> run(colors.begin(), colors.end());
    if (run.empty())
        run.push_back(0);
    if (run.size() == 1)
        run.push_back(run.front());
    // Three colours make two bands; the padding above guarantees at least one band, so the loop
    // always writes band 0.
    BandCount = int32_t(run.size() - 1);
    for (auto* v : { &StartRed, &StartGreen, &StartBlue, &EndRed, &EndGreen, &EndBlue, &DeltaRed, &DeltaGreen,
             &DeltaBlue })
        v->resize(size_t(BandCount));
    for (size_t k = 0; k < size_t(BandCount); ++k) {
        const TColorRGB a = ColorToRgb(run[k]);
        const TColorRGB b = ColorToRgb(run[k + 1]);
        StartRed[k] = a.R;
        StartGreen[k] = a.G;
        StartBlue[k] = a.B;
        EndRed[k] = b.R;
        EndGreen[k] = b.G;
        EndBlue[k] = b.B;
        DeltaRed[k] = b.R - a.R;
        DeltaGreen[k] = b.G - a.G;
        DeltaBlue[k] = b.B - a.B;
    }
    Map = map;
}

GradientChannels TGradientData::ChannelsAt(int32_t band, double r, double d) const
{
    // SetBandCount can raise BandCount without resizing the vectors, so the size check keeps band
    // inside StartRed before indexing.
    if (band < 0 || band >= BandCount || size_t(BandCount) > StartRed.size())
        return {};
    const int32_t percent = GradientMapPercent(Map, band);
    return { ChannelAt({ StartRed, EndRed, DeltaRed }, percent, band, r, d),
        ChannelAt({ StartGreen, EndGreen, DeltaGreen }, percent, band, r, d),
        ChannelAt({ StartBlue, EndBlue, DeltaBlue }, percent, band, r, d) };
}

bool TGradientData::HasNoisyBand() const
{
    // The map repeats, so its own length of bands says all.
    const qsizetype distinct = std::min<qsizetype>(BandCount, Map.size());
    for (qsizetype band = 0; band < distinct; ++band) {
        if (GradientMapPercent(Map, int32_t(band)) > 0)
            return true;
    }
    return false;
}

double TGradientData::RedAt(int32_t band, double r, double d) const
{
    return ChannelsAt(band, r, d).Red;
}
double TGradientData::GreenAt(int32_t band, double r, double d) const
{
    return ChannelsAt(band, r, d).Green;
}
double TGradientData::BlueAt(int32_t band, double r, double d) const
{
    return ChannelsAt(band, r, d).Blue;
}

int32_t GradientMapPercent(QStringView map, int32_t band)
{
    if (map.isEmpty() || band < 0)
        return -1;
    const char16_t c = map[band % map.size()].unicode();
    if (c == u'0')
        return 0;
    if (c >= u'1' && c <= u'9')
        return (c - u'0') * 10;
    if (c >= u'A' && c <= u'K')
        return 100 + (c - u'A') * 10;
    return -1;
}

int32_t CountHashes(QStringView text)
{
    return int32_t(text.count(u'#'));
}

bool HasGradient(QStringView text)
{
    return CountHashes(text) > 1;
}

BandPosition BandAt(double j, int32_t bandCount)
{
    double d = j * bandCount;
    // Positions up to 256, and a NaN, stay in band 0. For example j = 200 with 3 bands gives d =
    // 600, band ceil(600 / 256) - 1 = 2 and d = 600 - 512 = 88, the same as subtracting 256 twice.
    if (!(d > 256.0))
        return { 0, d };
    // Closed form of subtracting 256 while above 256, so long runs cost no more per pixel.
    const int32_t band = std::clamp(int32_t(std::ceil(d / 256.0)) - 1, 0, std::max(0, bandCount - 1));
    d -= 256.0 * band;
    return { band, d };
}
