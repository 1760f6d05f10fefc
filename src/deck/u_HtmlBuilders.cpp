/*
 * Turns the tags of the deck's HTML font table in a text into styled HTML. It can also shrink font
 * sizes by a decrement, and it builds table cells, table style blocks and a paragraph style.
 * BuildHtmlFontTags finds where each non-table tag first appears (TagPlaces) and lets one
 * TagBuilder rewrite every occurrence in that order. The builder remembers whether any row
 * produced ul or ol, so list items can be split on "<br>" once all tags are done. KeepSize shares
 * deck.HtmlFixedSize across calls, so one call's sizes can carry into the next.
 */
#include "u_HtmlBuilders.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Text.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// BuildParagraphStyle divides font size times deck.HtmlFontFactor by this to get CSS pixels.
constexpr double kCssFontDivisor = 2.26;
// Suffix of a tag's second variant, "<name_secondary_font>"; it uses the same row but loses
// "height:100vh; ".
const QString kSecondary = QStringLiteral("_secondary_font");

// Where the size of a style's font declaration stands: between "font:" and the next "px ".
struct SizeSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
};

// Only the first "font:" counts, and the span starts 5 characters after it. In "font:12px Arial"
// the span is Start 5, Length 2. There is no span without "font:" or without a later "px ".
std::optional<SizeSpan> FontSizeSpan(const QString& style)
{
    const qsizetype font = style.indexOf(u"font:");
    if (font < 0)
        return std::nullopt;
    const qsizetype start = font + 5;
    const qsizetype end = style.indexOf(u"px ", start);
    if (end < 0)
        return std::nullopt;
    return SizeSpan { start, end - start };
}

// Gives nothing when there is no span or when its text does not parse as a number.
std::optional<double> FontSizeOf(const QString& style)
{
    const std::optional<SizeSpan> span = FontSizeSpan(style);
    if (!span)
        return std::nullopt;
    return TryStrToFloat(QStringView(style).mid(span->Start, span->Length));
}

// A style without a size span is left as it is.
void SetFontSize(QString& style, double size)
{
    if (const std::optional<SizeSpan> span = FontSizeSpan(style))
        style.replace(span->Start, span->Length, FloatToCssValue(size));
}

// The style with its size less decrement, when it has a size; ratio follows.
void DecreaseFontSize(QString& style, double decrement, double& ratio)
{
    // A zero size is skipped, which keeps the ratio's division defined. For example, 12 with
    // decrement 2 becomes 10 and ratio becomes 10/12.
    const std::optional<double> size = FontSizeOf(style);
    if (!size || *size == 0)
        return;
    SetFontSize(style, *size - decrement);
    ratio = (*size - decrement) / *size;
}

// A style attribute without its closing quote, for declarations to follow.
QString Unclosed(const QString& style)
{
    // Callers append their declarations and then a new closing quote.
    return style.endsWith(u'"') ? style.chopped(1) : style;
}

QString Tagged(const QString& name)
{
    return u'<' + name + u'>';
}

QString Closing(const QString& name)
{
    return QStringLiteral("</") + name + u'>';
}

// The horizontal transform origin that keeps the text's alignment: "0%", "50%" or "100%".
QString HorizontalOrigin(const QString& style)
{
    // Only exact declarations with a trailing "; " match; any other style gives an empty origin.
    if (style.contains(u"text-align:left; "))
        return QStringLiteral("0%");
    if (style.contains(u"text-align:center; ") || style.contains(u"text-align:justify; "))
        return QStringLiteral("50%");
    if (style.contains(u"text-align:right; "))
        return QStringLiteral("100%");
    return {};
}

// The decrement for a P tag: in proportion of its size to the main tag's.
double ScaleForTag(const TDeck& deck, const QString& mainTag, const QString& name, double decrement)
{
    // For example, a main size of 20, a tag size of 10 and a decrement of 4 give 2. An unknown
    // tag, or a main size of 0, falls back to the plain decrement.
    const int32_t main = deck.HtmlFonts->IndexOf(mainTag);
    const int32_t row = deck.HtmlFonts->IndexOf(name);
    if (main < 0 || row < 0 || deck.HtmlFonts->Size(main) == 0)
        return decrement;
    return decrement * deck.HtmlFonts->Size(row) / deck.HtmlFonts->Size(main);
}

