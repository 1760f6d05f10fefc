// The deck's registries: labels, names of labels not found, missing fonts, FONTCHANGE, macros,
// ICON keys, tags, DISPLAY sheets, HTMLKEY and HTMLIMAGE entries and the LINK lists.
#include "u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck_Build.h"
#include "deck/u_TDisplayData.h"

#include <QPainter>

#include <cmath>

namespace {

// The character that pads icon keys to a fixed length; GetIconFile treats a trailing run of it as
// not part of the key.
constexpr QChar kIconPad(255);

// Linear search comparing whole strings without regard to letter case; gives the first matching
// index, or -1 for an empty list or no match.
qsizetype IndexOfNoCase(const QStringList& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Appends name unless the list holds it, letter case ignored.
void AppendUnlessPresent(QStringList& list, const QString& name)
{
    if (IndexOfNoCase(list, name) < 0)
        list.append(name);
}

// The card's padded digits followed by the upper-cased tag, so each card and tag pair gets one key
// and tag case never matters; TagKeyCard and TagListText read the first 8 characters as the card.
QString TagKey(int32_t card, const QString& tag)
{
    return ZeroPadInt8(card) + UpperAscii(tag);
}

// The card number of a tag key as written: its 8 padded digits without the padding.
QString TagKeyCard(const QString& key)
{
    QString card = key.left(8);
    // At least one character is kept, so a card written as all zeros comes back as "0" rather than
    // empty.
    while (card.size() > 1 && card.startsWith(u'0'))
        card.remove(0, 1);
    return card;
}

// Digits in front of the decimal point of a value as ZeroPadFloat writes it.
qsizetype IntegerDigits(double value)
{
    // The absolute value is written, so a minus sign is never counted as a digit; text without a
    // point counts whole.
    const QString text = ZeroPadFloat(0, std::abs(value));
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? text.size() : point;
}

// The file name without folder ("/" or "\") and extension, lower-cased.
QString SheetName(const QString& fileName)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole name;
    // "art\Sheets/Main.png" gives "main".
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return StripFileExt(QStringView(fileName).mid(slash + 1)).toLower();
}

QString HtmlKeyText(const QString& key, bool keepCase)
{
    // Keys not kept in their case are upper-cased on both store and lookup, so "red" and "RED"
    // meet in one entry.
    return keepCase ? key : UpperAscii(key);
}

bool IsLinkColorKind(int32_t kind)
{
    // Kinds 0 to 3 select a LINK colour list; every method here ignores any other kind.
    return kind >= 0 && kind < 4;
}

} // namespace

// ---- Labels -------------------------------------------------------------------------------

void TDeck::SetLabel(const QString& name, const QString& value)
{
    Labels.Set(EnsureBracketed(name), value);
}

// Builds a "|"-separated sequence under the label: the first element creates the label, and adding
// "b" to a label holding "a" gives "a|b".
void TDeck::AddSequenceElement(const QString& label, const QString& element)
{
    const QString name = EnsureBracketed(label);
    const qsizetype index = Labels.IndexOf(name);
    if (index < 0) {
        Labels.Add(name, element);
        return;
    }
    // Taken out of the list first, so that the value is appended to in place: long sequences
    // would otherwise be copied for every element.
    QString value = Labels.Value(index);
    Labels.SetValue(index, QString());
    value += u'|';
    value += element;
    Labels.SetValue(index, value);
}

void TDeck::AddCommandLineLabels()
{
    const TDMBase& options = DMBase();
    // Names and values are paired by position; a name or value without a partner is dropped.
    const qsizetype count = std::min(options.LabelSwitchNames.size(), options.LabelSwitchValues.size());
    for (qsizetype i = 0; i < count; ++i)
        Labels.Add(options.LabelSwitchNames[i], options.LabelSwitchValues[i]);
}

// ---- Names of labels not found, missing fonts, FONTCHANGE, macros -------------------------

void TDeck::AddLinkField(const QString& name)
{
    AppendUnlessPresent(LinkFields, name);
}

void TDeck::AddLinkFieldsFromLine(QStringView parameters)
{
    TStringListD items;
    items.SetCommaText(parameters);
    // Item 0 of the comma list is not a field name; "x,Name,Cost" adds Name and Cost.
    for (qsizetype i = 1; i < items.size(); ++i)
        AddLinkField(items[i]);
}

