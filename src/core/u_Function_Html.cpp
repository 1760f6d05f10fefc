/*
 * Converts text between the program's escaped forms and HTML: backslash character codes such as
 * \65\, HTML entities, 8-bit lines that hold UTF-8 bytes, and CSS fragments chosen by a numeric
 * engine. CharCodeEscape builds the one code form that EscapeCharCodes writes and
 * UnescapeCharCodes and DecodeCharCodes read. EntityNumber and kNamedEntities serve
 * DecodeHtmlEntities. ReadUtf8Sequence feeds DecodeUtf8Line, whose writeValue callback decides
 * whether each decoded value becomes a character or a numeric entity. Every function works on its
 * own copy of the text, and none keeps state between calls.
 */
#include "u_Function_Html.h"

#include "u_Const_Functions.h"
#include "u_Function_Colors.h"
#include "u_Function_Convert.h"
#include "u_Function_Numbers.h"
#include "u_Function_Search.h"
#include "u_Function_Text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

QString CharCodeEscape(QChar c)
{
    // e.g. ';' gives \59\; the number is the UTF-16 unit in decimal, so characters above 255 give
    // longer codes.
    return u'\\' + QString::number(c.unicode()) + u'\\';
}

// The characters of set in order of first appearance.
QString DistinctChars(QStringView set)
{
    // Lets EscapeCharCodes skip a second replace pass for a character repeated in extra.
    QString distinct;
    for (QChar c : set)
        if (!distinct.contains(c))
            distinct += c;
    return distinct;
}

// The number of an entity body: leading blanks, a sign, a hexadecimal prefix, then the digits
// up to the first other character. Arithmetic wraps modulo 2^32, which keeps the low 8 bits of
// any value exact however long the digits run.
uint32_t EntityNumber(QStringView body)
{
    qsizetype p = 0;
    // Every unit up to 32 counts as a blank, control characters included.
    while (p < body.size() && body[p].unicode() <= 32)
        ++p;
    bool negative = false;
    // Only one sign is read; '+' is consumed and leaves the value positive.
    if (p < body.size() && (body[p] == u'-' || body[p] == u'+'))
        negative = body[p++] == u'-';
    uint32_t base = 10;
    // "0x" takes two units, '$' or a lone 'x' one; e.g. the body "x41" reads as hexadecimal 41,
    // which is 65.
    if (body.mid(p).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        p += 2;
    } else if (p < body.size() && (body[p] == u'$' || body[p] == u'x' || body[p] == u'X')) {
        base = 16;
        ++p;
    }
    uint32_t value = 0;
    for (; p < body.size(); ++p) {
        const int digit = HexDigitValue(body[p]);
        // A negative HexDigitValue result or a digit not below the base ends the number, so in
        // base 10 the letters a to f stop it.
        if (digit < 0 || static_cast<uint32_t>(digit) >= base)
            break;
        value = value * base + static_cast<uint32_t>(digit);
    }
    // The negation is unsigned, so -1 gives 0xFFFFFFFF, whose low byte is 255.
    return negative ? 0u - value : value;
}

// The name includes '&' and ';', so a match consumes exactly its own length.
struct NamedEntity {
    const char16_t* name;
    char16_t character;
};

// These five are the only names decoded; every other '&' passes through unchanged.
constexpr std::array<NamedEntity, 5> kNamedEntities = { {
    { u"&amp;", u'&' },
    { u"&lt;", u'<' },
    { u"&gt;", u'>' },
    { u"&quot;", u'"' },
    { u"&nbsp;", u' ' },
} };

// One UTF-8 sequence read from a line of 8-bit text.
struct Utf8Sequence {
    char32_t value = 0;
    qsizetype length = 1;
};