// A tag's first place in the text.
struct TagPlace {
    qsizetype Position = 0;
    int32_t Row = 0;
    bool Secondary = false;
};

// Table tags and table cells are left out here. Each row is looked up twice, plain and secondary,
// ignoring case, and only its first occurrence counts. The sort by position makes replacement
// follow the order of first appearance.
std::vector<TagPlace> TagPlaces(const TDeck& deck, const QString& text)
{
    std::vector<TagPlace> places;
    for (int32_t row = 0; row < deck.HtmlFonts->Count(); ++row) {
        const HtmlFontStyle& font = deck.HtmlFonts->Row(row).Font;
        if (font.IsTableTag || font.TableCell)
            continue;
        for (const bool secondary : { false, true }) {
            const qsizetype at
                = text.indexOf(Tagged(secondary ? font.Tag + kSecondary : font.Tag), 0, Qt::CaseInsensitive);
            if (at >= 0)
                places.push_back({ at, row, secondary });
        }
    }
    std::stable_sort(places.begin(), places.end(),
        [](const TagPlace& a, const TagPlace& b) { return a.Position < b.Position; });
    return places;
}

// Holds the settings of one BuildHtmlFontTags call. m_borderAside and m_widthShare carry values
// from OpeningStyle to PositionedDiv within one Replace. The list flags are read only after every
// place is replaced.
class TagBuilder {
public:
    TagBuilder(TDeck& deck, const QString& mainTag, double decrement, int32_t rectWidth, bool keepPositioning)
        : m_deck(deck)
        , m_mainTag(mainTag)
        , m_decrement(decrement)
        , m_rectWidth(rectWidth)
        , m_keep(keepPositioning)
    {
    }

    // The row is skipped when its tag is no longer in the working text. The order matters:
    // OpeningStyle sets the border fields that PositionedDiv reads, and Decrease shrinks the size
    // that KeepSize may already have fixed.
    void Replace(HtmlTagsResult& result, const TagPlace& place)
    {
        const THtmlFontRow& row = m_deck.HtmlFonts->Row(place.Row);
        const QString name = place.Secondary ? row.Font.Tag + kSecondary : row.Font.Tag;
        if (!result.Text.contains(Tagged(name), Qt::CaseInsensitive))
            return;
        QString style = OpeningStyle(row);
        KeepSize(style);
        Decrease(style, row, name, result);
        QString open = u'<' + row.Font.Element + u' ' + style + u'>';
        QString closeDiv;
        // The div is added only when positioning is kept and the row has an align div. The closing
        // div is added only when the merged div is not empty.
        if (m_keep && !row.Margins.AlignDiv.isEmpty()) {
            const QString div = PositionedDiv(row, style);
            open += div;
            if (!div.isEmpty())
                closeDiv = QStringLiteral("</div>");
        }
        if (place.Secondary)
            open.remove(QStringLiteral("height:100vh; "), Qt::CaseInsensitive);
        QString close = closeDiv + Closing(row.Font.Element);
        const QString& list = row.Font.ListKind;
        // "U" gives ul and any other list kind gives ol. With element p, the open tag becomes "<ol
        // ...><li>" and the close tag "</li></div></ol>" (or "</li></ol>" without a div).
        if (!list.isEmpty()) {
            const QString element = list == u"U" ? QStringLiteral("ul") : QStringLiteral("ol");
            if (list == u"U")
                m_usedUl = true;
            else
                m_usedOl = true;
            open.replace(u'<' + row.Font.Element, u'<' + element);
            open += QStringLiteral("<li>");
            close.replace(QStringLiteral("</") + row.Font.Element, QStringLiteral("</") + element);
            close.prepend(QStringLiteral("</li>"));
        }
        // Every opening and closing occurrence is replaced, ignoring case.
        result.Text.replace(Tagged(name), open, Qt::CaseInsensitive);
        result.Text.replace(Closing(name), close, Qt::CaseInsensitive);
    }

