// VORONOI: a rectangle of the card painted as a Voronoi diagram around the centres of frames.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Search.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_Voronoi.h"

#include <QImage>

namespace {

// The flags: M Manhattan distances, R blended colours, H blended on hue, saturation and
// brightness (H wins over R); E, the default, changes nothing.
VoronoiStyle ReadVoronoiStyle(HandlerCall& call)
{
    VoronoiStyle style;
    const QString flags = call.Has(6) ? call.FlagsParam(6, QStringLiteral("VORONOI")) : QString();
    style.Euclidean = !flags.contains(u'M');
    style.Hsb = flags.contains(u'H');
    style.Flat = !style.Hsb && !flags.contains(u'R');
    return style;
}

} // namespace

bool TEngine::DoVoronoi(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const EdgeRect box = SizedBoxParam(*call, 1);
    const QString frames = UpperAscii(call->Item(5).trimmed());
    VoronoiStyle style = ReadVoronoiStyle(*call);
    if (call->Has(7)) {
        const int32_t separation = BracedLengthParam(*call, 7);
        style.Separation = separation < 1 ? 0 : separation;
    }
    std::vector<TVoroSeed> seeds = deck.FrameVoronoiSeeds(frames, call->Canvas);
    DrawVoronoi(bitmap, BoxArea(box, deck.Correction), seeds, style);
    deck.SetLastDrawnRect(box.Left, box.Top, box.Right, box.Bottom);
    return true;
}