// Length of the sequence that lead begins, 0 when it begins none.
qsizetype Utf8SequenceLength(char16_t lead)
{
    // Units above 255 cannot be bytes of 8-bit text and begin nothing.
    if (lead > 0xFF)
        return 0;
    // The masks match the lead patterns 110xxxxx, 1110xxxx and 11110xxx; ASCII and continuation
    // bytes fall through to 0.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// The multi-byte sequence at p; none for a character below 128 or above 255, a byte that
// begins no sequence and a sequence cut short by the end of the line.
std::optional<Utf8Sequence> ReadUtf8Sequence(QStringView line, qsizetype p)
{
    const qsizetype length = Utf8SequenceLength(line[p].unicode());
    // A sequence cut off by the line end is left for the caller to copy unit by unit.
    if (length == 0 || p + length > line.size())
        return std::nullopt;
    // Keeps the payload bits of the lead byte, indexed by sequence length; entries 0 and 1 are
    // never used.
    static constexpr std::array<char32_t, 5> leadMask = { 0, 0, 0x1F, 0x0F, 0x07 };
    char32_t value = line[p].unicode() & leadMask[length];
    // Each following unit adds its low 6 bits; e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    for (qsizetype i = 1; i < length; ++i)
        value = (value << 6) | (line[p + i].unicode() & 0x3F);
    return Utf8Sequence { value, length };
}

void AppendCharacter(QString& out, char32_t value)
{
    // Values above 0x10FFFF and surrogate code points have no UCS-4 character and become U+FFFD.
    const bool representable = value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    const char32_t character = representable ? value : 0xFFFD;
    out += QString::fromUcs4(&character, 1);
}

void AppendEntity(QString& out, char32_t value)
{
    // A decimal numeric entity, e.g. 0xE9 becomes &#233;.
    out += u"&#" + QString::number(value) + u';';
}

// Decodes one line; writeValue writes each multi-byte value.
template <class WriteValue>
QString DecodeUtf8Line(QStringView line, WriteValue writeValue)
{
    QString out;
    out.reserve(line.size());
    qsizetype p = 0;
    while (p < line.size()) {
        const std::optional<Utf8Sequence> sequence = ReadUtf8Sequence(line, p);
        // Units that begin no sequence, ASCII included, are copied unchanged.
        if (!sequence) {
            out += line[p++];
            continue;
        }
        writeValue(out, sequence->value);
        p += sequence->length;
    }
    return out;
}

constexpr QStringView kUtf8Bom = u"\u00EF\u00BB\u00BF";

template <class WriteValue>
QStringList DecodeUtf8LinesWith(QStringList& lines, WriteValue writeValue)
{
    // Only the first line can carry the BOM; it is removed from the caller's list itself, since
    // lines is taken by reference.
    if (!lines.isEmpty() && HasUtf8Bom(lines.first()))
        lines.first().remove(0, kUtf8Bom.size());
    QStringList decoded;
    decoded.reserve(lines.size());
    for (const QString& line : lines)
        decoded.append(DecodeUtf8Line(line, writeValue));
    return decoded;
}

// Length of the character at p: 2 for a surrogate pair, else 1.
qsizetype CharacterLength(QStringView text, qsizetype p)
{
    // A lone surrogate counts as one unit, so callers never read past the end.
    const bool pair = text[p].isHighSurrogate() && p + 1 < text.size() && text[p + 1].isLowSurrogate();
    return pair ? 2 : 1;
}

// Whether "<br>" follows c in HTML mode; updates the tag and entity states.
bool BreakAfterHtmlChar(QChar c, bool& inTag, bool& inEntity)
{
    // Tag and entity characters get no break after them; the ';' that closes an entity outside a
    // tag does, so a whole entity stays one vertical character.
    switch (c.unicode()) {
    case '<':
        inTag = true;
        return false;
    case '>':
        inTag = false;
        return false;
    case '&':
        inEntity = true;
        return false;
    case ';':
        inEntity = false;
        // A ";" inside a tag belongs to an attribute (style="a;b"): a break there would cut it.
        return !inTag;
    default:
        return !inTag && !inEntity;
    }
}

} // namespace

QString EscapeCharCodes(QStringView text, QStringView extra, bool escapeThree, bool escapeExtra)
{
    QString result = text.toString();
    // Escapes are always built by CharCodeEscape, so UnescapeCharCodes reverses them with the same
    // strings.
    if (escapeThree)
        for (char c : QuoteTriggerChars)
            result.replace(QChar::fromLatin1(c), CharCodeEscape(QChar::fromLatin1(c)));
    if (escapeExtra)
        for (QChar c : DistinctChars(extra))
            result.replace(c, CharCodeEscape(c));
    return result;
}

