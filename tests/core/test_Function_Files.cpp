// File-name helpers: extensions and sanitising.
#include "core/u_Function_Files.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, LowerFileExt)
{
    const std::pair<const char*, const char*> cases[] = {
        { "card.PNG", ".png" },
        { "a.b/c.Jpeg", ".jpeg" },
        { "a.b/c", "" },   // the dot belongs to a folder
        { "a.b\\c", "" },
        { "noext", "" },
        { ".txt", ".txt" },
        { "file.", "." },
        { "", "" },
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(LowerFileExt(QString::fromLatin1(name)), QString::fromLatin1(ext)) << name;
}

TEST(FileNames, SanitizeFileNameAsPathRemovesWildcardsAndKeepsSeparators)
{
    const std::pair<const char*, const char*> cases[] = {
        { "  a/b*.png\t", "a/b.png" },
        { "c:\\x?\"<y>\"|z", "c:\\xy|z" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SanitizeFileName(QString::fromLatin1(text), true), QString::fromLatin1(expected)) << text;
}

TEST(FileNames, SanitizeFileNameAsNameReplacesEveryForbiddenCharacter)
{
    EXPECT_EQ(SanitizeFileName(u" a\\b/c:d*e?f\"g<h>i|j ", false), "a_b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(SanitizeFileName(QString::fromLatin1("\xa0x"), false), QString::fromLatin1("\xa0x"));
}

} // namespace
