// The option lines of the LINK pass: each is checked, and its value goes to the deck (where it
// lasts for the validation) or to the call (where it lasts for the LINK lines of this call).
#include "u_TEngine_LinkPass_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"

#include <limits>

namespace {

// Returns the item with its quotes stripped when IsQuoted finds it quoted, and unchanged
// otherwise; the handlers below use it on single items or on the whole parameter text.
QString Unquoted(const QString& item)
{
    return IsQuoted(item) ? StripQuotes(item) : item;
}

// LINKCOLOR's kind letters in the order of the deck's kinds: font colour, background, font name,
// font size.
constexpr QStringView kLinkColorKinds = u"FBNS";
// The position of 'B' in kLinkColorKinds, so a LINKCOLOR line with only two items sets a
// background colour.
constexpr int32_t kLinkColorBackground = 1;

// LINKCSV's encodings in the order of their codes.
const QStringList& CsvEncodings()
{
    // Built once on first use; a name's index is the code that LinkCsv stores in the deck, so
    // "UTF8" gives 2 and "UTF16BE" gives 4.
    static const QStringList names { "ANSI", "UTF7", "UTF8", "UTF16", "UTF16BE" };
    return names;
}

} // namespace

// Looks up an upper-cased option name in a table built on the first call and kept for the
// program's life, so the returned pointer stays valid; the factories below bind a member pointer
// into a handler, letting one generic handler serve several options.
const LinkPassRun::OptionSpec* LinkPassRun::OptionOf(const QString& name)
{
    using L = const PassLine&;
    const auto deckText = [](QString TDeck::*field, bool emptyAllowed) {
        return
            [field, emptyAllowed](LinkPassRun& p, L line) { return p.DeckText(line, field, emptyAllowed); };
    };
    const auto deckSwitch = [](bool TDeck::*field) {
        return [field](LinkPassRun& p, L line) { return p.DeckSwitch(line, field); };
    };
    const auto callSwitch = [](bool LinkCallState::*field) {
        return [field](LinkPassRun& p, L line) { return p.CallSwitch(line, field); };
    };
    const auto member = [](Outcome (LinkPassRun::*handler)(L)) {
        return [handler](LinkPassRun& p, L line) { return (p.*handler)(line); };
    };
    // Each entry is { Substitute, Deferrable, handler }. Only LINKCSV and LINKREP skip label
    // substitution, and only LINKSEP, LINKNEW, LINKTAB, LINKMULTI and LINKFILTER can be deferred
    // to step 2.
    static const QHash<QString, OptionSpec> options {
        { "LINKSEP", { true, true, member(&LinkPassRun::LinkSep) } },
        { "LINKNEW", { true, true, deckText(&TDeck::LinkNewLine, false) } },
        { "LINKTAB", { true, true, deckText(&TDeck::LinkTab, false) } },
        { "LINKBOOL", { true, false, member(&LinkPassRun::LinkBool) } },
        { "LINKMULTI", { true, true, member(&LinkPassRun::LinkMulti) } },
        { "LINKMULDIS", { true, false, member(&LinkPassRun::LinkMulDis) } },
        { "LINKMULCOPY", { true, false, deckSwitch(&TDeck::LinkMulCopy) } },
        { "LINKFILTER", { true, true, member(&LinkPassRun::LinkFilter) } },
        { "LINKRANDOM", { true, false, member(&LinkPassRun::LinkRandom) } },
        { "LINKCOLOR", { true, false, member(&LinkPassRun::LinkColor) } },
        { "LINKUNI", { true, false, deckSwitch(&TDeck::LinkUni) } },
        { "LINKCSV", { false, false, member(&LinkPassRun::LinkCsv) } },
        { "LINKTRIM", { true, false, deckSwitch(&TDeck::LinkTrim) } },
        { "LINKENCCSV", { true, false, deckText(&TDeck::LinkEncodeCsv, true) } },
        { "LINKENCODE", { true, false, deckText(&TDeck::LinkEncode, true) } },
        { "LINKREP", { false, false, member(&LinkPassRun::LinkRep) } },
        { "LINKSTYLES", { true, false, member(&LinkPassRun::LinkStyles) } },
        { "LINKFONT", { true, false, deckSwitch(&TDeck::LinkFont) } },
        { "LINKEXEC", { true, false, member(&LinkPassRun::LinkExec) } },
        { "LABELMERGE", { true, false, member(&LinkPassRun::LabelMerge) } },
        { "LINKSPLIT", { true, false, member(&LinkPassRun::LinkSplit) } },
        { "LINKFILL", { true, false, member(&LinkPassRun::LinkFill) } },
        { "LINKAUTO", { true, false, deckSwitch(&TDeck::LinkAuto) } },
        { "LINKCACHE", { true, false, callSwitch(&LinkCallState::Cache) } },
        { "LINKADO", { true, false, deckSwitch(&TDeck::LinkAdo) } },
        { "LINKSORT", { true, false, member(&LinkPassRun::LinkSort) } },
        { "LINKPOST", { true, false, member(&LinkPassRun::LinkPost) } },
    };
    const auto found = options.constFind(name);
    return found == options.cend() ? nullptr : &found.value();
}

