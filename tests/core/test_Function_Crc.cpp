// CRC-32 register values.
#include "core/u_Function_Crc.h"

#include <QFile>
#include <QTemporaryDir>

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

TEST(FunctionCrc, FileCrc32IsTheCommonChecksum)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    EXPECT_EQ(FileCrc32(write("abc", "abc")), 0x352441C2u);
    EXPECT_EQ(FileCrc32(write("empty", "")), 0u);
    EXPECT_EQ(FileCrc32(dir.filePath("missing")), 0u);
    // Only the optional form tells a missing file (or a folder) from an empty one.
    EXPECT_EQ(FileContentCrc32(dir.filePath("empty")), 0u);
    EXPECT_EQ(FileContentCrc32(dir.filePath("missing")), std::nullopt);
    EXPECT_EQ(FileContentCrc32(dir.path()), std::nullopt);
    // Longer than one read block: the blocks chain into one checksum.
    const QByteArray big(200000, 'x');
    EXPECT_EQ(FileCrc32(write("big", big)), ~StringCrc32(big));
}

} // namespace
