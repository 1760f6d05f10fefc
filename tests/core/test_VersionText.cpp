// Version texts compared part by part, as numbers where both parts are digits.
#include "core/u_VersionText.h"

#include <gtest/gtest.h>

namespace {

// Compares each pair in both orders, so every case also checks that swapping the arguments negates
// the result. The cases show that surrounding blanks and leading zeros are ignored and that
// missing, empty and zero parts count alike. Digits beyond 64 bits still order correctly, and
// trailing letters compare without regard to case.
TEST(VersionText, ComparesDotSeparatedPartsAsNumbers)
{
    struct Case {
        const char16_t* Left;
        const char16_t* Right;
        int Order;
    };
    const Case cases[] = {
        { u"1.28.3", u"1.28.4", -1 },
        { u"1.28.3", u"1.28.10", -1 },
        { u"1.28.3", u"1.3", 1 },
        { u"1.28.3", u" 1.28.3 ", 0 },
        { u"1.28", u"1.28.0", 0 },
        { u"1.28.3", u"1.28", 1 },
        { u"01.028.3", u"1.28.3", 0 },
        { u"1.28.3", u"99999999999999999999999.0", -1 },
        { u"1.28.3b", u"1.28.3B", 0 },
        { u"1.28.3a", u"1.28.3b", -1 },
        { u"", u"0", 0 },
        { u"1..2", u"1.0.2", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Left).toStdString() + " vs " + QString::fromUtf16(c.Right).toStdString());
        EXPECT_EQ(CompareVersionTexts(c.Left, c.Right), c.Order);
        EXPECT_EQ(CompareVersionTexts(c.Right, c.Left), -c.Order);
    }
}

} // namespace
