// The HTML a deck builds from an HTML text: the script author's HTMLFONT tags replaced by styled
// elements with their margin, border and alignment divs, table-cell tags, the style blocks of
// table tags and paragraphs, and the list items of list tags. All CSS is written for the
// browser-control engine; nothing here reports errors (a tag that is not in the table stays as
// written, a size that is not a number stays unchanged).
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class TDeck;
struct BitmapFont;

struct HtmlTagsResult {
    QString Text;
    bool CannotShrink = false; // a decrement was larger than a tag's size
    double Ratio = 1.0; // the last size's new size over its old one
};

// Every HTMLFONT tag of the text (tags of table rows and cells aside), in the order of their
// first occurrence, replaced by its element: each size less decrement (in proportion to the
// main tag for P tags), K sizes taking the deck's last HTML font size, list tags made lists.
// With keepPositioning the alignment div of a tag with margins carries its border; without,
// no element stays absolutely positioned. With an HTMLLANG language the result is wrapped in
// an html element of that language.
HtmlTagsResult BuildHtmlFontTags(
    TDeck& deck, const QString& text, const QString& mainTag, double decrement, int32_t rectWidth, bool keepPositioning);

// The T tags of the text (exact case) as table cells, their sizes less decrement; ratio as
// above.
QString BuildTableCellTags(const TDeck& deck, const QString& text, double decrement, double& ratio);

// A style block for each tr, th and td tag, its size less decrement.
QString BuildTableStyles(const TDeck& deck, double decrement);

// The style block of paragraphs in the bitmap font and the deck's font colour.
QString BuildParagraphStyle(const TDeck& deck, const BitmapFont& font);

// Between "<" + name and the next "</" + name + ">", every "<br>" (any case) becomes
// "</li><li>".
QString HtmlListItems(const QString& text, QStringView name);

// The alignment div with the border declarations before its last two characters ("\">"); an
// empty div with a border becomes a plain div first. A width share other than "0" narrows the
// div's width percentage by that many points.
QString MergeBorderIntoDiv(const QString& div, const QString& borderCss, const QString& widthShare);
