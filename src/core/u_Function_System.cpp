/*
 * Standalone helpers for the renderer and scripts. They find a Chromium-family browser and give
 * its headless screenshot command, escape quotes, invert colors, clamp numbers and angles, and
 * turn a file's date into text. Others tell an image's type from its first bytes or cut texts into
 * "|" sequences by width or fixed chunks. No function depends on another's state; SplitToWidth
 * alone pairs a private decoding step with EncodeCharCodes around its work.
 */
#include "u_Function_System.h"

#include "u_Function_Convert.h"
#include "u_Function_Text.h"
#include "u_TStringListD.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

QString FindChromePath()
{
    // Names are tried in this order, and the first one found on the search path wins.
    for (const char* name : { "chromium", "chromium-browser", "google-chrome", "google-chrome-stable" }) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString DefaultChromeCommand()
{
    // The # placeholders stay as they are in the returned text.
    return QStringLiteral("\"#CHROME#\" --headless=old --disable-gpu --new-window --no-margins --screenshot=\"#RESULT#\" "
                          "--window-size=#WID#,#HEI# --force-device-scale-factor=#SCALE# \"file:///#HTML#\"");
}

QString EscapeQuotes(const QString& text)
{
    QString result = text;
    return result.replace(u'"', QStringLiteral("\\\""));
}

QString UnescapeQuotes(const QString& text)
{
    QString result = text;
    return result.replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

QChar InvertHexDigit(QChar c)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // A digit maps to its complement from 15: "3" gives "C" and "B" gives "4"; any other
    // character, "F" among them, gives "0".
    if (c >= u'0' && c <= u'9')
        return digits[15 - (c.unicode() - u'0')];
    if (c >= u'A' && c <= u'E')
        return digits[15 - (c.unicode() - u'A' + 10)];
    return u'0';
}

TColor InvertColor(TColor color)
{
    const TColorRGB rgb = ColorToRgb(color);
    // Each channel is complemented on its own, so red 16 becomes 239.
    return RgbToColor({uint8_t(255 - rgb.R), uint8_t(255 - rgb.G), uint8_t(255 - rgb.B)});
}

int32_t CeilToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The ceiling is clamped before conversion: 1e12 gives INT32_MAX, and -2.5 gives -2.
    return int32_t(std::clamp<double>(std::ceil(value), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double ClampPercent(double value) { return std::clamp(value, 0.0, 100.0); }

double NormalizeAngle(double value)
{
    // Infinities and NaN are returned unchanged.
    if (!std::isfinite(value))
        return value;
    if (value < 0) {
        // A negative angle lands in 0 up to 360: -30 gives 330.
        value = std::fmod(value, 360.0);
        return value < 0 ? value + 360.0 : value;
    }
    if (value <= 360.0)
        return value;
    // Stepping down by whole turns stops at 360, never at 0.
    value = std::fmod(value, 360.0);
    // 450 gives 90 and 720 gives 360, while 0 to 360 come back unchanged.
    return value == 0.0 ? 360.0 : value;
}

QString FileDateText(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString();
    const QDateTime time = info.lastModified();
    // Fourteen digits from year down to second, then the milliseconds padded to four: 7 ms adds
    // "0007".
    return time.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("%1").arg(time.time().msec(), 4, 10, QChar(u'0'));
}

QString ScaleNumberText(const QString& text, double factor)
{
    const auto value = TryStrToFloat(text);
    // Text that is not a number is returned as it is.
    return value ? FloatToGeneral(*value * factor) : text;
}

QString EvenPercentList(int32_t count, const QString& separator)
{
    if (count < 1)
        return QString();
    if (count == 1)
        return QStringLiteral("0");
    // With count 5 the step is 25, so ";" gives "0;25;50;75;100".
    const double step = 100.0 / (count - 1);
    QStringList values;
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        values.append(QString::number(RoundHalfEven(sum)));
        sum += step;
    }
    return values.join(separator);
}

TColor ColorFromCycle(QStringView text, int32_t index)
{
    // The text holds 7-character codes back to back; a partial code at the end is ignored.
    const qsizetype codes = text.size() / 7;
    if (codes == 0)
        return 0;
    // The index wraps both ways: with 3 codes, -1 picks code 2 and 4 picks code 1.
    const qsizetype at = ((qsizetype(index) % codes) + codes) % codes;
    return HtmlToColor(text.mid(at * 7, 7));
}

QString RectText(const QRect& rect)
{
    // Right and bottom are left + width and top + height: a 30 x 40 rect at 10, 20 gives
    // "(10)(20)(40)(60)".
    return QStringLiteral("(%1)(%2)(%3)(%4)").arg(rect.left()).arg(rect.top()).arg(rect.left() + rect.width()).arg(rect.top() + rect.height());
}

QString StripBasicHtmlTags(const QString& text)
{
    if (!text.contains(u'<') || !text.contains(u'>'))
        return text;
    QString out = text;
    // Only these twelve tags without attributes are removed, in any letter case.
    for (const char16_t* tag : { u"<b>", u"</b>", u"<i>", u"</i>", u"<u>", u"</u>", u"<s>", u"</s>", u"<sup>", u"</sup>", u"<sub>", u"</sub>" })
        out.remove(QString::fromUtf16(tag), Qt::CaseInsensitive);
    return out;
}

QString ImageExtFromHeader(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Up to 130 bytes are read; a shorter file simply fails the longer prefixes. TIFF is tested
    // first.
    const QByteArray head = file.read(130);
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (head.startsWith(QByteArray("II\x2a\x00", 4)) || head.startsWith(QByteArray("MM\x00\x2a", 4)))
        return QStringLiteral(".tif");
    if (head.startsWith("RIFF"))
        return QStringLiteral(".webp");
    if (head.startsWith("BM"))
        return QStringLiteral(".bmp");
    if (head.startsWith(png))
        return QStringLiteral(".png");
    if (head.startsWith("\xFF\xD8"))
        return QStringLiteral(".jpg");
    if (head.startsWith("GIF"))
        return QStringLiteral(".gif");
    return QString();
}

bool SameImageExt(QStringView a, QStringView b)
{
    // The long form is accepted only as a: (".jpeg", ".jpg") matches, (".jpg", ".jpeg") does not;
    // letter case counts.
    return a == b || (b == u".jpg" && a == u".jpeg") || (b == u".tif" && a == u".tiff");
}

QString SplitEvery(QStringView text, int32_t n)
{
    // n below 1 counts as 1; "abcde" with 2 gives "ab|cd|e".
    const qsizetype size = std::max(n, 1);
    QStringList pieces;
    for (qsizetype p = 0; p < text.size(); p += size)
        pieces.append(text.mid(p, size).toString());
    return pieces.join(u'|');
}

namespace {

// Quote, comma and semicolon are always coded, besides the given characters.
QString CodedChars(const QString& charSet) { return QStringLiteral("\",;") + charSet; }

QString DecodeSomeCharCodes(QString text, const QString& chars)
{
    for (QChar c : chars)
        text.replace(u'\\' + QString::number(c.unicode()) + u'\\', QString(c));
    return text;
}

} // namespace

QString SplitToWidth(const QString& text, const QString& separator, const QString& charSet, int32_t width, bool breakAtSeparator)
{
    const QString chars = CodedChars(charSet);
    const QString plain = DecodeSomeCharCodes(text, chars);
    const QString sep = DecodeSomeCharCodes(separator, chars);
    const qsizetype limit = std::max(width, 1);
    QStringList lines;
    qsizetype from = 0;
    while (from < plain.size()) {
        qsizetype end = std::min(from + limit, plain.size());
        // Cut at the last separator starting within the width; one at from itself is refused so no
        // empty line comes out. "aa bb cc" with " " and width 5 gives "aa|bb cc".
        if (breakAtSeparator && !sep.isEmpty() && plain.size() - from > limit) {
            const qsizetype at = plain.lastIndexOf(sep, from + limit - 1);
            if (at > from)
                end = at;
        }
        lines.append(plain.mid(from, end - from));
        from = end;
        // A separator right at the cut is dropped, whichever way the cut was made.
        if (!sep.isEmpty() && QStringView(plain).mid(from).startsWith(sep))
            from += sep.size();
    }
    return EncodeCharCodes(lines.join(u'|'), chars);
}

bool CandidateWithinOverlap(const QString& list, QStringView candidate, int32_t chunkSize, int32_t limit)
{
    // A chunk size below 1 counts as 1.
    const qsizetype size = std::max(chunkSize, 1);
    TStringListD elements;
    elements.Delimiter = u'|';
    elements.SetDelimitedText(list);
    for (const QString& element : elements) {
        int32_t pairs = 0;
        // Chunks sit at fixed offsets in both texts, and every equal pair counts: with chunk 2,
        // "abab" against "ab" gives 2, over a limit of 1.
        for (qsizetype i = 0; i < candidate.size(); i += size)
            for (qsizetype j = 0; j < element.size(); j += size)
                pairs += candidate.mid(i, size) == QStringView(element).mid(j, size) ? 1 : 0;
        if (pairs > limit)
            return false;
    }
    return true;
}