// The line arrives by value, so the substituted parameters stay local to this option. Substitution
// runs before the deferral test, so a parameter that is still bracketed afterwards names a label
// that is not known yet.
LinkPassRun::Outcome LinkPassRun::HandleOption(const OptionSpec& option, PassLine line)
{
    if (option.Substitute)
        line.Params = ReplaceKnownLabels(line.Params, line.Index);
    if (option.Deferrable && StepOne() && IsBracketed(line.Params)) {
        // Marks the call for a second step and keeps the line, so step 2 meets it again with its
        // labels known.
        m_call.Post = true;
        return Outcome::PassOn;
    }
    return option.Handle(*this, line);
}

// Reports the directive's syntax message followed by the line as written, then drops the line so
// it reaches no later pass.
LinkPassRun::Outcome LinkPassRun::WrongCount(const PassLine& line)
{
    m_run.ReportError(
        WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(line.Name))) + line.Text, line.Index);
    return Outcome::Drop;
}

// Splits the parameters as comma text. A count outside min..max is reported here, and callers then
// simply drop the line; for example, LINKBOOL "Yes,No" gives two items and passes 2..2.
std::optional<TStringListD> LinkPassRun::Items(const PassLine& line, qsizetype min, qsizetype max)
{
    TStringListD items;
    items.SetCommaText(line.Params);
    if (items.size() < min || items.size() > max) {
        WrongCount(line);
        return std::nullopt;
    }
    return items;
}

// Accepts any letter case, because the comparison is made on the upper-cased item; any other value
// is reported as a warning and gives no value.
std::optional<bool> LinkPassRun::Switch(const PassLine& line, const QString& item)
{
    if (IsOnOffText(item))
        return UpperAscii(item) == u"ON";
    m_run.ReportWarningSkipLine(QStringLiteral("Invalid ") + line.Name + QStringLiteral(" switch value <")
            + item + QStringLiteral(">, only ON/OFF are accepted"),
        line.Index);
    return std::nullopt;
}

// Needs exactly one item. A bad count or a bad switch value leaves the deck field as it was, and
// the line is always dropped.
LinkPassRun::Outcome LinkPassRun::DeckSwitch(const PassLine& line, bool TDeck::*field)
{
    if (const auto items = Items(line, 1, 1)) {
        if (const std::optional<bool> on = Switch(line, items->at(0)))
            m_deck.*field = *on;
    }
    return Outcome::Drop;
}

// Works like DeckSwitch, but the value lives in m_call and so lasts only for this call's LINK
// lines.
LinkPassRun::Outcome LinkPassRun::CallSwitch(const PassLine& line, bool LinkCallState::*field)
{
    if (const auto items = Items(line, 1, 1)) {
        if (const std::optional<bool> on = Switch(line, items->at(0)))
            m_call.*field = *on;
    }
    return Outcome::Drop;
}

// The whole parameter text, commas and quotes included, becomes the value, after any label
// substitution.
LinkPassRun::Outcome LinkPassRun::DeckText(const PassLine& line, QString TDeck::*field, bool emptyAllowed)
{
    if (line.Params.isEmpty() && !emptyAllowed)
        return WrongCount(line);
    m_deck.*field = line.Params;
    return Outcome::Drop;
}

// Without a pair of backslashes, the separator is the first character, so both ";" and ";;" give
// ';'.
LinkPassRun::Outcome LinkPassRun::LinkSep(const PassLine& line)
{
    const QString& text = line.Params;
    if (text.isEmpty())
        return WrongCount(line);
    // "\9\" names the separator by its character code.
    const qsizetype first = text.indexOf(u'\\');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'\\', first + 1);
    if (second < 0) {
        m_deck.LinkSeparator = text[0];
        return Outcome::Drop;
    }
    const std::optional<int32_t> code
        = TryStrToInt(TrimBlanks(QStringView(text).sliced(first + 1, second - first - 1)));
    if (code && *code >= 0 && *code <= 0xFFFF)
        m_deck.LinkSeparator = QChar(char16_t(*code));
    return Outcome::Drop;
}