QString UnescapeCharCodes(QStringView text, QStringView extra, bool escapeThree, bool escapeExtra)
{
    QString result = text.toString();
    if (escapeThree)
        for (char c : QuoteTriggerChars)
            result.replace(CharCodeEscape(QChar::fromLatin1(c)), QChar::fromLatin1(c));
    // extra is not deduplicated here: a second replace for a repeated character simply finds
    // nothing.
    if (escapeExtra)
        for (QChar c : extra)
            result.replace(CharCodeEscape(c), c);
    return result;
}

QString DecodeCharCodes(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    // Works pair by pair: text before the opening backslash is copied, and the text up to the next
    // backslash is trimmed and read as an integer.
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'\\', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'\\', open + 1);
        // Without a closing backslash the rest is copied as it stands.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const QString content = TrimBlanks(text.mid(open + 1, close - open - 1));
        // A pair holding nothing or only blanks yields one backslash and consumes both.
        if (content.isEmpty()) {
            out += u'\\';
            i = close + 1;
            continue;
        }
        const std::optional<int32_t> code = TryStrToInt(content);
        // Non-numeric content emits only the opening backslash and resumes right after it, so the
        // closing backslash may open the next pair.
        if (!code) {
            out += u'\\';
            i = open + 1;
        } else if ((*code & 0xFF) == '\\') {
            // The produced backslash opens the next pair; the closing one stands in for it.
            i = close;
        } else {
            out += QChar(static_cast<char16_t>(*code & 0xFF));
            i = close + 1;
        }
    }
    return out;
}

QString NormalizeCellText(QStringView text, QStringView lineFeed, QStringView extra, bool decodeLt, bool decodeGt)
{
    // Most cells hold none of the characters a step below could change: skip the replacements.
    const bool unchanged = std::none_of(text.begin(), text.end(), [extra](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'&' || extra.contains(c)
            || std::find(std::begin(QuoteTriggerChars), std::end(QuoteTriggerChars), c.unicode())
            != std::end(QuoteTriggerChars);
    });
    if (unchanged)
        return text.toString();
    // Decoding &lt; and &gt; comes before escaping, so a decoded '<' or '>' found in extra is
    // escaped as a code afterwards.
    QString result = text.toString();
    result.replace(u'\n', lineFeed.toString());
    result.remove(u'\r');
    if (decodeLt)
        result.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    if (decodeGt)
        result.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return EscapeCharCodes(result, extra, true, true);
}

QString SanitizeFieldName(QStringView text)
{
    // Quotes, commas, semicolons, brackets and braces are dropped and spaces become underscores;
    // e.g. "a [b]" gives "a_b".
    QString result = DropChars(text, u"\",;[]{}");
    result.replace(u' ', u'_');
    return result;
}

QString EncodeTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    // Only U+0020 counts, not tabs; e.g. "ab" followed by two spaces gives ab\32\\32\.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end) + RepeatText(u"\\32\\", static_cast<int32_t>(text.size() - end));
}

QString DecodeHexEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype p = 0;
    while (p < text.size()) {
        // Only lowercase "&#x" is found; "&#X" is copied as text.
        const qsizetype start = text.indexOf(u"&#x", p);
        if (start < 0)
            break;
        out += text.mid(p, start - p);
        qsizetype end = start + 3;
        char32_t code = 0;
        // Digits stop counting once the code is out of range, so long runs cannot overflow it.
        for (int digit; end < text.size() && (digit = HexDigitValue(text[end])) >= 0; ++end)
            code = code > 0x10FFFF ? code : code * 16 + char32_t(digit);
        // At least one digit, a closing ';' and a non-surrogate code point are required; otherwise
        // only "&#x" is copied and its digits then pass through as text.
        const bool valid = end > start + 3 && end < text.size() && text[end] == u';' && code <= 0x10FFFF
            && !QChar::isSurrogate(code);
        if (valid) {
            out += QString::fromUcs4(&code, 1);
            p = end + 1;
        } else {
            out += text.mid(start, 3);
            p = start + 3;
        }
    }
    // The tail after the last entity, or the whole text when none was found.
    out += text.mid(p);
    return out;
}

