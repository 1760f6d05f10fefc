// The MACRO pass: definitions leave the working lines for the deck's macro store, and every call
// becomes the macro's body with the call's values in place of the parameters.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QHash>

#include <algorithm>

namespace {

// Macros calling macros this deep stop the validation.
constexpr size_t kMacroDepthLimit = 100;
// Expansions that together give more lines, or more characters, than this stop the validation.
constexpr qsizetype kMacroLineLimit = 2'000'000;
constexpr qsizetype kMacroTextLimit = 32'000'000;

QString Aborted(const QString& message)
{
    return message + QStringLiteral(", validation aborted");
}

// Moves the definitions from the deck's working lines into its macro store and the other lines
// into kept. The message that stops the validation; empty when every definition is whole.
QString DefineMacros(TDeck& deck, NewWorkLines& kept)
{
    bool open = false;
    for (int32_t i = 0; i < deck.WorkLines.size(); ++i) {
        const QString& text = deck.WorkLines[i];
        const std::optional<SplitLine> line = BlockLine(text);
        if (!line)
            continue;
        if (line->Name == u"MACRO") {
            if (open)
                return Aborted(QStringLiteral("Macro already started"));
            TStringListD items;
            items.SetCommaText(line->Params);
            if (items.isEmpty())
                return Aborted(QStringLiteral("Macro without name"));
            const auto header = int32_t(deck.MacroLines.size());
            deck.MacroNames.append(UpperAscii(items[0]));
            deck.MacroRanges.emplace_back(header, header);
            deck.MacroLines.append(line->Params);
            deck.MacroOrigins.append(deck.LineOrigins[i]);
            open = true;
        } else if (line->Name == u"END") {
            if (!open)
                return Aborted(QStringLiteral("Macro not started"));
            deck.MacroRanges.back().second = int32_t(deck.MacroLines.size()) - 1;
            open = false;
        } else if (open) {
            deck.MacroLines.append(text);
            deck.MacroOrigins.append(deck.LineOrigins[i]);
        } else {
            kept.Append(text, deck.LineOrigins[i]);
        }
    }
    return open ? Aborted(QStringLiteral("Macro not terminated")) : QString();
}

// One parameter of a macro header item "(name)default": the placeholder "(name)", which the
// body uses, and the default. An item without "(" ... ")" keeps its number but puts nothing in.
struct MacroParam {
    QString Placeholder;
    QString Default;
};

// The parameters the header's items after the name declare. Items end at commas and blanks, so
// a default holding a blank is quoted.
std::vector<MacroParam> ReadMacroParams(const QString& header)
{
    const QStringList items = ReadCommaText(header);
    std::vector<MacroParam> params;
    for (qsizetype k = 1; k < items.size(); ++k) {
        const QString& item = items[k];
        const qsizetype open = item.lastIndexOf(u'(');
        const qsizetype close = open < 0 ? -1 : item.indexOf(u')', open);
        if (close < 0)
            params.push_back({});
        else
            params.push_back({ item.left(close + 1), item.mid(close + 1) });
    }
    return params;
}

// The call's value for the parameter at index k, or its default when the call gives none.
QString ParamValue(const MacroParam& param, const TStringListD& values, qsizetype k)
{
    if (k >= values.size() || (values[k].isEmpty() && !param.Default.isEmpty()))
        return param.Default;
    return QuoteIfNeeded(values[k]);
}

// Expands calls depth first, each call line replaced by its macro's body, calls in the body
// expanded in turn: the lines that sweep after sweep of expansion would give, with each macro
// on a call's path met only once.
class MacroExpander {
public:
    MacroExpander(const TDeck& deck, TLog& log)
        : m_deck(deck)
        , m_log(log)
        , m_kinds(size_t(deck.MacroLines.size()), LineKind::Varying)
    {
        for (int32_t m = 0; m < deck.MacroNames.size(); ++m) {
            // A name defined twice calls its first definition.
            if (!m_index.contains(deck.MacroNames[m]))
                m_index.insert(deck.MacroNames[m], m);
        }
        for (int32_t m = 0; m < deck.MacroNames.size(); ++m) {
            const auto [header, last] = deck.MacroRanges[size_t(m)];
            m_params.push_back(ReadMacroParams(deck.MacroLines[header]));
            for (int32_t b = header + 1; b <= last; ++b)
                m_kinds[size_t(b)] = KindOf(deck.MacroLines[b], m_params.back());
        }
    }

