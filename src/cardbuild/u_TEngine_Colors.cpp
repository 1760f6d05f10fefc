// COLORS: colours read from the card, chosen by brightness or changed in hue, saturation and
// brightness, kept in the colour variables that later colour texts read.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "deck/u_TDeck.h"

#include <QStringList>

#include <array>

namespace {

constexpr QChar PickMark(u'\u00E7');

// A colour followed by up to three signed values (saturation, brightness, hue): the colour is
// the text before the first sign, each value a sign and the digits up to the next sign; a value
// missing or no integer is 0.
struct HsbChange {
    QString Color;
    std::array<int32_t, 3> Values {};
};

HsbChange SplitSignedValues(QStringView text)
{
    HsbChange change;
    qsizetype start = 0;
    while (start < text.size() && text[start] != u'+' && text[start] != u'-')
        ++start;
    change.Color = text.left(start).toString();
    for (size_t n = 0; n < change.Values.size() && start < text.size(); ++n) {
        qsizetype end = start + 1;
        while (end < text.size() && text[end] != u'+' && text[end] != u'-')
            ++end;
        change.Values[n] = TryStrToInt(text.mid(start, end - start)).value_or(0);
        start = end;
    }
    return change;
}

// "colour=saturation=brightness=hue": an empty or missing part keeps its value (-1).
QString SetHsbText(TDeck& deck, const QString& text)
{
    const QStringList parts = text.split(u'=');
    const auto part = [&parts](qsizetype i) { return TryStrToInt(parts.value(i).trimmed()).value_or(-1); };
    return deck.SetHsb(parts.front(), part(1), part(2), part(3));
}

// One COLORS item through the tests in their order: picking from the card, the choice by
// brightness, then a change by values ("++", "--"), by percentages ("+", "-") or a setting ("=").
QString ColorsItem(HandlerCall& call, QString text)
{
    TDeck& deck = call.Deck;
    if (text.contains(PickMark))
        text = deck.PickCardColor(deck.DrawBitmap(), text, call.Canvas);
    if (text.contains(u'>') || text.contains(u'<'))
        text = deck.ChooseColorByLevel(text);
    if (text.contains(QStringLiteral("++")) || text.contains(QStringLiteral("--"))) {
        text.replace(QStringLiteral("++"), QStringLiteral("+")).replace(QStringLiteral("--"), QStringLiteral("-"));
        const HsbChange change = SplitSignedValues(text);
        return deck.ShiftHsb(change.Color, change.Values[0], change.Values[1], change.Values[2]);
    }
    if (text.contains(u'+') || text.contains(u'-')) {
        const HsbChange change = SplitSignedValues(text);
        return deck.ScaleHsb(change.Color, change.Values[0], change.Values[1], change.Values[2]);
    }
    if (text.contains(u'='))
        return SetHsbText(deck, text);
    return text;
}

} // namespace

bool TEngine::DoColors(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    static const std::array<QString, 5> variables { QStringLiteral("Z"), QStringLiteral("Y"), QStringLiteral("X"),
        QStringLiteral("W"), QStringLiteral("V") };
    for (qsizetype i = 1; i <= 5 && call->Has(i); ++i) {
        if (call->Item(i).isEmpty())
            continue;
        deck.SetColorVar(variables[size_t(i - 1)], ColorsItem(*call, call->TextParam(i)));
    }
    deck.AddColorsLog(card);
    return true;
}
