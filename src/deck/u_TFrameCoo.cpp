// A frame of a VISUAL block: reading its four items and writing them back.
#include "deck/u_TFrameCoo.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "deck/u_TDeck.h"

namespace {

// Turns one item into percent of a card side: a length of 2.5 on a 10 cm side gives 2.5 * 100 / 10
// = 25, and a side of zero or less gives 0 rather than dividing.
double ItemPercent(const QString& item, TDeck& deck, double cardSideCm)
{
    const QString text = item.trimmed();
    if (!text.endsWith(u'%')) {
        if (cardSideCm <= 0)
            return 0;
        return StrToFloatDef(text, 0) * 100 / cardSideCm;
    }
    QString percent = text.chopped(1);
    // Expansion runs only when both brace kinds occur, so a plain percentage such as 40% is read
    // directly.
    if (percent.contains(u'{') && percent.contains(u'}'))
        percent = ExpandTextExpressions(percent, deck.Counters, &deck.Labels, false);
    return StrToFloatDef(percent, 0);
}

} // namespace

void TFrameCoo::ParseItems(const QStringList& items, TDeck& deck, double cardHeightCm, double cardWidthCm)
{
    // Items past the end read as empty text, which ItemPercent turns into 0.
    const auto item = [&](qsizetype i) { return i < items.size() ? items[i] : QString(); };
    X = ItemPercent(item(0), deck, cardWidthCm);
    Y = ItemPercent(item(1), deck, cardHeightCm);
    Width = ItemPercent(item(2), deck, cardWidthCm);
    Height = ItemPercent(item(3), deck, cardHeightCm);
}

QString TFrameCoo::AsText() const
{
    return FloatToGeneral(X) + u"%," + FloatToGeneral(Y) + u"%," + FloatToGeneral(Width) + u"%,"
        + FloatToGeneral(Height) + u'%';
}