    bool UsedUl() const { return m_usedUl; }
    bool UsedOl() const { return m_usedOl; }

private:
    // Both fields are cleared first, so a row cannot inherit the previous row's border or width
    // share. Without positioning, the border and transform go inline with vertical origin 0%. With
    // positioning they are kept for PositionedDiv, and the width share comes from the rectangle
    // width and the border extent.
    QString OpeningStyle(const THtmlFontRow& row)
    {
        const HtmlFontStyle& font = row.Font;
        const HtmlFontMargins& margins = row.Margins;
        m_borderAside.clear();
        m_widthShare.clear();
        if (margins.Margins.isEmpty() && margins.LineHeight.isEmpty() && row.Border.Css.isEmpty())
            return font.Style;
        QString style = Unclosed(font.Style) + margins.Margins + u' ' + margins.LineHeight;
        if (!m_keep || margins.AlignDiv.isEmpty()) {
            style += u' ' + row.Border.Css;
            if (!margins.Transform.isEmpty())
                style += CssTransformOriginProperty(kTableEngine) + QStringLiteral(": ") + HorizontalOrigin(font.Style)
                    + QStringLiteral(" 0%; ") + margins.Transform;
        } else {
            m_borderAside = row.Border.Css;
            if (row.Border.Extent)
                m_widthShare = FormatPercent(m_rectWidth, false, false, *row.Border.Extent);
        }
        return style + u'"';
    }

    // K tags take the last size built; the first one sets it.
    void KeepSize(QString& style)
    {
        // A style without a size span is left as it is, markers included. A marked style takes the
        // stored fixed size when it is non-zero; otherwise the number between the markers becomes
        // the stored size (0 if it does not parse). An unmarked style with a size stores its own
        // size.
        const std::optional<SizeSpan> span = FontSizeSpan(style);
        if (!span)
            return;
        const QString open = QStringLiteral("«««");
        const QString close = QStringLiteral("»»»");
        if (style.contains(open) && style.contains(close)) {
            if (m_deck.HtmlFixedSize != 0) {
                style.replace(span->Start, span->Length, FloatToCssValue(m_deck.HtmlFixedSize));
            } else {
                const qsizetype from = style.indexOf(open) + open.size();
                const qsizetype to = style.indexOf(close, from);
                m_deck.HtmlFixedSize = TryStrToFloat(QStringView(style).mid(from, to - from)).value_or(0);
            }
            style.remove(open);
            style.remove(close);
            return;
        }
        if (const std::optional<double> size = FontSizeOf(style))
            m_deck.HtmlFixedSize = *size;
    }

    // When the size minus the unscaled decrement would be zero or less, the size stays and
    // CannotShrink is set. Proportional rows shrink by the scaled step, but Ratio always uses the
    // unscaled decrement. Each shrunk row overwrites Ratio.
    void Decrease(QString& style, const THtmlFontRow& row, const QString& name, HtmlTagsResult& result) const
    {
        if (m_decrement == 0 || row.Font.NoResize)
            return;
        const std::optional<double> size = FontSizeOf(style);
        if (!size)
            return;
        if (*size - m_decrement <= 0) {
            result.CannotShrink = true;
            return;
        }
        const double step = row.Font.Proportional && !m_mainTag.isEmpty()
            ? ScaleForTag(m_deck, m_mainTag, name, m_decrement)
            : m_decrement;
        SetFontSize(style, *size - step);
        result.Ratio = (*size - m_decrement) / *size;
    }

