/*
 * Packs three-byte pixels into 32-bit words: bytes 0x12, 0x34, 0x56 become 0x00123456, top byte
 * zero.
 */
#include "raster/unpack.hpp"

namespace tavir {

void unpack_rgb(const uint8_t* src, uint32_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* t = src + 3 * i;
        dst[i] = static_cast<uint32_t>(t[0]) << 16 | static_cast<uint32_t>(t[1]) << 8 | t[2];
    }
}

}  // namespace tavir
