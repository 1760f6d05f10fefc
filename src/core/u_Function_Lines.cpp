// Directive lines as text, and the questions the directive tables answer about them.
#include "u_Function_Lines.h"

#include "u_Const.h"
#include "u_DMBase.h"
#include "u_Function_Search.h"
#include "u_Function_Small.h"
#include "u_Function_Text.h"
#include "u_Function_Text_p.h"

#include <algorithm>
#include <array>

namespace {

// Calls onComma(position) for every comma of line outside double quotes and at depth 0 of (), []
// and {} alike, the rule CountTopLevelChar counts by.
template <typename OnComma> void ForEachTopLevelComma(QStringView line, OnComma onComma)
{
    // An opener and its closer share an index, so each kind of bracket keeps its own depth: "(]"
    // raises the round depth and lowers the square one.
    static constexpr char16_t kOpeners[] = u"([{";
    static constexpr char16_t kClosers[] = u")]}";
    std::array<int, 3> depth {};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Every quote flips the state, and the quote itself is skipped along with all it encloses,
        // so brackets and commas inside quotes neither nest nor split.
        if (c == kQuote)
            quoted = !quoted;
        if (quoted || c == kQuote)
            continue;
        // A comma counts only while all three depths are zero; a closer without its opener leaves
        // that depth negative, so no later comma is reported.
        if (c == u',' && depth == std::array<int, 3> {})
            onComma(ToPosition(i));
        if (const qsizetype kind = QStringView(kOpeners).indexOf(c); kind >= 0)
            ++depth[kind];
        else if (const qsizetype closer = QStringView(kClosers).indexOf(c); closer >= 0)
            --depth[closer];
    }
}

// The position of the first "=" of line; 0 when it has none.
int32_t FirstEquals(QStringView line)
{
    // The -1 that indexOf gives for a missing "=" becomes 0 through ToPosition, since positions
    // are 1-based.
    return ToPosition(line.indexOf(u'='));
}

// The 1-based position of the directive's last range template; 0 when it has none.
int LastRangeTemplate(const TKeyword& keyword)
{
    // Searching from the last slot down makes the last range template win when a directive has
    // several.
    for (int slot = KeywordTemplateCount(keyword); slot >= 1; --slot)
        if (keyword.Params[slot - 1] == RangeTemplateId)
            return slot;
    return 0;
}

QString MessagePrefix(QLatin1String kind, QStringView text)
{
    return QLatin1String("Wrong ") + kind + QLatin1String(" <") + text + QLatin1String("> : ");
}

} // namespace

SplitLine SplitDirectiveLine(QStringView line)
{
    // Only the first "=" splits, so an "=" inside the parameters stays there.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return { TrimKeepMarkers(line), QString(), false };
    return { TrimKeepMarkers(line.left(equals)), TrimKeepMarkers(line.mid(equals + 1)), true };
}

std::optional<SplitLine> BlockLine(QStringView text)
{
    const QString trimmed = TrimBlanks(text);
    // Comment lines are recognised on the trimmed text; only the name is upper-cased, and the
    // parameters keep their case.
    if (DMBase().IsCommentLine(trimmed))
        return std::nullopt;
    SplitLine line = SplitDirectiveLine(trimmed);
    line.Name = UpperAscii(line.Name);
    return line;
}

TStringListD SplitParamList(QStringView text)
{
    TStringListD parts;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A comma splits only at parenthesis depth 0 outside quotes. The quote test comes last in
        // the chain below, so parentheses inside quotes are still counted.
        if (c == u',' && depth == 0 && !quoted) {
            parts.append(current);
            current.clear();
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == kQuote)
            quoted = !quoted;
        current += c;
    }
    parts.append(current);
    return parts;
}

QString JoinDirectiveLine(QStringList& parts)
{
    if (parts.isEmpty())
        return QString();
    // The "=" is added to the caller's list, so parts.first() still holds it after the call.
    if (!parts.first().contains(u'='))
        parts.first() += u'=';
    return parts.join(u',');
}

int32_t ParamIndexAtColumn(QStringView line, int32_t column)
{
    // Only the characters before the column count; a column of 1 or less leaves nothing and gives
    // index 1. In "TEXT=1,abc,3" column 8 sees "TEXT=1,", one comma, so index 2; column 3 gives
    // index 1 and, with "=" at 5, the name (0).
    const QStringView before = line.left(std::max(column - 1, 0));
    const int32_t index = CountTopLevelChar(before, u',') + 1;
    const int32_t equals = FirstEquals(line);
    if (index == 1 && equals > 0 && equals >= column)
        return 0;
    return index;
}

