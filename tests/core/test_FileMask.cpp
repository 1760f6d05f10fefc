// The wildcard matcher shared by file names, frame names, filters and label values.
#include "core/u_FileMask.h"

#include <gtest/gtest.h>

namespace {

TEST(FileMask, Rules)
{
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"ABC", "*", true},   {"", "*", true},      {"ABC", "a*c", true}, {"ABC", "A?C", true},
        {"AC", "A?C", false}, {"A10", "A?", false}, {"AXBXC", "*X*C", true}, {"B", "[a-c]", true},
        {"D", "[a-c]", false}, {"[", "[", true},    {"AB", "A[", false},  {"ABAB", "*AB", true},
        // Negated sets.
        {"D", "[!a-c]", true}, {"b", "[!a-c]", false}, {"x9", "x[!0-8]", true}, {"x1", "x[!0-8]", false},
        {"!", "[!]", true},    {"a", "[!]", false},    {"15", "1[0-9]", true}, {"green", "g*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFileMask(QString::fromLatin1(c.name), QString::fromLatin1(c.mask)), c.matches)
            << c.name << " " << c.mask;
}

} // namespace
