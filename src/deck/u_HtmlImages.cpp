/*
 * Builds the img markup of HTMLIMAGE entries and puts it in place of their keys in a text. Entries
 * marked TextInKey go first. Each is matched by a regular expression that captures the text
 * between the key's body and its last character. The image and that text go together into an
 * inline-block div, with an overlay div placing the text. The remaining entries are found by
 * scanning the text backwards and trying each entry's key at every position. An ASCII-upper-cased
 * copy is edited in step with the text, so case-insensitive entries compare against it.
 */
#include "u_HtmlImages.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_System.h"
#include "core/u_THImage.h"
#include "deck/u_TDeck.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

// The four margins of the entry, each scaled when the margins follow the scale.
QString MarginDeclarations(const THImage& image, double scale)
{
    QString css;
    // Margins are text, and only the literal "0" counts as no margin. A margin declaration is left
    // out only when all four sides are "0".
    const bool anyMargin = image.MarginTop != u"0" || image.MarginRight != u"0" || image.MarginBottom != u"0"
        || image.MarginLeft != u"0";
    if (anyMargin) {
        const QString unit = DMBase().HtmlImgMarOld ? QStringLiteral("%") : QStringLiteral("px");
        // At scale 1 the values are written unchanged even when AdjustMargins is set.
        const bool scaled = image.AdjustMargins && scale != 1;
        const auto margin = [&](const QString& value) -> QString { return (scaled ? ScaleNumberText(value, scale) : value) + unit; };
        css = QStringLiteral("margin: ") + margin(image.MarginTop) + u' ' + margin(image.MarginRight) + u' '
            + margin(image.MarginBottom) + u' ' + margin(image.MarginLeft) + QStringLiteral("; ");
    }
    // The pixelated rendering declaration is added whether or not any margin was written.
    if (image.Pixelated)
        css += CssPixelatedRendering(kTableEngine);
    return css;
}

// A file name fit for a double-quoted attribute.
QString AttributeSource(const QString& fileName)
{
    QString source = fileName;
    // Ampersands are escaped first, so the ampersands of the entities added next are not escaped
    // again.
    source.replace(u'&', QStringLiteral("&amp;"));
    source.replace(u'"', QStringLiteral("&quot;"));
    source.replace(u'\'', QStringLiteral("&#39;"));
    source.replace(u'\\', u'/');
    return source;
}

// The attribute text S with a declaration added before its closing quote.
void AddToStyle(QString& style, const QString& declaration)
{
    // A style of two or more characters loses its last two characters: the closing quote and the
    // character next to it. The declaration and a new closing quote and space then take their
    // place. A shorter style gets a new attribute.
    if (style.size() >= 2)
        style = style.chopped(2) + declaration + QStringLiteral("\" ");
    else
        style = QStringLiteral("style=\"") + declaration + QStringLiteral("\" ");
}

bool IsKeyAt(const THImage& image, const QString& text, const QString& upper, qsizetype at)
{
    // The caller passes the upper-cased copy kept in step with the text. A case-insensitive key
    // therefore only matches where the key itself is written in upper case.
    return QStringView(image.CaseSensitive ? text : upper).mid(at).startsWith(image.Key);
}

// Per position, whether it lies inside a tag ("<" ... ">"), read as the text is scanned from its
// end: a ">" with one more "<" than ">" before it opens a stretch back to the next "<".
std::vector<bool> InsideTags(const QString& text)
{
    // open[i] counts "<" minus ">" before position i. For "a<b>c" it is 0,0,1,1,0,0. At the ">"
    // (index 3) open is 1, so indices 3, 2 and the "<" at 1 are marked inside.
    std::vector<int32_t> open(size_t(text.size()) + 1, 0);
    for (qsizetype i = 0; i < text.size(); ++i)
        open[size_t(i) + 1] = open[size_t(i)] + (text[i] == u'<' ? 1 : text[i] == u'>' ? -1 : 0);
    std::vector<bool> inside(size_t(text.size()), false);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] != u'>' || open[size_t(i)] != 1)
            continue;
        qsizetype j = i;
        while (j >= 0 && text[j] != u'<')
            inside[size_t(j--)] = true;
        if (j >= 0)
            inside[size_t(j)] = true;
        // Resuming at the "<" lets the loop's decrement continue just before the tag just marked.
        i = j;
    }
    return inside;
}

