/*
 * Answers HTMLTEXT's questions about the HTML font table. Some answers look a tag up directly:
 * whether it has margins or keeps its lines unbroken. Others scan a built text for each row's
 * AlignDivAlt string. A div is found by plain substring search. A row with an empty AlignDivAlt
 * never counts. The pixel queries take the matching row last in table order, not the div that
 * comes last in the text.
 */
#include "deck/u_HtmlFontQueries.h"

#include "deck/u_HtmlFonts.h"

namespace {

const QString& NoWrapDeclaration()
{
    // The trailing space is part of what the row's style must contain.
    static const QString text = QStringLiteral("white-space: nowrap; ");
    return text;
}

bool DivIn(const THtmlFontRow& row, QStringView text)
{
    // An empty string is contained in every text, so empty divs are excluded before the search.
    return !row.Margins.AlignDivAlt.isEmpty() && text.contains(row.Margins.AlignDivAlt);
}

// The row of the last alignment div found in the text, or nullptr.
const THtmlFontRow* LastAlignedRow(const THtmlFontTable& fonts, QStringView text)
{
    // Later matches overwrite earlier ones, so the result is the highest-indexed row whose div
    // appears anywhere in the text.
    const THtmlFontRow* found = nullptr;
    for (int32_t i = 0; i < fonts.Count(); ++i) {
        if (DivIn(fonts.Row(i), text))
            found = &fonts.Row(i);
    }
    return found;
}

} // namespace

bool HtmlFontHasMargins(const THtmlFontTable& fonts, QStringView tag)
{
    const int32_t row = fonts.IndexOf(tag);
    return row >= 0 && !fonts.Row(row).Margins.Margins.isEmpty();
}

bool HtmlFontIsNoWrap(const THtmlFontTable& fonts, QStringView tag)
{
    // Trims the name and compares every row's tag itself, instead of calling IndexOf, whose lookup
    // does not trim.
    const QStringView name = tag.trimmed();
    for (int32_t i = 0; i < fonts.Count(); ++i) {
        const THtmlFontRow& row = fonts.Row(i);
        if (row.Font.Tag.compare(name, Qt::CaseInsensitive) == 0 && row.Font.Style.contains(NoWrapDeclaration()))
            return true;
    }
    return false;
}

bool TextHasAlignedDiv(const THtmlFontTable& fonts, QStringView text, int32_t alignCode)
{
    for (int32_t i = 0; i < fonts.Count(); ++i) {
        if (fonts.Row(i).Margins.AlignCode == alignCode && DivIn(fonts.Row(i), text))
            return true;
    }
    return false;
}

QString UseTopAlignedDivs(const THtmlFontTable& fonts, const QString& text, int32_t alignCode)
{
    QString result = text;
    for (int32_t i = 0; i < fonts.Count(); ++i) {
        const HtmlFontMargins& margins = fonts.Row(i).Margins;
        // Replaces every occurrence. The empty check matters because replacing an empty string
        // would insert the top div between every pair of characters.
        if (margins.AlignCode == alignCode && !margins.AlignDivAlt.isEmpty())
            result.replace(margins.AlignDivAlt, margins.AlignDivTop);
    }
    return result;
}

int32_t AlignedDivTopPixels(const THtmlFontTable& fonts, QStringView text)
{
    const THtmlFontRow* row = LastAlignedRow(fonts, text);
    return row ? row->Margins.MarginTopPx : 0;
}

int32_t AlignedDivBottomPixels(const THtmlFontTable& fonts, QStringView text)
{
    const THtmlFontRow* row = LastAlignedRow(fonts, text);
    return row ? row->Margins.MarginBottomPx : 0;
}
