/*
 * Computes CRC-32 values through zlib. StringCrc32 turns zlib's result back into the raw register.
 * FileContentCrc32 streams a file block by block into the usual complemented checksum, and
 * FileCrc32 folds its missing value into 0.
 */
#include "u_Function_Crc.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

uint32_t StringCrc32(QByteArrayView bytes)
{
    // zlib complements the register at both ends; the stored checksums keep the register itself.
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    // The ~ undoes zlib's final complement, so no bytes give FFFFFFFF.
    const uint32_t crc = ~static_cast<uint32_t>(crc32_z(0, data, static_cast<size_t>(bytes.size())));
    return crc == 0 ? 1 : crc;
}

std::optional<uint32_t> FileContentCrc32(const QString& fileName)
{
    QFile file(fileName);
    // isFile refuses directories and other non-regular paths before any open.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uLong crc = crc32_z(0, nullptr, 0);
    QByteArray block(65521, Qt::Uninitialized);
    qint64 read = 0;
    while ((read = file.read(block.data(), block.size())) > 0)
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(block.constData()), size_t(read));
    // A read error ends the loop with -1, which gives no value rather than a checksum of the bytes
    // read so far.
    if (read < 0)
        return std::nullopt;
    return static_cast<uint32_t>(crc);
}

uint32_t FileCrc32(const QString& fileName) { return FileContentCrc32(fileName).value_or(0); }
