// FONT, FONTRANGE and FONTALIAS: the font of the bitmap that later TEXT lines draw on, the
// text settings of the deck, and the program's switch for smoothed text.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"

#include <algorithm>

namespace {

// Repetitions across the outline below this would not draw an outline.
constexpr int32_t kMinFontSteps = 2;
constexpr int32_t kDefaultFontSteps = 3;

// One FONT or FONTRANGE line for one card. FONTRANGE's items sit one place further on (the
// range comes first) and its name, size and style are taken per card from their sequences.
class FontLine {
public:
    FontLine(TDeck& deck, TStringListD& params, int32_t card, int32_t line, qsizetype offset)
        : m_deck(deck)
        , m_params(params)
        , m_card(card)
        , m_line(line)
        , m_offset(offset)
    {
    }

    // The base range and pairing of every sequence the line reads.
    void SetSequenceRange(const QString& range, bool labelRange)
    {
        m_range = range;
        m_labelRange = labelRange;
    }

    void Apply(bool perCardFont, const QString& directive)
    {
        for (qsizetype i = 0; i < 3; ++i)
            ExpandBracedItem(m_offset + i);
        const QString name = FontItem(0, perCardFont);
        const QString size = FontItem(1, perCardFont);
        const QString style = perCardFont ? Element(UpperAscii(Item(2))) : UpperAscii(Item(2));
        BitmapFont& font = m_deck.DrawFont();
        font.Name = m_deck.ChangedFontName(name);
        font.Size = RoundToInt32(m_deck.EvalFontSize(size));
        ApplyStyle(m_deck.ApplyFlags(style, directive), font);
        m_deck.FontColor = ColourItem(3, QStringLiteral("#000000"));
        if (m_deck.FontTransparentText)
            m_deck.FontTransparent = false;
        if (Count() > 4)
            m_deck.FontBackColor = ColourItem(4, QStringLiteral("#FFFFFF"));
        else if (m_line == 0)
            m_deck.FontBackColor = QStringLiteral("#FFFFFF");
        ApplyOutline();
        ApplySteps();
        if (Count() > 9) {
            m_deck.FontCircleJustify = false;
            m_deck.FontCharSpace = m_deck.LengthTextToPixelsX(Item(9), m_card == 0);
        }
    }

private:
    // Item i of the line's own items (the range not counted); empty when missing.
    QString Item(qsizetype i) const { return m_params.value(m_offset + i); }
    // The number of the line's own items.
    qsizetype Count() const { return m_params.size() - m_offset; }

    QString Element(const QString& sequence) const
    {
        return ResolveSequenceForCard(m_range, sequence, m_card, m_labelRange);
    }

    QString FontItem(qsizetype i, bool perCard) const { return perCard ? Element(Item(i)) : Item(i); }

    void ExpandBracedItem(qsizetype index)
    {
        if (index < m_params.size() && IsBraced(m_params[index]))
            m_params[index] = ExpandTextExpressions(m_params[index], m_deck.Counters, &m_deck.Labels, false);
    }

    // The card's colour; fallback for an empty item. Braces are expanded after the element is
    // chosen, so that each card evaluates its own.
    QString ColourItem(qsizetype i, const QString& fallback) const
    {
        if (Item(i).isEmpty())
            return fallback;
        const QString colour = Element(Item(i));
        if (!HasBraces(colour))
            return colour;
        return ExpandTextExpressions(colour, m_deck.Counters, &m_deck.Labels, false);
    }

    void ApplyStyle(const QString& letters, BitmapFont& font)
    {
        const auto has = [&letters](char16_t letter) { return letters.contains(QChar(letter)); };
        font.Style = uint8_t((has(u'B') ? FontStyleBold : 0) | (has(u'I') ? FontStyleItalic : 0)
            | (has(u'U') ? FontStyleUnderline : 0) | (has(u'S') ? FontStyleStrikeOut : 0));
        TDeck& d = m_deck;
        d.FontTransparent = has(u'T');
        d.FontTransparentText = has(u'O');
        d.FontNoClip = has(u'N');
        d.FontCircular = has(u'C');
        d.FontCircularReversed = has(u'R');
        d.FontOnBezier = has(u'Z');
        d.FontFit = has(u'F');
        d.FontVertical = has(u'V');
        d.FontNoClipArea = has(u'P');
        d.FontDiagonalDown = has(u'D');
        d.FontDiagonalUp = has(u'G');
        d.FontGradientOnText = has(u'A');
        d.FontShrink = has(u'X');
        d.FontStretch = has(u'Y');
        d.FontFlagL = has(u'L');
        d.FontCircleJustify = true;
        // With several arc letters the last of H, Q, E wins.
        d.FontArc = has(u'E') ? 1 : has(u'Q') ? 3 : has(u'H') ? 2 : 0;
    }

    // The outline is a distance either side of the text, so it takes no ORIGIN offset.
    void ApplyOutline()
    {
        const bool given = Count() >= 7;
        const bool canvas = m_card == 0;
        m_deck.FontOutlineX = given ? m_deck.LengthTextToPixelsX(Item(5), canvas) : 0;
        m_deck.FontOutlineY = given ? m_deck.LengthTextToPixelsY(Item(6), canvas) : 0;
    }

    void ApplySteps()
    {
        const bool given = Count() >= 9;
        const auto steps = [this](qsizetype i) {
            return std::max(kMinFontSteps, RoundToInt32(EvalExpression(Item(i), m_deck.Counters)));
        };
        m_deck.FontStepX = given ? steps(7) : kDefaultFontSteps;
        m_deck.FontStepY = given ? steps(8) : kDefaultFontSteps;
    }

    TDeck& m_deck;
    TStringListD& m_params;
    int32_t m_card;
    int32_t m_line;
    qsizetype m_offset;
    QString m_range;
    bool m_labelRange = false;
};

} // namespace

void TEngine::DoFont(TDeck& deck, const QString& params, int32_t card, int32_t line)
{
    TStringListD items = CommaTextItems(params);
    FontLine font(deck, items, card, line, 0);
    font.SetSequenceRange(FormatRange(1, deck.Cards), deck.LineUsesLabelRange(line));
    // Only FONT starts circular text without extra character spacing.
    deck.FontCharSpace = 0;
    font.Apply(false, QStringLiteral("FONT"));
}

bool TEngine::DoFontRange(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    FontLine font(deck, call->Params, card, line, 1);
    font.SetSequenceRange(call->Range, call->LabelRange);
    font.Apply(true, QStringLiteral("FONTRANGE"));
    return true;
}

bool TEngine::DoFontAlias(TDeck& deck, const QString& params, int32_t card, bool force)
{
    TStringListD items = CommaTextItems(params);
    if (!force && !CardInRange(deck.ExpandRangeParam(items.value(0)), card, deck.LastCard))
        return false;
    const QString value = UpperAscii(items.value(1));
    if (value == u"ON")
        SetFontSmoothing(true);
    else if (value == u"OFF")
        SetFontSmoothing(false);
    return true;
}
