// CRC-32 checksums that tell stored images and rendered files apart.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// The CRC-32 register (polynomial EDB88320, started at FFFFFFFF) after the bytes, without the
// final complement: "abc" gives CADBBE3D, no bytes give FFFFFFFF. A register of 0 is returned
// as 1, so that callers can keep 0 for "no value".
uint32_t StringCrc32(QByteArrayView bytes);

// The common CRC-32 of the file's bytes (complemented register: "abc" gives 352441C2); none when
// the file cannot be read, so that a missing file differs from every file, an empty one too.
std::optional<uint32_t> FileContentCrc32(const QString& fileName);
// The same with 0 for an empty file or one that cannot be read.
uint32_t FileCrc32(const QString& fileName);
