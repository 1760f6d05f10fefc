/*
 * Keeps the rows in a vector in the order they were first added. Beside it is a hash from each
 * lower-cased tag to its row index. Every change to the rows keeps that hash in step. Add and the
 * setters find a row through IndexOf. Delete shifts the later rows down and rebuilds the whole
 * index.
 */
#include "u_HtmlFonts.h"

int32_t THtmlFontTable::IndexOf(QStringView tag) const
{
    // Tags are lower-cased both here and when inserted, which makes lookup case-insensitive. A
    // missing tag falls back to the default of -1.
    return m_index.value(tag.toString().toLower(), -1);
}

void THtmlFontTable::Add(const HtmlFontStyle& font)
{
    const int32_t row = IndexOf(font.Tag);
    if (row >= 0) {
        // A redefinition keeps the row's position and its border and margins.
        m_rows[size_t(row)].Font = font;
        return;
    }
    m_index.insert(font.Tag.toLower(), Count());
    m_rows.push_back({ font, {}, {} });
}

bool THtmlFontTable::SetBorder(QStringView tag, const HtmlFontBorder& border)
{
    const int32_t row = IndexOf(tag);
    if (row < 0)
        return false;
    m_rows[size_t(row)].Border = border;
    return true;
}

bool THtmlFontTable::SetMargins(QStringView tag, const HtmlFontMargins& margins)
{
    const int32_t row = IndexOf(tag);
    if (row < 0)
        return false;
    m_rows[size_t(row)].Margins = margins;
    return true;
}

void THtmlFontTable::Delete(int32_t row)
{
    if (row < 0 || row >= Count())
        return;
    m_rows.erase(m_rows.begin() + row);
    // Erasing moves every later row down by one, so their stored indices are stale until the index
    // is rebuilt.
    Reindex();
}

void THtmlFontTable::Clear()
{
    m_rows.clear();
    m_index.clear();
}

QString THtmlFontTable::Name(int32_t row) const
{
    return row >= 0 && row < Count() ? m_rows[size_t(row)].Font.Tag : QString();
}

double THtmlFontTable::Size(int32_t row) const
{
    return row >= 0 && row < Count() ? m_rows[size_t(row)].Font.Size : 0.0;
}

void THtmlFontTable::Reindex()
{
    m_index.clear();
    for (int32_t i = 0; i < Count(); ++i)
        m_index.insert(m_rows[size_t(i)].Font.Tag.toLower(), i);
}