ParamBounds ParamSpan(QStringView line, int32_t index)
{
    // Index 0 is found as parameter 1 and is then cut at the "=" below.
    const bool wantName = index == 0;
    if (wantName)
        index = 1;
    ParamBounds bounds;
    // Parameter 1 starts at position 1 with no comma before it; any other start stays 0 until its
    // comma is met, which is how an index past the last parameter keeps (0, 0).
    bounds.start = index == 1 ? 1 : 0;
    int32_t number = 1;
    // After each top-level comma, number is the parameter that begins after it: its start is the
    // comma plus one, and the end of the parameter before is the comma minus one. For
    // "TEXT=1,abc,3" and index 3, the comma at 11 sets start 12.
    ForEachTopLevelComma(line, [&](int32_t comma) {
        ++number;
        if (number == index && bounds.start == 0)
            bounds.start = comma + 1;
        if (number == index + 1 && bounds.end == 0)
            bounds.end = comma - 1;
    });
    // number now holds the parameter count, and the last parameter runs to the end of the line,
    // giving end 12 in that example.
    if (number == index && bounds.end == 0)
        bounds.end = static_cast<int32_t>(line.size());
    // Parameter 1 and the name share the text before the first comma and are cut at the first "=":
    // with equals 5 the name ends at 4 and parameter 1 starts at 6.
    if (index == 1) {
        const int32_t equals = FirstEquals(line);
        if (wantName)
            bounds.end = equals - 1;
        else
            bounds.start = equals + 1;
    }
    return bounds;
}

QString ReplaceRangeParam(QStringView line, int32_t number)
{
    const qsizetype equals = line.indexOf(u'=');
    const QString name = UpperAscii(TrimBlanksView(equals < 0 ? line : line.left(equals)));
    QString params = equals < 0 ? QString() : TrimBlanksView(line.mid(equals + 1)).toString();

    // Only a known directive (code above 0) is looked up; an unknown name falls through to the
    // normalised line.
    const int code = DirectiveCode(name);
    const int rangeSlot = code > 0 ? LastRangeTemplate(*KeywordByCode(code)) : 0;
    if (rangeSlot > 0) {
        // The template slot is turned into a script-parameter position, since earlier templates
        // may stand for several parameters.
        const int32_t position = DescriptorParamPos(code, rangeSlot);
        TStringListD list;
        list.SetCommaText(params);
        // A line with fewer parameters than that position keeps its text; the comma text is
        // rewritten only when an item was replaced.
        if (list.size() >= position) {
            list[position - 1] = QString::number(number);
            params = list.GetCommaText();
        }
    }
    return name + u'=' + params;
}

QStringList DirectiveDefaults(int code)
{
    QStringList defaults;
    const TKeyword* const keyword = KeywordByCode(code);
    if (!keyword)
        return defaults;
    for (int slot = 0; slot < KeywordTemplateCount(*keyword); ++slot) {
        // Templates are reached through the keyword's Params entries, and each one adds Count
        // defaults in slot order.
        const TParaDefault& entry = ParamTemplates[keyword->Params[slot]];
        // Count never exceeds the four default slots; the bound only guards the array.
        for (int k = 0; k < entry.Count && k < TemplateDefaultSlots; ++k)
            defaults.append(ConstText(entry.Defaults[k]));
    }
    return defaults;
}

int32_t DescriptorParamPos(int code, int n)
{
    const TKeyword* const keyword = KeywordByCode(code);
    if (!keyword)
        return 0;
    int32_t position = 1;
    // Only templates before the n-th add their Count; the bound on KeywordParamSlots keeps an n
    // past the table inside Params.
    for (int slot = 0; slot < n - 1 && slot < KeywordParamSlots; ++slot)
        position += ParamTemplates[keyword->Params[slot]].Count;
    return position;
}

QString DirectiveFlagHelp(int code, int32_t templateId)
{
    const TKeyword_flags* const flags = KeywordFlagsByCode(code);
    // A missing flags entry and a different flag template both give the empty text.
    if (!flags || static_cast<uint16_t>(flags->FlagTemplate) != static_cast<uint16_t>(templateId))
        return QString();
    return ConstText(flags->FlagHelp);
}

QString DirectiveSyntax(int code)
{
    const TKeyword* const keyword = KeywordByCode(code);
    if (!keyword)
        return QString();
    const int count = KeywordTemplateCount(*keyword);
    if (count == 0)
        return ConstText(keyword->Name);
    QString params;
    bool optionalOpened = false;
    for (int slot = 1; slot <= count; ++slot) {
        if (!params.isEmpty())
            params += QLatin1String(", ");
        // The brace opens once, before the first slot past Required, and closes after the last
        // slot. Three templates with Required 1 give "NAME=a, {b, c}"; with Required 0 every
        // template is inside.
        if (!optionalOpened && slot > keyword->Required) {
            optionalOpened = true;
            params += u'{';
        }
        params += ConstText(ParamTemplates[keyword->Params[slot - 1]].Description);
    }
    if (optionalOpened)
        params += u'}';
    return ConstText(keyword->Name) + u'=' + params;
}

QString WrongDirectiveMsg(QStringView text)
{
    return MessagePrefix(QLatin1String("directive"), text);
}

QString WrongFunctionMsg(QStringView text)
{
    return MessagePrefix(QLatin1String("function"), text);
}