// Needs exactly two items: the text used for true, then the text for false, each with its quotes
// removed.
LinkPassRun::Outcome LinkPassRun::LinkBool(const PassLine& line)
{
    if (const auto items = Items(line, 2, 2)) {
        m_deck.LinkTrue = Unquoted(items->at(0));
        m_deck.LinkFalse = Unquoted(items->at(1));
    }
    return Outcome::Drop;
}

// The whole unquoted parameter text is one entry, so "Qty,3" is stored as a single entry; the same
// text also goes to the main window.
LinkPassRun::Outcome LinkPassRun::LinkMulti(const PassLine& line)
{
    if (line.Params.isEmpty())
        return WrongCount(line);
    m_deck.AddLinkMultiField(Unquoted(line.Params));
    MainWindow().SetDirectEditMultiField(Unquoted(line.Params));
    ShowHintOnce(HintLinkMultiCopies);
    // No linked file has used the entries yet.
    m_deck.LinkMultiOff = false;
    return Outcome::Drop;
}

// Appends every item, keeping duplicates, and turns LINKMULCOPY off. A LINKMULCOPY ON line placed
// later can turn it back on, so the order of these lines matters.
LinkPassRun::Outcome LinkPassRun::LinkMulDis(const PassLine& line)
{
    if (const auto items = Items(line, 1, std::numeric_limits<qsizetype>::max())) {
        for (const QString& item : *items)
            m_deck.LinkMulDisFields.append(Unquoted(item));
        m_deck.LinkMulCopy = false;
    }
    return Outcome::Drop;
}

LinkPassRun::Outcome LinkPassRun::LinkFilter(const PassLine& line)
{
    const QString condition = Unquoted(line.Params);
    // Only CLEAR, in any case, or a condition holding an operator character is accepted; every
    // stored filter must then match for a row to be linked.
    if (UpperAscii(condition) != u"CLEAR" && !HasOperatorChar(condition))
        return WrongCount(line);
    m_deck.AddLinkFilter(condition);
    return Outcome::Drop;
}

// Reads the trimmed whole text rather than comma items, so "ON,x" is rejected. A bad value is
// reported through WrongCount, not through Switch's warning.
LinkPassRun::Outcome LinkPassRun::LinkRandom(const PassLine& line)
{
    const QString value = UpperAscii(TrimBlanks(line.Params));
    if (value != u"ON" && value != u"OFF")
        return WrongCount(line);
    m_deck.LinkRandom = value == u"ON";
    return Outcome::Drop;
}

// Takes two or three items: two values, then an optional kind letter whose index in "FBNS" is the
// kind, so "S" gives 3. An empty letter, or one of more than one character, gives -1 and is
// reported.
LinkPassRun::Outcome LinkPassRun::LinkColor(const PassLine& line)
{
    const auto items = Items(line, 2, 3);
    if (!items)
        return Outcome::Drop;
    int32_t kind = kLinkColorBackground;
    if (items->size() == 3) {
        const QString letter = UpperAscii(items->at(2));
        kind = letter.size() == 1 ? int32_t(kLinkColorKinds.indexOf(letter[0])) : -1;
        if (kind < 0) {
            m_run.ReportError(QStringLiteral("Invalid LINKCOLOR parameter <") + items->at(2)
                    + QStringLiteral(">, only F/B/N/S (or none) are accepted"),
                line.Index);
            return Outcome::Drop;
        }
    }
    m_deck.AddLinkColor(Unquoted(items->at(0)), Unquoted(items->at(1)), kind);
    return Outcome::Drop;
}

LinkPassRun::Outcome LinkPassRun::LinkCsv(const PassLine& line)
{
    const auto items = Items(line, 1, 1);
    if (!items)
        return Outcome::Drop;
    // The item is trimmed and upper-cased first, so " utf16be " gives code 4; a name not in the
    // list is reported as a wrong count.
    const qsizetype code = CsvEncodings().indexOf(UpperAscii(TrimBlanks(items->at(0))));
    if (code < 0)
        return WrongCount(line);
    m_deck.LinkCsvEncoding = uint8_t(code);
    return Outcome::Drop;
}

// Items are kept as written, with no unquoting and no label substitution, and are applied in the
// order of the lines. Only the exact pairs "<"→"&lt;" and ">"→"&gt;" set the keep flags.
LinkPassRun::Outcome LinkPassRun::LinkRep(const PassLine& line)
{
    if (const auto items = Items(line, 2, 2)) {
        const QString& from = items->at(0);
        const QString& to = items->at(1);
        m_call.Replacements.emplace_back(from, to);
        if (from == u"<" && to == u"&lt;")
            m_call.KeepLessThan = true;
        if (from == u">" && to == u"&gt;")
            m_call.KeepGreaterThan = true;
    }
    return Outcome::Drop;
}

