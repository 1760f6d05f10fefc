// HTMLIMAGE: a key word of HTML texts given a picture, kept in the deck's image-key table from
// card to card; the texts replace the key by the entry's img element when they are drawn.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_THImage.h"
#include "deck/u_ImageFiles.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_TDeck.h"
#include "input/u_ImageReaders.h"
#include "raster/u_Function_RectGeometry.h"

namespace {

// Item numbers of HTMLIMAGE's parameters.
enum HtmlImageItem : qsizetype {
    KeyItem = 1,
    FileItem = 2,
    WidthItem = 3,
    HeightItem = 4,
    FlagsItem = 5,
    AngleItem = 6,
    MarginTopItem = 7,
    MarginLeftItem = 8,
    MarginRightItem = 9,
    MarginBottomItem = 10,
    AlphaItem = 11,
    FontItem = 12,
    PosXItem = 13,
    PosYItem = 14,
    CssItem = 15,
};

// HTML pages are laid out at about a third of the card's 300 DPI, so an image's size in the page
// is a third of its size on the card.
constexpr double kPagePixelsPerCardPixel = 1.0 / 3.0;

// Card pixels (at the 300 DPI the sizes are designed for) per CSS pixel on the fixed screen.
constexpr double kCardPixelsPerCssPixel = 300.0 / ScreenPixelsPerInch;

// The alignment letters in their order; the last one present wins.
uint8_t AlignmentOfFlags(const QString& flags)
{
    static const char16_t letters[] = u"TMBLREI";
    uint8_t align = 0;
    for (uint8_t i = 0; letters[i] != 0; ++i)
        if (flags.contains(QChar(letters[i])))
            align = uint8_t(i + 1);
    return align;
}

// One HTMLIMAGE line for one card.
class HtmlImageLine {
public:
    explicit HtmlImageLine(HandlerCall& call)
        : m_call(call)
        , m_deck(call.Deck)
        , m_deckRange(FormatRange(1, call.Deck.Cards))
    {
    }

    // The entry's values read from the items after the file; the picture file sizes it with P.
    THImage Entry(const QString& key, const QString& file, const QString& flags, int32_t angle)
    {
        THImage image { .Key = key, .FileName = ExpandImagePath(file), .Align = AlignmentOfFlags(flags), .Angle = angle };
        image.Width = PagePixels(m_deck.UnitsToPixelsX(m_call.Canvas, m_deck.CoordTextToUnitsX(m_call.NumberParam(WidthItem))));
        image.Height = PagePixels(m_deck.UnitsToPixelsY(m_call.Canvas, m_deck.CoordTextToUnitsY(m_call.NumberParam(HeightItem))));
        if (flags.contains(u'P'))
            FitPicture(image);
        ReadMargin(MarginTopItem, true, image.MarginTop);
        ReadMargin(MarginLeftItem, false, image.MarginLeft);
        ReadMargin(MarginRightItem, false, image.MarginRight);
        ReadMargin(MarginBottomItem, true, image.MarginBottom);
        if (Given(AlphaItem)) {
            ExpandWhenBraced(AlphaItem);
            image.Alpha = RoundToInt32(Finite(EvalExpression(DeckElement(AlphaItem), m_deck.Counters)));
        }
        if (m_call.Has(FontItem))
            image.FontTag = KnownHtmlFontTag(m_call, m_call.Element(FontItem));
        image.PosX = Position(PosXItem, image.PosX);
        image.PosY = Position(PosYItem, image.PosY);
        image.Css = Css();
        image.TextInKey = flags.contains(u'G');
        image.TextUnder = flags.contains(u'U');
        image.CaseSensitive = flags.contains(u'C');
        image.NoResize = flags.contains(u'D');
        image.OverText = flags.contains(u'H');
        image.AdjustMargins = flags.contains(u'A');
        image.Pixelated = flags.contains(u'X');
        return image;
    }

