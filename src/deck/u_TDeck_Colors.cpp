// The deck's colour texts: placeholder digits resolved against the last colour and the COLORS
// variables, the COLORS adjustments, key colours for gradients and the alpha parameter.
#include "u_TDeck.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Bitmaps.h"
#include "core/u_Function_Search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr qsizetype kColorTextLength = 7;
// Characters 2 to 7 of a colour text are its digits.
constexpr qsizetype kFirstDigit = 1;
// An alpha text before its "@" holds a start and an end level from this length on.
constexpr qsizetype kGradientLevelsLength = 6;
constexpr qsizetype kStartLevelLength = 3;

QString TDeck::*ColorVarField(QChar letter)
{
    switch (letter.unicode()) {
    case u'Z':
        return &TDeck::ColorVarZ;
    case u'Y':
        return &TDeck::ColorVarY;
    case u'X':
        return &TDeck::ColorVarX;
    case u'W':
        return &TDeck::ColorVarW;
    case u'V':
        return &TDeck::ColorVarV;
    default:
        return nullptr;
    }
}

// The digit that adds up with the given one to F; lower-case digits are read like upper-case
// ones, since colour texts are read in either case. Any other character gives "0".
QChar ComplementHexDigit(QChar digit)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const int32_t value = HexDigitValue(digit);
    return QChar(value < 0 ? u'0' : kDigits[15 - value]);
}

// The character a placeholder at index i stands for; the placeholder itself when it has no
// source long enough (or is no placeholder).
QChar PlaceholderDigit(const TDeck& deck, QChar placeholder, qsizetype i)
{
    const auto sourceAt = [i](const QString& source) -> std::optional<QChar> {
        if (source.size() <= i)
            return std::nullopt;
        return source[i];
    };
    std::optional<QChar> digit;
    if (placeholder == u'L') {
        digit = sourceAt(deck.LastColor);
    } else if (placeholder == u'I') {
        digit = sourceAt(deck.LastColor);
        if (digit)
            digit = ComplementHexDigit(*digit);
    } else if (QString TDeck::*field = ColorVarField(placeholder)) {
        digit = sourceAt(deck.*field);
    }
    return digit.value_or(placeholder);
}

// Resolves characters 2 to 7 of a text of at least 7 characters in place.
void ResolvePlaceholders(const TDeck& deck, QString& text)
{
    for (qsizetype i = kFirstDigit; i < kColorTextLength; ++i) {
        QChar digit = PlaceholderDigit(deck, text[i], i);
        // A random digit also where a placeholder brought the "H".
        if (digit == u'H')
            digit = RandomHexDigit();
        text[i] = digit;
    }
}

// Hue in degrees brought into 0..360 by whole turns; 360 stays.
double WrapHue(double hue)
{
    if (hue < 0) {
        hue = std::fmod(hue, 360.0);
        return hue < 0 ? hue + 360.0 : hue;
    }
    if (hue > 360) {
        hue = std::fmod(hue, 360.0);
        return hue == 0 ? 360.0 : hue;
    }
    return hue;
}

QString HsbToColorText(TColorHSB hsb)
{
    hsb.Saturation = std::clamp(hsb.Saturation, 0.0, 100.0);
    hsb.Brightness = std::clamp(hsb.Brightness, 0.0, 100.0);
    hsb.Hue = WrapHue(hsb.Hue);
    return ColorToHtml(RgbToColor(HsbToRgb(hsb)));
}

// The four parts of a level choice "A>B<C$D". Each separator sends the characters after it to
// its part, also when that part already holds some.
struct LevelChoice {
    QString A;
    QString B;
    QString C;
    QString D;
};

LevelChoice SplitLevelChoice(QStringView text)
{
    LevelChoice parts;
    QString* current = &parts.A;
    for (const QChar c : text) {
        if (c == u'>')
            current = &parts.B;
        else if (c == u'<')
            current = &parts.C;
        else if (c == u'$')
            current = &parts.D;
        else
            current->append(c);
    }
    return parts;
}

// The measure of the colour that a level choice compares: the letter R, G, B, H, S, and
// brightness for any other.
int32_t ColorMeasure(TColor color, QChar letter)
{
    const TColorRGB rgb = ColorToRgb(color);
    switch (letter.unicode()) {
    case u'R':
        return PercentOf255(rgb.R);
    case u'G':
        return PercentOf255(rgb.G);
    case u'B':
        return PercentOf255(rgb.B);
    case u'H':
        return PercentOf255(ColorHue(color));
    case u'S':
        return ColorSaturation(color);
    default:
        return ColorBrightness(color);
    }
}

