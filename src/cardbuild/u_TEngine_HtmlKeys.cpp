// HTMLKEY: the key words that HTML texts have replaced, kept in the deck's key table from card
// to card.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"

namespace {

QString ExpandIfHolds(TDeck& deck, const QString& text, QStringView marks)
{
    for (const QChar mark : marks)
        if (text.contains(mark))
            return ExpandTextExpressions(text, deck.Counters, &deck.Labels, true);
    return text;
}

// The icon code a "gameicons_auto" key stands for: the key without its first "<"...">" part looked
// up in the game-icons index, which is loaded (asking before a download) when the picker has
// not loaded it yet. text itself when no index can be had.
QString GameIconText(TDeck& deck, const QString& key, const QString& text)
{
    MainWindowServices& window = MainWindow();
    if (!window.GameIconsLoaded() && !deck.GameIconsUnavailable)
        deck.GameIconsUnavailable = !window.LoadGameIcons(window.IconFontName, true);
    if (!window.GameIconsLoaded())
        return text;
    const qsizetype open = key.indexOf(u'<');
    const qsizetype close = key.indexOf(u'>');
    const QString name = open < 0 || close < 0 ? key : key.left(open) + key.mid(close + 1);
    return window.IconCodeForKey(name);
}

} // namespace

bool TEngine::DoHtmlKey(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    const QString key = ExpandIfHolds(deck, StripQuotes(ExpandIfHolds(deck, call->Element(1), u"{")), u"{\\");
    const bool hasText = call->Count() >= 3;
    QString text = hasText ? DecodeCharCodes(StripQuotes(ExpandIfHolds(deck, call->Element(2), u"{"))) : QString();
    if (text.compare(u"gameicons_auto", Qt::CaseInsensitive) == 0)
        text = GameIconText(deck, key, text);
    QString fontTag;
    if (call->Count() > 3 && !call->Item(3).isEmpty()) {
        fontTag = KnownHtmlFontTag(*call, ExpandIfHolds(deck, call->ElementOf(TrimBlanks(call->Item(3))), u"{"));
    }
    const QString flags = call->Count() >= 5 ? call->FlagsParam(4, QStringLiteral("HTMLKEY")) : QString();
    const bool caseSensitive = flags.contains(u'C');
    if (flags.contains(u'D') || !hasText) {
        deck.DeleteHtmlKey(key, caseSensitive);
        return true;
    }
    // An empty key would match between every two characters.
    if (key.isEmpty()) {
        call->Report(QStringLiteral("HTMLKEY key can't be empty"));
        return true;
    }
    const QString replaceChar = call->Count() > 5 ? ExpandTextExpressions(call->Item(5), deck.Counters, &deck.Labels, true) : QString();
    const QString error = deck.SetHtmlKey(key, text, flags.contains(u'F'), flags.contains(u'Z'), flags.contains(u'R'),
        caseSensitive, call->Item(7), call->Item(6), fontTag, replaceChar);
    if (!error.isEmpty())
        call->Report(QStringLiteral("Invalid regular expression <") + key + QStringLiteral("> : ") + error);
    return true;
}