QString TDeck::GetLinkFieldsText() const
{
    // With no fields gathered yet, three generic field names stand in.
    return LinkFields.isEmpty() ? QStringLiteral("Field1,Field2,Field3") : LinkFields.join(u',');
}

void TDeck::AddMissingFont(const QString& name)
{
    AppendUnlessPresent(MissingFonts, name);
}

void TDeck::AddMissingLabel(const QString& name)
{
    AppendUnlessPresent(MissingLabels, name);
}

void TDeck::SetFontChange(const QString& oldName, const QString& newName)
{
    FontChanges.Set(oldName, newName);
}

QString TDeck::ChangedFontName(const QString& name) const
{
    const QString* changed = FontChanges.Find(name);
    // A font with no FONTCHANGE entry keeps its own name.
    return changed ? *changed : name;
}

void TDeck::ClearMacros()
{
    // The four macro lists are cleared together so none keeps entries the others have lost.
    MacroNames.clear();
    MacroRanges.clear();
    MacroLines.clear();
    MacroOrigins.clear();
}

// ---- ICON keys ----------------------------------------------------------------------------

void TDeck::SetIcon(const QString& key, const QString& file, const TIconData& data)
{
    // Set returns the key's index; an index already inside m_iconData means a known key whose data
    // is replaced, otherwise the key is new and its data is appended at that same index.
    const qsizetype i = m_iconFiles.Set(key, file);
    if (size_t(i) < m_iconData.size()) {
        m_iconData[size_t(i)] = data;
        return;
    }
    m_iconData.push_back(data);
    const int32_t length = int32_t(key.size());
    // The minimum starts at 0, so the first icon sets it outright instead of taking min with 0;
    // the maximum bounds the probes in GetIconFile.
    m_minIconKeyLength = m_iconData.size() == 1 ? length : std::min(m_minIconKeyLength, length);
    m_maxIconKeyLength = std::max(m_maxIconKeyLength, length);
}

QString TDeck::GetIconFile(const QString& key, int32_t length) const
{
    // Without a pad length the key must match a stored key as m_iconFiles compares names.
    if (length <= 0) {
        const QString* file = m_iconFiles.Find(key);
        return file ? *file : QString();
    }
    // Longer than the padding, the key matches only itself.
    if (key.size() > length) {
        const qsizetype i = m_iconFiles.IndexOf(key);
        // Name(i) is compared exactly because IndexOf may find a key differing only in case.
        return (i >= 0 && m_iconFiles.Name(i) == key) ? m_iconFiles.Value(i) : QString();
    }
    // Padded keys are equal when they differ only in trailing pad characters, so each stored
    // key that can match is the key without its trailing pads plus some pads: a few hash probes.
    // Stored keys are unique without regard to case, so each probe has one candidate.
    QString probe = key;
    while (probe.endsWith(kIconPad))
        probe.chop(1);
    qsizetype best = -1;
    // Probes run from the stripped key up to the pad length or the longest stored key; key "AB"
    // with length 4 and longest key 3 tries "AB" and "AB" plus one pad, and the lowest index, the
    // earliest stored, wins.
    for (; probe.size() <= std::min(length, m_maxIconKeyLength); probe += kIconPad) {
        const qsizetype i = m_iconFiles.IndexOf(probe);
        if (i >= 0 && m_iconFiles.Name(i) == probe && (best < 0 || i < best))
            best = i;
    }
    return best < 0 ? QString() : m_iconFiles.Value(best);
}

TIconData TDeck::GetIconData(const QString& key) const
{
    const qsizetype i = m_iconFiles.IndexOf(key);
    // Data shares the index of its key in m_iconFiles; an unknown key gives default data.
    return i < 0 ? TIconData {} : m_iconData[size_t(i)];
}

void TDeck::ClearIcons()
{
    // Both lengths return to 0 so the next SetIcon treats its key as the first.
    m_iconFiles.Clear();
    m_iconData.clear();
    m_minIconKeyLength = 0;
    m_maxIconKeyLength = 0;
}

// ---- Tags ---------------------------------------------------------------------------------

