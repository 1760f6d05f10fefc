#include "u_Function_Crc.h"

#include <zlib.h>

uint32_t StringCrc32(QByteArrayView bytes)
{
    // zlib complements the register at both ends; the stored checksums keep the register itself.
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    const uint32_t crc = ~static_cast<uint32_t>(crc32_z(0, data, static_cast<size_t>(bytes.size())));
    return crc == 0 ? 1 : crc;
}
