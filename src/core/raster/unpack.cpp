/*
 * Packs byte triplets into words by shifts, leaving each top byte zero.
 */
#include "unpack.hpp"

namespace tavir {

void unpack_rgb(const uint8_t* src, uint32_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, src += 3) {
        dst[i] = uint32_t{src[0]} << 16 | uint32_t{src[1]} << 8 | src[2];
    }
}

}  // namespace tavir