    // Appends the line, or what its call expands to, to the result; comment lines are dropped.
    // False after a logged error.
    bool Expand(const QString& text, const QString& origin)
    {
        const std::optional<SplitLine> line = BlockLine(text);
        if (!line)
            return true;
        const int32_t macro = m_index.value(line->Name, -1);
        if (macro < 0)
            return Append(text, origin);
        const QString& name = m_deck.MacroNames[macro];
        if (std::find(m_path.begin(), m_path.end(), macro) != m_path.end())
            return Fail(QStringLiteral("Macro <%1> calls itself, directly or through other macros").arg(name),
                origin);
        if (m_path.size() >= kMacroDepthLimit)
            return Fail(
                QStringLiteral("Macro <%1> nested deeper than %2 levels").arg(name).arg(kMacroDepthLimit),
                origin);
        TStringListD values;
        values.SetCommaText(line->Params);
        m_path.push_back(macro);
        const auto [header, last] = m_deck.MacroRanges[size_t(macro)];
        for (int32_t b = header + 1; b <= last; ++b) {
            if (!ExpandBodyLine(b, m_params[size_t(macro)], values))
                return false;
        }
        m_path.pop_back();
        return true;
    }

    const NewWorkLines& Result() const { return m_out; }

private:
    // A body line without placeholders is the same at every call, so what it is can be known
    // once; one with placeholders is known only after the call's values are put in.
    enum class LineKind : uint8_t { Comment, Plain, Varying };

    LineKind KindOf(const QString& body, const std::vector<MacroParam>& params) const
    {
        for (const MacroParam& param : params) {
            if (!param.Placeholder.isEmpty() && body.contains(param.Placeholder))
                return LineKind::Varying;
        }
        const std::optional<SplitLine> line = BlockLine(body);
        if (!line)
            return LineKind::Comment;
        return m_index.contains(line->Name) ? LineKind::Varying : LineKind::Plain;
    }

    bool ExpandBodyLine(int32_t b, const std::vector<MacroParam>& params, const TStringListD& values)
    {
        const QString& origin = m_deck.MacroOrigins[b];
        switch (m_kinds[size_t(b)]) {
        case LineKind::Comment:
            return true;
        case LineKind::Plain:
            return Append(m_deck.MacroLines[b], origin);
        case LineKind::Varying:
            break;
        }
        const std::optional<QString> body = Substitute(m_deck.MacroLines[b], params, values);
        if (!body)
            return Fail(TooLong(QStringLiteral("characters"), kMacroTextLimit), origin);
        return Expand(*body, origin);
    }

    bool Append(const QString& text, const QString& origin)
    {
        m_out.Append(text, origin);
        if (m_path.empty())
            return true;
        m_text += text.size();
        if (m_out.Lines.size() > kMacroLineLimit)
            return Fail(TooLong(QStringLiteral("lines"), kMacroLineLimit), origin);
        if (m_text > kMacroTextLimit)
            return Fail(TooLong(QStringLiteral("characters"), kMacroTextLimit), origin);
        return true;
    }

    // The body line with every placeholder replaced, case-sensitively, in parameter order; none
    // when the line would outgrow the limit.
    std::optional<QString> Substitute(
        QString line, const std::vector<MacroParam>& params, const TStringListD& values)
    {
        for (size_t k = 0; k < params.size(); ++k) {
            const MacroParam& param = params[k];
            if (param.Placeholder.isEmpty())
                continue;
            const QString value = ParamValue(param, values, qsizetype(k));
            const qsizetype growth
                = line.count(param.Placeholder) * (value.size() - param.Placeholder.size());
            if (line.size() + growth > kMacroTextLimit - m_text)
                return std::nullopt;
            line.replace(param.Placeholder, value);
        }
        return line;
    }

    // Names the macro the script called.
    QString TooLong(const QString& what, qsizetype limit) const
    {
        return QStringLiteral("Macro <%1> expands to more than %2 %3")
            .arg(m_deck.MacroNames[m_path.front()])
            .arg(limit)
            .arg(what);
    }

    bool Fail(const QString& message, const QString& origin)
    {
        m_log.AddProblem(Aborted(message), origin);
        return false;
    }

    const TDeck& m_deck;
    TLog& m_log;
    std::vector<std::vector<MacroParam>> m_params; // per macro
    std::vector<LineKind> m_kinds; // per line of the macro store; headers unused
    QHash<QString, int32_t> m_index; // macro by name
    std::vector<int32_t> m_path; // the macros whose calls are being expanded, outermost first
    NewWorkLines m_out;
    qsizetype m_text = 0; // characters of the expanded lines
};

} // namespace

bool ValidationRun::MacroPass()
{
    Log.SetStatus(QStringLiteral("Validating macros..."));
    Deck.ClearMacros();
    NewWorkLines kept;
    if (const QString failure = DefineMacros(Deck, kept); !failure.isEmpty()) {
        Log.AddProblem(failure);
        return false;
    }
    MacroExpander expander(Deck, Log);
    for (int32_t i = 0; i < kept.Lines.size(); ++i) {
        if (!expander.Expand(kept.Lines[i], kept.Origins[i]))
            return false;
    }
    Deck.WorkLines = expander.Result().Lines;
    Deck.LineOrigins = expander.Result().Origins;
    return true;
}