void TDeck::SetTagValue(int32_t card, const QString& tag, double value)
{
    const QString name = UpperAscii(tag);
    // TagNames stays sorted and free of duplicates without regard to case: the name is inserted
    // only where lower_bound finds no equal entry.
    const auto place = std::lower_bound(TagNames.begin(), TagNames.end(), name, NameLessNoCase());
    if (place == TagNames.end() || NameLessNoCase()(name, *place))
        TagNames.insert(place, name);
    // Setting a tag again for the same card replaces its value.
    TagValues.insert_or_assign(TagKey(card, name), TObjFloat(value));
}

double TDeck::GetTagValue(int32_t card, const QString& tag) const
{
    const auto found = TagValues.find(TagKey(card, tag));
    // A tag never set for the card reads as 0.
    return found == TagValues.end() ? 0.0 : found->second.Value;
}

void TDeck::AddTagSchema(const QString& tags, const QString& schema, const QString& schemaName)
{
    TagSchemas.emplace_back(UpperAscii(tags), TObjStringDuo(schema, schemaName));
}

QString TDeck::GetTagSchema(int32_t i, int32_t part) const
{
    // Part 1 is the upper-cased tag text, 2 the schema, 3 its name; any other part or an index
    // outside the list gives empty text.
    if (i < 0 || size_t(i) >= TagSchemas.size())
        return {};
    const auto& [tags, schema] = TagSchemas[size_t(i)];
    switch (part) {
    case 1:
        return tags;
    case 2:
        return schema.Str1;
    case 3:
        return schema.Str2;
    default:
        return {};
    }
}

void TDeck::AddTagFilter(const QString& tag, QStringView value, QStringView position)
{
    const auto number = TryStrToFloat(value);
    const auto cardPosition = TryStrToInt(position);
    // A filter whose value or position does not parse as a number is dropped without notice.
    if (number && cardPosition)
        TagFilters.emplace_back(UpperAscii(tag), TObjIntFloat(*cardPosition, *number));
}

QString TDeck::TagListText() const
{
    QStringList lines;
    // With no tag values, the list names each card from 1 up to Cards, at most RangeExpansionLimit
    // lines.
    if (TagValues.empty()) {
        const int32_t cards = std::min(Cards, RangeExpansionLimit);
        for (int32_t card = 1; card <= cards; ++card)
            lines.append(QStringLiteral("CARD ") + QString::number(card));
        return lines.join(u'\n');
    }
    qsizetype cardWidth = 0;
    qsizetype valueWidth = 0;
    // Widths are found over all entries first so the columns line up: cards 7 and 12 make the card
    // column two digits, showing 7 as "07".
    for (const auto& [key, value] : TagValues) {
        cardWidth = std::max(cardWidth, TagKeyCard(key).size());
        valueWidth = std::max(valueWidth, IntegerDigits(value.Value));
    }
    for (const auto& [key, value] : TagValues) {
        // A value of 0 shows as a single space; any other is bracketed and padded to the widest
        // integer part.
        const QString shown = value.Value == 0
            ? QStringLiteral(" ")
            : QStringLiteral(" (") + ZeroPadFloat(int32_t(valueWidth), value.Value) + QStringLiteral(") ");
        lines.append(key.mid(8) + shown + PadLeft(TagKeyCard(key), int32_t(cardWidth), u'0'));
    }
    return lines.join(u'\n');
}

void TDeck::ClearTags()
{
    TagValues.clear();
    TagNames.clear();
    TagSchemas.clear();
    TagFilters.clear();
}

// ---- DISPLAY sheets -----------------------------------------------------------------------

TDisplayData& TDeck::AddDisplayItem(const QString& fileName, const TDisplayData& values)
{
    // The values are copied into a heap object owned by the list; the returned reference lets the
    // caller fill it in and stays valid as the vector grows, since the unique_ptr keeps the object
    // in place.
    DisplayItems.emplace_back(fileName, std::make_unique<TDisplayData>(values));
    return *DisplayItems.back().second;
}

TDisplayData* TDeck::GetDisplayData(int32_t i) const
{
    // An index outside the list gives null.
    return (i >= 0 && size_t(i) < DisplayItems.size()) ? DisplayItems[size_t(i)].second.get() : nullptr;
}

QString TDeck::GetDisplayName(int32_t i) const
{
    return (i >= 0 && size_t(i) < DisplayItems.size()) ? DisplayItems[size_t(i)].first : QString();
}