QString ReplaceImageTextKeys(const QString& text, const THImage& image, const QString& html, bool& usedFont)
{
    const QString& key = image.Key;
    // A key needs an opening part and a closing character, so a key shorter than two characters
    // leaves the text unchanged.
    if (key.size() < 2)
        return text;
    QString first = key.chopped(1);
    first.replace(u'(', QStringLiteral("\\("));
    QString last = key.right(1);
    last.replace(u')', QStringLiteral("\\)"));
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (!image.CaseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Only "(" in the body and ")" as the last character are escaped, and the rest is taken as
    // pattern syntax. The lazy ".*?" ends each match at the nearest closing character. A pattern
    // that does not compile leaves the text as it is.
    const QRegularExpression pattern(first + QStringLiteral(".*?") + last, options);
    if (!pattern.isValid())
        return text;
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // For key "IMG(X)" and text "IMG(XHello)": the match is cut after the first five
        // characters, giving "Hello)". Chopping the closing character leaves "Hello".
        QString variable = match.captured().mid(key.size() - 1).chopped(1);
        if (!image.FontTag.isEmpty()) {
            variable = TDeck::WrapInFontTag(variable, image.FontTag);
            usedFont = true;
        }
        result += QStringView(text).mid(done, match.capturedStart() - done);
        // The second "</div>" closes the inline-block wrapper after the overlay div's own closing
        // tag.
        result += QStringLiteral("<div style=\"display: inline-block; position: relative; text-align: center; \">")
            + html + ImageTextOverlayDiv(image.TextUnder, image.PosY, image.PosX) + variable
            + QStringLiteral("</div></div>");
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

} // namespace

QString HtmlImageElement(const THImage& image, double scale)
{
    const QString margins = MarginDeclarations(image, scale);
    // The rotation and absolute placement are kept apart from the margins. The float form writes
    // them itself, and the other forms use the ready-made style.
    const QString rotate = image.Angle == 0 ? QString()
                                            : CssTransformProperty(kTableEngine) + QStringLiteral(": rotate(")
            + QString::number(image.Angle) + QStringLiteral("deg); ");
    QString place = (image.OverText ? QStringLiteral("position: absolute; ") : QString()) + rotate;
    QString style;
    if (!place.isEmpty())
        style = QStringLiteral("style=\"") + place + margins + QStringLiteral("\" ");
    else if (!margins.isEmpty())
        style = QStringLiteral("style=\"") + margins + u'"';
    // An Alpha of 100 is fully opaque and writes nothing. Alpha 40 becomes opacity from 0.4.
    if (image.Alpha != 100) {
        const QString opacity = QStringLiteral("opacity: ") + FloatToCssText(image.Alpha / 100.0) + QStringLiteral("; ");
        place += opacity;
        AddToStyle(style, opacity);
    }
    // Extra CSS and opacity go both into place, read by the float form, and into style, read by
    // the other forms.
    if (!image.Css.isEmpty()) {
        place += image.Css;
        AddToStyle(style, image.Css + u' ');
    }
    // The leading quote of this text closes the src attribute, or the style attribute in the float
    // form. Width 120 at scale 0.75 gives width="90".
    const QString size = QStringLiteral("\" width=\"") + QString::number(RoundToInt32(scale * image.Width))
        + QStringLiteral("\" height=\"") + QString::number(RoundToInt32(scale * image.Height)) + u'"';
    const QString head = QStringLiteral("<img src=\"") + AttributeSource(image.FileName);
    static const char* const words[] = { "", "top", "middle", "bottom" };
    static const char* const floats[]
        = { "float: left; ", "float: right; ", "float: left; clear: left; ", "float: right; clear: right; " };
    // Align values 1 to 3 use the HTML align attribute with top, middle or bottom.
    if (image.Align >= 1 && image.Align <= 3)
        return head + size + QStringLiteral(" align=\"") + QString::fromLatin1(words[image.Align]) + QStringLiteral("\" ")
            + style + u'>';
    // Align values 4 to 7 open a style attribute right after the file name. Its declarations are
    // the float, the placement, the margins and the extras, and the quote at the start of size
    // closes it.
    if (image.Align >= 4 && image.Align <= 7)
        return head + QStringLiteral("\" style=\"") + QString::fromLatin1(floats[image.Align - 4]) + place + margins
            + size + QStringLiteral(" >");
    // Any other Align value, 0 included, gets size and the prepared style only.
    return head + size + u' ' + style + u'>';
}

QString ImageTextOverlayDiv(bool textUnder, double posY, double posX)
{
    const QString x = FloatToCssText(posX);
    const QString y = FloatToCssText(posY);
    // top and left place the overlay's corner at the given percentages of the positioned wrapper.
    // The negative translate moves it back by the same percentages of its own size. With posX and
    // posY both 50, the text is centred on the image.
    return QStringLiteral("<div style=\"position: absolute; top: ") + y + QStringLiteral("%; left: ") + x
        + QStringLiteral("%; transform: translate(-") + x + QStringLiteral("%, -") + y
        + (textUnder ? QStringLiteral("%); z-index: -1; \">") : QStringLiteral("%); \">"));
}

QString ApplyHtmlImages(const TDeck& deck, const QString& text, bool replaceInsideTags, double scale, bool& usedFont)
{
    const TListHImage& images = deck.HtmlImages;
    QString result = text;
    for (int32_t i = 0; i < images.Count(); ++i) {
        const THImage& image = *images.GetItem(i);
        // Variable-text keys are replaced first, across the whole text, each entry in table order.
        // A NoResize entry always uses scale 1.
        if (image.TextInKey)
            result = ReplaceImageTextKeys(result, image, HtmlImageElement(image, image.NoResize ? 1 : scale), usedFont);
    }
    // An empty vector means positions are never skipped. It is computed once. That holds up
    // because each replacement happens at the position being scanned, so the earlier positions
    // still to be scanned keep their indices.
    const std::vector<bool> inside = replaceInsideTags ? std::vector<bool>() : InsideTags(result);
    QString upper = UpperAscii(result);
    // Scanning from the end means inserted markup lies after every position still to be examined.
    for (qsizetype at = result.size() - 1; at >= 0; --at) {
        if (!inside.empty() && inside[size_t(at)])
            continue;
        for (int32_t i = 0; i < images.Count(); ++i) {
            const THImage& image = *images.GetItem(i);
            // Entries with an empty key are skipped, since an empty key would match at every
            // position.
            if (image.TextInKey || image.Key.isEmpty() || !IsKeyAt(image, result, upper, at))
                continue;
            const QString html = HtmlImageElement(image, image.NoResize ? 1 : scale);
            result.replace(at, image.Key.size(), html);
            // The upper-cased copy gets the upper-cased markup at the same place, so both strings
            // keep the same length and positions.
            upper.replace(at, image.Key.size(), UpperAscii(html));
        }
    }
    return result;
}
