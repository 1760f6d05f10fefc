#include "u_GradientNotation.h"

#include "core/u_Function_Colors.h"

#include <algorithm>

namespace {

constexpr QChar StripeMark(0xE7); // "ç"
constexpr int32_t ColorTextLength = 7;

// The whole number of text held within 0 .. high, into value; a text that is no whole number
// leaves value as it was.
void LoadWholeNumber(QStringView text, int32_t high, int32_t& value)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (ok)
        value = int32_t(std::clamp<qlonglong>(number, 0, high));
}

QString NormalColor(QStringView text)
{
    return ColorToHtml(HtmlToColor(text));
}

// The random fill's marks: each value runs from its mark to the next mark, so they may come in
// any order. Gives the text before the first mark.
QStringView LoadRandomMarks(GradientNotation& notation, QStringView text)
{
    constexpr QChar marks[] = { u'$', u'%', u'&' };
    const auto nextMark = [&](qsizetype from) {
        qsizetype at = text.size();
        for (const QChar mark : marks) {
            const qsizetype found = text.indexOf(mark, from);
            if (found >= 0)
                at = std::min(at, found);
        }
        return at;
    };
    const auto load = [&](QChar mark, int32_t& value) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            LoadWholeNumber(text.mid(at + 1, nextMark(at + 1) - at - 1), MaxGradientNotationValue, value);
    };
    load(u'$', notation.Smooth);
    load(u'%', notation.Percent);
    load(u'&', notation.Noise);
    return text.left(nextMark(0));
}

} // namespace

QString WriteGradientNotation(const GradientNotation& notation)
{
    if (notation.StartColor.isEmpty() || notation.EndColor.isEmpty())
        return QString();
    QString text = notation.EndColor;
    for (auto color = notation.Colors.crbegin(); color != notation.Colors.crend(); ++color)
        text += *color;
    text += notation.StartColor;
    if (!notation.Random)
        return text + u'@' + QString::number(notation.Angle);
    text += QString(notation.Stripes, StripeMark);
    if (notation.Stripes > 0 && notation.NoContinuity)
        text += u'!';
    if (notation.Percent != 0 && notation.Noise == 0)
        text += u'%' + QString::number(notation.Percent);
    if (notation.Smooth != 1)
        text += u'$' + QString::number(notation.Smooth);
    if (notation.Noise != 0)
        text += u'&' + QString::number(notation.Noise);
    return text;
}

void LoadGradientNotation(GradientNotation& notation, QStringView text)
{
    if (text.isEmpty()) {
        // Nothing selected to edit: a new gradient, whatever mode the picker is in.
        notation.StartColor = QStringLiteral("#FF0000");
        notation.EndColor = QStringLiteral("#0000FF");
        return;
    }
    QString rest = text.toString();
    const qsizetype stripes = rest.count(StripeMark);
    notation.Random = stripes > 0;
    notation.Stripes = int32_t(std::min<qsizetype>(stripes, MaxGradientNotationValue));
    rest.remove(StripeMark);
    notation.NoContinuity = rest.contains(u'!');
    rest.remove(u'!');

    QStringView colors = rest;
    const qsizetype angleAt = colors.indexOf(u'@');
    if (angleAt >= 0) {
        LoadWholeNumber(colors.mid(angleAt + 1), MaxGradientNotationAngle, notation.Angle);
        colors = colors.left(angleAt);
    } else {
        notation.Random = true;
        colors = LoadRandomMarks(notation, colors);
    }

    notation.StartColor = QStringLiteral("#FF0000");
    notation.EndColor = QStringLiteral("#0000FF");
    if (colors.isEmpty())
        return;
    notation.StartColor = NormalColor(colors.right(ColorTextLength));
    colors.chop(std::min<qsizetype>(colors.size(), ColorTextLength));
    for (; colors.size() > ColorTextLength; colors.chop(ColorTextLength))
        notation.Colors.append(NormalColor(colors.right(ColorTextLength)));
    if (!colors.isEmpty())
        notation.EndColor = NormalColor(colors);
}
