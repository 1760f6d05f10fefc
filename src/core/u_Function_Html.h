// Texts crossing into and out of HTML and parameters: character-code escapes, HTML entities,
// UTF-8 lines of linked files, small HTML rewrites and the CSS that differs between HTML engines.
//
// A character-code escape is "\" + the decimal code of one character + "\" (\44\ is a comma).
// "8-bit text" is a QString whose characters carry the Latin-1 codes of the bytes. Nothing here
// keeps state or reports errors.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Character-code escapes

// The text with, when escapeThree, every double quote, then every comma, then every semicolon
// replaced by its escape (\34\, \44\, \59\); then, when escapeExtra, every character of extra
// in turn replaced by its escape. The replacements run one after another on the growing text,
// so a backslash or a digit in extra also rewrites the escapes made before it ("," with extra
// "4" gives \\52\\52\\). A character repeated in extra is escaped once only, which keeps the
// growth bounded.
QString EscapeCharCodes(QStringView text, QStringView extra, bool escapeThree, bool escapeExtra);

// The inverse: when escapeThree, \34\, \44\ and \59\ become the three characters again; then,
// when escapeExtra, the escape of each character of extra becomes that character.
QString UnescapeCharCodes(QStringView text, QStringView extra, bool escapeThree, bool escapeExtra);

// Every pair of backslashes whose content, trimmed of blanks, is an integer becomes the character
// of the integer's low 8 bits (\65\ and \ 65 \ give "A", \300\ a comma); a produced backslash
// may open the next pair. An empty pair (two backslashes, blanks between allowed) becomes one
// backslash that opens no pair. Any other content leaves its first backslash as it is and lets
// the second one open the next pair (\x\ stays).
QString DecodeCharCodes(QStringView text);

// A spreadsheet cell made fit for a label: every line feed becomes lineFeed, carriage returns
// are removed, "&lt;" becomes "<" when decodeLt and "&gt;" becomes ">" when decodeGt, then
// EscapeCharCodes(result, extra, true, true).
QString NormalizeCellText(QStringView text, QStringView lineFeed, QStringView extra, bool decodeLt, bool decodeGt);

// A column name fit for a table field: without " , ; [ ] { }, each blank turned into "_".
QString SanitizeFieldName(QStringView text);

// Each blank at the end of the text written as \32\; blanks elsewhere stay.
QString EncodeTrailingBlanks(QStringView text);

// HTML entities

// One pass over the text: "&#" + number + ";" gives the character of the number's low 8 bits
// (decimal, or hexadecimal after "$", "x", "X", "0x" or "0X"; leading blanks and a sign allowed;
// the digits up to the first other character count, none counting as 0; a missing ";" takes the
// rest of the text). "&amp;", "&lt;", "&gt;" and "&quot;" give & < > and the double quote,
// "&nbsp;" a plain blank. Any other "&" is copied. "&amp;lt;" gives "&lt;".
QString DecodeHtmlEntities(QStringView text);

// Every "&#x" + hexadecimal digits + ";" written as the character of that code (a code above
// U+FFFF as its surrogate pair); an entity without digits, without its ";", or with a code
// above U+10FFFF or in the surrogate range stays as it is.
QString DecodeHexEntities(QStringView text);

// Each UTF-16 unit below 128 copied; every other character written as "&#x" + its upper-case
// hexadecimal code + ";", at least 2 digits for one unit and at least 4 for a surrogate pair
// ("é" gives &#xE9;, U+1F600 &#x1F600;). A surrogate that is not part of a well-formed pair
// is dropped; the unit after it is kept.
QString WideToHtmlEntities(QStringView text);

// UTF-8 lines of linked files

// The 8-bit text begins with the bytes EF BB BF.
bool HasUtf8Bom(QStringView text);

// New lines decoded from UTF-8 8-bit text; when the first line of lines begins with the byte
// order mark, the mark is first removed from it in lines itself. Characters above 255 in the
// input are taken as already decoded and copied.
//
// DecodeUtf8Lines writes every decoded value as its character (U+00E9 as the one character
// 233, U+20AC as the euro sign); a value that no character has (an encoded surrogate, one above
// U+10FFFF) becomes U+FFFD. DecodeUtf8LinesToEntities writes every multi-byte value as "&#" +
// its decimal value + ";".
//
// Both read a lead byte 110xxxxx, 1110xxxx or 11110xxx with the 6 low bits of the next one, two
// or three bytes, which are not examined. A byte that begins no sequence (10xxxxxx, 11111xxx)
// and the bytes of a sequence cut short by the end of its line are copied as they are.
QStringList DecodeUtf8Lines(QStringList& lines);
QStringList DecodeUtf8LinesToEntities(QStringList& lines);

// HTML rewrites

// A line break after every character but the last, so the text runs downwards. Plain text gets
// a carriage return. HTML gets "<br>" after ";" and after any character outside a tag ("<" to
// ">") and outside an entity ("&" to ";"), but never after "<", ">" or "&" nor inside a tag:
// "<b>AB</b>" gives "<b>A<br>B<br></b>". A surrogate pair counts as one character.
QString MakeVerticalText(QStringView text, bool html);

// Every carriage-return line-feed pair preceded by "<br>".
QString CrLfToBr(QStringView text);

// The characters of codes 0 to 32 at the start each replaced by "&nbsp;".
QString LeadingBlanksToNbsp(QStringView text);

// CSS by HTML engine kind: 0 "I", 1 "A", 2 "E", 3 "K"

// The kind the table views of HTML text and images are written for.
inline constexpr uint8_t kTableEngine = 2;

// "hyphens" (0, 1), "-ms-hyphens" (2), "-webkit-hyphens" (3).
QString CssHyphensProperty(uint8_t engine);
// "transform" (0), "display: inline-block; transform" (1), "-ms-transform" (2),
// "display: inline-block; -webkit-transform" (3).
QString CssTransformProperty(uint8_t engine);
// "transform-origin" (0, 1), "-ms-transform-origin" (2), "-webkit-transform-origin" (3).
QString CssTransformOriginProperty(uint8_t engine);
// "image-rendering: crisp-edges; " (0, 1, 3), "-ms-interpolation-mode: nearest-neighbor; " (2).
// Each of the four texts is empty for any other kind.
QString CssPixelatedRendering(uint8_t engine);

// The factor by which sizes are corrected for the engine: 1.008012 for kind 1, 1.002 for any
// other kind.
double HtmlEngineScale(uint8_t engine);

// "rgba(r, g, b, a)" of a colour text (read as HtmlToColor reads it) and an opacity in percent,
// a = percent / 100 as a general number text: "#FF0000" and 50 give "rgba(255, 0, 0, 0.5)".
QString CssRgba(QStringView colorText, int32_t percent);

// The font family for CSS: the name between "'" quotes, or between "&quot;" marks when it holds
// a "'".
QString QuoteFontFamily(QStringView name);

// The text-shadow list that draws an outline of x by y pixels in the colour: 8 copies around
// the text, or with refined 16 on the border of the grid of half steps. Each copy is
// dx + "px " + dy + "px 0 " + colour; the plain form keeps the blanks that line its
// offsets up (" 0px -2px 0 c", "-2px  0px 0 c").
QString BuildOutlineShadowCss(QStringView colour, bool refined, double x, double y);
