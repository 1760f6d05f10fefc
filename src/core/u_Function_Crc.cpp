#include "u_Function_Crc.h"

#include <QFile>

#include <zlib.h>

uint32_t StringCrc32(QByteArrayView bytes)
{
    // zlib complements the register at both ends; the stored checksums keep the register itself.
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    const uint32_t crc = ~static_cast<uint32_t>(crc32_z(0, data, static_cast<size_t>(bytes.size())));
    return crc == 0 ? 1 : crc;
}

uint32_t FileCrc32(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    uLong crc = crc32_z(0, nullptr, 0);
    QByteArray block(65521, Qt::Uninitialized);
    for (qint64 read; (read = file.read(block.data(), block.size())) > 0;)
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(block.constData()), size_t(read));
    return static_cast<uint32_t>(crc);
}
