// The special colours of the script editor's lines.
#include "u_EditorLineColours.h"

#include "core/u_Const_Functions.h"
#include "core/u_Function_Search.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"

#include <algorithm>

namespace {

bool IsBlockLine(const QString& key)
{
    return std::any_of(BlockKeywords, BlockKeywords + BlockKeywordCount,
        [&key](const char* word) { return key.startsWith(QLatin1StringView(word)); });
}

} // namespace

std::optional<SpecialLineColours> SpecialLineColoursOf(
    const TDeck& deck, QStringView line, const LineColourSettings& settings)
{
    const QString key = UpperCaseNoSpaces(line);
    if (const TDeck::LineHighlight* highlight = deck.HighlightOfKey(key))
        return SpecialLineColours { HtmlToColor(highlight->Foreground), HtmlToColor(highlight->Background) };
    if (!deck.ErrorLines.isEmpty() && deck.IsErrorLine(line))
        return SpecialLineColours { settings.ErrorText, settings.ErrorBack };
    if (!deck.HighlightText.isEmpty() && deck.HighlightText == key)
        return SpecialLineColours { deck.CurrentHighlightColor, deck.CurrentHighlightBackColor };
    if (IsBlockLine(key))
        return SpecialLineColours { settings.Structure, std::nullopt };
    return std::nullopt;
}

std::vector<SpecialLineColours> SpecialLineColourChoices(
    const TDeck& deck, const LineColourSettings& settings)
{
    std::vector<SpecialLineColours> choices;
    const auto add = [&choices](const SpecialLineColours& colours) {
        if (std::find(choices.begin(), choices.end(), colours) == choices.end())
            choices.push_back(colours);
    };
    for (const TDeck::LineHighlight& highlight : deck.Highlights)
        add({ HtmlToColor(highlight.Foreground), HtmlToColor(highlight.Background) });
    if (!deck.ErrorLines.isEmpty())
        add({ settings.ErrorText, settings.ErrorBack });
    if (!deck.HighlightText.isEmpty())
        add({ deck.CurrentHighlightColor, deck.CurrentHighlightBackColor });
    add({ settings.Structure, std::nullopt });
    return choices;
}