QString TDeck::DisplayRangeOf(const QString& name) const
{
    const QString wanted = name.toLower();
    // Searched from the newest item back, so a later DISPLAY of the same sheet wins; names compare
    // by lower-case base name, so "C:\x\Deck.htm" matches "deck".
    for (auto item = DisplayItems.rbegin(); item != DisplayItems.rend(); ++item)
        if (SheetName(item->first) == wanted)
            return item->second->Range;
    return {};
}

void TDeck::ClearDisplay()
{
    DisplayItems.clear();
}

// ---- HTMLKEY and HTMLIMAGE ----------------------------------------------------------------

QString TDeck::SetHtmlKey(const QString& key, const QString& text, bool fontOnMatch, bool noBreak, bool regExpr,
    bool caseSensitive, const QString& to, const QString& from, const QString& fontName,
    const QString& replaceChar)
{
    // Regular-expression keys keep their case, since upper-casing a pattern would change escapes
    // such as \d into \D.
    const QString name = HtmlKeyText(key, caseSensitive || regExpr);
    if (regExpr) {
        // Matches rewritten into a template see the whole text at once; plain replacements
        // take the shortest match on one line.
        QRegularExpression::PatternOptions options = replaceChar.isEmpty()
            ? QRegularExpression::InvertedGreedinessOption
            : QRegularExpression::DotMatchesEverythingOption;
        if (!caseSensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        QRegularExpression pattern(name, options);
        // An invalid pattern returns its error text before the key is added or changed; success
        // returns empty text.
        if (!pattern.isValid())
            return pattern.errorString();
        pattern.optimize();
        m_htmlKeyPatterns.insert(name, pattern);
    } else {
        // A plain key drops any pattern compiled when the same key was set as an expression.
        m_htmlKeyPatterns.remove(name);
    }
    // m_htmlKeyIndex maps a key to its place in m_htmlKeys; a new key is appended, keeping the
    // order of definition, and a known key is updated in place without moving.
    const qsizetype i = m_htmlKeyIndex.value(name, -1);
    if (i < 0) {
        m_htmlKeyIndex.insert(name, qsizetype(m_htmlKeys.size()));
        m_htmlKeys.emplace_back(name,
            TObjStrBool(text, to, from, fontName, replaceChar, QString(), fontOnMatch, noBreak, regExpr,
                caseSensitive, 0));
        return {};
    }
    TObjStrBool& entry = m_htmlKeys[size_t(i)].second;
    entry.Text = text;
    entry.Str1 = to;
    entry.Str2 = from;
    entry.Str3 = fontName;
    entry.Str4 = replaceChar;
    entry.Flag1 = fontOnMatch;
    entry.Flag2 = noBreak;
    entry.Flag3 = regExpr;
    entry.Flag4 = caseSensitive;
    return {};
}

void TDeck::DeleteHtmlKey(const QString& key, bool caseSensitive)
{
    const qsizetype i = m_htmlKeyIndex.value(HtmlKeyText(key, caseSensitive), -1);
    if (i < 0)
        return;
    // The pattern is removed under the stored key before the entry is erased.
    m_htmlKeyPatterns.remove(m_htmlKeys[size_t(i)].first);
    m_htmlKeys.erase(m_htmlKeys.begin() + i);
    // Every later key moved up one place.
    m_htmlKeyIndex.clear();
    for (size_t k = 0; k < m_htmlKeys.size(); ++k)
        m_htmlKeyIndex.insert(m_htmlKeys[k].first, qsizetype(k));
}

void TDeck::ClearHtmlKeys()
{
    // All three HTMLKEY structures are cleared together so the index never points past the list.
    m_htmlKeys.clear();
    m_htmlKeyIndex.clear();
    m_htmlKeyPatterns.clear();
}

QString TDeck::WrapInFontTag(const QString& text, const QString& fontName)
{
    if (fontName.isEmpty())
        return text;
    // "B" and text "x" give "<B>x</B>"; an empty font name leaves the text as it is.
    return u'<' + fontName + u'>' + text + QStringLiteral("</") + fontName + u'>';
}

void TDeck::SetHtmlImage(const THImage& image)
{
    THImage entry = image;
    // The key is stored upper-cased unless the image is case-sensitive; a known key is overwritten
    // in place, else a new copy is added.
    entry.Key = HtmlKeyText(image.Key, image.CaseSensitive);
    if (THImage* known = HtmlImages.GetItem(HtmlImages.IndexOfName(entry.Key)))
        *known = entry;
    else
        HtmlImages.Add(std::make_unique<THImage>(entry));
}

void TDeck::DeleteHtmlImage(const QString& key)
{
    HtmlImages.Delete(HtmlImages.IndexOfName(UpperAscii(key)));
}

void TDeck::DeleteHtmlFont(const QString& tag)
{
    HtmlFonts->Delete(HtmlFonts->IndexOf(tag));
}

// ---- LINK lists ---------------------------------------------------------------------------

void TDeck::AddLinkColor(const QString& label, const QString& field, int32_t kind)
{
    if (IsLinkColorKind(kind))
        LinkColors[size_t(kind)].append(UpperAscii(label) + u',' + UpperAscii(field));
}

int32_t TDeck::FindLinkColor(const QString& field, int32_t kind) const
{
    if (!IsLinkColorKind(kind))
        return -1;
    const QStringList& entries = LinkColors[size_t(kind)];
    // Searched from the newest entry back, so the last colour given for a field wins; only the
    // text after the first comma is compared.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QStringView entry = entries[i];
        if (entry.mid(entry.indexOf(u',') + 1).compare(field, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    }
    return -1;
}

QString TDeck::GetLinkColorLabel(int32_t i, int32_t kind) const
{
    if (!IsLinkColorKind(kind))
        return {};
    // An index outside the list gives an empty entry and so an empty label.
    const QString entry = LinkColors[size_t(kind)].value(i);
    return entry.left(entry.indexOf(u','));
}

void TDeck::ClearLinkColors()
{
    for (QStringList& entries : LinkColors)
        entries.clear();
}

void TDeck::AddLinkFilter(const QString& text)
{
    // "CLEAR" in any letter case empties the filters instead of being added as one.
    if (UpperAscii(text) == u"CLEAR")
        LinkFilters.clear();
    else
        AppendUnlessPresent(LinkFilters, text);
}

void TDeck::AddLinkMultiField(const QString& name)
{
    AppendUnlessPresent(LinkMultiFields, name);
}

int32_t TDeck::IndexOfLinkMultiField(const QString& name) const
{
    return int32_t(IndexOfNoCase(LinkMultiFields, UpperAscii(name)));
}

void TDeck::AddCounterLog(int32_t card, const QString& counter, const QString& value)
{
    // Each entry reads as "12) NAME ==> value".
    CounterLog.append(QString::number(card) + QStringLiteral(") ") + counter + QStringLiteral(" ==> ") + value);
}

QString TDeck::ReplaceLabelNames(const QString& text) const
{
    QString out = text;
    // Names are replaced in stored order without regard to case, so a value put in by one label
    // can itself be replaced by a later label's name.
    for (qsizetype i = 0; i < Labels.Names().size(); ++i)
        out.replace(Labels.Names()[i], Labels.Values()[i], Qt::CaseInsensitive);
    return out;
}

void TDeck::AddCopyRegion(const QImage& bitmap, const QString& range, const QRect& target, const QRect& source)
{
    // An empty target or source rectangle stores nothing.
    if (target.isEmpty() || source.isEmpty())
        return;
    // The source area is cut out once, converted and, when its size differs, stretched to the
    // target ignoring aspect ratio, so pasting later is a plain draw.
    QImage pixels = bitmap.copy(source).convertToFormat(QImage::Format_RGB888);
    if (pixels.size() != target.size())
        pixels = pixels.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    CopyRegions.push_back({ range, target, std::move(pixels) });
}

void TDeck::ClearCopyRegions() { CopyRegions.clear(); }

void TDeck::PasteCopyRegions(QImage& bitmap, int32_t card) const
{
    QPainter painter;
    // The painter starts only when a region applies, so a card outside every range leaves the
    // bitmap untouched; regions draw in the order added, later ones on top.
    for (const CopyRegion& region : CopyRegions) {
        if (!CardInRange(region.Cards, card, LastCard))
            continue;
        if (!painter.isActive())
            painter.begin(&bitmap);
        painter.drawImage(region.Target, region.Pixels);
    }
}
