// HTMLKEY's substitution: every key of the deck's table replaced in an HTML text, plain keys
// without regard to case (unless C), regular-expression keys through the pattern compiled when
// the key was defined.
#include "u_TDeck.h"

#include "core/u_Function_Expand.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "deck/u_TLog.h"

#include <QRegularExpression>

#include <optional>

namespace {

// One key's replacement texts.
struct KeyReplacement {
    QString Open; // "<nobr>" with Z
    QString Close;
    QString Wrapped; // the key's text in its HTMLFONT tag
};

KeyReplacement ReplacementOf(const TObjStrBool& entry)
{
    const bool noBreak = entry.Flag2;
    return { noBreak ? QStringLiteral("<nobr>") : QString(), noBreak ? QStringLiteral("</nobr>") : QString(),
        TDeck::WrapInFontTag(entry.Text, entry.Str3) };
}

// The text with the key's replacement, or nothing when it would pass the length limit.
class KeySubstitution {
public:
    KeySubstitution(TDeck& deck, const TObjStrBool& entry)
        : m_deck(deck)
        , m_entry(entry)
        , m_texts(ReplacementOf(entry))
    {
    }

    std::optional<QString> Plain(const QString& text, const QString& key) const
    {
        const Qt::CaseSensitivity cs = m_entry.Flag4 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QString replacement = m_texts.Open + m_texts.Wrapped + m_texts.Close;
        const int64_t grown = int64_t(text.count(key, cs)) * (replacement.size() - key.size());
        if (text.size() + grown > HtmlKeyTextLimit)
            return std::nullopt;
        return QString(text).replace(key, replacement, cs);
    }

    std::optional<QString> Matches(const QString& text, const QRegularExpression& pattern) const
    {
        QString result;
        qsizetype done = 0;
        QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            result += QStringView(text).mid(done, match.capturedStart() - done);
            result += Insertion(match.captured());
            done = match.capturedEnd();
            if (result.size() + (text.size() - done) > HtmlKeyTextLimit)
                return std::nullopt;
        }
        result += QStringView(text).mid(done);
        return result;
    }

private:
    // What takes a match's place: without a replace character the key's text; with one the
    // template holding the rewritten match.
    QString Insertion(const QString& matched) const
    {
        const QString& replaceChar = m_entry.Str4;
        if (replaceChar.isEmpty())
            return m_texts.Open + m_texts.Wrapped + m_texts.Close;
        const QString rewritten = Rewrite(matched);
        QString inner = m_entry.Flag1
            ? QString(m_entry.Text).replace(replaceChar, TDeck::WrapInFontTag(rewritten, m_entry.Str3))
            : QString(m_texts.Wrapped).replace(replaceChar, rewritten);
        return m_texts.Open + inner + m_texts.Close;
    }

    // Each element of the from list in the match becomes the element of the to list at its
    // index (the to list repeating).
    QString Rewrite(QString matched) const
    {
        const TStringListD from = SplitSequence(m_entry.Str2);
        const TStringListD to = SplitSequence(m_entry.Str1);
        if (to.isEmpty())
            return matched;
        for (qsizetype i = 0; i < from.size(); ++i) {
            const QString f = ExpandTextExpressions(from[i], m_deck.Counters, &m_deck.Labels, false);
            if (!f.isEmpty())
                matched.replace(f, ExpandTextExpressions(to[i % to.size()], m_deck.Counters, &m_deck.Labels, false));
        }
        return matched;
    }

    TDeck& m_deck;
    const TObjStrBool& m_entry;
    KeyReplacement m_texts;
};

} // namespace

QString TDeck::ApplyHtmlKeys(const QString& text, int32_t card, TLog& log)
{
    QString result = text;
    // Upper-cased once, and again only after a key changed the text.
    QString upper = UpperAscii(result);
    for (auto& [key, entry] : m_htmlKeys) {
        if (key.isEmpty())
            continue;
        const bool caseSensitive = entry.Flag4;
        const QString& searched = caseSensitive ? result : upper;
        const bool found = searched.contains(entry.Flag3 ? QStringView(key).chopped(1) : QStringView(key));
        if (!entry.Flag3 && !found)
            continue;
        const KeySubstitution substitution(*this, entry);
        std::optional<QString> replaced
            = entry.Flag3 ? substitution.Matches(result, m_htmlKeyPatterns.value(key)) : substitution.Plain(result, key);
        if (!replaced) {
            log.AddProblem(QStringLiteral("Result too large <") + key + QStringLiteral("> : more than ")
                + QString::number(HtmlKeyTextLimit) + QStringLiteral(" characters"));
            return result;
        }
        if (found) {
            entry.AddNumber(1);
            entry.AppendStr5(QString::number(card));
        }
        if (*replaced != result) {
            result = std::move(*replaced);
            upper = UpperAscii(result);
        }
    }
    return result;
}
