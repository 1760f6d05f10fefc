// CRC-32 register values.
#include "core/u_Function_Crc.h"

#include <gtest/gtest.h>

namespace {

TEST(FunctionCrc, StringCrc32IsTheUncomplementedRegister)
{
    EXPECT_EQ(StringCrc32("abc"), 0xCADBBE3Du);
    EXPECT_EQ(StringCrc32(""), 0xFFFFFFFFu);
    // The standard check value CBF43926 of "123456789", complemented.
    EXPECT_EQ(StringCrc32("123456789"), ~0xCBF43926u);
    EXPECT_NE(StringCrc32(QByteArray("\x00", 1)), StringCrc32(QByteArray("\x00\x00", 2)));
}

TEST(FunctionCrc, StringCrc32AnswersOneForAZeroRegister)
{
    // Four FF bytes cancel the start value, leaving the register at 0.
    EXPECT_EQ(StringCrc32(QByteArray(4, '\xFF')), 1u);
}

} // namespace
