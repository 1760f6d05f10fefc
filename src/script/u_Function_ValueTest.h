// One comparison of an element with a value, shared by LABELRANGE and JOINIF: as integers when
// the value is one, else as numbers when it is one, else as texts (wildcards for equality,
// byte order for the orderings, case-blind containment for "@" and "#").
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

enum class ValueTestKind { Equal, Different, Greater, GreaterEqual, Smaller, SmallerEqual, Contains, Lacks };

// The test named by a whole condition text; any other text tests equality.
ValueTestKind ConditionKind(QStringView condition);

class ValueTest {
public:
    // An element that does not read as the value's kind of number is compared as text when
    // textFallback, otherwise it fails the test.
    ValueTest(ValueTestKind kind, const QString& value, bool textFallback);
    // The value may start with the operator of its test; without one the test is equality.
    static ValueTest FromPrefixedValue(QStringView value);

    bool Passes(const QString& element) const;

private:
    bool TextPasses(const QString& element) const;

    ValueTestKind m_kind;
    QString m_value;
    bool m_textFallback;
    std::optional<int32_t> m_integer;
    std::optional<double> m_real;
};