QString DecodeHtmlEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype p = 0;
    while (p < text.size()) {
        if (text[p] != u'&') {
            out += text[p++];
            continue;
        }
        const QStringView rest = text.mid(p);
        if (rest.startsWith(u"&#")) {
            // A numeric entity runs to the next ';' or the text end; when there is no ';', end + 1
            // lies past the text and the loop ends.
            qsizetype end = text.indexOf(u';', p + 2);
            if (end < 0)
                end = text.size();
            // Only the low byte of the number is kept, so &#233; gives U+00E9 but &#8364; gives
            // the character of code 172.
            out += QChar(static_cast<char16_t>(EntityNumber(text.mid(p + 2, end - p - 2)) & 0xFF));
            p = end + 1;
            continue;
        }
        const auto named = std::find_if(kNamedEntities.begin(), kNamedEntities.end(),
            [rest](const NamedEntity& e) { return rest.startsWith(QStringView(e.name)); });
        // An '&' that begins no known name is copied, and scanning moves on by one unit.
        if (named == kNamedEntities.end()) {
            out += text[p++];
            continue;
        }
        out += QChar(named->character);
        p += QStringView(named->name).size();
    }
    return out;
}

QString WideToHtmlEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype p = 0; p < text.size(); ++p) {
        const QChar unit = text[p];
        // ASCII stays; other BMP units become uppercase hexadecimal entities padded to two digits,
        // e.g. U+00E9 gives &#xE9;.
        if (unit.unicode() < 128) {
            out += unit;
        } else if (!unit.isSurrogate()) {
            out += u"&#x" + QString::number(unit.unicode(), 16).toUpper().rightJustified(2, u'0') + u';';
        } else if (CharacterLength(text, p) == 2) {
            const char32_t code = QChar::surrogateToUcs4(unit, text[p + 1]);
            out += u"&#x" + QString::number(code, 16).toUpper().rightJustified(4, u'0') + u';';
            ++p;
        }
    }
    return out;
}

bool HasUtf8Bom(QStringView text)
{
    return text.startsWith(kUtf8Bom);
}

QStringList DecodeUtf8Lines(QStringList& lines)
{
    // DecodeUtf8LinesToEntities differs only in writing each multi-byte value as a decimal entity
    // through AppendEntity.
    return DecodeUtf8LinesWith(lines, AppendCharacter);
}

QStringList DecodeUtf8LinesToEntities(QStringList& lines)
{
    return DecodeUtf8LinesWith(lines, AppendEntity);
}

QString MakeVerticalText(QStringView text, bool html)
{
    QString out;
    // Reserves one separator per character: one unit for '\r', four for "<br>".
    out.reserve(text.size() * (html ? 5 : 2));
    bool inTag = false;
    bool inEntity = false;
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype length = CharacterLength(text, p);
        out += text.mid(p, length);
        // Nothing follows the last character; e.g. "ab" in plain mode gives a, '\r', b, while HTML
        // mode asks BreakAfterHtmlChar, which also tracks tags and entities.
        const bool last = p + length >= text.size();
        if (!last && !html)
            out += u'\r';
        else if (!last && BreakAfterHtmlChar(text[p], inTag, inEntity))
            out += u"<br>";
        p += length;
    }
    return out;
}

QString CrLfToBr(QStringView text)
{
    QString result = text.toString();
    // Only CR LF pairs get "<br>"; a lone '\n' or '\r' is left alone.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("<br>\r\n"));
    return result;
}

QString LeadingBlanksToNbsp(QStringView text)
{
    qsizetype count = 0;
    // Every unit up to 32 counts, so each tab or control character also becomes one &nbsp;.
    while (count < text.size() && text[count].unicode() <= 32)
        ++count;
    return RepeatText(u"&nbsp;", static_cast<int32_t>(count)) + text.mid(count);
}

QString CssHyphensProperty(uint8_t engine)
{
    // Engines 0 and 1 share the unprefixed name, 2 the -ms- and 3 the -webkit- prefix; any other
    // engine gets an empty string.
    switch (engine) {
    case 0:
    case 1:
        return QStringLiteral("hyphens");
    case 2:
        return QStringLiteral("-ms-hyphens");
    case 3:
        return QStringLiteral("-webkit-hyphens");
    default:
        return QString();
    }
}