LinkPassRun::Outcome LinkPassRun::LinkStyles(const PassLine& line)
{
    // Allows as many items as LinkStyleTags has slots; item k overwrites slot k, and slots past
    // the last item keep their earlier values.
    if (const auto items = Items(line, 1, qsizetype(m_deck.LinkStyleTags.size()))) {
        for (qsizetype k = 0; k < items->size(); ++k)
            m_deck.LinkStyleTags[size_t(k)] = items->at(k);
    }
    return Outcome::Drop;
}

// Every item is stored unquoted; AppendLinkExecLines later treats each one either as a field name
// or as a directive template.
LinkPassRun::Outcome LinkPassRun::LinkExec(const PassLine& line)
{
    if (const auto items = Items(line, 1, std::numeric_limits<qsizetype>::max())) {
        for (const QString& item : *items)
            m_deck.LinkExecFields.append(Unquoted(item));
    }
    return Outcome::Drop;
}

LinkPassRun::Outcome LinkPassRun::LabelMerge(const PassLine& line)
{
    // The line goes on to the label pass, which reports a bad value once; every call of this
    // pass meets it again, so here it only switches the call's merging.
    TStringListD items;
    items.SetCommaText(line.Params);
    // Only a single ON/OFF item changes the call's merging; anything else leaves it as it was and
    // reports nothing here.
    if (items.size() == 1 && IsOnOffText(items[0]))
        m_call.LabelMerge = UpperAscii(items[0]) == u"ON";
    return Outcome::PassOn;
}

LinkPassRun::Outcome LinkPassRun::LinkSplit(const PassLine& line)
{
    // Needs exactly three items, each an upper-cased "|"-separated list of field names;
    // SplitLinkValues reads lists 0, 1 and 2 in that order.
    if (const auto items = Items(line, 3, 3)) {
        for (size_t k = 0; k < m_call.SplitFields.size(); ++k)
            m_call.SplitFields[k] = UpperAscii(items->at(qsizetype(k))).split(u'|');
        m_call.Split = true;
    }
    return Outcome::Drop;
}

LinkPassRun::Outcome LinkPassRun::LinkFill(const PassLine& line)
{
    const auto items = Items(line, 1, 2);
    if (!items)
        return Outcome::Drop;
    // An invalid switch is reported but does not stop the line: the column count below is still
    // set.
    if (const std::optional<bool> on = Switch(line, items->at(0)))
        m_deck.LinkFill = *on;
    // A missing or non-numeric second item gives 0 columns.
    m_deck.LinkFillColumns = items->size() == 2 ? TryStrToInt(items->at(1)).value_or(0) : 0;
    // Every row is padded to this many cells: a sheet's own column limit bounds it.
    constexpr int32_t kMaxFillColumns = 16384;
    if (m_deck.LinkFillColumns > kMaxFillColumns) {
        // For example, "ON,20000" is reported and its column count reset to 0, while LinkFill
        // stays on.
        m_run.ReportError(QStringLiteral("Invalid LINKFILL columns <") + items->at(1)
                + QStringLiteral(">, at most %1 are accepted").arg(kMaxFillColumns),
            line.Index);
        m_deck.LinkFillColumns = 0;
    }
    return Outcome::Drop;
}

LinkPassRun::Outcome LinkPassRun::LinkSort(const PassLine& line)
{
    const auto items = Items(line, 1, 2);
    if (!items)
        return Outcome::Drop;
    const QString flags = items->size() == 2 ? UpperAscii(items->at(1)) : QString();
    if (!IsFlagsText(flags, u"DN", false)) {
        m_run.ReportError(QStringLiteral("Invalid LINKSORT parameter <") + items->at(1)
                + QStringLiteral(">, only D/N are accepted"),
            line.Index);
        return Outcome::Drop;
    }
    // A later LINKSORT line replaces the field but can only add the D and N orders.
    m_call.SortField = Unquoted(items->at(0));
    // Once on, an order stays on for the rest of the call.
    m_call.SortDescending = m_call.SortDescending || flags.contains(u'D');
    m_call.SortNumeric = m_call.SortNumeric || flags.contains(u'N');
    return Outcome::Drop;
}

// Needs exactly one ON/OFF item; a bad count or value drops the line without touching m_call.Post.
LinkPassRun::Outcome LinkPassRun::LinkPost(const PassLine& line)
{
    const auto items = Items(line, 1, 1);
    if (!items)
        return Outcome::Drop;
    const std::optional<bool> on = Switch(line, items->at(0));
    if (!on)
        return Outcome::Drop;
    m_call.Post = *on;
    // Step 2 starts without it and must meet it again.
    return *on && StepOne() ? Outcome::PassOn : Outcome::Drop;
}