    // The item's element paired with the deck's cards rather than the line's range.
    QString DeckElement(qsizetype i) const
    {
        return ResolveSequenceForCard(m_deckRange, m_call.Item(i), m_call.Card, m_call.LabelRange);
    }

private:
    bool Given(qsizetype i) const { return m_call.Count() > i && !m_call.Item(i).isEmpty(); }

    void ExpandWhenBraced(qsizetype i)
    {
        if (IsBraced(m_call.Item(i)))
            m_call.ExpandItemBraces(i);
    }

    static int32_t PagePixels(int32_t cardPixels) { return RoundToInt32(cardPixels * kPagePixelsPerCardPixel); }

    // The largest size of the picture's proportions within the entry's size; a picture that
    // cannot be read is 0 x 0.
    static void FitPicture(THImage& image)
    {
        const QSize picture = GetImageFileSize(image.FileName);
        const EdgeRect fit
            = FitRotatedRect({ 0, 0, image.Width, image.Height }, { 0, 0, picture.width(), picture.height() }, 0);
        image.Width = fit.Right - fit.Left;
        image.Height = fit.Bottom - fit.Top;
    }

    // A margin as the number text the img element takes: CSS pixels, or with the option
    // html_imgmar_old a whole percentage of the card's side.
    void ReadMargin(qsizetype i, bool vertical, QString& margin)
    {
        if (!Given(i))
            return;
        const QString element = m_call.NumberParam(i);
        const double units = vertical ? m_deck.CoordTextToUnitsY(element) : m_deck.CoordTextToUnitsX(element);
        const double pixels = Finite(vertical ? m_deck.UnitsToExactPixelsY(m_call.Canvas, units)
                                              : m_deck.UnitsToExactPixelsX(m_call.Canvas, units));
        if (!DMBase().HtmlImgMarOld) {
            margin = FloatToCssText(pixels / kCardPixelsPerCssPixel);
            return;
        }
        const int32_t side = vertical ? m_deck.CardPixelHeight : m_deck.CardPixelWidth;
        margin = FormatPercent(side, false, true, Finite(pixels * m_deck.HtmlSpaceFactor / m_deck.Oversample));
    }

    double Position(qsizetype i, double fallback)
    {
        if (!Given(i))
            return fallback;
        ExpandWhenBraced(i);
        return Finite(EvalExpression(m_call.Element(i), m_deck.Counters));
    }

    QString Css()
    {
        if (!m_call.Has(CssItem))
            return {};
        ExpandWhenBraced(CssItem);
        if (IsQuoted(m_call.Item(CssItem)))
            m_call.Params[CssItem] = StripQuotes(m_call.Item(CssItem));
        return DeckElement(CssItem);
    }

    HandlerCall& m_call;
    TDeck& m_deck;
    QString m_deckRange;
};

} // namespace

bool TEngine::DoHtmlImage(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    HtmlImageLine image(*call);
    const QString key = call->ExpandBraces(TrimBlanks(call->Item(KeyItem)));
    const QString name = ImageParameterFile(deck, call->TextParam(FileItem), line, m_log);
    QString flags;
    if (call->Count() > FlagsItem) {
        call->ExpandItemBraces(FlagsItem);
        flags = call->FlagsParam(FlagsItem, QStringLiteral("HTMLIMAGE"));
    }
    const int32_t angle = call->Count() > AngleItem
        ? RoundToInt32(Finite(EvalExpression(image.DeckElement(AngleItem), deck.Counters)))
        : 0;
    if (name.isEmpty()) {
        deck.DeleteHtmlImage(key);
        return true;
    }
    // The check reported a missing file already; a failed download reported itself.
    const QString file = FindImageFile(deck, name);
    if (file.isEmpty())
        return true;
    deck.SetHtmlImage(image.Entry(key, file, flags, angle));
    deck.AddUsedFile(file, QStringLiteral("HTMLIMAGE"), line);
    return true;
}