    // The alignment div with the border set aside and, for a tag with a transform, the origin
    // that keeps the paragraph in place.
    QString PositionedDiv(const THtmlFontRow& row, const QString& style) const
    {
        QString div = MergeBorderIntoDiv(row.Margins.AlignDiv, m_borderAside, m_widthShare);
        const QString& transform = row.Margins.Transform;
        if (transform.isEmpty() || div.size() < 2)
            return div;
        static const char* const vertical[] = { "0%; ", "50%; ", "100%; " };
        const int32_t code = std::clamp(row.Margins.AlignCode, 0, 2);
        QString moved = transform;
        if (code == 1) {
            div.remove(QStringLiteral("transform: translatey(-50%); "));
            moved.replace(QStringLiteral("scalex("), QStringLiteral("translatey(-50%) scalex("));
        }
        const QString origin = CssTransformOriginProperty(kTableEngine) + QStringLiteral(": ") + HorizontalOrigin(style)
            + u' ' + QString::fromLatin1(vertical[code]) + moved;
        div.insert(div.size() - 2, origin);
        return div;
    }

    TDeck& m_deck;
    QString m_mainTag;
    double m_decrement;
    int32_t m_rectWidth;
    bool m_keep;
    QString m_borderAside;
    QString m_widthShare;
    bool m_usedUl = false;
    bool m_usedOl = false;
};

} // namespace

// After all tags are replaced, "<br>" is split into items inside the lists used. Unless
// positioning is kept, absolute positioning is then removed. A non-empty deck language wraps the
// whole text in an html element.
HtmlTagsResult BuildHtmlFontTags(
    TDeck& deck, const QString& text, const QString& mainTag, double decrement, int32_t rectWidth, bool keepPositioning)
{
    HtmlTagsResult result;
    result.Text = text;
    TagBuilder builder(deck, mainTag, decrement, rectWidth, keepPositioning);
    for (const TagPlace& place : TagPlaces(deck, text))
        builder.Replace(result, place);
    if (builder.UsedUl())
        result.Text = HtmlListItems(result.Text, u"ul");
    if (builder.UsedOl())
        result.Text = HtmlListItems(result.Text, u"ol");
    if (!keepPositioning)
        result.Text.remove(QStringLiteral("position: absolute; "));
    if (!deck.HtmlLanguage.isEmpty())
        result.Text = QStringLiteral("<html lang=\"") + deck.HtmlLanguage + QStringLiteral("\">") + result.Text
            + QStringLiteral("</html>");
    return result;
}

// Rows for table cells (not table tags) become "<td style>". The align div goes into the attribute
// as text, and replacement here matches case. ratio changes only when a row is shrunk, and the
// last one decides it.
QString BuildTableCellTags(const TDeck& deck, const QString& text, double decrement, double& ratio)
{
    QString result = text;
    for (int32_t i = 0; i < deck.HtmlFonts->Count(); ++i) {
        const THtmlFontRow& row = deck.HtmlFonts->Row(i);
        if (row.Font.IsTableTag || !row.Font.TableCell || !result.contains(Tagged(row.Font.Tag)))
            continue;
        const HtmlFontMargins& m = row.Margins;
        QString style = row.Font.Style;
        if (!m.Margins.isEmpty() || !m.LineHeight.isEmpty() || !m.AlignDiv.isEmpty() || !row.Border.Css.isEmpty())
            style = Unclosed(style) + m.Margins + u' ' + m.LineHeight + u' ' + m.AlignDiv + u' ' + row.Border.Css + u'"';
        if (decrement != 0 && !row.Font.NoResize)
            DecreaseFontSize(style, decrement, ratio);
        result.replace(Tagged(row.Font.Tag), QStringLiteral("<td ") + style + u'>');
        result.replace(Closing(row.Font.Tag), QStringLiteral("</td>"));
    }
    return result;
}

// Builds one block per table-tag row, with the tag as selector and the style without its style="
// prefix and closing quote. For example, tag table with style="font:12px Arial; " gives "table
// {font:12px Arial; }". The ratio is discarded.
QString BuildTableStyles(const TDeck& deck, double decrement)
{
    QString blocks;
    double ratio = 1;
    for (int32_t i = 0; i < deck.HtmlFonts->Count(); ++i) {
        const HtmlFontStyle& font = deck.HtmlFonts->Row(i).Font;
        if (!font.IsTableTag)
            continue;
        QString style = font.Style;
        if (decrement != 0 && !font.NoResize)
            DecreaseFontSize(style, decrement, ratio);
        if (style.startsWith(u"style=\""))
            style.remove(0, 7);
        if (style.endsWith(u'"'))
            style.chop(1);
        blocks += QStringLiteral("<style type=\"text/css\">") + font.Tag + QStringLiteral(" {") + style
            + QStringLiteral("}</style>");
    }
    return blocks;
}

