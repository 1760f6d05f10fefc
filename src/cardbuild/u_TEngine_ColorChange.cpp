// COLOR, CHROMAKEY and COLORCHANGE: the tint and key colour later images are drawn with, and the
// colour replacements and effects of a card area.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_Shapes_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Random.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_Function_ColorEffects.h"

#include <QFileInfo>

#include <vector>

namespace {

// Passes of blur and scatter beyond this many are refused: each pass copies the area.
constexpr int32_t kMaxEffectPasses = 1000;

// The CHROMAKEY words in mode order, from TOPLEFT (1) to NULL (6).
const QStringList& ChromaKeyWords()
{
    static const QStringList words { "TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER", "NULL" };
    return words;
}

// What COLORCHANGE's flags ask for instead of replacing colours.
enum class AreaEffect { None, Blur, Invert, Scatter, Pixelate, Sort };

AreaEffect EffectOfFlags(QStringView flags)
{
    if (flags.contains(u'B'))
        return AreaEffect::Blur;
    if (flags.contains(u'I'))
        return AreaEffect::Invert;
    if (flags.contains(u'N'))
        return AreaEffect::Scatter;
    if (flags.contains(u'P'))
        return AreaEffect::Pixelate;
    if (flags.contains(u'O'))
        return AreaEffect::Sort;
    return AreaEffect::None;
}

int32_t IntegerItem(HandlerCall& call, qsizetype i, int32_t missing)
{
    if (!call.Has(i))
        return missing;
    const double value = EvalExpression(call.NumberParam(i), call.Deck.Counters);
    return std::isfinite(value) ? RoundToInt32(value) : 0;
}

// The mask file of item 9, found as the deck finds its files; an existing file that is not a
// PNG is no mask (empty).
QString MaskFileName(HandlerCall& call)
{
    if (!call.Has(9))
        return {};
    const QString name = NormalizePath(call.TextParam(9));
    if (name.isEmpty())
        return {};
    const QString file = call.Deck.FindDeckFile(name);
    if (QFileInfo(file).isFile() && !file.endsWith(u".png", Qt::CaseInsensitive))
        return {};
    return file;
}

// The mask of an effect; an unreadable one is reported and the effect applies fully.
QImage EffectMask(HandlerCall& call)
{
    const QString file = MaskFileName(call);
    QImage mask;
    if (!file.isEmpty() && !ReadEffectMask(file, mask))
        call.Report(u"Invalid mask file <" + NormalizePath(call.TextParam(9)) + u'>');
    return mask;
}

// The area's corner radius: item 11's element for the card among all the deck's cards, as a
// horizontal coordinate.
int32_t CornerRadius(HandlerCall& call)
{
    if (!call.Has(11) || call.Item(11).isEmpty())
        return 0;
    call.ExpandItemBraces(11);
    const QString allCards = QStringLiteral("1-") + QString::number(std::max(call.Deck.Cards, 1));
    const QString element = ResolveSequenceForCard(allCards, call.Item(11), call.Card, false);
    return call.Deck.CoordTextToPixelsX(element, call.Canvas);
}

// Blur and scatter passes: the level, 1 when 0; false (reported) above the bound.
bool EffectPasses(HandlerCall& call, int32_t level, int32_t& passes)
{
    passes = level == 0 ? 1 : level;
    if (passes <= kMaxEffectPasses)
        return true;
    call.Report(u"Invalid level <" + QString::number(level) + u">, at most " + QString::number(kMaxEffectPasses)
        + u" passes are accepted");
    return false;
}

void ApplyAreaEffect(HandlerCall& call, QImage& bitmap, AreaEffect effect, const EffectArea& area, QStringView flags)
{
    const int32_t level = IntegerItem(call, 7, 0);
    const int32_t threshold = IntegerItem(call, 12, -1);
    const QString schema = call.Has(10) ? call.TextParam(10) : QString();
    int32_t passes = 1;
    switch (effect) {
    case AreaEffect::Blur:
        if (EffectPasses(call, level, passes))
            BlurArea(bitmap, area, EffectMask(call), schema, passes);
        break;
    case AreaEffect::Invert:
        InvertArea(bitmap, area, EffectMask(call));
        break;
    case AreaEffect::Scatter:
        if (EffectPasses(call, level, passes)) {
            const int32_t noise = threshold >= 0 ? threshold : (flags.contains(u'C') ? level : 0);
            ScatterArea(bitmap, area, EffectMask(call), schema, noise, passes, ScriptRandom::Process());
        }
        break;
    case AreaEffect::Pixelate:
        PixelateArea(bitmap, area, EffectMask(call), level == 0 ? 1 : level);
        break;
    case AreaEffect::Sort:
        SortAreaByBrightness(bitmap, area, flags.contains(u'D'), level, threshold >= 0 ? threshold : 100);
        break;
    case AreaEffect::None:
        break;
    }
}

// The colours of item 5 (sources: "#" and six digits) or item 6 (destinations: anything from
// "#", gradients too): every element with A, else the card's element.
QStringList ColourList(HandlerCall& call, qsizetype i, bool every, bool sources)
{
    const QString text = call.ExpandBraces(every ? call.Item(i) : call.Element(i));
    QStringList colours;
    for (const QString& item : every ? SplitSequence(text) : QStringList { text }) {
        const QString colour = item.trimmed();
        if (colour.startsWith(u'#') && (!sources || colour.size() == 7))
            colours << colour;
    }
    return colours;
}

// Colours near each source become its destination; gradient destinations are first drawn in
// placeholder colours, which their gradients then repaint over the area.
void ReplaceAreaColors(HandlerCall& call, QImage& bitmap, const EdgeRect& r, QStringView flags)
{
    TDeck& deck = call.Deck;
    const bool every = flags.contains(u'A');
    const QStringList sources = ColourList(call, 5, every, true);
    QStringList destinations = ColourList(call, 6, every, false);
    if (sources.isEmpty() || destinations.isEmpty())
        return;
    std::vector<TFill> gradients;
    for (QString& destination : destinations) {
        if (destination.count(u'#') > 1) {
            gradients.push_back({ true, true, deck.MakeGradientPlaceholder(destination, {}), destination });
            destination = gradients.back().Color;
        }
    }
    const uint8_t mode = flags.contains(u'H') ? 2 : flags.contains(u'V') ? 1 : 0;
    const QString problem = deck.ReplaceColors(bitmap, r.Left, r.Top, r.Right, r.Bottom, IntegerItem(call, 7, 0),
        CornerRadius(call), !flags.contains(u'L'), sources, destinations, mode, MaskFileName(call));
    if (!problem.isEmpty())
        call.Report(problem);
    for (const TFill& gradient : gradients)
        PaintFillGradients(call, bitmap, { gradient, TFill {} }, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    deck.SetLastDrawnRect(r.Left, r.Top, r.Right, r.Bottom);
}

} // namespace

bool TEngine::DoColor(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    deck.ImageColor = call->TextParam(1);
    if (call->Has(2))
        deck.ImageBriConSat = call->TextParam(2);
    return true;
}

void TEngine::DoChromaKey(TDeck& deck, const QString& params)
{
    const TStringListD items = CommaTextItems(params);
    const QString key = UpperAscii(items.value(0));
    const qsizetype word = ChromaKeyWords().indexOf(key);
    deck.ChromaKeyMode = uint8_t(word + 1);
    if (word < 0) {
        deck.ChromaColors.clear();
        for (const QString& colour : SplitSequence(key))
            deck.ChromaColors.push_back(deck.ParseColor(colour));
    }
    deck.ChromaLevels.clear();
    for (const QString& level : SplitSequence(items.size() > 1 ? items.at(1) : QStringLiteral("0")))
        deck.ChromaLevels.push_back(TryStrToInt(level.trimmed()).value_or(0));
}

bool TEngine::DoColorChange(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    EdgeRect r = call->PixelRect(1);
    if (deck.Correction) {
        r.Right = int32_t(std::min<int64_t>(int64_t(r.Right) + 1, INT32_MAX));
        r.Bottom = int32_t(std::min<int64_t>(int64_t(r.Bottom) + 1, INT32_MAX));
    }
    const QString flags = call->Has(8) ? call->FlagsParam(8, QStringLiteral("COLORCHANGE")) : QString();
    const AreaEffect effect = EffectOfFlags(flags);
    if (effect != AreaEffect::None) {
        ApplyAreaEffect(*call, bitmap, effect, { r.Left, r.Top, r.Right, r.Bottom, CornerRadius(*call) }, flags);
        return true;
    }
    ReplaceAreaColors(*call, bitmap, r, flags);
    return true;
}
