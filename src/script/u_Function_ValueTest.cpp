/*
 * Tests elements against one value under a comparison operator. The operator comes either from a
 * whole condition text (ConditionKind) or from the front of the value (FromPrefixedValue), and
 * both search the table in its order. The constructor reads the value once, as an integer if it
 * can, else as a real. Passes then compares an element as a number when it reads as that same
 * kind. Otherwise, when text fallback is allowed, it compares as text through TextPasses.
 */
#include "u_Function_ValueTest.h"

#include "core/u_FileMask.h"
#include "core/u_Function_Convert.h"

#include <array>

namespace {

struct Operator {
    const char16_t* Text;
    ValueTestKind Kind;
};

// Longer operators first, so that "<>" is not read as "<".
constexpr std::array<Operator, 9> kOperators { {
    {u"<>", ValueTestKind::Different}, {u">=", ValueTestKind::GreaterEqual}, {u"<=", ValueTestKind::SmallerEqual},
    {u"==", ValueTestKind::Equal}, {u"=", ValueTestKind::Equal}, {u">", ValueTestKind::Greater},
    {u"<", ValueTestKind::Smaller}, {u"@", ValueTestKind::Contains}, {u"#", ValueTestKind::Lacks},
} };

template <typename T>
bool Ordered(ValueTestKind kind, const T& a, const T& b)
{
    switch (kind) {
    case ValueTestKind::Greater: return a > b;
    case ValueTestKind::GreaterEqual: return a >= b;
    case ValueTestKind::Smaller: return a < b;
    case ValueTestKind::SmallerEqual: return a <= b;
    case ValueTestKind::Different: return !(a == b);
    default: return a == b;
    }
}

bool IsTextOnly(ValueTestKind kind) { return kind == ValueTestKind::Contains || kind == ValueTestKind::Lacks; }

} // namespace

ValueTestKind ConditionKind(QStringView condition)
{
    for (const Operator& op : kOperators)
        if (condition == QStringView(op.Text))
            return op.Kind;
    return ValueTestKind::Equal;
}

// Contains and Lacks leave both numbers empty, so their value is only ever used as text, even "5".
ValueTest::ValueTest(ValueTestKind kind, const QString& value, bool textFallback)
    : m_kind(kind), m_value(value), m_textFallback(textFallback)
{
    if (IsTextOnly(kind))
        return;
    m_integer = TryStrToInt(value);
    // A value read as an integer is never also read as a real, so an element then compares as a
    // number only if it too reads as an integer.
    if (!m_integer)
        m_real = TryStrToFloat(value);
}

// Example: ">=10" gives GreaterEqual with "10", "<>a" gives Different with "a" because "<>" is
// tried before "<", and "x" gives Equal with "x". Text fallback is always on here.
ValueTest ValueTest::FromPrefixedValue(QStringView value)
{
    for (const Operator& op : kOperators)
        if (value.startsWith(QStringView(op.Text)))
            return ValueTest(op.Kind, value.mid(QStringView(op.Text).size()).toString(), true);
    return ValueTest(ValueTestKind::Equal, value.toString(), true);
}

bool ValueTest::Passes(const QString& element) const
{
    if (m_integer) {
        if (const auto n = TryStrToInt(element))
            return Ordered(m_kind, *n, *m_integer);
    } else if (m_real) {
        if (const auto x = TryStrToFloat(element))
            return Ordered(m_kind, *x, *m_real);
    }
    // The element did not read as the value's kind of number, so it fails unless text fallback is
    // on.
    if ((m_integer || m_real) && !m_textFallback)
        return false;
    return TextPasses(element);
}

bool ValueTest::TextPasses(const QString& element) const
{
    switch (m_kind) {
    case ValueTestKind::Equal: return MatchesFileMask(element, m_value);
    case ValueTestKind::Different: return !MatchesFileMask(element, m_value);
    case ValueTestKind::Contains: return element.contains(m_value, Qt::CaseInsensitive);
    case ValueTestKind::Lacks: return !element.contains(m_value, Qt::CaseInsensitive);
    // The orderings compare the texts case-sensitively by code unit: element "b" against value "a"
    // passes Greater.
    default: return Ordered(m_kind, QStringView(element).compare(m_value), 0);
    }
}