QString BuildParagraphStyle(const TDeck& deck, const BitmapFont& font)
{
    const bool underline = (font.Style & FontStyleUnderline) != 0;
    const bool strikeOut = (font.Style & FontStyleStrikeOut) != 0;
    QString decoration = QStringLiteral("text-decoration:none; ");
    if (underline && strikeOut)
        decoration = QStringLiteral("text-decoration:underline; text-decoration:line-through; ");
    else if (underline)
        decoration = QStringLiteral("text-decoration:underline; ");
    else if (strikeOut)
        decoration = QStringLiteral("text-decoration:line-through; ");
    const int32_t size = RoundToInt32(font.Size * deck.HtmlFontFactor / kCssFontDivisor);
    return QStringLiteral("<style type=\"text/css\">p {font:") + QString::number(size) + QStringLiteral("px ")
        + QuoteIfNeeded(font.Name) + QStringLiteral("; color: ") + deck.FontColor + QStringLiteral("; ")
        + ((font.Style & FontStyleBold) != 0 ? QStringLiteral("font-weight:bold; ") : QStringLiteral("font-weight:normal; "))
        + ((font.Style & FontStyleItalic) != 0 ? QStringLiteral("font-style:italic; ") : QStringLiteral("font-style:normal; "))
        + decoration + QStringLiteral("}</style>");
}

// Each "<name" prefix sets the start, so the latest opening before a close is the one split.
// Matching the opening is case-sensitive; matching "<br>" is not. "<ul><li>a<br>b</li></ul>"
// becomes "<ul><li>a</li><li>b</li></ul>". After a split, i is set so that the loop's increment
// lands just past the close.
QString HtmlListItems(const QString& text, QStringView name)
{
    const QString open = u'<' + name.toString();
    const QString close = QStringLiteral("</") + name.toString() + u'>';
    QString result = text;
    qsizetype start = -1;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QStringView rest = QStringView(result).mid(i);
        if (rest.startsWith(open)) {
            start = i;
        } else if (start >= 0 && rest.startsWith(close)) {
            QString items = result.mid(start, i - start);
            items.replace(QStringLiteral("<br>"), QStringLiteral("</li><li>"), Qt::CaseInsensitive);
            result.replace(start, i - start, items);
            i = start + items.size() + close.size() - 1;
            start = -1;
        }
    }
    return result;
}

// An empty div with a border gets a div with no margin or padding. Anything shorter than two
// characters is returned as it is. A width share other than "0" is subtracted from the number
// between "width: " and "%" when both parse, so 80% with share 10 gives 70. The border goes before
// the final two characters.
QString MergeBorderIntoDiv(const QString& div, const QString& borderCss, const QString& widthShare)
{
    QString merged = div;
    if (merged.isEmpty() && !borderCss.isEmpty())
        merged = QStringLiteral("<div style=\"margin: 0; padding: 0; \">");
    if (merged.size() < 2)
        return merged;
    if (widthShare != u"0") {
        const qsizetype start = merged.indexOf(u"width: ");
        const qsizetype end = start < 0 ? -1 : merged.indexOf(u'%', start + 7);
        const std::optional<double> share = TryStrToFloat(widthShare);
        if (end >= 0 && share) {
            const QStringView number = QStringView(merged).mid(start + 7, end - start - 7);
            if (const std::optional<double> width = TryStrToFloat(number))
                merged.replace(start + 7, end - start - 7, FloatToCssText(*width - *share));
        }
    }
    merged.insert(merged.size() - 2, borderCss);
    return merged;
}
