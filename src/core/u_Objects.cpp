/*
 * Holds the out-of-line members of the value records: the counter arithmetic, the Str5 list and
 * the geometry of the BACKGROUND sampling frame. Every counter change goes through WrappingAdd,
 * which widens to 64 bits and narrows back, so the counters wrap instead of overflowing. TObjRect
 * stores only its four edges and works out width, height, centre and radius in double each time
 * they are asked for.
 */
#include "u_Objects.h"

#include "u_Function_Convert.h"

#include <cmath>

namespace {

// The sum modulo 2^32, so that a counter at the limit wraps instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    // The 64-bit sum cannot overflow, and the narrowing cast keeps its low 32 bits, so 2147483647
    // + 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<int64_t>(a) + b);
}

int32_t WrappingSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<int64_t>(a) - b);
}

} // namespace

void TObjInt::Inc()
{
    Value = WrappingAdd(Value, 1);
}

void TObjInt::AddValue(int32_t delta)
{
    Value = WrappingAdd(Value, delta);
}

void TObjIntDuo::IncValue1()
{
    Value1 = WrappingAdd(Value1, 1);
}

TObjStrBool::TObjStrBool(QString text, QString str1, QString str2, QString str3, QString str4, QString str5,
    bool flag1, bool flag2, bool flag3, bool flag4, int32_t number)
    : Text(std::move(text))
    , Str1(std::move(str1))
    , Str2(std::move(str2))
    , Str3(std::move(str3))
    , Str4(std::move(str4))
    , Str5(std::move(str5))
    , Flag1(flag1)
    , Flag2(flag2)
    , Flag3(flag3)
    , Flag4(flag4)
    , Number(number)
{
}

void TObjStrBool::AddNumber(int32_t delta)
{
    Number = WrappingAdd(Number, delta);
}

void TObjStrBool::AppendStr5(QStringView text)
{
    // An empty Str5 takes the text alone, so the list never starts with a comma; "3" followed by
    // "7" gives "3,7".
    if (Str5.isEmpty())
        Str5 = text.toString();
    else
        Str5 += u',' + text;
}

TImageData::TImageData(
    QString fileName, int32_t top, int32_t left, int32_t height, int32_t width, int32_t page)
    : Width(width)
    , Height(height)
    , Page(page)
    , Left(left)
    , Top(top)
    , FileName(std::move(fileName))
{
}

void TRectData::SetRect(const EdgeRect& rect)
{
    Left = rect.Left;
    Top = rect.Top;
    // WrappingSub keeps an extreme difference from overflowing: edges -2000000000 and 2000000000
    // differ by more than int32 holds, so the width wraps.
    Width = WrappingSub(rect.Right, rect.Left);
    Height = WrappingSub(rect.Bottom, rect.Top);
}

TObjRect::TObjRect(const EdgeRect& rect, bool generated, bool circular, double weight, TColor color)
    : Left(rect.Left)
    , Top(rect.Top)
    , Right(rect.Right)
    , Bottom(rect.Bottom)
    , Generated(generated)
    , Circular(circular)
    , Weight(weight)
    , Color(color)
{
}

QPoint TObjRect::Center() const
{
    // Sums in double: two int32 edges cannot overflow there, and halves stay exact.
    return { RoundToInt32((static_cast<double>(Left) + Right) / 2),
        RoundToInt32((static_cast<double>(Top) + Bottom) / 2) };
}

QLine TObjRect::GetSide(int32_t n) const
{
    switch (n) {
    case 1:
        return { Left, Top, Right, Top };
    case 2:
        return { Right, Top, Right, Bottom };
    case 3:
        return { Right, Bottom, Left, Bottom };
    case 4:
        return { Left, Bottom, Left, Top };
    default:
        return {};
    }
}

bool TObjRect::ContainsPoint(QPoint p) const
{
    return Left <= p.x() && p.x() <= Right && Top <= p.y() && p.y() <= Bottom;
}

double TObjRect::InscribedRadius() const
{
    // With width 10 and height 6, the height is smaller than the width, so the radius is 6 / 2 =
    // 3.
    return (HeightF() >= WidthF() ? WidthF() : HeightF()) / 2;
}

bool TObjRect::CircleContainsPoint(QPoint p) const
{
    const QPoint c = Center();
    const double distance
        = std::hypot(static_cast<double>(p.x()) - c.x(), static_cast<double>(p.y()) - c.y());
    // The comparison is strict, so a point exactly on the circle counts as outside, unlike
    // ContainsPoint, which includes its edges.
    return distance < InscribedRadius();
}

EdgeRect TObjRect::Inflate(double fraction) const
{
    // With Left 0, Right 100 and fraction 0.1, e is 10, so the new Left is -10 and the new Right
    // is 110.
    const double e = WidthF() * fraction;
    const double f = HeightF() * fraction;
    return { RoundToInt32(Left - e), RoundToInt32(Top - f), RoundToInt32(Right + e),
        RoundToInt32(Bottom + f) };
}

TObjLayer::TObjLayer(int32_t width, int32_t height)
    : Bitmap(width, height, QImage::Format_RGB32)
{
    // A fresh platform bitmap is white; QImage memory would otherwise be undefined.
    Bitmap.fill(Qt::white);
}
