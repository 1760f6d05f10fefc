// Version texts compared part by part.
#include "u_VersionText.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace {

// Digits only, of any length: they are compared without being converted, so none overflows.
bool IsNumberPart(QStringView part)
{
    return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringView WithoutLeadingZeros(QStringView digits)
{
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

int ComparePart(QStringView left, QStringView right)
{
    if (left.isEmpty())
        left = u"0";
    if (right.isEmpty())
        right = u"0";
    if (IsNumberPart(left) && IsNumberPart(right)) {
        // Without leading zeros the longer number is larger; equal lengths compare digit by digit.
        const QStringView a = WithoutLeadingZeros(left);
        const QStringView b = WithoutLeadingZeros(right);
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        return a.compare(b);
    }
    return left.toString().toUpper().compare(right.toString().toUpper());
}

} // namespace

int CompareVersionTexts(QStringView left, QStringView right)
{
    const QList<QStringView> a = left.trimmed().split(u'.');
    const QList<QStringView> b = right.trimmed().split(u'.');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int order = ComparePart(a.value(i), b.value(i));
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}
