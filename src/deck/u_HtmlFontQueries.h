// What HTMLTEXT asks of the HTML font table besides the builders: whether a tag brings margins
// or keeps its lines unbroken, and where its aligned paragraph divs stand in a built text.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class THtmlFontTable;

// The tag's row has margin declarations; false for a tag without a row.
bool HtmlFontHasMargins(const THtmlFontTable& fonts, QStringView tag);
// Some row whose tag equals the trimmed name (any case) keeps its lines unbroken.
bool HtmlFontIsNoWrap(const THtmlFontTable& fonts, QStringView tag);
// Some row of the alignment (0 top, 1 centre, 2 bottom) has its alignment div in the text.
bool TextHasAlignedDiv(const THtmlFontTable& fonts, QStringView text, int32_t alignCode);
// The alignment divs of the rows of that alignment replaced by their top-aligned forms, so that
// a measuring layout sees the text from the top of its box.
QString UseTopAlignedDivs(const THtmlFontTable& fonts, const QString& text, int32_t alignCode);
// The top or bottom margin in pixels of the last row whose alignment div is in the text; 0 when
// none is.
int32_t AlignedDivTopPixels(const THtmlFontTable& fonts, QStringView text);
int32_t AlignedDivBottomPixels(const THtmlFontTable& fonts, QStringView text);
