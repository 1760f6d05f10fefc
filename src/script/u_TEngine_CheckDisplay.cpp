// The check of DISPLAY: each line becomes one sheet per file name of its first item, with the
// cards, layout, range, colour key, depth, saved card area and resize that the sheet asks for.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Bitmaps.h" // DepthCodeOfBits
#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDisplayData.h"
#include "script/u_TEngine.h"

#include <array>

namespace {

// Sheets one DISPLAY line may make.
constexpr int32_t kDisplaySheetLimit = 1000;

// The card of a first- or last-card element: 0 when it is blank; not valid (after the message)
// when it is neither blank nor a whole number.
struct CardParse {
    int32_t Card = 0;
    bool Valid = true;
};

// A resize item: ">=" or "<=" gives the mode, the rest (braces expanded) is evaluated and
// rounded.
void ParseResizeItem(ValidationRun& run, QStringView text, int32_t& size, int32_t& mode)
{
    mode = 0;
    if (text.startsWith(u">=")) {
        mode = 1;
        text = text.mid(2);
    } else if (text.startsWith(u"<=")) {
        mode = -1;
        text = text.mid(2);
    }
    const QString value = HasBraces(text) ? run.ExpandForCheck(text) : text.toString();
    size = RoundToInt32(run.EvalForCheck(value));
}

} // namespace

void ValidationRun::CheckDisplay(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 0, 1, 3, 4, 5, 6, 7, 8, 12, 13, 14 })))
        return;
    const int32_t sheets = line.Params.isEmpty() ? 1 : SequenceLength(line.Params[0]);
    // Each sheet reads its elements afresh from the whole line, and the build saves each one.
    if (sheets > kDisplaySheetLimit) {
        ReportWarningSkipLine(QStringLiteral("Too many DISPLAY sheets <%1>, at most %2 are accepted")
                                  .arg(sheets)
                                  .arg(kDisplaySheetLimit),
            line.Index);
        return;
    }
    for (int32_t sheet = 1; sheet <= sheets; ++sheet)
        CheckDisplaySheet(line, sheet);
}

void ValidationRun::CheckDisplaySheet(const DirectiveLine& line, int32_t sheet)
{
    const TStringListD& p = line.Params;
    const qsizetype n = p.size();
    // Items 0 to 7 may be sequences, one element per sheet; the area and resize items serve all.
    const auto element = [&p, sheet](qsizetype i) { return ResolveSequenceForCard(u"", p[i], sheet, true); };
    const auto card = [this, &line](const QString& item) {
        const std::optional<int32_t> value = TryStrToInt(ExpandForCheck(item));
        if (value || TrimBlanks(item).isEmpty())
            return CardParse { value.value_or(0), true };
        ReportWarningSkipLine(QStringLiteral("Wrong number <") + item + u'>', line.Index);
        return CardParse { 0, false };
    };

    TDisplayData item;
    const QString file = n > 0 ? element(0) : QString();
    bool cardsValid = true;
    if (n >= 3) {
        const CardParse first = card(element(1));
        const CardParse last = card(element(2));
        item.FirstCard = first.Card;
        item.LastCard = last.Card;
        cardsValid = first.Valid && last.Valid;
    }
    if (n >= 4)
        ReadDisplaySize(element(3), item);
    if (n >= 5) {
        const QString range = element(4);
        if (IsValidRangeText(range)) {
            RaiseHighestCard(Deck.GetRangeMaxCard(range), line.Index);
            item.Range = ExpandForCheck(range);
        } else {
            ReportWarningSkipLine(QStringLiteral("Wrong range <") + range + u'>', line.Index);
        }
    }
    if (n >= 6) {
        const QString color = element(5);
        if (IsColorText(color))
            item.TransparentColor = color;
        else
            ReportWarningSkipLine(QStringLiteral("Invalid color <") + color + u'>', line.Index);
    }
    if (n >= 7)
        item.MaskFile = element(6);
    if (n >= 8)
        item.BitPlanes = DepthCodeOfBits(StrToIntDef(element(7), 24)).value_or(Depth24Bit);
    if (n >= 12)
        ReadDisplayArea(line, item);
    if (n >= 13)
        ParseResizeItem(*this, p[12], item.ResizeWidth, item.ResizeWidthMode);
    if (n >= 14)
        ParseResizeItem(*this, p[13], item.ResizeHeight, item.ResizeHeightMode);
    if (!cardsValid)
        return;
    if (item.FirstCard == 0)
        item.FirstCard = 1;
    if (item.LastCard == 0)
        item.LastCard = std::max({ Deck.LinkedCards, m_highestCard, Deck.AutoRangeLast });
    // A last card still 0 is settled once the deck's card count is known; one before the first
    // card leaves the sheet without a card to show.
    if (item.LastCard != 0 && item.LastCard < item.FirstCard && !item.HasRange()) {
        ReportWarningSkipLine(
            QStringLiteral("No cards to display <") + FormatRange(item.FirstCard, item.LastCard) + u'>',
            line.Index);
        return;
    }
    item.Line = line.Index;
    Deck.AddDisplayItem(file, item);
}

void ValidationRun::ReadDisplaySize(QStringView text, TDisplayData& item)
{
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0) {
        item.ExtraCards = TryStrToInt(text.mid(slash + 1)).value_or(-1);
        text = text.left(slash);
    }
    const QSize grid = Deck.ParseSizeText(text);
    item.Columns = grid.width();
    item.Rows = grid.height();
}

void ValidationRun::ReadDisplayArea(const DirectiveLine& line, TDisplayData& item)
{
    const TStringListD& p = line.Params;
    Engine.WarnZeroSize(p[10], p[11], Deck.GetLineOrigin(line.Index));
    std::array<QString, 4> area { p[8], p[9], p[10], p[11] };
    bool valid = true;
    for (const QString& value : area) {
        if (!value.isEmpty() && !IsPercentExprSeqText(value)) {
            ReportWarningSkipLine(QStringLiteral("Invalid expression <") + value + u'>', line.Index);
            valid = false;
        }
    }
    if (!valid)
        return;
    item.HasPosition = true;
    for (QString& value : area)
        if (HasBraces(value))
            value = ExpandForCheck(value);
    Deck.UpdatePixelSizes();
    const std::array<QStringView, 4> defaults { u"0", u"0", u"100%", u"100%" };
    for (size_t i = 0; i < area.size(); ++i)
        if (area[i].isEmpty())
            area[i] = defaults[i].toString();
    item.PosRect = Deck.DisplayAreaPixels(area[0], area[1], area[2], area[3]);
    const QSizeF size = Deck.DisplayAreaCm(area[2], area[3]);
    item.CellWidth = size.width();
    item.CellHeight = size.height();
}
