// Turns stored RGB triplets into pixel words.
#pragma once

#include <cstdint>

namespace tavir {

// Writes word i = 0x00RRGGBB for triplet i (red, green, blue), i < count.
// A count of 0 or less writes nothing.
void unpack_rgb(const uint8_t* src, uint32_t* dst, int32_t count);

}  // namespace tavir