QString CssTransformProperty(uint8_t engine)
{
    switch (engine) {
    case 0:
        return QStringLiteral("transform");
    case 1:
        // Engines 1 and 3 also place "display: inline-block;" before the name; every result still
        // ends in the property name, ready for ": value".
        return QStringLiteral("display: inline-block; transform");
    case 2:
        return QStringLiteral("-ms-transform");
    case 3:
        return QStringLiteral("display: inline-block; -webkit-transform");
    default:
        return QString();
    }
}

QString CssTransformOriginProperty(uint8_t engine)
{
    switch (engine) {
    case 0:
    case 1:
        return QStringLiteral("transform-origin");
    case 2:
        return QStringLiteral("-ms-transform-origin");
    case 3:
        return QStringLiteral("-webkit-transform-origin");
    default:
        return QString();
    }
}

QString CssPixelatedRendering(uint8_t engine)
{
    switch (engine) {
    case 0:
    case 1:
    case 3:
        // Unlike the property names above, these are whole declarations ending in "; ".
        return QStringLiteral("image-rendering: crisp-edges; ");
    case 2:
        return QStringLiteral("-ms-interpolation-mode: nearest-neighbor; ");
    default:
        return QString();
    }
}

double HtmlEngineScale(uint8_t engine)
{
    // Engine 1 gets its own factor; every other engine, unknown ones included, gets 1.002.
    return engine == 1 ? 1.008012 : 1.002;
}

QString CssRgba(QStringView colorText, int32_t percent)
{
    // The colour text is parsed by HtmlToColor and split into channels; the alpha is percent /
    // 100, e.g. 50 gives 0.5 before FloatToCssText formats it.
    const TColorRGB rgb = ColorToRgb(HtmlToColor(colorText));
    return u"rgba(" + QString::number(rgb.R) + u", " + QString::number(rgb.G) + u", " + QString::number(rgb.B)
        + u", " + FloatToCssText(percent / 100.0) + u')';
}

QString QuoteFontFamily(QStringView name)
{
    const QString family = name.toString();
    // A name with an apostrophe is wrapped in &quot; entities instead of single quotes, so the
    // apostrophe does not end the string.
    if (family.contains(u'\''))
        return QStringLiteral("&quot;") + family + QStringLiteral("&quot;");
    return u'\'' + family + u'\'';
}

QString BuildOutlineShadowCss(QStringView colour, bool refined, double x, double y)
{
    const QString c = colour.toString();
    const QString X = FloatToCssValue(x);
    const QString Y = FloatToCssValue(y);
    if (!refined) {
        // The coarse form lists eight shadows, the four corners and the four edge midpoints at
        // plus or minus X and Y.
        return u'-' + X + u"px -" + Y + u"px 0 " + c + u", " + u" 0px -" + Y + u"px 0 " + c + u", " + u' ' + X
            + u"px -" + Y + u"px 0 " + c + u", " + u'-' + X + u"px  0px 0 " + c + u", " + u' ' + X + u"px  0px 0 "
            + c + u", " + u'-' + X + u"px  " + Y + u"px 0 " + c + u", " + u" 0px  " + Y + u"px 0 " + c + u", "
            + u' ' + X + u"px  " + Y + u"px 0 " + c;
    }
    // Row by row from the top, each from the left.
    const double steps[][2] = { { -x, -y }, { -x / 2, -y }, { 0, -y }, { x / 2, -y }, { x, -y }, { -x, -y / 2 },
        { x, -y / 2 }, { -x, 0 }, { x, 0 }, { -x, y / 2 }, { x, y / 2 }, { -x, y }, { -x / 2, y }, { 0, y },
        { x / 2, y }, { x, y } };
    // Sixteen offsets around the border of the x by y box, half steps included, joined with ", ";
    // none is the centre.
    QStringList shadows;
    for (const auto& step : steps)
        shadows.append(FloatToCssValue(step[0]) + u"px " + FloatToCssValue(step[1]) + u"px 0 " + c);
    return shadows.join(QStringLiteral(", "));
}