// Characters 2 to 7 are hexadecimal digits: the text means one fixed colour.
bool IsPlainColorText(QStringView text)
{
    if (text.size() < kColorTextLength)
        return false;
    return std::all_of(text.begin() + kFirstDigit, text.begin() + kColorTextLength,
        [](QChar c) { return HexDigitValue(c) >= 0; });
}

// A percentage level as an alpha value: rounded, at least 0, x 255 div 100.
int32_t AlphaLevel(QStringView expression, TarCounters& counters)
{
    const int64_t percent = std::max<int64_t>(0, RoundToInt32(EvalExpression(expression, counters)));
    return static_cast<int32_t>(std::min<int64_t>(percent * 255 / 100, std::numeric_limits<int32_t>::max()));
}

} // namespace

TColor TDeck::ParseColor(QStringView text)
{
    if (text.size() < kColorTextLength)
        return 0;
    QString resolved = text.toString();
    ResolvePlaceholders(*this, resolved);
    LastColor = resolved;
    return HtmlToColor(resolved);
}

QString TDeck::ResolveColorText(QStringView text) const
{
    QString resolved = text.toString();
    if (resolved.size() >= kColorTextLength)
        ResolvePlaceholders(*this, resolved);
    return resolved;
}

QString TDeck::ResolveColorsInText(QStringView text) const
{
    QString result = text.toString();
    for (qsizetype i = 0; i + kColorTextLength <= result.size(); ++i) {
        if (result[i] != u'#')
            continue;
        result.replace(i, kColorTextLength, ResolveColorText(QStringView(result).mid(i, kColorTextLength)));
    }
    return result;
}

void TDeck::SetColorVar(QStringView letter, const QString& color)
{
    if (letter.size() != 1)
        return;
    if (QString TDeck::*field = ColorVarField(letter[0]))
        this->*field = color;
}

QString TDeck::ShiftHsb(QStringView color, int32_t saturation, int32_t brightness, int32_t hue)
{
    TColorHSB hsb = ColorToHsb(ColorToRgb(ParseColor(color)));
    hsb.Saturation += saturation;
    hsb.Brightness += brightness;
    hsb.Hue += hue;
    return HsbToColorText(hsb);
}

QString TDeck::ScaleHsb(QStringView color, int32_t saturation, int32_t brightness, int32_t hue)
{
    TColorHSB hsb = ColorToHsb(ColorToRgb(ParseColor(color)));
    hsb.Saturation += saturation * hsb.Saturation / 100;
    hsb.Brightness += brightness * hsb.Brightness / 100;
    hsb.Hue += hue * hsb.Hue / 100;
    return HsbToColorText(hsb);
}

QString TDeck::SetHsb(QStringView color, int32_t saturation, int32_t brightness, int32_t hue)
{
    TColorHSB hsb = ColorToHsb(ColorToRgb(ParseColor(color)));
    const auto set = [](double& value, int32_t given) {
        if (given != -1)
            value = given;
    };
    set(hsb.Saturation, saturation);
    set(hsb.Brightness, brightness);
    set(hsb.Hue, hue);
    return HsbToColorText(hsb);
}

QString TDeck::ChooseColorByLevel(QStringView selection)
{
    const LevelChoice parts = SplitLevelChoice(selection);
    if (parts.A.isEmpty() || parts.B.isEmpty() || parts.C.isEmpty())
        return QStringLiteral("#000000");
    QChar letter; // none: brightness
    int32_t threshold = 50;
    if (!parts.D.isEmpty()) {
        letter = UpperAscii(parts.D.left(1))[0];
        threshold = StrToIntDef(QStringView(parts.D).mid(1), 50);
    }
    const int32_t measure = ColorMeasure(ParseColor(parts.A), letter);
    return measure >= threshold ? parts.B : parts.C;
}

QString TDeck::MakeGradientPlaceholder(QStringView painted, QStringView other)
{
    const QStringView a = painted.left(kColorTextLength);
    const QStringView b = other.left(kColorTextLength);
    if (a.size() < kColorTextLength)
        return RandomDistinctColor();
    const TColor c = ParseColor(a);
    const auto lower = [c] { return c == 0 ? QStringLiteral("#000001") : ColorToHtml(c - 1); };
    const auto higher = [c] { return c == 0xFFFFFF ? QStringLiteral("#FFFFFE") : ColorToHtml(c + 1); };
    if (a == b)
        return higher();
    // The other part is drawn in its own colour; a key equal to it would take the gradient
    // onto that part too.
    const QString key = lower();
    if (IsPlainColorText(b) && HtmlToColor(key) == HtmlToColor(b))
        return higher();
    return key;
}

void TDeck::ParseAlpha(QStringView text, TAlphaSpec& spec)
{
    spec.FlagExcl = text.contains(u'!');
    spec.FlagDollar = text.contains(u'$');
    spec.FlagPercent = text.contains(u'%');
    spec.CentreX = GradientPointX;
    spec.CentreY = GradientPointY;
    spec.Rotation = GradientRotation;
    spec.Factor = GradientFactor;
    spec.Twist = GradientTwist;
    spec.Scatter = GradientScatter;

    QString levels = text.toString();
    levels.remove(u'!').remove(u'$').remove(u'%');
    spec.Amount = 100;
    if (const qsizetype amp = levels.indexOf(u'&'); amp >= 0) {
        spec.Amount = StrToIntDef(QStringView(levels).mid(amp + 1), 100);
        levels.truncate(amp);
    }

    const qsizetype at = levels.indexOf(u'@');
    if (at < 0) {
        spec.Alpha = AlphaLevel(levels, Counters);
        spec.StartAlpha = 0;
        spec.Angle = 9999;
        return;
    }
    const QStringView before = QStringView(levels).left(at);
    if (before.isEmpty()) {
        spec.Alpha = 255;
    } else if (before.size() < kGradientLevelsLength) {
        spec.Alpha = AlphaLevel(before, Counters);
        spec.StartAlpha = 0;
    } else {
        spec.StartAlpha = AlphaLevel(before.left(kStartLevelLength), Counters);
        spec.Alpha = AlphaLevel(before.mid(kStartLevelLength), Counters);
    }
    const QStringView angle = QStringView(levels).mid(at + 1);
    const double value = angle.isEmpty() ? 0.0 : EvalExpression(angle, Counters);
    spec.Angle = std::isfinite(value) ? value : 0.0;
}

namespace {

// The values and modifiers of a COLORS picking text.
struct PickText {
    std::array<QString, 6> Values;
    qsizetype Count = 0; // values started
    QString Modifiers;
};

PickText SplitPickText(QStringView text)
{
    PickText pick;
    qsizetype current = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'+' || c == u'-') {
            pick.Modifiers = text.mid(i).toString();
            break;
        }
        if (c == u'#' && current < 0)
            current = 0;
        else if (c == u'\u00E7' && current >= 0 && current + 1 < qsizetype(pick.Values.size()))
            ++current;
        else if (current >= 0)
            pick.Values[size_t(current)] += c;
        pick.Count = std::max(pick.Count, current + 1);
    }
    return pick;
}

int32_t PercentOr(const QString& text, int32_t fallback)
{
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString TDeck::PickCardColor(const QImage& bitmap, QStringView text, bool canvas)
{
    const PickText pick = SplitPickText(text);
    if (pick.Count < 2 || bitmap.isNull())
        return QStringLiteral("#000000") + pick.Modifiers;
    const int32_t x1 = CoordTextToPixelsX(pick.Values[0], canvas);
    const int32_t y1 = CoordTextToPixelsY(pick.Values[1], canvas);
    if (pick.Count >= 4) {
        const int32_t x2 = CoordTextToPixelsX(pick.Values[2], canvas);
        const int32_t y2 = CoordTextToPixelsY(pick.Values[3], canvas);
        const TColor color = DominantColor(bitmap, x1, y1, x2, y2, PercentOr(pick.Values[4], 0),
            PercentOr(pick.Values[5], 100));
        return ColorToHtml(color) + pick.Modifiers;
    }
    const int32_t x = std::clamp(x1, 0, bitmap.width() - 1);
    const int32_t y = std::clamp(y1, 0, bitmap.height() - 1);
    return ColorToHtml(QRgbToColor(bitmap.pixel(x, y))) + pick.Modifiers;
}

void TDeck::AddColorsLog(int32_t card)
{
    const std::array<std::pair<QChar, const QString*>, 5> variables { { { u'Z', &ColorVarZ }, { u'Y', &ColorVarY },
        { u'X', &ColorVarX }, { u'W', &ColorVarW }, { u'V', &ColorVarV } } };
    QStringList lines;
    for (const auto& [letter, text] : variables) {
        lines.append(QString::number(card) + QStringLiteral(") #") + QString(6, letter) + QStringLiteral(" = ")
            + ColorToHtml(HtmlToColor(ResolveColorText(*text))));
    }
    ColorsLog.append(lines.join(u'\n'));
}
